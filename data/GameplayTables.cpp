#include "data/GameplayTables.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Data {
namespace {

// Where CustomerData reads the quest level; kept per world so each test world
// starts unset.
struct QuestLevelHook {
    std::function<int()> source;
};

template <class Row, class Pred>
const Row* FindFirst(const std::vector<Row>& list, Pred pred) {
    for (const Row& r : list)
        if (pred(r)) return &r;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- meat grades
NewMeatData& NewMeatData::Singleton() { return engine::World::Current().Singleton<NewMeatData>(); }
NewMeatData::NewMeatData() : NewMeatData(CSVReader::Load(kFile)) {}
NewMeatData::NewMeatData(CSVReader reader) {
    for (int k = 0; k < reader.Count(); ++k) {
        auto* row = reader.GetRow(k);
        Data d;
        d.item_Type = row->IntValue();
        d.meat_Lv = row->IntValue();
        d.meat_Image = row->IntValue();
        d.meat_Name = row->IntValue();
        d.meat_Up_Cost = row->IntValue();
        d.meat_BuyPrice = row->IntValue();
        d.meat_SellPrice = row->IntValue();
        for (float& t : d.meat_CookTime) t = row->FloatValue();
        d.meat_ReverseTime = row->FloatValue();
        list_.push_back(d);
    }
}
const NewMeatData::Data* NewMeatData::GetData(int meat_Lv) const {
    return FindFirst(list_, [&](const Data& d) { return d.meat_Lv == meat_Lv; });
}

// ---------------------------------------------------------------- customers
CustomerData& CustomerData::Singleton() { return engine::World::Current().Singleton<CustomerData>(); }

void CustomerData::SetQuestLevelSource(std::function<int()> source) {
    engine::World::Current().Singleton<QuestLevelHook>().source = std::move(source);
}

static int CurrentQuestLevel() {
    auto& hook = engine::World::Current().Singleton<QuestLevelHook>();
    if (!hook.source) {
        engine::Log::Warning("===> guest table balanced for quest 1: no quest level source was set");
        return 1;
    }
    return hook.source();
}

CustomerData::CustomerData() : CustomerData(CSVReader::Load(kFile), CurrentQuestLevel()) {}
CustomerData::CustomerData(CSVReader reader, int questLevel) {
    for (int k = 0; k < reader.Count(); ++k) {
        auto* row = reader.GetRow(k);
        Data d;
        // File order differs from the field order: the temple gate, cool-down and
        // patience come right after the quest gate.
        d.type = row->IntValue();
        d.guest_Spawn_QuestLevel = row->IntValue();
        d.temple_Level = row->IntValue();
        d.spawnCooldTime = row->FloatValue();
        d.waitTime = row->FloatValue();
        d.orderType = row->IntValue();
        d.orderCountMin = row->IntValue();
        d.orderCountMax = row->IntValue();
        d.minus_Time = row->IntValue();
        d.plus_Time = row->IntValue();
        d.buffCode = row->IntValue();
        d.repueUpPoint = row->FloatValue();
        d.repueDownPoint = row->FloatValue();
        d.returnMeatCount = row->IntValue();
        order_Balance(d, questLevel);
        list_.push_back(d);
    }
}

void CustomerData::order_Balance(Data& data, int L) {
    struct Step {
        int upTo;
        float up, down;
        int order;
    };
    static constexpr Step kSteps[] = {
        {10, 10, -5, 0}, {20, 8, -4, 0}, {30, 6, -3, 0}, {40, 4, -2, 0}, {50, 2, -1, 0},
        {99, 0, 1, 1},   {199, 0, 3, 2}, {299, 0, 5, 3}, {399, 0, 7, 4},
    };
    Step s{0, 0, 9, 5};  // 400 and above
    for (const Step& k : kSteps)
        if (L <= k.upTo) {
            s = k;
            break;
        }
    if (data.repueUpPoint != 0) data.repueUpPoint += s.up;  // a guest worth no hearts stays at 0
    data.repueDownPoint += s.down;
    data.orderCountMax += s.order;
}

const CustomerData::Data* CustomerData::GetData(int type) const {
    return FindFirst(list_, [&](const Data& d) { return d.type == type; });
}

// ---------------------------------------------------------------- upgrades
namespace {
template <class D>
void ReadItemColumns(CSVReader::Row* row, D& d) {
    d.item_Type = row->IntValue();
    d.item_Level = row->IntValue();
    d.item_Icon = row->IntValue();
    d.item_Name = row->IntValue();
    d.item_Upcost = row->IntValue();
    d.item_Upcost_Unit = row->IntValue();
    d.item_Stat1 = row->IntValue();
    d.item_Requir = row->IntValue();
}
}  // namespace

CoinRubyUpItem& CoinRubyUpItem::Singleton() { return engine::World::Current().Singleton<CoinRubyUpItem>(); }
CoinRubyUpItem::CoinRubyUpItem() : CoinRubyUpItem(CSVReader::Load(kFile)) {}
CoinRubyUpItem::CoinRubyUpItem(CSVReader reader) {
    for (int k = 0; k < reader.Count(); ++k) {
        Data d;
        ReadItemColumns(reader.GetRow(k), d);
        list_.push_back(d);
    }
}
const CoinRubyUpItem::Data* CoinRubyUpItem::GetData(int type, int level) const {
    return FindFirst(list_, [&](const Data& d) { return d.item_Type == type && d.item_Level == level; });
}
int CoinRubyUpItem::GetCost(int type, int level) const {
    const Data* d = GetData(type, level);
    return d ? d->item_Upcost : -1;
}
int CoinRubyUpItem::GetCount(int type, int level) const {
    const Data* d = GetData(type, level);
    return d ? d->item_Stat1 : -1;
}

// ---------------------------------------------------------------- mission items
Mission_Item_Data& Mission_Item_Data::Singleton() {
    return engine::World::Current().Singleton<Mission_Item_Data>();
}
Mission_Item_Data::Mission_Item_Data() : Mission_Item_Data(CSVReader::Load(kFile)) {}
Mission_Item_Data::Mission_Item_Data(CSVReader reader) {
    for (int k = 0; k < reader.Count(); ++k) {
        auto* row = reader.GetRow(k);
        Data d;
        ReadItemColumns(row, d);
        for (int m = 0; m < 3; ++m) {
            d.item_Mission_Type[m] = row->IntValue();
            d.item_Mission_Count[m] = row->IntValue();
        }
        list_.push_back(d);
    }
}
const Mission_Item_Data::Data* Mission_Item_Data::GetData(int type, int level) const {
    return FindFirst(list_, [&](const Data& d) { return d.item_Type == type && d.item_Level == level; });
}
int Mission_Item_Data::GetCost(int type, int level) const {
    const Data* d = GetData(type, level);
    return d ? d->item_Upcost : -1;
}
int Mission_Item_Data::GetCount(int type, int level) const {
    const Data* d = GetData(type, level);
    return d ? d->item_Stat1 : -1;
}
int Mission_Item_Data::Get_Mission_Count(int type, int level, int mission_Number) const {
    const Data* d = GetData(type, level);
    if (!d || mission_Number < 0 || mission_Number > 2) return -1;
    return d->item_Mission_Count[mission_Number];
}
int Mission_Item_Data::Get_Mission_Type(int type, int level, int mission_index) const {
    const Data* d = GetData(type, level);
    if (!d || mission_index < 0 || mission_index > 2) return -1;
    return d->item_Mission_Type[mission_index];
}

// ---------------------------------------------------------------- buff shop
AD_Buff_Data& AD_Buff_Data::Singleton() { return engine::World::Current().Singleton<AD_Buff_Data>(); }
AD_Buff_Data::AD_Buff_Data() : AD_Buff_Data(CSVReader::Load(kFile)) {}
AD_Buff_Data::AD_Buff_Data(CSVReader reader) {
    for (int k = 0; k < reader.Count(); ++k) {
        auto* row = reader.GetRow(k);
        Data d;
        d.item_Type = row->IntValue();
        for (int& v : d.item_Stat) v = row->IntValue();
        list_.push_back(d);
    }
}
const AD_Buff_Data::Data* AD_Buff_Data::GetData(int type) const {
    return FindFirst(list_, [&](const Data& d) { return d.item_Type == type; });
}
int AD_Buff_Data::Get_Stat(int type, int index) const {
    const Data* d = GetData(type);
    if (!d || index < 0 || index > 2) return -1;
    return d->item_Stat[index];
}

}  // namespace Data
