/*
 * Gives the game its settings, quest position, timers and mission counters, kept in two stores:
 * PlayerPrefs for the settings and the save record for progress. Init fills the members from both.
 * After that the members for progress act as caches: getters read the record again first, and
 * setters change cache and record together, then call MarkChanged so that the world's next commit
 * writes them. Settings go to PlayerPrefs directly, without marking the record.
 */
#include "profile/My.h"

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SaveArchive.h"
#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"

namespace Info {
namespace {

Chef_Save_Item& Record() { return Chef_Save_Item::Singleton(); }

// A timer's record text into its cache: an empty text leaves the cache as it is.
DateTime ReadTimer(const std::string& text, DateTime& cache) {
    // With an empty text the caller gets the last time read or set through this cache, so clearing
    // a record text alone does not reset the timer's answer.
    if (!text.empty()) cache = TextToTime(text);
    return cache;
}

template <size_t N>
bool InRange(int index) {
    // Once this holds, the callers can cast the index to size_t. N is written out at each call and
    // has to match the length of the array it guards.
    return index >= 0 && static_cast<size_t>(index) < N;
}

}  // namespace

My& My::Singleton() { return engine::World::Current().Singleton<My>(); }

void My::Init() {
    hammer_Number = 25;
    guage_Number = 24;
    underCon_Number = 23;
    lobby_Tab_Number = 2;

    using engine::PlayerPrefs;
    isSav_CSI = PlayerPrefs::GetInt("isSav_CSI");
    sound_Option = PlayerPrefs::GetInt("sound_Option");
    effect_Option = PlayerPrefs::GetInt("effect_Option");
    lang_Option = PlayerPrefs::GetInt("lang_Option");
    questStep = PlayerPrefs::GetInt("questStep");
    turorial_Save_Level = PlayerPrefs::GetInt("turorial_Save_Level");
    firstPlay = PlayerPrefs::GetInt("firstPlay");
    shiftHints = PlayerPrefs::GetInt("shiftHints");
    // This is the record's stored text, still encrypted; the progress fields below come from
    // Record() instead.
    csi = PlayerPrefs::GetString("csi");

    auto& r = Record();
    RefreshMissionCounts();
    ReadTimer(r.first_Time, first_Time);
    ReadTimer(r.save_Temple_Open_Time, temple_Open_Time);
    // The caches' sizes bound these loops, so no cache may be longer than its array in the record:
    // 5, 9, 20 and 3 entries.
    for (size_t i = 0; i < mail_Time.size(); ++i) ReadTimer(r.save_Mail_AD_Time[i], mail_Time[i]);
    for (size_t i = 0; i < adBox_Buff_Time.size(); ++i) ReadTimer(r.adBox_Buff_Time[i], adBox_Buff_Time[i]);
    for (size_t i = 0; i < temple_LvUp_Time.size(); ++i)
        ReadTimer(r.save_Temple_LvUp_Time[i], temple_LvUp_Time[i]);
    for (size_t i = 0; i < temple_Get_Reward_Time.size(); ++i)
        ReadTimer(r.temple_Get_Reward_Time[i], temple_Get_Reward_Time[i]);
    quest_Current_Level = r.quest_Current_Level;
    quest_Current_Count = r.quest_Current_Count;

    if (r.quest_Current_Level <= 0) r.quest_Current_Level = 1;  // saved with the next save
    if (turorial_Save_Level <= 0) turorial_Save_Level = 1;      // not written back
}

// ---- settings ----
void My::Set_FirstPlay() { engine::PlayerPrefs::SetInt("firstPlay", firstPlay); }
// Like its neighbours it stores the member as it stands, so the caller assigns the member first.
void My::Set_IsSav_CSI() { engine::PlayerPrefs::SetInt("isSav_CSI", isSav_CSI); }
// This is the same key the record is committed under, so csi must hold the current text when this
// is called, or an older one replaces it. The store's answer is passed on to the caller.
bool My::Set_Csi() { return engine::PlayerPrefs::SetString("csi", csi); }
void My::Set_QuestStep() { engine::PlayerPrefs::SetInt("questStep", questStep); }
void My::Set_Turorial_Save_Level() {
    engine::PlayerPrefs::SetInt("turorial_Save_Level", turorial_Save_Level);
}
void My::Set_Sound_Option() { engine::PlayerPrefs::SetInt("sound_Option", sound_Option); }
void My::Set_Effect_Option() { engine::PlayerPrefs::SetInt("effect_Option", effect_Option); }
void My::Set_Lang_Option() { engine::PlayerPrefs::SetInt("lang_Option", lang_Option); }
// No member caches this option: each call reads it from the store.
int My::MoreGames_Option() const { return engine::PlayerPrefs::GetInt("moreGames_Option"); }
void My::MoreGames_Option(int v) { engine::PlayerPrefs::SetInt("moreGames_Option", v); }
void My::isFirstPlay(bool v) {
    isFirst = v;
    engine::PlayerPrefs::SetInt("isFirst", 1);
}

void My::LearnShiftHint(int bit) {
    // A hint already learnt costs no write to the store.
    if (ShiftHintLearnt(bit)) return;
    // bit is a mask, not an index: with 3 stored, learning 4 gives 7, and the earlier hints stay.
    shiftHints |= bit;
    engine::PlayerPrefs::SetInt("shiftHints", shiftHints);
}

void My::KeepSaveBackup() { Record().MarkChangedWithBackup(); }

// ---- quest position ----
int My::Quest_Current_Level() { return quest_Current_Level = Record().quest_Current_Level; }
void My::Quest_Current_Level(int v) {
    quest_Current_Level = v;
    Set_Quest_Current_Level();
}
// Copies the cache into the record, so a cache older than the record would undo the newer level.
// Go through the setter with a value, or read the level first.
void My::Set_Quest_Current_Level() {
    Record().quest_Current_Level = quest_Current_Level;
    Record().MarkChanged();
}
int My::Quest_Current_Count() { return quest_Current_Count = Record().quest_Current_Count; }
void My::Quest_Current_Count(int v) {
    quest_Current_Count = v;
    Set_Quest_Current_Count();
}
// The direction is again cache to record, so quest_Current_Count must be current before a direct
// call. Level and count changed in the same frame reach the disk with the same commit.
void My::Set_Quest_Current_Count() {
    Record().quest_Current_Count = quest_Current_Count;
    Record().MarkChanged();
}

// ---- timers ----
DateTime My::First_Time() { return ReadTimer(Record().first_Time, first_Time); }
void My::Set_First_Time(DateTime t) {
    first_Time = t;
    // The next First_Time() parses this text back into the cache, so whatever the text form leaves
    // out of t is lost then.
    Record().first_Time = TimeToText(t);
    Record().MarkChanged();
}

DateTime My::Temple_Open_Time() { return ReadTimer(Record().save_Temple_Open_Time, temple_Open_Time); }
void My::Temple_Open_Time(DateTime t) {
    temple_Open_Time = t;
    Set_Temple_Open_Time();
}
void My::Set_Temple_Open_Time() {
    auto& r = Record();
    // The record has to be written before Temple_Open_Time() is called below: that getter reloads
    // the cache from the record and would otherwise bring back the previous time.
    r.save_Temple_Open_Time = TimeToText(temple_Open_Time);
    // Building units 0, 9 and 11 each starts one of the temple's reward clocks.
    int clock = r.temple_Open_Step == 0 ? 0 : r.temple_Open_Step == 9 ? 1 : r.temple_Open_Step == 11 ? 2 : -1;
    // At step 9 the opening time also goes into reward clock 1; at step 5 clock is -1 and the
    // reward clocks stay untouched.
    if (clock >= 0) Set_Temple_Reward_Time(clock, Temple_Open_Time());
    // Needed even though Set_Temple_Reward_Time marks the record too, because most steps start no
    // clock and skip that call.
    r.MarkChanged();
}

DateTime My::Get_Mail_Time(int i) {
    // A bad index answers kEarliestTime without touching record or cache; the other indexed timers
    // do the same.
    if (!InRange<5>(i)) return kEarliestTime;
    return ReadTimer(Record().save_Mail_AD_Time[static_cast<size_t>(i)], mail_Time[static_cast<size_t>(i)]);
}
void My::Set_Mail_Time(int i, DateTime t) {
    // A bad index is dropped silently and the record is not marked, so callers get no sign of it.
    if (!InRange<5>(i)) return;
    mail_Time[static_cast<size_t>(i)] = t;
    Record().save_Mail_AD_Time[static_cast<size_t>(i)] = TimeToText(t);
    Record().MarkChanged();
}

DateTime My::Get_ADBox_Buff_Time(int i) {
    if (!InRange<9>(i)) return kEarliestTime;
    return ReadTimer(Record().adBox_Buff_Time[static_cast<size_t>(i)],
                     adBox_Buff_Time[static_cast<size_t>(i)]);
}
void My::Set_AdBox_Buff_Time(int i, DateTime t) {
    if (!InRange<9>(i)) return;
    // Cache and record change together; with the cache alone, the next read would replace the new
    // time with the old text.
    adBox_Buff_Time[static_cast<size_t>(i)] = t;
    Record().adBox_Buff_Time[static_cast<size_t>(i)] = TimeToText(t);
    Record().MarkChanged();
}

DateTime My::Get_Temple_LvUp_Time(int i) {
    if (!InRange<20>(i)) return kEarliestTime;
    return ReadTimer(Record().save_Temple_LvUp_Time[static_cast<size_t>(i)],
                     temple_LvUp_Time[static_cast<size_t>(i)]);
}
// Sets only the time: the unit's temple_LvUp_Done flag in the record stays as it is.
void My::Set_Temple_LvUp_Time(int i, DateTime t) {
    if (!InRange<20>(i)) return;
    temple_LvUp_Time[static_cast<size_t>(i)] = t;
    Record().save_Temple_LvUp_Time[static_cast<size_t>(i)] = TimeToText(t);
    Record().MarkChanged();
}

DateTime My::Get_Temple_Reward_Time(int i) {
    if (!InRange<3>(i)) return kEarliestTime;
    return ReadTimer(Record().temple_Get_Reward_Time[static_cast<size_t>(i)],
                     temple_Get_Reward_Time[static_cast<size_t>(i)]);
}
// Also called by Set_Temple_Open_Time, which gives a reward clock its starting time.
void My::Set_Temple_Reward_Time(int i, DateTime t) {
    if (!InRange<3>(i)) return;
    temple_Get_Reward_Time[static_cast<size_t>(i)] = t;
    Record().temple_Get_Reward_Time[static_cast<size_t>(i)] = TimeToText(t);
    Record().MarkChanged();
}

// ---- mission counters ----
// The grid is only a cache: the record is always read first and only the one counter
// written goes back, so a stale grid entry (the record was loaded after Init) can
// never overwrite a counter the player earned.
void My::RefreshMissionCounts() {
    auto& r = Record();
    // The record keeps the grid flat, row after row: counter (2, 1) is entry 3 * 2 + 1 = 7.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) mission_Count[i][j] = r.mission_Count[3 * i + j];
}
int My::Get_Mission_Count(int i, int j) {
    // -1 stands for a bad index, so callers must not add it up as a count.
    if (!InRange<3>(i) || !InRange<3>(j)) return -1;
    RefreshMissionCounts();
    return mission_Count[static_cast<size_t>(i)][static_cast<size_t>(j)];
}
void My::Set_Mission_Count(int i, int j, int value) {
    if (!InRange<3>(i) || !InRange<3>(j)) return;
    RefreshMissionCounts();
    mission_Count[static_cast<size_t>(i)][static_cast<size_t>(j)] = value;
    auto& r = Record();
    // Same layout as in RefreshMissionCounts: (1, 2) goes to entry 5. The value replaces the
    // counter, so a caller that wants to add reads it first.
    r.mission_Count[3 * static_cast<size_t>(i) + static_cast<size_t>(j)] = value;
    r.MarkChanged();
}

}  // namespace Info
