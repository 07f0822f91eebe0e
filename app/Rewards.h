#pragma once
// Every reward the game hands out (a quest's, a mail's, an achievement's, a pass row's,
// a shop box's, the temple's) lands in the save record through Grant: one numbering of
// what a reward can be, one clamped sum, and the reports every gain makes.
namespace rewards {

enum class Kind { Money, Rubies, Meat, Scrapers, BreakTimes, FullSteaks };

// The tables' own numbers for a kind: the quest table's reward column counts 1..6 in
// the order above, the pass tables' reward columns 0..5 with rubies first (their
// 6..10 are the pass's lasting bonuses, not goods). False for any other number.
bool FromQuestTable(int column, Kind& kind);
bool FromPassTable(int column, Kind& kind);

// Adds `amount` to the record (held at the count's top), marks the record changed and
// reports the gain: coins count toward the earned-coins mission, rubies toward the
// ruby quest.
void Grant(Kind kind, int amount);

}  // namespace rewards
