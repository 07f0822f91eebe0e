#include "data/ProgressionTables.h"

#include "platform/engine/World.h"

namespace Data {

// ---------------------------------------------------------------- quests
QuestData& QuestData::Singleton() { return engine::World::Current().Singleton<QuestData>(); }
QuestData::QuestData() : QuestData(CSVReader::Load(kFile)) {}
QuestData::QuestData(CSVReader reader) {
    for (int k = 0; k < reader.Count(); ++k) {
        auto* row = reader.GetRow(k);
        Data d;
        d.Quest_Level = row->IntValue();
        d.Quest_Type = row->IntValue();
        d.Quest_Goal_Count = row->IntValue();
        d.Reward_Item_Type = row->IntValue();
        d.Reward_Count = row->IntValue();
        d.Quest_Speaker = row->IntValue();
        list_.push_back(d);
    }
}
const QuestData::Data* QuestData::GetData(int nIndex) const {
    for (const Data& d : list_)
        if (d.Quest_Level == nIndex) return &d;
    return nullptr;
}

// ---------------------------------------------------------------- temple
Temple_Data& Temple_Data::Singleton() { return engine::World::Current().Singleton<Temple_Data>(); }
Temple_Data::Temple_Data() : Temple_Data(CSVReader::Load(kFile)) {}
Temple_Data::Temple_Data(CSVReader reader) {
    for (int k = 0; k < reader.Count(); ++k) {
        auto* row = reader.GetRow(k);
        Data d;
        d.index = row->IntValue();
        d.code = row->IntValue();
        d.child = row->IntValue();
        d.plus_Time = row->IntValue();
        d.stat = row->IntValue();
        d.stat_Point = row->IntValue();
        d.unit = row->IntValue();
        d.open_Cost = row->IntValue();
        d.up_Cost = row->IntValue();
        d.build_Time = row->IntValue();
        d.tab = row->IntValue();
        d.tab_index = row->IntValue();
        list_.push_back(d);
    }
}
const Temple_Data::Data* Temple_Data::GetData(int index) const {
    for (const Data& d : list_)
        if (d.index == index) return &d;
    return nullptr;
}

// ---------------------------------------------------------------- pass tracks
namespace {
struct PassLists {
    std::vector<Pass_Data> daily, quest;
};
PassLists& Lists() { return engine::World::Current().Singleton<PassLists>(); }

std::vector<Pass_Data> ReadTrack(CSVReader reader) {
    std::vector<Pass_Data> out;
    for (int k = 0; k < reader.Count(); ++k) {
        Pass_Data p;
        p.Init(*reader.GetRow(k));
        out.push_back(p);
    }
    return out;
}
}  // namespace

void Pass_Data::Init(CSVReader::Row& row) {
    pass_ID = row.IntValue();
    pass_Point = row.IntValue();
    pass_Left_Reward_Type = row.IntValue();
    pass_Left_Reward_Count = row.IntValue();
    pass_Right_Reward_Type = row.IntValue();
    pass_Right_Reward_Count = row.IntValue();
}

std::vector<Pass_Data>& Pass_Data::daily() { return Lists().daily; }
std::vector<Pass_Data>& Pass_Data::quest() { return Lists().quest; }

void Pass_Data::Load() { Load(CSVReader::Load(kDailyFile), CSVReader::Load(kQuestFile)); }
void Pass_Data::Load(CSVReader dailyRows, CSVReader questRows) {
    // Replaced, never appended: the lobby reloads on every visit to its shop page.
    Lists().daily = ReadTrack(std::move(dailyRows));
    Lists().quest = ReadTrack(std::move(questRows));
}

const Pass_Data* Pass_Data::getStep(int type, int value) {
    if (type != 0 && type != 1) return nullptr;
    const auto& track = type == 0 ? daily() : quest();
    if (track.empty()) return nullptr;
    for (const Pass_Data& p : track)
        if (p.pass_Point > value) return &p;
    return &track.back();
}

}  // namespace Data
