/*
 * Tests the reader that interprets a pasted block or a block of file cells before storing it. It
 * decides whether the first line names the raters, whether the first column holds coding labels or
 * a running case number, whether the decimal convention should be switched, whether rows are in
 * long or item format, and whether a pasted average column or row should be set aside. One case
 * table runs through three routes: ReadInterpretedText on the text, ReadInterpretedCells on
 * CellsOf's cells, and a TBlockSurvey fed field by field, which must decide as SurveyText does on
 * the whole text. Separate tests cover long blocks and their errors, averages, either-convention
 * reading, removing the first rater or coding, and cloning.
 */
#include "CaseName.h"
#include "TestSupport.h"

#include "TextInterpretation.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

using TColumns = std::vector<std::vector<double>>;
using TNames = std::vector<std::string>;
using enum TInterpretChoice;

// One block with the decisions and score count expected in the TTextInterpretation, and the table
// and names it must leave.
struct TInterpretCase
{
    const char *Name;
    std::string Text;
    const TNumberFormat *Locale;
    TInterpretOptions Options;
    bool Header;
    bool Labels;
    bool Counted; // labels taken for counting up under a header
    // A label column was found but left in as scores.
    bool Offered;
    // The decimal convention opposite to Locale was used.
    bool Switched;
    // Cells read as scores. An ID column taken off a 3 × 3 block leaves 6.
    size_t Scores;
    TColumns Cells; // the declared table, column by column; empty when nothing is read
    TNames Raters;  // rater names, empty when none
    TNames Codings; // coding names, empty when none
};

void PrintTo(const TInterpretCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Default options. The cases spell options as {header choice, label choice, switch allowed}; a
// false third value keeps the locale's separator, as NamedSeparatorIsNeverSwitched and
// NamedSeparatorOnly show.
const TInterpretOptions Auto{};

// clang-format off
const TInterpretCase Cases[] = {
    {"PlainNumbers", "1\t2\r\n3\t4\r\n", &EnglishFormat, Auto,
     false, false, false, false, false, 4, {{1, 3}, {2, 4}}, {}, {}},
    {"HeaderRowNamesTheRaters", "A\tB\n1\t2\n3\t4", &EnglishFormat, Auto,
     true, false, false, false, false, 4, {{1, 3}, {2, 4}}, {"A", "B"}, {}},
    {"HeaderWithAnEmptyName", "A\t\n1\t2", &EnglishFormat, Auto,
     true, false, false, false, false, 2, {{1}, {2}}, {"A", ""}, {}},
    {"HeaderAndLabels", "\tA\tB\nx\t1\t2\ny\t3\t4", &EnglishFormat, Auto,
     true, true, false, false, false, 4, {{1, 3}, {2, 4}}, {"A", "B"}, {"x", "y"}},
    {"LabelsWithoutHeader", "x\t1\t2\ny\t3\t4", &EnglishFormat, Auto,
     false, true, false, false, false, 4, {{1, 3}, {2, 4}}, {}, {"x", "y"}},
    {"IdColumnIsOfferedNotTaken", "1\t4\t5\n2\t3\t3\n3\t5\t4", &EnglishFormat, Auto,
     false, false, false, true, false, 9, {{1, 2, 3}, {4, 3, 5}, {5, 3, 4}}, {}, {}},
    {"IdColumnUnderAHeaderNumbersTheCodings", "ID\tA\tB\n1\t4\t5\n2\t3\t3\n3\t5\t4",
     &EnglishFormat, Auto,
     true, true, true, false, false, 6, {{4, 3, 5}, {5, 3, 4}}, {"A", "B"}, {}},
    {"IdColumnUnderAnEmptyCorner", "\tA\tB\n1\t4\t5\n2\t3\t3", &EnglishFormat, Auto,
     true, true, true, false, false, 4, {{4, 3}, {5, 3}}, {"A", "B"}, {}},
    {"IdColumnFrom101UnderAHeader", "ID\tA\tB\n101\t4\t5\n102\t3\t3", &EnglishFormat, Auto,
     true, true, true, false, false, 4, {{4, 3}, {5, 3}}, {"A", "B"}, {"101", "102"}},
    {"UnnamedRunFrom3UnderAHeaderIsOffered", "\tA\tB\n3\t4\t5\n4\t3\t3", &EnglishFormat, Auto,
     true, false, false, true, false, 6, {{3, 4}, {4, 3}, {5, 3}}, {"", "A", "B"}, {}},
    {"IdColumnUnderAHeaderKeptOnRequest", "ID\tA\tB\n1\t4\t5\n2\t3\t3", &EnglishFormat,
     {ic_Auto, ic_No, true},
     true, false, false, false, false, 6, {{1, 2}, {4, 3}, {5, 3}}, {"ID", "A", "B"}, {}},
    {"IdColumnTakenOnRequest", "1\t4\t5\n2\t3\t3", &EnglishFormat, {ic_Auto, ic_Yes, true},
     false, true, false, false, false, 4, {{4, 3}, {5, 3}}, {}, {"1", "2"}},
    {"GappedNumbersAreNotOffered", "1\t4\n3\t5\n4\t6", &EnglishFormat, Auto,
     false, false, false, false, false, 6, {{1, 3, 4}, {4, 5, 6}}, {}, {}},
    {"FractionsAreNotOffered", "1.5\t4\n2.5\t5", &EnglishFormat, Auto,
     false, false, false, false, false, 4, {{1.5, 2.5}, {4, 5}}, {}, {}},
    {"DotDecimalsInACommaLocale", "2.5\t3\n1.5\t4", &GermanFormat, Auto,
     false, false, false, false, true, 4, {{2.5, 1.5}, {3, 4}}, {}, {}},
    {"CommaDecimalsInADotLocale", "2,5\t3\n1,5\t4", &EnglishFormat, Auto,
     false, false, false, false, true, 4, {{2.5, 1.5}, {3, 4}}, {}, {}},
    {"HeaderOverDotDecimalsInACommaLocale", "A\tB\n2.5\t3.5", &GermanFormat, Auto,
     true, false, false, false, true, 2, {{2.5}, {3.5}}, {"A", "B"}, {}},
    {"MixedConventionsKeepTheLocale", "2.5\t2,5\n1\t2", &EnglishFormat, Auto,
     false, false, false, false, false, 3, {{2.5, 1}, {Empty, 2}}, {}, {}},
    {"TextAmongScoresKeepsTheLocale", "2,5\tx\n1\t2", &EnglishFormat, Auto,
     false, false, false, false, false, 2, {{Empty, 1}, {Empty, 2}}, {}, {}},
    {"NamedSeparatorIsNeverSwitched", "2.5\t3\n1\t4.5", &GermanFormat, {ic_Auto, ic_Auto, false},
     false, false, false, false, false, 2, {{Empty, 1}, {3, Empty}}, {}, {}},
    {"HeaderRefused", "A\tB\n1\t2", &EnglishFormat, {ic_No, ic_Auto, true},
     false, false, false, false, false, 2, {{Empty, 1}, {Empty, 2}}, {}, {}},
    {"HeaderForcedOverNumbers", "10\t20\n1\t2", &EnglishFormat, {ic_Yes, ic_Auto, true},
     true, false, false, false, false, 2, {{1}, {2}}, {"10", "20"}, {}},
    {"LabelsRefused", "x\t1\ny\t2", &EnglishFormat, {ic_Auto, ic_No, true},
     false, false, false, false, false, 2, {{Empty, Empty}, {1, 2}}, {}, {}},
    {"QuotedNames", "\"Rater \"\"A\"\"\"\t\" B \"\n1\t2", &EnglishFormat, Auto,
     true, false, false, false, false, 2, {{1}, {2}}, {"Rater \"A\"", "B"}, {}},
    {"OneColumnUnderAHeader", "Score\n1\n2\n", &EnglishFormat, Auto,
     true, false, false, false, false, 2, {{1, 2}}, {"Score"}, {}},
    {"FieldsBeyondTheFirstLineDecideNothing", "A\tB\n1\t2\tx\n3\t4\t5,5", &EnglishFormat, Auto,
     true, false, false, false, false, 4, {{1, 3}, {2, 4}}, {"A", "B"}, {}},
    {"OnlyAHeaderHoldsNoScore", "A\tB\nC\tD", &EnglishFormat, Auto,
     false, false, false, false, false, 0, {}, {}, {}},
    {"ASentenceHoldsNoScore", "Nothing to see here.", &EnglishFormat, Auto,
     false, false, false, false, false, 0, {}, {}, {}},
    {"EmptyTextHoldsNoScore", "", &EnglishFormat, Auto,
     false, false, false, false, false, 0, {}, {}, {}},
    {"TheEmptyCellMarkIsNoScore", "2147483647\t1\n2\t3", &EnglishFormat, Auto,
     false, false, false, false, false, 3, {{Empty, 2}, {1, 3}}, {}, {}},
    {"OverflowIsNoScore", "1e400", &EnglishFormat, Auto,
     false, false, false, false, false, 0, {}, {}, {}},
};
// clang-format on

class InterpretTest : public ::testing::TestWithParam<TInterpretCase>
{
};

// The checks shared by the text and cell routes: declared size, every cell, and the rater and
// coding names. HasRaterNames and HasCodingNames must be false when no names are expected.
void ExpectTable(const TICCCalculation &table, const TInterpretCase &c)
{
    // An empty Cells list means the block held no score, so the 2 × 1 table of 7 and 9 from the
    // set-up must be untouched.
    if (c.Cells.empty()) {
        // Nothing read: the table before the paste is still there.
        EXPECT_EQ(table.maxrater(), 2);
        EXPECT_EQ(table.maxcoding(), 1);
        EXPECT_EQ(table.GetEventData(1, 0), 9);
        return;
    }
    // ASSERT, because the loops below index Cells by the table's size.
    ASSERT_EQ(table.maxrater(), static_cast<int32_t>(c.Cells.size()));
    ASSERT_EQ(table.maxcoding(), static_cast<int32_t>(c.Cells[0].size()));
    for (int32_t r = 0; r < table.maxrater(); ++r)
        for (int32_t i = 0; i < table.maxcoding(); ++i)
            EXPECT_EQ(table.GetEventData(r, i), c.Cells[r][i]) << "rater " << r << " coding " << i;
    EXPECT_EQ(table.HasRaterNames(), !c.Raters.empty());
    for (size_t r = 0; r < c.Raters.size(); ++r)
        EXPECT_EQ(table.GetRaterName(static_cast<int32_t>(r)), c.Raters[r]);
    EXPECT_EQ(table.HasCodingNames(), !c.Codings.empty());
    for (size_t i = 0; i < c.Codings.size(); ++i)
        EXPECT_EQ(table.GetCodingName(static_cast<int32_t>(i)), c.Codings[i]);
}

// Checks the decisions and the score count. Format must equal the locale, or its other convention
// exactly when Switched is expected.
void ExpectResult(const TTextInterpretation &result, const TInterpretCase &c)
{
    EXPECT_EQ(result.HeaderUsed, c.Header);
    EXPECT_EQ(result.LabelsUsed, c.Labels);
    EXPECT_EQ(result.LabelsCounted, c.Counted);
    EXPECT_EQ(result.LabelsOffered, c.Offered);
    EXPECT_EQ(result.SeparatorSwitched, c.Switched);
    EXPECT_EQ(result.Scores, c.Scores);
    const TNumberFormat expected = c.Switched ? OtherConvention(*c.Locale) : *c.Locale;
    EXPECT_EQ(result.Format.DecimalSeparator, expected.DecimalSeparator);
}

// Case table outcomes. A first column counting up from 1 is offered but not taken without a
// header. Under a header or an empty corner it is taken as counted labels, with no coding names
// when it starts at 1 and names such as "101" when it starts at 101. Gapped or fractional first
// columns are never offered. Fields beyond the first line's width decide nothing.
TEST_P(InterpretTest, ReadsPastedText)
{
    const TInterpretCase &c = GetParam();
    TICCCalculation table;
    // The prior 2 × 1 table lets a block without scores be seen to leave the table alone.
    FillTable(table, {{7}, {9}}, 1);
    const TTextInterpretation result = ReadInterpretedText(table, c.Text, *c.Locale, c.Options);
    ExpectResult(result, c);
    ExpectTable(table, c);
}

// The same block as a file reader hands it over: unquoted text cells, whole numbers as numbers.
TCellRows CellsOf(const std::string &text)
{
    // Splits lines and tabs as the paste does, but without quotes. Cells made only of digits
    // become numbers with empty Text, so signs and decimals stay text for the interpreter to read.
    // An empty line gives one empty cell, and a trailing tab gives an empty last cell.
    TCellRows rows;
    size_t p = 0;
    while (p < text.size()) {
        const size_t e = std::min(text.find_first_of("\r\n", p), text.size());
        const std::string line = text.substr(p, e - p);
        p = e;
        if (p < text.size() && text[p] == '\r')
            ++p;
        if (p < text.size() && text[p] == '\n')
            ++p;
        std::vector<TBlockCell> row;
        for (size_t q = 0;;) {
            const size_t tab = std::min(line.find('\t', q), line.size());
            TBlockCell cell;
            cell.Text = line.substr(q, tab - q);
            // Digits only, so "101" and "2147483647" arrive as numbers while "2.5", "2,5" and "-1"
            // stay text.
            if (!cell.Text.empty() &&
                cell.Text.find_first_not_of("0123456789") == std::string::npos) {
                cell.IsNumber = true;
                cell.Number = std::stod(cell.Text);
                cell.Text.clear();
            }
            row.push_back(cell);
            if (tab == line.size())
                break;
            q = tab + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

// Same expectations as the text route, reached through ReadInterpretedCells.
TEST_P(InterpretTest, ReadsFileCellsByTheSameRule)
{
    const TInterpretCase &c = GetParam();
    // Cells carry no quoting, so quoted cases have nothing to compare.
    if (c.Text.find('"') != std::string::npos)
        GTEST_SKIP() << "quoting belongs to the text, not to cells";
    TICCCalculation table;
    FillTable(table, {{7}, {9}}, 1);
    const TTextInterpretation result =
        ReadInterpretedCells(table, CellsOf(c.Text), *c.Locale, c.Options);
    ExpectResult(result, c);
    ExpectTable(table, c);
}

// A reader that scanned a field as a number in the locale's convention hands the survey the
// value; the survey must decide as if it had read the text itself.
TEST_P(InterpretTest, ScannedNumbersSurveyAsTheirText)
{
    // A field that ScanNumber reads completely as a number in the locale's convention is handed
    // over with AddLocaleNumber, together with its text and scan. Any other field goes in with
    // AddText. The decision must match SurveyText on the whole text.
    const TInterpretCase &c = GetParam();
    if (c.Text.find('"') != std::string::npos)
        GTEST_SKIP() << "quoting belongs to the text, not to fields";
    TBlockSurvey scanned(*c.Locale);
    size_t handedOver = 0;
    const TCellRows rows = CellsOf(c.Text);
    size_t line = 0;
    // The line and field splitting repeats CellsOf, and the line count is checked against it at
    // the end.
    for (size_t p = 0; p < c.Text.size(); ++line) {
        const size_t e = std::min(c.Text.find_first_of("\r\n", p), c.Text.size());
        const std::string text = c.Text.substr(p, e - p);
        for (size_t q = 0, field = 0;; ++field) {
            const size_t tab = std::min(text.find('\t', q), text.size());
            const std::string_view cell(text.data() + q, tab - q);
            const TNumberScan scan = ScanNumber(cell.data(), cell.data() + cell.size(), *c.Locale);
            // The scan must reach the end of the field. A number followed by more text, such as
            // "1.2.3" read partly, goes in as text.
            if (scan.Read.Status == TNumberReadStatus::nr_Number &&
                scan.Stop == cell.data() + cell.size()) {
                scanned.AddLocaleNumber(line, field, cell, scan);
                ++handedOver;
            } else {
                scanned.AddText(line, field, cell);
            }
            if (tab == text.size())
                break;
            q = tab + 1;
        }
        p = e;
        if (p < c.Text.size() && c.Text[p] == '\r')
            ++p;
        if (p < c.Text.size() && c.Text[p] == '\n')
            ++p;
    }
    // Both splitters must see the same number of lines.
    EXPECT_EQ(line, rows.size());
    const TTextInterpretation result = scanned.Decide(c.Options);
    const TTextInterpretation expected = SurveyText(c.Text, *c.Locale).Decide(c.Options);
    EXPECT_EQ(result.HeaderUsed, expected.HeaderUsed);
    EXPECT_EQ(result.LabelsUsed, expected.LabelsUsed);
    EXPECT_EQ(result.LabelsCounted, expected.LabelsCounted);
    EXPECT_EQ(result.LabelsOffered, expected.LabelsOffered);
    EXPECT_EQ(result.SeparatorSwitched, expected.SeparatorSwitched);
    EXPECT_EQ(result.Scores, expected.Scores);
    ExpectResult(result, c);
    // Scores in the locale's convention were scanned, so the shortcut was taken.
    if (c.Scores > 0 && !c.Switched) {
        // At least one field was handed over as a scanned number.
        EXPECT_GT(handedOver, 0u);
    }
}

// TCaseName supplies instance names, shared by all three routes of each case.
INSTANTIATE_TEST_SUITE_P(Blocks, InterpretTest, ::testing::ValuesIn(Cases), TCaseName());

// Five cases scored by raters A, B and C, once plain and once with a header and a case-number
// column. With the labels taken, the ICCs must be bit-identical to the plain paste.
TEST(TextInterpretationTest, AnIdColumnNoLongerSkewsTheICC)
{
    const std::string scores = "4\t5\t4\n2\t2\t3\n5\t4\t5\n1\t2\t1\n3\t3\t4\n";
    std::string withIds = "Case\tA\tB\tC\n";
    // Each line becomes its case number, a tab, and that line of scores with its '\n'.
    for (int i = 0, start = 0; i < 5; ++i) {
        const size_t end = scores.find('\n', static_cast<size_t>(start));
        withIds += std::to_string(i + 1) + "\t" +
                   scores.substr(static_cast<size_t>(start), end - static_cast<size_t>(start) + 1);
        start = static_cast<int>(end + 1);
    }
    TICCCalculation plain;
    plain.PasteDataValues(scores, EnglishFormat);
    TICCCalculation taken;
    const TTextInterpretation result =
        ReadInterpretedText(taken, withIds, EnglishFormat, {ic_Auto, ic_Yes, true});
    // ICCs are computed on the interpreted table and then compared with the plain paste's.
    taken.DoCalculation();
    EXPECT_TRUE(result.HeaderUsed);
    EXPECT_TRUE(result.LabelsUsed);
    EXPECT_EQ(taken.maxrater(), 3);
    // The case numbers name the codings, so the fifth coding is named "5".
    EXPECT_EQ(taken.GetCodingName(4), "5");
    EXPECT_EQ(taken.GetRaterName(2), "C");
    EXPECT_EQ(taken.ICCNotAdjusted(), plain.ICCNotAdjusted());
    EXPECT_EQ(taken.ICCAdjusted(), plain.ICCAdjusted());
}

// A block whose header names its columns. Layout is the expected block format, and the table and
// names are those it must leave.
struct TLongCase
{
    const char *Name;
    std::string Text;
    const TNumberFormat *Locale;
    TInterpretOptions Options;
    TBlockLayout Layout;
    TColumns Cells; // empty when nothing is read
    TNames Raters;
    TNames Codings;
};

void PrintTo(const TLongCase &c, std::ostream *os)
{
    *os << c.Name;
}

// clang-format off
const TLongCase LongCases[] = {
    {"EnglishNames", "coding\trater\tscore\n1\tAnn\t4\n1\tBen\t5\n2\tAnn\t3\n",
     &EnglishFormat, Auto,
     TBlockLayout::bl_Long, {{4, 3}, {5, Empty}}, {"Ann", "Ben"}, {"1", "2"}},
    {"GermanNamesInAnyCaseAndOrder", "WERT\tRater\tKodierung\n2,5\tx\ta\n3\ty\ta\n",
     &EnglishFormat, Auto,
     TBlockLayout::bl_Long, {{2.5}, {3}}, {"x", "y"}, {"a"}},
    {"QuotedKeysAndBlankRows", "Coding\tRater\tScore\n\"c 1\"\tA\t1\n\n\t\t\nc2\tA\t2\n",
     &EnglishFormat, Auto,
     TBlockLayout::bl_Long, {{1, 2}}, {"A"}, {"c 1", "c2"}},
    {"NamedSeparatorOnly", "coding\trater\tscore\n1\tA\t2.5\n2\tA\t3\n",
     &GermanFormat, {ic_Auto, ic_Auto, false},
     TBlockLayout::bl_Long, {{Empty, 3}}, {"A"}, {"1", "2"}},
    {"ItemsAreNotOneTable", "item\tcoding\trater\tscore\nq\t1\tA\t2\n", &EnglishFormat, Auto,
     TBlockLayout::bl_Items, {}, {}, {}},
    {"RefusedHeaderReadsWide", "coding\trater\tscore\n1\t2\t3\n",
     &EnglishFormat, {ic_No, ic_Auto, true},
     TBlockLayout::bl_Wide, {{Empty, 1}, {Empty, 2}, {Empty, 3}}, {}, {}},
    {"TwoOfThreeNamesAreWide", "coding\trater\tx\n1\t2\t3\n", &EnglishFormat, Auto,
     TBlockLayout::bl_Wide, {{1}, {2}, {3}}, {"coding", "rater", "x"}, {}},
};
// clang-format on

class LongBlockTest : public ::testing::TestWithParam<TLongCase>
{
};

// Long layout, as the cases show. Header names such as coding, rater and score are matched in any
// case and order, German names included. Each row gives one score; raters and codings follow their
// first appearance, and a pair without a row stays empty, as for Ben at coding 2. Blank rows are
// skipped. An item column yields bl_Items and reads nothing. A refused header, or only two of the
// three names, reads the block as wide.
TEST_P(LongBlockTest, ReadsByTheHeaderNames)
{
    const TLongCase &c = GetParam();
    TICCCalculation table;
    FillTable(table, {{7}, {9}}, 1);
    const TTextInterpretation result = ReadInterpretedText(table, c.Text, *c.Locale, c.Options);
    EXPECT_EQ(result.Layout, c.Layout);
    const bool read = !c.Cells.empty();
    EXPECT_EQ(result.Scores > 0, read);
    // Nothing read: the prior table still holds its 9.
    if (!read) {
        EXPECT_EQ(table.GetEventData(1, 0), 9);
        return;
    }
    ASSERT_EQ(table.maxrater(), static_cast<int32_t>(c.Cells.size()));
    ASSERT_EQ(table.maxcoding(), static_cast<int32_t>(c.Cells[0].size()));
    for (int32_t r = 0; r < table.maxrater(); ++r)
        for (int32_t i = 0; i < table.maxcoding(); ++i)
            EXPECT_EQ(table.GetEventData(r, i), c.Cells[r][i]) << "rater " << r << " coding " << i;
    TNames raters;
    // Names are collected only when the table has them, so a table without names compares equal to
    // an empty list.
    for (int32_t r = 0; table.HasRaterNames() && r < table.maxrater(); ++r)
        raters.push_back(table.GetRaterName(r));
    EXPECT_EQ(raters, c.Raters);
    TNames codings;
    for (int32_t i = 0; table.HasCodingNames() && i < table.maxcoding(); ++i)
        codings.push_back(table.GetCodingName(i));
    EXPECT_EQ(codings, c.Codings);
}

INSTANTIATE_TEST_SUITE_P(Blocks, LongBlockTest, ::testing::ValuesIn(LongCases), TCaseName());

struct TLongErrorCase
{
    std::string Text;
    std::string English;
    std::string German;
};

// Rows that give no table name their lines, and the paste leaves the table as it was.
TEST(TextInterpretationTest, LongRowsThatGiveNoTableSayWhere)
{
    const TLongErrorCase cases[] = {
        {"coding\trater\tscore\n1\tA\t2\n\tB\t3\n",
         "line 3: the coding or the rater of this score is missing",
         "Zeile 3: die Kodierung oder der Bewerter dieses Werts fehlt"},
        {"coding\trater\tscore\n1\tA\t2\n2\tA\t1\n1\tA\t3\n",
         "lines 2 and 4: both give a score for coding '1' and rater 'A'",
         "Zeilen 2 und 4: beide geben einen Wert f\u00fcr Kodierung '1' und Bewerter 'A' an"},
    };
    for (const TLongErrorCase &c : cases) {
        TICCCalculation table;
        FillTable(table, {{7}, {9}}, 1);
        // Rows that form no table make ReadInterpretedText throw TBilingualError, which carries
        // the message in both languages.
        try {
            ReadInterpretedText(table, c.Text, EnglishFormat, Auto);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const TBilingualError &error) {
            EXPECT_EQ(error.Message(defaultLang), c.English);
            EXPECT_EQ(error.Message(deutschLang), c.German);
        }
        // After the throw the prior table is unchanged.
        EXPECT_EQ(table.GetEventData(1, 0), 9);
    }
}

// A block, whether its average column and row must be set aside, and the size and score count left
// afterwards.
struct TAveragesCase
{
    const char *Text;
    bool Column;
    bool Row;
    int32_t Raters;
    int32_t Codings;
    size_t Scores;
};

// A copy of the grid with its average column and row pastes back as the table it was copied
// from; a rater who merely agrees with everybody stays.
TEST(TextInterpretationTest, PastedAveragesAreSetAside)
{
    // First case traced. The last column holds row means over present scores: (1+2+6)/3 = 3,
    // (4+8)/2 = 6 with the gap skipped, and (1+3+2)/3 = 2. The last row holds column means 7/3,
    // 2.5 and 5, and 3.375 = 27/8 is the mean of all 8 scores. Third case: the last row 2.5, 1.5,
    // 7 is the mean of the two rows above. Last case: 3.1 is not the first row's mean of 3, so all
    // four columns stay raters.
    const TAveragesCase cases[] = {
        // 3 raters and their Avg column (one coding with a gap), Avg row and overall average.
        {"1\t2\t6\t3\n4\t\t8\t6\n2\t3\t1\t2\n7/3\t2.5\t5\t3.375\n", true, true, 3, 3, 8},
        {"1\t2\t6\t3\n4\t\t8\t6\n2\t3\t1\t2\n", true, false, 3, 3, 8},
        {"1\t2\t6\n4\t1\t8\n2.5\t1.5\t7\n", false, true, 3, 2, 6},
        // Every rater alike: the last column is a rater, not an average.
        {"1\t1\t1\n4\t4\t4\n2\t2\t2\n", false, false, 3, 3, 9},
        // Two raters and a third that is their mean: too few to tell an average.
        {"1\t3\n4\t6\n", false, false, 2, 2, 4},
        {"1\t2\t6\t3.1\n4\t2\t8\t6\n2\t3\t1\t2\n", false, false, 4, 3, 12},
    };
    for (const TAveragesCase &c : cases) {
        std::string text = c.Text;
        // 7/3 as a copy writes it, to 15 significant digits.
        if (const size_t at = text.find("7/3"); at != std::string::npos)
            text.replace(at, 3, "2.33333333333333");
        TICCCalculation table;
        const TTextInterpretation result = ReadInterpretedText(table, text, EnglishFormat, Auto);
        EXPECT_EQ(result.AverageColumnSetAside, c.Column) << c.Text;
        EXPECT_EQ(result.AverageRowSetAside, c.Row) << c.Text;
        EXPECT_EQ(table.maxrater(), c.Raters) << c.Text;
        EXPECT_EQ(table.maxcoding(), c.Codings) << c.Text;
        EXPECT_EQ(result.Scores, c.Scores) << c.Text;

        // With KeepAverages nothing is set aside, and the average column and row stay as one more
        // rater and coding.
        TInterpretOptions keep;
        keep.KeepAverages = true;
        TICCCalculation kept;
        const TTextInterpretation whole = ReadInterpretedText(kept, text, EnglishFormat, keep);
        EXPECT_FALSE(whole.AverageColumnSetAside || whole.AverageRowSetAside) << c.Text;
        EXPECT_EQ(kept.maxrater(), c.Raters + (c.Column ? 1 : 0)) << c.Text;
        EXPECT_EQ(kept.maxcoding(), c.Codings + (c.Row ? 1 : 0)) << c.Text;
    }
}

// A typed text, the locale, and the status and value the read must give.
struct TEitherCase
{
    const char *Text;
    const TNumberFormat *Locale;
    TNumberReadStatus Status;
    double Value;
};

// Either decimal separator is accepted whatever the locale. Malformed or alphabetic text is
// nr_NotANumber, and 1e400 is nr_Overflow.
TEST(TextInterpretationTest, ATypedNumberReadsInEitherConvention)
{
    const TEitherCase cases[] = {
        {"2,5", &GermanFormat, TNumberReadStatus::nr_Number, 2.5},
        {"2.5", &GermanFormat, TNumberReadStatus::nr_Number, 2.5},
        {"2,5", &EnglishFormat, TNumberReadStatus::nr_Number, 2.5},
        {"-1.25e1", &GermanFormat, TNumberReadStatus::nr_Number, -12.5},
        {"1.2.3", &GermanFormat, TNumberReadStatus::nr_NotANumber, 0},
        {"abc", &EnglishFormat, TNumberReadStatus::nr_NotANumber, 0},
        {"1e400", &GermanFormat, TNumberReadStatus::nr_Overflow, 0},
    };
    for (const TEitherCase &c : cases) {
        const TNumberRead read = ReadEitherConvention(c.Text, *c.Locale);
        EXPECT_EQ(read.Status, c.Status) << c.Text;
        if (c.Status == TNumberReadStatus::nr_Number) {
            EXPECT_EQ(read.Value, c.Value) << c.Text;
        }
    }
    EXPECT_EQ(OtherConvention(EnglishFormat).DecimalSeparator, ",");
    EXPECT_EQ(OtherConvention(GermanFormat).DecimalSeparator, ".");
    // The dot format's other convention takes ',' as its decimal separator, so it must not also
    // keep ',' as its thousands separator.
    EXPECT_NE(OtherConvention(EnglishFormat).ThousandsSeparator, ",");
}

// Rater 0 holds 1, 2, 3 and rater 1 holds 4, 5, 6. Dropping the first coding and then the first
// rater leaves 5 and 6, and the names move with their cells: "B" to rater 0 and "z" to coding 1.
TEST(TextInterpretationTest, RemovingTheFirstRowAndColumnShiftsCellsAndNames)
{
    TICCCalculation table;
    FillTable(table, {{1, 2, 3}, {4, 5, 6}}, 3);
    table.SetRaterName(1, "B");
    table.SetCodingName(2, "z");
    table.RemoveFirstCoding();
    table.RemoveFirstRater();
    EXPECT_EQ(table.maxrater(), 1);
    EXPECT_EQ(table.maxcoding(), 2);
    EXPECT_EQ(table.GetEventData(0, 0), 5);
    EXPECT_EQ(table.GetEventData(0, 1), 6);
    EXPECT_EQ(table.GetRaterName(0), "B");
    EXPECT_EQ(table.GetCodingName(1), "z");
    // The last rater and coding stay.
    table.RemoveFirstCoding();
    table.RemoveFirstRater();
    table.RemoveFirstCoding();
    EXPECT_EQ(table.maxrater(), 1);
    EXPECT_EQ(table.maxcoding(), 1);
    EXPECT_EQ(table.GetEventData(0, 0), 6);
    // A coding name outside the table reads as empty.
    EXPECT_EQ(table.GetCodingName(5), "");
}

// Clone copies cells, names and the computed ICC, so later changes to the original do not reach
// the copy.
TEST(TextInterpretationTest, ACloneIsIndependentOfItsOriginal)
{
    TICCCalculation table;
    FillTable(table, {{1, 2}, {2, 4}}, 2);
    table.SetCodingName(0, "a");
    table.DoCalculation();
    const std::unique_ptr<TICCCalculation> copy = table.Clone();
    // The original is changed only after cloning; the copy must keep the old cell and name.
    table.SetEventData(0, 0, 8);
    table.SetCodingName(0, "b");
    EXPECT_EQ(copy->GetEventData(0, 0), 1);
    EXPECT_EQ(copy->GetCodingName(0), "a");
    EXPECT_EQ(copy->ICCNotAdjusted(), table.ICCNotAdjusted());
    EXPECT_EQ(copy->maxrater(), 2);
}

} // namespace
