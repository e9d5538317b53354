// raterix-cli reading and writing rating files: every format, sheet and layout options, --save,
// and one line with status 2 for a file it cannot read or refuses.
#include "CaseName.h"
#include "CliFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture directory from the build; a case argument starting with "@" is resolved against it.
const std::string Fixtures = RATERIX_FIXTURES;
// The sample that the save round trip converts and reads back.
const std::string Wines = std::string(RATERIX_SAMPLES_DIR) + "/wines.txt";

constexpr int ExitSuccess = 0;
// Status for a refused file or option value; every refused case below expects it.
constexpr int ExitUsageError = 2;

// A reading case: Args follow "--format data", and Data is the exact standard output expected.
struct TFileCase
{
    const char *Name;
    std::vector<std::string> Args;
    std::string Data;
};

// gtest prints a parameter through a PrintTo overload found next to its type, so a failing case
// shows its name instead of its bytes.
void PrintTo(const TFileCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TCliFileTest : public TCliTest, public ::testing::WithParamInterface<TFileCase>
{
};

TEST_P(TCliFileTest, ReadsTheTable)
{
    const TFileCase &c = GetParam();
    // "--format data" prints the table as read, with tab-separated cells and CRLF line ends, so
    // each case compares the cells themselves.
    std::vector<std::string> args{"--format", "data"};
    for (const std::string &arg : c.Args)
        args.push_back(arg.starts_with("@") ? Fixtures + "/" + arg.substr(1) : arg);
    // EnglishC keeps '.' as the decimal separator in the printed cells.
    const TCliResult result = Run({args, EnglishC});
    EXPECT_EQ(result.ExitStatus, ExitSuccess) << result.Err;
    EXPECT_EQ(result.Out, c.Data);
}

// The Scores sheet as both workbooks give it: a row of empty cells stays as two tabs, empty cells
// print nothing, and "-1E-300" and the fifteen-digit integer are printed in exactly this form.
const std::string ScoresData = "1\t2\t3\r\n\t\t\r\n2.5\t4\t0.1\r\n-1E-300\t\t123456789012345\r\n";

// The third sheet is 'Transposed' (the missing_sheet case lists the three sheets), so "--sheet 3"
// selects it. "2,1,3" gives the CODING, RATER and SCORE columns in that order. With "--header no",
// the first row of bom.csv is kept as a row of two empty cells.
INSTANTIATE_TEST_SUITE_P(
    Files, TCliFileTest,
    ::testing::Values(
        TFileCase{"xlsx", {"@workbook.xlsx"}, ScoresData},
        TFileCase{"ods_by_format_option", {"--input-format", "ods", "@workbook.ods"}, ScoresData},
        TFileCase{"sheet_by_name_long",
                  {"--sheet=Long", "--layout", "long", "@workbook.ods"},
                  "4\t5\r\n2\t\r\n"},
        TFileCase{"sheet_by_number_transposed",
                  {"--sheet", "3", "--layout=transposed", "@workbook.xlsx"},
                  "1\t4\r\n2\t5\r\n3\t6\r\n"},
        TFileCase{"long_columns",
                  {"--layout", "long", "--long-columns", "2,1,3", "@long-missing.csv"},
                  "4\t3\t\r\n5\t\t2\r\n"},
        TFileCase{"german_csv", {"@german.csv"}, "1.5\t2\r\n3\t4.25\r\n2\t\r\n"},
        TFileCase{"header_forced_off", {"--header", "no", "@bom.csv"}, "\t\r\n1\t2\r\n3\t4\r\n"}),
    TCaseName());

// Standard input's format is recognised from its content, as a file's without an extension,
// unless --input-format names one.
TEST_F(TCliTest, StandardInputFormatIsChosenByOption)
{
    const std::string csv = "1,2\r\n3,4\r\n";
    // The clipboard layout reads "1,2" with a decimal comma, as a paste would.
    const TCliResult text =
        Run({{"--format", "data", "--input-format", "text"}, EnglishC, TStdinKind::sk_Pipe, csv});
    // As text, each line "1,2" is a single score, 1.2.
    EXPECT_EQ(text.Out, "1.2\r\n3.4\r\n");
    // Both an explicit "csv" and "auto" split on the comma, so content detection picks CSV for
    // this input.
    for (const char *format : {"csv", "auto"}) {
        const TCliResult asCsv = Run(
            {{"--format", "data", "--input-format", format}, EnglishC, TStdinKind::sk_Pipe, csv});
        EXPECT_EQ(asCsv.Out, "1\t2\r\n3\t4\r\n") << format << ": " << asCsv.Err;
    }
}

// The sample saved in each format and read back gives the same report.
TEST_F(TCliTest, SaveConvertsAndReadsBack)
{
    // Report of the sample as read directly, the reference that each saved file must reproduce.
    const TCliResult original = Run({{Wines}, EnglishC});
    ASSERT_EQ(original.ExitStatus, ExitSuccess) << original.Err;
    for (const char *extension : {"csv", "tsv", "xlsx"}) {
        const std::string saved = WorkDir() + "/wines." + extension;
        // Saving does not replace the report: the same text is still printed while the file is
        // written.
        const TCliResult save = Run({{"--save", saved, Wines}, EnglishC});
        EXPECT_EQ(save.ExitStatus, ExitSuccess) << save.Err;
        EXPECT_EQ(save.Out, original.Out);
        const TCliResult reread = Run({{saved}, EnglishC});
        EXPECT_EQ(reread.Out, original.Out) << extension << ": " << reread.Err;
    }
    const std::string csv = ReadFileBytes(WorkDir() + "/wines.csv");
    // The default CSV style writes commas and CRLF line ends, and the first row is a header that
    // names only the Coding column.
    EXPECT_TRUE(csv.starts_with("Coding,,,,\r\n1,1,2,0,1\r\n")) << csv;
    // As a German spreadsheet writes it, and read back to the same report.
    const std::string german = WorkDir() + "/german.csv";
    // The "de" style separates with ';'. Reading the file back needs no style option, so the
    // reader recognises it on its own.
    const TCliResult save = Run({{"--save", german, "--csv-style", "de", Wines}, EnglishC});
    EXPECT_EQ(save.ExitStatus, ExitSuccess) << save.Err;
    EXPECT_TRUE(ReadFileBytes(german).starts_with("Coding;;;;\r\n1;1;2;0;1\r\n"));
    EXPECT_EQ(Run({{german}, EnglishC}).Out, original.Out);
}

// A written report names the file it read, without its folders; standard input has no name.
TEST_F(TCliTest, WrittenReportNamesTheInputFile)
{
    const std::string wines = Fixtures + "/wines.csv";
    const TCliResult markdown = Run({{"--format", "markdown", wines}, EnglishC});
    ASSERT_EQ(markdown.ExitStatus, ExitSuccess) << markdown.Err;
    EXPECT_NE(markdown.Out.find("\n- File: wines.csv\n"), std::string::npos) << markdown.Out;
    // The full fixture path appears nowhere in the output, which shows that the folders are
    // dropped.
    EXPECT_EQ(markdown.Out.find(Fixtures), std::string::npos);
    const TCliResult html = Run({{"--format", "html", "--lang", "de", wines}, EnglishC});
    EXPECT_NE(html.Out.find("wines.csv"), std::string::npos);
    // With "--lang de" the label becomes "Datei", while the file name stays as it is.
    EXPECT_NE(html.Out.find("Datei"), std::string::npos);
    // Every section, the agreement included.
    EXPECT_NE(markdown.Out.find("\n## Agreement on the scores as categories\n"), std::string::npos);
    EXPECT_NE(html.Out.find("<h2>\u00dcbereinstimmung der Werte als Kategorien</h2>"),
              std::string::npos);
    // The same bytes arrive on a pipe, so the report has no name to show and leaves out the File
    // line.
    const TCliResult piped = Run({{"--format", "markdown", "--input-format", "csv"},
                                  EnglishC,
                                  TStdinKind::sk_Pipe,
                                  ReadFileBytes(wines)});
    ASSERT_EQ(piped.ExitStatus, ExitSuccess) << piped.Err;
    EXPECT_EQ(piped.Out.find("- File:"), std::string::npos) << piped.Out;
}

// A refused case: Err is the whole of standard error, and its "@" stands for the fixture
// directory.
struct TRefusedCase
{
    const char *Name;
    std::vector<std::string> Args;
    std::string Err;
};

void PrintTo(const TRefusedCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TCliRefusedTest : public TCliTest, public ::testing::WithParamInterface<TRefusedCase>
{
};

TEST_P(TCliRefusedTest, OneLineAndStatusTwo)
{
    const TRefusedCase &c = GetParam();
    // Unlike the reading cases, no --format is added, so only the failure itself is compared.
    std::vector<std::string> args;
    for (const std::string &arg : c.Args)
        args.push_back(arg.starts_with("@") ? Fixtures + "/" + arg.substr(1) : arg);
    const TCliResult result = Run({args, EnglishC});
    EXPECT_EQ(result.ExitStatus, ExitUsageError);
    // A refused run prints nothing on standard output, only the one line on standard error.
    EXPECT_EQ(result.Out, "");
    std::string expected = c.Err;
    const std::string mark = "@";
    // Only the first "@" is replaced, and each expected line holds at most one.
    if (const size_t at = expected.find(mark); at != std::string::npos)
        expected.replace(at, 1, Fixtures + "/");
    EXPECT_EQ(result.Err, expected);
}

// /dev/zero never ends, so the read stops at the 256 MB limit. In the German missing-file line,
// the system's reason keeps its C-locale English text. The inflated xlsx is refused because its
// unpacked size is far beyond its packed size. For an invalid option value the message lists the
// accepted values. The line for the .doc target names the file without its folder.
INSTANTIATE_TEST_SUITE_P(
    Files, TCliRefusedTest,
    ::testing::Values(
        TRefusedCase{"endless_device",
                     {"/dev/zero"},
                     "raterix-cli: cannot read '/dev/zero': larger than 256 MB, the most "
                     "raterix-cli reads\n"},
        TRefusedCase{"endless_device_in_german",
                     {"--lang", "de", "/dev/zero"},
                     "raterix-cli: kann '/dev/zero' nicht lesen: gr\u00f6\u00dfer als 256 MB, mehr "
                     "als raterix-cli liest\n"},
        TRefusedCase{"missing_file_in_german",
                     {"--lang", "de", "/nonexistent-raterix-dir/a.csv"},
                     "raterix-cli: kann '/nonexistent-raterix-dir/a.csv' nicht lesen: No such file "
                     "or directory\n"},
        TRefusedCase{"inflation_bomb",
                     {"@bomb.xlsx"},
                     "raterix-cli: @bomb.xlsx: the part 'xl/worksheets/sheet1.xml' unpacks to far "
                     "more than its packed size; the file is refused as unsafe\n"},
        TRefusedCase{"unclosed_quote_in_german",
                     {"--lang", "de", "@unclosed-quote.csv"},
                     "raterix-cli: @unclosed-quote.csv, Zeile 3: ein Feld in "
                     "Anf\u00fchrungszeichen wird nicht geschlossen\n"},
        TRefusedCase{"repeated_pair",
                     {"--layout", "long", "@long-repeat.csv"},
                     "raterix-cli: @long-repeat.csv, lines 4 and 6: both give a score for coding "
                     "'2' and rater 'Anna'\n"},
        TRefusedCase{"missing_sheet",
                     {"--sheet", "9", "@workbook.xlsx"},
                     "raterix-cli: @workbook.xlsx: has no sheet '9' (its sheets: 'Scores', "
                     "'Long', 'Transposed')\n"},
        TRefusedCase{"bad_layout",
                     {"--layout", "diagonal"},
                     "raterix-cli: invalid value 'diagonal' for '--layout' (expected wide, "
                     "transposed or long)\n"},
        TRefusedCase{"bad_long_columns",
                     {"--long-columns", "a,b"},
                     "raterix-cli: invalid value 'a,b' for '--long-columns' (expected "
                     "CODING,RATER,SCORE: three header names or column numbers)\n"},
        TRefusedCase{"bad_csv_style",
                     {"--csv-style", "fr"},
                     "raterix-cli: invalid value 'fr' for '--csv-style' (expected en or de)\n"},
        TRefusedCase{"save_to_unknown_format",
                     {"--save", "/tmp/x.doc", "@wines.csv"},
                     "raterix-cli: x.doc: has no extension of a format to write (.csv, .tsv, "
                     ".xlsx)\n"}),
    TCaseName());

} // namespace
