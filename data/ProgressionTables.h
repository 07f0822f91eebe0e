#pragma once
// The quest chain, the temple units and the two pass tracks.
#include <cstdint>
#include <vector>

#include "data/CSVReader.h"
#include "data/Table.h"

namespace Data {

struct QuestRow {
    int Quest_Level = 0;
    int Quest_Type = 0;
    int Quest_Goal_Count = 0;
    int Reward_Item_Type = 0;
    int Reward_Count = 0;
    int Quest_Speaker = 0;
};

struct TempleRow {
    int index = 0;
    int code = 0;
    int child = 0;
    int plus_Time = 0;
    int stat = 0;  // 1 money, 2 meat, 3 rubies, other none
    int stat_Point = 0;
    int unit = 0;  // 0 money, other rubies
    int open_Cost = 0;
    int up_Cost = 0;
    int build_Time = 0;  // minutes
    int tab = 0;
    int tab_index = 0;
};

// ---------------------------------------------------------------- quests
class QuestData : public Table<QuestData, QuestRow> {
public:
    static constexpr const char* kFile = "QuestData";
    static constexpr int kLastQuest = 534;

    static const TableSpec& Spec();
    QuestData();
    explicit QuestData(CSVReader reader);
    explicit QuestData(std::vector<Data> rows) : Table(std::move(rows)) {}

    const Data* GetData(int nIndex) const;
};

// ---------------------------------------------------------------- temple units
class Temple_Data : public Table<Temple_Data, TempleRow> {
public:
    static constexpr const char* kFile = "TempleData";
    static constexpr int kUnitCount = 20;

    static const TableSpec& Spec();
    Temple_Data();
    explicit Temple_Data(CSVReader reader);
    explicit Temple_Data(std::vector<Data> rows) : Table(std::move(rows)) {}

    const Data* GetData(int index) const;
};

// What the temple code keeps per unit: the table row joined with the saved level
// and the running level-up.
struct Temple_LvUp_Data {
    int tab = 0;
    int tab_Index = 0;
    int index = 0;
    int plus_Time = 0;
    int stat = 0;
    int stat_Point = 0;
    int unit = 0;
    int up_Cost = 0;
    int lvUp_Time = 0;
    int temple_Lv = 0;
    std::int64_t start_Time = -62135596800;  // UTC seconds; the earliest time = none
    int lv_Plus_Time = 0;
    int lv_Stat_Point = 0;
    int lv_Up_Cost = 0;
    int lv_LvUp_Time = 0;
    int is_LvUp = 0;
    int rest_Time = 0;
};

// ---------------------------------------------------------------- pass tracks
class Pass_Data {
public:
    int pass_ID = 0;
    int pass_Point = 0;
    int pass_Left_Reward_Type = 0;
    int pass_Left_Reward_Count = 0;
    int pass_Right_Reward_Type = 0;
    int pass_Right_Reward_Count = 0;

    static constexpr const char* kDailyFile = "PassDaily";
    static constexpr const char* kQuestFile = "PassQuest";
    static constexpr int kRowsPerPage = 10;

    static const TableSpec& DailySpec();
    static const TableSpec& QuestSpec();

    void Init(CSVReader::Row& row);
    // The 1-based page of ten rows that shows this row.
    int tab() const { return (pass_ID - 1) / kRowsPerPage + 1; }

    // The two tracks of the current world, in file order.
    static std::vector<Pass_Data>& daily();
    static std::vector<Pass_Data>& quest();
    // Replaces both tracks with fresh rows from their files.
    static void Load();
    static void Load(CSVReader dailyRows, CSVReader questRows);
    static void Load(std::vector<Pass_Data> dailyRows, std::vector<Pass_Data> questRows);
    // Track 0 daily, 1 quest: the first row whose points exceed `value`, else the
    // last row; null for an empty track or an unknown track type.
    static const Pass_Data* getStep(int type, int value);
};

}  // namespace Data
