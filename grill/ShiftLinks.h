#pragma once
// Where the shift reports to the parts of the game that are built after it: quest,
// mission and achievement tracking, the temple's bonuses, the shift items and the
// start/end/results screens. Each call is named as its owner names it and does
// nothing until that owner exists; wiring one up means filling in its body here,
// and every caller in the shift starts using it at once.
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
};

// The temple's totals that a shift reads at its start and end.
class TempleLink {
public:
    static TempleLink& Singleton();
    int total_Time_Bonus = 0;
    int total_Coin_Bonus = 0;
    int total_Ruby_Bonus = 0;
    void Initialize() {}
};

// The invitation to rate the game, asked for once the player has come far enough.
class ReviewLink {
public:
    static void Open();
};
