#pragma once
// What the shift reaches beyond its own layer: the quest tracker and the temple's
// totals through their links in app, and the review invitation after a results screen.
#include <string>

#include "app/QuestLink.h"
#include "app/TempleLink.h"

// The invitation to rate the game, asked for once the player has come far enough.
class ReviewLink {
public:
    static void Open();
};
