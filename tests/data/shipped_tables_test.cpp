// The tables the build ships: each decodes back to exactly its CSV source, all of
// them pass the start-up check, and the content keeps the promises other parts of
// the game are built on (every guest buff has a guest, every reward kind occurs…).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "BuildConfig.h"
#include "TableFixture.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "data/PackedTable.h"
#include "data/ProgressionTables.h"
#include "data/TableSchema.h"
#include "data/Validation.h"

using namespace Data;

namespace {
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
const std::filesystem::path kSources = ZINDORRA_TABLE_SOURCES;
const std::filesystem::path kGenerated = ZINDORRA_GENERATED_TABLES;
}  // namespace

TEST(ShippedTables, EveryTableInTheBundleHoldsExactlyItsSource) {
    const std::string bundle = Slurp(kGenerated / "Data/Encrypt" / std::string(kBundleFile));
    ASSERT_FALSE(bundle.empty());
    const auto entries = SplitBundle(bundle);
    ASSERT_EQ(entries.size(), AllTableSpecs().size());
    TableCipher gate(build::kTableKey);
    for (size_t i = 0; i < entries.size(); ++i) {
        const TableSpec& spec = AllTableSpecs()[i];
        SCOPED_TRACE(spec.file);
        EXPECT_EQ(entries[i].name, spec.file);
        const SourceTable source =
            ReadSource(spec, Slurp(kSources / (std::string(spec.file) + ".csv")), spec.file);
        ASSERT_EQ(source.problems, std::vector<std::string>{});
        ASSERT_GT(source.rows, 0);
        auto content = gate.Open(entries[i].sealed);
        ASSERT_TRUE(content) << "the build's table bundle is stale or damaged";
        ASSERT_TRUE(IsPacked(*content));
        // Every cell, bit for bit, through the same fill the game uses.
        const auto rows = UnpackRawRows(spec, *content);
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->count, source.rows);
        for (int r = 0; r < rows->count; ++r)
            for (size_t c = 0; c < spec.columns.size(); ++c)
                ASSERT_EQ(GetCell(rows->row(r), spec.columns[c]),
                          source.values[size_t(r) * spec.columns.size() + c])
                    << "row " << r + 1 << " column " << spec.columns[c].name;
    }
}

class ShippedWorld : public TableWorld {
protected:
    void SetUp() override {
        TableWorld::SetUp();
        world_->resources.AddRoot(kGenerated.string(), true);
        CustomerData::SetQuestLevelSource([] { return 1; });
    }
};

TEST_F(ShippedWorld, PassTheStartUpCheckWithoutFixingTheGuestBalance) {
    int questLevel = 1;
    CustomerData::SetQuestLevelSource([&] { return questLevel; });
    EXPECT_EQ(ValidateAllTables(), std::vector<std::string>{});
    // The save record is read after the check; the guests follow its quest level.
    questLevel = 400;
    const auto* trex = CustomerData::Singleton().GetData(8);
    ASSERT_NE(trex, nullptr);
    EXPECT_EQ(
        trex->orderCountMax,
        CustomerData(ReadRows<CustomerData::Data>(CustomerData::Spec()), 1).GetData(8)->orderCountMax + 5);
}

TEST_F(ShippedWorld, ContentKeepsItsPromises) {
    const auto& guests = CustomerData::Singleton();
    std::set<int> buffs, bonusMeat;
    for (const auto& g : guests.GetList()) {
        buffs.insert(g.buffCode);
        bonusMeat.insert(g.returnMeatCount == 0 || g.returnMeatCount == 100 || g.returnMeatCount == 200 ||
                                 g.returnMeatCount == 300
                             ? g.returnMeatCount
                             : -1);
        // Timeouts must never give hearts, even with the early-quest balance.
        EXPECT_GE(g.repueDownPoint, 0) << "type " << g.type;
    }
    EXPECT_GE(guests.Count(), 14);
    for (int code : {0, 1001, 1102, 1201, 1300, 1500, 1700, 1810, 1900, 2000})
        EXPECT_TRUE(buffs.count(code)) << "no guest carries buff " << code;
    EXPECT_EQ(bonusMeat, (std::set<int>{-1, 0, 100, 200, 300}));
    // The twins' train is made of type 9; it ends only through twins-coded guests.
    EXPECT_EQ(guests.GetData(9)->buffCode, 1500);

    std::set<int> rewards, families;
    for (const auto& q : QuestData::Singleton().GetList()) {
        rewards.insert(q.Reward_Item_Type);
        families.insert(q.Quest_Type < 200 ? 100 : q.Quest_Type / 100 * 100);
        if (q.Quest_Type != 1300) {  // "build unit 0" is a goal of 0
            EXPECT_GT(q.Quest_Goal_Count, 0) << "quest " << q.Quest_Level;
        }
        EXPECT_GE(q.Quest_Speaker, 1) << "quest " << q.Quest_Level;
    }
    EXPECT_EQ(rewards, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(families, (std::set<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300,
                                       1400, 1500}));

    std::set<std::pair<int, int>> slots;
    for (const auto& u : Temple_Data::Singleton().GetList()) slots.insert({u.tab, u.tab_index});
    EXPECT_EQ(slots.size(), 20u) << "two temple units share a slot of the level screen";

    Pass_Data::Load();
    for (const auto* track : {&Pass_Data::daily(), &Pass_Data::quest()}) {
        std::set<int> types;
        for (const auto& p : *track) types.insert({p.pass_Left_Reward_Type, p.pass_Right_Reward_Type});
        EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_GE(track->size(), 30u);
    }
    // The two tracks share the page buttons.
    EXPECT_EQ(Pass_Data::daily().size(), Pass_Data::quest().size());
    // Quests only ask for what the player can have by then: guests that come at that
    // quest (with their temple unit built by an earlier quest), temple features after
    // the quest that builds them, item levels within the maximum.
    std::map<int, int> unitBuiltAt;  // unit -> quest that asks to build it
    for (const auto& q : QuestData::Singleton().GetList())
        if (q.Quest_Type == 1300) unitBuiltAt.emplace(q.Quest_Goal_Count, q.Quest_Level);
    ASSERT_EQ(unitBuiltAt.size(), 20u);
    auto builtBefore = [&](int unit, int quest) {
        return unitBuiltAt.count(unit) && unitBuiltAt[unit] < quest;
    };
    for (const auto& q : QuestData::Singleton().GetList()) {
        SCOPED_TRACE("quest " + std::to_string(q.Quest_Level) + " code " + std::to_string(q.Quest_Type));
        const int c = q.Quest_Type, family = c < 200 ? 100 : c / 100 * 100;
        if ((family == 100 || family == 300 || family == 600 || family == 700) && c % 100 != 0) {
            const auto* g = guests.GetData(c % 100);
            ASSERT_NE(g, nullptr);
            EXPECT_LE(g->guest_Spawn_QuestLevel, q.Quest_Level);
            const int unit = g->temple_Level <= 8 ? 0 : g->temple_Level <= 18 ? 9 : 19;
            EXPECT_TRUE(g->temple_Level < 0 || builtBefore(unit, q.Quest_Level));
        }
        const bool unitLevel = c > 1300 && c < 1400;  // levels only once all 20 stand
        EXPECT_TRUE(!unitLevel || builtBefore(19, q.Quest_Level));
        EXPECT_TRUE(family != 1400 || builtBefore(4, q.Quest_Level));
        const int maxLevel = c == 201 ? GlobalDefine::Data_Define::meat_MaxLevel
                                      : GlobalDefine::Data_Define::MaxLevelOfItemType(c - 201);
        EXPECT_TRUE(c < 201 || c > 211 || q.Quest_Goal_Count <= maxLevel);
    }

    // The quest track counts quests done, so its last row must be reachable.
    ASSERT_FALSE(Pass_Data::quest().empty());
    EXPECT_LE(Pass_Data::quest().back().pass_Point, QuestData::kLastQuest - 1);
}
