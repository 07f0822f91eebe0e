/*
 * Ties the quest, temple and pass tables to their schemas and answers lookups on them. Each schema
 * pairs column names with the fields they fill, and the loading helpers take it to build rows
 * either from the table's own file or from a reader passed in. The quest and temple tables load in
 * their constructors, whereas the pass tracks sit in a pair of lists that stay empty until Load
 * runs.
 */
#include "data/ProgressionTables.h"

#include "platform/engine/World.h"

namespace Data {

// ---------------------------------------------------------------- quests
const TableSpec& QuestData::Spec() {
    using C = Columns<Data>;
    // Built on the first call and then shared, so the returned reference stays valid. UnpackRows
    // finds packed columns by these strings, so changing one means changing the table too.
    static const TableSpec spec{
        kFile,
        sizeof(Data),
        {C::Of("Quest_Level", &Data::Quest_Level), C::Of("Quest_Type", &Data::Quest_Type),
         C::Of("Quest_Goal_Count", &Data::Quest_Goal_Count),
         C::Of("Reward_Item_Type", &Data::Reward_Item_Type), C::Of("Reward_Count", &Data::Reward_Count),
         C::Of("Quest_Speaker", &Data::Quest_Speaker)}};
    return spec;
}
QuestData::QuestData() : Table(ReadRows<Data>(Spec())) {}
QuestData::QuestData(CSVReader reader) : Table(RowsFromText<Data>(Spec(), std::move(reader))) {}
// Matches the Quest_Level column, not a position in the list.
const QuestData::Data* QuestData::GetData(int nIndex) const {
    return First([&](const Data& d) { return d.Quest_Level == nIndex; });
}

// ---------------------------------------------------------------- temple
const TableSpec& Temple_Data::Spec() {
    using C = Columns<Data>;
    static const TableSpec spec{kFile,
                                sizeof(Data),
                                {C::Of("index", &Data::index), C::Of("code", &Data::code),
                                 C::Of("child", &Data::child), C::Of("plus_Time", &Data::plus_Time),
                                 C::Of("stat", &Data::stat), C::Of("stat_Point", &Data::stat_Point),
                                 C::Of("unit", &Data::unit), C::Of("open_Cost", &Data::open_Cost),
                                 C::Of("up_Cost", &Data::up_Cost), C::Of("build_Time", &Data::build_Time),
                                 C::Of("tab", &Data::tab), C::Of("tab_index", &Data::tab_index)}};
    return spec;
}
Temple_Data::Temple_Data() : Table(ReadRows<Data>(Spec())) {}
Temple_Data::Temple_Data(CSVReader reader) : Table(RowsFromText<Data>(Spec(), std::move(reader))) {}
const Temple_Data::Data* Temple_Data::GetData(int index) const {
    return First([&](const Data& d) { return d.index == index; });
}

// ---------------------------------------------------------------- pass tracks
namespace {
struct PassLists {
    std::vector<Pass_Data> daily, quest;
};
// The lists belong to the current world, not to Pass_Data itself, so every access goes through
// here.
PassLists& Lists() { return engine::World::Current().Singleton<PassLists>(); }

// One column list serves both tracks. Its order matters to Init, which takes a row's cells in this
// sequence.
std::vector<ColumnSpec> PassColumns() {
    using C = Columns<Pass_Data>;
    return {C::Of("pass_ID", &Pass_Data::pass_ID),
            C::Of("pass_Point", &Pass_Data::pass_Point),
            C::Of("pass_Left_Reward_Type", &Pass_Data::pass_Left_Reward_Type),
            C::Of("pass_Left_Reward_Count", &Pass_Data::pass_Left_Reward_Count),
            C::Of("pass_Right_Reward_Type", &Pass_Data::pass_Right_Reward_Type),
            C::Of("pass_Right_Reward_Count", &Pass_Data::pass_Right_Reward_Count)};
}
}  // namespace

const TableSpec& Pass_Data::DailySpec() {
    static const TableSpec spec{kDailyFile, sizeof(Pass_Data), PassColumns()};
    return spec;
}
const TableSpec& Pass_Data::QuestSpec() {
    static const TableSpec spec{kQuestFile, sizeof(Pass_Data), PassColumns()};
    return spec;
}

// Reads one int per column. DailySpec serves quest rows too, since both specs share PassColumns.
void Pass_Data::Init(CSVReader::Row& row) {
    for (const ColumnSpec& c : DailySpec().columns) {
        const int v = row.IntValue();
        PutCell(this, c, static_cast<std::uint32_t>(v));
    }
}

std::vector<Pass_Data>& Pass_Data::daily() { return Lists().daily; }
std::vector<Pass_Data>& Pass_Data::quest() { return Lists().quest; }

// Both tables are read before either list is replaced.
void Pass_Data::Load() { Load(ReadRows<Pass_Data>(DailySpec()), ReadRows<Pass_Data>(QuestSpec())); }
void Pass_Data::Load(CSVReader dailyRows, CSVReader questRows) {
    Load(RowsFromText<Pass_Data>(DailySpec(), std::move(dailyRows)),
         RowsFromText<Pass_Data>(QuestSpec(), std::move(questRows)));
}
// Pointers that getStep gave out earlier point into the old rows, so they must not be kept across
// a Load.
void Pass_Data::Load(std::vector<Pass_Data> dailyRows, std::vector<Pass_Data> questRows) {
    // Replaced, never appended: the lobby reloads on every visit to its shop page.
    Lists().daily = std::move(dailyRows);
    Lists().quest = std::move(questRows);
}

// Finds the step a player with value points is working towards; type 0 is the daily track, 1 the
// quest track. With steps at 10, 20 and 30, value 5 gives the first and value 10 the second, as a
// step must exceed value. This needs rows in rising pass_Point order.
const Pass_Data* Pass_Data::getStep(int type, int value) {
    if (type != 0 && type != 1) return nullptr;
    const auto& track = type == 0 ? daily() : quest();
    if (track.empty()) return nullptr;
    for (const Pass_Data& p : track)
        if (p.pass_Point > value) return &p;
    // Past the final step the last row is returned, so null means only an unknown type or an empty
    // track.
    return &track.back();
}

}  // namespace Data
