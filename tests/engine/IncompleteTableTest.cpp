// Incomplete tables: what carries no score is set aside, a complete rest goes through the ANOVA
// unchanged, and missing scores are handled by REML. Reference figures come from R's lme4
// (lmer with bobyqa, rhoend = 1e-12) and psych::ICC's formulas on those components.
#include "CaseName.h"
#include "ICCReport.h"
#include "ICCStatistics.h"
#include "ReliabilityTarget.h"
#include "TestSupport.h"

#include <atomic>
#include <cmath>
#include <string>

namespace {

// E marks a cell with no score.
constexpr double E = Empty;

// Rows as a spreadsheet shows them: one coding per row.
void FillRows(TICCCalculation &table, const std::vector<std::vector<double>> &rows)
{
    // The table declares the first row's width as raters and the row count as codings, then sets
    // each score by rater and coding.
    table.InitTable(static_cast<int32_t>(rows.front().size()), static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t r = 0; r < rows[i].size(); ++r)
            table.SetEventData(static_cast<int32_t>(r), static_cast<int32_t>(i), rows[i][r]);
}

TEST(IncompleteTableTest, HeaderRowGivesExactlyTheFiguresOfTheTableWithoutIt)
{
    // Five complete codings of three raters; the headed copy adds a row of letters in front that
    // parses to no score.
    const std::string body = "1\t2\t3\n2\t4\t4\n3\t5\t7\n4\t4\t6\n5\t6\t7\n";
    TICCCalculation plain;
    plain.PasteDataValues(body, EnglishFormat);
    TICCCalculation headed;
    headed.PasteDataValues("A\tB\tC\n" + body, EnglishFormat);

    // A header row only sets a coding aside, so the ANOVA still runs rather than REML.
    EXPECT_EQ(headed.Method(), TICCMethod::im_Anova);
    // The header is reported by its zero-based row index 0.
    EXPECT_EQ(headed.SetAsideCodings(), std::vector<int32_t>{0});
    EXPECT_TRUE(headed.SetAsideRaters().empty());
    EXPECT_EQ(headed.ScoresMissing(), 0);
    EXPECT_EQ(headed.ScoresPresent(), 15);
    // IsIncomplete is true with no score missing, because a coding was set aside.
    EXPECT_TRUE(headed.IsIncomplete());
    EXPECT_FALSE(plain.IsIncomplete());
    // Member-function pointers let one loop compare every figure. EXPECT_EQ on doubles demands
    // identical results, so setting the header aside must leave the arithmetic unchanged.
    const auto fields = {&TICCCalculation::QSRater,
                         &TICCCalculation::QSCoding,
                         &TICCCalculation::QSTotal,
                         &TICCCalculation::QSErrorVariance,
                         &TICCCalculation::MSRater,
                         &TICCCalculation::MSCoding,
                         &TICCCalculation::MSError,
                         &TICCCalculation::OverallAverage,
                         &TICCCalculation::ICCNotAdjusted,
                         &TICCCalculation::ICCAdjusted,
                         &TICCCalculation::ICCmNotAdjusted,
                         &TICCCalculation::ICCmAdjusted,
                         &TICCCalculation::NumOfRequiredRatersNotAdj,
                         &TICCCalculation::NumOfRequiredRatersAdj};
    for (const auto field : fields)
        EXPECT_EQ((headed.*field)(), (plain.*field)());
    // The header coding has no average, and every later coding is compared one position down.
    EXPECT_EQ(headed.GetAveragesPerCase(0), MissingValue);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(headed.GetAveragesPerCase(i + 1), plain.GetAveragesPerCase(i)) << i;
    for (int32_t r = 0; r < 3; ++r)
        EXPECT_EQ(headed.GetAveragesPerRater(r), plain.GetAveragesPerRater(r)) << r;
}

TEST(IncompleteTableTest, AveragesAreMeansOfTheScoresPresent)
{
    TICCCalculation table;
    // Three codings by five raters with two gaps. Coding 0 averages (4.1 + 4 + 5.7 + 4.1) / 4 =
    // 4.475, rater 1 averages (4 + 2) / 2 = 3, and rater 2 averages (4 + 5) / 2 = 4.5.
    FillRows(table, {{4.1, E, 4, 5.7, 4.1}, {3, 4, 5, 6, 5}, {2, 2, E, 3, 4}});
    table.DoCalculation();
    EXPECT_NEAR_REL(4.475, table.GetAveragesPerCase(0));
    EXPECT_NEAR_REL(3, table.GetAveragesPerRater(1));
    EXPECT_NEAR_REL(4.5, table.GetAveragesPerRater(2));
    // Two scores are missing and no coding or rater is empty, so REML is used.
    EXPECT_EQ(table.Method(), TICCMethod::im_Reml);
    EXPECT_EQ(table.ScoresMissing(), 2);
}

// One table with its reference variance components and the four ICCs derived from them.
struct TRemlCase
{
    const char *Name;
    std::vector<std::vector<double>> Rows;
    double Codings, Raters, Error; // variance components
    double ICCNotAdjusted, ICCAdjusted, ICCmNotAdjusted, ICCmAdjusted;
};

const TRemlCase RemlCases[] = {
    {"FewBlanks",
     {{1, 2, 3}, {2, E, 4}, {3, 5, 7}, {4, 4, E}, {5, 6, 7}},
     2.500431515021025,
     1.337952106976717,
     0.348689365461747,
     0.5971788699432642,
     0.8776151030128764,
     0.816428639614362,
     0.955580869922065},
    // Each coding scored by two or three of six raters.
    {"Sparse",
     {{4.7, 5.1, E, E, E, E},
      {E, 5.3, 4.0, E, E, E},
      {E, 6.0, 5.5, E, E, 7.5},
      {1.1, 2.8, E, E, 2.2, E},
      {E, 4.6, 5.1, E, E, 5.7},
      {5.0, E, E, E, 6.9, 7.4},
      {E, 3.4, E, E, E, 4.2},
      {E, 3.4, 4.1, E, E, 4.0},
      {E, E, 6.5, E, 6.3, E},
      {5.1, E, 6.0, E, E, 7.4},
      {E, E, 3.1, 5.4, E, E},
      {6.7, E, E, 6.8, E, E}},
     1.97350236073839,
     0.346033814466763,
     0.397821754572479,
     0.726257788535015,
     0.832236448824573,
     0.940892867006724,
     0.967495131301271},
    // No variance between codings or raters at all: both components sit on the boundary, 0.
    {"Boundary",
     {{10.959, 8.682, E, E, E, E},
      {11.129, E, E, 10.012, E, 9.65},
      {12.316, E, 9.815, E, 10.061, E},
      {11.758, 9.912, E, E, E, E},
      {10.934, 12.779, E, E, E, E},
      {E, 9.407, E, E, 11.918, 11.031},
      {9.685, 10.533, E, 10.563, E, E}},
     0,
     0,
     1.17903763398693,
     0,
     0,
     0,
     0},
};

void PrintTo(const TRemlCase &c, std::ostream *os)
{
    *os << c.Name;
}

class RemlTest : public ::testing::TestWithParam<TRemlCase>
{
};

::testing::AssertionResult Near(double expected, double actual)
{
    // A relative tolerance has no scale at 0, so a component expected as 0 on the boundary must
    // come out exactly 0.
    return expected == 0 ? (actual == 0 ? ::testing::AssertionSuccess()
                                        : ::testing::AssertionFailure() << actual << " is not 0")
                         : NearRelative(expected, actual, 1e-6);
}

TEST_P(RemlTest, MatchesLme4)
{
    const TRemlCase &c = GetParam();
    TICCCalculation table;
    FillRows(table, c.Rows);
    table.DoCalculation();
    EXPECT_EQ(table.Method(), TICCMethod::im_Reml);
    EXPECT_TRUE(Near(c.Codings, table.VarianceComponents().Codings));
    EXPECT_TRUE(Near(c.Raters, table.VarianceComponents().Raters));
    EXPECT_TRUE(Near(c.Error, table.VarianceComponents().Error));
    EXPECT_TRUE(Near(c.ICCNotAdjusted, table.ICCNotAdjusted()));
    EXPECT_TRUE(Near(c.ICCAdjusted, table.ICCAdjusted()));
    EXPECT_TRUE(Near(c.ICCmNotAdjusted, table.ICCmNotAdjusted()));
    EXPECT_TRUE(Near(c.ICCmAdjusted, table.ICCmAdjusted()));
    // Under REML, MSCoding is rebuilt from the components as k times the coding variance plus the
    // error variance, with k the raters taking part.
    const double k = table.RatersTakingPart();
    EXPECT_NEAR_REL(k * table.VarianceComponents().Codings + table.VarianceComponents().Error,
                    table.MSCoding());
}

INSTANTIATE_TEST_SUITE_P(Tables, RemlTest, ::testing::ValuesIn(RemlCases), TCaseName());

TEST(IncompleteTableTest, DetailsOfTheSparseTableMatchPsychsFormulas)
{
    TICCCalculation table;
    FillRows(table, RemlCases[1].Rows);
    table.DoCalculation();
    const TICCAnalysis analysis = ComputeICCAnalysis(table);
    ASSERT_EQ(analysis.Method, TICCMethod::im_Reml);
    ASSERT_TRUE(analysis.Listwise.has_value());
    // Every coding misses at least one rater, so listwise deletion keeps no coding at all.
    EXPECT_EQ(analysis.Listwise->Codings, 0); // no coding is complete
    // 12 codings by 6 raters make 72 cells, of which 30 hold scores and 42 are missing.
    EXPECT_EQ(analysis.ScoresPresent, 30);
    EXPECT_EQ(analysis.ScoresMissing, 42);
    // psych's rows ICC1, ICC2, ICC3, ICC1k, ICC2k, ICC3k: estimate, lower, upper; the agreement
    // forms' bounds, the modified large-sample interval on the same mean squares with n' and k',
    // from tests/engine/reference/ModifiedLargeSample.R. The one-way and consistency bounds take
    // the df of the 30 scores present, N - n' - k' + 1 = 13 and N - n' = 18, where psych takes the
    // complete table's 55 and 60: tests/engine/reference/RemlDegreesOfFreedom.R.
    const std::pair<TICCFormKind, std::array<double, 3>> expected[] = {
        {TICCFormKind::fk_ICC1, {0.720321995432305, 0.446876189323354, 0.897711931985607}},
        {TICCFormKind::fk_ICCA1, {0.726257788535015, 0.393928660288145, 0.894987560469091}},
        {TICCFormKind::fk_ICCC1, {0.832236448824573, 0.589644613843256, 0.945127921754706}},
        {TICCFormKind::fk_ICCk, {0.939221705890812, 0.828986189380312, 0.981363404180299}},
        {TICCFormKind::fk_ICCAk, {0.940892867006724, 0.795911064666312, 0.980819427850683}},
        {TICCFormKind::fk_ICCCk, {0.967495131301271, 0.896065805056400, 0.990416428208088}},
    };
    for (const auto &[kind, figures] : expected) {
        SCOPED_TRACE(ICCFormName(kind));
        const TICCForm &form = analysis.Main.Form(kind);
        EXPECT_TRUE(NearRelative(figures[0], form.Estimate.Value, 1e-6));
        EXPECT_TRUE(NearRelative(figures[1], form.Lower.Value, 1e-6));
        EXPECT_TRUE(NearRelative(figures[2], form.Upper.Value, 1e-6));
    }
    // psych's own agreement bounds.
    const TICCStatistics &main = analysis.Main;
    EXPECT_TRUE(NearRelative(0.473323058576255, main.McGrawWongA1.Lower.Value, 1e-6));
    EXPECT_TRUE(NearRelative(0.898117613005413, main.McGrawWongA1.Upper.Value, 1e-6));
    EXPECT_TRUE(NearRelative(0.843558917308608, main.McGrawWongAk.Lower.Value, 1e-6));
    EXPECT_TRUE(NearRelative(0.981444175780817, main.McGrawWongAk.Upper.Value, 1e-6));
    EXPECT_EQ(analysis.Main.Form(TICCFormKind::fk_ICCA1).Test.Df2, 13);
}

TEST(IncompleteTableTest, DetailsFitOnTheirOwnWithoutAComputation)
{
    TICCCalculation table;
    FillRows(table, RemlCases[0].Rows);
    // ComputeICCAnalysis also works on a table that was never calculated, fitting the components
    // itself.
    const TICCAnalysis fresh = ComputeICCAnalysis(table);
    table.DoCalculation();
    const TICCAnalysis reused = ComputeICCAnalysis(table);
    // After DoCalculation it takes the table's components exactly instead of refitting, and the
    // two fits agree within 1e-9.
    EXPECT_EQ(reused.Components.Codings, table.VarianceComponents().Codings);
    EXPECT_TRUE(NearRelative(fresh.Components.Codings, reused.Components.Codings, 1e-9));
    // The analysis's ICC(A,1) estimate matches the table's ICCNotAdjusted.
    EXPECT_TRUE(NearRelative(fresh.Main.Form(TICCFormKind::fk_ICCA1).Estimate.Value,
                             table.ICCNotAdjusted(), 1e-9));
}

TEST(IncompleteTableTest, UnfittableDesignsGiveReasonsInTheDetails)
{
    TICCCalculation table;
    // Four codings, each scored by one rater only, so no coding holds two scores.
    FillRows(table, {{1, E, E}, {E, 2, E}, {E, E, 3}, {4, E, E}});
    const TICCAnalysis analysis = ComputeICCAnalysis(table);
    EXPECT_EQ(analysis.Method, TICCMethod::im_Reml);
    EXPECT_FALSE(analysis.ComponentsDefined);
    EXPECT_FALSE(analysis.Main.Form(TICCFormKind::fk_ICCA1).Estimate.Defined);
    EXPECT_EQ(analysis.Main.Form(TICCFormKind::fk_ICCA1).Estimate.Reason,
              TICCUndefinedReason::ur_OneScorePerCoding);
    table.DoCalculation();
    EXPECT_FALSE(table.ICCsDefined());
    EXPECT_EQ(table.RemlFailure(), TRemlFailure::rf_OneScorePerCoding);
    // An unfittable table leaves its ICC fields at 0; only ICCsDefined tells that 0 apart from an
    // estimate.
    EXPECT_EQ(table.ICCNotAdjusted(), 0);
}

struct TUnfittableCase
{
    const char *Name;
    std::vector<std::vector<double>> Rows;
    TRemlFailure Failure;
};

// In SparseButOnePair only coding 0 holds two scores and the others hold one each, which is too
// few paired codings.
const TUnfittableCase UnfittableCases[] = {
    {"EveryCodingHasOneScore",
     {{1, E, E}, {E, 2, E}, {E, E, 3}},
     TRemlFailure::rf_OneScorePerCoding},
    // Rater 0 misses coding 0, which leaves one coding with two scores.
    {"OnlyOneCodingWithTwoScores", {{E, 1}, {1, 1}}, TRemlFailure::rf_TooFewPairedCodings},
    {"SparseButOnePair", {{1, 2, E}, {E, E, 3}, {4, E, E}}, TRemlFailure::rf_TooFewPairedCodings},
};

void PrintTo(const TUnfittableCase &c, std::ostream *os)
{
    *os << c.Name;
}

class UnfittableTest : public ::testing::TestWithParam<TUnfittableCase>
{
};

TEST_P(UnfittableTest, SaysWhyAndGivesNoNumber)
{
    const TUnfittableCase &c = GetParam();
    TICCCalculation table;
    FillRows(table, c.Rows);
    table.DoCalculation();
    EXPECT_EQ(table.RemlFailure(), c.Failure);
    EXPECT_EQ(table.Method(), TICCMethod::im_Reml);
    const std::vector<std::string> report = BuildICCReport(table, defaultLang, EnglishFormat);
    // The first occurrence of "the ICCs" in the opening line must be the one that continues
    // "cannot be estimated".
    EXPECT_EQ(report[0].find("the ICCs cannot be estimated: "), report[0].find("the ICCs"));
    EXPECT_NE(report[0].find(RemlFailureText(c.Failure, defaultLang)), std::string::npos);
    const std::string why = RemlFailureText(c.Failure, defaultLang);
    // The value lines sit one lower than in a complete report (4, 5, 11 and 12 instead of 3, 4, 10
    // and 11) because the incomplete-table line opens the report.
    for (const size_t value : {4u, 5u, 11u, 12u})
        EXPECT_EQ(report[value].substr(report[value].find('\t')), "\tundefined: " + why) << value;
    const std::vector<std::string> german = BuildICCReport(table, deutschLang, GermanFormat);
    // The German report carries the German reason after its own undefined prefix.
    EXPECT_EQ(german[4].substr(german[4].find('\t')),
              "\tnicht definiert: " + RemlFailureText(c.Failure, deutschLang));
}

INSTANTIATE_TEST_SUITE_P(Tables, UnfittableTest, ::testing::ValuesIn(UnfittableCases), TCaseName());

TEST(IncompleteTableTest, ARaisedFlagCancelsTheFit)
{
    TICCCalculation table;
    FillRows(table, RemlCases[1].Rows);
    // The flag is raised before the call, so the fit must throw TCalculationCancelled rather than
    // finish.
    const std::atomic<bool> cancel{true};
    EXPECT_THROW(table.DoCalculation(&cancel), TCalculationCancelled);
}

TEST(IncompleteTableTest, ReportAndDetailsCountRatersDifferently)
{
    // ICC 0.55 needs 3.27 raters: the report rounds to 3, the details take the 4 that reach 0.8.
    struct TCase
    {
        double ICC, Rounded, Smallest;
    };
    // The report's count matches rounding to nearest: 0.55 needs 0.8 · 0.45 / (0.2 · 0.55) = 3.27,
    // giving 3, and 0.9 needs 0.44, giving 0. SmallestRatersReaching gives the least whole count
    // of at least 1 that reaches the target, here 4 and 1. At 0.5 both give exactly 4, and at 0.6
    // both turn 2.67 into 3.
    for (const TCase c :
         {TCase{0.5, 4, 4}, TCase{0.55, 3, 4}, TCase{0.6, 3, 3}, TCase{0.9, 0, 1}}) {
        SCOPED_TRACE(c.ICC);
        EXPECT_EQ(RequiredRatersRounded(c.ICC, SpearmanBrown(2, c.ICC)), c.Rounded);
        EXPECT_EQ(SmallestRatersReaching(RatersForTarget(c.ICC)), c.Smallest);
        // The smallest count must really reach the target by Spearman-Brown; the 1e-12 slack
        // absorbs rounding where it lands exactly on it, as with 4 raters at 0.5.
        EXPECT_GE(SpearmanBrown(c.Smallest, c.ICC), TargetReliability - 1e-12);
    }
}

} // namespace

// Scores near the largest double, with gaps (a fuzzing find): the fit's sums overflow, and that
// is an error with a reason, never an infinite ICC.
TEST(IncompleteTableTest, ExtremeScoresWithGapsFailWithAReason)
{
    // The explicit length of 87 makes the string keep its embedded null byte and all characters
    // after it.
    const std::string text("1e300\t-1e300\n1.5e-301.\x00"
                           "\x01"
                           "76931343612857e308\t1\n2\t-1.79769313214748364748623157e308\n0.5e-\n",
                           87);
    TICCCalculation table;
    // The paste fails with TICCError instead of yielding an infinite ICC.
    EXPECT_THROW(table.PasteDataValues(text, EnglishFormat), TICCError);
    // Even after the failed paste, every figure the table reports stays finite.
    for (const double value : {table.ICCNotAdjusted(), table.ICCAdjusted(), table.ICCmNotAdjusted(),
                               table.ICCmAdjusted(), table.OverallAverage()})
        EXPECT_TRUE(std::isfinite(value)) << value;
}
