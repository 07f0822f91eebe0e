// The temple's figures: remaining times and finish prices on the UTC clock, the two
// time texts, the offering's range and the reward amounts with their fill marks.
#include <gtest/gtest.h>

#include <climits>

#include "profile/Counts.h"
#include "temple/TempleRules.h"

namespace {

using namespace temple;
constexpr DateTime T0 = 1798761600;  // 2027-01-01T00:00:00Z

TEST(TempleTimers, RemainingMinutesAndFinishPriceOnTheClock) {
    struct Case {
        int minutes;
        DateTime elapsed;
        int left;
        bool done;
    } cases[] = {
        {30, 29 * 60 + 59, 1, false},                          // a started minute is paid whole: 100 rubies
        {30, 30 * 60, 0, true},                                // exactly on time: done, free
        {90, 70 * 60 + 30, 20, false},                         // 2,000 rubies
        {90, 90 * 60 + 1, 0, true},    {110, 61, 109, false},  // 10,900 rubies
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << " min after " << c.elapsed << " s");
        EXPECT_EQ(RemainingMinutes(T0, c.minutes, T0 + c.elapsed), c.left);
        EXPECT_EQ(TimerDone(T0, c.minutes, T0 + c.elapsed), c.done);
        EXPECT_EQ(FinishPrice(T0, c.minutes, T0 + c.elapsed), c.left * 100);
    }
}

TEST(TempleTimers, AClockMovedBackFinishesNothingEarlyAndCostsNoMoreThanTheWhole) {
    // Started "tomorrow" (the clock was set back): the gauge reads nothing elapsed, so
    // the whole time is left, it is never done, and finishing costs the full price.
    struct Case {
        DateTime ahead;
        int minutes;
    } cases[] = {{86400, 30}, {1, 240}, {7 * 86400, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << " min, start " << c.ahead << " s ahead");
        EXPECT_EQ(RemainingMinutes(T0 + c.ahead, c.minutes, T0), c.minutes);
        EXPECT_FALSE(TimerDone(T0 + c.ahead, c.minutes, T0));
        EXPECT_EQ(FinishPrice(T0 + c.ahead, c.minutes, T0), c.minutes * kRubiesPerMinute);
    }
    EXPECT_FALSE(RewardReady(T0 + 3600, T0));
    EXPECT_EQ(RewardAmount(30, T0 + 3600, T0), 0);
}

TEST(TempleTexts, GaugeShowsElapsedMinutesAndSeconds) {
    EXPECT_EQ(GaugeTimeText(T0, 90, T0 + 70 * 60 + 30, "min"), "1:10:30 / 1:30:00");
    EXPECT_EQ(GaugeTimeText(T0, 5, T0 + 7, "min"), "0:07 / 5:00");
    EXPECT_EQ(GaugeTimeText(T0 + 100, 5, T0, "min"), "0:00 / 5:00");  // start in the future
}

TEST(TempleTexts, LevelTimeTextIsTheGameClock) {
    struct Case {
        long long s;
        const char* text;
    } cases[] = {{599, "9:59"},     {600, "10:00"},      {3599, "59:59"},
                 {3600, "1:00:00"}, {60000, "16:40:00"}, {108 * 60 + 59, "1:48:59"},
                 {0, "0:00"},       {-5, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(LevelTimeText(c.s), c.text) << c.s;
}

TEST(TempleOffering, RangeGrowsWithWhatIsOffered) {
    struct Case {
        Offer offer;
        int meatPrice;
        int min, max;
    } cases[] = {
        {{.tab = 0, .money = 10000}, 0, 50, 150},
        {{.tab = 1, .ruby = 500}, 0, 25000, 75000},
        {{.tab = 0, .scraper = 10}, 0, 0, 22},  // 1,500 / 100 = 15, x1.5 = 22.5 -> 22
        {{.tab = 0, .meat = 1000}, 12, 0, 180},
        {{.tab = 1, .breakTime = 10, .fullSteak = 10}, 0, 0, 6750},
        {{.tab = 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const OfferRange r = OfferingRange(c.offer, c.meatPrice);
        EXPECT_EQ(r.min, c.min);
        EXPECT_EQ(r.max, c.max);
    }
}

TEST(TempleRewards, AmountCountsWholeMinutesAfterTheFirst) {
    EXPECT_EQ(RewardAmount(30, T0, T0 + 10 * 60 + 59), 300);
    EXPECT_EQ(RewardAmount(30, T0, T0 + 59), 0);
    // More than a minute, counted in seconds.
    EXPECT_FALSE(RewardReady(T0, T0 + 60));
    EXPECT_TRUE(RewardReady(T0, T0 + 61));
    EXPECT_EQ(RewardAmount(30, T0, T0 + 61), 30);
    // Years away at a high rate: held at the largest count, never wrapped negative.
    EXPECT_EQ(RewardAmount(5000, T0, T0 + 3LL * 365 * 86400), INT_MAX);
    EXPECT_EQ(Info::AddClamped(INT_MAX - 5, 100), INT_MAX);
}

TEST(TempleRewards, FillMarksByAmount) {
    struct Case {
        int amount, marks;
    } cases[] = {{-1, 0},   {0, 1},     {499, 1},   {500, 2},   {1999, 3},   {2000, 4},    {4999, 5},
                 {5000, 6}, {24999, 7}, {25000, 8}, {74999, 9}, {75000, 10}, {100000, 10}, {100001, 11}};
    for (const auto& c : cases) EXPECT_EQ(FillMarks(c.amount), c.marks) << c.amount;
}

}  // namespace
