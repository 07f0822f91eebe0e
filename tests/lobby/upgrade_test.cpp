// The upgrade page: what each box asks and gives, every refusal leaving the record
// untouched, the mission items, and an upgrade reaching the next shift.
#include <gtest/gtest.h>

#include <string>

#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/InGame.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "lobby/LobbyPageFixture.h"
#include "lobby/UpgradePage.h"
#include "lobby/Upgrades.h"
#include "platform/engine/Selectables.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/ShiftHistory.h"
#include "support/GameHarness.h"

namespace {

constexpr const char* kPage = "Canvas/PageView/content/page_1/UpgradePage";

// Plays the upgrade page through taps in a running lobby, then checks the shown texts, the page's
// last message and the save record. Tests that write to the record directly must redraw the page,
// by Refresh or a tab change, before they read its texts.
struct UpgradeTest : lobbytest::PageTest<UpgradePage> {
    void SetUp() override { Enter(1, kPage); }
    static std::string Box(int k, const std::string& part) {
        return std::string(kPage) + "/boxes/box_" + std::to_string(k) + (part.empty() ? "" : "/" + part);
    }
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper, not
    // the test that called it.
    void Tab(int t) {
        ASSERT_TRUE(h.Tap(std::string(kPage) + "/tabs/tab_" + std::to_string(t)));
        h.StepFrames(1);
    }
};

TEST_F(UpgradeTest, EveryRefusalSaysWhyAndChargesNothing) {
    struct Case {
        const char* what;
        int tab, box;
        void (*setup)(Info::Chef_Save_Item&);
        const char* message;
    } cases[] = {
        {"grill at the top", 0, 1, [](Info::Chef_Save_Item& r) { r.grill_Level = 5; }, "Upgrade_End"},
        {"a coin short", 0, 1, [](Info::Chef_Save_Item& r) { r.save_Money = 4999; }, "Upgrade_Fail_1"},
        {"a ruby short", 1, 0, [](Info::Chef_Save_Item& r) { r.save_Ruby = 39; }, "Upgrade_Fail_2"},
        {"missions open", 2, 0, [](Info::Chef_Save_Item&) {}, "Upgrade_Fail_3"},
        // Trays level 3 needs kitchen 1: rubies are plenty, the kitchen is not.
        {"kitchen too low", 1, 1,
         [](Info::Chef_Save_Item& r) {
             r.storage_Level = 2;
             r.kitchen_Level = 0;
             r.save_Ruby = 100000;
         },
         "Upgrade_Fail_4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup(record());
        Tab(c.tab);
        page->Refresh();
        // Out of reach is marked besides the orange; the top level reads "max" instead.
        EXPECT_EQ(Shown(Box(c.box, "lack")), std::string(c.message) != "Upgrade_End");
        const std::string before = record().ToJson();
        ASSERT_TRUE(h.Tap(Box(c.box, "button")));
        h.StepFrames(1);
        EXPECT_EQ(page->lastMessage, c.message);
        EXPECT_TRUE(Shown(std::string(kPage) + "/message"));
        EXPECT_FALSE(Shown(std::string(kPage) + "/confirm"));
        EXPECT_EQ(record().ToJson(), before);
        EXPECT_EQ(page->select_Item_NO[static_cast<size_t>(c.tab)], c.box);
        // The same rules hold when the purchase itself is asked for.
        EXPECT_EQ(upgrades::Buy(UpgradePage::ItemOf(c.tab, c.box)), c.message);
        EXPECT_EQ(record().ToJson(), before);
        record() = Info::Chef_Save_Item{};
    }
    record().save_Money = 1000000;
    Tab(0);
    page->Refresh();
    EXPECT_FALSE(Shown(Box(1, "lack"))) << "an upgrade within reach has no mark";
}

TEST_F(UpgradeTest, TheTopLevelShowsMaxInsteadOfAPrice) {
    record().grill_Level = 5;
    page->Refresh();
    EXPECT_EQ(h.Text(Box(1, "button/cost")), "MAX");
    EXPECT_EQ(h.Text(Box(1, "next")), "MAX");
    // Level 0 has 4 plates and each grill level adds one, so level 5 shows 9, with no arrow to a
    // next value.
    EXPECT_EQ(h.Text(Box(1, "stat")), "9 pcs");
}

// The trays' box says what a tray holds in the shift, and its kitchen line goes once the
// kitchen is there.
TEST_F(UpgradeTest, TheTraysShowTheShiftsCapacityAndAMetRequirementGoes) {
    record().storage_Level = 2;  // level 3 needs kitchen 1
    record().kitchen_Level = 0;
    Tab(1);
    const std::string stat = h.Text(Box(1, "stat"));
    const std::string now = std::to_string(ShiftContext::GetFinalStorageMax()) + " pcs";
    EXPECT_EQ(stat.substr(0, now.size()), now) << stat;
    EXPECT_FALSE(h.Text(Box(1, "require")).empty());
    record().kitchen_Level = 1;
    page->Refresh();
    EXPECT_EQ(h.Text(Box(1, "require")), "");
    record().storage_Level = 3;
    page->Refresh();
    EXPECT_EQ(h.Text(Box(1, "stat")).rfind(std::to_string(ShiftContext::GetFinalStorageMax()) + " pcs", 0),
              0u);
}

// Beside a coin price out of reach: about how many shifts of the last ten shifts'
// takings it is; nothing without shifts to go by, once it can be paid, or for rubies.
TEST_F(UpgradeTest, APriceOutOfReachSaysHowManyShiftsItIs) {
    const struct {
        const char* what;
        int shifts, takings, money;
        const char* text;
    } cases[] = {
        {"no shift played yet", 0, 0, 1000, ""},
        {"4,000 short at 1,500 a shift", 10, 1500, 1000, "about 3 shifts"},
        {"1,400 short", 10, 1500, 3600, "about 1 shift"},
        {"just affordable", 10, 1500, 5000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record() = Info::Chef_Save_Item{};
        for (int i = 0; i < c.shifts; ++i) Info::RecordShift(record(), {8, 1, c.takings, 90, 0});
        record().save_Money = c.money;
        record().save_Ruby = 0;
        Tab(0);
        page->Refresh();
        EXPECT_EQ(h.Text(Box(1, "when")), c.text);  // the grill's 5,000
        Tab(1);
        page->Refresh();
        EXPECT_EQ(h.Text(Box(0, "when")), "");  // the kitchen is paid in rubies
    }
}

// Scrapers rise only every few levels: a level that adds none says where the next comes.
TEST_F(UpgradeTest, ALevelThatAddsNothingSaysWhereTheNextRiseIs) {
    // The count is one more for every six full levels: levels 0 to 5 give 1 piece, level 6 gives
    // 2, level 12 gives 3. At level 5 the very next upgrade adds one, so the text shows the plain
    // step.
    struct Case {
        int level;
        const char* stat;
    } const cases[] = {
        {0, "1 pcs now, 2 pcs from Lv 6"},
        {5, "1 pcs \xE2\x86\x92 2 pcs"},
        {6, "2 pcs now, 3 pcs from Lv 12"},
    };
    for (const auto& c : cases) {
        record().scraper_Level = c.level;
        page->Refresh();
        EXPECT_EQ(h.Text(Box(2, "stat")), c.stat) << "level " << c.level;
    }
}

TEST_F(UpgradeTest, ExactCoinsBuyTheGrillLeavingZeroAndTheNextShiftHasTheExtraPlate) {
    record().save_Money = 5000;  // grill level 1 costs 5,000
    page->Refresh();
    EXPECT_EQ(h.Text(Box(1, "stat")), "4 pcs \xE2\x86\x92 5 pcs");
    EXPECT_EQ(h.Text(Box(1, "button/cost")), "5,000");
    ASSERT_TRUE(h.Tap(Box(1, "button")));
    ASSERT_TRUE(Shown(std::string(kPage) + "/confirm"));
    EXPECT_EQ(h.Text(std::string(kPage) + "/confirm/board/upgrade_Button/cost"), "5,000");
    ASSERT_TRUE(h.Tap(std::string(kPage) + "/confirm/board/upgrade_Button"));
    EXPECT_EQ(page->lastPopupMessage, "Upgrade_Sucess");
    // The note leaves the panel's words and its button in sight.
    h.world().Layout(false);
    engine::Node* note = h.Find(std::string(kPage) + "/confirm/board/message");
    ASSERT_TRUE(note && note->activeInHierarchy());
    for (const char* part : {"name", "tip", "stat", "upgrade_Button"})
        EXPECT_FALSE(
            note->ContainsCanvasPoint(h.Find(std::string(kPage) + "/confirm/board/" + part)->CanvasCenter()))
            << part;
    EXPECT_EQ(record().save_Money, 0);
    EXPECT_EQ(record().grill_Level, 1);
    EXPECT_EQ(h.StoredSaveRecord()["grill_Level"], 1);
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], 0);
    // Spent coins count for the auto grill's first mission; the upgrade for the full
    // steak's second.
    EXPECT_EQ(Info::My::Singleton().Get_Mission_Count(0, 0), 5000);
    EXPECT_EQ(Info::My::Singleton().Get_Mission_Count(1, 1), 1);
    // The panel stays open on the next level, which needs a bigger kitchen: its
    // button shows it cannot buy, and a tap buys nothing.
    EXPECT_TRUE(Shown(std::string(kPage) + "/confirm"));
    EXPECT_EQ(h.Text(std::string(kPage) + "/confirm/board/upgrade_Button/cost"), "20,000");
    EXPECT_FALSE(h.Find(std::string(kPage) + "/confirm/board/upgrade_Button")
                     ->GetComponent<engine::Button>()
                     ->interactable);
    EXPECT_EQ(record().grill_Level, 1);
    // The back key closes the panel, as it closes a popup, and asks nothing.
    h.Back();
    h.StepFrames(2);
    EXPECT_FALSE(Shown(std::string(kPage) + "/confirm"));
    EXPECT_FALSE(Shown("End_Popup"));

    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return InGame::Singleton() != nullptr; }, 5));
    h.StepSeconds(1);
    EXPECT_EQ(PlateSystem::PlatesInUse(), 5);
}

TEST_F(UpgradeTest, RubyUpgradesReachTheShift) {
    record().save_Ruby = 100000;
    const int kitchenCost = upgrades::OfferFor(4).cost;
    const int cost = kitchenCost + upgrades::OfferFor(6).cost;
    const int heartsBefore = upgrades::OfferFor(6).stat1, heartsAfter = upgrades::OfferFor(6).nextStat1;
    ASSERT_LT(heartsBefore, heartsAfter);
    Tab(1);
    for (int box : {0, 2}) {  // kitchen, heart
        ASSERT_TRUE(h.Tap(Box(box, "button")));
        ASSERT_TRUE(h.Tap(std::string(kPage) + "/confirm/board/upgrade_Button"));
        EXPECT_EQ(page->lastPopupMessage, "Upgrade_Sucess");
        ASSERT_TRUE(h.Tap(std::string(kPage) + "/confirm/board/close_Button"));
    }
    EXPECT_EQ(record().kitchen_Level, 1);
    EXPECT_EQ(record().heart_Level, 1);
    EXPECT_EQ(record().save_Ruby, 100000 - cost);
    // The full steak's "rubies spent" mission (50 at level 0) stops counting once reached.
    EXPECT_EQ(Info::My::Singleton().Get_Mission_Count(1, 0), kitchenCost);

    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return InGame::Singleton() != nullptr; }, 5));
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(InGame::Singleton()->state.hearts.maxHp, static_cast<float>(50 + heartsAfter));
    EXPECT_LT(PlateItem::KitchenFactor(), 1.f);
}

TEST_F(UpgradeTest, TheFullSteakUpgradeUsesUpItsMissionsAndCountsItself) {
    auto& my = Info::My::Singleton();
    // Level 1's missions: 50 rubies spent, 2 upgrades, 1 full steak.
    my.Set_Mission_Count(1, 0, 50);
    my.Set_Mission_Count(1, 1, 2);
    my.Set_Mission_Count(1, 2, 1);
    Tab(2);
    EXPECT_FALSE(Shown(Box(3, "")));
    // A tap on the box itself, not on its button, selects the item and brings its missions into
    // view.
    ASSERT_TRUE(h.Tap(Box(1, "")));
    EXPECT_EQ(h.Text(std::string(kPage) + "/missions/mission_0/count"), "50 / 50");
    EXPECT_TRUE(Shown(std::string(kPage) + "/missions/mission_2/clear"));
    const int money = record().save_Money, rubies = record().save_Ruby;
    ASSERT_TRUE(h.Tap(Box(1, "button")));
    ASSERT_TRUE(h.Tap(std::string(kPage) + "/confirm/board/upgrade_Button"));
    EXPECT_EQ(page->lastPopupMessage, "Upgrade_Sucess");
    EXPECT_EQ(record().fullSteak_Level, 1);
    // Mission items are paid for with their missions, so coins and rubies stay as they were.
    EXPECT_EQ(record().save_Money, money);
    EXPECT_EQ(record().save_Ruby, rubies);
    EXPECT_EQ(my.Get_Mission_Count(1, 0), 0);
    // The used-up missions go to 0 first and the upgrade is counted afterwards, so it stands as 1
    // towards the next level. In the other order this count would be lost.
    EXPECT_EQ(my.Get_Mission_Count(1, 1), 1);
    EXPECT_EQ(my.Get_Mission_Count(1, 2), 0);
    // Item row 1, mission 1 is stored at index 1 * 3 + 1 = 4.
    EXPECT_EQ(h.StoredSaveRecord()["mission_Count"][4], 1);
    // The mission area follows the selected mission item, now on level 2's goals.
    EXPECT_EQ(h.Text(std::string(kPage) + "/missions/mission_1/count"), "1 / 2");
    ASSERT_TRUE(h.Tap(std::string(kPage) + "/confirm/board/close_Button"));
    ASSERT_TRUE(h.Tap(Box(2, "")));
    EXPECT_NE(h.Text(std::string(kPage) + "/missions/mission_0/title").find("Oil"), std::string::npos);
}

}  // namespace

namespace {

// Bought up to the top while the confirmation is open: its button shows it cannot buy
// any more, and a mission item at its top shows no missions of a level to come.
TEST_F(UpgradeTest, AtTheTopTheConfirmationCannotBuyAndNoMissionsAreShown) {
    record().grill_Level = 4;
    record().kitchen_Level = 30;
    record().save_Money = 100000000;
    page->Refresh();
    ASSERT_TRUE(h.Tap(Box(1, "button")));
    ASSERT_TRUE(h.Tap(std::string(kPage) + "/confirm/board/upgrade_Button"));
    ASSERT_EQ(record().grill_Level, 5);
    h.StepFrames(1);
    EXPECT_EQ(h.Text(std::string(kPage) + "/confirm/board/upgrade_Button/cost"), "MAX");
    // The title names the item as it stands, with nothing left to upgrade.
    EXPECT_EQ(h.Text(std::string(kPage) + "/confirm/board/name"), h.Text(Box(1, "name")));
    auto* buy = h.Find(std::string(kPage) + "/confirm/board/upgrade_Button")->GetComponent<engine::Button>();
    EXPECT_FALSE(buy->interactable);
    h.Back();
    h.StepFrames(1);

    record().autoGrill_Level = 9;
    for (int m = 0; m < 3; ++m) Info::My::Singleton().Set_Mission_Count(0, m, 5);
    Tab(2);
    for (int m = 0; m < 3; ++m) {
        const std::string mission = std::string(kPage) + "/missions/mission_" + std::to_string(m);
        EXPECT_EQ(h.Text(mission + "/text"), "MAX") << m;
        EXPECT_EQ(h.Text(mission + "/count"), "") << m;
    }
}

// The tab's dot is for a mission item whose three missions are all done, not for any
// upgrade the purse could pay.
TEST_F(UpgradeTest, TheTabsDotLightsForAMissionItemWithItsThreeMissionsDone) {
    const auto& table = Data::Mission_Item_Data::Singleton();
    auto& my = Info::My::Singleton();
    struct Case {
        const char* what;
        int level;     // auto grill level
        int done;      // missions of the three at their goal
        int topCount;  // the counter of each mission at the top level
        bool dot;
    } cases[] = {
        {"coins for every coin upgrade, no mission done", 0, 0, 0, false},
        {"two of three missions", 0, 2, 0, false},
        {"all three missions", 0, 3, 0, true},
        {"at the top, counters short of a million", 9, 0, 999999, false},
        {"at the top, a million each", 9, 0, 1000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record().save_Money = 100000000;
        record().save_Ruby = 100000000;
        record().kitchen_Level = 30;
        record().autoGrill_Level = c.level;
        for (int row = 0; row < 3; ++row)
            for (int m = 0; m < 3; ++m) my.Set_Mission_Count(row, m, 0);
        for (int m = 0; m < 3; ++m) {
            const int goal = table.Get_Mission_Count(Data::ItemType::AutoGrill, c.level, m);
            my.Set_Mission_Count(0, m, c.level == 9 ? c.topCount : m < c.done ? goal : 0);
        }
        EXPECT_EQ(page->HasNotice(), c.dot);
    }
}

}  // namespace
