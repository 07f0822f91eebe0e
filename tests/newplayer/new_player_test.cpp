// The first shift is fair to a new player: one who reads the screen and acts about
// once a second wins it on the clock, one who does nothing loses it to the hearts.
#include <gtest/gtest.h>

#include <cstdio>

#include "newplayer/NewPlayer.h"

namespace {

zt::NewPlayerResult Play(uint64_t seed, bool idle) {
    zt::TempDir dir("zindorra-newplayer");
    zt::NewPlayer player(dir.path(), seed, idle);
    return player.PlayFirstShift();
}

void Report(const zt::NewPlayerResult& r) {
    std::printf(
        "seed %llu: served %d of %d, angry %d, laid %d, hearts %d, end %s after %.1f s (clock at %.2f), %d "
        "taps, %zu hints\n",
        static_cast<unsigned long long>(r.seed), r.served, r.arrived, r.angry, r.laid, r.hearts,
        r.end.c_str(), r.shiftSeconds, r.clockLeft, r.actions, r.hints.size());
}

TEST(NewPlayer, WinsTheFirstShiftOnTheClock) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        auto r = Play(seed, false);
        Report(r);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.end, "clock");
        EXPECT_GT(r.hearts, 0);
        EXPECT_GE(r.served, 6);
        // A first shift: the hints were on the screen the whole way.
        EXPECT_GE(r.hints.size(), 3u);
    }
}

TEST(NewPlayer, IdlePlayerLosesToTheHearts) {
    auto r = Play(1, true);
    Report(r);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.end, "hearts");
    EXPECT_EQ(r.served, 0);
    EXPECT_FALSE(r.hints.empty());
    // The hearts run out well before the clock: in a quarter of a minute or so.
    EXPECT_LT(r.shiftSeconds, 30);
}

// The table for the economy notes: ten seeds. Run by hand with
//   test_newplayer --gtest_also_run_disabled_tests --gtest_filter='*TenSeeds*'
TEST(NewPlayer, DISABLED_TenSeeds) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        auto r = Play(seed, false);
        Report(r);
        wins += r.finished && r.end == "clock";
    }
    int idleLost = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        auto idle = Play(seed, true);
        Report(idle);
        idleLost += idle.finished && idle.end == "hearts";
    }
    std::printf("won on the clock: %d of 10; idle lost to the hearts: %d of 10\n", wins, idleLost);
    EXPECT_GE(wins, 9);
    EXPECT_EQ(idleLost, 10);
}

}  // namespace
