#pragma once
// The bookkeeper of long-term progress: the one current quest of the quest chain, the
// nine mission counters of the mission-upgraded items and the achievement counters.
// The shift, the lobby and the temple report to it through QuestLink; it moves the
// matching counter, marks the quest cleared when its goal is reached and saves.
//
// Progress lives in the save record (quest_Current_Level, quest_Current_Count,
// mission_Count, save_achieve_Now_Count), written after every change. The cleared
// state is not stored: it follows from the stored progress at every Initialize.
#include "app/QuestLink.h"

namespace lobby {

class QuestSystem final : public QuestLink {
public:
    static QuestSystem& Singleton();

    static constexpr int endCount_Quest = 534;

    void Initialize() override;
    void Set_Quest_Text() override;
    void SaveQuest() override;
    void Check_Quest_Clear() override;
    bool Quest_GetReward() override;

    void GuestServed(const ServedGuest& guest) override;
    void ShiftClosed() override;
    void Check_Quest_Satisfied(int customerType, int money) override;
    void Check_Quest_Get_BonusMeat(int customerType, int bonusMeat) override;
    void Check_Quest_Get_BonusMoney(int customerType, int bonusMoney) override;
    void Check_Quest_Get_BonusItem(int item_Index, int reward) override;
    void Check_Quest_Get_Ruby(int ruby, int guest) override;
    void Check_Quest_Cook_Steak(int item_type) override;
    void Check_Quest_UseItem(int index) override;
    void Check_Quest_Use_Money(int money) override;
    void Check_Quest_Use_Ruby(int ruby) override;
    void Check_Quest_AD() override;
    void Check_Quest_ShiftRecord(int code, int value) override;
    void Check_Quest_Temple() override;
    void Check_Quest_Offering(int index, int value) override;
    void Check_Quest_Upgrade_Item(int item_Type) override;
    void Check_Quest_Achieve() override;
    void Check_Mission(int reward, int item_Type, int mission_Index) override;
    void Check_Achieve(int index, int value) override;

    // The text key that names the current quest's family ("Q.Type_" + this), also
    // the key of its unit ("Q.Unit_" + this).
    static int TextKey(int code) { return Data::QuestCode::TextKey(code); }

private:
    // The parts of a served guest's report for the serve and guest-money families.
    void Check_Quest_Customer(int customerType);
    void Check_Quest_Get_Momey(int customerType, int money);
    // What the texts are made from (the panel and the shift's line show the rest).
    std::string strQuest_Index, strQuest_Type, strQuest_Target;
    // A family report may go on: the quest is open and its code is in [lo, hi].
    bool Open(int lo, int hi) const { return !bQuest_Clear && nQuest_Type >= lo && nQuest_Type <= hi; }
    // Adds to the progress without running past what an int holds.
    void Add(long long amount);
    // Marks the quest cleared when the goal is reached, then saves.
    void Finish();
    // A customer or item report matches: the quest names exactly it, or any (last two digits 00).
    bool Matches(int what) const { return nQuest_Type % 100 == 0 || nQuest_Type % 100 == what; }
    int TempleLevel(int unit) const;
    // CountMission without going out through the link.
    void Count(Data::Mission m, int amount);
};

}  // namespace lobby
