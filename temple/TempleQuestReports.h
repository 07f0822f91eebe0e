#pragma once
// What the temple tells the quest tracker. One function per report so the calls the
// tracker does not offer yet are in one place: each of those is marked below and
// becomes a one-line call once QuestLink has it.
namespace temple::quest {

void UseMoney(int money);
void UseRuby(int ruby);
void GetRuby(int ruby);
void Mission(int amount, int category, int index);
// A unit finished its construction or a level.
void UnitRaised();
// The temple page was refreshed (the tracker reads the temple's state for its goal).
void TempleSeen();
// One counter of what an offering moved: 1 money offered, 2 meat, 3 rubies,
// 4 scrapers, 5 break times, 6 full steaks, 7 money received, 8 rubies received.
void Offering(int what, int amount);

}  // namespace temple::quest
