#pragma once
// The temple's arithmetic: remaining times, finish-now prices, the time texts of the
// construction gauge and the level screen, the offering's range, the reward amounts
// and their fill marks. Pure functions of their arguments, so the screens, the bot
// and the tests all agree on every figure.
#include <cstdint>
#include <string>

#include "profile/TimeText.h"

namespace temple {

using Info::DateTime;

// Rubies per remaining minute to finish a construction or a level-up at once.
inline constexpr int kRubiesPerMinute = 100;
// Minutes a level-up takes on top of the unit's build time, per level reached.
inline constexpr int kLevelUpMinutesPerLevel = 30;

// Whole minutes (truncated toward zero) between two moments.
std::int64_t WholeMinutes(DateTime from, DateTime to);

// Minutes left of a timer of `clearMinutes` that started at `start`: 0 once
// `clearMinutes` × 60 seconds have passed. A start in the future (the clock was
// moved back) leaves the full time: nothing finishes early, nothing costs more.
int RemainingMinutes(DateTime start, int clearMinutes, DateTime now);
// Whether such a timer has run out.
bool TimerDone(DateTime start, int clearMinutes, DateTime now);
// Seconds left of such a timer, 0 once it ran out; a start in the future leaves the
// full time.
std::int64_t SecondsLeft(DateTime start, int clearMinutes, DateTime now);
// Minutes the next level-up of a unit takes: its build time and
// kLevelUpMinutesPerLevel for each level it has.
int LevelUpMinutes(int buildMinutes, int level);

// The finish-now price of a construction of `buildMinutes` paid at `start`:
// 100 rubies per minute still to run (a started minute counts whole), 0 once done.
int FinishPrice(DateTime start, int buildMinutes, DateTime now);

// The construction gauge's time text: elapsed "MM.SS" then " <min> / <total><min>",
// e.g. "70.30 min / 90min".
std::string GaugeTimeText(DateTime start, int buildMinutes, DateTime now, const std::string& minuteWord);

// The level screen's remaining time from whole seconds left: "9.59", "10.00",
// "100.00", "999.59", then minutes only from 60,000 seconds on ("1000").
std::string LevelTimeText(std::int64_t secondsLeft);

// What an offer could yield.
struct OfferRange {
    int min = 0;
    int max = 0;
};
struct Offer {
    int tab = 0;  // 0: money and items for rubies; 1: rubies and items for money
    int money = 0, ruby = 0, meat = 0, scraper = 0, breakTime = 0, fullSteak = 0;
};
// Money value of the shift items laid on the altar.
inline constexpr int kScraperValue = 150, kBreakTimeValue = 200, kFullSteakValue = 250;
OfferRange OfferingRange(const Offer& offer, int meatPrice);

// The amount waiting in a reward slot: rate × whole minutes on its clock, once more
// than one minute has passed; 0 before (and for a clock in the future). Kept within
// the range of a saved count instead of wrapping after a long absence.
int RewardAmount(int ratePerMinute, DateTime clock, DateTime now);
// Whether a tap on the slot books anything (more than one minute on its clock).
bool RewardReady(DateTime clock, DateTime now);
// Fill marks (0..11) shown for a waiting amount.
int FillMarks(int amount);

}  // namespace temple
