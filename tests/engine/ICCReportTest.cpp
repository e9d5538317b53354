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

} // namespace
