// The stat sheet against small tables of worked values: what a set of upgrade levels
// gives a shift, a level without a row giving nothing, and the setup a normal shift
// takes from the record (buff boxes, pass and temple totals, temple guests, assist).
#include <gtest/gtest.h>

#include "app/ShiftSetup.h"
#include "app/StatSheet.h"
#include "data/CSVReader.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "presentation/Settings.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace {

using app::ShiftStats;
using app::UpgradeLevels;

class StatSheet : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so the levels one test writes to its
    // record don't carry over into the next.
    zt::GameHarness h;
    void SetUp() override {
        // The record's Singleton() answers for the current world, so this harness's world must be
        // current before a test reads or writes that record.
        engine::World::SetCurrent(&h.world());
        // type, level, icon, name, cost, unit, stat, kitchen needed
        Data::CoinRubyUpItem::Singleton() = Data::CoinRubyUpItem(Data::CSVReader::LoadFromString(
            "4,0,1,1,0,0,0,0\n4,3,4,1,0,0,15,0\n5,2,0,1,0,0,6,0\n6,4,0,1,0,0,20,0\n7,1,0,1,0,0,10,0\n"
            "2,1,0,1,0,0,3,0\n3,1,0,1,0,0,2,0\n2,5,0,1,0,0,-4,0\n"));
        // Full steak (type 9) and oil (type 10) have a table of their own. Its seventh column
        // holds the stat: 1 steak at level 1, and 25 percent for the oil.
        Data::Mission_Item_Data::Singleton() = Data::Mission_Item_Data(
            Data::CSVReader::LoadFromString("9,1,0,1,0,2,1,0,1,1,1,1,1,1\n10,1,0,1,0,2,25,0,1,1,1,1,1,1\n"));
        // level, picture, name, cost, buy, sell, cook times raw..hold, turning window
        Data::NewMeatData::Singleton() =
            Data::NewMeatData(Data::CSVReader::LoadFromString("0,2,7,1,500,9,31,1,2,3,4,5\n"));
    }
};

TEST_F(StatSheet, WhatEachSetOfLevelsGives) {
    struct Case {
        const char* what;
        UpgradeLevels levels;
        int plates, kitchen, icon, oil, tray, hearts, patience, autoGrill;
        // In the order scraper, break time, full steak.
        std::array<int, 3> items;
        bool meat;
    };
    // Traced for the first case: 4 base plates and grill level 2 make 6; the base tray of 7 and
    // storage row 5,2 with stat 6 make 13; scraper row 2,1 gives 3 items and break time row 3,1
    // gives 2. In the last case grill 9 would make 13 plates but stops at 9, scraper row 2,5 holds
    // -4 and gives 0, and the unset kitchen level finds row 4,0, hence icon 1 where the missing
    // level 9 has icon 0.
    const Case cases[] = {
        {"every level with its row",
         {.meat = 2,
          .grill = 2,
          .scraper = 1,
          .breakTime = 1,
          .kitchen = 3,
          .storage = 2,
          .heart = 4,
          .interior = 1,
          .autoGrill = 2,
          .fullSteak = 1,
          .oil = 1,
          .shiftSeconds = 70},
         6,
         15,
         4,
         25,
         13,
         20,
         10,
         2,
         {3, 2, 1},
         true},
        {"levels without rows give nothing; the base tray stays",
         {.meat = 9, .grill = 0, .kitchen = 9, .storage = 9, .heart = 9, .interior = 9, .oil = 9},
         4,
         0,
         0,
         0,
         7,
         0,
         0,
         0,
         {0, 0, 0},
         false},
        {"a grill past its top is held there; a negative allotment gives none",
         {.grill = 9, .scraper = 5},
         9,
         0,
         1,
         0,
         7,
         0,
         0,
         0,
         {0, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShiftStats s = app::statsheet::For(c.levels);
        EXPECT_EQ(s.plates, c.plates);
        EXPECT_EQ(s.kitchenPercent, c.kitchen);
        EXPECT_EQ(s.kitchenIcon, c.icon);
        EXPECT_EQ(s.oilPercent, c.oil);
        EXPECT_EQ(s.trayCapacity, c.tray);
        EXPECT_EQ(s.heartBonus, c.hearts);
        EXPECT_EQ(s.patiencePercent, c.patience);
        EXPECT_EQ(s.autoGrill, c.autoGrill);
        EXPECT_EQ(s.itemAllotment, c.items);
        EXPECT_EQ(s.hasMeat, c.meat);
        // The shift's length has no table behind it; it passes through unchanged.
        EXPECT_EQ(s.shiftSeconds, c.levels.shiftSeconds);
    }
    const ShiftStats worked = app::statsheet::For(cases[0].levels);
    // 15 percent off leaves a factor of 1 - 0.15.
    EXPECT_FLOAT_EQ(worked.KitchenFactor(), 0.85f);
    EXPECT_EQ(worked.meat.meat_SellPrice, 31);
    // One stat as the upgrade page asks for it; -1 where the table has no row.
    EXPECT_EQ(app::statsheet::StatOf(Data::ItemType::Kitchen, 3), 15);
    // For() turns this same missing row into 0 percent, so a caller of StatOf has to handle the -1
    // itself.
    EXPECT_EQ(app::statsheet::StatOf(Data::ItemType::Kitchen, 9), -1);
    EXPECT_EQ(app::statsheet::StatOf(Data::ItemType::Oil, 1), 25);
    // Type 0 is read from the meat table, where the stat is the sell price.
    EXPECT_EQ(app::statsheet::StatOf(0, 2), 31);
}

TEST_F(StatSheet, ANormalShiftsSetupFromTheRecord) {
    auto& r = Info::Chef_Save_Item::Singleton();
    r.kitchen_Level = 3;
    r.play_Time = 70;
    r.pass_Heart = 4;
    r.daily_Pass_Heart = 2;
    r.pass_WaitTime = 5;
    r.pass_Daily_WaitTime = 1;
    r.pass_Time = 8;
    r.scraper_Count = 11;
    r.meat_SaveCount = 321;
    r.quest_Current_Level = 17;
    // Assist comes from the settings, not from a field of the record.
    settings::SetAssist(true);
    struct Gate {
        // Levels for the temple units at indexes 0, 9 and 19, then the guests they should bring,
        // one for each of the three that is built.
        int unit0, unit9, unit19, templeGuests;
    };
    for (const Gate& g : {Gate{0, 0, 0, 0}, Gate{1, 0, 0, 1}, Gate{1, 1, 0, 2}, Gate{1, 1, 1, 3}}) {
        SCOPED_TRACE(g.templeGuests);
        // The same record serves all four rounds, so each round sets all three units again.
        r.temple_Unit_Level[0] = g.unit0;
        r.temple_Unit_Level[9] = g.unit9;
        r.temple_Unit_Level[19] = g.unit19;
        const app::ShiftSetup s = app::ShiftSetup::FromRecord(h.world());
        EXPECT_EQ(s.templeGuests, g.templeGuests);
        EXPECT_FALSE(s.Daily());
        EXPECT_EQ(s.levels, UpgradeLevels::Of(r));
        // The record's kitchen level 3 goes through the fixture's table here, so this also shows
        // that the setup computes its stats from the levels it copied.
        EXPECT_EQ(s.stats.kitchenPercent, 15);
        EXPECT_EQ(s.stats.shiftSeconds, 70);
        // The bought pass and the daily pass stay in separate fields: 4 + 2 hearts here, 5 + 1 for
        // the wait below.
        EXPECT_EQ(s.buffs.passHeart + s.buffs.dailyPassHeart, 6);
        EXPECT_EQ(s.buffs.passWait + s.buffs.dailyPassWait, 6);
        // A lower bound only, so the check holds whatever else goes into the total.
        EXPECT_GE(s.temple.time, 8);  // the pass's seconds are part of the temple's totals
        // Slot 0 is the scraper, as in the stat sheet's allotment.
        EXPECT_EQ(s.ownItems[0], 11);
        EXPECT_EQ(s.meatStock, 321);
        EXPECT_EQ(s.questLevel, 17);
        EXPECT_TRUE(s.assist);
        EXPECT_FALSE(s.seed);
        EXPECT_EQ(s.buffs.on, (std::array<bool, app::ShiftBuffs::kBoxes>{}));  // no box bought
    }
}

}  // namespace
