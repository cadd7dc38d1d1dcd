/*
 * Pins down how localisation text is split: one line into a key and the rest, then whole texts
 * into a grid of columns. Commas and spaces separate the key from its text but have no meaning
 * inside the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publisher/CSVReader.h"

namespace {

using Oru::Localization::CSVReader;
using Fields = std::vector<std::string>;

struct LineCase {
    const char* name;
    std::string line;
    Fields expected;
};

TEST(CSVReaderTest, SplitsALineIntoKeyAndText) {
    // Separators before the key and the whole run after it are skipped; from the first other
    // character on, the text is kept to its end, trailing commas included.
    const LineCase cases[] = {
        {"empty line", "", {}},
        {"commas and spaces only", " ,, , ", {}},
        {"key only", "GOOD", {"GOOD"}},
        {"key and a trailing separator", "GOOD , ", {"GOOD"}},
        {"key and text", "GOOD,Good!", {"GOOD", "Good!"}},
        {"leading separators", " , GOOD,Good!", {"GOOD", "Good!"}},
        {"key ends at a space", "GOOD Tap to cast", {"GOOD", "Tap to cast"}},
        {"whole run of separators skipped", "GOOD, ,Great", {"GOOD", "Great"}},
        {"text keeps commas, spaces and quotes", "GOOD,\"Nice, catch\" ,,", {"GOOD", "\"Nice, catch\" ,,"}},
        {"carriage return stays in the text", "GOOD,Good!\r", {"GOOD", "Good!\r"}},
        {"doubled quotes left to the grid", "GOOD,\"\"x\"\"", {"GOOD", "\"\"x\"\""}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.expected) << c.name;
}

TEST(CSVReaderTest, GridHasAColumnPerFieldAndARowPerLinePlusAnEmptyOne) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid("KEY,TEXT\nONE\n\nTWO,\"\"\"quoted\"\"\"\n");

    // Five lines: the header, ONE, the empty line, TWO and the empty one after the final LF.
    ASSERT_EQ(grid.size(), 2u);
    ASSERT_EQ(grid[0].size(), 6u);
    ASSERT_EQ(grid[1].size(), 6u);
    // The grid is indexed by column, then row. A line without text leaves an empty cell, so row 1
    // is ONE in the first column and nothing in the second.
    EXPECT_EQ(grid[0], (Fields{"KEY", "ONE", "", "TWO", "", ""}));
    // """ becomes "" scanning left to right: the pair goes first, the lone quote stays.
    EXPECT_EQ(grid[1], (Fields{"TEXT", "", "", "\"\"quoted\"\"", "", ""}));
}

TEST(CSVReaderTest, GridOfLinesWithoutTextHasOneColumn) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid("KEY\nONE");
    ASSERT_EQ(grid.size(), 1u);
    // Two lines and the extra row make three.
    EXPECT_EQ(grid[0], (Fields{"KEY", "ONE", ""}));

    EXPECT_TRUE(CSVReader::SplitCsvGrid("").empty());
    // The column count comes from the fields found; with none there is no column, and so no rows
    // either.
    EXPECT_TRUE(CSVReader::SplitCsvGrid(" ,\n,\n").empty());
}

}  // namespace
