// The temple page as the player meets it in the lobby: the first-construction hint,
// the gauge and its finish price, the tab's notice, rewards that are not ready yet,
// and the level screen's slots with their live prices and times.
#include <gtest/gtest.h>

#include <string>

#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"
#include "temple/TemplePage.h"

namespace {

// Plays the temple page through taps, the back key and node texts, in a game walked to the lobby
// and its temple tab. The tests write the save record and the start times directly, then step
// frames so that the page picks up the change before anything is read. Messages and the tab's
// notice come from the page component, while visibility and figures come from the nodes under this
// path.
const std::string kBoard = "Canvas/PageView/content/page_3/TemplePage/board/";

struct TemplePageTest : ::testing::Test {
    zt::GameHarness h;
    temple::TemplePage* page = nullptr;
    Info::Chef_Save_Item& save() { return Info::Chef_Save_Item::Singleton(); }
    void SetUp() override {
        zt::WalkToLobby(h);
        // A failed ASSERT inside a helper returns only from that helper, so SetUp has to check
        // before it goes on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_3"));
        h.StepSeconds(1);
        engine::Node* n = h.Find("Canvas/PageView/content/page_3/TemplePage");
        ASSERT_NE(n, nullptr);
        page = n->GetComponent<temple::TemplePage>();
        ASSERT_NE(page, nullptr);
    }
    bool Shown(const std::string& path) {
        engine::Node* n = h.Find(kBoard + path);
        // A node that is missing counts as not shown, and so does one hidden through a parent.
        return n && n->activeInHierarchy();
    }
    std::string L(const char* key) { return Localization::getString(key); }
    // Puts the first units at level 1 and the rest at 0 without paying or waiting. The step and
    // the open flag are set along with them, so that the record agrees with itself and no
    // construction is running.
    void Stand(int units) {
        for (int i = 0; i < 20; ++i) save().temple_Unit_Level[static_cast<size_t>(i)] = i < units ? 1 : 0;
        save().temple_Open_Step = units;
        save().isTemple_Open = 0;
        h.StepFrames(2);
    }
};

TEST_F(TemplePageTest, FirstConstructionHintGaugePriceAndTheTabNotice) {
    EXPECT_TRUE(Shown("build_Button/notice_Group"));
    Stand(4);  // unit 4 takes 30 minutes
    // Unit 0 drops back to level 0 while the step stays at 4, so the construction started below is
    // still unit 4 with its 30 minutes.
    save().temple_Unit_Level[0] = 0;
    h.StepFrames(1);
    ASSERT_TRUE(h.Tap(kBoard + "build_Button"));
    h.StepFrames(2);
    h.Back();  // the back key closes the confirmation, nothing is paid
    h.StepFrames(2);
    EXPECT_FALSE(Shown("build_View"));
    EXPECT_EQ(save().isTemple_Open, 0);
    ASSERT_TRUE(h.Tap(kBoard + "build_Button"));
    h.StepFrames(2);
    ASSERT_TRUE(h.Tap(kBoard + "build_View/ok_Button"));
    h.StepFrames(2);
    EXPECT_FALSE(Shown("build_Button/notice_Group"));  // gone once paid
    ASSERT_TRUE(h.Tap(kBoard + "build_Button"));
    h.StepFrames(1);
    // While a construction runs, the same button answers with a message and does not open the
    // confirmation.
    EXPECT_EQ(page->lastMessage, L("Tem_Message_1"));
    EXPECT_FALSE(Shown("build_View"));

    // One second remains of the 30 minutes, and that begun minute still costs 100 rubies.
    h.clock().Advance(29 * 60 + 59);
    h.StepFrames(2);
    EXPECT_EQ(h.Text(kBoard + "Build_Guage/main_Button/ing"), "100");
    EXPECT_FALSE(page->HasNotice());
    h.clock().Advance(1);
    h.StepFrames(2);
    EXPECT_EQ(h.Text(kBoard + "Build_Guage/bar/time"), L("Menu_Complete"));
    EXPECT_TRUE(Shown("Build_Guage/main_Button/clear"));
    EXPECT_TRUE(page->HasNotice());
    // Once the time is up, this button completes the unit, which moves the step from 4 to 5.
    ASSERT_TRUE(h.Tap(kBoard + "Build_Guage/main_Button"));
    h.StepFrames(2);
    EXPECT_EQ(save().temple_Open_Step, 5);
    EXPECT_EQ(page->lastMessage, L("msg_Build_Success"));
}

TEST_F(TemplePageTest, RewardsWaitForTheirFirstMinutesAndRaiseTheNoticeAboveAThousand) {
    Stand(1);
    auto& my = Info::My::Singleton();
    // 59 seconds hold no whole minute, so the amount reads 0 and a tap brings a message and no
    // money.
    my.Set_Temple_Reward_Time(0, Info::UtcNow() - 59);
    h.StepFrames(2);
    EXPECT_EQ(h.Text(kBoard + "reward_0/amount"), "0");
    const int money = save().save_Money;
    ASSERT_TRUE(h.Tap(kBoard + "reward_0"));
    h.StepFrames(1);
    EXPECT_EQ(page->lastMessage, L("Temple_NoReward_Message"));
    EXPECT_EQ(save().save_Money, money);
    EXPECT_FALSE(page->HasNotice());
    // 100 minutes would give exactly 1,000; the 101st takes the amount above the mark that raises
    // the notice.
    my.Set_Temple_Reward_Time(0, Info::UtcNow() - 101 * 60);  // 10 a minute: 1,010
    h.StepFrames(2);
    EXPECT_EQ(h.Text(kBoard + "reward_0/amount"), "1,010");
    EXPECT_TRUE(page->HasNotice());
    EXPECT_FALSE(Shown("offering_Button"));  // needs unit 4
}

TEST_F(TemplePageTest, LevelScreenCountsDownAndTheReadyMarkStaysAfterClosing) {
    Stand(20);
    EXPECT_FALSE(Shown("angel"));
    EXPECT_EQ(h.Text(kBoard + "build_Button/caption"), L("Tem_Lv_Menu_Text"));
    // Unit 3 (tab 0, slot 3): 960 rubies a level, 20 minutes + 30 a level.
    save().temple_Unit_Level[3] = 3;
    save().isLvUp_Temple_Unit[3] = 1;
    Info::My::Singleton().Set_Temple_LvUp_Time(3, Info::UtcNow() - 61);
    ASSERT_TRUE(h.Tap(kBoard + "build_Button"));
    h.StepFrames(2);
    EXPECT_TRUE(Shown("lv_View"));
    EXPECT_FALSE(Shown("build_View"));
    const std::string box = kBoard + "lv_View/list/box_3/";
    EXPECT_EQ(h.Text(box + "button/title"), L("Tem_Lv_Up_3"));
    EXPECT_EQ(h.Text(box + "button/cost"), "10,900");
    EXPECT_EQ(h.Text(box + "time"), L("Tem_Build_Time") + " 1:48:59");
    EXPECT_EQ(h.Text(kBoard + "lv_View/list/box_0/button/cost"), "208,000");  // level 1 x 208,000

    ASSERT_TRUE(h.Tap(box + "button"));  // the finish-now question
    h.StepFrames(1);
    EXPECT_TRUE(Shown("lv_View/confirm_View"));
    // The list stays in sight under the question, and out of reach.
    EXPECT_TRUE(Shown("lv_View/list"));
    const std::string asked = h.Text(kBoard + "lv_View/confirm_View/cost");
    h.TryTap(kBoard + "lv_View/list/box_0/button");  // unit 0's level-up: not taken
    h.StepFrames(1);
    EXPECT_EQ(h.Text(kBoard + "lv_View/confirm_View/cost"), asked);
    h.Back();  // answers "no" and stays on the level screen
    h.StepFrames(1);
    EXPECT_FALSE(Shown("lv_View/confirm_View"));
    EXPECT_TRUE(Shown("lv_View/list"));

    h.clock().Advance(110 * 60 - 61);
    h.StepFrames(2);
    EXPECT_EQ(h.Text(box + "button/title"), L("Tem_Lv_Up_2"));
    EXPECT_FALSE(Shown("lv_View/list/box_3/button/cost"));  // collected for nothing: no price
    EXPECT_FALSE(Shown("lv_View/list/box_3/button/unit"));
    ASSERT_TRUE(h.Tap(kBoard + "lv_View/close_Button"));
    h.StepFrames(2);
    EXPECT_TRUE(Shown("build_Button/Notice_Image"));
    ASSERT_TRUE(h.Tap(kBoard + "build_Button"));
    h.StepFrames(1);
    ASSERT_TRUE(h.Tap(box + "button"));  // collect
    h.StepFrames(2);
    EXPECT_EQ(save().temple_Unit_Level[3], 4);
    EXPECT_EQ(h.Text(box + "button/cost"), "3,840");
    EXPECT_EQ(h.Text(box + "time"), L("Tem_Build_Time") + " 2:20:00");
}

// An offering is booked as it is drawn: what was offered leaves the stock with the
// result, so it cannot be spent elsewhere before the collect. An offer the stock no
// longer covers is refused whole.
TEST_F(TemplePageTest, AnOfferingIsBookedWhenDrawnAndRefusedWhenTheStockFell) {
    struct Case {
        const char* what;
        int rubiesWhenDrawn;
        bool booked;
    } cases[] = {{"the stock covers the offer", 1000, true}, {"the rubies went meanwhile", 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stand(5);
        save().save_Ruby = 1000;
        save().save_Money = 0;
        ASSERT_TRUE(h.Tap(kBoard + "offering_Button"));
        ASSERT_TRUE(h.Tap(kBoard + "offer_View/tab_1"));  // rubies for coins
        ASSERT_TRUE(h.Tap(kBoard + "offer_View/boxes/box_0/right"));
        ASSERT_EQ(page->offer.ruby, 500);
        save().save_Ruby = c.rubiesWhenDrawn;
        ASSERT_TRUE(h.Tap(kBoard + "offer_View/start_Button"));
        h.StepFrames(1);
        if (c.booked) {
            ASSERT_GE(page->offerResult, 0);
            EXPECT_EQ(save().save_Ruby, 500);
            EXPECT_EQ(save().save_Money, page->offerResult);
            EXPECT_EQ(h.StoredSaveRecord()["save_Ruby"], 500);
            const int money = save().save_Money;
            ASSERT_TRUE(h.Tap(kBoard + "offer_View/result_View/collect_Button"));
            h.StepFrames(1);
            EXPECT_EQ(save().save_Ruby, 500);  // nothing booked twice
            EXPECT_EQ(save().save_Money, money);
        } else {
            EXPECT_LT(page->offerResult, 0);
            EXPECT_EQ(save().save_Ruby, 100);
            EXPECT_EQ(save().save_Money, 0);
            EXPECT_EQ(page->lastMessage, L("Offering_lack_Text"));
        }
        page->CloseSubViews();
        h.StepFrames(1);
    }
}

// A construction seen complete stays complete when the clock is then set back; one
// still running with the clock set back costs no more than its whole time.
TEST_F(TemplePageTest, WithTheClockSetBackCompleteStaysCompleteAndFinishingCostsAtMostTheWhole) {
    Stand(4);  // unit 4 takes 30 minutes
    save().save_Ruby = 100000;
    ASSERT_TRUE(h.Tap(kBoard + "build_Button"));
    ASSERT_TRUE(h.Tap(kBoard + "build_View/ok_Button"));
    h.StepFrames(2);
    h.clock().Advance(-3600);
    h.StepFrames(2);
    EXPECT_EQ(h.Text(kBoard + "Build_Guage/main_Button/ing"), "3,000");  // 30 minutes, as the gauge says
    EXPECT_EQ(h.Text(kBoard + "Build_Guage/bar/time").rfind("0:00 /", 0), 0u)
        << h.Text(kBoard + "Build_Guage/bar/time");
    h.clock().Advance(3600 + 30 * 60);
    h.StepFrames(2);
    ASSERT_EQ(h.Text(kBoard + "Build_Guage/bar/time"), L("Menu_Complete"));
    h.clock().Advance(-2 * 3600);
    h.StepFrames(2);
    EXPECT_EQ(h.Text(kBoard + "Build_Guage/bar/time"), L("Menu_Complete"));
    EXPECT_TRUE(page->HasNotice());
    const int rubies = save().save_Ruby;
    ASSERT_TRUE(h.Tap(kBoard + "Build_Guage/main_Button"));
    h.StepFrames(2);
    EXPECT_EQ(save().temple_Open_Step, 5);
    EXPECT_EQ(save().save_Ruby, rubies);  // collected, not bought
}

}  // namespace

// Seen finished, then the game started again with the clock set back a day: the
// construction and a level-up alike still read finished and are collected for nothing.
TEST(TempleRestartTest, FinishedStaysFinishedWhenTheGameStartsAgainWithTheClockSetBack) {
    auto L = [](const char* key) { return Localization::getString(key); };
    const std::string box = kBoard + "lv_View/list/box_3/";  // unit 3
    for (bool levelUp : {false, true}) {
        SCOPED_TRACE(levelUp ? "level-up" : "construction");
        zt::TempDir dir{"zindorra-temple-restart"};
        zt::HarnessOptions o;
        o.dataDir = dir.path();
        auto toTemple = [&](zt::GameHarness& h) {
            zt::WalkToLobby(h, zt::Terms::IfAsked);
            ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_3"));
            h.StepSeconds(1);
        };
        auto openLevels = [&](zt::GameHarness& h) {
            if (!levelUp) return;
            ASSERT_TRUE(h.Tap(kBoard + "build_Button"));
            h.StepFrames(2);
        };
        auto finished = [&](zt::GameHarness& h) {
            return levelUp ? h.Text(box + "button/title") == L("Tem_Lv_Up_2")
                           : h.Text(kBoard + "Build_Guage/bar/time") == L("Menu_Complete");
        };
        {
            zt::GameHarness h(o);
            toTemple(h);
            if (HasFatalFailure()) return;
            auto& s = Info::Chef_Save_Item::Singleton();
            const int units = levelUp ? 20 : 4;  // unit 4 takes 30 minutes
            for (int i = 0; i < 20; ++i) s.temple_Unit_Level[static_cast<size_t>(i)] = i < units ? 1 : 0;
            s.temple_Open_Step = units;
            if (levelUp) {
                s.temple_Unit_Level[3] = 3;
                s.isLvUp_Temple_Unit[3] = 1;
                Info::My::Singleton().Set_Temple_LvUp_Time(3, Info::UtcNow());
            } else {
                s.isTemple_Open = 1;
                Info::My::Singleton().Temple_Open_Time(Info::UtcNow());
            }
            s.MarkChanged();
            h.StepFrames(2);
            openLevels(h);
            h.clock().Advance(3 * 3600);
            h.StepFrames(2);
            ASSERT_TRUE(finished(h));
        }
        zt::GameHarness h(o);  // started at the first run's start: three hours earlier
        toTemple(h);
        openLevels(h);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(finished(h));
        auto& s = Info::Chef_Save_Item::Singleton();
        const int rubies = s.save_Ruby;
        ASSERT_TRUE(h.Tap(levelUp ? box + "button" : kBoard + "Build_Guage/main_Button"));
        h.StepFrames(2);
        if (levelUp)
            EXPECT_EQ(s.temple_Unit_Level[3], 4);
        else
            EXPECT_EQ(s.temple_Open_Step, 5);
        EXPECT_EQ(s.save_Ruby, rubies);  // collected, not bought
    }
}
