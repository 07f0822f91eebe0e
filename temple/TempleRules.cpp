/*
 * Turns a start time, a length in minutes and the current time, compared in seconds, into the
 * temple's remaining times, prices and amounts. FinishPrice builds on RemainingMinutes and that on
 * TimerDone, so a price falls to 0 in the same second the timer counts as done. Nothing is kept
 * between calls, and integer products are formed in 64 bits before they are brought back into int
 * range.
 */
#include "temple/TempleRules.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "presentation/Format.h"

namespace temple {

std::int64_t WholeMinutes(DateTime from, DateTime to) { return (to - from) / 60; }

bool TimerDone(DateTime start, int clearMinutes, DateTime now) {
    return now - start >= static_cast<std::int64_t>(clearMinutes) * 60;
}

std::int64_t SecondsLeft(DateTime start, int clearMinutes, DateTime now) {
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - start);
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(clearMinutes) * 60 - elapsed);
}

int LevelUpMinutes(int buildMinutes, int level) {
    // A unit with 60 build minutes at level 3 needs 60 + 3 × 30 = 150 minutes.
    const std::int64_t minutes =
        static_cast<std::int64_t>(buildMinutes) + static_cast<std::int64_t>(level) * kLevelUpMinutesPerLevel;
    return static_cast<int>(std::clamp<std::int64_t>(minutes, 0, INT_MAX));
}

// Elapsed minutes are truncated before the subtraction, so a started minute still counts: 90
// minutes with 61 seconds gone leaves 89, and the very last second still leaves 1.
int RemainingMinutes(DateTime start, int clearMinutes, DateTime now) {
    if (TimerDone(start, clearMinutes, now)) return 0;
    // A clock set back before the start reads as nothing elapsed, as the gauge shows
    // it: never more than the whole time is left.
    const std::int64_t left = clearMinutes - WholeMinutes(start, std::max(start, now));
    return static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
}

int FinishPrice(DateTime start, int buildMinutes, DateTime now) {
    const std::int64_t left = RemainingMinutes(start, buildMinutes, now);
    return static_cast<int>(std::min<std::int64_t>(left * kRubiesPerMinute, INT_MAX));
}

std::string GaugeTimeText(DateTime start, int buildMinutes, DateTime now, const std::string& /*minuteWord*/) {
    // A start in the future shows as nothing elapsed rather than a negative time.
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - start);
    return Format::Clock(elapsed) + " / " + Format::Clock(std::int64_t{buildMinutes} * 60);
}

std::string LevelTimeText(std::int64_t s) { return Format::Clock(s); }

OfferRange OfferingRange(const Offer& o, int meatPrice) {
    // Items raise only the upper bound; both minimums come from the money or rubies alone.
    const std::int64_t items = static_cast<std::int64_t>(o.scraper) * kScraperValue +
                               static_cast<std::int64_t>(o.meat) * meatPrice +
                               static_cast<std::int64_t>(o.breakTime) * kBreakTimeValue +
                               static_cast<std::int64_t>(o.fullSteak) * kFullSteakValue;
    // The clamp must come before the cast, since converting a double outside int's range is
    // undefined.
    auto trunc = [](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(INT_MAX))); };
    OfferRange r;
    if (o.tab == 0) {
        // The integer division drops odd money before the factor: 1050 money and one scraper give
        // 10 × 0.5 = 5 at least and 12 × 1.5 = 18 at most.
        r.min = trunc(static_cast<float>(o.money / 100) * 0.5f);
        r.max = trunc(static_cast<float>((items + o.money) / 100) * 1.5f);
    } else {
        // 3 rubies and one scraper give 300 × 0.5 = 150 at least and 450 × 1.5 = 675 at most.
        r.min = trunc(static_cast<float>(static_cast<std::int64_t>(o.ruby) * 100) * 0.5f);
        r.max = trunc(static_cast<float>(items + static_cast<std::int64_t>(o.ruby) * 100) * 1.5f);
    }
    return r;
}

// More than one minute, counted in seconds: a minute and a second will do.
bool RewardReady(DateTime clock, DateTime now) { return now - clock > 60; }

int RewardAmount(int rate, DateTime clock, DateTime now) {
    if (!RewardReady(clock, now)) return 0;
    // At a rate of 5, 125 seconds count as 2 whole minutes and give 10.
    const std::int64_t a = static_cast<std::int64_t>(rate) * WholeMinutes(clock, now);
    return static_cast<int>(std::clamp<std::int64_t>(a, INT_MIN, INT_MAX));
}

int FillMarks(int a) {
    if (a < 0) return 0;
    // One mark is the base and each threshold reached adds one: 0 gives 1, 3000 gives 5, and 75000
    // up to 100000 gives 10.
    static constexpr int kFrom[] = {500, 1000, 2000, 3000, 5000, 10000, 25000, 50000, 75000};
    if (a > 100000) return 11;
    int n = 1;
    for (int f : kFrom)
        if (a >= f) ++n;
    return n;
}

}  // namespace temple
