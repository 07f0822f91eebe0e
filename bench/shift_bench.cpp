// A busy grill shift: nine plates cooking and four guests at the counter. One frame
// of logic alone, one frame with drawing into an offscreen picture, and how many
// game seconds of such a shift the headless game runs per wall-clock second.
#include <benchmark/benchmark.h>

#include "BusyShift.h"

#include <memory>

#include "BuildConfig.h"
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

void Counters(benchmark::State& state, headless::HeadlessGame& g) {
    state.counters["guests"] = static_cast<double>(CustomerSystem::Singleton()->CustomerCount());
    state.counters["drawCommands"] = static_cast<double>(g.world().drawList().size());
}

void BM_BusyShiftFrame_Logic(benchmark::State& state) {
    auto g = BusyShift(nullptr);
    for (auto _ : state) {
        KeepBusy(*g);
        g->StepFrames(1);
    }
    Counters(state, *g);
}
BENCHMARK(BM_BusyShiftFrame_Logic)->Unit(benchmark::kMicrosecond);

void BM_BusyShiftFrame_LogicAndDrawing(benchmark::State& state) {
    auto g = BusyShift(sdlbackend::MakeOffscreenRenderer(720, 1280));
    for (auto _ : state) {
        KeepBusy(*g);
        g->StepFrames(1);
    }
    Counters(state, *g);
}
BENCHMARK(BM_BusyShiftFrame_LogicAndDrawing)->Unit(benchmark::kMicrosecond);

// One iteration is one game second (60 frames) without drawing; the rate counter
// reads as game seconds per wall second.
void BM_BusyShift_SimulationSpeed(benchmark::State& state) {
    auto g = BusyShift(nullptr);
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            if (f % 6 == 0) KeepBusy(*g);
            g->StepFrames(1);
        }
    }
    state.counters["gameSecondsPerWallSecond"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Counters(state, *g);
}
BENCHMARK(BM_BusyShift_SimulationSpeed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
