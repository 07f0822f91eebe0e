// The achievements page: counters, rewards, the carry into the next cycle and the
// play-time clock.
#include <gtest/gtest.h>

#include <string>

#include "app/GameManager.h"
#include "lobby/AchievePage.h"
#include "lobby/Achievements.h"
#include "lobby/LobbyPageFixture.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

// page_4 has to agree with the tab number given to Enter, or the page looked up is not the one on
// screen.
constexpr const char* kPage = "Canvas/PageView/content/page_4/AchievePage";

struct AchieveTest : lobbytest::PageTest<AchievePage> {
    // Enter uses fatal assertions, and a fatal failure in SetUp keeps the test body from running,
    // so the tests can use page without a null check.
    void SetUp() override { Enter(4, kPage); }
    static std::string Box(int i, const std::string& part) {
        return std::string(kPage) + "/achieve_View/box_" + std::to_string(i) + "/" + part;
    }
};

TEST_F(AchieveTest, ARewardCarriesTheExcessIntoTheNextCycle) {
    record().save_achieve_Now_Count[0] = 230;
    // The counter was written behind the page's back, so the page must redraw before its texts are
    // read.
    page->Refresh();
    EXPECT_EQ(h.Text(Box(0, "bar/progress")), "230 / 100");
    EXPECT_EQ(h.Text(Box(0, "button/label")), "Claim");
    EXPECT_TRUE(page->HasNotice());
    const int rubies = record().save_Ruby;
    ASSERT_TRUE(h.Tap(Box(0, "button")));
    EXPECT_EQ(page->lastMessage, "Achiev_Text_6");
    EXPECT_EQ(record().save_Ruby, rubies + 10000);
    // 230 less the goal of 100. Claiming box 0 does not add to its own counter, although that
    // counter does go up for the play-time reward in the last test.
    EXPECT_EQ(record().save_achieve_Now_Count[0], 130);
    // The tap itself stores the record; no separate save is called for.
    EXPECT_EQ(h.StoredSaveRecord()["save_achieve_Now_Count"][0], 130);
    EXPECT_TRUE(achievements::IsReady(0));
    ASSERT_TRUE(h.Tap(Box(0, "button")));
    // 130 - 100 leaves 30, below the goal, so the button goes back to its waiting label.
    EXPECT_EQ(record().save_achieve_Now_Count[0], 30);
    EXPECT_EQ(h.Text(Box(0, "button/label")), "In progress");

    // Exactly the goal: paid, back to 0.
    record().save_achieve_Now_Count[3] = 10000;
    const int meat = record().meat_SaveCount;
    // No Refresh before this tap: the claim goes by the record's counter, not by what the box last
    // drew.
    ASSERT_TRUE(h.Tap(Box(3, "button")));
    EXPECT_EQ(record().meat_SaveCount, meat + 500);
    EXPECT_EQ(record().save_achieve_Now_Count[3], 0);
}

TEST_F(AchieveTest, ABoxNotReadySaysSoAndPaysNothing) {
    // One short of the goal of 100,000.
    record().save_achieve_Now_Count[4] = 99999;
    page->Refresh();
    // The whole record as text, so a change to any field it writes out would show, not just one to
    // the reward.
    const std::string before = record().ToJson();
    ASSERT_TRUE(h.Tap(Box(4, "button")));
    // lastMessage holds the text's key, while the message box shows the text found for it.
    EXPECT_EQ(page->lastMessage, "Achiev_Text_7");
    EXPECT_EQ(h.Text(std::string(kPage) + "/message/text"), "Not completed yet.");
    EXPECT_EQ(record().ToJson(), before);
    EXPECT_EQ(h.Text(Box(4, "bar/progress")), "99,999 / 100,000");
    EXPECT_EQ(h.Text(Box(1, "bar/progress")), "0 / 100");
}

TEST_F(AchieveTest, PlayTimePaysEveryTenMinutesOfThisRun) {
    auto& gm = GameManager::Singleton();
    h.StepSeconds(2);
    EXPECT_GE(gm.adTime, 2.f);
    EXPECT_FALSE(achievements::IsReady(5));
    // Box 5 runs on this clock instead of a counter in the record. The half second over the goal
    // of 600 shows that its progress text stops at 10:00, where box 0 showed 230 / 100.
    gm.adTime = 600.5f;
    h.StepFrames(1);
    EXPECT_EQ(h.Text(Box(5, "bar/progress")), "10:00 / 10:00");
    const int money = record().save_Money;
    ASSERT_TRUE(h.Tap(Box(5, "button")));
    EXPECT_EQ(page->lastMessage, "Achiev_Text_6");
    EXPECT_EQ(record().save_Money, money + 1000);
    // The bound leaves room for the half second over and for the frames the tap takes.
    EXPECT_LT(gm.adTime, 1.f);
    EXPECT_EQ(h.Text(Box(5, "bar/progress")), "0:00 / 10:00");
    // A granted reward: achievement 0 counts it.
    EXPECT_EQ(record().save_achieve_Now_Count[0], 1);
    // The record's own slot for box 5 stays unused by the claim.
    EXPECT_EQ(record().save_achieve_Now_Count[5], 0);
    EXPECT_FALSE(achievements::IsReady(5));
}

}  // namespace
