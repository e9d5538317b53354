/*
 * Checks ComputeICCStatistics against reference figures and at its edges. It covers the six ICC
 * forms' estimates, confidence bounds and F tests, the McGrawWongA1 and McGrawWongAk intervals,
 * the rater bias test, the agreement df and the raters needed. Fill loads rows that each give one
 * coding's scores by rater, and Compute returns the statistics at a chosen confidence level.
 * Parameterised suites compare reference values, modified large-sample bounds and degenerate
 * tables; ExpectAllFinite requires every figure to stay finite and Defined to agree with the
 * absence of a reason. Focused tests cover listwise deletion, confidence validation, and tables
 * with no error, within or coding variance.
 */
#include "ICCStatistics.h"
#include "CaseName.h"
#include "TestSupport.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TRows = std::vector<std::vector<double>>; // one row per coding, one entry per rater
using TReason = TICCUndefinedReason;
using TKind = TICCFormKind;
// M marks a missing score in the degenerate tables.
constexpr double M = Empty;
// A NaN in a case field means there is no reference figure, and ExpectRelative and ExpectValue
// then skip that comparison.
constexpr double NotGiven = std::numeric_limits<double>::quiet_NaN();

// Six codings by four raters: n = 6 and k = 4 give df 5 and n(k - 1) = 18 for the one-way form,
// and 5 and (n - 1)(k - 1) = 15 for the two-way forms.
const TRows ShroutFleiss{{9, 2, 5, 8}, {6, 1, 3, 2},  {8, 4, 6, 8},
                         {7, 1, 2, 6}, {10, 5, 6, 9}, {6, 2, 4, 7}};
// Eight codings by four raters give df 7 and 24 one-way, and 7 and 21 two-way.
const TRows Wines{{1, 2, 0, 1}, {1, 3, 3, 2}, {3, 8, 1, 4}, {6, 4, 3, 3},
                  {6, 5, 5, 6}, {7, 5, 6, 2}, {8, 7, 7, 9}, {9, 9, 9, 8}};

void Fill(TICCCalculation &table, const TRows &rows)
{
    // InitTable takes the rater count first and the coding count second, with the width taken from
    // the first row only; SetEventData likewise takes the rater before the coding.
    table.InitTable(static_cast<int32_t>(rows.front().size()), static_cast<int32_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t r = 0; r < rows[i].size(); ++r)
            table.SetEventData(static_cast<int32_t>(r), static_cast<int32_t>(i), rows[i][r]);
    }
}

TICCStatistics Compute(const TRows &rows, double confidence = DefaultConfidence)
{
    TICCCalculation table;
    Fill(table, rows);
    return ComputeICCStatistics(table, confidence);
}

void ExpectRelative(double actual, double expected, double tolerance, const char *what)
{
    // A NaN expectation skips the check; otherwise the relative difference must stay within the
    // tolerance.
    if (std::isnan(expected))
        return;
    EXPECT_TRUE(NearRelative(expected, actual, tolerance)) << what;
}

void ExpectValue(const TICCValue &value, double expected, double tolerance, const char *what)
{
    if (std::isnan(expected))
        return;
    // ASSERT_TRUE inside a helper returns only from the helper, so the calling test goes on after
    // an undefined value has been reported.
    ASSERT_TRUE(value.Defined) << what;
    ExpectRelative(value.Value, expected, tolerance, what);
}

// Every number, defined or not, is finite: nothing can leak NaN or infinity to a user.
void ExpectAllFinite(const TICCStatistics &s)
{
    const auto finite = [](const TICCValue &v) {
        // Also ties Defined to the reason: a defined value must carry ur_None, and an undefined
        // one any other reason.
        return std::isfinite(v.Value) && (v.Defined == (v.Reason == TReason::ur_None));
    };
    const auto finiteTest = [](const TICCFTest &t) {
        return std::isfinite(t.F) && std::isfinite(t.Df1) && std::isfinite(t.Df2) &&
               std::isfinite(t.P) && (t.Defined == (t.Reason == TReason::ur_None));
    };
    // Every form is checked, including the bounds and tests of forms the table cannot support,
    // since undefined values still hold a number.
    for (const TICCForm &form : s.Forms) {
        EXPECT_TRUE(finite(form.Estimate) && finite(form.Lower) && finite(form.Upper));
        EXPECT_TRUE(finiteTest(form.Test));
    }
    EXPECT_TRUE(finiteTest(s.RaterBias));
    EXPECT_TRUE(finite(s.AgreementDf));
    for (const TICCInterval &interval : {s.McGrawWongA1, s.McGrawWongAk})
        EXPECT_TRUE(finite(interval.Lower) && finite(interval.Upper));
    for (const TICCRatersNeeded &needed : {s.RatersNeededA, s.RatersNeededC})
        EXPECT_TRUE(finite(needed.Estimate) && finite(needed.LowerBound));
    for (const TICCAnovaRow &row : {s.CodingsRow, s.RatersRow, s.ErrorRow, s.WithinRow})
        EXPECT_TRUE(std::isfinite(row.SS) && std::isfinite(row.Df) && std::isfinite(row.MS));
}

// One form of one table with its reference estimate, bounds and F test; NaN in any numeric field
// skips that comparison.
struct TReferenceCase
{
    const char *Name;
    const TRows *Rows;
    TKind Kind;
    double Value, Lower, Upper, F, Df1, Df2, P;
};

// Recomputed with R psych 2.2.9 (aov path); the bounds of the agreement forms, the modified
// large-sample interval, with tests/engine/reference/ModifiedLargeSample.R.
const TReferenceCase ReferenceCases[] = {
    {"SF_ICC1", &ShroutFleiss, TKind::fk_ICC1, 0.165741768405, -0.132932324875, 0.722560062328,
     1.79467849224, 5, 18, 0.164768808345},
    {"SF_ICCk", &ShroutFleiss, TKind::fk_ICCk, 0.442797133679, NotGiven, NotGiven, 1.79467849224, 5,
     18, 0.164768808345},
    {"SF_ICCA1", &ShroutFleiss, TKind::fk_ICCA1, 0.289763779528, 0.0286198448128753,
     0.758935107957118, 11.0272479564, 5, 15, 1.34566516484e-04},
    {"SF_ICCAk", &ShroutFleiss, TKind::fk_ICCAk, 0.620050547599, 0.105427429258320,
     0.926432952764470, 11.0272479564, 5, 15, 1.34566516484e-04},
    {"SF_ICCC1", &ShroutFleiss, TKind::fk_ICCC1, 0.714840714841, 0.342464765034, 0.945858259955,
     11.0272479564, 5, 15, 1.34566516484e-04},
    {"SF_ICCCk", &ShroutFleiss, TKind::fk_ICCCk, 0.909315542377, 0.675674713816, 0.985891678169,
     11.0272479564, 5, 15, 1.34566516484e-04},
    {"Wines_ICC1", &Wines, TKind::fk_ICC1, 0.727520915896, 0.433772833271, 0.926696029257, NotGiven,
     7, 24, NotGiven},
    {"Wines_ICCA1", &Wines, TKind::fk_ICCA1, 0.727688787185, 0.405853506072457, 0.926431596772013,
     11.7866927593, 7, 21, 5.02571546406e-06},
    {"Wines_ICCAk", &Wines, TKind::fk_ICCAk, 0.914450035945, 0.732072027326154, 0.980533827788058,
     11.7866927593, 7, 21, 5.02571546406e-06},
    {"Wines_ICCC1", &Wines, TKind::fk_ICCC1, 0.729486500794, 0.426146030129, 0.927895261473,
     11.7866927593, 7, 21, 5.02571546406e-06},
    {"Wines_ICCCk", &Wines, TKind::fk_ICCCk, 0.915158558858, 0.748137124159, 0.980943254108,
     11.7866927593, 7, 21, 5.02571546406e-06},
};

void PrintTo(const TReferenceCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TReferenceTest : public testing::TestWithParam<TReferenceCase>
{
};

TEST_P(TReferenceTest, MatchesPublishedValues)
{
    const TReferenceCase &c = GetParam();
    const TICCStatistics s = Compute(*c.Rows);
    const TICCForm &form = s.Form(c.Kind);
    // Estimates and F are held to a relative 1e-9 and bounds and p to 1e-6, while the df must
    // match exactly.
    ExpectValue(form.Estimate, c.Value, 1e-9, "estimate");
    ExpectValue(form.Lower, c.Lower, 1e-6, "lower");
    ExpectValue(form.Upper, c.Upper, 1e-6, "upper");
    // The test must be defined even where the case gives no F or p, as in Wines_ICC1, so its df
    // are still compared.
    ASSERT_TRUE(form.Test.Defined);
    ExpectRelative(form.Test.F, c.F, 1e-9, "F");
    EXPECT_EQ(form.Test.Df1, c.Df1);
    EXPECT_EQ(form.Test.Df2, c.Df2);
    ExpectRelative(form.Test.P, c.P, 1e-6, "p");
}

INSTANTIATE_TEST_SUITE_P(ICCStatistics, TReferenceTest, testing::ValuesIn(ReferenceCases),
                         TCaseName());

// McGraw and Wong's agreement bounds, kept beside the modified large-sample ones: psych 2.2.9.
TEST(ICCStatisticsTest, McGrawWongBoundsMatchPsych)
{
    struct TCase
    {
        const TRows *Rows;
        double SingleLower, SingleUpper, AverageLower, AverageUpper;
    };
    const TCase cases[] = {
        {&ShroutFleiss, 0.018786513375, 0.761084369649, 0.071136815303, 0.927232040168},
        {&Wines, 0.434489657891, 0.926708606316, 0.754496219149, 0.980611387770},
    };
    // Each table is checked for the single-rater and average intervals, lower and upper bound, at
    // the default level.
    for (const TCase &c : cases) {
        const TICCStatistics s = Compute(*c.Rows);
        ExpectValue(s.McGrawWongA1.Lower, c.SingleLower, 1e-6, "A1 lower");
        ExpectValue(s.McGrawWongA1.Upper, c.SingleUpper, 1e-6, "A1 upper");
        ExpectValue(s.McGrawWongAk.Lower, c.AverageLower, 1e-6, "Ak lower");
        ExpectValue(s.McGrawWongAk.Upper, c.AverageUpper, 1e-6, "Ak upper");
    }
}

// Each case sets its own confidence level, which is passed on to Compute.
struct TModifiedLargeSampleCase
{
    const char *Name;
    TRows Rows;
    double Confidence;
    double SingleLower, SingleUpper, AverageLower, AverageUpper; // NaN: no lower bound
};

// tests/engine/reference/ModifiedLargeSample.R
const TModifiedLargeSampleCase ModifiedLargeSampleCases[] = {
    {"NinetyPercent", ShroutFleiss, 0.90, 0.0467336180518349, 0.688576431979974, 0.163948721425747,
     0.898417786452164},
    // Both raters' bias and few codings: the lower bound barely clears 0.
    {"TwoRaters",
     {{1, 4}, {2, 4}, {3, 6}, {4, 8}, {5, 7}, {6, 9}, {7, 9}, {8, 12}},
     0.95,
     0.00161776551624711,
     0.913370577395105,
     0.00323030515620555,
     0.954724179608305},
    // An estimate below 0 with a lower bound below -1/(k - 1): the mean of the raters has none.
    {"BelowZero",
     {{3, 5, 4}, {4, 3, 5}, {5, 4, 3}, {4, 6, 4}, {3, 4, 5}, {5, 3, 4}},
     0.95,
     -0.618644371631943,
     0.0635736841634074,
     NotGiven,
     0.169206847169715},
};

void PrintTo(const TModifiedLargeSampleCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TModifiedLargeSampleTest : public testing::TestWithParam<TModifiedLargeSampleCase>
{
};

TEST_P(TModifiedLargeSampleTest, MatchesTheReferenceImplementation)
{
    const TModifiedLargeSampleCase &c = GetParam();
    const TICCStatistics s = Compute(c.Rows, c.Confidence);
    // The modified bounds can run far outside the estimate's range, so finiteness is checked
    // before any value.
    ExpectAllFinite(s);
    ExpectValue(s.Form(TKind::fk_ICCA1).Lower, c.SingleLower, 1e-9, "A1 lower");
    ExpectValue(s.Form(TKind::fk_ICCA1).Upper, c.SingleUpper, 1e-9, "A1 upper");
    ExpectValue(s.Form(TKind::fk_ICCAk).Upper, c.AverageUpper, 1e-9, "Ak upper");
    // When the case expects no average lower bound, the bound must be undefined for ur_NotFinite
    // rather than just left unchecked.
    if (std::isnan(c.AverageLower))
        EXPECT_EQ(s.Form(TKind::fk_ICCAk).Lower.Reason, TReason::ur_NotFinite);
    else
        ExpectValue(s.Form(TKind::fk_ICCAk).Lower, c.AverageLower, 1e-9, "Ak lower");
}

INSTANTIATE_TEST_SUITE_P(ICCStatistics, TModifiedLargeSampleTest,
                         testing::ValuesIn(ModifiedLargeSampleCases), TCaseName());

TEST(ICCStatisticsTest, McGrawWongAverageLowerBoundBelowItsPoleIsUndefined)
{
    // psych 2.2.9 gives the single lower bound -2.496, below -1/(k - 1) = -1, and from it by
    // Spearman-Brown an average lower bound of 3.337, above its upper bound of 0.967.
    const TICCStatistics s = Compute({{1, 3}, {4, 2}, {4, 3}});
    ExpectAllFinite(s);
    ExpectValue(s.McGrawWongA1.Lower, -2.495862555736322, 1e-6, "A1 lower");
    // With three codings and two raters the pole -1/(k - 1) is -1, and the single lower bound
    // falls below it. The average lower bound is refused, while its upper bound stays defined.
    EXPECT_EQ(s.McGrawWongAk.Lower.Reason, TReason::ur_NotFinite);
    EXPECT_TRUE(s.McGrawWongAk.Upper.Defined);
}

TEST(ICCStatisticsTest, RaterBiasAgreementDfAndRatersNeeded)
{
    const TICCStatistics s = Compute(ShroutFleiss);
    ASSERT_TRUE(s.RaterBias.Defined);
    ExpectRelative(s.RaterBias.F, 31.866485014, 1e-9, "bias F");
    // The rater bias F compares the rater means: df k - 1 = 3 and (n - 1)(k - 1) = 15 for the six
    // by four table.
    EXPECT_EQ(s.RaterBias.Df1, 3);
    EXPECT_EQ(s.RaterBias.Df2, 15);
    ExpectRelative(s.RaterBias.P, 9.45426e-07, 1e-6, "bias p");
    // The agreement df is fractional and comes from the mean squares, not from the table's size.
    ExpectValue(s.AgreementDf, 4.785143862213, 1e-9, "v");
    // 0.8(1 - r) / (0.2 r), rounded up: 9.80 and 135.8 for agreement, 1.60 and 7.68 for
    // consistency.
    EXPECT_EQ(s.RatersNeededA.Estimate.Value, 10);
    EXPECT_EQ(s.RatersNeededA.LowerBound.Value, 136);
    EXPECT_EQ(s.RatersNeededC.Estimate.Value, 2);
    EXPECT_EQ(s.RatersNeededC.LowerBound.Value, 8);
    // The default level passed by Compute is stored in the result.
    EXPECT_EQ(s.Confidence, 0.95);
}

TEST(ICCStatisticsTest, ListwiseLeavesOutEmptyRatersAndIncompleteCodings)
{
    // Shrout & Fleiss with an empty rater 3 put in, an incomplete and an empty coding added,
    // and scores outside the declared size that must be ignored.
    TICCCalculation table;
    // Five raters and eight codings are declared. The loop moves reference raters 2 and 3 to
    // columns 3 and 4, so column 2 stays empty, coding 6 gets two scores and coding 7 none.
    table.InitTable(5, 8);
    for (int32_t i = 0; i < 6; ++i) {
        for (int32_t r = 0; r < 4; ++r)
            table.SetEventData(r < 2 ? r : r + 1, i, ShroutFleiss[i][r]);
    }
    table.SetEventData(0, 6, 4);
    table.SetEventData(1, 6, 5);
    table.SetEventData(2, 9, 1);  // rater 3, beyond the declared codings
    table.SetEventData(5, 0, 99); // a sixth column, beyond the declared raters

    const TICCStatistics s = ComputeICCStatistics(table);
    EXPECT_EQ(s.DeclaredRaters, 5);
    EXPECT_EQ(s.DeclaredCodings, 8);
    // Only the four scored raters and six complete codings remain, while the declared sizes are
    // still reported.
    EXPECT_EQ(s.Raters, 4);
    EXPECT_EQ(s.Codings, 6);
    EXPECT_EQ(s.LeftOutCodings, 2);
    // EmptyRaters holds one-based numbers: the empty column at index 2 is reported as 3.
    EXPECT_EQ(s.EmptyRaters, std::vector<int32_t>{3});
    // The reduced six by four table reproduces the reference figures of SF_ICCA1 and SF_ICCC1.
    ExpectValue(s.Form(TKind::fk_ICCA1).Estimate, 0.289763779528, 1e-9, "A1");
    ExpectValue(s.Form(TKind::fk_ICCC1).Lower, 0.342464765034, 1e-6, "C1 lower");
    // Error df (6 - 1)(4 - 1) = 15 shows that the ANOVA ran on the reduced table.
    EXPECT_EQ(s.RaterBias.Df2, 15);
}

TEST(ICCStatisticsTest, NarrowerLevelGivesNarrowerBoundsAroundTheSameEstimate)
{
    const TICCStatistics wide = Compute(Wines, 0.95);
    const TICCStatistics narrow = Compute(Wines, 0.90);
    EXPECT_EQ(narrow.Confidence, 0.90);
    for (TKind kind : ICCFormKinds) {
        SCOPED_TRACE(ICCFormName(kind));
        const TICCForm &w = wide.Form(kind);
        const TICCForm &n = narrow.Form(kind);
        // Only the bounds depend on the level, so the estimate is compared exactly.
        EXPECT_EQ(n.Estimate.Value, w.Estimate.Value);
        EXPECT_GT(n.Lower.Value, w.Lower.Value);
        EXPECT_LT(n.Upper.Value, w.Upper.Value);
        EXPECT_LT(n.Lower.Value, n.Estimate.Value);
        EXPECT_GT(n.Upper.Value, n.Estimate.Value);
    }
}

TEST(ICCStatisticsTest, ConfidenceOutsideTheOpenUnitIntervalIsRefused)
{
    TICCCalculation table;
    Fill(table, Wines);
    // The values 0 and 1 themselves are refused, not only values beyond them, and so is NaN.
    for (double level : {0.0, 1.0, -0.5, 1.5, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(ComputeICCStatistics(table, level), std::invalid_argument) << level;
}

struct TDegenerateCase
{
    const char *Name;
    TRows Rows;
    bool AnovaDefined;
    TReason Reason;
};

// Each table fails a different check: all scores missing, the second rater empty, only the first
// coding complete, identical scores (where the ANOVA itself stays defined), and values of ±1e200
// whose squares overflow a double.
const TDegenerateCase DegenerateCases[] = {
    {"EmptyTable", {{M, M, M}, {M, M, M}}, false, TReason::ur_NoScores},
    {"OneRaterWithScores", {{1, M}, {2, M}, {3, M}}, false, TReason::ur_TooFewRaters},
    {"OneCompleteCoding", {{1, 2, 3}, {4, M, 5}, {M, 6, 7}}, false, TReason::ur_TooFewCodings},
    {"AllScoresEqual", {{0.1, 0.1}, {0.1, 0.1}, {0.1, 0.1}}, true, TReason::ur_AllScoresEqual},
    {"Overflow", {{1e200, -1e200}, {-1e200, 1e200}}, false, TReason::ur_NotFinite},
};

void PrintTo(const TDegenerateCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TDegenerateTest : public testing::TestWithParam<TDegenerateCase>
{
};

TEST_P(TDegenerateTest, EveryFigureIsUndefinedForTheTablesReason)
{
    const TDegenerateCase &c = GetParam();
    const TICCStatistics s = Compute(c.Rows);
    ExpectAllFinite(s);
    EXPECT_EQ(s.AnovaDefined, c.AnovaDefined);
    // AnovaReason is ur_None whenever the ANOVA is defined, even though every ICC still carries
    // the case's reason.
    EXPECT_EQ(s.AnovaReason, c.AnovaDefined ? TReason::ur_None : c.Reason);
    for (const TICCForm &form : s.Forms) {
        for (const TICCValue &value : {form.Estimate, form.Lower, form.Upper})
            EXPECT_EQ(value.Reason, c.Reason);
        EXPECT_EQ(form.Test.Reason, c.Reason);
    }
    for (const TICCInterval &interval : {s.McGrawWongA1, s.McGrawWongAk}) {
        EXPECT_EQ(interval.Lower.Reason, c.Reason);
        EXPECT_EQ(interval.Upper.Reason, c.Reason);
    }
    EXPECT_EQ(s.RaterBias.Reason, c.Reason);
    EXPECT_EQ(s.RatersNeededA.Estimate.Reason, c.Reason);
    EXPECT_EQ(s.RatersNeededC.LowerBound.Reason, c.Reason);
}

INSTANTIATE_TEST_SUITE_P(ICCStatistics, TDegenerateTest, testing::ValuesIn(DegenerateCases),
                         TCaseName());

TEST(ICCStatisticsTest, NoErrorVarianceKeepsEstimatesButNotTheirTests)
{
    // Rater 2 scores exactly one above rater 1: MSC = 2, MSR = 1.5, MSE = 0.
    const TICCStatistics s = Compute({{1, 2}, {2, 3}, {3, 4}});
    ExpectAllFinite(s);
    // For the one-way form, MSW = (1.5 + 0) / 3 = 0.5, so the estimate is (2 - 0.5) / (2 + 0.5) =
    // 0.6.
    ExpectValue(s.Form(TKind::fk_ICC1).Estimate, 0.6, 1e-12, "ICC(1)");
    ExpectValue(s.Form(TKind::fk_ICCA1).Estimate, 2.0 / 3.0, 1e-12, "ICC(A,1)");
    ExpectValue(s.Form(TKind::fk_ICCAk).Estimate, 0.8, 1e-12, "ICC(A,k)");
    // With MSE = 0, (MSC - MSE) / (MSC + MSE) is exactly 1.
    ExpectValue(s.Form(TKind::fk_ICCC1).Estimate, 1.0, 1e-12, "ICC(C,1)");
    ExpectValue(s.Form(TKind::fk_ICCCk).Estimate, 1.0, 1e-12, "ICC(C,k)");
    // Each F with MSE as its denominator is undefined, while the one-way test divides by MSW = 0.5
    // and stays defined.
    for (TKind kind : {TKind::fk_ICCA1, TKind::fk_ICCAk, TKind::fk_ICCC1, TKind::fk_ICCCk})
        EXPECT_EQ(s.Form(kind).Test.Reason, TReason::ur_NoErrorVariance);
    // The consistency bounds rest on MSC / MSE as well, so they fall with the tests, whereas the
    // agreement lower bound stays defined.
    EXPECT_EQ(s.Form(TKind::fk_ICCC1).Lower.Reason, TReason::ur_NoErrorVariance);
    EXPECT_EQ(s.Form(TKind::fk_ICCCk).Upper.Reason, TReason::ur_NoErrorVariance);
    EXPECT_TRUE(s.Form(TKind::fk_ICC1).Test.Defined);
    EXPECT_TRUE(s.Form(TKind::fk_ICCA1).Lower.Defined);
    EXPECT_EQ(s.RaterBias.Reason, TReason::ur_NoErrorVariance);
    // 0.8 (1/3) / (0.2 (2/3)) is 2 up to rounding noise and must not become 3.
    EXPECT_EQ(s.RatersNeededA.Estimate.Value, 2);
    // A consistency ICC of 1 gives 0 by the formula, yet the count reported is 1.
    EXPECT_EQ(s.RatersNeededC.Estimate.Value, 1);
}

TEST(ICCStatisticsTest, IdenticalRatersLeaveNoVarianceWithinCodings)
{
    // The two raters give identical scores, so MSR, MSE and the within-coding mean square are all
    // 0. The one-way estimate is 1, but its test and bounds have nothing to divide by.
    const TICCStatistics s = Compute({{1, 1}, {2, 2}, {3, 3}});
    ExpectAllFinite(s);
    ExpectValue(s.Form(TKind::fk_ICC1).Estimate, 1.0, 1e-12, "ICC(1)");
    EXPECT_EQ(s.Form(TKind::fk_ICC1).Test.Reason, TReason::ur_NoWithinVariance);
    EXPECT_EQ(s.Form(TKind::fk_ICCk).Lower.Reason, TReason::ur_NoWithinVariance);
    // The agreement df and the average agreement bounds report the missing error variance instead.
    EXPECT_EQ(s.AgreementDf.Reason, TReason::ur_NoErrorVariance);
    EXPECT_EQ(s.Form(TKind::fk_ICCAk).Upper.Reason, TReason::ur_NoErrorVariance);
    EXPECT_EQ(s.McGrawWongAk.Upper.Reason, TReason::ur_NoErrorVariance);
}

TEST(ICCStatisticsTest, EqualCodingMeansLeaveAverageFormsUndefined)
{
    // Every coding averages 3 while the raters differ: MSC = 0, MSR > 0, MSE > 0.
    const TICCStatistics s = Compute({{1, 3, 5}, {2, 4, 3}, {3, 2, 4}});
    ExpectAllFinite(s);
    // The sum of squares between codings is exactly 0, since every coding mean is 3.
    EXPECT_EQ(s.CodingsRow.SS, 0.0);
    EXPECT_EQ(s.Form(TKind::fk_ICCk).Estimate.Reason, TReason::ur_NoCodingVariance);
    EXPECT_EQ(s.Form(TKind::fk_ICCCk).Estimate.Reason, TReason::ur_NoCodingVariance);
    // With three raters and MSC = 0, (0 - MSE) / (0 + 2 MSE) = -0.5 whatever MSE is, and the
    // one-way form works the same way with MSW.
    ExpectValue(s.Form(TKind::fk_ICCC1).Estimate, -0.5, 1e-12, "ICC(C,1)");
    ExpectValue(s.Form(TKind::fk_ICC1).Estimate, -0.5, 1e-12, "ICC(1)");
    EXPECT_EQ(s.Form(TKind::fk_ICCCk).Lower.Reason, TReason::ur_NoCodingVariance);
    ASSERT_TRUE(s.Form(TKind::fk_ICCC1).Test.Defined);
    // F = 0 gives p = 1 exactly.
    EXPECT_EQ(s.Form(TKind::fk_ICCC1).Test.P, 1.0);
    // A negative ICC yields no rater count and is marked ur_NotPositive.
    EXPECT_EQ(s.RatersNeededC.Estimate.Reason, TReason::ur_NotPositive);
}

} // namespace
