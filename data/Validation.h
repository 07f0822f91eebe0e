#pragma once
// Start-up check that every table holds the rows the game will ask for. A missing
// or damaged table file reads as an empty table, and the game code trusts that the
// rows exist; checking once at start-up turns a later crash or a silently broken
// shift into one clear message that names the table and what is missing.
#include <string>
#include <string_view>
#include <vector>

#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"

namespace Data {

// Reads every table (the shared objects of the current world; the pass tracks are
// loaded if they are empty) and returns the problems found, one readable line
// each; empty = fine. The guest table is checked from a copy of its rows, so the
// shared CustomerData is still balanced at its first real use, when the save
// record has been read.
std::vector<std::string> ValidateAllTables();

// The checks of one table each, for tablegen and the tests. Problems are appended.
void ValidateMeat(const NewMeatData& t, std::vector<std::string>& out);
void ValidateCustomers(const CustomerData& t, std::vector<std::string>& out);
void ValidateUpgrades(const CoinRubyUpItem& t, std::vector<std::string>& out);
// `customers` (may be null) lets the oil missions' target types be checked.
void ValidateMissionItems(const Mission_Item_Data& t, const CustomerData* customers,
                          std::vector<std::string>& out);
void ValidateBuffs(const AD_Buff_Data& t, std::vector<std::string>& out);
void ValidateQuests(const QuestData& t, std::vector<std::string>& out);
void ValidateTemple(const Temple_Data& t, std::vector<std::string>& out);
void ValidatePassTrack(const char* file, const std::vector<Pass_Data>& track, std::vector<std::string>& out);

// The checks of the table named `file` on its content (packed records or a plain
// table text), as tablegen runs them before writing; `customers` (may be null) is
// the guest table's content, for the mission items' customer types.
std::vector<std::string> ValidateTableContent(std::string_view file, std::string_view content,
                                              const std::string_view* customers);

}  // namespace Data
