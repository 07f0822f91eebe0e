// A busy shift on the player's real store: whatever a frame changes (a served guest,
// a piece stored, a sale) reaches the disk in at most one commit, and a frame that
// changes nothing writes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/InputManager.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"
#include "support/ShiftBot.h"

TEST(ShiftCommits, ABusyShiftCommitsAtMostOnceAFrame) {
    engine::Log::SetStderr(false);
    zt::TempDir dir;
    auto store = store::OpenPrefsStore(dir.path());
    headless::GameOptions g = zt::ProgramLikeOptions();
    g.prefs = store;
    g.archive = store;
    g.firstScene = "InGame";
    auto registerGame = g.setup;
    g.setup = [registerGame](engine::World& w) {
        registerGame(w);
        auto& save = Info::Chef_Save_Item::Singleton();
        save.grill_Level = 8;  // nine plates
        save.play_Time = 90;
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    engine::World::SetCurrent(&game.world());
    long long most = 0, frames = 0, still = 0;
    for (; frames < 60 * 200; ++frames) {
        InGame* shift = InGame::Singleton();
        if (shift && shift->state.isEndGame) break;
        if (shift) shift->state.hearts.curHp = shift->state.hearts.maxHp;
        zt::ShiftBot::Act();
        const long long before = store->transactions();
        const bool changed = game.world().commitPending();
        game.StepFrames(1);
        const long long commits = store->transactions() - before;
        most = std::max(most, commits);
        if (!changed && commits == 0) ++still;
    }
    ASSERT_NE(CustomerSystem::Singleton(), nullptr);
    const int served = CustomerSystem::Singleton()->satisfiedCount;
    EXPECT_GT(served, 10) << "the cook must really play the shift";
    EXPECT_LE(most, 1);
    // Most frames of a shift change nothing lasting.
    EXPECT_GT(still, frames / 2);
    std::printf("frames %lld, commits %lld, served %d\n", frames, store->transactions(), served);
    engine::World::SetCurrent(nullptr);
}

// Closing the game in a running shift (the window's close, a stop signal) settles it as
// closed early: the takings reach the record with the quest progress of that shift.
TEST(ShiftCommits, ClosingTheGameInAShiftKeepsWhatItEarned) {
    zt::GameHarness h;
    zt::WalkToLobby(h);
    const int money = Info::Chef_Save_Item::Singleton().save_Money;
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(
        h.StepUntil([&] { return InGame::Singleton() && InGame::Singleton()->state.isInitialize; }, 10));
    int earned = 0;
    for (int f = 0; f < 60 * 22; ++f) {
        zt::ShiftBot::Act();
        h.StepFrames(1);
        earned = InGame::Singleton()->state.money;
    }
    ASSERT_GT(earned, 0) << "the cook must really sell";
    InputManager::Quitting(h.world());
    const auto stored = h.StoredSaveRecord();
    EXPECT_GE(stored["save_Money"].get<int>(), money + earned);
    EXPECT_EQ(stored["quest_Current_Count"], Info::Chef_Save_Item::Singleton().quest_Current_Count);
    EXPECT_TRUE(InGame::Singleton()->state.isEndGame);
}
