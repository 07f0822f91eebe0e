#pragma once
// Where the shift reports to the parts of the game that are built after it: the
// temple's bonuses and the store's review prompt. Each call is named as its owner
// names it and does nothing until that owner exists; wiring one up means filling in
// its body here, and every caller in the shift starts using it at once.
#include <string>

#include "app/QuestLink.h"

// The temple's totals that a shift reads at its start and end. The pass track's
// collected bonuses are part of them; the temple units add theirs once built.
class TempleLink {
public:
    static TempleLink& Singleton();
    int total_Time_Bonus = 0;
    int total_Coin_Bonus = 0;
    int total_Ruby_Bonus = 0;
    void Initialize();
};

// The invitation to rate the game, asked for once the player has come far enough.
class ReviewLink {
public:
    static void Open();
};
