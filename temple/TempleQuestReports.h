#pragma once
// What the temple tells the quest tracker, one function per report, so every call the
// temple makes to the tracker is in one place (what a reward brings in is reported by
// rewards::Grant, as for every reward).
#include "data/Codes.h"

namespace temple::quest {

void UseMoney(int money);
void UseRuby(int ruby);
void Mission(Data::Mission m, int amount);
// A unit finished its construction or a level.
void UnitRaised();
// The temple page was refreshed (the tracker reads the temple's state for its goal).
void TempleSeen();
// One counter of what an offering moved (a Data::OfferingCounter).
void Offering(int what, int amount);

}  // namespace temple::quest
