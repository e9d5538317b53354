#include "ItemSplit.h"
#include "CaseName.h"
#include "IoTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A cell as text with its kind, and its row's place, for comparing grids row by row.
struct TRowView
{
    uint64_t Place = 0;
    std::vector<std::string> Cells;
    bool operator==(const TRowView &) const = default;
};

std::vector<TRowView> Rows(const TCellGrid &grid, uint64_t lineOffset)
{
    std::vector<TRowView> rows;
    const std::vector<std::vector<std::string>> text = GridText(grid);
    for (std::size_t row = 0; row < grid.RowCount(); ++row)
        rows.push_back({grid.RowPlace(row) + lineOffset, text[row]});
    return rows;
}

std::vector<TRowView> Rows(const TLongContent &content)
{
    std::vector<TRowView> rows;
    for (std::size_t p = 0; p < content.Parts.size(); ++p) {
        const std::vector<TRowView> part = Rows(content.Parts[p]->Grid, content.LineOffsets[p]);
        rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
}

struct TPieceCase
{
    const char *Name;
    const char *Head;      // the header line and anything before the items
    const char *RowFormat; // item, coding, rater, score: "%d", "%d", "%d", "%d.%02d"
    const char *Break;
    const char *Blank; // an empty line now and then
    std::size_t ExpectedPartsAtLeast;
};

// About 150 KB of items, every row with the case's line break.
std::string LongText(const TPieceCase &c)
{
    std::string text = c.Head;
    char row[128];
    for (int item = 1; item <= 250; ++item)
        for (int coding = 1; coding <= 10; ++coding)
            for (int rater = 1; rater <= 3; ++rater) {
// Each case writes its rows in a format of its own, all taking the same five numbers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
                std::snprintf(row, sizeof row, c.RowFormat, item, coding, rater,
                              (item * 7 + coding * 3 + rater) % 10, (item + rater) % 100);
#pragma GCC diagnostic pop
                text += row;
                text += c.Break;
                // An empty line keeps its place in the numbering.
                if (item % 50 == 7 && coding == 1 && rater == 1)
                    text += c.Blank;
            }
    return text;
}

void PrintTo(const TPieceCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TPiecesTest : public ::testing::TestWithParam<TPieceCase>
{
};

TEST_P(TPiecesTest, PiecesGiveTheCellsPlacesAndItemsOfTheWholeRead)
{
    const TPieceCase &c = GetParam();
    const std::string bytes = LongText(c);
    TReadOptions read;
    read.Layout = TTableLayout::tl_Long;
    const TFileContent whole = ReadFileContent(bytes, "items.csv", read, PointFormat);
    const TLongContent pieces = ReadLongContent(bytes, "items.csv", read, PointFormat, 3);
    ASSERT_GE(pieces.Parts.size(), c.ExpectedPartsAtLeast);
    const TFileContent &first = *pieces.Parts.front();
    EXPECT_EQ(first.Format, whole.Format);
    EXPECT_EQ(first.Delimiter, whole.Delimiter);
    EXPECT_EQ(first.NumberFormat.DecimalSeparator, whole.NumberFormat.DecimalSeparator);
    EXPECT_EQ(first.NumberFormat.ThousandsSeparator, whole.NumberFormat.ThousandsSeparator);
    EXPECT_EQ(first.Width, whole.Width);
    EXPECT_EQ(Rows(pieces), Rows(whole.Grid, 0));

    // Every item gets the rows, and therefore the lines in messages, of the whole read.
    const TLongContent one = WholeLongContent(std::make_shared<const TFileContent>(whole));
    const TItemSplit split = SplitByItem(pieces, read, "item", 3);
    const TItemSplit oneSplit = SplitByItem(one, read, "item", 1);
    ASSERT_EQ(split.Items.size(), oneSplit.Items.size());
    EXPECT_EQ(split.Items.size(), 250u);
    EXPECT_EQ(split.ColumnCount, oneSplit.ColumnCount);
    for (std::size_t item = 0; item < split.Items.size(); ++item) {
        EXPECT_EQ(split.Items[item].Name, oneSplit.Items[item].Name);
        TReadOptions arrange = read;
        TReadOptions oneArrange = read;
        EXPECT_EQ(Rows(ItemContent(pieces, split, item, arrange).Grid, 0),
                  Rows(ItemContent(one, oneSplit, item, oneArrange).Grid, 0))
            << split.Items[item].Name;
        EXPECT_EQ(arrange.Header, oneArrange.Header);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LongFiles, TPiecesTest,
    ::testing::Values(
        TPieceCase{"Lf", "item,coding,rater,score\n", "q%d,c%d,r%d,%d.%02d", "\n", "\n", 4},
        TPieceCase{"CrLf", "item,coding,rater,score\r\n", "q%d,c%d,r%d,%d.%02d", "\r\n", "\r\n", 4},
        // A carriage return alone ends a line too, though pieces are cut after line feeds only.
        TPieceCase{"LoneCr", "item,coding,rater,score\n", "q%d,c%d,r%d,%d.%02d", "\n", "\r", 4},
        TPieceCase{"OnlyCr", "item,coding,rater,score\r", "q%d,c%d,r%d,%d.%02d", "\r", "\r", 1},
        TPieceCase{"ByteOrderMark", "\xEF\xBB\xBFitem;coding;rater;score\n", "%d;%d;%d;%d,%02d",
                   "\n", "\n", 4},
        TPieceCase{"Tabs", "item\tcoding\trater\tscore\n", "i%d\t%d\t%d\t%d.%02d", "\n", "\n", 4},
        // Quotes may hold line breaks: only the whole text tells the rows.
        TPieceCase{"Quoted", "\"item\",coding,rater,score\n", "\"q%d\",c%d,r%d,%d.%02d", "\n", "\n",
                   1}),
    TCaseName());

TEST(ItemSplit, PiecesHoldTheTextUntilTheLastLineWithoutBreak)
{
    std::string bytes = "item,coding,rater,score\n";
    while (bytes.size() < (std::size_t{100} << 10))
        bytes += "a,1,1,2.5\nb,1,1,3.5\n";
    bytes += "c,2,2,4";
    TReadOptions read;
    read.Layout = TTableLayout::tl_Long;
    const TLongContent pieces = ReadLongContent(bytes, "tail.csv", read, PointFormat, 2);
    EXPECT_GT(pieces.Parts.size(), 1u);
    EXPECT_EQ(Rows(pieces), Rows(ReadFileContent(bytes, "tail.csv", read, PointFormat).Grid, 0));
}

} // namespace
