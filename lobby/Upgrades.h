#pragma once
// What an upgrade costs and gives, and buying it. The upgrade page draws from Offer
// and buys through Buy; the rules live here so a bot or a test buys exactly as a
// player's tap does.
//
// Item types: 0 meat grade, 1..7 the coin/ruby upgrade table, 8..10 the mission-item
// table. Types 0..3 pay coins, 4..7 rubies, 8..10 pay nothing but need the three
// missions of their current level done. Every upgrade also needs the kitchen level of
// its row.
#include <string>

namespace upgrades {

constexpr int kItemTypes = 11;

enum class Pay { Money, Ruby, Missions };

struct Offer {
    int itemType = 0;
    int level = 0;
    int maxLevel = 0;
    bool atMax = false;
    Pay pay = Pay::Money;
    int costUnit = 0;  // the row's icon choice: 0 coins, 1 rubies, 2 missions
    int cost = 0;      // coins or rubies for the next level (0 for mission items)
    int require = 0;   // kitchen level the next level needs (0 = none)
    int nameNumber = 1;
    int icon = 0;  // entry of the lobby's upgrade sprite list
    // The stat at this level and at the next (the meat's buy and sell price as 1 and 2).
    int stat1 = 0, nextStat1 = 0;
    int stat2 = 0, nextStat2 = 0;
    // When the next level leaves the stat as it is: the first level that raises it, and
    // the stat there (0 when none does).
    int gainLevel = 0, gainStat = 0;
    bool missionsClear = false;  // types 8..10: all three missions of this level done
};

// The name part of the item's text keys ("Meat_", "Grill_", …); "" for a bad type.
const char* NamePart(int itemType);
// The localized unit key of the item's stat ("" for the meat, which has two prices).
const char* UnitKey(int itemType);
// The level field of the save record for the item type (null for a bad type).
int* LevelField(int itemType);

Offer OfferFor(int itemType);

// Whether mission m (0..2) of the item's current level is done: its counter has
// reached the row's count; a level without a row counts as done.
bool MissionDone(int itemType, int m);

// The first reason the next level cannot be bought, as a message key; "" when it can.
std::string Refusal(const Offer& offer);

// Buys the next level of the item: on success charges, raises the level by one,
// reports, stores the record and answers "Upgrade_Sucess"; otherwise changes nothing
// and answers the refusal's message key.
std::string Buy(int itemType);

// Whether any upgrade could be bought right now.
bool AnyAffordable();

// The upgrade tab's dot: a mission item (auto grill, full steak, oil) whose three
// missions are all done. At an item's top level there is nothing more to earn, so its
// goals stand at a million each and the dot stays off for it.
bool MissionItemReady(int itemType);
bool AnyMissionItemReady();

// The box's numbers line: "6 pcs → 7 pcs" (the next level's stat after the arrow);
// for the meat, buy and sell price; at the top level just the current stat.
std::string StatLine(const Offer& offer);

}  // namespace upgrades
