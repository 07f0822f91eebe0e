#pragma once
// The tables that drive the grill shift and the upgrades. Each is one shared object
// of the current world, made on first use, that reads its table once; lookups
// answer the first matching row in file order, or null (-1 for numbers). Each row
// struct's schema (Spec) names its columns.
#include <array>
#include <functional>
#include <vector>

#include "data/CSVReader.h"
#include "data/Table.h"

namespace Data {

struct MeatGradeRow {
    int item_Type = 0;
    int meat_Lv = 0;
    int meat_Image = 0;
    int meat_Name = 0;
    int meat_Up_Cost = 0;
    int meat_BuyPrice = 0;
    int meat_SellPrice = 0;
    std::array<float, 4> meat_CookTime{};  // raw→rare, rare ready, medium ready, well-done hold
    float meat_ReverseTime = 0;
};

struct CustomerRow {
    int type = 0;
    int guest_Spawn_QuestLevel = 0;
    int orderType = 0;
    int orderCountMin = 0;
    int orderCountMax = 0;
    int minus_Time = 0;
    int plus_Time = 0;
    int temple_Level = 0;
    float spawnCooldTime = 0;
    float waitTime = 0;
    int buffCode = 0;
    float repueUpPoint = 0;
    float repueDownPoint = 0;
    int returnMeatCount = 0;
};

struct UpgradeRow {
    int item_Type = 0;
    int item_Level = 0;
    int item_Icon = 0;
    int item_Name = 0;
    int item_Upcost = 0;
    int item_Upcost_Unit = 0;  // 0 money, 1 rubies, 2 quest
    int item_Stat1 = 0;
    int item_Requir = 0;  // kitchen level needed; 0 = none
};

struct MissionItemRow {
    int item_Type = 0;
    int item_Level = 0;
    int item_Icon = 0;
    int item_Name = 0;
    int item_Upcost = 0;
    int item_Upcost_Unit = 0;
    int item_Stat1 = 0;
    int item_Requir = 0;
    std::array<int, 3> item_Mission_Type{};
    std::array<int, 3> item_Mission_Count{};
};

struct BuffRow {
    int item_Type = 0;
    std::array<int, 3> item_Stat{};
};

// ---------------------------------------------------------------- meat grades
class NewMeatData : public Table<NewMeatData, MeatGradeRow> {
public:
    static constexpr const char* kFile = "NewMeatData";

    static const TableSpec& Spec();
    NewMeatData();                           // reads the table
    explicit NewMeatData(CSVReader reader);  // from plain rows already read
    explicit NewMeatData(std::vector<Data> rows) : Table(std::move(rows)) {}

    const Data* GetData(int meat_Lv) const;
};

// ---------------------------------------------------------------- customers
class CustomerData : public Table<CustomerData, CustomerRow> {
public:
    static constexpr const char* kFile = "GuestData";

    static const TableSpec& Spec();
    // The rows are balanced for the player's quest level when the table is first
    // used; the save record lives above this layer, so the game hands in where to
    // read that level (GameManager does at start-up). Unset, quest 1 is assumed.
    static void SetQuestLevelSource(std::function<int()> source);

    CustomerData();
    CustomerData(CSVReader reader, int questLevel);
    CustomerData(std::vector<Data> rows, int questLevel);

    const Data* GetData(int type) const;
    // The quest level the rows were balanced for.
    int balancedFor() const { return balancedFor_; }
    // Adjusts one row for quest level L (earlier quests: more hearts when served,
    // fewer lost; later quests: bigger orders, dearer timeouts).
    static void order_Balance(Data& data, int L);

private:
    int balancedFor_ = 1;
};

// ---------------------------------------------------------------- upgrades 1..7
class CoinRubyUpItem : public ItemTable<CoinRubyUpItem, UpgradeRow> {
public:
    static constexpr const char* kFile = "CoinRubyUpItemData";

    static const TableSpec& Spec();
    CoinRubyUpItem();
    explicit CoinRubyUpItem(CSVReader reader);
    explicit CoinRubyUpItem(std::vector<Data> rows) : ItemTable(std::move(rows)) {}
};

// ---------------------------------------------------------------- mission items 8..10
class Mission_Item_Data : public ItemTable<Mission_Item_Data, MissionItemRow> {
public:
    static constexpr const char* kFile = "MissionItemData";

    static const TableSpec& Spec();
    Mission_Item_Data();
    explicit Mission_Item_Data(CSVReader reader);
    explicit Mission_Item_Data(std::vector<Data> rows) : ItemTable(std::move(rows)) {}

    // -1 when there is no row, or (a caller's slip) the mission number is not 0..2.
    int Get_Mission_Count(int type, int level, int mission_Number) const;
    int Get_Mission_Type(int type, int level, int mission_index) const;
};

// ---------------------------------------------------------------- buff shop 1..13
class AD_Buff_Data : public Table<AD_Buff_Data, BuffRow> {
public:
    static constexpr const char* kFile = "ADBuffData";

    static const TableSpec& Spec();
    AD_Buff_Data();
    explicit AD_Buff_Data(CSVReader reader);
    explicit AD_Buff_Data(std::vector<Data> rows) : Table(std::move(rows)) {}

    const Data* GetData(int type) const;
    // -1 when there is no row or the index is not 0..2.
    int Get_Stat(int type, int index) const;
};

}  // namespace Data
