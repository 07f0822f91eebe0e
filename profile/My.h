#pragma once
// The profile: the player's settings kept in their own preference keys, and the
// lasting timers, mission counters and quest position, which it reads from and
// writes to the save record. Every setter changes the value at once and joins the
// frame's one commit (engine::World::Commit); those that touch the save record mark
// it changed (Chef_Save_Item::MarkChanged).
#include <array>
#include <functional>
#include <string>

#include "profile/TimeText.h"

namespace Info {

class My {
public:
    static My& Singleton();

    // ---- fields ----
    std::string version = "V 1.98";
    int hammer_Number = 25;
    int guage_Number = 24;
    int underCon_Number = 23;
    int lobby_Tab_Number = 2;  // not stored
    int firstPlay = 0;
    int isSav_CSI = 0;
    std::string csi;
    int questStep = 0;
    int turorial_Save_Level = 1;
    int sound_Option = 0;   // music: 0 on, 1 off
    int effect_Option = 0;  // effects and voices: 0 on, 1 off
    int lang_Option = 0;
    bool isFirst = true;
    DateTime first_Time = kEarliestTime;
    DateTime temple_Open_Time = kEarliestTime;
    std::array<DateTime, 5> mail_Time = Earliest<5>();
    std::array<DateTime, 9> adBox_Buff_Time = Earliest<9>();
    std::array<DateTime, 20> temple_LvUp_Time = Earliest<20>();
    std::array<DateTime, 3> temple_Get_Reward_Time = Earliest<3>();
    std::array<std::array<int, 3>, 3> mission_Count{};
    int quest_Current_Level = 1;
    int quest_Current_Count = 0;

    // Loads the settings from the preference store and fills the caches from the
    // save record in memory. Run at every start of the title scene.
    void Init();

    // ---- settings: the setter stores the field and writes its key at once ----
    int FirstPlay() const { return firstPlay; }
    void FirstPlay(int v) {
        firstPlay = v;
        Set_FirstPlay();
    }
    void Set_FirstPlay();
    int IsSav_CSI() const { return isSav_CSI; }
    void IsSav_CSI(int v) {
        isSav_CSI = v;
        Set_IsSav_CSI();
    }
    void Set_IsSav_CSI();
    const std::string& Csi() const { return csi; }
    void Csi(const std::string& v) {
        csi = v;
        Set_Csi();
    }
    bool Set_Csi();
    int QuestStep() const { return questStep; }
    void QuestStep(int v) {
        questStep = v;
        Set_QuestStep();
    }
    void Set_QuestStep();
    int Turorial_Save_Level() const { return turorial_Save_Level; }
    void Turorial_Save_Level(int v) {
        turorial_Save_Level = v;
        Set_Turorial_Save_Level();
    }
    void Set_Turorial_Save_Level();
    int Sound_Option() const { return sound_Option; }
    void Sound_Option(int v) {
        sound_Option = v;
        Set_Sound_Option();
    }
    void Set_Sound_Option();
    int Effect_Option() const { return effect_Option; }
    void Effect_Option(int v) {
        effect_Option = v;
        Set_Effect_Option();
    }
    void Set_Effect_Option();
    int Lang_Option() const { return lang_Option; }
    void Lang_Option(int v) {
        lang_Option = v;
        Set_Lang_Option();
    }
    void Set_Lang_Option();
    // The panel of the maker's other games before the title: 0 shown, 1 turned off for
    // good. Read from the store when asked: the panel comes before the profile loads.
    int MoreGames_Option() const;
    void MoreGames_Option(int v);
    bool isFirstPlay() const { return isFirst; }
    void isFirstPlay(bool v);
    // The shift's hints the player has learnt, one bit each (grill/ShiftHints.h), kept
    // under "shiftHints": a hint learnt once never shows again, after a restart too.
    int shiftHints = 0;
    bool ShiftHintLearnt(int bit) const { return (shiftHints & bit) == bit; }
    void LearnShiftHint(int bit);

    // The record's text of the next commit also goes into the backup ring: the end of
    // a shift, a point worth going back to if a later save reads as damaged.
    void KeepSaveBackup();

    // Told of every save record text a commit hands to the store: just before the
    // commit (Writing) and after it (Written, or Refused when the disk did not take it).
    // Bots and the crash tests follow the saves through it; the game sets none.
    enum class SaveStage { Writing, Written, Refused };
    std::function<void(SaveStage, const std::string& text)> saveWatcher;

    // ---- quest position (the save record's, saved at once) ----
    int Quest_Current_Level();
    void Quest_Current_Level(int v);
    void Set_Quest_Current_Level();
    int Quest_Current_Count();
    void Quest_Current_Count(int v);
    void Set_Quest_Current_Count();

    // ---- timers ----
    DateTime First_Time();
    void First_Time(DateTime t) { Set_First_Time(t); }
    void Set_First_Time(DateTime save_Time);
    DateTime Temple_Open_Time();
    // Also starts the temple reward clock that belongs to the unit being built.
    void Temple_Open_Time(DateTime t);
    void Set_Temple_Open_Time();
    DateTime Get_Mail_Time(int index);
    void Set_Mail_Time(int index, DateTime save_Time);
    DateTime Get_ADBox_Buff_Time(int index);
    void Set_AdBox_Buff_Time(int index, DateTime save_Time);
    DateTime Get_Temple_LvUp_Time(int index);
    void Set_Temple_LvUp_Time(int index, DateTime save_Time);
    DateTime Get_Temple_Reward_Time(int index);
    void Set_Temple_Reward_Time(int index, DateTime save_Time);

    // ---- mission counters: row i (0 auto grill, 1 full steak, 2 oil), mission j ----
    // Indexes outside 0..2 read -1 and write nothing.
    int Get_Mission_Count(int i, int j);
    void Set_Mission_Count(int i, int j, int value);

private:
    void RefreshMissionCounts();
    template <size_t N>
    static constexpr std::array<DateTime, N> Earliest() {
        std::array<DateTime, N> a{};
        for (auto& t : a) t = kEarliestTime;
        return a;
    }
};

}  // namespace Info
