/*
 * Runs each golden table through the ICC report and the ICC details, in English and German, each
 * with a point and with a comma as decimal separator, and compares the text with its stored
 * expected file. GoldenCases builds every combination and CaseName names each test after it. SetUp
 * pastes the table's text into FTable with the chosen separator before either test reads FTable.
 */
#include "GoldenFiles.h"
#include "ICCDetails.h"
#include "ICCReport.h"
#include "ICCStatistics.h"
#include "TestSupport.h"

#include <string>

namespace {

struct TGoldenCase
{
    std::string Table;
    TSelectedLang Language;
    bool Comma;
};

std::string CaseName(const TGoldenCase &c)
{
    // A table named t in German with a comma gives the test name t_de_comma.
    return c.Table + (c.Language == deutschLang ? "_de" : "_en") + (c.Comma ? "_comma" : "_point");
}

void PrintTo(const TGoldenCase &c, std::ostream *os)
{
    *os << CaseName(c);
}

std::vector<TGoldenCase> GoldenCases()
{
    std::vector<TGoldenCase> cases;
    // Each table yields four cases: two languages times two separators.
    for (const golden::TTable &table : golden::Tables())
        for (const TSelectedLang language : {defaultLang, deutschLang})
            for (const bool comma : {false, true})
                cases.push_back({table.Name, language, comma});
    return cases;
}

// The sample read as raterix-cli reads it with that decimal separator.
class GoldenOutputTest : public ::testing::TestWithParam<TGoldenCase>
{
protected:
    void SetUp() override
    {
        const std::string text = golden::ReadFile(golden::TablePath(GetParam().Table));
        try {
            // If the paste throws, FTable keeps whatever the paste left, and both tests still run
            // on it.
            FTable.PasteDataValues(text, Format());
        } catch (const TICCError &) {
            // The details name what is undefined themselves; the report has no golden file then.
        }
    }

    // The separator follows only the Comma flag: comma cases use GermanFormat and point cases
    // EnglishFormat, whatever the language.
    const TNumberFormat &Format() const { return GetParam().Comma ? GermanFormat : EnglishFormat; }
    std::string Language() const { return GetParam().Language == deutschLang ? "de" : "en"; }

    TICCCalculation FTable;
};

TEST_P(GoldenOutputTest, ReportMatchesItsGoldenFile)
{
    std::string report;
    // Each report line is closed with a newline, so the joined text can be compared whole with the
    // file.
    for (const std::string &line : BuildICCReport(FTable, GetParam().Language, Format()))
        report += line + '\n';
    EXPECT_EQ(report, golden::Expected(GetParam().Table, "report", Language(), GetParam().Comma));
}

TEST_P(GoldenOutputTest, DetailsMatchTheirGoldenFile)
{
    const std::string details = DetailsAsPlainText(
        BuildICCDetails(ComputeICCAnalysis(FTable), GetParam().Language, Format()));
    EXPECT_EQ(details, golden::Expected(GetParam().Table, "details", Language(), GetParam().Comma));
}

INSTANTIATE_TEST_SUITE_P(Tables, GoldenOutputTest, ::testing::ValuesIn(GoldenCases()),
                         [](const auto &test) { return CaseName(test.param); });

} // namespace
