/*
 * Fills the gameplay tables with typed rows and answers lookups by key. A table's Spec pairs
 * column names with struct fields, and both of its constructors, the one that reads the file and
 * the one that takes a CSVReader, go through that same Spec. The guest table does one step more:
 * it shifts its rows to the current quest level while it is built, so the level source has to be
 * set before that.
 */
#include "data/GameplayTables.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Data {
namespace {

// Where CustomerData reads the quest level; kept per world so each test world
// starts unset.
struct QuestLevelHook {
    // Empty until SetQuestLevelSource runs in this world; CurrentQuestLevel tests for that.
    std::function<int()> source;
};

// The eight columns the upgrade and mission-item tables share, in file order.
template <class R>
std::vector<ColumnSpec> ItemColumns() {
    using C = Columns<R>;
    // A template because the two row structs are separate types, each with its own member
    // pointers. Mission_Item_Data appends its mission columns after these eight.
    return {C::Of("item_Type", &R::item_Type),     C::Of("item_Level", &R::item_Level),
            C::Of("item_Icon", &R::item_Icon),     C::Of("item_Name", &R::item_Name),
            C::Of("item_Upcost", &R::item_Upcost), C::Of("item_Upcost_Unit", &R::item_Upcost_Unit),
            C::Of("item_Stat1", &R::item_Stat1),   C::Of("item_Requir", &R::item_Requir)};
}

}  // namespace

// ---------------------------------------------------------------- meat grades
const TableSpec& NewMeatData::Spec() {
    using C = Columns<Data>;
    // Built on the first call and shared afterwards. The four cook time columns fill one array;
    // the last argument of Of is the slot.
    static const TableSpec spec{
        kFile,
        sizeof(Data),
        {C::Of("item_Type", &Data::item_Type), C::Of("meat_Lv", &Data::meat_Lv),
         C::Of("meat_Image", &Data::meat_Image), C::Of("meat_Name", &Data::meat_Name),
         C::Of("meat_Up_Cost", &Data::meat_Up_Cost), C::Of("meat_BuyPrice", &Data::meat_BuyPrice),
         C::Of("meat_SellPrice", &Data::meat_SellPrice), C::Of("meat_CookTime0", &Data::meat_CookTime, 0),
         C::Of("meat_CookTime1", &Data::meat_CookTime, 1), C::Of("meat_CookTime2", &Data::meat_CookTime, 2),
         C::Of("meat_CookTime3", &Data::meat_CookTime, 3),
         C::Of("meat_ReverseTime", &Data::meat_ReverseTime)}};
    return spec;
}
NewMeatData::NewMeatData() : Table(ReadRows<Data>(Spec())) {}
NewMeatData::NewMeatData(CSVReader reader) : Table(RowsFromText<Data>(Spec(), std::move(reader))) {}
const NewMeatData::Data* NewMeatData::GetData(int meat_Lv) const {
    return First([&](const Data& d) { return d.meat_Lv == meat_Lv; });
}

// ---------------------------------------------------------------- customers
const TableSpec& CustomerData::Spec() {
    using C = Columns<Data>;
    // File order differs from the field order: the temple gate, cool-down and
    // patience come right after the quest gate.
    static const TableSpec spec{
        kFile,
        sizeof(Data),
        {C::Of("type", &Data::type), C::Of("guest_Spawn_QuestLevel", &Data::guest_Spawn_QuestLevel),
         C::Of("temple_Level", &Data::temple_Level), C::Of("spawnCooldTime", &Data::spawnCooldTime),
         C::Of("waitTime", &Data::waitTime), C::Of("orderType", &Data::orderType),
         C::Of("orderCountMin", &Data::orderCountMin), C::Of("orderCountMax", &Data::orderCountMax),
         C::Of("minus_Time", &Data::minus_Time), C::Of("plus_Time", &Data::plus_Time),
         C::Of("buffCode", &Data::buffCode), C::Of("repueUpPoint", &Data::repueUpPoint),
         C::Of("repueDownPoint", &Data::repueDownPoint), C::Of("returnMeatCount", &Data::returnMeatCount)}};
    return spec;
}

// Stores the source in the world that is current at the call. The guest table asks for the level
// once, in its constructor, so a source set later does not change a table that already exists.
void CustomerData::SetQuestLevelSource(std::function<int()> source) {
    engine::World::Current().Singleton<QuestLevelHook>().source = std::move(source);
}

static int CurrentQuestLevel() {
    auto& hook = engine::World::Current().Singleton<QuestLevelHook>();
    // Calling an empty std::function would throw, so an unset source counts as level 1, which
    // falls in the first balance step.
    if (!hook.source) {
        engine::Log::Warning("===> guest table balanced for quest 1: no quest level source was set");
        return 1;
    }
    return hook.source();
}

CustomerData::CustomerData() : CustomerData(ReadRows<Data>(Spec()), CurrentQuestLevel()) {}
CustomerData::CustomerData(CSVReader reader, int questLevel)
    : CustomerData(RowsFromText<Data>(Spec(), std::move(reader)), questLevel) {}
// The rows are changed in place and the original numbers are not kept, so the balance must run
// once per load; a second pass would add the step again. balancedFor_ records the level used.
CustomerData::CustomerData(std::vector<Data> rows, int questLevel)
    : Table(std::move(rows)), balancedFor_(questLevel) {
    for (Data& d : list_) order_Balance(d, questLevel);
}

// Adds one step's amounts to the row, chosen by quest level L. Level 25 takes the step up to 30: 6
// more hearts gained, 3 fewer lost, orders unchanged.
void CustomerData::order_Balance(Data& data, int L) {
    struct Step {
        int upTo;
        float up, down;
        int order;
    };
    // The first step whose upTo reaches L wins, so the rows must stay in rising order. The bounds
    // are inclusive: level 50 still gets +2 and -1, level 51 gets 0, +1 and one more order.
    static constexpr Step kSteps[] = {
        {10, 10, -5, 0}, {20, 8, -4, 0}, {30, 6, -3, 0}, {40, 4, -2, 0}, {50, 2, -1, 0},
        {99, 0, 1, 1},   {199, 0, 3, 2}, {299, 0, 5, 3}, {399, 0, 7, 4},
    };
    // Stays in force when the loop finds no step.
    Step s{0, 0, 9, 5};  // 400 and above
    for (const Step& k : kSteps)
        if (L <= k.upTo) {
            s = k;
            break;
        }
    if (data.repueUpPoint != 0) data.repueUpPoint += s.up;  // a guest worth no hearts stays at 0
    // Unlike the gain above, this also applies to a row that holds 0: at level 400 it becomes 9.
    data.repueDownPoint += s.down;
    // Only the upper bound grows, so the range widens: at level 150 an order of 1 to 2 becomes 1
    // to 4.
    data.orderCountMax += s.order;
}

const CustomerData::Data* CustomerData::GetData(int type) const {
    return First([&](const Data& d) { return d.type == type; });
}

// ---------------------------------------------------------------- upgrades
const TableSpec& CoinRubyUpItem::Spec() {
    static const TableSpec spec{kFile, sizeof(Data), ItemColumns<Data>()};
    return spec;
}
CoinRubyUpItem::CoinRubyUpItem() : ItemTable(ReadRows<Data>(Spec())) {}
CoinRubyUpItem::CoinRubyUpItem(CSVReader reader) : ItemTable(RowsFromText<Data>(Spec(), std::move(reader))) {}

// ---------------------------------------------------------------- mission items
const TableSpec& Mission_Item_Data::Spec() {
    using C = Columns<Data>;
    // The lambda lets the list be extended by a loop before it becomes const, and runs only once.
    static const TableSpec spec = [] {
        TableSpec s{kFile, sizeof(Data), ItemColumns<Data>()};
        // Each mission's type, then its count.
        static const char* kNames[3][2] = {{"mission0_Type", "mission0_Count"},
                                           {"mission1_Type", "mission1_Count"},
                                           {"mission2_Type", "mission2_Count"}};
        // Type and count must be pushed in turn to match the file: the six columns follow the
        // shared eight, fourteen in all.
        for (size_t m = 0; m < 3; ++m) {
            s.columns.push_back(C::Of(kNames[m][0], &Data::item_Mission_Type, m));
            s.columns.push_back(C::Of(kNames[m][1], &Data::item_Mission_Count, m));
        }
        return s;
    }();
    return spec;
}
Mission_Item_Data::Mission_Item_Data() : ItemTable(ReadRows<Data>(Spec())) {}
Mission_Item_Data::Mission_Item_Data(CSVReader reader)
    : ItemTable(RowsFromText<Data>(Spec(), std::move(reader))) {}
int Mission_Item_Data::Get_Mission_Count(int type, int level, int mission_Number) const {
    const Data* d = GetData(type, level);
    // Guards the three-slot array. -1 means no such row or a mission number outside 0 to 2, which
    // keeps it apart from a count of 0.
    if (!d || mission_Number < 0 || mission_Number > 2) return -1;
    return d->item_Mission_Count[mission_Number];
}
// Takes the same 0 to 2 index as Get_Mission_Count, so one index reads a mission's type and its
// count.
int Mission_Item_Data::Get_Mission_Type(int type, int level, int mission_index) const {
    const Data* d = GetData(type, level);
    if (!d || mission_index < 0 || mission_index > 2) return -1;
    return d->item_Mission_Type[mission_index];
}

// ---------------------------------------------------------------- buff shop
const TableSpec& AD_Buff_Data::Spec() {
    using C = Columns<Data>;
    static const TableSpec spec{
        kFile,
        sizeof(Data),
        {C::Of("item_Type", &Data::item_Type), C::Of("item_Stat0", &Data::item_Stat, 0),
         C::Of("item_Stat1", &Data::item_Stat, 1), C::Of("item_Stat2", &Data::item_Stat, 2)}};
    return spec;
}
AD_Buff_Data::AD_Buff_Data() : Table(ReadRows<Data>(Spec())) {}
AD_Buff_Data::AD_Buff_Data(CSVReader reader) : Table(RowsFromText<Data>(Spec(), std::move(reader))) {}
const AD_Buff_Data::Data* AD_Buff_Data::GetData(int type) const {
    return First([&](const Data& d) { return d.item_Type == type; });
}
int AD_Buff_Data::Get_Stat(int type, int index) const {
    const Data* d = GetData(type);
    // Stats are numbered from 0, as in the column names; an unknown type or another index gives
    // -1.
    if (!d || index < 0 || index > 2) return -1;
    return d->item_Stat[index];
}

}  // namespace Data
