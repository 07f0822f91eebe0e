#pragma once
// The daily special: one shift a day that every copy of the game plays alike. Its seed
// comes from the UTC date, so every player meets the same guests in the same order that
// day, and its setup is fixed (plates, upgrades, buffs, temple seconds, quest level), so
// the player's upgrades do not decide it. It costs no meat and pays nothing: no coins,
// rubies, items, quest or pass progress, missions, achievements, shift history or backup
// point. What it keeps is its own: each day's best score (takings, then guests served),
// the number of plays, the last 30 days, and the best play's replay.
//
// A play with the assist setting (more time, more patient guests) is marked and kept
// apart: it never becomes, nor replaces, the day's best, since its clock and guests are
// not the ones everybody else played against. Its own best is kept beside the day's.
//
// The history is a preference (kHistoryKey), so it joins the frame's commit with the
// rest; a stored history that cannot be read loads as empty, with a log line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ShiftSetup.h"

namespace engine {
class World;
}

namespace app::daily {

inline constexpr int kDays = 30;
inline constexpr const char* kHistoryKey = "daily.history";

// "2027-01-04", the UTC date of a moment / of the world's clock now.
std::string DayOf(int64_t utc);
std::string Today(engine::World& world);
// Whole days from 1970-01-01 to `day`; nullopt when it is not a date.
std::optional<int64_t> DayNumber(const std::string& day);
// The day's seed: the same in every copy of the game.
uint64_t SeedOf(const std::string& day);
// The day's fixed setup (the day's seed, the given assist setting).
ShiftSetup SetupFor(engine::World& world, const std::string& day, bool assist);

struct Score {
    int money = 0;   // takings
    int served = 0;  // guests served
    int guests = 0;  // guests who came
    // More takings wins; equal takings, more guests served.
    bool Beats(const Score& other) const {
        return money != other.money ? money > other.money : served > other.served;
    }
    bool operator==(const Score&) const = default;
};

struct Day {
    std::string day;
    int plays = 0;
    std::optional<Score> best;      // the day's best without assist
    std::optional<Score> assisted;  // the best play with assist, marked as such
    std::string bestReplay;         // the best play's replay (a file name in the replays folder)
    std::string lastReplay;         // the last play's, kept until the next
};

struct History {
    std::vector<Day> days;  // oldest first, at most kDays, none older than kDays days
    const Day* Find(const std::string& day) const;
};

struct Loaded {
    History history;
    std::string problem;  // why a stored history was not read ("" when it was, or none was stored)
};
Loaded Load(engine::World& world);
void Store(engine::World& world, const History& history);

// What one play came to, for the results screen.
struct Result {
    std::string day;
    Score score;
    bool assisted = false;
    bool newBest = false;  // it became the day's best
    std::optional<Score> best, assistedBest;
};

// A play of `day` ended with `score`: the day's entry is updated (a new day starts an
// entry; days past the last 30 drop off with their replays), the play's replay kept
// as the day's best or until the next play. The result is also kept as Last().
Result RecordPlay(engine::World& world, const std::string& day, const Score& score, bool assisted,
                  const std::string& replayFile);
// The last play's result in this world (the daily results screen reads it).
std::optional<Result>& Last(engine::World& world);

// The lobby's way in: today's setup as the world's next shift, the start chime, then
// `enter`. Nothing is bought, checked against the stock or reset.
void Start(engine::World& world, const std::function<void()>& enter);

}  // namespace app::daily
