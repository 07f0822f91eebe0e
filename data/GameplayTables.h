#pragma once
// The tables that drive the grill shift and the upgrades. Each is one shared object
// of the current world, made on first use, that reads its table file once; lookups
// answer the first matching row in file order, or null (-1 for numbers).
#include <array>
#include <functional>
#include <vector>

#include "data/CSVReader.h"

namespace Data {

// ---------------------------------------------------------------- meat grades
class NewMeatData {
public:
    struct Data {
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
    static constexpr const char* kFile = "NewMeatData";

    static NewMeatData& Singleton();
    NewMeatData();                           // reads the table file
    explicit NewMeatData(CSVReader reader);  // from rows already read

    const Data* GetData(int meat_Lv) const;
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<Data>& GetList() const { return list_; }

private:
    std::vector<Data> list_;
};

// ---------------------------------------------------------------- customers
class CustomerData {
public:
    struct Data {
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
    static constexpr const char* kFile = "GuestData";

    static CustomerData& Singleton();
    // The rows are balanced for the player's quest level when the table is first
    // used; the save record lives above this layer, so the game hands in where to
    // read that level (GameManager does at start-up). Unset, quest 1 is assumed.
    static void SetQuestLevelSource(std::function<int()> source);

    CustomerData();
    CustomerData(CSVReader reader, int questLevel);

    const Data* GetData(int type) const;
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<Data>& GetList() const { return list_; }
    // Adjusts one row for quest level L (earlier quests: more hearts when served,
    // fewer lost; later quests: bigger orders, dearer timeouts).
    static void order_Balance(Data& data, int L);

private:
    std::vector<Data> list_;
};

// ---------------------------------------------------------------- upgrades 1..7
class CoinRubyUpItem {
public:
    struct Data {
        int item_Type = 0;
        int item_Level = 0;
        int item_Icon = 0;
        int item_Name = 0;
        int item_Upcost = 0;
        int item_Upcost_Unit = 0;  // 0 money, 1 rubies, 2 quest
        int item_Stat1 = 0;
        int item_Requir = 0;  // kitchen level needed; 0 = none
    };
    static constexpr const char* kFile = "CoinRubyUpItemData";

    static CoinRubyUpItem& Singleton();
    CoinRubyUpItem();
    explicit CoinRubyUpItem(CSVReader reader);

    const Data* GetData(int type, int level) const;
    int GetCost(int type, int level) const;
    int GetCount(int type, int level) const;
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<Data>& GetList() const { return list_; }

private:
    std::vector<Data> list_;
};

// ---------------------------------------------------------------- mission items 8..10
class Mission_Item_Data {
public:
    struct Data {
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
    static constexpr const char* kFile = "MissionItemData";

    static Mission_Item_Data& Singleton();
    Mission_Item_Data();
    explicit Mission_Item_Data(CSVReader reader);

    const Data* GetData(int type, int level) const;
    int GetCost(int type, int level) const;
    int GetCount(int type, int level) const;
    // -1 when there is no row, or (a caller's slip) the mission number is not 0..2.
    int Get_Mission_Count(int type, int level, int mission_Number) const;
    int Get_Mission_Type(int type, int level, int mission_index) const;
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<Data>& GetList() const { return list_; }

private:
    std::vector<Data> list_;
};

// ---------------------------------------------------------------- buff shop 1..13
class AD_Buff_Data {
public:
    struct Data {
        int item_Type = 0;
        std::array<int, 3> item_Stat{};
    };
    static constexpr const char* kFile = "ADBuffData";

    static AD_Buff_Data& Singleton();
    AD_Buff_Data();
    explicit AD_Buff_Data(CSVReader reader);

    const Data* GetData(int type) const;
    // -1 when there is no row or the index is not 0..2.
    int Get_Stat(int type, int index) const;
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<Data>& GetList() const { return list_; }

private:
    std::vector<Data> list_;
};

}  // namespace Data
