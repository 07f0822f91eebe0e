// tablegen as the build runs it: refusals name file, line and column; --decode
// gives the CSV back and refuses a damaged file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/Security.h"
#include "data/TableSchema.h"

namespace fs = std::filesystem;

namespace {
struct ToolRun {
    int code;
    std::string output;  // stdout and stderr together
};

ToolRun Tablegen(const std::string& args) {
    std::string cmd = std::string(ZINDORRA_TABLEGEN) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ToolRun r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class TablegenTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zindorra-tablegen-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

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
    struct Case {
        const Data::TableSpec* spec;
        const char* source;
        std::vector<std::string> want;
    } cases[] = {
        {&quest, "# header\n1,100,3,3,30,1\n", {}},
        {&quest, "1,100,3,3,30\n", {"Q.csv:1:6: row has 5 cells, QuestData needs 6"}},
        {&quest, "1,100,3,3,30,1,9\n", {"Q.csv:1:7: row has 7 cells, QuestData needs 6"}},
        {&quest, "#\n\n1,100,x,3,30,1\n", {"Q.csv:3:3: \"x\" is not a whole number (Quest_Goal_Count)"}},
        {&quest,
         "1,100,2.5,3,,1\n",
         {"Q.csv:1:3: \"2.5\" is not a whole number (Quest_Goal_Count)",
          "Q.csv:1:5: \"\" is not a whole number (Reward_Count)"}},
        {&meat, "0,0,1,1,1300,9,30,3,2.5,2.5,4,5\r\n", {}},
        {&meat,
         "0,0,1,1,1300,9,30,3,fast,2.5,4,5\n",
         {"Q.csv:1:9: \"fast\" is not a number (meat_CookTime[1])"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Data::CheckSource(*c.spec, c.source, "Q.csv"), c.want) << c.source;
}

TEST_F(TablegenTool, BuildsDecodesAndRefuses) {
    const std::string good = Write("TempleData.csv", TempleRows(20));
    const std::string out = (dir_ / "out/TempleData").string();
    ToolRun built = Tablegen(good + " " + out);
    ASSERT_EQ(built.code, 0) << built.output;

    ToolRun decoded = Tablegen("--decode " + out);
    EXPECT_EQ(decoded.code, 0);
    EXPECT_EQ(decoded.output, Data::TableTextFromSource(TempleRows(20)));

    std::ifstream in(out, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), {});
    file[10] = file[10] == 'A' ? 'B' : 'A';
    const std::string damaged = Write("Damaged", file);
    ToolRun bad = Tablegen("--decode " + damaged);
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.output.find("does not decode"), std::string::npos) << bad.output;

    const std::string shortTable = Write("TempleData.csv", TempleRows(18));
    ToolRun refused = Tablegen(shortTable + " " + (dir_ / "out/Short").string());
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find(shortTable + ": TempleData: no row for temple unit 18-19"),
              std::string::npos)
        << refused.output;
    EXPECT_FALSE(fs::exists(dir_ / "out/Short"));

    const std::string broken = Write("TempleData.csv", TempleRows(20) + "20,1,1,2,1,ten,0,1000,100,5,4,0\n");
    ToolRun refusedCell = Tablegen("--check " + broken);
    EXPECT_EQ(refusedCell.code, 1);
    EXPECT_NE(refusedCell.output.find(broken + ":22:6: \"ten\" is not a whole number (stat_Point)"),
              std::string::npos)
        << refusedCell.output;

    ToolRun unknown = Tablegen("--check " + Write("Recipes.csv", "1,2\n"));
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.output.find("Recipes is not one of the game's tables"), std::string::npos);
    EXPECT_EQ(Tablegen("--bogus").code, 2);
}
