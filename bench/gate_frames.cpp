// The frames bench/gate counts, one span of game time of one scene each:
//   empty_fine / empty_coarse   an empty world at 1/60 s and at 0.25 s (the floors)
//   title, lobby                the scene reached by tapping as a player does, left alone
//   unattended                  a shift nobody serves (hearts kept full)
//   busy_fine / busy_coarse     nine plates and the test cook (BusyShift.h) at 1/60 s and 0.25 s
//                               (both shifts measured after kWarmUp game seconds of play)
//   twin                        the shift `zindorra --driver` plays in the gate (nine plates,
//                               nobody serves, the driver's seed, a data folder on disk):
//                               its frames in-process, to compare with the program's
// Usage: bench_gate_frames [--seconds S] [--repeat N] [--only NAME[,NAME...]] [--twin-seconds S]
// Run natively it prints, for each span, its game seconds and the best wall seconds of
// N runs ("span NAME game G wall W frames F"). Under
//   valgrind --tool=callgrind --collect-atstart=no bench_gate_frames --repeat 1
// only the spans' frames are collected, and each span ends in a dump named after it,
// so its instructions are read from the dump (bench/gate does both).
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "BenchGame.h"
#include "BusyShift.h"
#include "game/PlayerWalk.h"
#include "grill/InGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"

namespace {

void Need(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_gate_frames: %s\n", what);
        std::exit(1);
    }
}

// Title, lobby or shift, reached as a player does (as bench_headless does).
std::unique_ptr<headless::HeadlessGame> Walk(const std::string& scene, headless::GameOptions o,
                                             const std::function<void()>& atLobby = {}) {
    auto g = std::make_unique<headless::HeadlessGame>(std::move(o));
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
    Info::Chef_Save_Item::Singleton().play_Time = 1000000;  // never ends under the benchmark
    if (atLobby) atLobby();
    Need(game::walk::ReadyToStart(*g), "the lobby's start never showed");
    Need(g->Tap("Canvas/start_Button").hit, "the lobby did not take the start tap");
    g->StepSeconds(3);
    Need(g->world().sceneName() == "InGame", "the lobby did not start a shift");
    return g;
}

// Game seconds a shift plays before it is measured: every kind of guest has come once
// (a guest's node is made the first time its kind comes, then kept for the next).
constexpr double kWarmUp = 20;

struct Span {
    long long frames = 0;
    double gameSeconds = 0;
};

// The measured part: frames only (and the cook's or the hearts' hand between them).
Span Measure(const char* name, const std::function<Span()>& frames, double& wall) {
    CALLGRIND_TOGGLE_COLLECT;
    const auto t0 = std::chrono::steady_clock::now();
    Span s = frames();
    const auto t1 = std::chrono::steady_clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
    wall = std::chrono::duration<double>(t1 - t0).count();
    return s;
}

Span Steps(headless::HeadlessGame& g, double seconds, bool keepHearts) {
    const long long frames = static_cast<long long>(seconds / g.frameTime() + 0.5);
    const int perSecond = std::max(1, static_cast<int>(1.f / g.frameTime() + 0.5f));
    for (long long f = 0; f < frames; ++f) {
        if (keepHearts && f % perSecond == 0)
            if (InGame* s = InGame::Singleton()) s->state.hearts.curHp = s->state.hearts.maxHp;
        g.StepFrames(1);
    }
    return {frames, static_cast<double>(frames) * g.frameTime()};
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10, twinSeconds = 8;
    int repeat = 3;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--twin-seconds") == 0 && i + 1 < argc) {
            twinSeconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            std::stringstream ss(argv[++i]);
            for (std::string n; std::getline(ss, n, ',');) only.insert(n);
        } else {
            std::fprintf(stderr,
                         "usage: bench_gate_frames [--seconds S] [--repeat N] [--only NAME,...] "
                         "[--twin-seconds S]\n");
            return 2;
        }
    }
    Need(seconds > 0 && twinSeconds > 0 && repeat >= 1, "seconds and repeat must be above 0");
    engine::Log::SetStderr(false);
    auto wanted = [&](const char* n) { return only.empty() || only.count(n) > 0; };
    auto report = [&](const char* name, const std::function<Span()>& run) {
        if (!wanted(name)) return;
        double best = 1e30;
        Span s;
        for (int r = 0; r < repeat; ++r) {
            double wall = 0;
            s = Measure(name, run, wall);
            best = std::min(best, wall);
        }
        std::printf("span %s game %.4f wall %.6f frames %lld\n", name, s.gameSeconds, best, s.frames);
        std::fflush(stdout);
    };

    for (float step : {headless::kFrameTime, 0.25f}) {
        engine::World world({});
        engine::World::SetCurrent(&world);
        report(step == 0.25f ? "empty_coarse" : "empty_fine", [&] {
            const long long frames = static_cast<long long>(seconds / step + 0.5);
            for (long long f = 0; f < frames; ++f) world.Step(step);
            return Span{frames, static_cast<double>(frames) * step};
        });
        engine::World::SetCurrent(nullptr);
    }
    if (wanted("title") || wanted("lobby") || wanted("unattended")) {
        for (const char* scene : {"Title", "Lobby", "InGame"}) {
            const char* name = std::strcmp(scene, "Title") == 0   ? "title"
                               : std::strcmp(scene, "Lobby") == 0 ? "lobby"
                                                                  : "unattended";
            if (!wanted(name)) continue;
            auto g = Walk(scene, benchgame::Options());
            const bool shift = std::strcmp(scene, "InGame") == 0;
            // A shift is measured as it goes on: its guests' pool is filled first.
            if (shift) Steps(*g, kWarmUp, true);
            report(name, [&] { return Steps(*g, seconds, shift); });
            Need(g->world().sceneName() == scene, "the scene changed during the run");
        }
    }
    for (float step : {headless::kFrameTime, 0.25f}) {
        const char* name = step == 0.25f ? "busy_coarse" : "busy_fine";
        if (!wanted(name)) continue;
        auto g = benchgame::BusyShift(nullptr, step);
        Need(g->world().sceneName() == "InGame", "the busy shift did not start");
        benchgame::PlayBusy(*g, kWarmUp);
        report(name, [&] {
            benchgame::PlayBusy(*g, seconds);
            const long long frames = static_cast<long long>(seconds / g->frameTime() + 0.5);
            return Span{frames, static_cast<double>(frames) * g->frameTime()};
        });
    }
    if (wanted("twin")) {
        // As the gate's driver session: a first start on a fresh folder, the driver's
        // seed, nine plates and a long shift set at the lobby, nobody serving.
        const auto dir =
            std::filesystem::temp_directory_path() / ("zindorra-gate-twin-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        {
            headless::GameOptions o = benchgame::Options();
            o.dataDir = dir.string();
            o.seed = 24301;
            auto g = Walk("InGame", o, [] {
                auto& save = Info::Chef_Save_Item::Singleton();
                save.grill_Level = 5;
                save.quest_Current_Level = 30;
                save.meat_SaveCount = 1000000;
                save.Save_Start();
            });
            // The driver's figure is the difference of two sessions, one second into the
            // shift and `twinSeconds` later: the same window of the same shift.
            Steps(*g, 1, false);
            report("twin", [&] { return Steps(*g, twinSeconds, false); });
        }
        std::filesystem::remove_all(dir);
    }
    return 0;
}
