/*
 * Checks the translation catalogue: lookups keyed by context and English text, the record of texts
 * the catalogue lacks, message placeholders, and whether every text the report layer writes for
 * two sample tables is found. EveryText drives each report builder in one language and joins their
 * output. Running it in English, German and the bracketing pseudo language makes every lookup
 * happen, after which MissingTexts must hold nothing outside this test's own context.
 */
#include "Catalogue.h"
#include "AgreementDetails.h"
#include "AgreementMethods.h"
#include "BilingualText.h"
#include "ForestPlotText.h"
#include "ICCDetails.h"
#include "ICCMethods.h"
#include "ICCReport.h"
#include "ICCReportDocument.h"
#include "TestSupport.h"

#include <algorithm>
#include <string>

namespace {

// A complete table, and one with a missing score, an empty rater and an empty coding: between
// them every kind of report text is written.
const std::vector<std::vector<double>> Complete{
    {9, 6, 8, 7, 10, 6}, {2, 1, 4, 1, 5, 2}, {5, 3, 6, 2, 6, 4}, {8, 2, 8, 6, 9, 7}};
// One score is Empty in the third row, the last entry of every row is Empty and the fifth row is
// all Empty, so the builders reach the texts they write for gaps.
const std::vector<std::vector<double>> Gaps{{9, 6, 8, 7, 10, 6, Empty},
                                            {2, 1, 4, 1, 5, 2, Empty},
                                            {5, 3, Empty, 2, 6, 4, Empty},
                                            {8, 2, 8, 6, 9, 7, Empty},
                                            {Empty, Empty, Empty, Empty, Empty, Empty, Empty}};

// Every text the report layer writes for the table, in the language.
std::string EveryText(const std::vector<std::vector<double>> &columns, TSelectedLang language)
{
    TICCCalculation table;
    FillTable(table, columns, static_cast<int32_t>(columns.front().size()));
    const TICCAnalysis analysis = ComputeICCAnalysis(table);
    std::string text;
    for (const std::string &line : BuildICCReport(table, language, EnglishFormat))
        text += line + "\n";
    text += DetailsAsPlainText(BuildICCDetails(analysis, language, EnglishFormat));
    text += DetailsAsPlainText(
        BuildAgreementDetails(ComputeAgreementStatistics(table), language, EnglishFormat));
    // Every agreement coefficient's paragraph, plain and with weights from a population.
    TAgreementOptions chosen;
    chosen.Weights = TWeightKind::wk_Quadratic;
    chosen.Population = 1000;
    // Each coefficient's paragraph is built once with default options and once with quadratic
    // weights and a population of 1000, so texts that depend on either option are looked up too.
    for (const TAgreementOptions &options : {TAgreementOptions{}, chosen}) {
        const TAgreementStatistics agreement = ComputeAgreementStatistics(table, options);
        for (const TAgreementCoefficient coefficient : AgreementCoefficients)
            text += BuildAgreementMethodsParagraph(agreement, coefficient, language, EnglishFormat);
    }
    for (const TICCFormKind kind : ICCFormKinds) {
        text += BuildMethodsParagraph(analysis, DefaultFormChoice(kind), language, EnglishFormat);
        text += MeasurementErrorSentence(analysis.Main, kind, language, EnglishFormat);
    }
    for (const TForestSeries &series : BuildForestPlot(analysis, language).Series)
        text += series.Legend;
    TReportInput input;
    input.Calculation = &table;
    input.Analysis = &analysis;
    input.Language = language;
    input.Format = EnglishFormat;
    input.MeasurementError = true;
    text += BuildReportMarkdown(input);
    return text;
}

} // namespace

TEST(CatalogueTest, LooksUpByContextAndNotesWhatItLacks)
{
    // German gives the translation, the pseudo language wraps the English in brackets, and the
    // default language returns the English unchanged.
    EXPECT_STREQ("schlecht", Translate(deutschLang, "ICCDetails", "poor"));
    EXPECT_STREQ("[poor]", Translate(pseudoLang, "ICCDetails", "poor"));
    EXPECT_STREQ("poor", Translate(defaultLang, "ICCDetails", "poor"));
    // The same English text in another context is another entry.
    EXPECT_STREQ("poor", Translate(deutschLang, "CatalogueTest", "poor"));
    // The failed lookup above is recorded as its context, a colon and the English text.
    const std::vector<std::string> missing = MissingTexts();
    EXPECT_NE(missing.end(), std::find(missing.begin(), missing.end(), "CatalogueTest: poor"));
}

TEST(CatalogueTest, MessagesCarryEveryLanguageAndPlaceValuesOnce)
{
    const TBilingual place = LinesPlace(3, 9);
    EXPECT_EQ("lines 3 and 9", place.In(defaultLang));
    EXPECT_EQ("Zeilen 3 und 9", place.In(deutschLang));
    EXPECT_EQ("[lines 3 and 9]", place.In(pseudoLang));
    // A value that holds a marker of its own is not replaced in turn.
    const TBilingual sheet =
        TBilingual::Text("RatingFileError", "sheet '%1', cell %2").Arg({"%2", "B7"});
    // The first value, %2, fills %1 and B7 fills %2; places are filled in one pass, so the
    // inserted %2 is left as text.
    EXPECT_EQ("Blatt '%2', Zelle B7", sheet.In(deutschLang));
}

TEST(CatalogueTest, EveryReportTextIsInTheCatalogue)
{
    for (const auto *columns : {&Complete, &Gaps}) {
        const std::string english = EveryText(*columns, defaultLang);
        const std::string german = EveryText(*columns, deutschLang);
        const std::string pseudo = EveryText(*columns, pseudoLang);
        // Different output shows that the German entries are used, and the bracketed heading shows
        // that the pseudo language reached the report.
        EXPECT_NE(english, german);
        EXPECT_NE(std::string::npos, pseudo.find("[ICC not adjusted / Absolute Agreement]"));
    }
    std::vector<std::string> missing = MissingTexts();
    // Entries under the CatalogueTest context, like the one the first test asks for on purpose,
    // are dropped, so only report texts decide the result.
    std::erase_if(missing,
                  [](const std::string &text) { return text.starts_with("CatalogueTest"); });
    EXPECT_TRUE(missing.empty()) << "not in the catalogue: " << ::testing::PrintToString(missing);
}
