/*
 * Runs the command-line tool end to end and compares whole outputs. Reports are checked under
 * languages and decimal separators chosen by option or by locale variables. Every golden table is
 * run in both languages and both separators, from a file and from standard input. The "data"
 * format rewrites tables with CRLF line ends and the separator in force, and version and help
 * output are checked. Errors must leave stdout empty and write exactly one prefixed line to
 * stderr. Further tests cover unreadable and large input, and the JSON of the wines sample: its
 * key order, its values, and its dots under a German locale.
 */
#include "CaseName.h"
#include "CliFixture.h"
#include "GoldenFiles.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string SamplesDir = golden::SamplesDir.string();
const std::string Wines = SamplesDir + "/wines.txt";
const std::string Essays = SamplesDir + "/essays.txt";
// Fed on standard input; the stdin cases expect the same golden report as the wines file.
const std::string WinesText = "1\t2\t0\t1\n1\t3\t3\t2\n3\t8\t1\t4\n6\t4\t3\t3\n"
                              "6\t5\t5\t6\n7\t5\t6\t2\n8\t7\t7\t9\n9\t9\t9\t8\n";

// The golden report of the wines sample: English or German, '.' or ',' as decimal separator.
std::string WinesReport(const char *language, bool comma)
{
    // golden::Expected picks the file for table, format, language and separator.
    return golden::Expected("wines", "report", language, comma);
}

// Compares all of stdout, not single rows.
void ExpectSuccess(const TCliResult &result, const std::string &out)
{
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Out, out);
    EXPECT_EQ(result.Err, "");
}

struct TOutputCase
{
    const char *Name;
    TCliRun Run;
    std::string Out;
};

void PrintTo(const TOutputCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TCliOutputTest : public TCliTest, public ::testing::WithParamInterface<TOutputCase>
{
};

TEST_P(TCliOutputTest, WritesExactly)
{
    ExpectSuccess(Run(GetParam().Run), GetParam().Out);
}

// Mixes CRLF with a lone CR, uses a decimal comma and has empty cells. The data cases show that
// whether "2,5" is a number depends on the separator in force, and that the lone CR comes back as
// CRLF.
const std::string DecimalSample = "2,5\t\r\n\t3\r";

// Text language follows --lang. The number separator follows --decimal-separator, or else the
// locale in the order LC_ALL, then LC_NUMERIC, then LANG, with an empty LC_ALL skipped and C.UTF-8
// giving a point. The last two cases feed standard input without a file and as "-".
INSTANTIATE_TEST_SUITE_P(
    Report, TCliOutputTest,
    ::testing::Values(
        TOutputCase{"english", {{Wines}, EnglishC}, WinesReport("en", false)},
        TOutputCase{"german_text_english_numbers",
                    {{"--lang", "de", Wines}, EnglishC},
                    WinesReport("de", false)},
        TOutputCase{"german_locale", {{"--lang=de", Wines}, GermanLocale}, WinesReport("de", true)},
        TOutputCase{"lc_numeric_over_lang",
                    {{Wines}, {"LC_NUMERIC=de_DE.UTF-8", "LANG=en_US.UTF-8"}},
                    WinesReport("en", true)},
        TOutputCase{"lc_all_over_lc_numeric",
                    {{Wines}, {"LC_ALL=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}},
                    WinesReport("en", false)},
        TOutputCase{"c_locale_over_lang",
                    {{Wines}, {"LC_NUMERIC=C.UTF-8", "LANG=de_DE.UTF-8"}},
                    WinesReport("en", false)},
        TOutputCase{"empty_lc_all_passed_over",
                    {{Wines}, {"LC_ALL=", "LANG=de_DE.UTF-8"}},
                    WinesReport("en", true)},
        TOutputCase{"separator_option",
                    {{"--decimal-separator", ",", Wines}, EnglishC},
                    WinesReport("en", true)},
        TOutputCase{"stdin_without_file",
                    {{}, EnglishC, TStdinKind::sk_File, WinesText},
                    WinesReport("en", false)},
        TOutputCase{"stdin_as_dash",
                    {{"--format", "report", "-"}, EnglishC, TStdinKind::sk_Pipe, WinesText},
                    WinesReport("en", false)}),
    TCaseName());

struct TGoldenCase
{
    std::string Table;
    std::string Language;
    bool Comma;
};

void PrintTo(const TGoldenCase &c, std::ostream *os)
{
    *os << c.Table << '_' << c.Language << (c.Comma ? "_comma" : "_point");
}

// Four cases per table: en and de, each with point and comma.
std::vector<TGoldenCase> GoldenCases()
{
    std::vector<TGoldenCase> cases;
    for (const golden::TTable &table : golden::Tables())
        for (const char *language : {"en", "de"})
            for (const bool comma : {false, true})
                cases.push_back({table.Name, language, comma});
    return cases;
}

class TCliGoldenTest : public TCliTest, public ::testing::WithParamInterface<TGoldenCase>
{
protected:
    // The table given as FILE, or on standard input.
    TCliResult RunFormat(const char *format, bool asFile) const
    {
        const TGoldenCase &c = GetParam();
        const std::string path = golden::TablePath(c.Table).string();
        std::vector<std::string> args{
            "--format", format, "--lang", c.Language, "--decimal-separator", c.Comma ? "," : "."};
        if (asFile)
            args.push_back(path);
        return Run({args, EnglishC, TStdinKind::sk_File, asFile ? "" : golden::ReadFile(path)});
    }
};

TEST_P(TCliGoldenTest, ReportAndDetailsMatchTheirGoldenFiles)
{
    const TGoldenCase &c = GetParam();
    const std::string json = golden::ExpectedJson(c.Table);
    // A table without an ICC prints its report and JSON all the same, then fails with one line.
    const bool defined = json.find("\"ICCNotAdjusted\":null") == std::string::npos;
    // Undefined tables must print the same stdout but exit with 1, with stderr starting with the
    // tool's prefix.
    const auto expect = [defined](const TCliResult &result, const std::string &out) {
        if (defined)
            return ExpectSuccess(result, out);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Out, out);
        EXPECT_TRUE(result.Err.starts_with("raterix-cli: ")) << result.Err;
    };
    // Standard input that holds no score is the empty table; such a file is refused.
    const bool scores = json.find("\"scoresPresent\":0,") == std::string::npos;
    for (const bool asFile : {false, true}) {
        // Such a table given as FILE is refused with exit 2, no stdout, and a message in the
        // chosen language.
        if (asFile && !scores) {
            const TCliResult refused = RunFormat("report", asFile);
            EXPECT_EQ(refused.ExitStatus, 2);
            EXPECT_EQ(refused.Out, "");
            EXPECT_EQ(refused.Err, "raterix-cli: " + golden::TablePath(c.Table).string() +
                                       (c.Language == "de" ? ": enth\u00e4lt keine Werte\n"
                                                           : ": holds no scores\n"));
            continue;
        }
        expect(RunFormat("report", asFile),
               golden::Expected(c.Table, "report", c.Language, c.Comma));
        // The details succeed even where the report's ICC is undefined.
        ExpectSuccess(RunFormat("details", asFile),
                      golden::Expected(c.Table, "details", c.Language, c.Comma));
        // There is one golden JSON per table, compared only in the English, point case.
        if (c.Language == "en" && !c.Comma)
            expect(RunFormat("json", asFile), json);
    }
}

// Names mirror PrintTo, such as "wines_de_comma", so each table and variant can be filtered.
INSTANTIATE_TEST_SUITE_P(Tables, TCliGoldenTest, ::testing::ValuesIn(GoldenCases()),
                         [](const auto &test) {
                             return test.param.Table + '_' + test.param.Language +
                                    (test.param.Comma ? "_comma" : "_point");
                         });

// The data format writes each coding on a CRLF line. A cell that does not read as a number under
// the separator in force comes out empty, as "1,5" does under '.'. An empty table gives a single
// "\r\n".
INSTANTIATE_TEST_SUITE_P(
    Data, TCliOutputTest,
    ::testing::Values(
        TOutputCase{"wines_crlf",
                    {{"--format", "data", Wines}, EnglishC},
                    "1\t2\t0\t1\r\n1\t3\t3\t2\r\n3\t8\t1\t4\r\n6\t4\t3\t3\r\n"
                    "6\t5\t5\t6\r\n7\t5\t6\t2\r\n8\t7\t7\t9\r\n9\t9\t9\t8\r\n"},
        TOutputCase{"comma_in_german_locale",
                    {{"--format=data"}, GermanLocale, TStdinKind::sk_File, DecimalSample},
                    "2,5\t\r\n\t3\r\n"},
        TOutputCase{"comma_is_no_number_when_the_separator_is_named",
                    {{"--format=data", "--decimal-separator=."},
                     EnglishC,
                     TStdinKind::sk_File,
                     DecimalSample},
                    "\t\r\n\t3\r\n"},
        TOutputCase{"comma_by_option",
                    {{"--format=data", "--decimal-separator=,"},
                     EnglishC,
                     TStdinKind::sk_File,
                     DecimalSample},
                    "2,5\t\r\n\t3\r\n"},
        TOutputCase{"dot_by_option_in_german_locale",
                    {{"--format=data", "--decimal-separator", "."},
                     GermanLocale,
                     TStdinKind::sk_File,
                     "2.5\t1,5\n"},
                    "2.5\t\r\n"},
        TOutputCase{"essays_dot_by_option_in_german_locale",
                    {{"--format", "data", "--decimal-separator", ".", Essays}, GermanLocale},
                    "4\t4.5\t5\r\n2\t3\t2.5\r\n5\t5\t\r\n3\t3.5\t4\r\n1\t2\t1.5\r\n4.5\t4\t5\r\n"},
        TOutputCase{"empty_table", {{"--format", "data"}, EnglishC}, "\r\n"}),
    TCaseName());

// RATERIX_VERSION is joined to the surrounding literals at compile time, so it has to be a string
// literal.
INSTANTIATE_TEST_SUITE_P(Info, TCliOutputTest,
                         ::testing::Values(TOutputCase{"version",
                                                       {{"--version"}, EnglishC},
                                                       "raterix-cli " RATERIX_VERSION "\n"}),
                         TCaseName());

TEST_F(TCliTest, HelpGoesToStdout)
{
    // Help exits with 0 and writes only to stdout.
    const TCliResult help = Run({{"--help"}, EnglishC});
    EXPECT_EQ(help.ExitStatus, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: raterix-cli [OPTION]... [FILE]\n")) << help.Out;
    // Only the presence of these options is checked, not the full text.
    for (const char *option :
         {"--format details", "--confidence LEVEL", "--weights NAME", "--weights-by value|rank"})
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.Err, "");
}

struct TErrorCase
{
    const char *Name;
    TCliRun Run;
    int ExitStatus;
    // The whole of stderr; empty where only its shape is known.
    std::string Err;
};

void PrintTo(const TErrorCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TCliErrorTest : public TCliTest, public ::testing::WithParamInterface<TErrorCase>
{
};

TEST_P(TCliErrorTest, FailsWithOneLine)
{
    const TErrorCase &c = GetParam();
    const TCliResult result = Run(c.Run);
    EXPECT_EQ(result.ExitStatus, c.ExitStatus);
    EXPECT_EQ(result.Out, "");
    if (!c.Err.empty()) {
        EXPECT_EQ(result.Err, c.Err);
    }
    EXPECT_TRUE(result.Err.starts_with("raterix-cli: ")) << result.Err;
    // Longer than the bare prefix and line break, so the message is not empty.
    EXPECT_GT(result.Err.size(), std::string("raterix-cli: \n").size()) << result.Err;
    EXPECT_EQ(result.Err.find('\n'), result.Err.size() - 1) << result.Err;
}

// Exit status 2 covers options and unreadable input; 1 covers a table whose ICC cannot be
// computed. A line break in a file name is printed as a blank so the message stays one line.
INSTANTIATE_TEST_SUITE_P(
    Errors, TCliErrorTest,
    ::testing::Values(
        TErrorCase{"missing_file",
                   {{"/nonexistent-raterix-dir/wines.txt"}, EnglishC},
                   2,
                   "raterix-cli: cannot read '/nonexistent-raterix-dir/wines.txt': No such file "
                   "or directory\n"},
        TErrorCase{"line_break_in_name",
                   {{"/nonexistent-raterix-dir/a\nb"}, EnglishC},
                   2,
                   "raterix-cli: cannot read '/nonexistent-raterix-dir/a b': No such file or "
                   "directory\n"},
        TErrorCase{"directory",
                   {{SamplesDir}, EnglishC},
                   2,
                   "raterix-cli: cannot read '" + SamplesDir + "': Is a directory\n"},
        TErrorCase{"unknown_option",
                   {{"--frobnicate", Wines}, EnglishC},
                   2,
                   "raterix-cli: unknown option '--frobnicate'\n"},
        TErrorCase{"unknown_language",
                   {{"--lang", "fr", Wines}, EnglishC},
                   2,
                   "raterix-cli: invalid value 'fr' for '--lang' (expected en or de)\n"},
        TErrorCase{"unknown_format",
                   {{"--format=xml", Wines}, EnglishC, TStdinKind::sk_Pipe, WinesText},
                   2,
                   "raterix-cli: invalid value 'xml' for '--format' (expected report, details, "
                   "agreement, data, json, methods, markdown, html, summary, csv, tsv or "
                   "jsonl)\n"},
        TErrorCase{"separator_of_two_characters",
                   {{"--decimal-separator", ",,", Wines}, EnglishC},
                   2,
                   "raterix-cli: invalid decimal separator ',,' (expected one character)\n"},
        TErrorCase{"separator_is_a_digit", {{"--decimal-separator=5", Wines}, EnglishC}, 2, ""},
        TErrorCase{"option_without_value",
                   {{Wines, "--decimal-separator"}, EnglishC},
                   2,
                   "raterix-cli: option '--decimal-separator' needs a value\n"},
        // Several files are items, which take no single-table format.
        TErrorCase{"two_files", {{"--format", "json", Wines, Wines}, EnglishC}, 2, ""},
        TErrorCase{"confidence_above_one",
                   {{"--confidence", "1.5", Wines}, EnglishC},
                   2,
                   "raterix-cli: invalid value '1.5' for '--confidence' (expected a number "
                   "between 0 and 1 with '.' as decimal point, such as 0.95)\n"},
        TErrorCase{"confidence_not_a_number",
                   {{"--format=details", "--confidence=abc", Wines}, EnglishC},
                   2,
                   ""},
        TErrorCase{"confidence_with_locale_comma",
                   {{"--format=details", "--confidence", "0,9", Wines}, GermanLocale},
                   2,
                   ""},
        TErrorCase{
            "scores_too_large",
            {{"--format", "json"}, EnglishC, TStdinKind::sk_File, "1e200\t-1e200\n"},
            1,
            "raterix-cli: The ICC cannot be computed for this table: the scores are so "
            "large that their sums of squares exceed the range of floating-point numbers.\n"}),
    TCaseName());

TEST_F(TCliTest, UnreadableFileIsAnInputError)
{
    // Mode 0 does not stop the root user from reading, so the test would not see the error.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const std::string path = WorkDir() + "/locked.txt";
    WriteFileBytes(path, WinesText);
    // Removes every permission bit, so opening the file for reading fails.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const TCliResult result = Run({{path}, EnglishC});
    EXPECT_EQ(result.ExitStatus, 2);
    EXPECT_EQ(result.Err, "raterix-cli: cannot read '" + path + "': Permission denied\n");
}

// Larger than a pipe's buffer and the reader's first allocation, so reading takes many steps.
TEST_F(TCliTest, LargeInputArrivesWhole)
{
    std::string text;
    std::string expected;
    // 4000 lines of 30 one-digit cells, 59 characters plus a line break each, for 240000 bytes. As
    // an example, coding 1 and rater 2 give (7 + 6) % 10 = 3.
    for (int coding = 0; coding < 4000; ++coding) {
        std::string line;
        for (int rater = 0; rater < 30; ++rater)
            line += std::to_string((coding * 7 + rater * 3) % 10) + (rater < 29 ? "\t" : "");
        text += line + '\n';
        expected += line + "\r\n";
    }
    // Both a pipe and a file as stdin must deliver the whole input.
    for (const TStdinKind kind : {TStdinKind::sk_Pipe, TStdinKind::sk_File})
        ExpectSuccess(Run({{"--format", "data"}, EnglishC, kind, text}), expected);
}

std::vector<double> Numbers(const QJsonValue &value)
{
    std::vector<double> numbers;
    // A null or non-number element reads as -1, so it cannot match a real average.
    for (const QJsonValue &element : value.toArray())
        numbers.push_back(element.toDouble(-1.0));
    return numbers;
}

bool Near(double actual, double expected)
{
    // Relative tolerance with no NaN exception, unlike the Near of the details tests. An expected
    // value of 0 needs an exact 0.
    return std::fabs(actual - expected) <= 1e-12 * std::fabs(expected);
}

TEST_F(TCliTest, JsonHoldsEveryResultWithDotsInAnyLocale)
{
    // Under a German locale, the JSON must still use '.' in numbers.
    const TCliResult result = Run({{"--format", "json", Wines}, GermanLocale});
    ASSERT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_TRUE(result.Out.ends_with("}\n"));
    const QJsonObject json = ParseJson(result.Out);

    const QStringList keys{"maxrater",
                           "maxcoding",
                           "AveragesPerRater",
                           "AveragesPerCase",
                           "OverallAverage",
                           "QSRater",
                           "QSCoding",
                           "QSTotal",
                           "QSErrorVariance",
                           "MSRater",
                           "MSCoding",
                           "MSError",
                           "ICCNotAdjusted",
                           "ICCAdjusted",
                           "ICCmNotAdjusted",
                           "ICCmAdjusted",
                           "NumOfRequiredRatersNotAdj",
                           "NumOfRequiredRatersAdj",
                           "TargetICC"};
    // The earlier keys keep their places, the reasons of those that are null, then the method
    // and its counts follow; the details and the agreement come last.
    const QStringList methodKeys{"reasons",       "method",        "setAside",
                                 "scoresPresent", "scoresMissing", "varianceComponents"};
    // 19 legacy keys, 6 method keys, and details plus agreement make 27 top-level keys.
    EXPECT_EQ(json.keys().size(), keys.size() + methodKeys.size() + 2);
    std::size_t previous = 0;
    for (const QString &key : keys) {
        EXPECT_TRUE(json.value(key).isDouble() || json.value(key).isArray()) << key.toStdString();
        // Each key's first occurrence, as a quoted name followed by a colon, must come after the
        // previous key's, which fixes the order.
        const std::size_t at = result.Out.find("\"" + key.toStdString() + "\":");
        ASSERT_NE(at, std::string::npos) << key.toStdString();
        EXPECT_GT(at, previous) << key.toStdString();
        previous = at;
    }
    for (const QString &key : methodKeys) {
        const std::size_t at = result.Out.find("\"" + key.toStdString() + "\":");
        ASSERT_NE(at, std::string::npos) << key.toStdString();
        EXPECT_GT(at, previous) << key.toStdString();
        previous = at;
    }
    EXPECT_EQ(json.value("method").toString(), "anova");
    // Complete table: 8 codings times 4 raters gives 32 scores.
    EXPECT_EQ(json.value("scoresPresent").toInt(), 32);
    EXPECT_EQ(json.value("scoresMissing").toInt(), 0);
    EXPECT_EQ(json.value("setAside").toObject().value("codings").toArray(), QJsonArray());
    EXPECT_TRUE(json.value("details").toObject().value("listwise").isNull());
    EXPECT_GT(result.Out.find("\"details\":{"), previous);
    EXPECT_TRUE(json.value("details").isObject());
    EXPECT_GT(result.Out.find("\"agreement\":{"), result.Out.find("\"details\":{"));
    EXPECT_TRUE(json.value("agreement").isObject());

    EXPECT_EQ(json.value("maxrater").toInt(), 4);
    EXPECT_EQ(json.value("maxcoding").toInt(), 8);
    // Exact comparison works because these are quarters and eighths, which binary floating point
    // holds exactly.
    EXPECT_EQ(Numbers(json.value("AveragesPerRater")),
              (std::vector<double>{5.125, 5.375, 4.25, 4.375}));
    EXPECT_EQ(Numbers(json.value("AveragesPerCase")),
              (std::vector<double>{1, 2.25, 4, 4, 5.5, 5, 7.75, 8.75}));
    // The 32 scores sum to 153, and 153 / 32 = 4.78125.
    EXPECT_EQ(json.value("OverallAverage").toDouble(), 4.78125);
    EXPECT_EQ(json.value("QSRater").toDouble(), 7.34375);
    EXPECT_EQ(json.value("QSCoding").toDouble(), 188.21875);
    // The total splits into 7.34375 + 188.21875 + 47.90625 = 243.46875.
    EXPECT_EQ(json.value("QSTotal").toDouble(), 243.46875);
    EXPECT_EQ(json.value("QSErrorVariance").toDouble(), 47.90625);
    // 47.90625 / 21 = 2.28125, where the error degrees of freedom are (8 - 1)(4 - 1) = 21.
    EXPECT_TRUE(Near(json.value("MSError").toDouble(), 2.28125));
    EXPECT_TRUE(Near(json.value("ICCNotAdjusted").toDouble(), 0.7276887871853546));
    EXPECT_TRUE(Near(json.value("ICCAdjusted").toDouble(), 0.7294865007940708));
    EXPECT_TRUE(Near(json.value("ICCmNotAdjusted").toDouble(), 0.9144500359453631));
    EXPECT_TRUE(Near(json.value("ICCmAdjusted").toDouble(), 0.915158558857712));
    // With the ICC above the target value, a single rater is enough.
    EXPECT_EQ(json.value("NumOfRequiredRatersNotAdj").toDouble(), 1.0);
    EXPECT_EQ(json.value("NumOfRequiredRatersAdj").toDouble(), 1.0);

    // The shortest text that reads back, never 0.80000000000000004 or a locale's comma.
    EXPECT_NE(result.Out.find("\"TargetICC\":0.8"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("\"OverallAverage\":4.78125"), std::string::npos) << result.Out;
}

} // namespace
