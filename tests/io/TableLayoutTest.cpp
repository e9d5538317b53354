/*
 * Tests how CSV and text files are arranged into rating tables under different read options. Each
 * parameterized case loads a fixture file through LoadTable and compares the clipboard-form data
 * and the rater and coding names. The helpers Layout and Choices build the options for long
 * layouts and for forced header or label choices. The plain tests check the error texts for a
 * repeated long pair and for an unknown long column, and check that a failed read leaves an
 * existing calculation unchanged.
 */
#include "CaseName.h"
#include "IoTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TLayoutCase
{
    const char *Name;
    std::string File;
    TReadOptions Options;
    std::string Data;
    std::vector<std::string> RaterNames;
    std::vector<std::string> CodingNames;
};

void PrintTo(const TLayoutCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TLayoutTest : public ::testing::TestWithParam<TLayoutCase>
{
};

TEST_P(TLayoutTest, ArrangesTheCells)
{
    const TLayoutCase &c = GetParam();
    const TLoaded loaded = LoadTable(FixturePath(c.File), c.Options);
    EXPECT_EQ(loaded.Data, c.Data);
    EXPECT_EQ(loaded.RaterNames, c.RaterNames);
    EXPECT_EQ(loaded.CodingNames, c.CodingNames);
}

// Columns are left empty by default, which makes the long layout find its columns by the header
// names.
TReadOptions Layout(TTableLayout layout, TLongColumns columns = {})
{
    TReadOptions options;
    options.Layout = layout;
    options.LongColumns = std::move(columns);
    return options;
}

TReadOptions Choices(TInterpretChoice header, TInterpretChoice labels)
{
    TReadOptions options;
    options.Header = header;
    options.Labels = labels;
    return options;
}

constexpr TTableLayout Long = TTableLayout::tl_Long;
constexpr TInterpretChoice Yes = TInterpretChoice::ic_Yes;
constexpr TInterpretChoice No = TInterpretChoice::ic_No;
constexpr TInterpretChoice Auto = TInterpretChoice::ic_Auto;

// With the header forced off, the header line stays as a first row of two empty fields. With
// labels forced on, the first column becomes the coding names ("1", "", "3", "", "5") and only the
// second column remains as data.
INSTANTIATE_TEST_SUITE_P(
    Files, TLayoutTest,
    ::testing::Values(
        TLayoutCase{
            "byte_order_mark", "bom.csv", {}, "1\t2\r\n3\t4\r\n", {"Rater A", "Rater B"}, {}},
        TLayoutCase{"utf16", "utf16.txt", {}, "1\t2\r\n3\t4\r\n", {"Anna", "J\u00fcrgen"}, {}},
        TLayoutCase{"quoted_line_breaks",
                    "quoted-breaks.csv",
                    {},
                    "1\t2\r\n3\t4\r\n",
                    {"Anna\nSmith", "Ben \"B\""},
                    {"A", "B\r\nsecond"}},
        // Semicolons and decimal commas under a locale with the point.
        TLayoutCase{"german_semicolons",
                    "german.csv",
                    {},
                    "1.5\t2\r\n3\t4.25\r\n2\t\r\n",
                    {"Anna", "Ben"},
                    {"A", "B", "C"}},
        TLayoutCase{
            "empty_rows", "empty-rows.csv", {}, "1\t2\r\n\t\r\n3\t4\r\n\t\r\n5\t6\r\n", {}, {}},
        TLayoutCase{
            "header_forced_off", "bom.csv", Choices(No, Auto), "\t\r\n1\t2\r\n3\t4\r\n", {}, {}},
        TLayoutCase{"labels_forced_on",
                    "empty-rows.csv",
                    Choices(Auto, Yes),
                    "2\r\n\r\n4\r\n\r\n6\r\n",
                    {},
                    {"1", "", "3", "", "5"}},
        // Absent pairs are missing scores.
        TLayoutCase{"long_by_header_names",
                    "long-missing.csv",
                    Layout(Long),
                    "4\t5\r\n3\t\r\n\t2\r\n",
                    {"Anna", "Ben"},
                    {"1", "2", "3"}},
        TLayoutCase{"long_by_numbers",
                    "long-missing.csv",
                    Layout(Long, {"2", "1", "3"}),
                    "4\t3\t\r\n5\t\t2\r\n",
                    {"1", "2", "3"},
                    {"Anna", "Ben"}},
        TLayoutCase{"long_by_given_names",
                    "long-missing.csv",
                    Layout(Long, {"RATER", "coding", "Score"}),
                    "4\t3\t\r\n5\t\t2\r\n",
                    {"1", "2", "3"},
                    {"Anna", "Ben"}}),
    TCaseName());

TEST(TableLayout, RepeatedLongPairNamesBothLines)
{
    const TBothTexts message = FileErrorOf(
        [] { ReadRatingFile(FixturePath("long-repeat.csv"), Layout(Long), PointFormat); });
    // Both lines of the repeated pair are named, with the coding and rater they share; the German
    // text is checked in full.
    EXPECT_EQ(message.English,
              "long-repeat.csv, lines 4 and 6: both give a score for coding '2' and rater 'Anna'");
    EXPECT_EQ(message.German, "long-repeat.csv, Zeilen 4 und 6: beide geben einen Wert f\u00fcr "
                              "Kodierung '2' und Bewerter 'Anna' an");
}

TEST(TableLayout, UnknownLongColumnIsNamed)
{
    const TBothTexts message = FileErrorOf([] {
        ReadRatingFile(FixturePath("long-missing.csv"), Layout(Long, {"coding", "judge", "3"}),
                       PointFormat);
    });
    EXPECT_EQ(message.English, "long-missing.csv: has no column 'judge' in its header row");
}

TEST(TableLayout, UnclosedQuoteLeavesTheTableAsItWas)
{
    TICCCalculation calculation;
    calculation.ReadDataValues("1\t2\r\n3\t4\r\n", PointFormat);
    const std::string before = calculation.GetDataAsClipboardFormat(PointFormat);
    // Whichever step throws, the table taken as text before the failed read must come out
    // unchanged afterwards.
    EXPECT_THROW(
        StoreInCalculation(ReadRatingFile(FixturePath("unclosed-quote.csv"), {}, PointFormat),
                           calculation),
        TRatingFileError);
    EXPECT_EQ(calculation.GetDataAsClipboardFormat(PointFormat), before);
}

} // namespace
