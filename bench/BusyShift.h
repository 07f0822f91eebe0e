#pragma once
// A busy grill shift as the benchmarks measure it: a big grill (nine plates), a long
// shift, the counter kept full of guests and a cook (tests/support/ShiftBot.h) who
// lays, turns, stores and sells meat, so the shift earns money as a player's does.
#include <algorithm>
#include <memory>

#include "BenchGame.h"
#include "app/UIManager.h"
#include "game/RegisterGame.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/NewBuffSystem.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"
#include "tests/support/ShiftBot.h"

namespace benchgame {

// Keeps every plate and seat busy: the cook acts, the hearts stay up (a benchmark
// must not end its shift) and the next guest is due at once.
inline void KeepBusy(headless::HeadlessGame& g) {
    engine::World::SetCurrent(&g.world());
    if (InGame* s = InGame::Singleton()) s->state.hearts.curHp = s->state.hearts.maxHp;
    if (auto* cs = CustomerSystem::Singleton()) cs->spawnTime = 0;
    // A beggar at the counter keeps everyone else away; the measured shift has a full counter.
    NewBuffSystem::Singleton().buff_NoGuest_OFF = false;
    zt::ShiftBot::Act();
}

// Guests served and money earned so far in the shift, to print beside a figure.
struct ShiftTally {
    int served = 0;
    int money = 0;
};
inline ShiftTally Tally() {
    ShiftTally t;
    if (auto* cs = CustomerSystem::Singleton()) t.served = cs->satisfiedCount;
    if (auto* g = InGame::Singleton()) t.money = g->state.money;
    return t;
}

// Boots straight into the shift scene, waits out its opening sign and plays five
// seconds busily, so the plates and the counter are full before anything is timed.
// `grillLevel` 5 is the biggest grill (nine plates), 0 the first one (four).
inline std::unique_ptr<headless::HeadlessGame> BusyShift(
    std::shared_ptr<engine::IRenderer> renderer, float frameTime = headless::kFrameTime, int grillLevel = 5,
    std::shared_ptr<engine::IAudioDevice> audio = nullptr) {
    engine::Log::SetStderr(false);
    headless::GameOptions o = Options(std::move(renderer));
    o.firstScene = "InGame";
    o.frameTime = frameTime;
    o.audio = std::move(audio);
    o.setup = [grillLevel](engine::World& w) {
        game::RegisterGame(w);
        // A long shift on the chosen grill, set before the shift scene reads them.
        auto& save = Info::Chef_Save_Item::Singleton();
        save.grill_Level = grillLevel;
        save.quest_Current_Level = 30;
        save.play_Time = 1000000;
        save.meat_SaveCount = 1000000;
    };
    auto g = std::make_unique<headless::HeadlessGame>(o);
    g->Boot();
    engine::World::SetCurrent(&g->world());
    // The shift runs once its opening sign has gone (nothing steps behind an open popup).
    for (int i = 0; g->time() < 10 && !UIManager::isZeroStack(); ++i) g->StepFrames(1);
    double until = g->time() + 5;
    while (g->time() < until) {
        KeepBusy(*g);
        g->StepFrames(1);
    }
    return g;
}

// Plays `seconds` of game time of the busy shift, the cook acting every quarter second
// whatever the frame time, as a simulation would.
inline void PlayBusy(headless::HeadlessGame& g, double seconds) {
    const int framesPerAct = std::max(1, static_cast<int>(0.25f / g.frameTime() + 0.5f));
    long long frames = static_cast<long long>(seconds / g.frameTime() + 0.5);
    for (long long f = 0; f < frames; ++f) {
        if (f % framesPerAct == 0) KeepBusy(g);
        g.StepFrames(1);
    }
}

}  // namespace benchgame
