// Shift after shift as a player plays them: from the title into the lobby, a shift
// with a pause, its closing sign and results, a second shift started from the
// results, and back to the lobby, with the stored save record read after each step.
#include <gtest/gtest.h>

#include "ShiftFixture.h"
#include "app/UIManager.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/PauseMenuPopup.h"
#include "grill/ReadyOrEnd.h"
#include "grill/SalesEndPopup.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace {

template <class T>
T* Shown() {
    auto* p = UIManager::Singleton().FindUI<T>();
    return p && p->shown() ? p : nullptr;
}

TEST(ShiftScreensFlow, TitleLobbyShiftPauseResultsRestartAndBackToTheLobby) {
    zt::GameHarness h;
    zt::WalkToLobby(h);
    if (HasFatalFailure()) return;

    auto& save = Info::Chef_Save_Item::Singleton();
    save.play_Time = 6;  // short shifts that the clock ends
    save.Save_Start();
    const int meat = save.meat_SaveCount;
    int money = save.save_Money;
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], money);

    // Into the shift: the opening sign plays, the grill waits for it.
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "InGame"; }, 2));
    h.StepFrames(1);
    InGame* game = InGame::Singleton();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(Shown<ReadyOrEnd>(), nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return UIManager::isZeroStack(); }, 3));
    EXPECT_EQ(h.StoredSaveRecord()["meat_SaveCount"], meat);

    // Pause: the clock stands; nothing is settled.
    h.StepSeconds(1);
    ASSERT_TRUE(h.Tap("Canvas/SafeArea/top/OnClickPauseMenu"));
    ASSERT_NE(Shown<PauseMenuPopup>(), nullptr);
    const float clock = game->state.play_Time;
    h.StepSeconds(3);
    EXPECT_FLOAT_EQ(game->state.play_Time, clock);
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], money);

    // Resume, then the clock runs out: the closing sign, then the results.
    ASSERT_TRUE(h.Tap(Shown<PauseMenuPopup>()->node()->Path() + "/board/resume_Button"));
    game->state.money = 2500;  // what this shift took
    ASSERT_TRUE(h.StepUntil([&] { return game->state.isEndGame; }, 8));
    EXPECT_NE(Shown<ReadyOrEnd>(), nullptr);
    money += 2500;
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], money);
    EXPECT_EQ(h.StoredSaveRecord()["save_Ruby"], save.save_Ruby);
    ASSERT_TRUE(h.StepUntil([&] { return Shown<SalesEndPopup>() != nullptr; }, 3));
    EXPECT_EQ(Shown<SalesEndPopup>()->revenueGold, 2500);
    EXPECT_EQ(h.world().time.timeScale, 0);

    // Again: a new shift in the same scene.
    ASSERT_TRUE(h.Tap(Shown<SalesEndPopup>()->node()->Path() + "/board/restart_Button"));
    h.StepFrames(1);
    EXPECT_EQ(h.world().sceneName(), "InGame");
    EXPECT_EQ(InGame::Singleton(), game);
    EXPECT_FALSE(game->state.isEndGame);
    EXPECT_EQ(game->state.money, 0);
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], money);
    ASSERT_TRUE(h.StepUntil([&] { return UIManager::isZeroStack(); }, 3));
    game->state.money = 1200;
    ASSERT_TRUE(h.StepUntil([&] { return Shown<SalesEndPopup>() != nullptr; }, 12));
    money += 1200;
    EXPECT_EQ(Shown<SalesEndPopup>()->revenueGold, 1200);
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], money);

    // Back to the lobby with both shifts' takings kept.
    ASSERT_TRUE(h.Tap(Shown<SalesEndPopup>()->node()->Path() + "/board/lobby_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Lobby"; }, 2));
    h.StepFrames(2);
    EXPECT_EQ(h.world().time.timeScale, 1);
    EXPECT_TRUE(UIManager::isZeroStack());
    auto stored = h.StoredSaveRecord();
    EXPECT_EQ(stored["save_Money"], money);
    EXPECT_EQ(stored["meat_SaveCount"], save.meat_SaveCount);
    ASSERT_NE(h.Find("Canvas/start_Button"), nullptr);
    EXPECT_TRUE(h.Find("Canvas/start_Button")->activeInHierarchy());
}

}  // namespace
