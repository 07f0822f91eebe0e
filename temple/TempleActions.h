#pragma once
// What the player does at the temple, booked in the save record and the profile's
// timers: building the next unit, finishing it early or completing it, starting,
// finishing and collecting a unit's level-up, collecting a timed reward and booking
// an offering. The screens call these and only show what they return, so every
// price and timer rule lives here once. All times are the world's UTC clock.
#include <cstdint>

#include "temple/TempleRules.h"

namespace temple {

enum class Outcome { Ok, NoMoney, NoRuby, Busy, NotReady, Invalid };

inline constexpr int kUnitCount = 20;
// The units whose presence opens a reward slot (money, meat, rubies) and the offering.
inline constexpr int kRewardUnit[3] = {0, 9, 14};
inline constexpr int kOfferingUnit = 4;

// ---- construction (units 0..19, one at a time, in order)
// The unit to build next (20 once all stand).
int NextUnit();
bool AllBuilt();
bool ConstructionRunning();
bool ConstructionReady();  // running and its time has passed
// Pays the next unit's price in its currency and starts its timer now.
Outcome StartConstruction();
// Rubies to finish the running construction now (0 when ready or none runs).
int ConstructionFinishPrice();
// Pays the finish price and completes the unit.
Outcome FinishConstructionNow();
// Completes the running construction once its time has passed: level 1, next step.
Outcome CompleteConstruction();

// ---- level-ups (after all twenty stand)
bool LevelUpRunning(int unit);
bool LevelUpReady(int unit);
int LevelUpFinishPrice(int unit);
Outcome StartLevelUp(int unit);
Outcome FinishLevelUpNow(int unit);
Outcome CollectLevelUp(int unit);

// ---- timed rewards, slot 0 money, 1 meat, 2 rubies
bool RewardActive(int slot);
int RewardRate(int slot);
int RewardWaiting(int slot);
// Books what waits and restarts the slot's clock; returns the amount booked, or -1
// when less than the slot's first minutes have passed (nothing booked).
int CollectReward(int slot);

// ---- offerings
// Money value of one meat for the player's meat level.
int MeatPrice();
// The stock a box takes from, and its step: box 0 money/rubies, 1 meat, 2 scrapers,
// 3 break times, 4 full steaks.
int BoxStock(int tab, int box);
int BoxStep(int tab, int box);
int& BoxField(Offer& offer, int box);
// Raises a box by one step; false (nothing changes) when the stock cannot give it.
bool RaiseBox(Offer& offer, int box);
void LowerBox(Offer& offer, int box);
// Whether the stock still holds everything the offer lays down.
bool OfferCovered(const Offer& offer);
// Books a drawn result: takes the offer from the stock and pays `result`, in one save.
// Refused (false, nothing changes) when the stock no longer covers the offer.
bool BookOffering(const Offer& offer, int result);

}  // namespace temple
