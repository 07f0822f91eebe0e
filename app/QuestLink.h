#pragma once
// What the shift, the lobby and the temple report to the quest, mission and
// achievement bookkeeper. The scene layers know it only through this; the tracker
// itself lives in the lobby layer and the game's assembly binds it to this world slot.
//
// Who calls what (amounts are what the player gained, spent or did):
//   shift     GuestServed (everything one served guest counts toward, in one report;
//             the tracker passes it on to Check_Quest_Satisfied, Get_BonusMeat /
//             BonusMoney / BonusItem, Get_Ruby, ShiftRecord, Check_Mission, Check_Achieve),
//             Check_Quest_Get_Ruby (the settled rubies), Check_Quest_Cook_Steak,
//             Check_Quest_UseItem (an item quest code), Check_Quest_ShiftRecord,
//             CountMission, Check_Achieve, Initialize, SaveQuest, ShiftClosed (results)
//   lobby     Check_Quest_Use_Money (meat purchase, auto-buy, money upgrades),
//             Check_Quest_Use_Ruby (ruby upgrades), Check_Quest_Upgrade_Item(kind 1..11),
//             Check_Quest_AD (mail, buff box, pass left lane, time achievement),
//             Check_Quest_Achieve (every achievement reward), Check_Quest_Get_Ruby
//             (mail, achievement, pass rubies), CountMission, Check_Achieve
//   temple    Check_Quest_Temple (every temple panel refresh), Check_Quest_Upgrade_Item(UpgradeKind::Any)
//             (construction or unit level-up), Check_Quest_Offering(index, value),
//             Check_Quest_Use_Money / Use_Ruby, Check_Quest_Get_Ruby
// Every report is safe to make at any time: one that does not concern the current
// quest changes nothing.
#include <functional>
#include <string>

#include "data/Codes.h"

namespace engine {
class World;
}

// What the quest panels and the shift's quest line read: kept by the tracker alone.
struct QuestDisplay {
    int nQuestLevel = 0;
    int nQuest_Type = 0;
    int nQuest_Goal_Count = 0;
    int nCurrent_Quest_Count = 0;
    int nReward_Item_Type = 0;
    int nReward_Count = 0;
    int nQuest_Speaker = 1;
    bool bQuest_Clear = true;
    std::string strQuest_Mission;
    std::string strQuest_Now_Count = "0";
    std::string strQuest_Goal_Count = "0";
    // The same two amounts without their unit, where the mission beside them names it.
    std::string strQuest_Now_Amount = "0";
    std::string strQuest_Goal_Amount = "0";
};

class QuestLink : protected QuestDisplay {
public:
    // The tracker of the current world; a world the game was not assembled in (a
    // bare test world) gets one that tracks nothing and shows no quest.
    static QuestLink& Singleton();
    virtual ~QuestLink() = default;
    // While silenced (a shift that counts for nothing: the daily special) the world's
    // reports go to a tracker that counts nothing, and the real one is left as it was.
    static void Silence(engine::World& world, bool on);
    static bool Silenced(engine::World& world);

    // ---- what the panels and the shift's quest line show (the tracker keeps it) ----
    const QuestDisplay& shown() const { return *this; }
    // Tests set up what a panel shows without a quest table behind it.
    QuestDisplay& shownForTests() { return *this; }

    // ---- the quest itself ----
    virtual void Initialize() {}
    virtual void Set_Quest_Text() {}
    virtual void SaveQuest() {}
    virtual void Check_Quest_Clear() {}
    // Pays the reward of a cleared quest and moves on; false when there is none to take.
    virtual bool Quest_GetReward() { return false; }

    // ---- reports (see the table above for who makes them) ----
    // One served guest: its species, the sale's price, the bonus meat it gave back, the
    // bonus coins of a bonus-money sale (half the price, else 0), and what a gift or
    // ruby guest brought (an upgrade kind and a count, rubies).
    struct ServedGuest {
        int type = 0;
        int money = 0;
        int bonusMeat = 0;
        int bonusMoney = 0;
        bool bonusSale = false;
        int giftKind = 0, gift = 0;
        int rubies = 0;
    };
    virtual void GuestServed(const ServedGuest& /*guest*/) {}
    virtual void Check_Quest_Satisfied(int /*customerType*/, int /*money*/) {}
    virtual void Check_Quest_Get_BonusMeat(int /*customerType*/, int /*bonusMeat*/) {}
    virtual void Check_Quest_Get_BonusMoney(int /*customerType*/, int /*bonusMoney*/) {}
    virtual void Check_Quest_Get_BonusItem(int /*item_Index*/, int /*reward*/) {}
    virtual void Check_Quest_Get_Ruby(int /*ruby*/, int /*guest*/) {}
    virtual void Check_Quest_Cook_Steak(int /*item_type*/) {}
    virtual void Check_Quest_UseItem(int /*index*/) {}
    virtual void Check_Quest_Use_Money(int /*money*/) {}
    virtual void Check_Quest_Use_Ruby(int /*ruby*/) {}
    virtual void Check_Quest_AD() {}
    // The shift's results are shown: a quest counted within one shift, not cleared in
    // it, starts over.
    virtual void ShiftClosed() {}
    // One shift's record (a QuestCode::Shift… code): counts only while that is the quest.
    virtual void Check_Quest_ShiftRecord(int /*code*/, int /*value*/) {}
    virtual void Check_Quest_Temple() {}
    virtual void Check_Quest_Offering(int /*index*/, int /*value*/) {}
    virtual void Check_Quest_Upgrade_Item(int /*item_Type*/) {}
    virtual void Check_Quest_Achieve() {}
    virtual void Check_Mission(int /*reward*/, int /*item_Type*/, int /*mission_Index*/) {}
    // The same by the mission's name.
    void CountMission(Data::Mission m, int amount) {
        Check_Mission(amount, Data::MissionItem(m), Data::MissionIndex(m));
    }
    // A reward granted at the tap (a buff box, a mail, a pass row's left lane, the
    // play-time achievement) counts once toward the free-reward quest, mission and
    // achievement.
    void Check_Free_Reward() {
        CountMission(Data::Mission::FreeRewards, 1);
        Check_Quest_AD();
        Check_Achieve(Data::AchievementCode::FreeRewards, 1);
    }
    virtual void Check_Achieve(int /*index*/, int /*value*/) {}

    // Run when a temple level clears the quest, so a lobby on screen redraws its quest
    // panel; the page that sets it empties it when it goes.
    std::function<void()> redrawPanel;
};

// The stand-in of a world without the tracker: no quest, nothing counted.
class NoQuestTracker final : public QuestLink {};
