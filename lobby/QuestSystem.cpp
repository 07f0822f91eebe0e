#include "lobby/QuestSystem.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace lobby {

namespace {

Info::Chef_Save_Item& Record() { return Info::Chef_Save_Item::Singleton(); }

int ClampedSum(long long a, long long b) {
    return static_cast<int>(std::clamp(a + b, 0LL, (long long)INT_MAX));
}

// Goal and progress as the panel writes them: thousands separated, and "0" for nothing.
std::string Amount(int v) { return v == 0 ? std::string("0") : Format::Thousands(v); }

// The text of a target key; the customer, item, sale, temple and offering names.
std::string TargetKey(int code, int goal) {
    const int n = code % 100;
    if (code >= 1 && code <= 198) return "guest_" + std::to_string(n);
    if (code >= 200 && code <= 298) return "Item_Name_" + std::to_string(n);
    if (code >= 300 && code <= 398) return "guest_" + std::to_string(n);
    if (code >= 400 && code <= 498) return "Item_Name_" + std::to_string(n);
    if (code == 500) return "unit_Text_money";
    if (code == 501) return "unit_Text_ruby";
    if (code >= 600 && code <= 798) return "guest_" + std::to_string(n);
    if (code >= 800 && code <= 898) return "Item_Name_" + std::to_string(n);
    if (code >= 900 && code <= 998) return "unit_Text_ruby";
    if (code >= 1000 && code <= 1098) return "unit_Text_meat";
    if (code == 1100) return "unit_Text_ads";
    if (code >= 1200 && code <= 1298) return "sale_Text_" + std::to_string(n);
    if (code == 1300) return "Tem_Name_" + std::to_string(goal);
    if (code >= 1301 && code <= 1398) return "Tem_Name_" + std::to_string(n - 1);
    if (code >= 1401 && code <= 1498) return "Offering_Text_" + std::to_string(n);
    return {};
}

// " " + unit, or nothing for a family whose unit is the empty text.
std::string WithUnit(std::string amount, int key) {
    const std::string unitKey = "Q.Unit_" + std::to_string(key);
    std::string unit = Localization::getString(unitKey);
    if (!unit.empty()) amount += " " + unit;
    return amount;
}

}  // namespace

QuestSystem& QuestSystem::Singleton() { return engine::World::Current().slots.Own<QuestSystem>(); }

int QuestSystem::TextKey(int code) {
    if (code >= 1 && code <= 198) return code / 100 * 100;
    if (code >= 201 && code <= 298) return 201;
    if (code >= 1200 && code <= 1202) return 1200;
    if (code == 1203) return 1203;
    if (code >= 1204 && code <= 1205) return 1204;
    if (code >= 1206 && code <= 1298) return 1206;
    if (code >= 1301 && code <= 1398) return 1301;
    if (code >= 1401 && code <= 1406) return 1401;
    if (code == 1407) return 1407;
    if (code >= 1408 && code <= 1498) return 1408;
    if (code == 501) return 501;
    return code / 100 * 100;
}

int QuestSystem::TempleLevel(int unit) const {
    const auto& levels = Record().temple_Unit_Level;
    return unit >= 0 && unit < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(unit)] : 0;
}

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
        nQuest_Type = nQuest_Goal_Count = nReward_Count = nReward_Item_Type = 0;
        nQuest_Speaker = 1;
    }
    bQuest_Clear = nCurrent_Quest_Count != 0 && nCurrent_Quest_Count >= nQuest_Goal_Count;
    if (nQuest_Type >= 201 && nQuest_Type <= 299) Check_Quest_Upgrade_Item(nQuest_Type % 200);
    if (OneShift(nQuest_Type)) {
        if (bQuest_Clear) {
            Set_Quest_Text();
            return;
        }
        nCurrent_Quest_Count = 0;
        SaveQuest();
    }
    // A temple unit built or raised earlier counts at once, as an upgrade level does.
    if (nQuest_Type >= 1300 && nQuest_Type <= 1398) Check_Quest_Temple();
    Set_Quest_Text();
}

void QuestSystem::Set_Quest_Text() {
    const int code = nQuest_Type;
    strQuest_Index = "Quest " + std::to_string(nQuestLevel) + " : ";
    std::string goal = Amount(nQuest_Goal_Count);
    // Progress past the goal reads as the goal reached ("20 / 20", not "400 / 20").
    std::string now = Amount(std::min(nCurrent_Quest_Count, std::max(nQuest_Goal_Count, 0)));
    const std::string targetKey = TargetKey(code, nQuest_Goal_Count);
    strQuest_Target = targetKey.empty() ? std::string() : Localization::getString(targetKey);
    if (code == 1300) {
        strQuest_Type = Localization::getStringFormat("Q.Type_1300", strQuest_Target);
        const bool built = TempleLevel(nQuest_Goal_Count) > 0;
        strQuest_Now_Amount = built ? "1" : "0";
        strQuest_Goal_Amount = "1";
        strQuest_Now_Count = WithUnit(strQuest_Now_Amount, 1300);
        strQuest_Goal_Count = WithUnit(strQuest_Goal_Amount, 1300);
        strQuest_Mission = strQuest_Type;
        return;
    }
    if (code == 1400 || code == 1500) {
        strQuest_Type = "Q.Type_" + std::to_string(code);
        strQuest_Now_Amount = now;
        strQuest_Goal_Amount = goal;
        strQuest_Now_Count = WithUnit(now, code);
        strQuest_Goal_Count = WithUnit(goal, code);
        strQuest_Mission = Localization::getStringFormat(strQuest_Type, strQuest_Goal_Count);
        return;
    }
    const int key = TextKey(code);
    if (code >= 1301 && code <= 1398) now = std::to_string(TempleLevel(code % 1300 - 1));
    strQuest_Type = "Q.Type_" + std::to_string(key);
    strQuest_Now_Amount = now;
    strQuest_Goal_Amount = goal;
    strQuest_Now_Count = WithUnit(now, key);
    strQuest_Goal_Count = WithUnit(goal, key);
    strQuest_Mission = Localization::getStringFormat(strQuest_Type, strQuest_Target, strQuest_Goal_Count);
}

void QuestSystem::SaveQuest() { Info::My::Singleton().Quest_Current_Count(nCurrent_Quest_Count); }

void QuestSystem::Check_Quest_Clear() {
    if (!(nQuest_Type >= 1300 && nQuest_Type <= 1398) && nQuest_Goal_Count > 0 &&
        nCurrent_Quest_Count >= nQuest_Goal_Count)
        bQuest_Clear = true;
    SaveQuest();
}

bool QuestSystem::Quest_GetReward() {
    if (!bQuest_Clear) return false;
    auto& save = Record();
    const int n = save.quest_Current_Level;
    const auto* row = Data::QuestData::Singleton().GetData(n);
    const int amount = row ? row->Reward_Count : 0;
    switch (nReward_Item_Type) {
        case 1:
            save.save_Money = ClampedSum(save.save_Money, amount);
            Check_Mission(amount, 8, 1);
            break;
        case 2:
            save.save_Ruby = ClampedSum(save.save_Ruby, amount);
            break;
        case 3:
            save.meat_SaveCount = ClampedSum(save.meat_SaveCount, amount);
            break;
        case 4:
            save.scraper_Count = ClampedSum(save.scraper_Count, amount);
            break;
        case 5:
            save.breakTime_Count = ClampedSum(save.breakTime_Count, amount);
            break;
        case 6:
            save.fullSteak_Count = ClampedSum(save.fullSteak_Count, amount);
            Check_Mission(amount, 9, 2);
            break;
        default:
            break;  // an unknown reward kind pays nothing
    }
    // The last quest is offered again, from nothing.
    if (n < endCount_Quest) save.quest_Current_Level = nQuestLevel + 1;
    nCurrent_Quest_Count = 0;
    save.quest_Current_Count = 0;
    save.MarkChanged();
    bQuest_Clear = false;
    Initialize();
    return true;
}

void QuestSystem::Add(long long amount) { nCurrent_Quest_Count = ClampedSum(nCurrent_Quest_Count, amount); }

void QuestSystem::Finish() {
    if (nQuest_Goal_Count > 0 && nCurrent_Quest_Count >= nQuest_Goal_Count) bQuest_Clear = true;
    SaveQuest();
}

// ---- reports ----

void QuestSystem::Check_Quest_Satisfied(int customerType, int money) {
    if (nQuest_Type < 199)
        Check_Quest_Customer(customerType);
    else if (nQuest_Type >= 300 && nQuest_Type <= 398)
        Check_Quest_Get_Momey(customerType, money);
    if (!(nQuest_Type >= 1300 && nQuest_Type <= 1398)) Finish();
}

void QuestSystem::Check_Quest_Customer(int customerType) {
    if (!Open(1, 198)) return;
    if (Matches(customerType)) Add(1);
    Finish();
}

void QuestSystem::Check_Quest_Get_Momey(int customerType, int money) {
    if (!Open(300, 398)) return;
    if (Matches(customerType)) Add(money);
    Finish();
}

void QuestSystem::Check_Quest_Get_BonusMeat(int customerType, int bonusMeat) {
    if (!Open(600, 698)) return;
    if (Matches(customerType)) Add(bonusMeat);
    Finish();
}

void QuestSystem::Check_Quest_Get_BonusMoney(int customerType, int bonusMoney) {
    if (!Open(700, 798)) return;
    if (Matches(customerType)) Add(bonusMoney);
    Finish();
}

void QuestSystem::Check_Quest_Get_BonusItem(int item_Index, int reward) {
    if (!Open(800, 898)) return;
    if (Matches(item_Index)) Add(reward);
    Finish();
}

void QuestSystem::Check_Quest_Get_Ruby(int ruby, int guest) {
    if (!Open(900, 998)) return;
    if (Matches(guest)) Add(ruby);
    Finish();
}

void QuestSystem::Check_Quest_Cook_Steak(int /*item_type*/) {
    if (!Open(1000, 1098)) return;
    if (nQuest_Type == 1000) Add(1);
    Finish();
}

void QuestSystem::Check_Quest_UseItem(int index) {
    if (!Open(400, 498)) return;
    if (nQuest_Type == 400 || nQuest_Type == index) Add(1);
    Finish();
}

void QuestSystem::Check_Quest_Use_Money(int money) {
    if (!Open(500, 500)) return;
    Add(money);
    Finish();
}

void QuestSystem::Check_Quest_Use_Ruby(int ruby) {
    if (!Open(501, 501)) return;
    Add(ruby);
    Finish();
}

void QuestSystem::Check_Quest_AD() {
    if (!Open(1100, 1100)) return;
    Add(1);
    Finish();
}

void QuestSystem::Check_Quest_OneTime(int /*index*/, int value) {
    if (!Open(1200, 1298)) return;
    if (nCurrent_Quest_Count < nQuest_Goal_Count) {
        // The best single sale is a record, not a sum: it only ever rises.
        if (nQuest_Type == 1201)
            nCurrent_Quest_Count = std::max(nCurrent_Quest_Count, value);
        else
            Add(value);
    }
    Finish();
}

void QuestSystem::Check_Quest_Temple() {
    if (!Open(1300, 1398)) return;
    const bool reached = nQuest_Type == 1300 ? TempleLevel(nQuest_Goal_Count) > 0
                                             : TempleLevel(nQuest_Type % 1300 - 1) >= nQuest_Goal_Count;
    if (!reached) return;
    bQuest_Clear = true;
    SaveQuest();
    Set_Quest_Text();
    if (redrawPanel) redrawPanel();
}

void QuestSystem::Check_Quest_Offering(int index, int value) {
    if (!Open(1400, 1498)) return;
    if (nQuest_Type == 1400)
        Add(1);
    else if (index == nQuest_Type % 1400)
        Add(value);
    Finish();
}

void QuestSystem::Check_Quest_Upgrade_Item(int item_Type) {
    if (!Open(200, 298)) return;
    if (nQuest_Type == 200)
        Add(1);
    else if (item_Type == nQuest_Type % 200)
        nCurrent_Quest_Count = std::min(Record().Get_Item_Leve(item_Type), nQuest_Goal_Count);
    Finish();
}

void QuestSystem::Check_Quest_Achieve() {
    if (!Open(1500, 1500)) return;
    Add(1);
    Finish();
}

void QuestSystem::Check_Mission(int reward, int item_Type, int mission_Index) {
    auto& save = Record();
    int row = item_Type == 8 ? 0 : item_Type == 9 ? 1 : item_Type == 10 ? 2 : -1;
    if (row < 0 || mission_Index < 0 || mission_Index > 2) {
        save.MarkChanged();
        return;
    }
    const auto& missions = Data::Mission_Item_Data::Singleton();
    const int level = save.Get_Item_Leve(item_Type + 1);
    // No row for this level: goal -1, and a counter is never below it, so nothing counts.
    const int goal = missions.Get_Mission_Count(item_Type, level, mission_Index);
    auto& my = Info::My::Singleton();
    const int count = my.Get_Mission_Count(row, mission_Index);
    if (count >= goal) return;
    int next;
    if (row == 2 && mission_Index == 0) {
        if (reward != missions.Get_Mission_Type(item_Type, level, mission_Index)) {
            save.MarkChanged();
            return;
        }
        next = ClampedSum(count, 1);
    } else {
        next = ClampedSum(count, reward);
    }
    my.Set_Mission_Count(row, mission_Index, next);
}

void QuestSystem::Check_Achieve(int index, int value) {
    auto& save = Record();
    if (index >= 0 && index < static_cast<int>(save.save_achieve_Now_Count.size())) {
        auto& c = save.save_achieve_Now_Count[static_cast<size_t>(index)];
        c = ClampedSum(c, value);
    }
    save.MarkChanged();
}

}  // namespace lobby
