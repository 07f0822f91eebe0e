/*
 * Checks the game's tables for missing rows and unusable values and gathers the problems as
 * readable lines. A checker first lets Empty stop it on a table with no rows. The keyed tables
 * then go through RequireKeys, which probes a range of keys and folds the gaps into one message
 * with Ranges; pass tracks are checked by list position instead. Some checkers also look at the
 * fields of the rows that exist. The checkers share only the list they append to.
 * ValidateAllTables runs them on the running game's tables, ValidateTableContent on a table built
 * from given content.
 */
#include "data/Validation.h"

#include <functional>
#include <optional>

#include "data/GlobalDefine.h"

namespace Data {
namespace {

using Define = GlobalDefine::Data_Define;

// "3", "3-7", "3, 5-7 and 9": missing keys written as ranges so one message stays short.
std::string Ranges(const std::vector<int>& keys) {
    // The keys must be in ascending order for runs to be found. For 3, 5, 6, 7, 9 the result is
    // "3, 5-7, 9"; no keys give an empty string.
    std::string out;
    for (size_t i = 0; i < keys.size();) {
        // j walks to the last key of the run that starts at i. In 3, 5, 6, 7, 9 with i = 1 it
        // stops at 3, since 9 is not 7 + 1; "5-7" is written and i moves on to 4.
        size_t j = i;
        while (j + 1 < keys.size() && keys[j + 1] == keys[j] + 1) ++j;
        if (!out.empty()) out.append(", ");
        out.append(std::to_string(keys[i]));
        if (j > i) {
            out.push_back('-');
            out.append(std::to_string(keys[j]));
        }
        i = j + 1;
    }
    return out;
}

// Appends "<table>: no row for <what> <ranges>" when some key in [from, to] is absent.
void RequireKeys(const char* table, const char* what, int from, int to, const std::function<bool(int)>& has,
                 std::vector<std::string>& out) {
    // Both ends of the range are probed, so 0 to 5 asks for six keys. Keys outside the range are
    // not looked at, and extra rows raise no message.
    std::vector<int> missing;
    for (int k = from; k <= to; ++k)
        if (!has(k)) missing.push_back(k);
    if (!missing.empty()) out.push_back(std::string(table) + ": no row for " + what + " " + Ranges(missing));
}

// Reports a table without rows and returns true so that the caller stops there. Without that early
// return the same table would also be reported for its whole range of missing keys.
bool Empty(const char* table, int count, std::vector<std::string>& out) {
    if (count > 0) return false;
    out.push_back(std::string(table) + ": the table file is missing or damaged (no rows)");
    return true;
}

}  // namespace

void ValidateMeat(const NewMeatData& t, std::vector<std::string>& out) {
    if (Empty(NewMeatData::kFile, t.Count(), out)) return;
    RequireKeys(
        NewMeatData::kFile, "meat grade", 0, Define::meat_MaxLevel,
        [&](int g) { return t.GetData(g) != nullptr; }, out);
    for (int g = 0; g <= Define::meat_MaxLevel; ++g) {
        const auto* d = t.GetData(g);
        // RequireKeys has already reported this grade as missing, and there are no times to
        // compare.
        if (!d) continue;
        // A side burns meat_ReverseTime after it was reached; a cook time at or past
        // it would burn every piece before it can be turned.
        if (d->meat_CookTime[0] <= 0 || d->meat_CookTime[1] >= d->meat_ReverseTime ||
            d->meat_CookTime[2] >= d->meat_ReverseTime || d->meat_CookTime[3] <= 0)
            out.push_back(
                std::string(NewMeatData::kFile) + ": meat grade " + std::to_string(g) +
                " burns before it can be turned (cook times must be positive and below the burn time)");
    }
}

void ValidateCustomers(const CustomerData& t, std::vector<std::string>& out) {
    const char* f = CustomerData::kFile;
    if (Empty(f, t.Count(), out)) return;
    // Types are counted 1..N by the spawner (one slot per row), and 8 and 9 have roles.
    const int n = std::max(t.Count(), 9);
    // With rows for types 1 to 7, n is 9 and the message names 8-9. With ten rows keyed 1 to 9 and
    // 11, n is 10 and the gap at 10 is found.
    RequireKeys(
        f, "customer type", 1, n, [&](int k) { return t.GetData(k) != nullptr; }, out);
    // A single row is enough: it must be open at quest level 1 or lower and have a negative
    // temple_Level, which counts here as needing no temple.
    bool firstGuest = false;
    for (const auto& d : t.GetList()) {
        if (d.guest_Spawn_QuestLevel <= 1 && d.temple_Level < 0) firstGuest = true;
        // Equal bounds are valid, so 1 to 1 passes while 3 to 2 fails. A row with several of these
        // faults still gets one message.
        if (d.orderCountMin < 1 || d.orderCountMax < d.orderCountMin || d.waitTime <= 0)
            out.push_back(std::string(f) + ": customer type " + std::to_string(d.type) +
                          " has no valid order (order sizes 1 or more, smallest first, patience above 0)");
    }
    if (!firstGuest) out.push_back(std::string(f) + ": no customer comes at quest 1 without a temple");
}

void ValidateUpgrades(const CoinRubyUpItem& t, std::vector<std::string>& out) {
    const char* f = CoinRubyUpItem::kFile;
    if (Empty(f, t.Count(), out)) return;
    // Indexed directly by item type; the loop starts at 1, so the first entry only keeps the
    // others in place.
    static const char* kNames[] = {"",        "grill",   "scraper", "break time",
                                   "kitchen", "storage", "heart",   "interior"};
    for (int type = 1; type <= 7; ++type) {
        // Kept in a named string because RequireKeys receives a bare pointer into it, which must
        // stay valid for the whole call. The message then reads like "grill (item type 1) level
        // 4-6".
        const std::string what =
            std::string(kNames[type]) + " (item type " + std::to_string(type) + ") level";
        // Level 0 needs a row too, so a type whose highest level is 5 must have six rows.
        RequireKeys(
            f, what.c_str(), 0, Define::MaxLevelOfItemType(type),
            [&](int l) { return t.GetData(type, l) != nullptr; }, out);
    }
}

void ValidateMissionItems(const Mission_Item_Data& t, const CustomerData* customers,
                          std::vector<std::string>& out) {
    const char* f = Mission_Item_Data::kFile;
    if (Empty(f, t.Count(), out)) return;
    // Starts at item type 8, hence the type - 8 below: 8 gives "auto grill" and 10 gives "oil".
    // Changing the loop's range means changing this list with it.
    static const char* kNames[] = {"auto grill", "full steak", "oil"};
    for (int type = 8; type <= 10; ++type) {
        const std::string what =
            std::string(kNames[type - 8]) + " (item type " + std::to_string(type) + ") level";
        RequireKeys(
            f, what.c_str(), 0, Define::MaxLevelOfItemType(type),
            [&](int l) { return t.GetData(type, l) != nullptr; }, out);
    }
    // With no guest rows to compare against, every oil row would be reported as asking for an
    // unknown customer, so the cross-check is skipped.
    if (!customers || customers->Count() == 0) return;
    for (const auto& d : t.GetList())
        if (d.item_Type == ItemType::Oil && !customers->GetData(d.item_Mission_Type[0]))
            out.push_back(std::string(f) + ": oil level " + std::to_string(d.item_Level) +
                          " asks for customer type " + std::to_string(d.item_Mission_Type[0]) +
                          ", which is not in " + CustomerData::kFile);
}

void ValidateBuffs(const AD_Buff_Data& t, std::vector<std::string>& out) {
    if (Empty(AD_Buff_Data::kFile, t.Count(), out)) return;
    RequireKeys(
        AD_Buff_Data::kFile, "buff", 1, 13, [&](int k) { return t.GetData(k) != nullptr; }, out);
}

void ValidateQuests(const QuestData& t, std::vector<std::string>& out) {
    if (Empty(QuestData::kFile, t.Count(), out)) return;
    RequireKeys(
        QuestData::kFile, "quest", 1, QuestData::kLastQuest, [&](int k) { return t.GetData(k) != nullptr; },
        out);
    // The quest panel shows speaker portrait number - 1.
    std::vector<int> noSpeaker;
    // Only rows that exist are visited, so a missing quest is not reported a second time here. A
    // speaker of 0 would ask for portrait -1.
    for (const auto& q : t.GetList())
        if (q.Quest_Speaker < 1) noSpeaker.push_back(q.Quest_Level);
    if (!noSpeaker.empty())
        out.push_back(std::string(QuestData::kFile) + ": no speaker (Quest_Speaker below 1) for quest " +
                      Ranges(noSpeaker));
}

void ValidateTemple(const Temple_Data& t, std::vector<std::string>& out) {
    const char* f = Temple_Data::kFile;
    if (Empty(f, t.Count(), out)) return;
    RequireKeys(
        f, "temple unit", 0, Temple_Data::kUnitCount - 1, [&](int k) { return t.GetData(k) != nullptr; },
        out);
    // Units are numbered from 0, so the last one is kUnitCount - 1. A missing unit was reported
    // above and is passed over by the null test.
    for (int i = 0; i < Temple_Data::kUnitCount; ++i) {
        const auto* d = t.GetData(i);
        if (d && (d->tab < 0 || d->tab_index < 0 || d->tab_index > 4))
            out.push_back(std::string(f) + ": temple unit " + std::to_string(i) +
                          " has no place on the level screen (tab " + std::to_string(d->tab) + ", slot " +
                          std::to_string(d->tab_index) + "; slots are 0-4)");
    }
}

void ValidatePassTrack(const char* file, const std::vector<Pass_Data>& track, std::vector<std::string>& out) {
    if (Empty(file, static_cast<int>(track.size()), out)) return;
    // The pass page draws all ten positions of the page it shows.
    if (track.size() % Pass_Data::kRowsPerPage != 0)
        out.push_back(std::string(file) + ": " + std::to_string(track.size()) +
                      " rows do not fill whole pages of " + std::to_string(Pass_Data::kRowsPerPage));
    // Runs even when the page check has failed, so a track can yield both a page message and a row
    // message.
    for (size_t i = 0; i < track.size(); ++i) {
        // Claims are stored as pass_ID and read back as list positions.
        if (track[i].pass_ID != static_cast<int>(i) + 1) {
            // Stops at the first misnumbered row: if the row with ID 3 is lost, position 3 holds
            // ID 4 and all later rows are off by one as well, which would repeat the same fault
            // down the list.
            out.push_back(std::string(file) + ": row " + std::to_string(i + 1) + " has pass_ID " +
                          std::to_string(track[i].pass_ID) +
                          " (the rows must be numbered 1, 2, 3 ... in order)");
            return;
        }
        // Points must rise strictly, so an equal value is refused too. The first row has no
        // predecessor, and i > 0 keeps the index from going below the start.
        if (i > 0 && track[i].pass_Point <= track[i - 1].pass_Point) {
            out.push_back(std::string(file) + ": row " + std::to_string(i + 1) +
                          " needs no more points than the row before it");
            return;
        }
    }
}

std::vector<std::string> ValidateAllTables() {
    std::vector<std::string> out;
    ValidateMeat(NewMeatData::Singleton(), out);
    // The guest table is balanced for the quest level of its first use, which may
    // come before the save record is read; check a copy of its rows instead of
    // making the shared table now (the balance never adds or removes a row).
    const CustomerData guests(ReadRows<CustomerData::Data>(CustomerData::Spec()), 1);
    ValidateCustomers(guests, out);
    ValidateUpgrades(CoinRubyUpItem::Singleton(), out);
    // Uses the same copied guest rows, so this check does not touch the shared guest table either.
    ValidateMissionItems(Mission_Item_Data::Singleton(), &guests, out);
    ValidateBuffs(AD_Buff_Data::Singleton(), out);
    ValidateQuests(QuestData::Singleton(), out);
    ValidateTemple(Temple_Data::Singleton(), out);
    // One empty track is enough to load. If a track is still empty afterwards, ValidatePassTrack
    // reports it under its file name.
    if (Pass_Data::daily().empty() || Pass_Data::quest().empty()) Pass_Data::Load();
    ValidatePassTrack(Pass_Data::kDailyFile, Pass_Data::daily(), out);
    ValidatePassTrack(Pass_Data::kQuestFile, Pass_Data::quest(), out);
    return out;
}

std::vector<std::string> ValidateTableContent(std::string_view file, std::string_view content,
                                              const std::string_view* customers) {
    std::vector<std::string> out;
    // Each table is a temporary that lives until its checker returns, so the shared tables are
    // neither read nor changed. A new table needs its own branch here.
    if (file == NewMeatData::kFile)
        ValidateMeat(NewMeatData(RowsFromContent<NewMeatData::Data>(NewMeatData::Spec(), content)), out);
    else if (file == CustomerData::kFile)
        ValidateCustomers(CustomerData(RowsFromContent<CustomerData::Data>(CustomerData::Spec(), content), 1),
                          out);
    else if (file == CoinRubyUpItem::kFile)
        ValidateUpgrades(
            CoinRubyUpItem(RowsFromContent<CoinRubyUpItem::Data>(CoinRubyUpItem::Spec(), content)), out);
    else if (file == Mission_Item_Data::kFile) {
        // Declared outside the if so that the pointer passed below stays valid during the check.
        // Without guest content it stays unset and a null pointer is passed, which leaves out only
        // the customer cross-check.
        std::optional<CustomerData> guests;
        if (customers)
            guests.emplace(RowsFromContent<CustomerData::Data>(CustomerData::Spec(), *customers), 1);
        ValidateMissionItems(
            Mission_Item_Data(RowsFromContent<Mission_Item_Data::Data>(Mission_Item_Data::Spec(), content)),
            guests ? &*guests : nullptr, out);
    } else if (file == AD_Buff_Data::kFile)
        ValidateBuffs(AD_Buff_Data(RowsFromContent<AD_Buff_Data::Data>(AD_Buff_Data::Spec(), content)), out);
    else if (file == QuestData::kFile)
        ValidateQuests(QuestData(RowsFromContent<QuestData::Data>(QuestData::Spec(), content)), out);
    else if (file == Temple_Data::kFile)
        ValidateTemple(Temple_Data(RowsFromContent<Temple_Data::Data>(Temple_Data::Spec(), content)), out);
    else if (file == Pass_Data::kDailyFile)
        ValidatePassTrack(Pass_Data::kDailyFile, RowsFromContent<Pass_Data>(Pass_Data::DailySpec(), content),
                          out);
    else if (file == Pass_Data::kQuestFile)
        ValidatePassTrack(Pass_Data::kQuestFile, RowsFromContent<Pass_Data>(Pass_Data::QuestSpec(), content),
                          out);
    // A file name that matches no branch also ends here with an empty list, so an empty result
    // shows a checked table only for the names above.
    return out;
}

}  // namespace Data
