#pragma once
// Where the shift reports to the parts of the game that are built after it: quest,
// mission and achievement tracking, the temple's bonuses, the shift items and the
// start/end/results screens. Each call is named as its owner names it and does
// nothing until that owner exists; wiring one up means filling in its body here,
// and every caller in the shift starts using it at once.
#include <string>

#include "app/QuestLink.h"
#include "app/TempleLink.h"

// The store's review prompt, asked for once the player has come far enough.
class ReviewLink {
public:
    static void Open() {}
};
