// The quest tracker as the shift, the lobby and the temple drive it: each report
// family against quests of its own and of other families, the cleared state, the
// one-shift records, the reward and the end of the chain, and the mission counters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/QuestLink.h"
#include "data/CSVReader.h"
#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"
#include "lobby/QuestSystem.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

// The fixture drives the tracker through QuestLink alone. A test writes levels and progress
// straight into the save singleton, loads a small quest table with Chain or One, sends reports,
// then compares three views: shown(), the save fields and the stored record. gtest builds a new
// fixture, and so a new harness, for each test, but cases looped inside one test share both.
class Quests : public ::testing::Test {
protected:
    zt::GameHarness h;
    Info::Chef_Save_Item& save() { return Info::Chef_Save_Item::Singleton(); }
    QuestLink& quest() { return QuestLink::Singleton(); }
    int saves = 0;

    // Counts one stage of saving, so the other stages the watcher hears about do not add to the
    // number. Tests use it to tell whether a report led to a write at all.
    void SetUp() override {
        Info::My::Singleton().saveWatcher = [this](Info::My::SaveStage s, const std::string&) {
            if (s == Info::My::SaveStage::Writing) ++saves;
        };
    }
    // A chain of quests "level,type,goal,rewardKind,reward" (speaker 1), started at `level`.
    void Chain(const std::string& rows, int level = 1, int progress = 0) {
        // Splits at the semicolons and gives each row its speaker column:
        // "1,500,100,1,77;2,1000,20,1,5" becomes the lines "1,500,100,1,77,1" and
        // "2,1000,20,1,5,1".
        std::string text;
        size_t start = 0;
        while (start < rows.size()) {
            size_t end = rows.find(';', start);
            // The last row has no semicolon after it. Without this, end + 1 would wrap from npos
            // to 0 and the loop would start over forever.
            if (end == std::string::npos) end = rows.size();
            text += rows.substr(start, end - start) + ",1\n";
            start = end + 1;
        }
        // The order matters from here: Initialize works out the shown quest from the table and the
        // saved level and progress, so all three must be in place before it runs. The save counter
        // is zeroed last, so that writes made during the setup are not taken for a report's.
        Data::QuestData::Singleton() = Data::QuestData(Data::CSVReader::LoadFromString(text));
        save().quest_Current_Level = level;
        save().quest_Current_Count = progress;
        quest().Initialize();
        saves = 0;
    }
    // A single quest at level 1 with nothing done yet, paying 100 of reward kind 1: One(500, 1000)
    // loads "1,500,1000,1,100".
    void One(int code, int goal) {
        Chain("1," + std::to_string(code) + "," + std::to_string(goal) + ",1,100");
    }
};

TEST_F(Quests, TheTrackerAnswersTheLinkOfAnAssembledGame) {
    // Compares addresses, not contents: the other tests call through QuestLink, and this shows
    // that those calls reach lobby::QuestSystem.
    EXPECT_EQ(&QuestLink::Singleton(), static_cast<QuestLink*>(&lobby::QuestSystem::Singleton()));
}

TEST_F(Quests, EachReportMovesOnlyItsOwnFamily) {
    using Report = std::function<void(QuestLink&)>;
    struct Case {
        int code;
        Report report;
        int progress;  // after the report, goal 1000 so nothing clears
        bool saved;    // a report of the quest's family saves even when it did not match
    };
    // In most families the hundreds name the family and the rest the kind, with 00 taking any
    // kind: 101 counts guest type 1 only, while 100 also counts type 7. In the 500s the last digit
    // tells coins from rubies instead. One satisfied guest reports to two families, adding 1 to a
    // 100s quest and the amount paid to a 300s quest. That report saves even when a 1000 quest is
    // current, as the last row shows.
    const Case cases[] = {
        {101, [](QuestLink& q) { q.Check_Quest_Satisfied(1, 50); }, 1, true},
        {101, [](QuestLink& q) { q.Check_Quest_Satisfied(2, 50); }, 0, true},
        {100, [](QuestLink& q) { q.Check_Quest_Satisfied(7, 50); }, 1, true},
        {301, [](QuestLink& q) { q.Check_Quest_Satisfied(1, 250); }, 250, true},
        {300, [](QuestLink& q) { q.Check_Quest_Satisfied(4, 250); }, 250, true},
        {410, [](QuestLink& q) { q.Check_Quest_UseItem(403); }, 0, true},
        {410, [](QuestLink& q) { q.Check_Quest_UseItem(410); }, 1, true},
        {400, [](QuestLink& q) { q.Check_Quest_UseItem(404); }, 1, true},
        {500, [](QuestLink& q) { q.Check_Quest_Use_Money(300); }, 300, true},
        {501, [](QuestLink& q) { q.Check_Quest_Use_Ruby(30); }, 30, true},
        {501, [](QuestLink& q) { q.Check_Quest_Use_Money(300); }, 0, false},
        {603, [](QuestLink& q) { q.Check_Quest_Get_BonusMeat(3, 4); }, 4, true},
        {603, [](QuestLink& q) { q.Check_Quest_Get_BonusMeat(2, 4); }, 0, true},
        {700, [](QuestLink& q) { q.Check_Quest_Get_BonusMoney(9, 120); }, 120, true},
        {804, [](QuestLink& q) { q.Check_Quest_Get_BonusItem(4, 2); }, 2, true},
        {804, [](QuestLink& q) { q.Check_Quest_Get_BonusItem(3, 2); }, 0, true},
        {900, [](QuestLink& q) { q.Check_Quest_Get_Ruby(10, 0); }, 10, true},
        {1000, [](QuestLink& q) { q.Check_Quest_Cook_Steak(0); }, 1, true},
        {1100, [](QuestLink& q) { q.Check_Quest_AD(); }, 1, true},
        {1205, [](QuestLink& q) { q.Check_Quest_ShiftRecord(1205, 1); }, 1, true},
        {1200, [](QuestLink& q) { q.Check_Quest_ShiftRecord(1200, 70); }, 70, true},
        // One offering that pays with two things is two offerings to a quest of any kind.
        {1400, [](QuestLink& q) { q.Check_Quest_Offering(1, 500), q.Check_Quest_Offering(8, 3); }, 2, true},
        {1403, [](QuestLink& q) { q.Check_Quest_Offering(3, 40); }, 40, true},
        {1403, [](QuestLink& q) { q.Check_Quest_Offering(1, 40); }, 0, true},
        {1500, [](QuestLink& q) { q.Check_Quest_Achieve(); }, 1, true},
        {200, [](QuestLink& q) { q.Check_Quest_Upgrade_Item(5); }, 1, true},
        {200, [](QuestLink& q) { q.Check_Quest_Upgrade_Item(0); }, 1, true},
        {500, [](QuestLink& q) { q.Check_Quest_Cook_Steak(0); }, 0, false},
        {1000, [](QuestLink& q) { q.Check_Quest_Satisfied(1, 50); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Loading the quest again sets progress and the save counter back to 0, so no case
        // inherits from the one before.
        One(c.code, 1000);
        c.report(quest());
        h.world().Commit();  // the end of the report's frame
        EXPECT_EQ(quest().shown().nCurrent_Quest_Count, c.progress);
        EXPECT_FALSE(quest().shown().bQuest_Clear);
        EXPECT_EQ(saves > 0, c.saved);
        // Without a save the record still holds whatever was written earlier, so its count would
        // say nothing about this case.
        if (c.saved) {
            EXPECT_EQ(h.StoredSaveRecord()["quest_Current_Count"], c.progress);
        }
    }
}

TEST_F(Quests, AClearedQuestTakesNoMoreReports) {
    One(500, 1000);
    // 600 is short of 1,000 and the second 600 clears the quest at 1,200: progress is kept as
    // counted, not cut to the goal.
    quest().Check_Quest_Use_Money(600);
    quest().Check_Quest_Use_Money(600);
    EXPECT_TRUE(quest().shown().bQuest_Clear);
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 1200);
    // Ends the frame so that a write still owed by the first two reports lands before the counter
    // is zeroed, and cannot be mistaken for one by the third.
    h.world().Commit();
    saves = 0;
    quest().Check_Quest_Use_Money(600);
    h.world().Commit();
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 1200);
    EXPECT_EQ(saves, 0);
    // Cleared is not stored: it follows from the stored progress on the next start.
    quest().shownForTests().bQuest_Clear = false;
    quest().Initialize();
    EXPECT_TRUE(quest().shown().bQuest_Clear);
    // 1,200 of 1,000 reads as the goal reached, never above it.
    EXPECT_EQ(quest().shown().strQuest_Now_Count, quest().shown().strQuest_Goal_Count);
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 1200);  // what is counted stays as it is
}

TEST_F(Quests, AnUpgradeLevelReachedEarlierCountsAtOnce) {
    // Set before the quest is loaded, because no upgrade is reported here: loading alone must see
    // level 7 against a goal of 5. The text then shows the goal, "5 Lv", not 7.
    save().scraper_Level = 7;
    One(203, 5);
    EXPECT_TRUE(quest().shown().bQuest_Clear);
    EXPECT_EQ(quest().shown().strQuest_Now_Count, "5 Lv");
    EXPECT_EQ(quest().shown().strQuest_Goal_Count, "5 Lv");
    // Another kind leaves the level quest alone.
    save().scraper_Level = 0;
    // Grill level 9 is well past the goal of 5, so progress would show at once if the tracker read
    // the wrong upgrade's level.
    save().grill_Level = 9;
    One(203, 5);
    quest().Check_Quest_Upgrade_Item(2);
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 0);
}

TEST_F(Quests, TheBestSaleOfOneShiftIsARecordThatStartsAgainEachShift) {
    One(1201, 10000);
    // Keeps the highest value instead of a sum: 4,000, then 9,000, and 6,000 changes nothing.
    // Added up they would make 19,000 and clear the goal of 10,000.
    for (int sale : {4000, 9000, 6000}) quest().Check_Quest_ShiftRecord(1201, sale);
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 9000);
    EXPECT_EQ(quest().shown().strQuest_Mission, "In one shift, best single sale: 10,000 coins");
    // Initialize doubles as the start of a shift. An uncleared record goes back to 0, in the save
    // as well; a cleared one, like the 12,000 below, is kept.
    quest().Initialize();  // the next shift
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 0);
    EXPECT_EQ(h.StoredSaveRecord()["quest_Current_Count"], 0);
    // A record reached stays reached until its reward is taken.
    quest().Check_Quest_ShiftRecord(1201, 12000);
    EXPECT_TRUE(quest().shown().bQuest_Clear);
    quest().Initialize();
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 12000);
}

TEST_F(Quests, TheRewardIsPaidSavedAndTheNextQuestBegins) {
    struct Case {
        int kind;
        int Info::Chef_Save_Item::*field;
    };
    // Each case pairs a reward kind with the save field it must raise. The starting amount is read
    // anew in each round, so earlier payments do not matter.
    for (Case c :
         {Case{1, &Info::Chef_Save_Item::save_Money}, Case{2, &Info::Chef_Save_Item::save_Ruby},
          Case{3, &Info::Chef_Save_Item::meat_SaveCount}, Case{4, &Info::Chef_Save_Item::scraper_Count},
          Case{5, &Info::Chef_Save_Item::breakTime_Count}, Case{6, &Info::Chef_Save_Item::fullSteak_Count}}) {
        SCOPED_TRACE(c.kind);
        Chain("1,500,100," + std::to_string(c.kind) + ",77;2,1000,20,1,5");
        const int before = save().*c.field;
        EXPECT_FALSE(quest().Quest_GetReward());  // nothing to take yet
        // Exactly the goal of 100 is enough to clear. For kind 1 the later check of before + 77
        // also shows that reporting spent money takes no coins itself.
        quest().Check_Quest_Use_Money(100);
        ASSERT_TRUE(quest().shown().bQuest_Clear);
        EXPECT_TRUE(quest().Quest_GetReward());
        EXPECT_EQ(save().*c.field, before + 77);
        EXPECT_EQ(quest().shown().nQuestLevel, 2);
        EXPECT_EQ(quest().shown().nQuest_Type, 1000);
        EXPECT_FALSE(quest().shown().bQuest_Clear);
        auto stored = h.StoredSaveRecord();
        EXPECT_EQ(stored["quest_Current_Level"], 2);
        EXPECT_EQ(stored["quest_Current_Count"], 0);
        // A member pointer carries no name at run time, so the record's key is chosen by kind and
        // must match the field in the case list.
        EXPECT_EQ(stored[c.kind == 1   ? "save_Money"
                         : c.kind == 2 ? "save_Ruby"
                         : c.kind == 3 ? "meat_SaveCount"
                         : c.kind == 4 ? "scraper_Count"
                         : c.kind == 5 ? "breakTime_Count"
                                       : "fullSteak_Count"],
                  before + 77);
    }
}

TEST_F(Quests, TheLastQuestIsOfferedAgainFromNothing) {
    // Starts on the table's last row. Two reports meet its goal of 2, and after the payment the
    // level must stay at 534 with progress back at 0, not move on to a row that does not exist.
    Chain("533,500,10,1,5;534,1100,2,2,9", 534);
    quest().Check_Quest_AD();
    quest().Check_Quest_AD();
    ASSERT_TRUE(quest().shown().bQuest_Clear);
    const int rubies = save().save_Ruby;
    ASSERT_TRUE(quest().Quest_GetReward());
    EXPECT_EQ(save().save_Ruby, rubies + 9);
    EXPECT_EQ(quest().shown().nQuestLevel, 534);
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 0);
    EXPECT_FALSE(quest().shown().bQuest_Clear);
    EXPECT_EQ(h.StoredSaveRecord()["quest_Current_Level"], 534);
}

TEST_F(Quests, TempleQuestsFollowTheUnitLevels) {
    save().temple_Unit_Level = {};
    // For code 1300 the goal is a unit's index, not an amount: goal 2 looks at
    // temple_Unit_Level[2], and level 1 there counts as built.
    One(1300, 2);  // build unit 2
    EXPECT_FALSE(quest().shown().bQuest_Clear);
    EXPECT_EQ(quest().shown().strQuest_Mission, "Build the Fern Garden");
    save().temple_Unit_Level[2] = 1;
    quest().Check_Quest_Temple();
    EXPECT_TRUE(quest().shown().bQuest_Clear);
    // Unit (code - 1300) - 1 at the goal level; a level reached before counts on load.
    save().temple_Unit_Level[3] = 4;
    // 1304 gives (1304 - 1300) - 1 = 3, so the quest reads temple_Unit_Level[3], which is 4:
    // enough for goal 4, short of goal 5 below.
    One(1304, 4);
    EXPECT_TRUE(quest().shown().bQuest_Clear);
    EXPECT_EQ(quest().shown().strQuest_Now_Count, "4 Lv");
    One(1304, 5);
    EXPECT_FALSE(quest().shown().bQuest_Clear);
    // The panel's clear test leaves temple quests to the temple.
    quest().Check_Quest_Clear();
    EXPECT_FALSE(quest().shown().bQuest_Clear);
}

TEST_F(Quests, MissionCountersCountTowardTheirGoalOnly) {
    // Oil level 0: guests of type 5, 3 bonus meat, 2 items; auto grill: 100 coins spent.
    Data::Mission_Item_Data::Singleton() = Data::Mission_Item_Data(
        Data::CSVReader::LoadFromString("8,0,0,1,0,2,0,0,1,100,2,50,3,2\n10,0,0,1,0,2,0,0,5,2,2,3,3,2\n"));
    save().oil_Level = 0;
    save().autoGrill_Level = 0;
    save().fullSteak_Level = 0;
    save().mission_Count = {};
    Info::My::Singleton().Init();
    auto& q = quest();
    // The counters checked here fit the index (second argument - 8) * 3 + third argument: 10 and 0
    // give 6, 8 and 0 give 0, 9 and 2 give 5. For this mission the first argument is the guest
    // type, so type 6 does not count toward type 5.
    q.Check_Mission(6, 10, 0);
    EXPECT_EQ(save().mission_Count[6], 0);
    q.Check_Mission(5, 10, 0);
    EXPECT_EQ(save().mission_Count[6], 1);
    q.Check_Mission(5, 10, 0);
    q.Check_Mission(5, 10, 0);  // at its goal: stays
    EXPECT_EQ(save().mission_Count[6], 2);
    // The goal is tested before adding: 0 and 90 are below 100, so two reports make 180, and the
    // third finds the goal passed and adds nothing.
    q.Check_Mission(90, 8, 0);
    q.Check_Mission(90, 8, 0);  // may pass the goal once
    q.Check_Mission(90, 8, 0);
    EXPECT_EQ(save().mission_Count[0], 180);
    EXPECT_EQ(h.StoredSaveRecord()["mission_Count"][0], 180);
    // No row for the full steak's level: nothing counts, nothing goes wrong.
    q.Check_Mission(4, 9, 2);
    EXPECT_EQ(save().mission_Count[5], 0);
    // Neither slot 7 nor item 3 belongs to a counter; such calls must return without counting.
    q.Check_Mission(4, 10, 7);
    q.Check_Mission(4, 3, 0);
    EXPECT_EQ(Info::My::Singleton().Get_Mission_Count(2, 1), 0);
}

TEST_F(Quests, AchievementCountersAddAndSave) {
    // Cleared first because the whole array is compared below: 250 twice gives 500 at index 4,
    // index 3 gets 1, and number 9 lies outside the six counters and changes none of them.
    save().save_achieve_Now_Count = {};
    quest().Check_Achieve(4, 250);
    quest().Check_Achieve(4, 250);
    quest().Check_Achieve(3, 1);
    quest().Check_Achieve(9, 1);  // no such counter
    EXPECT_EQ(h.StoredSaveRecord()["save_achieve_Now_Count"], nlohmann::ordered_json({0, 0, 0, 1, 500, 0}));
}

}  // namespace
