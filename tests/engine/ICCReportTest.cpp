#include "ICCReport.h"
#include "CaseName.h"
#include "TestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Two raters score three codings, the second always one point higher. That gives MSC = 2, MSR =
// 1.5 and MSE = 0, from which the values below follow.
std::vector<std::string> ShiftedRaterReport(TSelectedLang language, const TNumberFormat &format)
{
    TICCCalculation table;
    FillTable(table, {{1, 2, 3}, {2, 3, 4}}, 3);
    table.DoCalculation();
    return BuildICCReport(table, language, format);
}

// The texts themselves are checked against the golden files (GoldenOutputTest); these check the
// values and the layout around them for a table small enough to compute by hand.
TEST(ICCReportTest, ValuesAndLayoutOfAHandComputedTable)
{
    const std::vector<std::string> lines = ShiftedRaterReport(defaultLang, EnglishFormat);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[1], std::string(78, '-'));
    // The agreement values are 2 / (2 + 2/3 · 1.5) = 0.667 for one rater and 2 / (2 + 1.5/3) =
    // 0.800 for the mean of both.
    EXPECT_EQ(lines[3], "1*: \t0.667");
    EXPECT_EQ(lines[4], "2*: \t0.800");
    EXPECT_EQ(lines[7], lines[1]);
    // With the constant rater offset removed nothing is left as error, so both consistency values
    // are exactly 1.
    EXPECT_EQ(lines[10], "1*: \t1.000");
    EXPECT_EQ(lines[11], "2*: \t1.000");
    // The message adds 1 to report a one-based line number.
    for (const size_t empty : {5u, 12u, 16u, 17u})
        EXPECT_EQ(lines[empty], "") << "line " << empty + 1;
    EXPECT_EQ(lines[18], ICCReportVendorNotice);
    // The notice must contain no newline, so that it stays a single entry of the vector.
    EXPECT_EQ(lines[18].find('\n'), std::string::npos);
}

TEST(ICCReportTest, GermanReportOnlyForDeutschLang)
{
    const std::vector<std::string> german = ShiftedRaterReport(deutschLang, GermanFormat);
    const std::vector<std::string> english = ShiftedRaterReport(defaultLang, EnglishFormat);
    ASSERT_EQ(german.size(), 19u);
    // The German format prints the same value with a decimal comma.
    EXPECT_EQ(german[3], "1*: \t0,667");
    EXPECT_NE(german[0], english[0]);
    EXPECT_EQ(german[18], ICCReportVendorNotice);

    // NULLLang and an integer cast to TSelectedLang both produce the identical English report;
    // only deutschLang switches the language.
    EXPECT_EQ(ShiftedRaterReport(NULLLang, EnglishFormat), english);
    EXPECT_EQ(ShiftedRaterReport(static_cast<TSelectedLang>(7), EnglishFormat), english);
}

// Tables without an ICC keep the report's layout, each value saying why in both languages.
TEST(ICCReportTest, TablesWithoutAnICCSayWhyInPlaceOfEachValue)
{
    // Each text is pasted as a whole table. In the second text the single column is one rater; in
    // the third the single row is one coding with three raters.
    const struct
    {
        std::string Text;
        const char *English;
        const char *German;
    } cases[] = {
        {"", "undefined: the table holds no scores",
         "nicht definiert: die Tabelle enth\u00e4lt keine Werte"},
        {"5\r\n6\r\n7\r\n4\r\n", "undefined: fewer than 2 raters with scores",
         "nicht definiert: weniger als 2 Rater mit Werten"},
        {"1\t2\t3\r\n", "undefined: fewer than 2 complete codings",
         "nicht definiert: weniger als 2 vollst\u00e4ndige Kodierungen"},
        {"3\t3\t3\r\n3\t3\t3\r\n3\t3\t3\r\n", "undefined: all scores are equal",
         "nicht definiert: alle Werte sind gleich"},
    };
    for (const auto &c : cases) {
        TICCCalculation table;
        // The report is built straight from the pasted table, without a DoCalculation call.
        table.PasteDataValues(c.Text, EnglishFormat);
        for (const auto &[language, expected] :
             {std::pair{defaultLang, c.English}, std::pair{deutschLang, c.German}}) {
            const std::vector<std::string> lines = BuildICCReport(table, language, EnglishFormat);
            ASSERT_EQ(lines.size(), 19u) << c.Text;
            // The four value lines keep their label up to the tab; everything from the tab on is
            // replaced by the reason.
            for (const size_t value : {3u, 4u, 10u, 11u})
                EXPECT_EQ(lines[value].substr(lines[value].find('\t')),
                          std::string("\t") + expected)
                    << c.Text;
        }
    }
}

// One pasted table, the language to report in, and the exact opening line its report must get.
struct TIncompleteCase
{
    const char *Name;
    std::string Text;
    TSelectedLang Language;
    const char *FirstLine;
};

// In HeaderRow, the non-numeric first row becomes an empty coding that is set aside, leaving 3 × 3
// = 9 scores for the ANOVA. In Missing, the header row and the final blank line are the two empty
// codings and the two empty tab columns the two empty raters; one of the remaining 4 × 3 = 12
// cells is blank, so REML uses 11. MissingGerman has 12 cells, 2 of them blank.
const TIncompleteCase IncompleteCases[] = {
    {"HeaderRow", "A\tB\tC\n1\t2\t3\n2\t4\t4\n3\t5\t7\n", defaultLang,
     "Incomplete table: 1 empty coding set aside; ICCs from the analysis of variance of the "
     "remaining 9 scores."},
    {"HeaderRowGerman", "A\tB\tC\n1\t2\t3\n2\t4\t4\n3\t5\t7\n", deutschLang,
     "Unvollständige Tabelle: 1 leere Kodierung ausgelassen; ICCs aus der Varianzanalyse der "
     "übrigen 9 Werte."},
    {"Missing", "x\ty\tz\t\t\n1\t2\t3\t\t\n2\t\t4\n3\t5\t7\n4\t4\t6\n\n", defaultLang,
     "Incomplete table: 2 empty codings set aside; 2 empty raters set aside; 1 of 12 scores "
     "missing; ICCs estimated by REML from all 11 scores."},
    {"MissingGerman", "1\t2\t3\n2\t\t4\n3\t5\t\n4\t4\t6\n", deutschLang,
     "Unvollständige Tabelle: 2 von 12 Werten fehlen; ICCs per REML aus allen 10 Werten "
     "geschätzt."},
};

// Makes the framework name each case in failure output instead of dumping its bytes.
void PrintTo(const TIncompleteCase &c, std::ostream *os)
{
    *os << c.Name;
}

class IncompleteReportTest : public ::testing::TestWithParam<TIncompleteCase>
{
};

TEST_P(IncompleteReportTest, OpensWithOneLineOnWhatWasSetAsideAndTheMethod)
{
    const TIncompleteCase &c = GetParam();
    TICCCalculation table;
    table.PasteDataValues(c.Text, EnglishFormat);
    const std::vector<std::string> lines = BuildICCReport(table, c.Language, EnglishFormat);
    // The report has one line more than the 19 of a complete report because the opening line is
    // added in front.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], c.FirstLine);
    TICCCalculation complete;
    complete.PasteDataValues("1\t2\n3\t5\n", EnglishFormat);
    const std::vector<std::string> rest = BuildICCReport(complete, c.Language, EnglishFormat);
    EXPECT_EQ(lines[1], rest[0]);
    EXPECT_EQ(lines[14], rest[13]);
    EXPECT_EQ(lines[19], ICCReportVendorNotice);
}

INSTANTIATE_TEST_SUITE_P(Tables, IncompleteReportTest, ::testing::ValuesIn(IncompleteCases),
                         TCaseName());

} // namespace
