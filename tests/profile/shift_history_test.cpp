// The player's own history in the save record: what a shift adds, the average and the
// best the results screen shows, the upgrade page's "about N shifts", and that the
// history survives the stored form while a record from the first release still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "profile/Chef_Save_Item.h"
#include "profile/ShiftHistory.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using Info::Chef_Save_Item;
using Info::ShiftFigures;

namespace {

std::string Fixture(const char* name) {
    std::ifstream f(fs::path(__FILE__).parent_path() / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

Chef_Save_Item Played(const std::vector<ShiftFigures>& shifts) {
    Chef_Save_Item r;
    for (const auto& s : shifts) Info::RecordShift(r, s);
    return r;
}

// Figures: served, lost, takings, best sale, burnt.
TEST(ShiftHistory, AverageAndBestOfTheShiftsPlayed) {
    const struct {
        const char* what;
        std::vector<ShiftFigures> shifts;
        ShiftFigures average, best;
        int held;
    } cases[] = {
        {"no shift yet", {}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
        {"one shift is its own average and best",
         {{10, 2, 1200, 96, 1}},
         {10, 2, 1200, 96, 1},
         {10, 2, 1200, 96, 1},
         1},
        {"fewest lost and burnt are the best, most of the rest",
         {{10, 2, 1200, 96, 3}, {12, 0, 900, 120, 1}, {8, 5, 1500, 80, 0}},
         {10, 2, 1200, 99, 1},
         {12, 0, 1500, 120, 0},
         3},
        {"the average rounds to the nearest whole",
         {{1, 0, 1, 1, 0}, {2, 1, 2, 2, 1}},
         {2, 1, 2, 2, 1},
         {2, 0, 2, 2, 0},
         2},
        {"a negative figure counts as 0", {{-4, -1, -500, -3, -2}}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Played(c.shifts);
        EXPECT_EQ(Info::HistoryLength(r), c.held);
        EXPECT_EQ(Info::HistoryAverage(r), c.average);
        EXPECT_EQ(Info::HistoryBest(r), c.best);
    }
}

TEST(ShiftHistory, KeepsTheLastFiftyAndTheBestOfAll) {
    // Shift n serves n guests and takes 100·n; shift 1 also has the best sale of all.
    Chef_Save_Item r;
    for (int n = 1; n <= 60; ++n) Info::RecordShift(r, {n, n % 3, 100 * n, n == 1 ? 9999 : n, 60 - n});
    EXPECT_EQ(Info::ShiftsRecorded(r), 60);
    ASSERT_EQ(Info::HistoryLength(r), 50);
    EXPECT_EQ(Info::HistoryAt(r, 0)[Info::kServed], 11);  // the oldest held
    EXPECT_EQ(Info::HistoryAt(r, 49)[Info::kTakings], 6000);
    EXPECT_EQ(Info::HistoryAt(r, 50), (ShiftFigures{}));  // past the end: nothing
    EXPECT_EQ(Info::HistoryAt(r, -1), (ShiftFigures{}));
    EXPECT_EQ(Info::HistoryAverage(r)[Info::kServed], 36);                          // 11..60
    EXPECT_EQ(Info::HistoryAverage(r, Info::kRecentShifts)[Info::kTakings], 5550);  // 51..60
    // The best sale of shift 1 dropped out of the 50 but stays the best.
    EXPECT_EQ(Info::HistoryBest(r)[Info::kBestSale], 9999);
    EXPECT_EQ(Info::HistoryBest(r)[Info::kBurnt], 0);
    EXPECT_EQ(Info::HistoryBest(r)[Info::kLost], 0);
}

TEST(ShiftHistory, ShiftsToEarnAPriceFromRecentTakings) {
    const struct {
        const char* what;
        std::vector<int> takings;
        long long missing;
        int shifts;
    } cases[] = {
        {"no shift yet: nothing to go by", {}, 5000, -1},
        {"shifts that took nothing: nothing to go by", {0, 0}, 5000, -1},
        {"rounded up", {1000, 1000}, 2500, 3},
        {"exactly two shifts", {1000, 1000}, 2000, 2},
        {"a little short is one shift", {1000}, 1, 1},
        {"only the last ten shifts count",
         {100000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
         6000,
         6},
        {"a huge price stays a number", {1}, 4000000000LL, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Chef_Save_Item r;
        for (int t : c.takings) Info::RecordShift(r, {5, 0, t, 0, 0});
        EXPECT_EQ(Info::ShiftsToEarn(r, c.missing), c.shifts);
    }
}

TEST(ShiftHistory, SurvivesTheStoredFormAndOldRecordsLoadWithoutOne) {
    zt::TestWorld world;  // the range check asks the world's tables for the pass rows
    Chef_Save_Item r;
    for (int n = 1; n <= 55; ++n) Info::RecordShift(r, {n, 1, 50 * n, 2 * n, n % 4});
    Chef_Save_Item back;
    ASSERT_TRUE(back.FromJson(r.ToJson()).clean);
    EXPECT_EQ(back, r);
    EXPECT_EQ(Info::HistoryAverage(back), Info::HistoryAverage(r));
    EXPECT_EQ(Info::HistoryBest(back), Info::HistoryBest(r));

    // A record with progress as the first release stored it (its fields, in its order):
    // everything loads as it was, the history starts empty, and the first shift fills it.
    Chef_Save_Item old;
    const std::string release = Fixture("release_save.json");
    ASSERT_FALSE(release.empty());
    const auto d = old.FromJson(release);
    EXPECT_TRUE(d.parsed);
    EXPECT_TRUE(d.clean) << d.problem;
    EXPECT_EQ(old.KeepValuesInRange(), "");
    EXPECT_EQ(old.save_Money, 48210);
    EXPECT_EQ(old.quest_Current_Level, 37);
    EXPECT_EQ(old.temple_Unit_Level[4], 1);
    EXPECT_EQ(Info::HistoryLength(old), 0);
    EXPECT_EQ(Info::HistoryBest(old), (ShiftFigures{}));
    Info::RecordShift(old, {9, 1, 2400, 150, 0});
    EXPECT_EQ(Info::HistoryBest(old), (ShiftFigures{9, 1, 2400, 150, 0}));

    // A history edited out of range (negative figures, a negative count) is taken in
    // at 0, as every other counter.
    Chef_Save_Item odd;
    ASSERT_TRUE(odd.SetField("history_Count", -3));
    odd.history_Takings[0] = -50;
    const std::string changes = odd.KeepValuesInRange();
    EXPECT_NE(changes.find("history_Count -3 -> 0"), std::string::npos) << changes;
    EXPECT_NE(changes.find("history_Takings[0] -50 -> 0"), std::string::npos) << changes;
    EXPECT_EQ(Info::HistoryLength(odd), 0);
}

TEST(ShiftHistory, AShiftWithTheAssistIsMarkedWithTheBestsItSets) {
    // served, lost, takings, best sale, burnt; with the assist or not; the marks after it.
    struct Step {
        ShiftFigures shift;
        bool assisted;
        std::array<bool, 5> bestMarked;
    };
    const Step steps[] = {
        {{5, 2, 500, 60, 1}, false, {false, false, false, false, false}},
        {{9, 3, 900, 50, 0}, true, {true, false, true, false, true}},     // three new bests, marked
        {{9, 1, 800, 70, 0}, false, {false, false, true, false, false}},  // matched or beaten without it
        {{12, 4, 950, 10, 3}, true, {true, false, true, false, false}},
    };
    Chef_Save_Item r;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Info::RecordShift(r, steps[i].shift, steps[i].assisted);
        EXPECT_EQ(Info::HistoryAssistedAt(r, static_cast<int>(i)), steps[i].assisted);
        for (int f = 0; f < Info::kFigures; ++f)
            EXPECT_EQ(Info::BestAssisted(r, f), steps[i].bestMarked[static_cast<size_t>(f)]) << f;
    }
    // The marks go with their shifts as the oldest drop out, and survive the stored form.
    for (int n = 0; n < Info::kHistoryShifts - 2; ++n) Info::RecordShift(r, {1, 9, 1, 1, 9}, false);
    EXPECT_FALSE(Info::HistoryAssistedAt(r, 0));  // the third shift is now the oldest held
    EXPECT_TRUE(Info::HistoryAssistedAt(r, 1));
    EXPECT_FALSE(Info::HistoryAssistedAt(r, 2));
    zt::TestWorld world;
    Chef_Save_Item back;
    ASSERT_TRUE(back.FromJson(r.ToJson()).clean);
    EXPECT_EQ(back.history_Assisted, r.history_Assisted);
    EXPECT_EQ(back.history_BestAssisted, r.history_BestAssisted);
    // An assisted mark that is not 0 or 1 is taken in range.
    back.history_Assisted[3] = 7;
    EXPECT_NE(back.KeepValuesInRange().find("history_Assisted[3] 7 -> 1"), std::string::npos);
}

}  // namespace
