// How fast the headless game runs where a bot spends its time: game seconds per wall
// second on the title, in the lobby and in a shift left to itself (guests come,
// wait and leave; nobody cooks; the hearts are kept full), each reached by tapping through as a player does.
// The floor is an empty world stepped at the same 1/60 s: what one frame costs when
// no scene is loaded. One iteration is one game second (60 frames), no drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "BuildConfig.h"
#include "game/PlayerWalk.h"
#include "game/RegisterGame.h"
#include "grill/InGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"

namespace {

void Need(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_headless: %s\n", what);
        std::exit(1);
    }
}

std::unique_ptr<headless::HeadlessGame> Game(const std::string& scene) {
    engine::Log::SetStderr(false);
    headless::GameOptions o = benchgame::Options();
    auto g = std::make_unique<headless::HeadlessGame>(o);
    g->Boot();
    g->StepSeconds(5);
    Need(g->world().sceneName() == "Title", "the intro did not reach the title");
    Need(g->Tap("Canvas/term/board/checkAll").hit, "the terms board did not take the tap");
    g->StepSeconds(1);
    if (scene == "Title") return g;
    Need(g->Tap("Canvas/start_Button").hit, "the title did not take the start tap");
    g->StepSeconds(1);
    Need(g->world().sceneName() == "Lobby", "the title did not open the lobby");
    if (scene == "Lobby") return g;
    // A long shift, so the benchmark never runs into its end.
    Info::Chef_Save_Item::Singleton().play_Time = 1000000;
    Need(game::walk::ReadyToStart(*g), "the lobby's start never showed");
    Need(g->Tap("Canvas/start_Button").hit, "the lobby did not take the start tap");
    g->StepSeconds(3);
    Need(g->world().sceneName() == "InGame", "the lobby did not start a shift");
    return g;
}

void Rate(benchmark::State& state) {
    state.counters["gameSecondsPerWallSecond"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Floor_EmptyWorld(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::World world({});
    engine::World::SetCurrent(&world);
    for (auto _ : state) world.StepFrames(60);
    Rate(state);
    engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_Floor_EmptyWorld)->Unit(benchmark::kMicrosecond);

// The floor of --sim-step 0.25: four frames a game second.
void BM_Floor_EmptyWorld_CoarseStep(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::World world({});
    engine::World::SetCurrent(&world);
    for (auto _ : state) world.StepFrames(4, 0.25f);
    Rate(state);
    engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_Floor_EmptyWorld_CoarseStep)->Unit(benchmark::kMicrosecond);

void SceneSpeed(benchmark::State& state, const std::string& scene) {
    auto g = Game(scene);
    const bool shift = scene == "InGame";
    for (auto _ : state) {
        // Guests nobody serves take hearts; kept full, the shift never ends under the benchmark.
        if (InGame* s = shift ? InGame::Singleton() : nullptr) s->state.hearts.curHp = s->state.hearts.maxHp;
        g->StepFrames(60);
    }
    Need(g->world().sceneName() == scene, "the scene changed during the run");
    Rate(state);
    state.counters["drawCommands"] = static_cast<double>(g->world().drawList().size());
}

void BM_Title(benchmark::State& state) { SceneSpeed(state, "Title"); }
BENCHMARK(BM_Title)->Unit(benchmark::kMillisecond);

void BM_Lobby(benchmark::State& state) { SceneSpeed(state, "Lobby"); }
BENCHMARK(BM_Lobby)->Unit(benchmark::kMillisecond);

void BM_ShiftUnattended(benchmark::State& state) { SceneSpeed(state, "InGame"); }
BENCHMARK(BM_ShiftUnattended)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
