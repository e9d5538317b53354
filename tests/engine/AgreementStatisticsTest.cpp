#include "AgreementStatistics.h"
#include "AgreementTables.h"
#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using TReason = TAgreementUndefinedReason;

// Two raters' codings from a contingency table of counts, rows the first rater's categories.
TRows FromContingency(const std::vector<std::vector<int>> &counts)
{
    TRows rows;
    for (std::size_t a = 0; a < counts.size(); ++a)
        for (std::size_t b = 0; b < counts[a].size(); ++b)
            for (int c = 0; c < counts[a][b]; ++c)
                rows.push_back({a + 1.0, b + 1.0});
    return rows;
}

// Fleiss (1971), Table 1: 30 patients, 6 psychiatrists each, diagnoses 1 to 5.
const TRows FleissDiagnoses{
    {4, 4, 4, 4, 4, 4}, {2, 2, 2, 5, 5, 5}, {2, 3, 3, 3, 3, 5}, {5, 5, 5, 5, 5, 5},
    {2, 2, 2, 4, 4, 4}, {1, 1, 3, 3, 3, 3}, {3, 3, 3, 3, 5, 5}, {1, 1, 3, 3, 3, 4},
    {1, 1, 4, 4, 4, 4}, {5, 5, 5, 5, 5, 5}, {1, 4, 4, 4, 4, 4}, {1, 2, 4, 4, 4, 4},
    {2, 2, 2, 3, 3, 3}, {1, 4, 4, 4, 4, 4}, {2, 2, 4, 4, 4, 5}, {3, 3, 3, 3, 3, 5},
    {1, 1, 1, 4, 5, 5}, {1, 1, 1, 1, 1, 2}, {2, 2, 4, 4, 4, 4}, {1, 3, 3, 5, 5, 5},
    {5, 5, 5, 5, 5, 5}, {2, 4, 4, 4, 4, 4}, {2, 2, 4, 5, 5, 5}, {1, 1, 4, 4, 4, 4},
    {1, 4, 4, 4, 4, 5}, {2, 2, 2, 2, 2, 4}, {1, 1, 1, 1, 5, 5}, {2, 2, 4, 4, 4, 4},
    {1, 3, 3, 3, 3, 3}, {5, 5, 5, 5, 5, 5}};

// 20 subjects rated for anxiety on 1 to 6 by raters 2 and 3 of the three in the common example
// of the reference package for agreement in R; category 5 is used by neither.
const TRows Anxiety{{3, 2}, {6, 1}, {4, 4}, {6, 4}, {2, 3}, {4, 2}, {2, 1}, {4, 6}, {3, 1}, {3, 1},
                    {2, 1}, {3, 2}, {3, 3}, {3, 3}, {2, 1}, {2, 1}, {1, 3}, {3, 3}, {3, 2}, {4, 2}};
const TRows AnxietyThreeRaters{{3, 3, 2}, {3, 6, 1}, {3, 4, 4}, {4, 6, 4}, {5, 2, 3},
                               {5, 4, 2}, {2, 2, 1}, {3, 4, 6}, {5, 3, 1}, {2, 3, 1},
                               {2, 2, 1}, {6, 3, 2}, {1, 3, 3}, {5, 3, 3}, {2, 2, 1},
                               {2, 2, 1}, {1, 1, 3}, {2, 3, 3}, {4, 3, 2}, {3, 4, 2}};

void ExpectNear(double expected, const TAgreementValue &actual, double tolerance,
                const std::string &what)
{
    ASSERT_TRUE(actual.Defined) << what;
    EXPECT_TRUE(NearRelative(expected, actual.Value, tolerance)) << what;
}

void ExpectUndefined(const TAgreementValue &value, TReason reason, const std::string &what)
{
    EXPECT_FALSE(value.Defined) << what;
    EXPECT_EQ(value.Reason, reason) << what;
    EXPECT_EQ(value.Value, 0.0) << what;
}

TEST(AgreementStatisticsTest, FleissKappaOfFleiss1971)
{
    const TAgreementStatistics s = Compute(FleissDiagnoses);
    ASSERT_TRUE(s.Defined);
    EXPECT_EQ(s.Raters, 6);
    EXPECT_EQ(s.Codings, 30);
    // Fleiss (1971): kappa .430, per category .245 .245 .520 .471 .566; the standard errors of
    // Fleiss, Nee and Landis (1979) give z = 17.65 and .0471 per category.
    ExpectNear(0.4302445201, s.FleissKappa.Estimate, 1e-9, "kappa");
    ExpectNear(17.651831, s.FleissKappa.Z, 1e-7, "z");
    const double perCategory[] = {0.2447552448, 0.2447552448, 0.52, 0.4711272727, 0.5661178068};
    ASSERT_EQ(s.FleissKappaPerCategory.size(), 5u);
    for (std::size_t c = 0; c < 5; ++c) {
        ExpectNear(perCategory[c], s.FleissKappaPerCategory[c].Estimate, 1e-9, "category");
        ExpectNear(0.04714045208, s.FleissKappaPerCategory[c].SE, 1e-9, "category se");
    }
    ExpectNear(5.0 / 30.0, s.PercentAgreement.Estimate, 1e-12, "percent");
    ExpectUndefined(s.Cohen(TAgreementWeights::aw_Unweighted).Estimate, TReason::ar_NotTwoRaters,
                    "cohen");
}

TEST(AgreementStatisticsTest, KrippendorffAlphaOfKrippendorff2011ForEveryMetric)
{
    const TAgreementStatistics s = Compute(KrippendorffUnits);
    // Published: .743 nominal, .815 ordinal, .849 interval, .797 ratio; checked by hand.
    const std::pair<TKrippendorffMetric, double> cases[] = {
        {TKrippendorffMetric::km_Nominal, 0.7434210526},
        {TKrippendorffMetric::km_Ordinal, 0.8153875038},
        {TKrippendorffMetric::km_Interval, 0.8491071429},
        {TKrippendorffMetric::km_Ratio, 0.7974027747}};
    for (const auto &[metric, alpha] : cases) {
        const TAgreementFigure &figure = s.Alpha(metric);
        ExpectNear(alpha, figure.Estimate, 1e-9, "alpha");
        ASSERT_TRUE(figure.Lower.Defined && figure.Upper.Defined && figure.SE.Defined);
        EXPECT_LT(figure.Lower.Value, alpha);
        EXPECT_GT(figure.Upper.Value, alpha);
        EXPECT_LE(figure.Upper.Value, 1.0);
        EXPECT_GT(figure.SE.Value, 0.0);
        ExpectUndefined(figure.Z, TReason::ar_NotApplicable, "z");
    }
    // Unit 12 has one value; units 1, 10 and 11 miss one and count only for alpha.
    EXPECT_EQ(s.PairableCodings, 11);
    EXPECT_EQ(s.Codings, 8);
    EXPECT_EQ(s.LeftOutCodings, 4);
}

// A value that only a coding with one score holds takes no part: -3 beside the 3 of other codings
// once made the ratio metric 0 / 0.
TEST(AgreementStatisticsTest, KrippendorffAlphaPassesOverValuesNoPairableCodingHolds)
{
    TRows rows = KrippendorffUnits;
    rows.push_back({-3, M, M, M});
    const TAgreementStatistics with = Compute(rows);
    const TAgreementStatistics without = Compute(KrippendorffUnits);
    for (const TKrippendorffMetric metric : KrippendorffMetrics) {
        ASSERT_TRUE(with.Alpha(metric).Estimate.Defined);
        ExpectNear(without.Alpha(metric).Estimate.Value, with.Alpha(metric).Estimate, 1e-12,
                   "alpha");
    }
}

struct TFleissCase
{
    const char *Name;
    TRows Rows;
    double Kappa, SE, Z;
    double Quantile; // Student's t on (complete codings - 1) df, R's qt(0.975, n - 1)
};

// Kappa and SE as Gwet's irrCAC (fleiss.kappa.raw, N = Inf) computes them unrounded on the
// complete codings, z as irr's kappam.fleiss does; the interval without bootstrap replicates as
// irrCAC's, kappa -/+ t x SE. Where a table has gaps these are its listwise figures.
const TFleissCase FleissCases[] = {
    {"fleiss 1971", FleissDiagnoses, 0.430244520060141, 0.0541989355153328, 17.6518305829914,
     2.045229642132703},
    {"cac.raw4raters", KrippendorffUnits, 0.641456582633053, 0.185571273265942, 7.15210416854201,
     2.364624251592784},
    {"cac.raw.gender", GwetGender, 0.128888888888889, 0.140501334670144, 1.69564550399359,
     2.144786687917804},
    {"anxiety", AnxietyThreeRaters, -0.0410764872521247, 0.0474132682396915, -0.63415188879512,
     2.093024054408309},
};

TEST(AgreementStatisticsTest, FleissKappaIntervalFromGwetsErrorTestFromTheNullError)
{
    TAgreementOptions wald;
    wald.BootstrapReplicates = 0;
    for (const TFleissCase &c : FleissCases) {
        const TAgreementStatistics s = Compute(c.Rows, wald);
        const TAgreementFigure &figure = s.Listwise ? s.Listwise->FleissKappa : s.FleissKappa;
        ExpectNear(c.Kappa, figure.Estimate, 1e-9, c.Name);
        ExpectNear(c.SE, figure.SE, 1e-9, c.Name);
        ExpectNear(c.Z, figure.Z, 1e-9, c.Name);
        ExpectNear(c.Kappa - c.Quantile * c.SE, figure.Lower, 1e-9, c.Name);
        ExpectNear(std::min(c.Kappa + c.Quantile * c.SE, 1.0), figure.Upper, 1e-9, c.Name);
    }
}

// cont3x3abstractors of Gwet's irrCAC: two abstractors classify 100 pregnancies as ectopic, AIU
// or NIU.
const TRows Abstractors = FromContingency({{13, 0, 0}, {0, 20, 7}, {0, 4, 56}});

struct TCohenCase
{
    const char *Name;
    TRows Rows;
    TAgreementWeights Weights;
    double Kappa, SE, Lower, Upper, Z, P;
};

// A 3 x 3 table with the large-sample errors of Fleiss, Cohen and Everitt (1969) as a common
// statistics system prints them (kappa .4842, ASE .1380, interval .2137 to .7547, z 3.2626;
// linear weights .4701, .1457, .1845 to .7558, z 3.2971), and the anxiety ratings with the
// values of the reference R package (-.00629, z -.0604; .1459, z 1.2825; .2520, z 1.4375),
// every figure recomputed in R base to ten digits; the intervals are those without bootstrap
// replicates.
const TCohenCase CohenCases[] = {
    {"sas unweighted", FromContingency({{0, 4, 1}, {0, 8, 0}, {0, 1, 5}}),
     TAgreementWeights::aw_Unweighted, 0.484162896, 0.138013578, 0.213661253, 0.754664539,
     3.262590980, 0.001103987},
    {"sas linear", FromContingency({{0, 4, 1}, {0, 8, 0}, {0, 1, 5}}), TAgreementWeights::aw_Linear,
     0.4701195219, 0.1457460451, 0.1844625225, 0.7557765213, 3.2971158680, 0.0009768319},
    {"sas quadratic", FromContingency({{0, 4, 1}, {0, 8, 0}, {0, 1, 5}}),
     TAgreementWeights::aw_Quadratic, 0.45016077, 0.19223266, 0.07339167, 0.82692987, 2.39549833,
     0.01659779},
    {"anxiety unweighted", Anxiety, TAgreementWeights::aw_Unweighted, -0.006289308, 0.101572838,
     -0.205368413, 0.192789797, -0.060406698, 0.951831724},
    {"anxiety linear", Anxiety, TAgreementWeights::aw_Linear, 0.14590747, 0.11641414, -0.08226005,
     0.37407500, 1.28247168, 0.19967723},
    {"anxiety quadratic", Anxiety, TAgreementWeights::aw_Quadratic, 0.2520325, 0.1870520,
     -0.1145827, 0.6186477, 1.4374515, 0.1505898},
    // cont3x3abstractors of Gwet's irrCAC, whose kappa2.table prints 0.8921569 and SE 0.03535151
    // with quadratic weights; kappa and SE unrounded from kappa2.table, z from the same variance
    // under independence in R base.
    {"abstractors unweighted", Abstractors, TAgreementWeights::aw_Unweighted, 0.796409402184,
     0.0589107183261, 0.680946515961, 0.911872288406, 10.4782404005, 1.0874819534e-25},
    {"abstractors linear", Abstractors, TAgreementWeights::aw_Linear, 0.842902027992,
     0.0478721215903, 0.749074393811, 0.936729662173, 10.3361405988, 4.83624003485e-25},
    {"abstractors quadratic", Abstractors, TAgreementWeights::aw_Quadratic, 0.892156862745,
     0.0353515075757, 0.822869181098, 0.961444544393, 8.9294510339, 4.28127961199e-19},
};

TEST(AgreementStatisticsTest, CohenKappaWithFleissCohenEverittErrors)
{
    TAgreementOptions wald;
    wald.BootstrapReplicates = 0;
    for (const TCohenCase &c : CohenCases) {
        const auto result = Compute(c.Rows, wald);
        const TAgreementFigure &figure = result.Cohen(c.Weights);
        ExpectNear(c.Kappa, figure.Estimate, 2e-7, c.Name);
        ExpectNear(c.SE, figure.SE, 2e-6, c.Name);
        ExpectNear(c.Lower, figure.Lower, 2e-6, c.Name);
        ExpectNear(c.Upper, figure.Upper, 2e-6, c.Name);
        ExpectNear(c.Z, figure.Z, 2e-6, c.Name);
        ExpectNear(c.P, figure.P, 2e-6, c.Name);
    }
}

TEST(AgreementStatisticsTest, GwetCoefficientsAndKendallW)
{
    // Gwet's formulas evaluated in R base; W checked against R's Friedman test (raters as
    // blocks), whose statistic is m (n - 1) W with the same correction for ties.
    const TAgreementStatistics s = Compute(FleissDiagnoses);
    ExpectNear(0.44788452, s.GwetAC1.Estimate, 1e-7, "ac1");
    ExpectNear(0.05566214, s.GwetAC1.SE, 1e-6, "ac1 se");
    ExpectNear(0.38547361, s.GwetAC2[0].Estimate, 1e-7, "ac2 linear");
    ExpectNear(0.07608752, s.GwetAC2[0].SE, 1e-6, "ac2 linear se");
    ExpectNear(0.3802283, s.GwetAC2[1].Estimate, 1e-6, "ac2 quadratic");
    ExpectNear(0.1046568, s.GwetAC2[1].SE, 1e-6, "ac2 quadratic se");

    const TAgreementStatistics anxiety = Compute(AnxietyThreeRaters);
    ExpectNear(0.03136531, anxiety.GwetAC1.Estimate, 1e-6, "anxiety ac1");
    ExpectNear(0.04668206, anxiety.GwetAC1.SE, 1e-6, "anxiety ac1 se");
    ExpectNear(0.5352922, anxiety.GwetAC2[1].Estimate, 1e-6, "anxiety ac2");
    ExpectNear(0.5396568760, anxiety.KendallW.W, 1e-9, "w");
    ExpectNear(30.7604419294, anxiety.KendallW.ChiSquare, 1e-9, "chi2");
    ExpectNear(19.0, anxiety.KendallW.Df, 0.0, "df");
    ExpectNear(0.04288347313, anxiety.KendallW.P, 1e-8, "p");
}

struct TDegenerateCase
{
    const char *Name;
    TRows Rows;
    TReason Scored;   // of the measures on every coding with a score
    TReason Listwise; // ar_None where the table has no gaps
    TReason Kendall;
    TReason Alpha;
};

const TDegenerateCase DegenerateCases[] = {
    {"one category",
     {{2, 2}, {2, 2}, {2, M}},
     TReason::ar_OneCategory,
     TReason::ar_OneCategory,
     TReason::ar_AllTied,
     TReason::ar_OneCategory},
    {"one coding",
     {{1, 2}},
     TReason::ar_TooFewPairable,
     TReason::ar_None,
     TReason::ar_TooFewCodings,
     TReason::ar_TooFewPairable},
    {"rater without scores",
     {{1, M}, {2, M}, {3, M}},
     TReason::ar_TooFewRaters,
     TReason::ar_None,
     TReason::ar_TooFewRaters,
     TReason::ar_TooFewRaters},
    {"no complete coding",
     {{1, M}, {M, 2}, {3, M}},
     TReason::ar_TooFewPairable,
     TReason::ar_TooFewCodings,
     TReason::ar_TooFewCodings,
     TReason::ar_TooFewPairable},
    {"one complete coding",
     {{1, 2, 3}, {2, 2, M}, {M, 3, 3}, {1, M, 1}},
     TReason::ar_None,
     TReason::ar_TooFewCodings,
     TReason::ar_TooFewCodings,
     TReason::ar_None},
    {"empty table",
     {{M, M}},
     TReason::ar_TooFewRaters,
     TReason::ar_None,
     TReason::ar_TooFewRaters,
     TReason::ar_TooFewRaters},
};

void ExpectMeasuresUndefined(const TAgreementMeasures &m, TReason reason, const std::string &what)
{
    if (reason != TReason::ar_OneCategory) {
        ExpectUndefined(m.PercentAgreement.Estimate, reason, what);
        ExpectUndefined(m.PairwisePercentAgreement.Estimate, reason, what);
    }
    for (const TAgreementFigure *figure :
         {&m.FleissKappa, &m.GwetAC1, &m.CongerKappa, &m.LightKappa, &m.BrennanPrediger,
          &m.Cohen(TAgreementWeights::aw_Linear)})
        ExpectUndefined(figure->Estimate, reason, what);
}

TEST(AgreementStatisticsTest, DegenerateTablesAreUndefinedWithTheirReason)
{
    for (const TDegenerateCase &c : DegenerateCases) {
        const TAgreementStatistics s = Compute(c.Rows);
        ASSERT_TRUE(s.Defined) << c.Name;
        if (c.Scored == TReason::ar_None)
            EXPECT_TRUE(s.GwetAC1.Estimate.Defined) << c.Name;
        else
            ExpectMeasuresUndefined(s, c.Scored, c.Name);
        ASSERT_EQ(s.Listwise.has_value(), c.Listwise != TReason::ar_None) << c.Name;
        if (s.Listwise)
            ExpectMeasuresUndefined(*s.Listwise, c.Listwise, c.Name);
        ExpectUndefined(s.KendallW.W, c.Kendall, c.Name);
        for (const TKrippendorffMetric metric : KrippendorffMetrics) {
            if (c.Alpha == TReason::ar_None)
                EXPECT_TRUE(s.Alpha(metric).Estimate.Defined) << c.Name;
            else
                ExpectUndefined(s.Alpha(metric).Estimate, c.Alpha, c.Name);
        }
    }
    // Without raters no coding is complete.
    EXPECT_EQ(Compute({{M, M}, {M, M}}).Codings, 0);
}

TEST(AgreementStatisticsTest, OneCategoryKeepsWhatIsDefined)
{
    const TAgreementStatistics s = Compute({{2, 2}, {2, 2}, {2, 2}});
    ExpectNear(1.0, s.PercentAgreement.Estimate, 0.0, "percent");
    ExpectUndefined(s.GwetAC1.Estimate, TReason::ar_OneCategory, "ac1");
    ExpectUndefined(s.KendallW.W, TReason::ar_AllTied, "w");
    ExpectUndefined(s.FleissKappaPerCategory[0].Estimate, TReason::ar_OneCategory, "category");
}

TEST(AgreementStatisticsTest, PerfectAgreementHasNoSpreadButATest)
{
    const TAgreementStatistics s = Compute({{1, 1}, {2, 2}, {3, 3}, {1, 1}});
    const TAgreementFigure &kappa = s.Cohen(TAgreementWeights::aw_Unweighted);
    ExpectNear(1.0, kappa.Estimate, 1e-12, "kappa");
    ExpectNear(0.0, kappa.SE, 0.0, "se");
    EXPECT_TRUE(kappa.Z.Defined);
    ExpectNear(1.0, s.Alpha(TKrippendorffMetric::km_Nominal).Lower, 0.0, "alpha lower");
    ExpectNear(1.0, s.PercentAgreement.Upper, 0.0, "percent upper");
    EXPECT_LT(s.PercentAgreement.Lower.Value, 1.0);
}

TEST(AgreementStatisticsTest, UnusedCategoryAndNegativeScores)
{
    // Category -1 only in an incomplete coding: a kappa of its own, none listwise, and no ratio
    // metric. Category 7 only in a coding with a single score has no pair to agree on.
    const TAgreementStatistics s =
        Compute({{1, 2, 2}, {2, 2, 2}, {1, 1, 1}, {-1, 1, M}, {7, M, M}});
    EXPECT_TRUE(s.FleissKappaPerCategory[0].Estimate.Defined);
    ExpectUndefined(s.FleissKappaPerCategory[3].Estimate, TReason::ar_CategoryUnpaired, "unpaired");
    ASSERT_TRUE(s.Listwise.has_value());
    ExpectUndefined(s.Listwise->FleissKappaPerCategory[0].Estimate, TReason::ar_CategoryUnused,
                    "unused");
    ExpectUndefined(s.Alpha(TKrippendorffMetric::km_Ratio).Estimate, TReason::ar_NegativeScores,
                    "ratio");
    EXPECT_TRUE(s.Alpha(TKrippendorffMetric::km_Interval).Estimate.Defined);
    EXPECT_EQ(s.Count(0, 0), 1);
    EXPECT_EQ(s.Count(2, 1), 2);
    EXPECT_EQ(s.Count(1, 2), 1);
}

TEST(AgreementStatisticsTest, TooManyDistinctValuesAreNoCategories)
{
    TRows rows;
    for (int i = 0; i < 501; ++i)
        rows.push_back({i * 1.0, i + 0.5});
    const TAgreementStatistics s = Compute(rows);
    EXPECT_FALSE(s.Defined);
    EXPECT_EQ(s.Reason, TReason::ar_TooManyCategories);
    ExpectUndefined(s.FleissKappa.Estimate, TReason::ar_TooManyCategories, "fleiss");
    rows.pop_back();
    EXPECT_TRUE(Compute(rows).Defined); // exactly 1,000
}

TEST(AgreementStatisticsTest, BootstrapIsReproducibleAndFollowsItsSeed)
{
    TAgreementOptions options;
    const TAgreementStatistics first = Compute(KrippendorffUnits, options);
    const TAgreementStatistics again = Compute(KrippendorffUnits, options);
    options.BootstrapSeed = 7;
    const TAgreementStatistics other = Compute(KrippendorffUnits, options);
    options.BootstrapReplicates = 0;
    const TAgreementStatistics none = Compute(KrippendorffUnits, options);
    for (const TKrippendorffMetric metric : KrippendorffMetrics) {
        EXPECT_EQ(first.Alpha(metric).Lower.Value, again.Alpha(metric).Lower.Value);
        EXPECT_EQ(first.Alpha(metric).SE.Value, again.Alpha(metric).SE.Value);
        EXPECT_NE(first.Alpha(metric).SE.Value, other.Alpha(metric).SE.Value);
        EXPECT_TRUE(none.Alpha(metric).Estimate.Defined);
        ExpectUndefined(none.Alpha(metric).Lower, TReason::ar_NoBootstrap, "no bootstrap");
    }
}

TEST(AgreementStatisticsTest, AlphaBootstrapLeavesOutSamplesOfOneCategory)
{
    // A sample of these two codings that draws the first twice holds one category and has no
    // alpha; of the others, a third draw the second twice (alpha -0.5), the rest both (0).
    const TAgreementStatistics s = Compute({{1, 1}, {1, 2}});
    for (const TKrippendorffMetric metric : KrippendorffMetrics) {
        const TAgreementFigure &alpha = s.Alpha(metric);
        ASSERT_TRUE(alpha.Lower.Defined && alpha.Upper.Defined && alpha.SE.Defined);
        EXPECT_NEAR(0.0, alpha.Estimate.Value, 1e-12);
        EXPECT_NEAR(-0.5, alpha.Lower.Value, 1e-12);
        EXPECT_NEAR(0.0, alpha.Upper.Value, 1e-12);
        // The spread of a third at -0.5 and two thirds at 0, within the draws' chance.
        EXPECT_NEAR(0.5 * std::sqrt(2.0) / 3.0, alpha.SE.Value, 0.015);
    }
}

struct TBootstrapCase
{
    const char *Name;
    const TRows *Rows;
    TKrippendorffMetric Metric;
    double SE, Lower, Upper;
    double LowerTolerance, UpperTolerance;
};

// The bootstrap of codings with Efron's BCa interval (jackknife acceleration) as R's boot
// package draws it with irr's kripp.alpha: 40,000 samples of the pairable codings of
// Krippendorff (2011), 20,000 of Fleiss (1971), where a padding coding of one score makes irr
// weigh pairs by 1 / (scores - 1) as it does for tables with gaps. Our 1,000 replicates keep the
// SE within 10% and the bounds within what 1,000 draws leave to chance: most at the lower bound
// of 11 codings, whose samples rarely reach it. Plain percentiles would miss the upper bounds.
// The interval metric's level is the one whose normal quantile is Student's t on the
// jackknife's degrees of freedom (5.1 and 17.1 here); its bounds are boot's at that level, 40,000
// samples, the alpha of each sample computed in R from its coincidences.
const TBootstrapCase BootstrapCases[] = {
    {"krippendorff nominal", &KrippendorffUnits, TKrippendorffMetric::km_Nominal, 0.144684,
     0.388353, 0.937402, 0.08, 0.015},
    {"krippendorff ordinal", &KrippendorffUnits, TKrippendorffMetric::km_Ordinal, 0.148147,
     0.333851, 0.983488, 0.08, 0.015},
    {"krippendorff interval", &KrippendorffUnits, TKrippendorffMetric::km_Interval, 0.152402,
     0.1490724, 1.0, 0.08, 0.015},
    {"krippendorff ratio", &KrippendorffUnits, TKrippendorffMetric::km_Ratio, 0.147685, 0.334789,
     0.978778, 0.08, 0.015},
    {"fleiss nominal", &FleissDiagnoses, TKrippendorffMetric::km_Nominal, 0.053876, 0.341733,
     0.555545, 0.04, 0.04},
    {"fleiss ordinal", &FleissDiagnoses, TKrippendorffMetric::km_Ordinal, 0.121070, 0.119679,
     0.597510, 0.04, 0.04},
    {"fleiss interval", &FleissDiagnoses, TKrippendorffMetric::km_Interval, 0.108817, 0.0914330,
     0.5538815, 0.04, 0.04},
    {"fleiss ratio", &FleissDiagnoses, TKrippendorffMetric::km_Ratio, 0.098590, 0.089789, 0.500798,
     0.04, 0.04},
};

TEST(AgreementStatisticsTest, AlphaBootstrapOfCodingsAgreesWithBootAndIrr)
{
    for (const TBootstrapCase &c : BootstrapCases) {
        const TAgreementStatistics s = Compute(*c.Rows);
        const TAgreementFigure &alpha = s.Alpha(c.Metric);
        ExpectNear(c.SE, alpha.SE, 0.1, c.Name);
        ASSERT_TRUE(alpha.Lower.Defined && alpha.Upper.Defined) << c.Name;
        EXPECT_NEAR(c.Lower, alpha.Lower.Value, c.LowerTolerance) << c.Name;
        EXPECT_NEAR(c.Upper, alpha.Upper.Value, c.UpperTolerance) << c.Name;
    }
}

// The kappas, AC1 and AC2 with the same BCa bootstrap as R's boot draws it (40,000 samples of
// the complete codings, jackknife acceleration, the level whose normal quantile is Student's t
// on the jackknife's degrees of freedom, each coefficient computed in R): Fleiss (1971) for the
// coefficients of many raters, the 3 x 3 table above for Cohen's. Its degrees of freedom run from
// n - 1 (29 for Fleiss' kappa, AC1 and the linear AC2, 18 for Cohen's kappa) down to 4.4 (the
// quadratic kappa), whose lower bound lies so far out that 1,000 samples leave it 0.08 to chance;
// we draw 40,000 too, which leaves the bounds within 0.01 of boot's, the quadratic kappa's lower
// within 0.04.
struct TKappaBootstrapCase
{
    const char *Name;
    const TAgreementFigure &(*Figure)(const TAgreementStatistics &);
    const TRows *Rows;
    double Lower, Upper, Tolerance;
};

const TRows SasTable = FromContingency({{0, 4, 1}, {0, 8, 0}, {0, 1, 5}});

const TKappaBootstrapCase KappaBootstrapCases[] = {
    {"fleiss",
     [](const TAgreementStatistics &s) -> const TAgreementFigure & { return s.FleissKappa; },
     &FleissDiagnoses, 0.3341981, 0.5564897, 0.01},
    {"ac1", [](const TAgreementStatistics &s) -> const TAgreementFigure & { return s.GwetAC1; },
     &FleissDiagnoses, 0.3454227, 0.5710435, 0.01},
    {"ac2 linear",
     [](const TAgreementStatistics &s) -> const TAgreementFigure & { return s.GwetAC2[0]; },
     &FleissDiagnoses, 0.2207748, 0.5248730, 0.01},
    {"ac2 quadratic",
     [](const TAgreementStatistics &s) -> const TAgreementFigure & { return s.GwetAC2[1]; },
     &FleissDiagnoses, 0.0977958, 0.5469404, 0.01},
    {"cohen unweighted",
     [](const TAgreementStatistics &s) -> const TAgreementFigure & {
         return s.Cohen(TAgreementWeights::aw_Unweighted);
     },
     &SasTable, 0.1930502, 0.8010471, 0.01},
    {"cohen linear",
     [](const TAgreementStatistics &s) -> const TAgreementFigure & {
         return s.Cohen(TAgreementWeights::aw_Linear);
     },
     &SasTable, 0.1203704, 0.7865169, 0.01},
    {"cohen quadratic",
     [](const TAgreementStatistics &s) -> const TAgreementFigure & {
         return s.Cohen(TAgreementWeights::aw_Quadratic);
     },
     &SasTable, -0.3962538, 0.8155340, 0.04},
};

TEST(AgreementStatisticsTest, KappaBootstrapAgreesWithBootAndKeepsEstimateAndError)
{
    TAgreementOptions wald;
    wald.BootstrapReplicates = 0;
    TAgreementOptions asBoot;
    asBoot.BootstrapReplicates = 40000;
    for (const TKappaBootstrapCase &c : KappaBootstrapCases) {
        const TAgreementStatistics bootstrap = Compute(*c.Rows, asBoot);
        const TAgreementStatistics plain = Compute(*c.Rows, wald);
        const TAgreementFigure &figure = c.Figure(bootstrap);
        const TAgreementFigure &without = c.Figure(plain);
        ASSERT_TRUE(figure.Lower.Defined && figure.Upper.Defined) << c.Name;
        EXPECT_NEAR(c.Lower, figure.Lower.Value, c.Tolerance) << c.Name;
        EXPECT_NEAR(c.Upper, figure.Upper.Value, c.Tolerance) << c.Name;
        EXPECT_EQ(without.Estimate.Value, figure.Estimate.Value) << c.Name;
        EXPECT_EQ(without.SE.Value, figure.SE.Value) << c.Name;
        EXPECT_EQ(without.P.Value, figure.P.Value) << c.Name;
    }
}

TEST(AgreementStatisticsTest, KappaBootstrapIsReproducibleAndFollowsItsSeed)
{
    // With a score missing the coefficients of many raters draw samples of their own.
    TRows gapped = FleissDiagnoses;
    gapped[0][0] = M;
    for (const TRows *rows : std::vector<const TRows *>{&SasTable, &FleissDiagnoses, &gapped}) {
        TAgreementOptions options;
        const TAgreementStatistics first = Compute(*rows, options);
        const TAgreementStatistics again = Compute(*rows, options);
        options.BootstrapSeed = 7;
        const TAgreementStatistics other = Compute(*rows, options);
        for (const TKappaBootstrapCase &c : KappaBootstrapCases) {
            const TAgreementFigure &figure = c.Figure(first);
            if (!figure.Estimate.Defined)
                continue;
            EXPECT_EQ(figure.Lower.Value, c.Figure(again).Lower.Value) << c.Name;
            EXPECT_EQ(figure.Upper.Value, c.Figure(again).Upper.Value) << c.Name;
            EXPECT_NE(figure.Lower.Value, c.Figure(other).Lower.Value) << c.Name;
            EXPECT_LT(figure.Lower.Value, figure.Estimate.Value) << c.Name;
            EXPECT_GT(figure.Upper.Value, figure.Estimate.Value) << c.Name;
        }
    }
}

TEST(AgreementStatisticsTest, KappaBootstrapOfTwoCodingsSpansItsSamples)
{
    // Samples of (1, 1) and (1, 2): drawing the first twice leaves kappa without chance to
    // correct for; the rest give Cohen's kappa 0, Fleiss' kappa -1 (the second twice) or -1/3,
    // AC1 1, -1 or 0.2. On n - 1 = 1 df the BCa levels lie at the ends of the samples.
    const TAgreementStatistics s = Compute({{1, 1}, {1, 2}});
    const std::vector<std::pair<const TAgreementFigure *, std::pair<double, double>>> cases{
        {&s.Cohen(TAgreementWeights::aw_Unweighted), {0.0, 0.0}},
        {&s.FleissKappa, {-1.0, -1.0 / 3.0}},
        {&s.GwetAC1, {-1.0, 1.0}}};
    for (const auto &[figure, bounds] : cases) {
        EXPECT_NEAR(bounds.first, figure->Lower.Value, 1e-12);
        EXPECT_NEAR(bounds.second, figure->Upper.Value, 1e-12);
    }
    // Perfect agreement: every sample agrees perfectly.
    const TAgreementStatistics perfect = Compute({{1, 1}, {2, 2}, {3, 3}, {1, 1}});
    for (const TAgreementFigure *figure : {&perfect.Cohen(TAgreementWeights::aw_Quadratic),
                                           &perfect.FleissKappa, &perfect.GwetAC2[0]}) {
        EXPECT_NEAR(1.0, figure->Lower.Value, 1e-12);
        EXPECT_NEAR(1.0, figure->Upper.Value, 1e-12);
    }
}

TEST(AgreementStatisticsTest, LabelsStayWithTheirValues)
{
    TAgreementOptions options;
    options.CategoryLabels = {{2.0, "present"}, {9.0, "unused"}};
    const TAgreementStatistics s = Compute({{1, 2}, {2, 2}}, options);
    ASSERT_EQ(s.Categories.size(), 2u);
    EXPECT_EQ(s.Categories[0].Label, "");
    EXPECT_EQ(s.Categories[1].Label, "present");
    EXPECT_EQ(s.Categories[1].Value, 2.0);
}

void ExpectSound(const TAgreementFigure &figure, const std::string &what)
{
    for (const TAgreementValue *value :
         {&figure.Estimate, &figure.SE, &figure.Lower, &figure.Upper, &figure.Z, &figure.P}) {
        if (value->Defined)
            EXPECT_TRUE(std::isfinite(value->Value)) << what;
        else
            EXPECT_NE(value->Reason, TReason::ar_None) << what;
    }
}

TEST(AgreementStatisticsTest, ExtremeScoresGiveNumbersOrReasons)
{
    const double huge = 1e308;
    const TAgreementStatistics s =
        Compute({{huge, -huge, 0}, {-huge, huge, M}, {5e-324, 0, huge}, {huge, huge, -huge}});
    ASSERT_TRUE(s.Defined);
    ExpectSound(s.PercentAgreement, "percent");
    for (const TAgreementFigure &figure : s.CohenKappa)
        ExpectSound(figure, "cohen");
    ExpectSound(s.FleissKappa, "fleiss");
    for (const TAgreementFigure &figure : s.FleissKappaPerCategory)
        ExpectSound(figure, "fleiss per category");
    for (const TAgreementFigure &figure : s.KrippendorffAlpha)
        ExpectSound(figure, "alpha");
    ExpectSound(s.GwetAC1, "ac1");
    for (const TAgreementFigure &figure : s.GwetAC2)
        ExpectSound(figure, "ac2");
    for (const TAgreementFigure *figure :
         {&s.PairwisePercentAgreement, &s.CongerKappa, &s.LightKappa, &s.BrennanPrediger})
        ExpectSound(*figure, "new measures");
    ASSERT_TRUE(s.Listwise.has_value());
    ExpectSound(s.Listwise->FleissKappa, "listwise");
    // Squared differences of 1e308 overflow; the interval alpha says so.
    ExpectUndefined(s.Alpha(TKrippendorffMetric::km_Interval).Estimate, TReason::ar_NotFinite,
                    "interval");
}

TEST(AgreementStatisticsTest, ConfidenceOutsideItsRangeIsRefused)
{
    TICCCalculation table;
    table.InitTable(2, 2);
    for (const double level : {0.0, 1.0, -0.5, std::nan("")}) {
        TAgreementOptions options;
        options.Confidence = level;
        EXPECT_THROW(ComputeAgreementStatistics(table, options), std::invalid_argument);
    }
}

} // namespace
