/*
 * Follows table data from sealed file or plain text through rows to the game's table classes and
 * the start-up check. The first tests feed short headerless texts to the tables to pin lookups,
 * defaults and balancing; the later ones pack records, damage them and load them from a bundle.
 * Tests on TableWorld put files into a temporary data folder, and they must do so before a table
 * is first read, or call Forget in between. Bad input is expected to give an empty table and a log
 * line, which the check then reports by table name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "TableFixture.h"
#include "data/GameplayTables.h"
#include "data/PackedTable.h"
#include "data/ProgressionTables.h"
#include "data/TableSchema.h"
#include "data/Validation.h"

using namespace Data;

namespace {
// This text has no header, so cells are taken by position in file order, unlike the sources that
// the build reads by column name.
CSVReader Rows(const char* text) { return CSVReader::LoadFromString(text); }
}  // namespace

TEST(CustomerData, ReadsFileOrderAndBalancesByQuestLevel) {
    // type, quest gate, temple, cool-down, patience, order type, min, max, -time, +time, buff, up, down,
    // bonus meat
    const char* guest = "3,5,-1,4.5,18,2,1,3,1,2,1102,2,3,100\n";
    // The quests sit on both sides of the steps in the balance. The row has up 2, down 3 and at
    // most 3 orders: quest 10 adds 10 to up and takes 5 from down (12 and -2), quest 11 only 8 and
    // 4 (10 and -1). From quest 51 up is left as written while down and the largest order grow, to
    // 3 + 9 = 12 and 3 + 5 = 8 at quest 400.
    struct Case {
        int quest;
        float up, down;
        int max;
    } cases[] = {
        {1, 12, -2, 3}, {10, 12, -2, 3}, {11, 10, -1, 3}, {30, 8, 0, 3},   {50, 4, 2, 3},
        {51, 2, 4, 4},  {99, 2, 4, 4},   {100, 2, 6, 5},  {399, 2, 10, 7}, {400, 2, 12, 8},
    };
    for (const auto& c : cases) {
        CustomerData t(Rows(guest), c.quest);
        const auto* d = t.GetData(3);
        ASSERT_NE(d, nullptr);
        EXPECT_FLOAT_EQ(d->repueUpPoint, c.up) << "quest " << c.quest;
        EXPECT_FLOAT_EQ(d->repueDownPoint, c.down) << "quest " << c.quest;
        EXPECT_EQ(d->orderCountMax, c.max) << "quest " << c.quest;
        EXPECT_EQ(d->orderCountMin, 1);
    }
    // These fields are the same at every quest level, so one level is enough to show that each
    // cell lands in its own field.
    CustomerData t(Rows(guest), 60);
    const auto& d = *t.GetData(3);
    EXPECT_EQ(d.guest_Spawn_QuestLevel, 5);
    EXPECT_EQ(d.temple_Level, -1);
    EXPECT_FLOAT_EQ(d.spawnCooldTime, 4.5f);
    EXPECT_FLOAT_EQ(d.waitTime, 18);
    EXPECT_EQ(d.orderType, 2);
    EXPECT_EQ(d.minus_Time, 1);
    EXPECT_EQ(d.plus_Time, 2);
    EXPECT_EQ(d.buffCode, 1102);
    EXPECT_EQ(d.returnMeatCount, 100);

    // A guest worth no hearts stays at zero however early the quest.
    EXPECT_FLOAT_EQ(CustomerData(Rows("11,1,-1,9,9,0,1,1,0,0,1001,0,6,0"), 1).GetData(11)->repueUpPoint, 0);
}

TEST(Tables, FirstRowWinsAndMissingRowsAnswerMinusOne) {
    // The first two cells are the key. (2, 0) is there twice with costs 500 and 999, and the later
    // row must not replace the first.
    CoinRubyUpItem up(Rows("2,0,0,1,500,0,1,0\n2,0,9,9,999,0,9,9\n2,30,0,4,0,0,6,0\n"));
    EXPECT_EQ(up.GetCost(2, 0), 500);
    EXPECT_EQ(up.GetCount(2, 0), 1);
    EXPECT_EQ(up.GetCount(2, 30), 6);
    EXPECT_EQ(up.GetCount(2, 31), -1);
    EXPECT_EQ(up.GetCost(9, 0), -1);
    EXPECT_EQ(up.GetData(2, 31), nullptr);

    // The last six cells are three pairs of type and count: 5 and 8, 8 and 25, 9 and 4. Mission 1
    // therefore has count 25. The item's own count, 6, is the seventh cell.
    Mission_Item_Data mi(Rows("10,3,0,1,0,2,6,1,5,8,8,25,9,4\n10,3,0,1,0,2,0,0,1,1,1,1,1,1\n"));
    EXPECT_EQ(mi.GetCount(10, 3), 6);
    EXPECT_EQ(mi.Get_Mission_Type(10, 3, 0), 5);
    EXPECT_EQ(mi.Get_Mission_Count(10, 3, 0), 8);
    EXPECT_EQ(mi.Get_Mission_Count(10, 3, 1), 25);
    EXPECT_EQ(mi.Get_Mission_Count(10, 3, 2), 4);
    EXPECT_EQ(mi.Get_Mission_Count(10, 4, 0), -1);
    EXPECT_EQ(mi.Get_Mission_Type(10, 4, 0), -1);
    EXPECT_EQ(mi.Get_Mission_Count(10, 3, 3), -1);  // past the three missions

    // A row has three stats, numbered 0 to 2. A missing row and a stat number past the end both
    // answer -1, so a caller can't tell them apart.
    AD_Buff_Data buff(Rows("1,10,20,30\n1,0,0,0\n"));
    EXPECT_EQ(buff.Get_Stat(1, 2), 30);
    EXPECT_EQ(buff.Get_Stat(14, 0), -1);
    EXPECT_EQ(buff.Get_Stat(1, 3), -1);

    // The grade in the second cell is the key, not the item type in the first.
    NewMeatData meat(Rows("0,0,1,1,1300,9,30,3,2.5,2.5,4,5\n0,0,2,2,0,0,0,0,0,0,0,0\n"));
    const auto* g = meat.GetData(0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->meat_SellPrice, 30);
    EXPECT_EQ(g->meat_CookTime, (std::array<float, 4>{3, 2.5f, 2.5f, 4}));
    EXPECT_FLOAT_EQ(g->meat_ReverseTime, 5);
    EXPECT_EQ(meat.GetData(1), nullptr);

    QuestData quests(Rows("1,100,3,3,30,1\n1,200,1,1,1,1\n"));
    EXPECT_EQ(quests.GetData(1)->Quest_Type, 100);
    EXPECT_EQ(quests.GetData(2), nullptr);
    // Rows are found by the index they carry, not by their place in the file: the only row here
    // has index 4, so unit 0 is missing.
    Temple_Data temple(Rows("4,5,4,2,0,0,0,120000,10000,30,0,4\n"));
    EXPECT_EQ(temple.GetData(4)->tab_index, 4);
    EXPECT_EQ(temple.GetData(0), nullptr);
}

TEST(Tables, AShortRowRepeatsItsLastCell) {
    // The row ends at its fifth cell, 45, and the fields after it take that value rather than
    // zero. A cut row therefore gives believable numbers instead of an error.
    CoinRubyUpItem up(Rows("5,2,0,1,45"));
    const auto* d = up.GetData(5, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->item_Upcost, 45);
    EXPECT_EQ(d->item_Stat1, 45);
    EXPECT_EQ(d->item_Requir, 45);
}

using PassTrack = TableWorld;

TEST_F(PassTrack, StepsPagesAndReloading) {
    // getStep gives the first row whose pass_Point is above the value: 9 is below 10 and gives row
    // 1, while 10 has reached it and gives row 2. Past the last row, as with 30 or 500, it stays
    // on row 3.
    Pass_Data::Load(Rows("1,10,0,5,1,100\n2,20,0,5,1,100\n3,30,0,5,1,100\n"), Rows(""));
    struct Case {
        int value, id;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {29, 3}, {30, 3}, {500, 3}, {-5, 1}};
    for (auto c : cases) {
        const Pass_Data* p = Pass_Data::getStep(0, c.value);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pass_ID, c.id) << "points " << c.value;
    }
    EXPECT_EQ(Pass_Data::getStep(1, 0), nullptr);  // empty track: no row, no crash
    // There are only tracks 0 and 1; another number gives no row.
    EXPECT_EQ(Pass_Data::getStep(2, 0), nullptr);

    Pass_Data row;
    // A page holds ten ids counted from 1, so 10 is still on page 1 and 11 opens page 2.
    for (auto [id, tab] : {std::pair{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}}) {
        row.pass_ID = id;
        EXPECT_EQ(row.tab(), tab) << "pass_ID " << id;
    }

    PutTable("PassDaily", "1,10,0,5,1,100\n2,20,3,1,4,2\n");
    PutTable("PassQuest", "1,3,2,50,6,1\n");
    Pass_Data::Load();
    // The second Load must replace the rows, not add to them; if it added, the daily track would
    // have 4 rows instead of 2. The three rows loaded from text above have to go as well.
    Pass_Data::Load();
    ASSERT_EQ(Pass_Data::daily().size(), 2u);
    ASSERT_EQ(Pass_Data::quest().size(), 1u);
    EXPECT_EQ(Pass_Data::daily()[1].pass_Right_Reward_Count, 2);
    EXPECT_EQ(Pass_Data::quest()[0].pass_Right_Reward_Type, 6);
}

using Validate = TableWorld;

TEST_F(Validate, NamesTheTableAndWhatIsMissing) {
    // Everything missing: one line per table, each naming its file.
    auto all = ValidateAllTables();
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all[0], "NewMeatData: the table file is missing or damaged (no rows)");
    EXPECT_EQ(all[5], "QuestData: the table file is missing or damaged (no rows)");

    std::vector<std::string> out;
    // Missing numbers next to each other are joined into ranges. With quests 1, 2 and 5 present,
    // the gaps up to the last quest, 534, are 3-4 and 6-534.
    ValidateQuests(QuestData(Rows("1,100,3,3,30,1\n2,100,3,3,30,0\n5,100,3,3,30,1\n")), out);
    EXPECT_EQ(out, (std::vector<std::string>{"QuestData: no row for quest 3-4, 6-534",
                                             "QuestData: no speaker (Quest_Speaker below 1) for quest 2"}));

    out.clear();
    // None of the three guests can open the game: type 1 comes at quest 5, type 2 at quest 1 but
    // only with temple level 0, and type 4 at quest 2. Type 4 also has a smallest order of 3 above
    // its largest of 2.
    ValidateCustomers(CustomerData(Rows("1,5,-1,3,20,0,1,2,0,0,0,10,8,0\n2,1,0,3,20,0,1,2,0,0,0,10,8,0\n"
                                        "4,2,-1,3,20,0,3,2,0,0,0,10,8,0\n"),
                                   1),
                      out);
    EXPECT_EQ(out,
              (std::vector<std::string>{
                  "GuestData: no row for customer type 3, 5-9",
                  "GuestData: customer type 4 has no valid order (order sizes 1 or more, smallest first, "
                  "patience above 0)",
                  "GuestData: no customer comes at quest 1 without a temple"}));

    out.clear();
    // The second cook time is 5 and so is the burn time. Equal is already too late, because each
    // cook time must be below the burn time.
    ValidateMeat(NewMeatData(Rows("0,0,1,1,0,1,1,3,5,2,4,5\n")), out);
    EXPECT_EQ(out,
              (std::vector<std::string>{
                  "NewMeatData: no row for meat grade 1-40",
                  "NewMeatData: meat grade 0 burns before it can be turned (cook times must be positive and "
                  "below the burn time)"}));

    out.clear();
    std::vector<Pass_Data> track(3);
    track[0].pass_ID = 1, track[1].pass_ID = 2, track[2].pass_ID = 4;
    // The points rise as they should, so the ids and the number of rows are the only things left
    // to complain about.
    track[0].pass_Point = 1, track[1].pass_Point = 2, track[2].pass_Point = 3;
    ValidatePassTrack("PassQuest", track, out);
    EXPECT_EQ(out, (std::vector<std::string>{
                       "PassQuest: 3 rows do not fill whole pages of 10",
                       "PassQuest: row 3 has pass_ID 4 (the rows must be numbered 1, 2, 3 ... in order)"}));
}

namespace {
// Packed records of `source` (a header line and rows) for the table `spec`.
std::string Packed(const TableSpec& spec, const std::string& source) {
    // Problems in the source fail the calling test here, so that a typing error in its text isn't
    // taken for a packing error.
    auto t = ReadSource(spec, source, "test");
    EXPECT_EQ(t.problems, std::vector<std::string>{});
    return PackTable(spec, t.rows, t.values);
}
// The values need different widths: 10 fits one byte, -200 needs two, and 70000 and -2000000000
// need four.
const std::string kBuffs =
    "# item_Type,item_Stat0,item_Stat1,item_Stat2\n"
    "1,10,20,30\n2,-200,0,70000\n3,-2000000000,0,5\n";
}  // namespace

TEST(PackedRecords, EveryWidthReadsBackExactly) {
    // Constant, one-byte, two-byte and four-byte columns, negative values and floats.
    const auto& buffSpec = AD_Buff_Data::Spec();
    AD_Buff_Data buffs(RowsFromContent<AD_Buff_Data::Data>(buffSpec, Packed(buffSpec, kBuffs)));
    ASSERT_EQ(buffs.Count(), 3);
    EXPECT_EQ(buffs.GetData(2)->item_Stat, (std::array<int, 3>{-200, 0, 70000}));
    EXPECT_EQ(buffs.GetData(3)->item_Stat, (std::array<int, 3>{-2000000000, 0, 5}));
    EXPECT_EQ(buffs.Get_Stat(1, 0), 10);

    const auto& meatSpec = NewMeatData::Spec();
    NewMeatData meat(RowsFromContent<NewMeatData::Data>(
        meatSpec, Packed(meatSpec,
                         "# item_Type,meat_Lv,meat_Image,meat_Name,meat_Up_Cost,meat_BuyPrice,"
                         "meat_SellPrice,meat_CookTime0,meat_CookTime1,meat_CookTime2,meat_CookTime3,"
                         "meat_ReverseTime\n0,0,1,1,1300,9,30,3,2.5,2.5,4,5\n"
                         "0,1,1,1,1400,10,33,2.97,-0.25,1e-3,4.05,5\n")));
    // The two rows share item type 0 and differ in grade, so GetData(1) is the second row.
    ASSERT_NE(meat.GetData(1), nullptr);
    // The floats are compared with plain equality, without the tolerance of EXPECT_FLOAT_EQ,
    // because packing must not round them.
    EXPECT_EQ(meat.GetData(1)->meat_CookTime, (std::array<float, 4>{2.97f, -0.25f, 1e-3f, 4.05f}));
    EXPECT_EQ(meat.GetData(0)->meat_ReverseTime, 5.f);
    EXPECT_EQ(meat.GetData(1)->meat_Up_Cost, 1400);
}

TEST(PackedRecords, DamagedOrForeignRecordsAreRefusedWhole) {
    const auto& spec = AD_Buff_Data::Spec();
    const std::string good = Packed(spec, kBuffs);
    // The refusals below are expected, so they are kept off the error output. The switch is global
    // and has to be turned on again at the end for the tests that follow.
    engine::Log::SetStderr(false);
    std::vector<std::string> log;
    // The sink writes into the local log, so it must be removed before this test returns.
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) { log.emplace_back(l); });
    // Every cut of a good file, and a few bytes too many.
    for (size_t n = 5; n < good.size(); ++n)
        EXPECT_TRUE(RowsFromContent<AD_Buff_Data::Data>(spec, good.substr(0, n)).empty()) << "cut at " << n;
    EXPECT_TRUE(RowsFromContent<AD_Buff_Data::Data>(spec, good + "xy").empty());
    // A row count far beyond any table, with every column shared by all rows.
    std::string huge = good.substr(0, 5) + std::string("\xff\xff\xff\x7f", 4) + good.substr(9);
    EXPECT_TRUE(RowsFromContent<AD_Buff_Data::Data>(spec, huge).empty());
    // Records of another table lack this table's columns: no rows, and the log says which.
    log.clear();
    const std::string quests =
        Packed(QuestData::Spec(),
               "# Quest_Level,Quest_Type,Quest_Goal_Count,Reward_Item_Type,Reward_Count,"
               "Quest_Speaker\n1,100,3,3,30,1\n");
    EXPECT_TRUE(RowsFromContent<AD_Buff_Data::Data>(spec, quests).empty());
    EXPECT_EQ(log, (std::vector<std::string>{"Load fail : table ADBuffData has no column item_Type"}));
    // A plain table text is still read, cell by cell in file order.
    EXPECT_EQ(RowsFromContent<AD_Buff_Data::Data>(spec, "4,1,2\n")[0].item_Stat,
              (std::array<int, 3>{1, 2, 2}));
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
}

using TableBundle = TableWorld;

TEST_F(TableBundle, EveryTableComesFromItsOwnSealedLine) {
    PutBundle({{"ADBuffData", Packed(AD_Buff_Data::Spec(), kBuffs)},
               {"PassDaily", "1,10,0,5,1,100\n2,20,0,5,1,100\n"},  // a plain text line reads too
               {"QuestData", Packed(QuestData::Spec(),
                                    "# Quest_Level,Quest_Type,Quest_Goal_Count,"
                                    "Reward_Item_Type,Reward_Count,Quest_Speaker\n"
                                    "1,100,3,3,30,1\n2,200,3,3,30,1\n")}});
    // A table file of its own is not read while there is a bundle.
    PutTable("QuestData", "9,9,9,9,9,9\n");
    EXPECT_EQ(AD_Buff_Data::Singleton().Get_Stat(2, 2), 70000);
    EXPECT_EQ(QuestData::Singleton().Count(), 2);
    Pass_Data::Load();
    EXPECT_EQ(Pass_Data::daily().size(), 2u);
    // Cleared so that the comparison sees only what the missing table logs.
    log_.clear();
    EXPECT_EQ(Temple_Data::Singleton().Count(), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"Load fail : Data/Encrypt/Tables holds no TempleData"}));
}

TEST_F(TableBundle, ADamagedTableIsRefusedAndNamedWhileTheOthersLoad) {
    PutBundle({{"ADBuffData", Packed(AD_Buff_Data::Spec(), kBuffs)},
               {"QuestData", Packed(QuestData::Spec(),
                                    "# Quest_Level,Quest_Type,Quest_Goal_Count,"
                                    "Reward_Item_Type,Reward_Count,Quest_Speaker\n"
                                    "1,100,3,3,30,1\n")}});
    std::ifstream in(dir_ / "Data/Encrypt/Tables", std::ios::binary);
    std::string bundle((std::istreambuf_iterator<char>(in)), {});
    // A line of the bundle is the table's name, a space and its sealed text. The name and space
    // take 10 characters, so adding 20 lands ten characters into the sealed part and leaves the
    // name readable for the log.
    const size_t quest = bundle.find("QuestData ") + 20;
    bundle[quest] = bundle[quest] == 'A' ? 'B' : 'A';
    // The damaged bundle is written back before any table is asked for, so the first read already
    // meets it.
    PutFile("Tables", bundle);

    log_.clear();
    EXPECT_EQ(QuestData::Singleton().Count(), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"Load fail : QuestData in Data/Encrypt/Tables is damaged"}));
    EXPECT_EQ(AD_Buff_Data::Singleton().Count(), 3);
    auto problems = ValidateAllTables();
    auto has = [&](const std::string& p) {
        return std::find(problems.begin(), problems.end(), p) != problems.end();
    };
    EXPECT_TRUE(has("QuestData: the table file is missing or damaged (no rows)"));
    EXPECT_FALSE(has("ADBuffData: the table file is missing or damaged (no rows)"));
    // kBuffs holds rows 1 to 3 of the 13 the check wants. The complaint about 4-13 therefore shows
    // that the table did load beside the damaged one.
    EXPECT_TRUE(has("ADBuffData: no row for buff 4-13"));
}

TEST_F(TableBundle, AFileThatIsNoBundleGivesNoTablesAndNoCrash) {
    // The samples cover an empty file, a line without a valid name and sealed part, a known name
    // with nothing after it, and one followed by padding alone.
    for (const char* bytes : {"", "not a table file", "QuestData \n\n \x01\x02", "QuestData ====\n"}) {
        SCOPED_TRACE(bytes);
        PutFile("Tables", bytes);
        // Drops what was kept from the file before, so that each round reads its own bytes. The
        // tables are built fresh below for the same reason, as a singleton would keep its first
        // rows.
        TableFiles::Current().Forget();
        EXPECT_EQ(QuestData().Count(), 0);
        EXPECT_EQ(NewMeatData().Count(), 0);
    }
}

TEST_F(TableBundle, ABundleThatIsNoRegularFileIsPassedOverWithoutWaiting) {
    // Then the tables are read one file each, as in a folder without a bundle; a
    // pipe in its place must not block the start (nobody writes to it).
    const auto bundle = dir_ / "Data/Encrypt/Tables";
    PutTable("ADBuffData", "1,10,20,30\n");
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"directory", [&] { std::filesystem::create_directory(bundle); }},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(bundle.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous round left in the bundle's place; on the first round there is
        // nothing, which remove_all accepts.
        std::filesystem::remove_all(bundle);
        c.make();
        TableFiles::Current().Forget();
        // The value 30 is found only in the separate ADBuffData file, so getting it proves that
        // the bundle's place was passed over.
        EXPECT_EQ(AD_Buff_Data().Get_Stat(1, 2), 30);
    }
}
