#pragma once
// Where the shift and the lobby report quest, mission and achievement progress. The
// calls are named as the quest tracker names them and do nothing until the tracker
// exists: wiring it up means filling in the bodies here, and every caller in the
// shift and the lobby starts using it at once.
#include <string>

class Customer;

// Quest line and progress counters.
class QuestLink {
public:
    static QuestLink& Singleton();

    // What the quest line shows; a shift without a quest tracker has no quest.
    bool bQuest_Clear = true;
    int nQuest_Type = 0;
    std::string strQuest_Mission;
    std::string strQuest_Now_Count = "0";
    std::string strQuest_Goal_Count = "0";
    int nCurrent_Quest_Count = 0;
    int nQuestLevel = 0;

    void Initialize() {}
    void Set_Quest_Text() {}
    void SaveQuest() {}
    void Check_Quest_OneTime(int /*index*/, int /*value*/) {}
    void Check_Mission(int /*reward*/, int /*item_Type*/, int /*mission_Index*/) {}
    void Check_Quest_Get_Ruby(int /*ruby*/, int /*guest*/) {}
    void Check_Quest_Cook_Steak(int /*item_type*/) {}
    void Check_Achieve(int /*index*/, int /*value*/) {}
    void Check_Quest_Get_BonusMeat(int /*type*/, int /*bonus*/) {}
    void Check_Quest_Satisfied(const Customer& /*customer*/, int /*money*/) {}
    void Check_Quest_Get_BonusMoney(int /*type*/, int /*half*/) {}
    void Check_Quest_Get_BonusItem(int /*item_Index*/, int /*reward*/) {}
    void Check_Quest_Use_Money(int /*money*/) {}
};
