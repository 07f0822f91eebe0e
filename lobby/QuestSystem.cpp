/*
 * Keeps the current quest's table row and count in members and writes the count back to the save
 * record. Initialize loads them and works out the cleared state, so it has to run before reports
 * come in, which compare against the cached type and goal. A counting report passes Open, which
 * shuts once the quest is cleared, adds its amount and ends in Finish. Temple quests are judged by
 * the temple's levels instead. Quest_GetReward pays, moves the record on and runs Initialize
 * again. Mission and achievement counters don't depend on the quest being open.
 */
#include "lobby/QuestSystem.h"

#include <algorithm>
#include <climits>
#include <string>

#include "app/Rewards.h"
#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Counts.h"
#include "profile/My.h"

namespace lobby {

namespace {

using Q = Data::QuestCode;

Info::Chef_Save_Item& Record() { return Info::Chef_Save_Item::Singleton(); }

// Goal and progress as the panel writes them: thousands separated, and "0" for nothing.
std::string Amount(int v) { return v == 0 ? std::string("0") : Format::Thousands(v); }

// " " + unit, or nothing for a family whose unit is the empty text.
std::string WithUnit(std::string amount, int key) {
    const std::string unitKey = "Q.Unit_" + std::to_string(key);
    std::string unit = Localization::getString(unitKey);
    if (!unit.empty()) amount += " " + unit;
    return amount;
}

}  // namespace

QuestSystem& QuestSystem::Singleton() { return engine::World::Current().slots.Own<QuestSystem>(); }

// A unit number outside the stored list reads as level 0, the same as a unit that isn't built.
int QuestSystem::TempleLevel(int unit) const {
    const auto& levels = Record().temple_Unit_Level;
    return unit >= 0 && unit < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(unit)] : 0;
}

// Also run after a reward is taken, so it must set each cached quest field anew. Calling it in the
// middle of a shift throws away the progress of an uncleared one-shift quest.
void QuestSystem::Initialize() {
    auto& save = Record();
    nQuestLevel = save.quest_Current_Level;
    nCurrent_Quest_Count = save.quest_Current_Count;
    if (const auto* row = Data::QuestData::Singleton().GetData(nQuestLevel)) {
        nQuest_Type = row->Quest_Type;
        nQuest_Goal_Count = row->Quest_Goal_Count;
        nReward_Count = row->Reward_Count;
        nReward_Item_Type = row->Reward_Item_Type;
        nQuest_Speaker = row->Quest_Speaker;
    } else {
        // The tables are checked to hold every quest of the chain; a record pointing
        // past them shows no quest rather than the last one's numbers.
        engine::Log::Warning("quest " + std::to_string(nQuestLevel) + " has no row in the quest table");
        // The singleton keeps its members between calls, so without this reset the previous
        // quest's goal and reward would stay in force.
        nQuest_Type = nQuest_Goal_Count = nReward_Count = nReward_Item_Type = 0;
        nQuest_Speaker = 1;
    }
    // A count of 0 is never cleared, whatever the goal: 20 of 20 is cleared, 0 of 0 is not.
    bQuest_Clear = nCurrent_Quest_Count != 0 && nCurrent_Quest_Count >= nQuest_Goal_Count;
    // For a quest that names an item, this takes the item's present level as the progress, so
    // levels bought before the quest began count at once.
    if (Q::In(nQuest_Type, Q::UpgradeFirst, Q::UpgradeLast))
        Check_Quest_Upgrade_Item(nQuest_Type % Q::UpgradeAny);
    if (Q::OneShift(nQuest_Type)) {
        // A cleared one-shift quest keeps its count, as the reward is still to be taken and the
        // cleared state is worked out from that count.
        if (bQuest_Clear) {
            Set_Quest_Text();
            return;
        }
        // An uncleared one starts from nothing: a stored 12 of 20 becomes 0 of 20, in the record
        // too.
        nCurrent_Quest_Count = 0;
        SaveQuest();
    }
    // A temple unit built or raised earlier counts at once, as an upgrade level does.
    if (Q::Temple(nQuest_Type)) Check_Quest_Temple();
    Set_Quest_Text();
}

// Builds the texts from the cached quest fields. Counting reports such as Check_Quest_Cook_Steak
// don't call it, so the strings show the progress as of the last call here.
void QuestSystem::Set_Quest_Text() {
    const int code = nQuest_Type;
    strQuest_Index = "Quest " + std::to_string(nQuestLevel) + " : ";
    std::string goal = Amount(nQuest_Goal_Count);
    // Progress past the goal reads as the goal reached ("20 / 20", not "400 / 20").
    std::string now = Amount(std::min(nCurrent_Quest_Count, std::max(nQuest_Goal_Count, 0)));
    const std::string targetKey = Q::TargetKey(code, nQuest_Goal_Count);
    strQuest_Target = targetKey.empty() ? std::string() : Localization::getString(targetKey);
    // The goal of a build quest is a unit number, not an amount. A goal of 3 asks for unit 3, so
    // the progress is written as 0 or 1 out of 1 rather than out of 3.
    if (code == Q::TempleBuild) {
        strQuest_Type = "Q.Type_" + std::to_string(code);
        // Here strQuest_Type ends up holding the finished sentence; in the other branches it stays
        // the text key.
        strQuest_Type = Localization::getStringFormat(strQuest_Type, strQuest_Target);
        const bool built = TempleLevel(nQuest_Goal_Count) > 0;
        strQuest_Now_Amount = built ? "1" : "0";
        strQuest_Goal_Amount = "1";
        strQuest_Now_Count = WithUnit(strQuest_Now_Amount, code);
        strQuest_Goal_Count = WithUnit(strQuest_Goal_Amount, code);
        strQuest_Mission = strQuest_Type;
        return;
    }
    // These two name no target: their sentence takes the goal with its unit as its one argument,
    // and the code itself is the text key.
    if (code == Q::Offering || code == Q::Achievement) {
        strQuest_Type = "Q.Type_" + std::to_string(code);
        strQuest_Now_Amount = now;
        strQuest_Goal_Amount = goal;
        strQuest_Now_Count = WithUnit(now, code);
        strQuest_Goal_Count = WithUnit(goal, code);
        strQuest_Mission = Localization::getStringFormat(strQuest_Type, strQuest_Goal_Count);
        return;
    }
    const int key = Q::TextKey(code);
    // The progress of a raise quest is the unit's level, not the saved count. The code counts
    // units from 1 and the list from 0, so TempleBuild + 3 reads unit 2.
    if (Q::In(code, Q::TempleBuild + 1, Q::TempleLast))
        now = std::to_string(TempleLevel(code % Q::TempleBuild - 1));
    strQuest_Type = "Q.Type_" + std::to_string(key);
    strQuest_Now_Amount = now;
    strQuest_Goal_Amount = goal;
    strQuest_Now_Count = WithUnit(now, key);
    strQuest_Goal_Count = WithUnit(goal, key);
    strQuest_Mission = Localization::getStringFormat(strQuest_Type, strQuest_Target, strQuest_Goal_Count);
}

void QuestSystem::SaveQuest() { Info::My::Singleton().Quest_Current_Count(nCurrent_Quest_Count); }

// Can set the cleared flag but never takes it back. Temple quests are left out because their goal
// is a unit or a level, which the count says nothing about.
void QuestSystem::Check_Quest_Clear() {
    if (!Q::Temple(nQuest_Type) && nQuest_Goal_Count > 0 && nCurrent_Quest_Count >= nQuest_Goal_Count)
        bQuest_Clear = true;
    SaveQuest();
}

bool QuestSystem::Quest_GetReward() {
    // After a payment Initialize works the flag out again, so a second call pays nothing unless
    // the next quest is already fulfilled.
    if (!bQuest_Clear) return false;
    auto& save = Record();
    const int n = save.quest_Current_Level;
    const auto* row = Data::QuestData::Singleton().GetData(n);
    const int amount = row ? row->Reward_Count : 0;
    // An unknown reward kind pays nothing.
    rewards::Kind kind;
    if (rewards::FromQuestTable(nReward_Item_Type, kind)) {
        rewards::Grant(kind, amount);
        if (kind == rewards::Kind::FullSteaks) CountMission(Data::Mission::FullSteaksGot, amount);
    }
    // The last quest is offered again, from nothing.
    if (n < endCount_Quest) save.quest_Current_Level = nQuestLevel + 1;
    // The count is cleared in the member and in the record before Initialize, which reads the
    // record. An old count left there could clear the next quest at once.
    nCurrent_Quest_Count = 0;
    save.quest_Current_Count = 0;
    save.MarkChanged();
    bQuest_Clear = false;
    Initialize();
    return true;
}

void QuestSystem::Add(long long amount) {
    nCurrent_Quest_Count = Info::AddClamped(nCurrent_Quest_Count, amount);
}

// Saves even if the report matched nothing. A goal of 0 never clears here. It doesn't tell temple
// quests apart, so callers must keep those away from it.
void QuestSystem::Finish() {
    if (nQuest_Goal_Count > 0 && nCurrent_Quest_Count >= nQuest_Goal_Count) bQuest_Clear = true;
    SaveQuest();
}

// ---- reports ----

void QuestSystem::Count(Data::Mission m, int amount) {
    Check_Mission(amount, Data::MissionItem(m), Data::MissionIndex(m));
}

// An uncleared one-shift quest loses its progress with the shift: 15 of 20 goes back to 0. A
// cleared one keeps its count until the reward is taken.
void QuestSystem::ShiftClosed() {
    if (!Data::QuestCode::OneShift(nQuest_Type) || bQuest_Clear) return;
    nCurrent_Quest_Count = 0;
    Info::My::Singleton().Quest_Current_Count(0);
}

// Splits one guest into reports for the quest, the missions and the achievements. The quest's type
// lets through just the reports of its own family. Any of them may clear the quest, after which
// the later quest reports do nothing while the mission and achievement counts still go on.
void QuestSystem::GuestServed(const ServedGuest& g) {
    using A = Data::AchievementCode;
    if (g.rubies > 0) {
        Check_Quest_ShiftRecord(Q::ShiftRubies, g.rubies);
        Check_Quest_Get_Ruby(g.rubies, Data::GuestType::Any);
    }
    if (g.gift > 0) {
        if (g.giftKind == Data::UpgradeKind::FullSteak) Count(Data::Mission::FullSteaksGot, g.gift);
        if (!bQuest_Clear) Check_Quest_Get_BonusItem(g.giftKind, g.gift);
    }
    Check_Quest_ShiftRecord(Q::ShiftBestSale, g.money);
    Check_Quest_ShiftRecord(Q::ShiftGuestsServed, 1);
    if (g.bonusMeat != 0 && !bQuest_Clear) {
        Check_Quest_Get_BonusMeat(g.type, g.bonusMeat);
        Check_Quest_ShiftRecord(Q::ShiftBonusMeat, g.bonusMeat);
    }
    // Stands outside the check above because the mission counts on after the quest is cleared.
    Count(Data::Mission::BonusMeat, g.bonusMeat);
    if (!bQuest_Clear) Check_Quest_Satisfied(g.type, g.money);
    Check_Achieve(A::GuestCoins, g.money);
    if (g.type == Data::GuestType::Tyrannosaurus) Check_Achieve(A::Tyrannosaurs, 1);
    Check_Quest_ShiftRecord(Q::ShiftSales, g.money);
    // The results' bonus-coins row counts every bonus sale; only the quest's share
    // waits for an open quest.
    if (g.bonusSale && !bQuest_Clear) {
        Check_Quest_Get_BonusMoney(g.type, g.bonusMoney);
        Check_Quest_ShiftRecord(Q::ShiftBonusSales, g.bonusMoney);
    }
    // The species goes in the amount's place: Check_Mission compares it with the species asked for
    // and counts one guest on a match.
    Count(Data::Mission::ServeSpecies, g.type);
}

void QuestSystem::Check_Quest_Satisfied(int customerType, int money) {
    if (nQuest_Type <= Q::ServeLast)
        Check_Quest_Customer(customerType);
    else if (Q::In(nQuest_Type, Q::GuestMoney, Q::GuestMoneyLast))
        Check_Quest_Get_Momey(customerType, money);
    // For a temple quest Finish would compare the count with a unit number or a level and could
    // clear it wrongly.
    if (!Q::Temple(nQuest_Type)) Finish();
}

void QuestSystem::Check_Quest_Customer(int customerType) {
    if (!Open(Q::ServeGuest + 1, Q::ServeLast)) return;
    // One per guest, whatever the sale. A code ending in 03 takes type 3 alone, one ending in 00
    // takes every type.
    if (Matches(customerType)) Add(1);
    Finish();
}

void QuestSystem::Check_Quest_Get_Momey(int customerType, int money) {
    if (!Open(Q::GuestMoney, Q::GuestMoneyLast)) return;
    if (Matches(customerType)) Add(money);
    Finish();
}

void QuestSystem::Check_Quest_Get_BonusMeat(int customerType, int bonusMeat) {
    if (!Open(Q::BonusMeat, Q::BonusMeatLast)) return;
    // The meat is summed, not the guests: matching guests with 3 and 5 move the count by 8.
    if (Matches(customerType)) Add(bonusMeat);
    Finish();
}

void QuestSystem::Check_Quest_Get_BonusMoney(int customerType, int bonusMoney) {
    if (!Open(Q::BonusMoney, Q::BonusMoneyLast)) return;
    if (Matches(customerType)) Add(bonusMoney);
    Finish();
}

void QuestSystem::Check_Quest_Get_BonusItem(int item_Index, int reward) {
    if (!Open(Q::GiftItem, Q::GiftItemLast)) return;
    if (Matches(item_Index)) Add(reward);
    Finish();
}

void QuestSystem::Check_Quest_Get_Ruby(int ruby, int guest) {
    if (!Open(Q::GetRubies, Q::GetRubiesLast)) return;
    if (Matches(guest)) Add(ruby);
    Finish();
}

// The steak's type is not looked at; each report counts one.
void QuestSystem::Check_Quest_Cook_Steak(int /*item_type*/) {
    if (!Open(Q::CookSteak, Q::CookSteak)) return;
    Add(1);
    Finish();
}

void QuestSystem::Check_Quest_UseItem(int index) {
    if (!Open(Q::UseItem, Q::UseItemLast)) return;
    // The index is a whole quest code, compared directly and not by its last two digits as Matches
    // does.
    if (nQuest_Type == Q::UseItem || nQuest_Type == index) Add(1);
    Finish();
}

void QuestSystem::Check_Quest_Use_Money(int money) {
    if (!Open(Q::SpendMoney, Q::SpendMoney)) return;
    Add(money);
    Finish();
}

void QuestSystem::Check_Quest_Use_Ruby(int ruby) {
    if (!Open(Q::SpendRubies, Q::SpendRubies)) return;
    Add(ruby);
    Finish();
}

void QuestSystem::Check_Quest_AD() {
    if (!Open(Q::FreeReward, Q::FreeReward)) return;
    Add(1);
    Finish();
}

// GuestServed reports several codes for one guest; the comparison with the quest's type lets
// through only the one being asked for. With a goal of 1000, sales of 250, 300 and 120 leave a
// best-sale quest at 300 and a sales quest at 670.
void QuestSystem::Check_Quest_ShiftRecord(int code, int value) {
    if (code != nQuest_Type || !Open(Q::ShiftSales, Q::ShiftLast)) return;
    if (nCurrent_Quest_Count < nQuest_Goal_Count) {
        // The best single sale is a record, not a sum: it only ever rises.
        if (nQuest_Type == Q::ShiftBestSale)
            nCurrent_Quest_Count = std::max(nCurrent_Quest_Count, value);
        else
            Add(value);
    }
    Finish();
}

// Sets the flag without moving the count. After a restart Initialize therefore finds the cleared
// state again from the temple's levels, through this same check.
void QuestSystem::Check_Quest_Temple() {
    if (!Open(Q::TempleBuild, Q::TempleLast)) return;
    // The goal has two meanings. A goal of 5 on TempleBuild asks for unit 5 at any level above 0;
    // on TempleBuild + 2 it asks for unit 1 at level 5.
    const bool reached = nQuest_Type == Q::TempleBuild
                             ? TempleLevel(nQuest_Goal_Count) > 0
                             : TempleLevel(nQuest_Type % Q::TempleBuild - 1) >= nQuest_Goal_Count;
    if (!reached) return;
    bQuest_Clear = true;
    SaveQuest();
    // The texts come before the redraw, so the panel doesn't show the old progress.
    Set_Quest_Text();
    if (redrawPanel) redrawPanel();
}

void QuestSystem::Check_Quest_Offering(int index, int value) {
    if (!Open(Q::Offering, Q::OfferingLast)) return;
    // The general quest counts offerings, one naming an index sums their value: an offering of 50
    // adds 1 to the first and 50 to the second.
    if (nQuest_Type == Q::Offering)
        Add(1);
    else if (index == nQuest_Type % Q::Offering)
        Add(value);
    Finish();
}

void QuestSystem::Check_Quest_Upgrade_Item(int item_Type) {
    if (!Open(Q::UpgradeAny, Q::UpgradeLast - 1)) return;
    if (nQuest_Type == Q::UpgradeAny)
        Add(1);
    else if (item_Type == nQuest_Type % Q::UpgradeAny)
        nCurrent_Quest_Count = std::min(Record().Get_Item_Leve(item_Type), nQuest_Goal_Count);
    Finish();
}

void QuestSystem::Check_Quest_Achieve() {
    if (!Open(Q::Achievement, Q::Achievement)) return;
    Add(1);
    Finish();
}

// Moves one counter of the item's current level. For most missions the reward is an amount to add;
// for the first mission of the oil it is a type to match.
void QuestSystem::Check_Mission(int reward, int item_Type, int mission_Index) {
    auto& save = Record();
    using Data::ItemType;
    int row = item_Type == ItemType::AutoGrill   ? 0
              : item_Type == ItemType::FullSteak ? 1
              : item_Type == ItemType::Oil       ? 2
                                                 : -1;
    // Other items have no counters; the record is still marked as changed.
    if (row < 0 || mission_Index < 0 || mission_Index > 2) {
        save.MarkChanged();
        return;
    }
    const auto& missions = Data::Mission_Item_Data::Singleton();
    // The level is asked for under a number one higher than the ItemType, so dropping the + 1
    // would read another item.
    const int level = save.Get_Item_Leve(item_Type + 1);
    // No row for this level: goal -1, and a counter is never below it, so nothing counts.
    const int goal = missions.Get_Mission_Count(item_Type, level, mission_Index);
    auto& my = Info::My::Singleton();
    const int count = my.Get_Mission_Count(row, mission_Index);
    // The check comes before the addition, so the last step may pass the goal: at 95 of 100, a
    // report of 10 gives 105, and the counter then stands still.
    if (count >= goal) return;
    int next;
    if (row == 2 && mission_Index == 0) {
        if (reward != missions.Get_Mission_Type(item_Type, level, mission_Index)) {
            save.MarkChanged();
            return;
        }
        next = Info::AddClamped(count, 1);
    } else {
        next = Info::AddClamped(count, reward);
    }
    my.Set_Mission_Count(row, mission_Index, next);
}

void QuestSystem::Check_Achieve(int index, int value) {
    auto& save = Record();
    // An index outside the list adds nothing, but the record is marked as changed all the same.
    if (index >= 0 && index < static_cast<int>(save.save_achieve_Now_Count.size())) {
        auto& c = save.save_achieve_Now_Count[static_cast<size_t>(index)];
        c = Info::AddClamped(c, value);
    }
    save.MarkChanged();
}

}  // namespace lobby
