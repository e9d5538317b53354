/*
 * Checks the measurement-error figures derived from ICC statistics against values worked out by
 * hand. Every test fills a TICCCalculation with FillTable and runs ComputeICCStatistics. It then
 * hands the statistics to ComputeMeasurementError, MeasurementErrorSentence or BuildICCDetails, so
 * all three read the same statistics object. A parameterised suite covers six ICC forms on one
 * table. Single tests cover a negative rater variance, the report sentence in two languages, the
 * undefined result for one rater, and the details row.
 */
#include "MeasurementError.h"
#include "ICCMethods.h"
#include "MeasurementErrorDetails.h"
#include "QV_ICCCalculationUnit.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>

namespace {

// Shrout & Fleiss (1979): 6 codings by 4 raters, given as columns.
const std::vector<std::vector<double>> ShroutFleiss = {
    {9, 6, 8, 7, 10, 6}, {2, 1, 4, 1, 5, 2}, {5, 3, 6, 2, 6, 4}, {8, 2, 8, 6, 9, 7}};

// One expected row for the ShroutFleiss table: the ICC form with its SEM, the SEM derived from the
// ICC, and MDC95.
struct TErrorCase
{
    TICCFormKind Kind;
    double Sem;
    // In the rows below this equals Sem only for fk_ICCk and fk_ICCCk; for the four other forms
    // the two SEMs differ.
    double SemFromIcc;
    // MDC95 = 1.96 * sqrt(2) * SEM, e.g. 1.96 * 1.414214 * 2.502776 = 6.9373 for ICC(1); the
    // average forms halve it because their SEM is halved.
    double Mdc95;
};

// By hand (R): MSE = 1.019444, MSW = 6.263889, MSR = 32.486111, MSC = 11.241667, SST =
// 168.958333 over 23 df; SEM = sqrt(MSE) for consistency, sqrt(MSW) one-way, and for agreement
// sqrt((MSR - MSE) / 6 + MSE) = sqrt(6.263889), the rater variance counted as error; sqrt(. / 4)
// for averages, MDC95 = 1.96 sqrt(2) SEM, SD of all scores 2.710353, of the coding means
// sqrt(MSC / 4) = 1.676430.
const TErrorCase ErrorCases[] = {
    {TICCFormKind::fk_ICC1, 2.502776236280, 2.475575298793, 6.93734178999},
    {TICCFormKind::fk_ICCk, 1.251388118140, 1.251388118140, 6.93734178999 / 2.0},
    {TICCFormKind::fk_ICCA1, 2.502776236280, 2.284164085365, 6.93734178999},
    {TICCFormKind::fk_ICCAk, 1.251388118140, 1.033351960137, 6.93734178999 / 2.0},
    {TICCFormKind::fk_ICCC1, 1.009675415391, 1.447336948165, 2.79867746544},
    {TICCFormKind::fk_ICCCk, 0.504837707695, 0.504837707695, 2.79867746544 / 2.0},
};

class MeasurementErrorTest : public ::testing::TestWithParam<TErrorCase>
{
};

TEST_P(MeasurementErrorTest, ShroutFleissByHand)
{
    TICCCalculation table;
    // Each inner vector of ShroutFleiss is one rater's column over 6 codings.
    FillTable(table, ShroutFleiss, 6);
    const TICCStatistics statistics = ComputeICCStatistics(table);
    const TErrorCase &c = GetParam();
    const TMeasurementError error = ComputeMeasurementError(statistics, c.Kind);
    // Asserted first, so the Value fields are compared only when they are defined.
    ASSERT_TRUE(error.Sem.Defined && error.SemFromIcc.Defined && error.Mdc95.Defined);
    // A relative tolerance of 1e-10 leaves room for the order of floating-point sums, not for a
    // different formula.
    EXPECT_TRUE(NearRelative(c.Sem, error.Sem.Value, 1e-10));
    EXPECT_TRUE(NearRelative(c.SemFromIcc, error.SemFromIcc.Value, 1e-10));
    EXPECT_TRUE(NearRelative(c.Mdc95, error.Mdc95.Value, 1e-10));
}

// ValuesIn runs ShroutFleissByHand once per ErrorCases row, six times in all.
INSTANTIATE_TEST_SUITE_P(Forms, MeasurementErrorTest, ::testing::ValuesIn(ErrorCases));

// Raters that differ less than the error leave a negative estimate of their variance, which
// counts as none: the agreement SEM is then the consistency SEM, sqrt(MSE) = sqrt(2 / 3).
TEST(MeasurementErrorBlockTest, NegativeRaterVarianceCountsAsNone)
{
    TICCCalculation table;
    // Both raters have mean 2.5, so MSR = 0, while the swapped pairs leave squared residuals
    // summing to 2 over (2 - 1)(4 - 1) = 3 degrees of freedom, so MSE = 2/3.
    FillTable(table, {{1, 2, 3, 4}, {2, 1, 4, 3}}, 4);
    const TICCStatistics statistics = ComputeICCStatistics(table);
    // The precondition of the test: with MSR below MSE the rater variance estimate is negative.
    ASSERT_LT(statistics.RatersRow.MS, statistics.ErrorRow.MS);
    // The agreement and the consistency form must give the same SEM here.
    for (const TICCFormKind kind : {TICCFormKind::fk_ICCA1, TICCFormKind::fk_ICCC1})
        EXPECT_TRUE(NearRelative(std::sqrt(2.0 / 3.0),
                                 ComputeMeasurementError(statistics, kind).Sem.Value, 1e-12));
}

// The paragraph's sentence rounds the same figures; the one-way form takes MSW.
TEST(MeasurementErrorSentenceTest, NamesTheFiguresInBothLanguages)
{
    TICCCalculation table;
    FillTable(table, ShroutFleiss, 6);
    const TICCStatistics statistics = ComputeICCStatistics(table);
    // The first field of TNumberFormat is the decimal separator; the sentence rounds its figures
    // to two decimals.
    const std::string english = MeasurementErrorSentence(statistics, TICCFormKind::fk_ICCA1,
                                                         defaultLang, TNumberFormat{".", ","});
    // SEM 2.502776 is written as 2.50.
    EXPECT_NE(english.find("of ICC(A,1) was SEM = 2.50 (the square root of the rater variance "
                           "plus the error variance (de Vet et al., 2006))"),
              std::string::npos)
        << english;
    // MDC95 6.937342 is written as 6.94.
    EXPECT_NE(english.find("MDC95 = 1.96 x sqrt(2) x SEM = 6.94."), std::string::npos) << english;
    const std::string average = MeasurementErrorSentence(statistics, TICCFormKind::fk_ICCCk,
                                                         defaultLang, TNumberFormat{".", ","});
    // The average-consistency form divides by the 4 raters: sqrt(1.019444 / 4) = 0.5048, written
    // as 0.50.
    EXPECT_NE(average.find("of ICC(C,k) was SEM = 0.50 (the square root of the error mean square "
                           "divided by the number of raters, for their mean)"),
              std::string::npos)
        << average;
    // The German sentence uses the comma as decimal separator for the same rounded figures.
    const std::string german = MeasurementErrorSentence(statistics, TICCFormKind::fk_ICC1,
                                                        deutschLang, TNumberFormat{",", "."});
    EXPECT_NE(german.find("SEM = 2,50 "), std::string::npos) << german;
    EXPECT_NE(german.find("MDC95 = 1,96 x sqrt(2) x SEM = 6,94."), std::string::npos) << german;
    // Default statistics, with no analysis behind them, give no sentence at all.
    EXPECT_TRUE(MeasurementErrorSentence(TICCStatistics{}, TICCFormKind::fk_ICCA1, defaultLang,
                                         TNumberFormat{".", ","})
                    .empty());
}

TEST(MeasurementErrorBlockTest, UndefinedWithoutAnAnalysis)
{
    TICCCalculation table;
    // One rater over three codings: ComputeMeasurementError must report the figures as undefined,
    // with the reason ur_TooFewRaters.
    FillTable(table, {{1, 2, 3}}, 3);
    const TMeasurementError error =
        ComputeMeasurementError(ComputeICCStatistics(table), TICCFormKind::fk_ICCA1);
    EXPECT_FALSE(error.Sem.Defined);
    EXPECT_EQ(TICCUndefinedReason::ur_TooFewRaters, error.Sem.Reason);
    EXPECT_FALSE(error.Mdc95.Defined);
    EXPECT_FALSE(error.SemFromIcc.Defined);
}

TEST(MeasurementErrorBlockTest, DetailsCarryTheBlockInBothLanguages)
{
    TICCCalculation table;
    FillTable(table, ShroutFleiss, 6);
    const TICCStatistics statistics = ComputeICCStatistics(table);
    // Each tuple holds a language, its number format, the prefix of the block's header cell and
    // the row expected six rows below the header.
    for (const auto &[language, format, header, row] :
         {std::tuple{defaultLang, EnglishFormat, std::string("Measurement error: SEM from"),
                     TDetailsRow{"ICC(C,1)", "1.010", "sqrt(MSE)", "1.447", "2.799"}},
          std::tuple{deutschLang, GermanFormat, std::string("Messfehler: SEM aus"),
                     TDetailsRow{"ICC(C,1)", "1,010", "sqrt(MQE)", "1,447", "2,799"}}}) {
        const TDetailsTable details = BuildICCDetails(statistics, language, format);
        // Finds the first non-empty row whose first cell starts with the header.
        auto at = std::find_if(details.begin(), details.end(), [&](const TDetailsRow &r) {
            return !r.empty() && r.front().starts_with(header);
        });
        ASSERT_NE(details.end(), at);
        // Asserts that the block has enough rows before the row six below the header is
        // dereferenced.
        ASSERT_LT(std::distance(details.begin(), at) + 7, std::ssize(details));
        // The ICC(C,1) row: SEM 1.009675 to three decimals, its formula (MSE in English, MQE in
        // German), SEM from ICC 1.447 and MDC95 2.799.
        EXPECT_EQ(row, *(at + 6));
    }
}

} // namespace
