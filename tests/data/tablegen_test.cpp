// tablegen as the build runs it: refusals name file, line and column; --decode
// gives the CSV back and refuses a damaged file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/GameplayTables.h"
#include "data/PackedTable.h"
#include "data/Security.h"
#include "data/TableSchema.h"

namespace fs = std::filesystem;

namespace {
// The code is -1 when the shell could not be started or the tool did not exit normally, so it
// can't be mistaken for the tool's own 0, 1 or 2.
struct ToolRun {
    int code;
    std::string output;  // stdout and stderr together
};

// The line goes through the shell, so arguments are split at spaces and a path in args must hold
// none. Standard error is joined to standard output because refusals are checked in the same
// string as decoded tables.
ToolRun Tablegen(const std::string& args) {
    std::string cmd = std::string(ZINDORRA_TABLEGEN) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ToolRun r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    // pclose waits for the tool to end and gives a wait status, not an exit code, which is why the
    // next line unpacks it. The output has been read to its end by then, so the tool can't hang on
    // a full pipe.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class TablegenTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's folders.
        // Ids are reused in time, so leftovers under the same name are removed before the folder
        // is made.
        dir_ = fs::temp_directory_path() / ("zindorra-tablegen-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of its statement, so the bytes are on file before a
    // tool run opens the returned path. Writing the same name again replaces the old text.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

// Makes the first count temple units, five to a tab: unit 7 gets tab 7 / 5 = 1 and tab_index 7 % 5
// = 2. The header ends in a bare line feed but the rows in CR LF, so both endings are read in one
// source.
std::string TempleRows(int count) {
    std::string s =
        "# index,code,child,plus_Time,stat,stat_Point,unit,open_Cost,up_Cost,build_Time,tab,tab_index\n";
    for (int i = 0; i < count; ++i)
        s += std::to_string(i) + ",1,1,2,1,10,0,1000,100,5," + std::to_string(i / 5) + "," +
             std::to_string(i % 5) + "\r\n";
    return s;
}
}  // namespace

TEST(TableSource, RefusalsNameLineAndColumn) {
    const auto& quest = *Data::FindTableSpec("QuestData");
    const auto& meat = *Data::FindTableSpec("NewMeatData");
    const std::string q =
        "# Quest_Level,Quest_Type,Quest_Goal_Count,Reward_Item_Type,Reward_Count,Quest_Speaker\n";
    const std::string m =
        "# item_Type,meat_Lv,meat_Image,meat_Name,meat_Up_Cost,meat_BuyPrice,meat_SellPrice,meat_CookTime0,"
        "meat_CookTime1,meat_CookTime2,meat_CookTime3,meat_ReverseTime\n";
    struct Case {
        const Data::TableSpec* spec;
        std::string source;
        std::vector<std::string> want;
    } cases[] = {
        {&quest, q + "1,100,3,3,30,1\n# a comment\n", {}},
        {&quest, q + "1,100,3,3,30\n", {"Q.csv:2:6: row has 5 cells, QuestData needs 6"}},
        {&quest, q + "1,100,3,3,30,1,9\n", {"Q.csv:2:7: row has 7 cells, QuestData needs 6"}},
        {&quest, q + "#\n\n1,100,x,3,30,1\n", {"Q.csv:4:3: \"x\" is not a whole number (Quest_Goal_Count)"}},
        {&quest,
         q + "1,100,2.5,3,,1\n",
         {"Q.csv:2:3: \"2.5\" is not a whole number (Quest_Goal_Count)",
          "Q.csv:2:5: \"\" is not a whole number (Reward_Count)"}},
        {&meat, m + "0,0,1,1,1300,9,30,3,2.5,2.5,4,5\r\n", {}},
        {&meat,
         m + "0,0,1,1,1300,9,30,3,fast,2.5,4,5\n",
         {"Q.csv:2:9: \"fast\" is not a number (meat_CookTime1)"}},
        // The header is what the columns are read by.
        {&quest,
         "1,100,3,3,30,1\n",
         {"Q.csv:1:1: the first line must name the columns (\"# Quest_Level,Quest_Type,...\")"}},
        {&quest, "", {"Q.csv: empty source (the first line must name the columns)"}},
        {&quest,
         "# Quest_Level,Quest_Type,Quest_Goal,Reward_Item_Type,Reward_Count,Quest_Type\n1,1,1,1,1,1\n",
         {"Q.csv:1:3: \"Quest_Goal\" is not a column of QuestData",
          "Q.csv:1:6: column Quest_Type is named twice",
          "Q.csv:1:1: no column Quest_Goal_Count (QuestData needs it)",
          "Q.csv:1:1: no column Quest_Speaker (QuestData needs it)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Data::CheckSource(*c.spec, c.source, "Q.csv"), c.want) << c.source;
}

TEST(TableSource, ColumnsAreReadByTheirNames) {
    // The same row with its columns in another order, spaces around the names.
    const auto& spec = Data::CustomerData::Spec();
    const std::string inFileOrder =
        "# "
        "type,guest_Spawn_QuestLevel,temple_Level,spawnCooldTime,waitTime,orderType,orderCountMin,"
        "orderCountMax,"
        "minus_Time,plus_Time,buffCode,repueUpPoint,repueDownPoint,returnMeatCount\n"
        "3,5,-1,4.5,18,2,1,3,1,2,1102,2,3,100\n";
    const std::string shuffled =
        "#returnMeatCount , type,repueDownPoint,repueUpPoint,buffCode,plus_Time,minus_Time,orderCountMax,"
        "orderCountMin,orderType,waitTime,spawnCooldTime,temple_Level,guest_Spawn_QuestLevel\n"
        "100,3,3,2,1102,2,1,3,1,2,18,4.5,-1,5\n";
    auto a = Data::ReadSource(spec, inFileOrder, "a"), b = Data::ReadSource(spec, shuffled, "b");
    ASSERT_TRUE(a.problems.empty() && b.problems.empty());
    // Values come out in the order of the spec whatever the order in the file, so PackTable needs
    // no knowledge of the header.
    EXPECT_EQ(a.values, b.values);
    auto rows = Data::RowsFromContent<Data::CustomerRow>(spec, Data::PackTable(spec, b.rows, b.values));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].temple_Level, -1);
    EXPECT_FLOAT_EQ(rows[0].spawnCooldTime, 4.5f);
    EXPECT_EQ(rows[0].buffCode, 1102);
    EXPECT_EQ(rows[0].returnMeatCount, 100);
}

// The steps share one folder, and TempleData.csv is overwritten on the way, since the tool takes
// the table's name from the file name.
TEST_F(TablegenTool, BuildsDecodesAndRefuses) {
    const std::string good = Write("TempleData.csv", TempleRows(20));
    const std::string out = (dir_ / "out/TempleData").string();
    ToolRun built = Tablegen(good + " " + out);
    ASSERT_EQ(built.code, 0) << built.output;

    // Packed records decode to the source as it was written, header and all.
    ToolRun decoded = Tablegen("--decode " + out);
    EXPECT_EQ(decoded.code, 0);
    // Decoding writes bare line feeds, so the carriage returns of the source rows are dropped
    // before the two are compared.
    std::string source = TempleRows(20);
    source.erase(std::remove(source.begin(), source.end(), '\r'), source.end());
    EXPECT_EQ(decoded.output, source);
    // --text writes the plain table text instead.
    ASSERT_EQ(Tablegen(good + " " + out + ".txt --text").code, 0);
    // Verify strips the digest and gives an empty string on any mismatch, so equality with the
    // table text also shows that the file was sealed with the default key.
    std::ifstream plain(out + ".txt", std::ios::binary);
    EXPECT_EQ(Data::Security::Verify(std::string((std::istreambuf_iterator<char>(plain)), {})),
              Data::TableTextFromSource(TempleRows(20)));

    std::ifstream in(out, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), {});
    // Whatever the character was, it changes: an A becomes B and anything else becomes A.
    file[10] = file[10] == 'A' ? 'B' : 'A';
    const std::string damaged = Write("Damaged", file);
    ToolRun bad = Tablegen("--decode " + damaged);
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.output.find("does not decode"), std::string::npos) << bad.output;

    // 18 rows give units 0 to 17, so the refusal must name 18-19. These rows are well formed; it
    // is the check of the content that stops the build.
    const std::string shortTable = Write("TempleData.csv", TempleRows(18));
    ToolRun refused = Tablegen(shortTable + " " + (dir_ / "out/Short").string());
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find(shortTable + ": TempleData: no row for temple unit 18-19"),
              std::string::npos)
        << refused.output;
    // The out folder exists from the first build, so a missing file here means that the refused
    // run wrote nothing.
    EXPECT_FALSE(fs::exists(dir_ / "out/Short"));

    const std::string broken = Write("TempleData.csv", TempleRows(20) + "20,1,1,2,1,ten,0,1000,100,5,4,0\n");
    ToolRun refusedCell = Tablegen("--check " + broken);
    EXPECT_EQ(refusedCell.code, 1);
    EXPECT_NE(refusedCell.output.find(broken + ":22:6: \"ten\" is not a whole number (stat_Point)"),
              std::string::npos)
        << refusedCell.output;

    // Exit code 1 means that the input was refused, while 2, below, is for a command line the tool
    // does not understand.
    ToolRun unknown = Tablegen("--check " + Write("Recipes.csv", "1,2\n"));
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.output.find("Recipes is not one of the game's tables"), std::string::npos);
    EXPECT_EQ(Tablegen("--bogus").code, 2);
}

TEST_F(TablegenTool, BundlesEveryTableAndDecodesEachBack) {
    const std::string sources = ZINDORRA_TABLE_SOURCES;
    // Each path is added with a space before it, so the lists can be put straight after the
    // bundle's name.
    std::string all, allButTemple;
    for (const auto& spec : Data::AllTableSpecs()) {
        all += " " + sources + "/" + spec.file + ".csv";
        if (std::string(spec.file) != "TempleData") allButTemple += " " + sources + "/" + spec.file + ".csv";
    }
    const std::string bundle = (dir_ / "Tables").string();
    ToolRun built = Tablegen("--bundle " + bundle + all);
    ASSERT_EQ(built.code, 0) << built.output;

    std::ifstream src(sources + "/PassQuest.csv", std::ios::binary);
    std::string pass((std::istreambuf_iterator<char>(src)), {});
    ToolRun one = Tablegen("--decode " + bundle + " --table PassQuest");
    EXPECT_EQ(one.code, 0);
    // Compared byte for byte, so the shipped PassQuest.csv has to be written just as decoding
    // writes it, with bare line feeds.
    EXPECT_EQ(one.output, pass);
    EXPECT_EQ(Tablegen("--decode " + bundle + " --table Recipes").code, 1);

    ToolRun missing = Tablegen("--bundle " + (dir_ / "Short").string() + allButTemple);
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("no source for TempleData"), std::string::npos) << missing.output;
    // The list in all already holds QuestData, so the extra path is its second source.
    ToolRun twice =
        Tablegen("--bundle " + (dir_ / "Twice").string() + all + " " + sources + "/QuestData.csv");
    EXPECT_EQ(twice.code, 1);
    EXPECT_NE(twice.output.find("QuestData is given twice"), std::string::npos) << twice.output;
    // Neither refusal may leave a bundle behind, not even one with the tables that were fine.
    EXPECT_FALSE(fs::exists(dir_ / "Short"));
    EXPECT_FALSE(fs::exists(dir_ / "Twice"));
}
