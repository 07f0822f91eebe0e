// The temple played through its rules in a real world: construction on the UTC clock,
// the reward clocks the constructions start, level-ups, rewards, offerings, and the
// totals the next shift reads.
#include <gtest/gtest.h>

#include "app/TempleLink.h"
#include "data/ProgressionTables.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"
#include "temple/TempleActions.h"
#include "temple/Temple_Buff_System.h"

namespace {

using namespace temple;

// Drives the temple's rule functions directly against a booted game, reading results from the save
// record, the reward and level-up start times, and the bonus totals. Time moves through the
// harness clock, so a wait of minutes is a single Advance in seconds. The order is start, wait,
// complete: completing a unit raises its level and the open step, which decides the unit built
// next. SetUp grants ample money and rubies after two frames, so a test that needs a shortage
// writes its own amounts.
struct TempleActionsTest : ::testing::Test {
    zt::GameHarness h;
    Info::Chef_Save_Item& save() { return Info::Chef_Save_Item::Singleton(); }
    Info::My& my() { return Info::My::Singleton(); }
    Temple_Buff_System& buff() { return Temple_Buff_System::Singleton(); }
    const Data::TempleRow& row(int i) { return *Data::Temple_Data::Singleton().GetData(i); }
    void SetUp() override {
        h.StepFrames(2);
        save().save_Money = 100'000'000;
        save().save_Ruby = 1'000'000;
    }
    // Builds units [from, to) by paying, waiting and completing.
    void Build(int from, int to) {
        // StartConstruction takes no index and builds the unit at the open step, so from must
        // equal the number already standing; otherwise row(i) gives the wrong wait. build_Time is
        // in minutes and the clock in seconds.
        for (int i = from; i < to; ++i) {
            ASSERT_EQ(StartConstruction(), Outcome::Ok) << i;
            h.clock().Advance(row(i).build_Time * 60);
            ASSERT_EQ(CompleteConstruction(), Outcome::Ok) << i;
        }
    }
};

TEST_F(TempleActionsTest, ConstructionRunsOnTheClockAndFinishesEarlyForRubies) {
    const int money = save().save_Money;
    // With no construction running, completing is Invalid, as distinct from the NotReady of one
    // still under way.
    EXPECT_EQ(CompleteConstruction(), Outcome::Invalid);
    ASSERT_EQ(StartConstruction(), Outcome::Ok);
    EXPECT_EQ(save().save_Money, money - row(0).open_Cost);
    EXPECT_EQ(save().isTemple_Open, 1);
    EXPECT_EQ(StartConstruction(), Outcome::Busy);  // one at a time, paid once
    EXPECT_EQ(save().save_Money, money - row(0).open_Cost);

    // One second short of the end, the started minute is still charged whole, hence 100 rubies and
    // not 0.
    h.clock().Advance(row(0).build_Time * 60 - 1);
    EXPECT_EQ(ConstructionFinishPrice(), 100);
    EXPECT_EQ(CompleteConstruction(), Outcome::NotReady);
    h.clock().Advance(-86400);  // the player moves the clock back a day
    EXPECT_FALSE(ConstructionReady());
    // The extra second makes up the one held back above, so the clock now stands exactly at
    // build_Time * 60, the first moment that counts as ready.
    h.clock().Advance(86400 + 1);
    EXPECT_TRUE(ConstructionReady());
    EXPECT_EQ(ConstructionFinishPrice(), 0);
    ASSERT_EQ(CompleteConstruction(), Outcome::Ok);
    EXPECT_EQ(save().temple_Unit_Level[0], 1);
    EXPECT_EQ(save().temple_Open_Step, 1);
    EXPECT_EQ(save().isTemple_Open, 0);

    // Unit 1 finished at once: 100 rubies a minute of its whole time.
    ASSERT_EQ(StartConstruction(), Outcome::Ok);
    const int rubies = save().save_Ruby;
    ASSERT_EQ(FinishConstructionNow(), Outcome::Ok);
    // The clock has not moved since the start, so no minute is taken off the price.
    EXPECT_EQ(save().save_Ruby, rubies - row(1).build_Time * 100);
    EXPECT_EQ(save().temple_Open_Step, 2);
}

TEST_F(TempleActionsTest, TooLittleToPayChangesNothing) {
    save().save_Money = row(0).open_Cost - 1;
    EXPECT_EQ(StartConstruction(), Outcome::NoMoney);
    EXPECT_EQ(save().isTemple_Open, 0);
    // Exactly the cost is enough; one coin less, as above, is refused before the construction is
    // marked open.
    save().save_Money = row(0).open_Cost;
    ASSERT_EQ(StartConstruction(), Outcome::Ok);
    save().save_Ruby = 0;
    EXPECT_EQ(FinishConstructionNow(), Outcome::NoRuby);
    EXPECT_EQ(save().temple_Open_Step, 0);
}

TEST_F(TempleActionsTest, RubyClockRunsFromUnitElevenAndPaysOnceUnitFourteenStands) {
    Build(0, 11);
    // Unit 11 is built by hand and not through Build, so the moment of its completion can be noted
    // before the clock moves on.
    ASSERT_EQ(StartConstruction(), Outcome::Ok);
    h.clock().Advance(row(11).build_Time * 60);
    const auto completed = Info::UtcNow();
    ASSERT_EQ(CompleteConstruction(), Outcome::Ok);
    EXPECT_EQ(my().Get_Temple_Reward_Time(2), completed);
    EXPECT_FALSE(RewardActive(2));
    // Units 12 to 14 follow. The reward clock has been running since unit 11, so the minutes spent
    // on these three are paid as well once the reward becomes active.
    Build(12, 15);
    ASSERT_TRUE(RewardActive(2));
    const auto minutes = (Info::UtcNow() - completed) / 60;
    EXPECT_EQ(RewardWaiting(2), RewardRate(2) * minutes);
    const int rubies = save().save_Ruby;
    EXPECT_EQ(CollectReward(2), RewardRate(2) * minutes);
    EXPECT_EQ(save().save_Ruby, rubies + RewardRate(2) * minutes);
    EXPECT_EQ(CollectReward(2), -1);  // the clock starts again at the tap
}

TEST_F(TempleActionsTest, MoneyRewardPaysWholeMinutesOnly) {
    Build(0, 1);
    my().Set_Temple_Reward_Time(0, Info::UtcNow() - 59);
    // 59 seconds hold no whole minute: the answer is -1, not a payment of 0.
    EXPECT_EQ(CollectReward(0), -1);
    // 659 seconds make 10 whole minutes. The 59 seconds over are dropped, not carried on, because
    // collecting sets the clock to now.
    my().Set_Temple_Reward_Time(0, Info::UtcNow() - (10 * 60 + 59));
    const int money = save().save_Money, rate = RewardRate(0);
    ASSERT_GT(rate, 0);
    EXPECT_EQ(CollectReward(0), rate * 10);
    EXPECT_EQ(save().save_Money, money + rate * 10);
    EXPECT_EQ(my().Get_Temple_Reward_Time(0), Info::UtcNow());
}

TEST_F(TempleActionsTest, BonusesFromLevelsReachTheShiftWithThePassBonuses) {
    // No unit stands yet, so the first totals are the pass bonuses alone; later totals are these
    // plus the temple's share.
    save().pass_Time = 4;
    save().pass_Coin_Bonus = 3;
    save().daily_Pass_RubyBonus = 2;
    TempleLink::Singleton().Initialize();
    EXPECT_EQ(TempleLink::Singleton().total_Time_Bonus, 4);
    EXPECT_EQ(TempleLink::Singleton().total_Coin_Bonus, 3);

    Build(0, 13);
    TempleLink::Singleton().Initialize();
    int seconds = 4;
    // Build leaves each unit at level 1, so its plus_Time counts once, on top of the 4 seconds
    // from the pass.
    for (int i = 0; i < 13; ++i) seconds += row(i).plus_Time;
    EXPECT_EQ(TempleLink::Singleton().total_Time_Bonus, seconds);
    // 3 from the pass and 10 from unit 12 make 13. Initialize works the totals out afresh, so
    // calling it again adds nothing twice.
    EXPECT_EQ(TempleLink::Singleton().total_Coin_Bonus, 13);  // unit 12: a flat 10
    EXPECT_EQ(TempleLink::Singleton().total_Ruby_Bonus, 2);
    save().temple_Unit_Level[12] = 9;
    TempleLink::Singleton().Initialize();
    EXPECT_EQ(TempleLink::Singleton().total_Coin_Bonus, 13);  // does not grow with the level
}

TEST_F(TempleActionsTest, LevelUpsRunOnTheClockAndRaiseTheLevelWhenCollected) {
    EXPECT_EQ(StartLevelUp(3), Outcome::Invalid);  // only once all twenty stand
    Build(0, 20);
    // Level 3 is written by hand so that the factors show: the cost is 3 x up_Cost and the time
    // build_Time plus 90 minutes.
    save().temple_Unit_Level[5] = 3;
    const auto& r = row(5);
    const int money = save().save_Money;
    ASSERT_EQ(StartLevelUp(5), Outcome::Ok);
    EXPECT_EQ(save().save_Money, money - 3 * r.up_Cost);
    EXPECT_EQ(StartLevelUp(5), Outcome::Busy);
    const int minutes = r.build_Time + 3 * 30;
    // After 61 seconds one whole minute is gone and the second has begun; a begun minute is still
    // charged, so the price covers minutes - 1.
    h.clock().Advance(61);
    EXPECT_EQ(LevelUpFinishPrice(5), (minutes - 1) * 100);
    EXPECT_EQ(CollectLevelUp(5), Outcome::NotReady);
    // Cleared by hand first, so that a raised flag can only come from the Initialize calls that
    // follow.
    buff().isTemple_LvUp = false;
    buff().Initialize();
    EXPECT_FALSE(buff().isTemple_LvUp);
    // Together with the 61 seconds above this lands exactly on the end of the level-up.
    h.clock().Advance(minutes * 60 - 61);
    buff().Initialize();
    EXPECT_TRUE(buff().isTemple_LvUp);
    EXPECT_EQ(LevelUpFinishPrice(5), 0);
    ASSERT_EQ(CollectLevelUp(5), Outcome::Ok);
    EXPECT_EQ(save().temple_Unit_Level[5], 4);
    EXPECT_EQ(save().isLvUp_Temple_Unit[5], 0);
    // The test calls no Initialize after collecting, so the figures for level 4 must already be in
    // place: 4 x up_Cost, and build_Time plus 120 minutes.
    const auto& u = buff().temple_Unit_Data[5];
    EXPECT_EQ(u.lv_Up_Cost, 4 * r.up_Cost);
    EXPECT_EQ(u.lv_LvUp_Time, r.build_Time + 4 * 30);
}

TEST_F(TempleActionsTest, OfferingBoxesStepWithinTheStockAndBookTheResult) {
    Offer o{.tab = 0};
    // A money step is 10,000, so one coin less allows no step at all.
    save().save_Money = 9'999;
    EXPECT_FALSE(RaiseBox(o, 0));
    save().save_Money = 15'000;
    EXPECT_TRUE(RaiseBox(o, 0));
    // The stock is measured against what the offer already holds: 15,000 less 10,000 leaves 5,000,
    // too little for another step.
    EXPECT_FALSE(RaiseBox(o, 0));
    EXPECT_EQ(o.money, 10'000);
    LowerBox(o, 0);
    EXPECT_EQ(o.money, 0);
    // Lowering an empty box leaves it at 0 and never goes negative.
    LowerBox(o, 0);
    EXPECT_EQ(o.money, 0);
    save().scraper_Count = 25;
    EXPECT_TRUE(RaiseBox(o, 2));
    EXPECT_TRUE(RaiseBox(o, 2));
    EXPECT_FALSE(RaiseBox(o, 2));  // 5 left, a step is 10
    EXPECT_TRUE(RaiseBox(o, 0));
    const int rubies = save().save_Ruby;
    // Only booking touches the record: it takes the 10,000 money and 20 scrapers held in the offer
    // and adds the 77 rubies passed in.
    BookOffering(o, 77);
    EXPECT_EQ(save().save_Money, 5'000);
    EXPECT_EQ(save().scraper_Count, 5);
    EXPECT_EQ(save().save_Ruby, rubies + 77);
}

}  // namespace
