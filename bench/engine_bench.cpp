// The engine's everyday costs: one frame of the title scene (behaviours, routines,
// layout and the draw list; then the same with drawing into an offscreen picture) and
// one preference write of a 4 KB text committed to the player's store, next to the
// same write into memory only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "BuildConfig.h"
#include "game/RegisterGame.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/store/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<headless::HeadlessGame> TitleGame(std::shared_ptr<engine::IRenderer> renderer) {
    engine::Log::SetStderr(false);
    headless::GameOptions o = benchgame::Options(std::move(renderer));
    o.setup = [](engine::World& w) {
        // Terms already accepted: the title blinks its start text, as on every later start.
        w.prefs().SetInt("TEMSCOUNT", 1000);
        game::RegisterGame(w);
    };
    o.firstScene = "Title";
    auto g = std::make_unique<headless::HeadlessGame>(o);
    g->Boot();
    g->StepSeconds(1.0);
    return g;
}

void BM_TitleFrame_Logic(benchmark::State& state) {
    auto g = TitleGame(nullptr);
    for (auto _ : state) g->StepFrames(1);
    state.counters["drawCommands"] = static_cast<double>(g->world().drawList().size());
}
BENCHMARK(BM_TitleFrame_Logic)->Unit(benchmark::kMicrosecond);

void BM_TitleFrame_LogicAndDrawing(benchmark::State& state) {
    auto g = TitleGame(sdlbackend::MakeOffscreenRenderer(720, 1280));
    for (auto _ : state) g->StepFrames(1);
}
BENCHMARK(BM_TitleFrame_LogicAndDrawing)->Unit(benchmark::kMicrosecond);

const std::string kText4k(4096, 'z');

void BM_Prefs_SetString4K_Committed(benchmark::State& state) {
    engine::Log::SetStderr(false);
    fs::path dir = fs::temp_directory_path() / ("zindorra_prefs_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        auto prefs = store::OpenPrefsStore(dir.string());
        int n = 0;
        for (auto _ : state) {
            std::string v = kText4k;
            v[0] = static_cast<char>('a' + (n++ % 26));  // a real change every time
            benchmark::DoNotOptimize(prefs->SetString("bench", v));
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Prefs_SetString4K_Committed)->Unit(benchmark::kMicrosecond);

// Floor: the same write with nothing on disk.
void BM_Prefs_SetString4K_MemoryOnly(benchmark::State& state) {
    engine::MemoryPrefsStore prefs;
    int n = 0;
    for (auto _ : state) {
        std::string v = kText4k;
        v[0] = static_cast<char>('a' + (n++ % 26));
        benchmark::DoNotOptimize(prefs.SetString("bench", v));
    }
}
BENCHMARK(BM_Prefs_SetString4K_MemoryOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
