#pragma once
// The save record: every lasting value of the player's progress. Code that changes a
// field calls MarkChanged() right after; the world writes the record (encrypted, under
// the preference key "csi") with the frame's one commit (engine::World::Commit), so
// whatever one tap, frame or timer changed is on disk whole or not at all. Time fields
// hold time texts (see TimeText.h); read and write them through Info::My.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/World.h"

namespace Info {

// The highest temple unit level a record may hold (see KeepValuesInRange).
inline constexpr int kMaxTempleUnitLevel = 999;

class Chef_Save_Item : public engine::ICommitPart {
public:
    // How the last Load_Start went; the title screen tells the player when it is not Ok.
    enum class LoadStatus {
        Ok,                   // the stored record was read as it was
        RecoveredFromBackup,  // it could not be read; the newest good backup was loaded
        Repaired,             // some fields were unreadable and start again from new-save values (no backup)
        StartedNew,           // nothing readable was left; a new record was started
    };

    static Chef_Save_Item& Singleton();

    // ---- fields, in stored order (new-save values) ----
    int meat_Level = 0;
    int grill_Level = 0;
    int scraper_Level = 0;
    int breakTime_Level = 0;
    int meat_SaveCount = 1000;
    int scraper_Count = 5;
    int breakTime_Count = 5;
    int kitchen_Level = 0;
    int storage_Level = 0;
    int heart_Level = 0;
    int interior_Level = 0;
    int save_Money = 20000;
    int save_Ruby = 1000;
    int autoGrill_Level = 0;
    int fullSteak_Level = 0;
    int oil_Level = 0;
    int fullSteak_Count = 5;
    int play_Time = 50;
    int pass_Time = 0;
    int daily_Pass_Time = 0;
    int pass_Heart = 0;
    int daily_Pass_Heart = 0;
    int pass_Coin_Bonus = 0;
    int daily_Pass_CoinBonus = 0;
    int pass_Ruby_Bonus = 0;
    int daily_Pass_RubyBonus = 0;
    int pass_Daily_WaitTime = 0;
    int pass_WaitTime = 0;
    // The pass rewards that last, the quest pass's and the daily pass's shares summed
    // (the daily ones start over with the day).
    struct PassBonuses {
        int seconds = 0;      // on the shift's clock
        int coinPercent = 0;  // of the takings
        int rubyPercent = 0;  // of the rubies
    };
    PassBonuses PassBonus() const {
        return {pass_Time + daily_Pass_Time, pass_Coin_Bonus + daily_Pass_CoinBonus,
                pass_Ruby_Bonus + daily_Pass_RubyBonus};
    }
    std::string save_Temple_Open_Time;
    std::string first_Time;
    std::string save_ADD_Mail_AD_Time;  // always ""; stored, never read
    std::array<std::string, 5> save_Mail_AD_Time{};
    std::array<std::string, 3> temple_Get_Reward_Time{};
    std::array<std::string, 9> adBox_Buff_Time{};
    std::array<std::string, 20> save_Temple_LvUp_Time{};
    std::array<int, 6> save_achieve_Now_Count{};
    std::array<int, 20> temple_Unit_Level{};
    std::array<int, 20> isLvUp_Temple_Unit{};
    std::array<int, 9> mission_Count{};
    std::array<int, 3> passDaily{};  // [0] left lane last claimed, [1] right lane, [2] today's points
    std::array<int, 3> passQuest{};  // [0], [1] as passDaily; [2] always 0
    int quest_Current_Level = 1;
    int quest_Current_Count = 0;
    int temple_Open_Step = 0;
    int isTemple_Open = 0;
    std::string today_Time;
    // The player's own history (profile/ShiftHistory.h): the last 50 shifts' figures,
    // oldest first, the shifts recorded in all, and the best of each figure.
    std::array<int, 50> history_Served{};
    std::array<int, 50> history_Lost{};
    std::array<int, 50> history_Takings{};
    std::array<int, 50> history_BestSale{};
    std::array<int, 50> history_Burnt{};
    int history_Count = 0;
    std::array<int, 5> history_Best{};  // served, lost, takings, best sale, burnt
    // Seen finished (1): the running construction and each unit's running level-up.
    // Once seen, a clock set back (or a restart with it set back) cannot run them again.
    int temple_Open_Done = 0;
    std::array<int, 20> temple_LvUp_Done{};
    // Added later (a record without them reads as no shift with the assist):
    std::array<int, 50> history_Assisted{};     // 1 where that shift of the history had the assist
    std::array<int, 5> history_BestAssisted{};  // 1 where that best was set in a shift with the assist

    // ---- operations ----
    // The record changed: it is written with the world's next commit (the end of this
    // frame). Cheap; call it after every change.
    void MarkChanged();
    // As MarkChanged, and that commit also keeps the stored text in the backup ring
    // (the end of a shift: a point worth going back to).
    void MarkChangedWithBackup();
    // Stores the record now. Inside a frame this only marks it (the frame's commit is
    // the one write); outside a frame (start-up, the driver, tests) the world commits
    // at once. False when the disk did not take it (kept in memory, written later).
    bool Save_Start();
    // Whether the record was read from the store (or started new) in this run: before
    // that, its fields hold new-save values that must not be written over a stored one.
    bool ready() const { return ready_; }
    void MarkReady() { ready_ = true; }

    // engine::ICommitPart: JSON -> encrypted text -> the profile's "csi" key (and the
    // backup ring when asked), inside the commit's transaction.
    void PrepareCommit(engine::World& w) override;
    void CommitDone(engine::World& w, bool stored) override;
    // Reads the profile's stored text into this record. A text that cannot be read is
    // kept aside and never overwritten; the newest good backup is used instead, else
    // a new record. See loadStatus().
    void Load_Start();
    // Level by item code (the upgrade tables' item type + 1; 1 = meat grade); -1 otherwise.
    int Get_Item_Leve(int type) const;
    // passQuest for 1, passDaily for 0, null for any other type.
    std::array<int, 3>* getPass(int type);
    int getPassPoint(int type) const;
    bool checkDailyPass() const;
    bool checkQuestPass() const;

    LoadStatus loadStatus() const { return loadStatus_; }
    // The string key to show for the last load ("" when there is nothing to say).
    const char* loadStatusKey() const;

    // ---- the stored form ----
    // Compact JSON, members in field order.
    std::string ToJson() const;
    nlohmann::ordered_json ToJsonValue() const;
    // Result of reading a stored JSON text into a fresh record.
    struct Decoded {
        bool parsed = false;      // the text is a JSON object holding fields of a record
        bool clean = false;       // and every field today's game writes is there, of its type
        std::string problem;      // what was wrong, for the log
        std::string corrections;  // readable but filled in (an array shorter than its field)
    };
    // Reads `json` into *this starting from new-save values: members missing keep
    // them, and so do members of the wrong type (reported in the result). A member
    // today's game always writes that is missing makes the read unclean (the record
    // was cut or edited); fields added after today's release may be missing.
    Decoded FromJson(const std::string& json);
    // Decrypts and reads a stored text.
    Decoded FromStoredText(const std::string& text);
    std::string ToStoredText() const;
    // One field by name, for the driver: writes `value` when it has the field's type.
    bool SetField(const std::string& field, const nlohmann::json& value, std::string* error = nullptr);
    bool HasField(const std::string& field) const;

    bool operator==(const Chef_Save_Item& o) const;

    // Puts every value the game could not have written back to the nearest one it
    // could: a time text that is not a time becomes "", counts, money and rubies below
    // 0 become 0, levels stay within the game's tops, flags within 0..1, pass lanes
    // within their track, the quest number at least 1. Answers what it changed, field
    // by field ("" when nothing).
    std::string KeepValuesInRange();

private:
    // Load_Start's copy rules from a decoded record. Answers what KeepValuesInRange
    // had to change in it.
    std::string CopyLoaded(const Chef_Save_Item& loaded);
    // Keeps a stored text the game cannot go on with as it is, exactly as it was.
    static bool KeepAside(const std::string& text, const std::string& reason);
    LoadStatus loadStatus_ = LoadStatus::Ok;
    bool nothingStored_ = false;  // the last load found no stored text at all
    bool ready_ = false;
    bool backupWanted_ = false;
    std::string committing_;  // the text handed to the commit under way
};

}  // namespace Info
