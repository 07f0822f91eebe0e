// A busy grill shift: nine plates cooking, four guests at the counter and a cook
// selling meat. One frame of logic alone, one frame with drawing into an offscreen
// picture, and how many game seconds of such a shift the headless game runs per
// wall-clock second, at 1/60 s and at a coarse step.
#include <benchmark/benchmark.h>

#include <memory>

#include "BuildConfig.h"
#include "BusyShift.h"
#include "game/RegisterGame.h"
#include "grill/CustomerSystem.h"
#include "grill/HpGuage.h"
#include "grill/InGame.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"

namespace {

using benchgame::BusyShift;
using benchgame::KeepBusy;

// What the shift did while it was measured: guests at the counter at the end, guests
// served and money earned per game minute (a shift that serves nobody is not busy).
void Counters(benchmark::State& state, headless::HeadlessGame& g, const benchgame::ShiftTally& before,
              double gameSeconds) {
    auto after = benchgame::Tally();
    state.counters["guests"] = static_cast<double>(CustomerSystem::Singleton()->CustomerCount());
    state.counters["servedPerGameMinute"] =
        gameSeconds > 0 ? (after.served - before.served) * 60.0 / gameSeconds : 0;
    state.counters["moneyPerGameMinute"] =
        gameSeconds > 0 ? (after.money - before.money) * 60.0 / gameSeconds : 0;
    state.counters["drawCommands"] = static_cast<double>(g.world().drawList().size());
}

void BM_BusyShiftFrame_Logic(benchmark::State& state) {
    auto g = BusyShift(nullptr);
    auto before = benchgame::Tally();
    double t0 = g->time();
    for (auto _ : state) {
        KeepBusy(*g);
        g->StepFrames(1);
    }
    Counters(state, *g, before, g->time() - t0);
}
BENCHMARK(BM_BusyShiftFrame_Logic)->Unit(benchmark::kMicrosecond);

void BM_BusyShiftFrame_LogicAndDrawing(benchmark::State& state) {
    auto g = BusyShift(sdlbackend::MakeOffscreenRenderer(720, 1280));
    auto before = benchgame::Tally();
    double t0 = g->time();
    for (auto _ : state) {
        KeepBusy(*g);
        g->StepFrames(1);
    }
    Counters(state, *g, before, g->time() - t0);
}
BENCHMARK(BM_BusyShiftFrame_LogicAndDrawing)->Unit(benchmark::kMicrosecond);

// One iteration is one game second without drawing, the cook acting every quarter
// second; the rate counter reads as game seconds per wall second. At the players'
// 1/60 s and at the coarse step of long simulations (--sim-step 0.25).
void SimulationSpeed(benchmark::State& state, float frameTime) {
    auto g = BusyShift(nullptr, frameTime);
    auto before = benchgame::Tally();
    double t0 = g->time();
    for (auto _ : state) benchgame::PlayBusy(*g, 1.0);
    state.counters["gameSecondsPerWallSecond"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Counters(state, *g, before, g->time() - t0);
}
void BM_BusyShift_SimulationSpeed(benchmark::State& state) { SimulationSpeed(state, headless::kFrameTime); }
BENCHMARK(BM_BusyShift_SimulationSpeed)->Unit(benchmark::kMillisecond);
void BM_BusyShift_SimulationSpeed_CoarseStep(benchmark::State& state) { SimulationSpeed(state, 0.25f); }
BENCHMARK(BM_BusyShift_SimulationSpeed_CoarseStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
