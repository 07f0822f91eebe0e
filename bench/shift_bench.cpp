// A busy grill shift: nine plates cooking and four guests at the counter. One frame
// of logic alone, one frame with drawing into an offscreen picture, and how many
// game seconds of such a shift the headless game runs per wall-clock second.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "app/UIManager.h"
#include "grill/NewBuffSystem.h"

#include <memory>

#include "BuildConfig.h"
#include "app/RegisterGame.h"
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

void KeepBusy(headless::HeadlessGame& g);

std::unique_ptr<headless::HeadlessGame> BusyShift(std::shared_ptr<engine::IRenderer> renderer) {
    engine::Log::SetStderr(false);
    headless::GameOptions o = benchgame::Options(std::move(renderer));
    o.firstScene = "InGame";
    o.setup = [](engine::World& w) {
        app::RegisterGame(w);
        // A big grill and a long shift, set before the shift scene reads them.
        auto& save = Info::Chef_Save_Item::Singleton();
        save.grill_Level = 5;
        save.quest_Current_Level = 30;
        save.play_Time = 1000000;
        save.meat_SaveCount = 1000000;
    };
    auto g = std::make_unique<headless::HeadlessGame>(o);
    g->Boot();
    engine::World::SetCurrent(&g->world());
    // The shift runs once its opening sign has gone (nothing steps behind an open popup).
    for (int i = 0; i < 600 && !UIManager::isZeroStack(); ++i) g->StepFrames(1);
    // Five seconds of play fill the plates and the counter before anything is timed.
    for (int i = 0; i < 300; ++i) {
        KeepBusy(*g);
        g->StepFrames(1);
    }
    return g;
}

// Keeps every plate and seat busy: lays meat on empty plates, takes ready sides
// off or turns them, keeps the hearts up and the next guest due at once.
void KeepBusy(headless::HeadlessGame& g) {
    engine::World::SetCurrent(&g.world());
    HpGuage::Singleton().curHp = HpGuage::Singleton().maxHp;
    if (auto* cs = CustomerSystem::Singleton()) cs->spawnTime = 0;
    // A beggar at the counter keeps everyone else away; the measured shift has a full counter.
    NewBuffSystem::Singleton().buff_NoGuest_OFF = false;
    if (auto* rack = PlateSystem::Singleton())
        for (auto* p : rack->plateItemList)
            if (p->node()->activeSelf() && (p->state == Define::MeatState::None || p->isRipe || p->isBurn()))
                p->OnClickPlate(true);
}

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
