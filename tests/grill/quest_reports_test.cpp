// What the shift tells the quest tracker: item uses, the ruby guest's rubies, and the
// results' bonus-coin row, which does not depend on the quest at all.
#include "ShiftFixture.h"
#include "app/QuestLink.h"
#include "data/ProgressionTables.h"
#include "grill/MeatState.h"

using Define::MeatState;
using shifttest::Shift;

namespace {

// type,quest,temple,cool,wait,orderType,min,max,minus,plus,buff,up,down,return
std::string Row(int type, int buff, int count = 1) {
    return std::to_string(type) + ",1,-1,0,60,1," + std::to_string(count) + "," + std::to_string(count) +
           ",0,0," + std::to_string(buff) + ",14,8,0";
}

class QuestReports : public Shift {
protected:
    void SetUp() override {
        Upgrades({});
        Meat(30, 30, 30, 30, 30, 30);
    }
    QuestLink& quest() { return QuestLink::Singleton(); }
    // The shift's quest: one row at level 1, begun with `progress`.
    void Quest(int code, int goal, int progress = 0) {
        Data::QuestData::Singleton() = Data::QuestData(Data::CSVReader::LoadFromString(
            "1," + std::to_string(code) + "," + std::to_string(goal) + ",1,100,1\n"));
        save().quest_Current_Level = 1;
        save().quest_Current_Count = progress;
    }
    void Begin(const std::vector<std::string>& rows) {
        Guests(rows);
        Restart();
        hearts().maxHp = hearts().curHp = 1e6f;
    }
    Customer& Bring() {
        int before = guests().spawnCount;
        guests().spawnTime = 0;
        h.StepFrames(1);
        EXPECT_EQ(guests().spawnCount, before + 1);
        return *guests().spawnCustomerList.back();
    }
};

TEST_F(QuestReports, ItemsUsedCountForTheirOwnItemQuest) {
    struct Case {
        int code;
        int item;  // 1 break time, 2 full steak
        int progress;
    };
    for (Case c : {Case{404, 1, 1}, Case{404, 2, 0}, Case{410, 2, 1}, Case{400, 1, 1}, Case{400, 2, 1}}) {
        SCOPED_TRACE(c.code * 10 + c.item);
        Quest(c.code, 50);
        save().breakTime_Count = save().fullSteak_Count = 3;
        Begin({Row(1, 0)});
        Bring();  // a break time needs someone to send home
        ASSERT_EQ(quest().shown().nQuest_Type, c.code);
        game().OnClickUseItem(c.item);
        EXPECT_EQ(quest().shown().nCurrent_Quest_Count, c.progress);
    }
}

TEST_F(QuestReports, AScraperCountsFromItsButtonAndFromATapOnTheBurntPlate) {
    Quest(403, 50);
    save().scraper_Count = 3;
    Begin({Row(1, 0)});
    guests().spawnTime = 1e9f;
    auto burn = [&](int i) {
        Lay(i);
        plate(i).state = MeatState::WellDone;
        plate(i).cookTime = 1e6f;
        h.StepFrames(1);
        ASSERT_TRUE(plate(i).isBurn());
    };
    burn(0);
    game().OnClickUseItem(0);
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 1);
    burn(1);
    game().Use_Scraper(1);
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 2);
    game().Use_Scraper(1);  // nothing burnt any more: no use, no count
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 2);
}

TEST_F(QuestReports, ARubyGuestsRubiesCountOnceTowardARubyQuest) {
    Quest(900, 1000);
    Begin({Row(1, 1810)});
    rack().trays = {1, 0, 0};
    Bring().OnClickCustomer();
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 10);
    // The takings (30 coins) earn no ruby of their own; the guest's ten are in the total.
    game().SetEndGame();
    EXPECT_EQ(game().state.EndPopup_Ruby, 10);
    EXPECT_EQ(quest().shown().nCurrent_Quest_Count, 10);
    EXPECT_EQ(h.StoredSaveRecord()["quest_Current_Count"], 10);
}

TEST_F(QuestReports, TheBonusCoinRowCountsWhetherOrNotTheQuestIsCleared) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        Quest(700, 40, cleared ? 40 : 0);
        Begin({Row(1, 1102, 2)});
        ASSERT_EQ(quest().shown().bQuest_Clear, cleared);
        rack().trays = {5, 5, 5};
        Bring().OnClickCustomer();  // 2 x 30 x 1.5 = 90, half of it the bonus
        EXPECT_EQ(guests().total_BonusMoney, 45);
        EXPECT_EQ(quest().shown().nCurrent_Quest_Count, cleared ? 40 : 45);
        EXPECT_TRUE(quest().shown().bQuest_Clear);
    }
}

}  // namespace
