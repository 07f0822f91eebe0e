// A whole shift played from the lobby by a simple bot, as a player would: lay meat,
// turn what is ready, take it off, serve the guests whose order is in store, until
// the clock runs out and the game is back in the lobby with the takings saved.
#include <gtest/gtest.h>

#include "ShiftFixture.h"
#include "app/QuestLink.h"
#include "app/UIManager.h"
#include "game/PlayerWalk.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/OrderInfo.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "grill/SalesEndPopup.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace {

using Define::MeatState;

bool Shown(zt::GameHarness& h, const std::string& path) {
    engine::Node* n = h.Find(path);
    return n && n->activeInHierarchy();
}

TEST(ShiftFlow, LobbyShiftServeTimeOutAndBack) {
    zt::GameHarness h;
    zt::WalkToLobby(h);
    if (HasFatalFailure()) return;

    auto& save = Info::Chef_Save_Item::Singleton();
    save.play_Time = 20;  // a short shift that the clock ends, not the hearts
    const int moneyBefore = save.save_Money, rubyBefore = save.save_Ruby;
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "InGame"; }, 2));
    h.StepFrames(1);
    InGame* game = InGame::Singleton();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(h.Text("Canvas/SafeArea/top/clock/playTime"), "0:20");

    int takings = 0, served = 0, remain = 0;
    for (int tick = 0; tick < 60 * 30 && h.world().sceneName() == "InGame"; tick += 6) {
        PlateSystem* rack = PlateSystem::Singleton();
        if (!game->state.isEndGame) {
            for (int i = 0; i < PlateSystem::PlatesInUse(); ++i) {
                PlateItem* p = rack->plateItemList[i];
                std::string path = p->node()->Path();
                if (p->state == MeatState::None || p->noticeShown()) {
                    h.TryTap(path);
                }
            }
            for (Customer* c : CustomerSystem::Singleton()->SpawnList()) {
                if (rack->trays[c->orderType] < c->orderCount) continue;
                ++served;
                ASSERT_TRUE(h.Tap(c->orderInfo->node()->Path()));
                break;  // the list changed
            }
            takings = game->state.money;
            remain = game->RemainMeatCount();
        }
        // The results screen closes the shift: back to the lobby from there.
        if (auto* results = UIManager::Singleton().FindUI<SalesEndPopup>(); results && results->shown())
            h.Tap(results->node()->Path() + "/board/lobby_Button");
        h.StepFrames(6);
    }
    ASSERT_EQ(h.world().sceneName(), "Lobby");
    EXPECT_GT(served, 0);
    EXPECT_GT(takings, 0);
    EXPECT_EQ(save.save_Money, moneyBefore + takings);
    EXPECT_EQ(save.save_Ruby, rubyBefore + takings / 1000);
    EXPECT_EQ(save.meat_SaveCount, remain);
    auto stored = h.StoredSaveRecord();
    EXPECT_EQ(stored["save_Money"], moneyBefore + takings);
    EXPECT_EQ(stored["meat_SaveCount"], remain);
    // Back to the start, or to the claim of the quest the shift cleared, in its place.
    const bool cleared = QuestLink::Singleton().shown().bQuest_Clear;
    EXPECT_EQ(Shown(h, "Canvas/start_Button"), !cleared);
    EXPECT_EQ(Shown(h, std::string(game::walk::kQuestReward)), cleared);
}

}  // namespace
