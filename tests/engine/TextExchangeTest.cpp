/*
 * Tests pasting tab-separated text into a TICCCalculation with PasteDataValues and copying it out
 * with GetDataAsClipboardFormat. Lines become codings and the fields of a line become raters; the
 * first line fixes how many raters are declared. A parameterised case table pins down line breaks,
 * tabs, quotes, blanks, overflow and locale decimals. SplitPlainly restates the splitting rules
 * field by field and is compared with the one-pass reader on random text. Further tests cover
 * extra fields, an ICC error raised after the cells are stored, per-column memory, and
 * copy-then-paste round trips in both number formats.
 */
#include "CaseName.h"
#include "TestSupport.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

using TColumns = std::vector<std::vector<double>>;

// One pasted text with the size it must declare and every declared cell expected afterwards.
struct TPasteCase
{
    const char *Name;
    std::string Text;
    const TNumberFormat *Format;
    int32_t Raters;
    int32_t Codings;
    TColumns Cells; // expected declared cells, column by column
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const TPasteCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Rules the cases fix. Every line is a coding, an empty line included, but a final break adds
// none. The first line's fields give the rater count, so a trailing tab adds an empty rater. A
// field that is not a number in the given format, an overflowing one, or a quoted field holding a
// tab or a doubled quote leaves the cell MissingValue. An empty text still declares one rater and
// one coding.
const TPasteCase PasteCases[] = {
    {"CrLfLines", "1\t2\r\n3\t4\r\n", &EnglishFormat, 2, 2, {{1, 3}, {2, 4}}},
    {"TrailingTabAddsAnEmptyRater",
     "1\t2\t\r\n3\t4",
     &EnglishFormat,
     3,
     2,
     {{1, 3}, {2, 4}, {Empty, Empty}}},
    {"TextFieldIsEmpty", "x\t2", &EnglishFormat, 2, 1, {{Empty}, {2}}},
    {"LeadingAndDoubleTabs", "\t5\r\n6\t\t7", &EnglishFormat, 2, 2, {{Empty, 6}, {5, Empty}}},
    {"LoneCrAndLfAndNoFinalBreak", "1\r2\n3\r\n4", &EnglishFormat, 1, 4, {{1, 2, 3, 4}}},
    {"EmptyLineHasNoFields",
     "1\t2\n\n3\t4\n",
     &EnglishFormat,
     2,
     3,
     {{1, Empty, 3}, {2, Empty, 4}}},
    {"LfCrIsTwoBreaks", "1\n\r2", &EnglishFormat, 1, 3, {{1, Empty, 2}}},
    {"EmptyText", "", &EnglishFormat, 1, 1, {{Empty}}},
    {"OnlyABreak", "\r\n", &EnglishFormat, 1, 1, {{Empty}}},
    {"QuotedFields", "\"1\"\t\"2.5\"", &EnglishFormat, 2, 1, {{1}, {2.5}}},
    // The text after a closing quote is a further field of its own.
    {"TextAfterClosingQuote", "\"1\"7\t3", &EnglishFormat, 3, 1, {{1}, {7}, {3}}},
    {"QuotedTabStaysInTheField", "\"1\t2\"\t5", &EnglishFormat, 2, 1, {{Empty}, {5}}},
    {"DoubledQuoteInsideQuotes", "\"2\"\"\"\t4", &EnglishFormat, 2, 1, {{Empty}, {4}}},
    {"BlanksAndExponent", " 3 \t-1E2", &EnglishFormat, 2, 1, {{3}, {-100}}},
    {"OverflowLeavesTheCellEmpty", "1e400\t2\n3\t4", &EnglishFormat, 2, 2, {{Empty, 3}, {2, 4}}},
    {"CommaLocale", "2,5\t2.5\r\n1\t-0,5\r\n", &GermanFormat, 2, 2, {{2.5, 1}, {Empty, -0.5}}},
    {"DotLocaleRejectsComma", "2,5\t2.5", &EnglishFormat, 2, 1, {{Empty}, {2.5}}},
};

class PasteTest : public ::testing::TestWithParam<TPasteCase>
{
};

TEST_P(PasteTest, SplitsLinesAndFieldsIntoTheTable)
{
    const TPasteCase &c = GetParam();
    TICCCalculation table;
    // Prefilled with 4 raters × 3 codings of 9, so any 9 left inside the new size would show that
    // the paste did not replace the table.
    FillTable(table, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, 3);
    table.PasteDataValues(c.Text, *c.Format);
    // ASSERT, because the loop below indexes Cells by these counts.
    ASSERT_EQ(table.maxrater(), c.Raters);
    ASSERT_EQ(table.maxcoding(), c.Codings);
    for (int32_t r = 0; r < c.Raters; ++r) {
        for (int32_t i = 0; i < c.Codings; ++i)
            EXPECT_EQ(table.GetEventData(r, i), c.Cells[r][i]) << "rater " << r << " coding " << i;
    }
}

// TCaseName turns each case's Name into the test instance name.
INSTANTIATE_TEST_SUITE_P(Texts, PasteTest, ::testing::ValuesIn(PasteCases), TCaseName());

// The splitting rules written out plainly, field by field, as the reference for the one-pass
// reader.
std::vector<std::vector<std::string>> SplitPlainly(const std::string &text)
{
    // Lines first. A break is "\r", "\n" or "\r\n", so "\n\r" counts as two breaks. A break at the
    // very end starts no further line, because the loop stops at the end of the text.
    std::vector<std::string> lines;
    size_t p = 0;
    while (p < text.size()) {
        const size_t e = text.find_first_of("\r\n", p);
        lines.push_back(text.substr(p, e == std::string::npos ? std::string::npos : e - p));
        p = e == std::string::npos ? text.size() : e;
        // CR followed by LF is consumed as a single break.
        if (p < text.size() && text[p] == '\r')
            ++p;
        if (p < text.size() && text[p] == '\n')
            ++p;
    }
    // Then fields per line. An empty line yields a row with no fields at all.
    std::vector<std::vector<std::string>> fields;
    for (const std::string &line : lines) {
        std::vector<std::string> row;
        size_t q = 0;
        while (q < line.size()) {
            std::string field;
            // Quoted field: a doubled quote adds one quote and a lone quote ends the field.
            // Whatever follows the closing quote is not consumed, so it starts another field. An
            // unclosed quote runs to the end of the line.
            if (line[q] == '"') {
                ++q;
                while (q < line.size()) {
                    if (line[q] == '"' && q + 1 < line.size() && line[q + 1] == '"') {
                        field += '"';
                        q += 2;
                    } else if (line[q] == '"') {
                        ++q;
                        break;
                    } else {
                        field += line[q++];
                    }
                }
            } else {
                // An unquoted field runs up to the next tab or the end of the line.
                const size_t tab = std::min(line.find('\t', q), line.size());
                field = line.substr(q, tab - q);
                q = tab;
            }
            row.push_back(field);
            // One tab after a field is skipped. If it was the last character, an empty field is
            // added, since the loop would otherwise end without one; "1\t" therefore gives two
            // fields.
            if (q < line.size() && line[q] == '\t' && ++q == line.size())
                row.emplace_back();
        }
        fields.push_back(row);
    }
    return fields;
}

TEST(PasteComputeTest, AgreesWithPlainSplittingOnRandomText)
{
    // Pieces mixing plain and locale-dependent numbers, overflow, text, quoted forms, an unclosed
    // quote, an empty field and a long integer, so that every branch of both splitters is hit.
    const char *const pieces[] = {"1",
                                  "-2.5",
                                  "2,5",
                                  " 3 ",
                                  "4e2",
                                  "1e400",
                                  "x",
                                  "\"7\"",
                                  "\"8\"9",
                                  "\"a\"\"b\"",
                                  "\"5\t6\"",
                                  "",
                                  ".5",
                                  "1e",
                                  "\"3",
                                  "-0",
                                  "12345678901234567890"};
    // Tab appears three times, so lines usually hold several fields.
    const char *const separators[] = {"\t", "\t", "\t", "\r\n", "\n", "\r"};
    // Fixed seed, so any failing text recurs on every run.
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int n = 0; n < length; ++n) {
            text += pieces[random() % std::size(pieces)];
            text += separators[random() % std::size(separators)];
        }
        // Half the time the last character is dropped. This leaves the text without a final break
        // or trailing tab, or turns a final "\r\n" into a lone "\r".
        if (random() % 2 && !text.empty())
            text.pop_back();
        const TNumberFormat &format = random() % 2 ? EnglishFormat : GermanFormat;

        TICCCalculation table;
        table.PasteDataValues(text, format);
        const std::vector<std::vector<std::string>> fields = SplitPlainly(text);
        // Codings equal the line count and raters equal the first line's field count, each at
        // least 1, so an empty text gives a 1 × 1 table.
        ASSERT_EQ(table.maxcoding(), std::max<int32_t>(1, static_cast<int32_t>(fields.size())));
        ASSERT_EQ(table.maxrater(),
                  fields.empty() ? 1
                                 : std::max<int32_t>(1, static_cast<int32_t>(fields[0].size())));
        // Every field of every line is checked, including fields beyond the first line's width.
        // The expected value is what ReadNumber makes of the plain field text, with any status
        // other than nr_Number meaning MissingValue.
        for (size_t i = 0; i < fields.size(); ++i) {
            for (size_t r = 0; r < fields[i].size(); ++r) {
                const TNumberRead read = ReadNumber(fields[i][r], format);
                const double expected =
                    read.Status == TNumberReadStatus::nr_Number ? read.Value : MissingValue;
                ASSERT_EQ(table.GetEventData(static_cast<int32_t>(r), static_cast<int32_t>(i)),
                          expected)
                    << "line " << i << " field " << r << " of \"" << text << '"';
            }
        }
    }
}

// The second line has a third field. It is stored at rater 2, but only the two declared raters
// reach the ICC and the copy.
TEST(PasteComputeTest, LongerLinesAreStoredButIgnored)
{
    TICCCalculation table;
    table.PasteDataValues("1\t2\n2\t3\t100\n3\t4\n", EnglishFormat);
    EXPECT_EQ(table.maxrater(), 2);
    EXPECT_EQ(table.GetEventData(2, 1), 100);
    // The second rater always scores one above the first. The adjusted ICC counts that as perfect
    // agreement (1), and the not-adjusted ICC gives 2/3.
    EXPECT_NEAR_REL(2.0 / 3, table.ICCNotAdjusted());
    EXPECT_EQ(table.ICCAdjusted(), 1);
    EXPECT_EQ(table.GetDataAsClipboardFormat(EnglishFormat), "1\t2\r\n2\t3\r\n3\t4\r\n");
}

TEST(PasteComputeTest, UndefinedICCTravelsToTheCaller)
{
    // The cells are stored before the calculation throws, so after the TICCError the table holds
    // the pasted data.
    TICCCalculation table;
    // Two raters whose single-measure ICC is exactly -1: the average-measure ICC is undefined.
    EXPECT_THROW(table.PasteDataValues("0\t1\r\n2\t0\r\n1\t0\r\n", EnglishFormat), TICCError);
    EXPECT_EQ(table.maxrater(), 2);
    EXPECT_EQ(table.GetEventData(1, 0), 1);
}

// One wide first line followed by many one-field lines must not reserve a full column per rater.
TEST(PasteComputeTest, ColumnsReserveOnlyWhatTheyHold)
{
    // A first line of 1001 fields, then 100000 lines of one field each, giving 1001 raters ×
    // 100001 codings.
    std::string text;
    for (int r = 0; r < 1000; ++r)
        text += "1\t";
    text += "1\n";
    for (int i = 0; i < 100000; ++i)
        text += "2\n";
    TICCCalculation table;
    table.PasteDataValues(text, EnglishFormat);
    ASSERT_EQ(table.maxrater(), 1001);
    ASSERT_EQ(table.maxcoding(), 100001);
    size_t capacity = 0;
    size_t cells = 0;
    for (const std::vector<double> &column : table.RaterList) {
        capacity += column.capacity();
        cells += column.size();
    }
    // Only cells actually given are stored: the first column holds all 100001, and each of the
    // other 1000 columns holds just one.
    EXPECT_EQ(cells, 100001u + 1000u);
    // Capacity may exceed the stored cells by at most 16 per column, so no column is sized to the
    // full coding count.
    EXPECT_LE(capacity, cells + 16 * table.RaterList.size());
}

TEST(CopyTest, WritesTheDeclaredTableWithCrLfAfterEveryLine)
{
    TICCCalculation table;
    // An empty table copies as an empty string, not as a line break.
    EXPECT_EQ(table.GetDataAsClipboardFormat(EnglishFormat), "");
    FillTable(table, {{1, Empty}, {2.5, 3}}, 2);
    // Cells outside the declared size are not written.
    table.SetEventData(2, 0, 5);
    // Cells set beyond the declared 2 × 2 must not appear in the copy.
    table.SetEventData(0, 2, 7);
    // Each line is one coding with raters in order. A missing cell is an empty field, and every
    // line ends in CRLF, the last one included.
    EXPECT_EQ(table.GetDataAsClipboardFormat(EnglishFormat), "1\t2.5\r\n\t3\r\n");
    EXPECT_EQ(table.GetDataAsClipboardFormat(GermanFormat), "1\t2,5\r\n\t3\r\n");
}

TEST(CopyTest, PastingTheCopiedTextGivesBackTheTable)
{
    // Fixed seed for reproducible scores.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> score(-1e6, 1e6);
    TICCCalculation original;
    original.InitTable(6, 9);
    for (int32_t r = 0; r < 6; ++r) {
        for (int32_t i = 0; i < 9; ++i) {
            // Each score is sent through FormatGeneral and back, so the stored value is one the
            // copied text represents exactly and the pasted cells can be compared with ==.
            const double value = std::stod(FormatGeneral(score(random), EnglishFormat));
            // About one cell in four is left missing.
            original.SetEventData(r, i, random() % 4 == 0 ? MissingValue : value);
        }
    }
    // A small value, to include one that is not written in plain decimal form.
    original.SetEventData(0, 0, 1.5e-7);
    for (const TNumberFormat *format : {&EnglishFormat, &GermanFormat}) {
        TICCCalculation copy;
        copy.PasteDataValues(original.GetDataAsClipboardFormat(*format), *format);
        ASSERT_EQ(copy.maxrater(), 6);
        ASSERT_EQ(copy.maxcoding(), 9);
        for (int32_t r = 0; r < 6; ++r) {
            for (int32_t i = 0; i < 9; ++i)
                EXPECT_EQ(copy.GetEventData(r, i), original.GetEventData(r, i));
        }
    }
}

} // namespace
