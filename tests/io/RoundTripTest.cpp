/*
 * Checks that a table saved as csv, tsv or xlsx opens again into the same table, bit for bit. Each
 * case varies the decimal format used when opening and the csv delimiter style used when saving.
 * `SaveAndOpen` writes the table with some results rows through `SaveRatingFile` and reads it back
 * through `ReadRatingFile`. `ExpectSameTable` then compares sizes, names and the bits of every
 * score. Further tests fix the exact delimited text the writer produces, its refusals of bad
 * paths, and the Results sheet of a workbook.
 */
#include "CaseName.h"
#include "ICCReport.h"
#include "IoTestSupport.h"
#include "RatingFileWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// One saved format: `Extension` picks the writer, `Locale` is the number format used when opening,
// and `CsvStyle` picks the delimited style when saving.
struct TRoundTripCase
{
    const char *Name;
    std::string Extension;
    TNumberFormat Locale;
    TCsvStyle CsvStyle = TCsvStyle::cs_Comma;
};

// Lets gtest print a case by its name.
void PrintTo(const TRoundTripCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TRoundTripTest : public TTempDirTest, public ::testing::WithParamInterface<TRoundTripCase>
{
};

// Doubles whose shortest text needs all 17 digits, the extremes, a negative zero, gaps.
void FillAwkwardTable(TICCCalculation &table)
{
    // Twelve values fill the 4-by-3 table column by column: value i goes to rater i%4, coding i/4.
    // For example, i=10 puts `MissingValue` at rater 2, coding 2.
    const double values[] = {0.1 + 0.2,
                             1e-300,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             1.0 / 3.0,
                             123456789.12345679,
                             1e21,
                             -2.5,
                             MissingValue,
                             42};
    table.InitTable(4, 3);
    for (int32_t i = 0; i < 12; ++i)
        table.SetEventData(i % 4, i / 4, values[i]);
}

// Scores are compared by their bits, not with ==. So -0.0 must come back as -0.0, because == would
// take it as equal to 0.0.
void ExpectSameTable(const TICCCalculation &a, const TICCCalculation &b)
{
    ASSERT_EQ(a.maxrater(), b.maxrater());
    ASSERT_EQ(a.maxcoding(), b.maxcoding());
    for (int32_t r = 0; r < a.maxrater(); ++r) {
        EXPECT_EQ(a.GetRaterName(r), b.GetRaterName(r)) << "rater " << r;
        for (int32_t i = 0; i < a.maxcoding(); ++i)
            EXPECT_EQ(std::bit_cast<uint64_t>(a.GetEventData(r, i)),
                      std::bit_cast<uint64_t>(b.GetEventData(r, i)))
                << "rater " << r << ", coding " << i << ": " << a.GetEventData(r, i) << " vs "
                << b.GetEventData(r, i);
    }
    EXPECT_EQ(a.HasCodingNames(), b.HasCodingNames());
    for (int32_t i = 0; i < a.maxcoding(); ++i)
        EXPECT_EQ(a.GetCodingName(i), b.GetCodingName(i)) << "coding " << i;
}

// Writes results rows as well, so reading must still find the table beside them. Returns `opened`
// so the result can be passed straight to `ExpectSameTable`.
TICCCalculation &SaveAndOpen(const TICCCalculation &table, const std::string &path,
                             const TReadOptions &options, const TNumberFormat &locale,
                             TICCCalculation &opened, TCsvStyle style = TCsvStyle::cs_Comma)
{
    TSaveContent content;
    content.CsvStyle = style;
    content.Results = {{"report line"}, {}, {"a", "b"}};
    SaveRatingFile(path, table, content);
    StoreInCalculation(ReadRatingFile(path, options, locale), opened);
    return opened;
}

// Names that need quoting, an empty one between others, coding names with breaks.
TEST_P(TRoundTripTest, SavedTableOpensBitForBit)
{
    const TRoundTripCase &c = GetParam();
    TICCCalculation table;
    FillAwkwardTable(table);
    // Rater 1 stays unnamed, giving an empty name between named ones.
    table.SetRaterName(0, "Anna");
    table.SetRaterName(2, "Ben, \"the\" judge");
    table.SetRaterName(3, "  spaced\ttab ");
    table.SetCodingName(0, "A;B");
    table.SetCodingName(1, "line\r\nbreak");
    TICCCalculation opened;
    ExpectSameTable(
        table, SaveAndOpen(table, PathOf("t." + c.Extension), {}, c.Locale, opened, c.CsvStyle));
}

// Without names the saved file numbers the codings and heads the column "Coding".
TEST_P(TRoundTripTest, UnnamedTableOpensWithoutNames)
{
    const TRoundTripCase &c = GetParam();
    TICCCalculation table;
    FillAwkwardTable(table);
    TICCCalculation opened;
    ExpectSameTable(
        table, SaveAndOpen(table, PathOf("u." + c.Extension), {}, c.Locale, opened, c.CsvStyle));
}

// Names that read as numbers need the header and labels named when opening.
TEST_P(TRoundTripTest, NumericNamesOpenWithHeaderAndLabelsGiven)
{
    const TRoundTripCase &c = GetParam();
    TICCCalculation table;
    FillAwkwardTable(table);
    // These names read as numbers: "12", "1e5", and "007" and "2.50", which would also lose their
    // exact text as numbers.
    table.SetRaterName(0, "12");
    table.SetRaterName(1, "1e5");
    table.SetCodingName(0, "007");
    table.SetCodingName(2, "2.50");
    TReadOptions options;
    options.Header = TInterpretChoice::ic_Yes;
    options.Labels = TInterpretChoice::ic_Yes;
    TICCCalculation opened;
    ExpectSameTable(table, SaveAndOpen(table, PathOf("n." + c.Extension), options, c.Locale, opened,
                                       c.CsvStyle));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TRoundTripTest,
    ::testing::Values(TRoundTripCase{"csv", "csv", PointFormat},
                      TRoundTripCase{"csv_comma_locale", "csv", CommaFormat},
                      TRoundTripCase{"german_csv", "csv", PointFormat, TCsvStyle::cs_Semicolon},
                      TRoundTripCase{"german_csv_comma_locale", "csv", CommaFormat,
                                     TCsvStyle::cs_Semicolon},
                      TRoundTripCase{"tsv", "tsv", PointFormat},
                      TRoundTripCase{"tsv_comma_locale", "tsv", CommaFormat},
                      TRoundTripCase{"xlsx", "xlsx", PointFormat},
                      TRoundTripCase{"xlsx_comma_locale", "xlsx", CommaFormat}),
    TCaseName());

// Rater 0 gets no score for coding 2, so that cell is written empty. The first header cell is
// "Coding" (German "Kodierung"). A name holding the delimiter or quotes is quoted, with inner
// quotes doubled.
TEST(RatingFileWriter, CsvLayout)
{
    TICCCalculation table;
    table.InitTable(2, 2);
    table.SetEventData(0, 0, 1.5);
    table.SetEventData(1, 0, 0.1 + 0.2);
    table.SetEventData(1, 1, -3);
    table.SetRaterName(1, "B,\"x\"");
    TSaveContent content;
    EXPECT_EQ(TableAsDelimited(table, content, ','),
              "Coding,,\"B,\"\"x\"\"\"\r\n1,1.5,0.30000000000000004\r\n2,,-3\r\n");
    content.Language = deutschLang;
    EXPECT_EQ(TableAsDelimited(table, content, '\t'),
              "Kodierung\t\t\"B,\"\"x\"\"\"\r\n1\t1.5\t0.30000000000000004\r\n2\t\t-3\r\n");
    // What a German spreadsheet writes: semicolons and decimal commas.
    EXPECT_EQ(TableAsDelimited(table, content, ';', true),
              "Kodierung;;\"B,\"\"x\"\"\"\r\n1;1,5;0,30000000000000004\r\n2;;-3\r\n");
}

class TSaveTest : public TTempDirTest
{
};

// Only .csv, .tsv and .xlsx are written. A missing directory is reported with the system's reason
// after the file name.
TEST_F(TSaveTest, UnknownExtensionAndUnwritablePlaceAreRefused)
{
    TICCCalculation table;
    table.InitTable(1, 1);
    EXPECT_EQ(FileErrorOf([&] { SaveRatingFile(PathOf("t.doc"), table, {}); }).English,
              "t.doc: has no extension of a format to write (.csv, .tsv, .xlsx)");
    EXPECT_EQ(FileErrorOf([&] { SaveRatingFile(PathOf("no/t.csv"), table, {}); }).English,
              "t.csv: cannot be written (No such file or directory)");
}

// A workbook's second sheet holds the results rows: figures as numbers in the separators they
// were written with, everything else as text.
TEST_F(TSaveTest, WorkbookHasResultsSheet)
{
    TICCCalculation table;
    table.InitTable(1, 1);
    TSaveContent content;
    // With this results format, "-0,705" comes back as the number -0.705 (marked "#" by
    // `GridText`). "< 0,001", "95%" and the other texts stay text (marked "'").
    content.Results = {{"ICC 0.5"}, {}, {"Form", "0.25 & <1>", "-0,705", "< 0,001", "95%"}};
    content.ResultsFormat = TNumberFormat{",", "."};
    SaveRatingFile(PathOf("r.xlsx"), table, content);
    TReadOptions options;
    options.Sheet.NameOrNumber = "Results";
    const std::string bytes = ReadFileBounded(PathOf("r.xlsx"), "r.xlsx");
    const TFileContent read = ReadFileContent(bytes, "r.xlsx", options, PointFormat);
    // The data sheet is always "Data" and the results sheet "Results" here, in the default
    // language.
    EXPECT_EQ(read.SheetNames, (std::vector<std::string>{"Data", "Results"}));
    EXPECT_EQ(GridText(read.Grid),
              (std::vector<std::vector<std::string>>{
                  {"'ICC 0.5"},
                  {},
                  {"'Form", "'0.25 & <1>", "#-0.705", "'< 0,001", "'95%"},
                  // The closing line marks the sheet as the results, which no reader takes as data.
                  {"'" + std::string(ICCReportVendorNotice)}}));
}

} // namespace
