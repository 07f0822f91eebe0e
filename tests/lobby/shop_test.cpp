// The shop page: buff boxes run for an hour from the tap and reach the shift; the pass
// pays its rows lane by lane, in order, the left lane doubled.
#include <gtest/gtest.h>

#include <string>

#include "app/AD_Shop_System.h"
#include "grill/InGame.h"
#include "grill/PlateSystem.h"
#include "lobby/LobbyPageFixture.h"
#include "lobby/ShopPage.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

constexpr const char* kPage = "Canvas/PageView/content/page_0/ShopPage";

struct ShopTest : lobbytest::PageTest<ShopPage> {
    void SetUp() override { Enter(0, kPage); }
    std::string Box(int k, const std::string& part) {
        return std::string(kPage) + "/buff_View/grid/box_" + std::to_string(k) +
               (part.empty() ? "" : "/" + part);
    }
    std::string Row(int i, const std::string& part) {
        engine::Node* rows = h.Find(std::string(kPage) + "/pass_View/rows");
        if (!rows || i >= static_cast<int>(rows->children().size())) return "";
        return rows->children()[static_cast<size_t>(i)]->Path() + (part.empty() ? "" : "/" + part);
    }
};

TEST_F(ShopTest, ABoxRunsForAnHourFromTheTapAndCannotBeTakenTwice) {
    const int scrapers = record().scraper_Count, breaks = record().breakTime_Count,
              steaks = record().fullSteak_Count;
    const int achieved = record().save_achieve_Now_Count[0];
    const int mission = Info::My::Singleton().Get_Mission_Count(0, 2);
    ASSERT_TRUE(Shown(Box(4, "take")));
    ASSERT_TRUE(h.Tap(Box(4, "")));
    h.StepFrames(2);
    EXPECT_EQ(record().scraper_Count, scrapers + 2);
    EXPECT_EQ(record().breakTime_Count, breaks + 2);
    EXPECT_EQ(record().fullSteak_Count, steaks + 2);
    EXPECT_EQ(h.SaveRecord()["adBox_Buff_Time"][4], "2027-01-01T01:00:00Z");
    // It counts as one free reward: achievement 0 and mission 2 of the first row.
    EXPECT_EQ(record().save_achieve_Now_Count[0], achieved + 1);
    EXPECT_EQ(Info::My::Singleton().Get_Mission_Count(0, 2), mission + 1);
    EXPECT_FALSE(Shown(Box(4, "take")));
    EXPECT_EQ(h.Text(Box(4, "running/time")), "~ 01:00");

    // Again within the hour: told so, nothing more given.
    h.clock().Advance(3599);
    ASSERT_TRUE(h.Tap(Box(4, "")));
    h.StepFrames(2);
    EXPECT_EQ(page->lastMessage, "This buff is already running.");
    EXPECT_TRUE(Shown(std::string(kPage) + "/message"));
    EXPECT_EQ(record().scraper_Count, scrapers + 2);

    // Once the hour is over it is free again.
    h.clock().Advance(2);
    page->Refresh();
    EXPECT_TRUE(Shown(Box(4, "take")));
    EXPECT_TRUE(page->HasNotice());
}

TEST_F(ShopTest, TheDescriptionShowsTheDoubledStatAndBoxAndPassReachTheShift) {
    // Slow burn is 15 in the buff table: the box promises 30.
    EXPECT_NE(h.Text(Box(2, "desc")).find("30"), std::string::npos) << h.Text(Box(2, "desc"));

    // The head start says what each tray starts the shift with: the box's pieces and the
    // early quests' help, as the rack counts them.
    const int start = PlateSystem::StartStoreCount(record().quest_Current_Level, true,
                                                   AD_Shop_System::Singleton().buff_Value[1][0]);
    EXPECT_NE(h.Text(Box(1, "desc")).find(" " + std::to_string(start) + " "), std::string::npos)
        << h.Text(Box(1, "desc")) << " (a tray starts with " << start << ")";

    ASSERT_TRUE(h.Tap(Box(0, "")));  // +hearts
    h.StepFrames(2);
    // Shift seconds collected from the pass lengthen the clock too.
    record().pass_Time = 7;
    const float clock = static_cast<float>(record().play_Time);
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return InGame::Singleton() != nullptr; }, 5));
    h.StepSeconds(1);
    EXPECT_EQ(AD_Shop_System::Singleton().RunningValue(0), 20);
    EXPECT_EQ(InGame::Singleton()->state.hearts.heart_AD_buff_Bonus, 20);
    EXPECT_GE(InGame::Singleton()->state.play_Time, clock + 6);
}

TEST_F(ShopTest, PassLanesAreClaimedInOrderAndTheLeftLanePaysTwice) {
    // Daily rows need 800, 1,100, 1,400, 1,900, 2,500 …: 2,000 points reach four.
    record().passDaily = {0, 0, 2000};
    ASSERT_TRUE(h.Tap(std::string(kPage) + "/tabs/pass_Tab"));
    h.StepFrames(2);
    EXPECT_EQ(h.Text(std::string(kPage) + "/pass_View/lanes/points"), "Today: 2,000");

    // Out of order: row 2 waits for row 1.
    const int money = record().save_Money, meat = record().meat_SaveCount;
    ASSERT_TRUE(h.Tap(Row(1, "left")));
    EXPECT_EQ(record().passDaily[0], 0);

    // The right lane may go first; it pays once (row 1: 50 meat).
    ASSERT_TRUE(h.Tap(Row(0, "right")));
    EXPECT_EQ(record().meat_SaveCount, meat + 50);
    EXPECT_EQ(record().passDaily[1], 1);
    // The left lane pays double (row 1: 500 coins).
    ASSERT_TRUE(h.Tap(Row(0, "left")));
    EXPECT_EQ(record().save_Money, money + 1000);
    EXPECT_EQ(record().passDaily[0], 1);
    // Claimed once only.
    ASSERT_TRUE(h.Tap(Row(0, "left")));
    EXPECT_EQ(record().save_Money, money + 1000);

    for (int row = 1; row < 4; ++row) ASSERT_TRUE(h.Tap(Row(row, "left")));
    EXPECT_EQ(record().passDaily[0], 4);
    ASSERT_TRUE(h.Tap(Row(4, "left")));  // 2,500 points needed
    EXPECT_EQ(record().passDaily[0], 4);
    EXPECT_TRUE(Shown(Row(0, "left/check")));
    EXPECT_FALSE(Shown(Row(4, "left/check")));
    // Beyond their colours: a claimed lane has a tick, an unreached one a lock.
    for (int row : {0, 3, 4}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(Shown(Row(row, "left/check")) && Shown(Row(row, "left/lock")));
        EXPECT_EQ(Shown(Row(row, "left/lock")), row == 4);
    }
    EXPECT_EQ(h.StoredSaveRecord()["passDaily"][0], 4);

    // With the right lane caught up too, the pass has nothing left to claim.
    for (int row = 1; row < 4; ++row) ASSERT_TRUE(h.Tap(Row(row, "right")));
    EXPECT_FALSE(record().checkDailyPass());
    EXPECT_FALSE(Shown(std::string(kPage) + "/pass_View/tracks/daily/dot"));
}

TEST_F(ShopTest, TheQuestTrackOpensOnThePageOfTheRowWorkedTowards) {
    // 110 quest points: rows need …, 103, 118 …: row 11 is next, on the second page.
    record().quest_Current_Level = 111;
    ASSERT_TRUE(h.Tap(std::string(kPage) + "/tabs/pass_Tab"));
    ASSERT_TRUE(h.Tap(std::string(kPage) + "/pass_View/tracks/quest"));
    h.StepFrames(2);
    EXPECT_EQ(page->subTab[1], 1);
    EXPECT_EQ(h.Text(Row(0, "tier")), "11");
    EXPECT_TRUE(Shown(std::string(kPage) + "/pass_View/pages/page_1/selected"));
}

TEST(ShopTexts, RewardTextsSayWhatALaneGives) {
    zt::GameHarness h;
    struct Case {
        int type, count;
        const char* text;
    } cases[] = {{0, 600, "x 600 rubies"},
                 {1, 1000, "x 1,000 coins"},
                 {2, 50, "x 50 meat"},
                 {4, 2, "x 2"},
                 {6, 5, "Shift time +5\u00A0sec"},  // a number keeps its unit on its line
                 {7, 10, "Hearts +10"},
                 {8, 5, "Coin bonus +5\u00A0%"},
                 {10, 5, "Guest patience +5\u00A0%"},
                 {11, 3, ""}};
    for (auto& c : cases) EXPECT_EQ(ShopPage::RewardText(c.type, c.count), c.text) << c.type;
}

}  // namespace
