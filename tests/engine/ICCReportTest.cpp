#include "ICCReport.h"
#include "TestSupport.h"

#include <string>

namespace {

std::vector<std::string> ShiftedRaterReport(TSelectedLang language, const TNumberFormat &format)
{
    TICCCalculation table;
    FillTable(table, {{1, 2, 3}, {2, 3, 4}}, 3);
    table.DoCalculation();
    return BuildICCReport(table, language, format);
}

TEST(ICCReportTest, EnglishReportLineByLine)
{
    const std::vector<std::string> lines = ShiftedRaterReport(defaultLang, EnglishFormat);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "ICC not adjusted / Absolute Agreement");
    EXPECT_EQ(lines[1], std::string(78, '-'));
    EXPECT_EQ(lines[2], "Strict calculation of scores");
    EXPECT_EQ(lines[3], "1*: \t0.667");
    EXPECT_EQ(lines[4], "2*: \t0.800");
    EXPECT_EQ(lines[6], "ICC adjusted / Consistency");
    EXPECT_EQ(lines[7], lines[1]);
    EXPECT_EQ(lines[9], "\"Scores of strict and mild raters will be adjusted.\"");
    EXPECT_EQ(lines[10], "1*: \t1.000");
    EXPECT_EQ(lines[11], "2*: \t1.000");
    EXPECT_EQ(lines[13], "* Legend:");
    EXPECT_EQ(lines[15],
              "2) Average scorings: The estimate is computed assuming no interaction effect is "
              "present.");
    for (const size_t empty : {5u, 12u, 16u, 17u})
        EXPECT_EQ(lines[empty], "") << "line " << empty + 1;
    EXPECT_EQ(lines[18], ICCReportVendorNotice);
    EXPECT_EQ(lines[18].find('\n'), std::string::npos);
}

TEST(ICCReportTest, GermanReportOnlyForDeutschLang)
{
    const std::vector<std::string> german = ShiftedRaterReport(deutschLang, GermanFormat);
    ASSERT_EQ(german.size(), 19u);
    EXPECT_EQ(german[0], "Unjustierter ICC / Strenge Übereinstimmung");
    EXPECT_EQ(german[3], "1*: \t0,667");
    EXPECT_EQ(german[6], "Justierter ICC / Ausgeglichene Übereinstimmung");
    EXPECT_EQ(german[9],
              "\"Kodierungen strenger und milder Beurteiler werden einander angeglichen.\"");
    EXPECT_EQ(german[14], "1) Einzelbeurteilungen: Die Schätzung ist dieselbe, unabhängig davon, "
                          "ob ein Wechselwirkungseffekt vorliegt oder nicht.");
    EXPECT_EQ(german[18], ICCReportVendorNotice);

    const std::vector<std::string> english = ShiftedRaterReport(defaultLang, EnglishFormat);
    EXPECT_EQ(ShiftedRaterReport(NULLLang, EnglishFormat), english);
    EXPECT_EQ(ShiftedRaterReport(static_cast<TSelectedLang>(7), EnglishFormat), english);
}

TEST(ICCReportTest, TableWithoutDataReportsZeros)
{
    TICCCalculation table;
    table.DoCalculation();
    const std::vector<std::string> lines = BuildICCReport(table, defaultLang, EnglishFormat);
    for (const size_t value : {3u, 4u, 10u, 11u})
        EXPECT_EQ(lines[value].substr(lines[value].find('\t')), "\t0.000");
}

struct TIncompleteCase
{
    const char *Name;
    std::string Text;
    TSelectedLang Language;
    const char *FirstLine;
};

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
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
