#include "data/TableSchema.h"

#include "data/CSVReader.h"

namespace Data {
namespace {
constexpr ColumnKind I = ColumnKind::Int;
constexpr ColumnKind F = ColumnKind::Float;

template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(++number, line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

bool IsComment(std::string_view line) { return !line.empty() && line.front() == '#'; }
}  // namespace

const std::vector<TableSpec>& AllTableSpecs() {
    static const std::vector<TableSpec> kSpecs = {
        {"NewMeatData",
         {{"item_Type", I},
          {"meat_Lv", I},
          {"meat_Image", I},
          {"meat_Name", I},
          {"meat_Up_Cost", I},
          {"meat_BuyPrice", I},
          {"meat_SellPrice", I},
          {"meat_CookTime[0]", F},
          {"meat_CookTime[1]", F},
          {"meat_CookTime[2]", F},
          {"meat_CookTime[3]", F},
          {"meat_ReverseTime", F}}},
        {"GuestData",
         {{"type", I},
          {"guest_Spawn_QuestLevel", I},
          {"temple_Level", I},
          {"spawnCooldTime", F},
          {"waitTime", F},
          {"orderType", I},
          {"orderCountMin", I},
          {"orderCountMax", I},
          {"minus_Time", I},
          {"plus_Time", I},
          {"buffCode", I},
          {"repueUpPoint", F},
          {"repueDownPoint", F},
          {"returnMeatCount", I}}},
        {"CoinRubyUpItemData",
         {{"item_Type", I},
          {"item_Level", I},
          {"item_Icon", I},
          {"item_Name", I},
          {"item_Upcost", I},
          {"item_Upcost_Unit", I},
          {"item_Stat1", I},
          {"item_Requir", I}}},
        {"MissionItemData",
         {{"item_Type", I},
          {"item_Level", I},
          {"item_Icon", I},
          {"item_Name", I},
          {"item_Upcost", I},
          {"item_Upcost_Unit", I},
          {"item_Stat1", I},
          {"item_Requir", I},
          {"item_Mission_Type[0]", I},
          {"item_Mission_Count[0]", I},
          {"item_Mission_Type[1]", I},
          {"item_Mission_Count[1]", I},
          {"item_Mission_Type[2]", I},
          {"item_Mission_Count[2]", I}}},
        {"ADBuffData", {{"item_Type", I}, {"item_Stat[0]", I}, {"item_Stat[1]", I}, {"item_Stat[2]", I}}},
        {"QuestData",
         {{"Quest_Level", I},
          {"Quest_Type", I},
          {"Quest_Goal_Count", I},
          {"Reward_Item_Type", I},
          {"Reward_Count", I},
          {"Quest_Speaker", I}}},
        {"TempleData",
         {{"index", I},
          {"code", I},
          {"child", I},
          {"plus_Time", I},
          {"stat", I},
          {"stat_Point", I},
          {"unit", I},
          {"open_Cost", I},
          {"up_Cost", I},
          {"build_Time", I},
          {"tab", I},
          {"tab_index", I}}},
        {"PassDaily",
         {{"pass_ID", I},
          {"pass_Point", I},
          {"pass_Left_Reward_Type", I},
          {"pass_Left_Reward_Count", I},
          {"pass_Right_Reward_Type", I},
          {"pass_Right_Reward_Count", I}}},
        {"PassQuest",
         {{"pass_ID", I},
          {"pass_Point", I},
          {"pass_Left_Reward_Type", I},
          {"pass_Left_Reward_Count", I},
          {"pass_Right_Reward_Type", I},
          {"pass_Right_Reward_Count", I}}},
    };
    return kSpecs;
}

const TableSpec* FindTableSpec(std::string_view file) {
    for (const auto& s : AllTableSpecs())
        if (file == s.file) return &s;
    return nullptr;
}

std::string TableTextFromSource(std::string_view source) {
    std::string out;
    ForEachLine(source, [&](int, std::string_view line) {
        if (line.empty() || IsComment(line)) return;
        out.append(line);
        out += '\n';
    });
    return out;
}

std::vector<std::string> CheckSource(const TableSpec& spec, std::string_view source,
                                     const std::string& where) {
    std::vector<std::string> problems;
    const size_t want = spec.columns.size();
    ForEachLine(source, [&](int number, std::string_view line) {
        if (line.empty() || IsComment(line)) return;
        const std::string at = where + ":" + std::to_string(number) + ":";
        std::vector<std::string_view> cells;
        size_t s = 0;
        while (true) {
            size_t e = line.find(',', s);
            cells.push_back(line.substr(s, e == std::string_view::npos ? std::string_view::npos : e - s));
            if (e == std::string_view::npos) break;
            s = e + 1;
        }
        if (cells.size() != want) {
            // The game would repeat the last cell for missing columns; in our own
            // sources that is always a slip.
            problems.push_back(at + std::to_string(cells.size() < want ? cells.size() + 1 : want + 1) +
                               ": row has " + std::to_string(cells.size()) + " cells, " + spec.file +
                               " needs " + std::to_string(want));
            return;
        }
        for (size_t c = 0; c < want; ++c) {
            const ColumnSpec& col = spec.columns[c];
            bool ok = col.kind == ColumnKind::Int ? ParseInt(cells[c]).has_value()
                                                  : ParseFloat(cells[c]).has_value();
            if (!ok)
                problems.push_back(
                    at + std::to_string(c + 1) + ": \"" + std::string(cells[c]) + "\" is not " +
                    (col.kind == ColumnKind::Int ? "a whole number" : "a number") + " (" + col.name + ")");
        }
    });
    return problems;
}

}  // namespace Data
