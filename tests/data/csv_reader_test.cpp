/*
 * Pins how CSVReader cuts text into rows and cells and turns cells into values, first on strings
 * in memory, then on files read through the loader. A row carries a reading position that value
 * calls without an index read from and move on, so the order of those calls matters. Bad input
 * yields 0, a null row or an empty table rather than an error.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/CSVReader.h"

using Data::CSVReader;

TEST(CSVReader, LinesCellsAndTheCarriageReturn) {
    // The blank line makes no row, so "5" is row 2, and it counts without a closing newline.
    auto r = CSVReader::LoadFromString("1,2\r\n3,4\n\n5");
    ASSERT_EQ(r.Count(), 3);
    auto* row = r.GetRow(0);
    EXPECT_EQ(row->cell, (std::vector<std::string>{"1", "2\r"}));
    EXPECT_EQ(row->IntValue(1), 2);
    EXPECT_EQ(row->StringValue(1), "2\r");  // text is kept as it stands
    EXPECT_EQ(r.GetRow(2)->cell, (std::vector<std::string>{"5"}));
    EXPECT_EQ(r.GetRow(3), nullptr);
    EXPECT_EQ(r.GetRow(-1), nullptr);
    EXPECT_EQ(CSVReader::LoadFromString(",,\n").GetRow(0)->cell.size(), 3u);
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.GetRow(0), nullptr);
}

TEST(CSVReader, OffsetNeverPassesTheLastCell) {
    auto r = CSVReader::LoadFromString("7\n1,2,3\n");
    // With one cell the first is also the last, so the position cannot move and each read gives 7
    // again.
    auto* one = r.GetRow(0);
    EXPECT_EQ(one->IntValue(), 7);
    EXPECT_EQ(one->IntValue(), 7);
    EXPECT_EQ(one->IntValue(), 7);

    auto* row = r.GetRow(1);
    EXPECT_EQ(row->IntValue(), 1);
    EXPECT_EQ(row->offset, 1);
    row = r.GetRow(1);  // handing the row out again starts at its first cell
    EXPECT_EQ(row->offset, 0);
    EXPECT_EQ(row->IntValue(), 1);
    EXPECT_EQ(row->IntValue(9), 3);  // an index past the end reads the last cell
    // Offset moves relative to the current position and is held within 0 to 2 here, which is why
    // Offset(0) at the end leaves it at 2.
    row->Offset(-100);
    EXPECT_EQ(row->offset, 0);
    row->Offset(1);
    EXPECT_EQ(row->IntValue(), 2);
    row->Offset(1000);
    EXPECT_EQ(row->offset, 2);
    row->Offset(0);
    EXPECT_EQ(row->offset, 2);
}

TEST(CSVReader, CellValues) {
    struct Case {
        const char* cell;
        int i;
        float f;
    } cases[] = {
        {"12", 12, 12},
        {"-12", -12, -12},
        {"+3", 3, 3},
        {" 7 ", 7, 7},
        {"\t8\r", 8, 8},
        {"2.5", 0, 2.5f},
        {"-0.25", 0, -0.25f},
        {"1e3", 0, 1000},
        {"", 0, 0},
        {"abc", 0, 0},
        {"12abc", 0, 0},
        {"1 2", 0, 0},
        {"+-1", 0, 0},
        {"2147483647", 2147483647, 2147483647.f},
        {"2147483648", 0, 2147483648.f},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"0x10", 0, 0},
        {"1e99", 0, 0},
    };
    for (const auto& c : cases) {
        // The second cell keeps the empty case a row of its own; an empty line would be dropped.
        auto r = CSVReader::LoadFromString(c.cell + std::string(",x"));
        auto* row = r.GetRow(0);
        EXPECT_EQ(row->IntValue(0), c.i) << '"' << c.cell << '"';
        EXPECT_FLOAT_EQ(row->FloatValue(0), c.f) << '"' << c.cell << '"';
        EXPECT_EQ(row->BoolValue(0), c.i == 1) << '"' << c.cell << '"';
    }
    auto r = CSVReader::LoadFromString("3_-5_7,4,1_x_,1\n");
    auto* row = r.GetRow(0);
    // Each call takes the next cell, ending with the "1" that BoolValue reads.
    EXPECT_EQ(row->IntArrayValue(), (std::vector<int>{3, -5, 7}));
    EXPECT_EQ(row->IntArrayValue(), (std::vector<int>{4}));
    EXPECT_EQ(row->IntArrayValue(), (std::vector<int>{1, 0, 0}));  // unreadable pieces count 0, not a crash
    EXPECT_TRUE(row->BoolValue());
}

using CSVLoad = TableWorld;

TEST_F(CSVLoad, ReadsTableFilesAndGivesNoRowsForMissingOrDamagedOnes) {
    PutTable("Good", "1,2\n3,4\n");
    PutFile("Tampered", Data::Security::Encrypt("00000000000000000000000000000000"
                                                "1,2\n"));
    PutFile("Garbage", "\x01\x02 not a table");

    EXPECT_EQ(CSVReader::Load("Good").Count(), 2);
    EXPECT_EQ(CSVReader::Load("Tampered").Count(), 0);
    EXPECT_EQ(CSVReader::Load("Garbage").Count(), 0);
    // Drops whatever the earlier loads logged, so the comparison sees the missing file's message
    // alone.
    log_.clear();
    EXPECT_EQ(CSVReader::Load("Nope").Count(), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"Load fail : Data/Encrypt/Nope"}));
}
