#pragma once
// A busy grill shift as the benchmarks measure it: a big grill (nine plates), a long
// shift, every plate kept cooking and the counter kept full of guests.
#include <memory>

#include "BenchGame.h"
#include "game/RegisterGame.h"
#include "app/UIManager.h"
#include "grill/CustomerSystem.h"
#include "grill/HpGuage.h"
#include "grill/NewBuffSystem.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"

namespace benchgame {

// Keeps every plate and seat busy: lays meat on empty plates, takes ready sides
// off or turns them, keeps the hearts up and the next guest due at once.
inline void KeepBusy(headless::HeadlessGame& g) {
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

// Boots straight into the shift scene, waits out its opening sign and plays five
// seconds busily, so the plates and the counter are full before anything is timed.
inline std::unique_ptr<headless::HeadlessGame> BusyShift(std::shared_ptr<engine::IRenderer> renderer) {
    engine::Log::SetStderr(false);
    headless::GameOptions o = Options(std::move(renderer));
    o.firstScene = "InGame";
    o.setup = [](engine::World& w) {
        game::RegisterGame(w);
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
    for (int i = 0; i < 300; ++i) {
        KeepBusy(*g);
        g->StepFrames(1);
    }
    return g;
}

}  // namespace benchgame
