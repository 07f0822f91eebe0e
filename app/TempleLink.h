#pragma once
// The temple's totals that a shift reads at its start and end. The pass track's
// collected bonuses are part of them. The shift sees only this; the temple layer
// fills in `compute` when the game is assembled (game/RegisterGame.cpp), so a shift
// in a world without the temple still gets the pass bonuses.
#include <functional>

class TempleLink {
public:
    // Owned by the world (one per world, like the save record).
    static TempleLink& Singleton();

    int total_Time_Bonus = 0;  // seconds added to every shift
    int total_Coin_Bonus = 0;  // percent added to a shift's money
    int total_Ruby_Bonus = 0;  // percent added to a shift's rubies

    // Recomputes the three totals from the save record.
    void Initialize();

    // Set by the temple layer: fills the totals, pass bonuses included.
    std::function<void(TempleLink&)> compute;
};
