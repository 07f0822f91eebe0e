#pragma once
// Everything that shapes a shift before its first frame, as one value: the stats its
// upgrade levels give, the buff boxes and pass bonuses that run, the temple's totals,
// the quest level its guests are chosen for, the player's own items and meat, the seed
// and the assist setting. ShiftStart builds it from the save record for a normal shift;
// the daily special brings one of its own, so nothing of the player's record decides it.
// The shift reads only this while it runs (its settlement writes to the record, or, for
// the daily special, to the daily's own scores).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/StatSheet.h"

namespace engine {
class World;
}

namespace app {

struct ShiftBuffs {
    static constexpr int kBoxes = 9;
    // Which buff box runs, and what it adds while it runs (AD_Shop_System's boxes).
    std::array<bool, kBoxes> on{};
    std::array<int, kBoxes> value{};
    // The pass track's collected bonuses that the shift itself applies.
    int passHeart = 0, dailyPassHeart = 0;  // hearts
    int passWait = 0, dailyPassWait = 0;    // guests' patience, percent
    int Running(int box) const { return box >= 0 && box < kBoxes && on[box] ? value[box] : 0; }
    bool operator==(const ShiftBuffs&) const = default;
};

struct TempleTotals {
    int time = 0;  // seconds added to the clock
    int coin = 0;  // percent added to the takings
    int ruby = 0;  // percent added to the rubies
    bool operator==(const TempleTotals&) const = default;
};

struct ShiftSetup {
    enum class Kind { Normal, Daily };
    Kind kind = Kind::Normal;
    UpgradeLevels levels;
    ShiftStats stats;
    ShiftBuffs buffs;
    TempleTotals temple;
    int questLevel = 1;             // eases the first quests' orders, picks who may come
    int templeGuests = 0;           // temple guests that may come: 0 none, 1 up to level 8, 2 up to 18, 3 all
    std::array<int, 3> ownItems{};  // the player's own scrapers, break times, full steaks
    int meatStock = 0;              // raw pieces at the start
    std::optional<uint64_t> seed;   // a fixed seed (the daily special's); else the world draws one
    bool assist = false;
    std::string day;  // the daily special's UTC date, "2027-01-04"

    bool Daily() const { return kind == Kind::Daily; }
    // The guest table the shift's guests come from: the world's for a normal shift, one
    // balanced for the daily special's quest level for the daily.
    const Data::CustomerData& Guests() const;

    // A normal shift from the world's save record, buff boxes (against the clock now),
    // temple and pass totals and the assist setting.
    static ShiftSetup FromRecord(engine::World& world);

    std::shared_ptr<const Data::CustomerData> guests;  // set for the daily special
};

// The world's setup for its next shift: ShiftStart (or the daily special) sets it, the
// shift takes it as it starts; a shift started with none (a tool, a test loading the
// scene) takes one from the record.
struct NextShift {
    std::optional<ShiftSetup> setup;
    static NextShift& Of(engine::World& world);
    ShiftSetup Take(engine::World& world);
};

}  // namespace app
