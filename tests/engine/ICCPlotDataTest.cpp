/*
 * Tests the data the plots are built from: the rater profile, Bland–Altman comparisons and forest
 * plots. The rater profile orders codings by mean or by table position and samples codings and
 * raters once a limit is passed. Each Bland–Altman check compares two raters, or one rater with
 * the others' mean, and its figures are set against values computed in R. The forest plot carries
 * the six ICC forms either from plain statistics or from an analysis. When scores are missing, the
 * analysis puts a REML series beside a listwise one.
 */
#include "ICCPlotData.h"
#include "ForestPlotText.h"
#include "TestSupport.h"

#include <cmath>

namespace {

const std::vector<std::vector<double>> ShroutFleiss{
    {9, 6, 8, 7, 10, 6}, {2, 1, 4, 1, 5, 2}, {5, 3, 6, 2, 6, 4}, {8, 2, 8, 6, 9, 7}};

// Each inner vector is one rater's column; the number of codings comes from the first column.
void Fill(TICCCalculation &table, const std::vector<std::vector<double>> &columns)
{
    FillTable(table, columns, static_cast<int32_t>(columns.front().size()));
}

TEST(ICCPlotDataTest, ProfileOrdersCodingsByTheEngineMeans)
{
    TICCCalculation table;
    Fill(table, ShroutFleiss);
    // The profile ordered by mean is checked against GetAveragesPerCase, so the table is
    // calculated first.
    table.DoCalculation();
    const TRaterProfile profile = BuildRaterProfile(table, TProfileOrder::po_Mean);
    // Coding means 6, 3, 6.5, 4, 7.5, 4.75: ascending with ties in table order.
    EXPECT_EQ(profile.Codings, (std::vector<int32_t>{1, 3, 5, 0, 2, 4}));
    ASSERT_EQ(profile.CodingMeans.size(), 6u);
    for (std::size_t p = 0; p < 6; ++p)
        EXPECT_NEAR_REL(table.GetAveragesPerCase(profile.Codings[p]), profile.CodingMeans[p]);
    ASSERT_EQ(profile.Scores.size(), 4u);
    // Scores are indexed by rater and then by profile position, not table index. Position 0 holds
    // coding index 1, where rater 4 scored 2.
    EXPECT_EQ(profile.Scores[3][0], 2.0); // rater 4, coding 2
    EXPECT_FALSE(profile.Sampled);

    const TRaterProfile inTable = BuildRaterProfile(table, TProfileOrder::po_Table);
    EXPECT_EQ(inTable.Codings, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(ICCPlotDataTest, ProfileMarksMissingScoresAndSamplesLargeTables)
{
    TICCCalculation table;
    // Coding means are 1.5, undefined and 3, so the order is 0, 2, 1.
    Fill(table, {{1, Empty, 3}, {2, Empty, Empty}});
    const TRaterProfile profile = BuildRaterProfile(table, TProfileOrder::po_Mean);
    // The coding without any score goes last.
    EXPECT_EQ(profile.Codings, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_TRUE(std::isnan(profile.CodingMeans[2]));
    // Rater 2's score at position 1 (coding index 2) is Empty, so it reads as NaN.
    EXPECT_TRUE(std::isnan(profile.Scores[1][1]));
    EXPECT_EQ(profile.CodingMeans[1], 3.0);

    TICCCalculation large;
    large.InitTable(2, 10001);
    for (int32_t i = 0; i < 10001; ++i) {
        large.SetEventData(0, i, i);
        large.SetEventData(1, i, i + 1);
    }
    // With 10001 codings and a limit of 101, every 100th coding is kept, 0 through 10000.
    // TotalCodings still counts all of them.
    const TRaterProfile sampled = BuildRaterProfile(large, TProfileOrder::po_Table, 101);
    EXPECT_TRUE(sampled.Sampled);
    EXPECT_EQ(sampled.TotalCodings, 10001);
    ASSERT_EQ(sampled.Codings.size(), 101u);
    EXPECT_EQ(sampled.Codings.front(), 0);
    EXPECT_EQ(sampled.Codings[1], 100);
    EXPECT_EQ(sampled.Codings.back(), 10000);

    TICCCalculation wide;
    wide.InitTable(9, 2);
    for (int32_t r = 0; r < 9; ++r) {
        wide.SetEventData(r, 0, r);
        wide.SetEventData(r, 1, 1);
    }
    // A limit of 3 out of 9 raters keeps raters 0, 4 and 8. Scores[1] therefore belongs to rater
    // 4, whose score on coding 0 is 4.
    const TRaterProfile fewRaters = BuildRaterProfile(wide, TProfileOrder::po_Table, 100, 3);
    EXPECT_TRUE(fewRaters.SampledRaters);
    EXPECT_EQ(fewRaters.Raters, (std::vector<int32_t>{0, 4, 8}));
    EXPECT_EQ(fewRaters.Scores[1][0], 4.0);
    // The mean of 0 through 8 is 4, taken over all nine raters and not only the three shown.
    EXPECT_EQ(fewRaters.CodingMeans[0], 4.0); // all nine raters
}

// Expected figures for one comparison against rater 0. Each limit, like the bias, has a value and
// an interval.
struct TBlandAltmanCase
{
    int32_t RaterB;
    double Bias, BiasLower, BiasUpper;
    double Lower, LowerLower, LowerUpper;
    double Upper, UpperLower, UpperUpper;
    std::vector<double> Means;
};

// Figures from R: mean and sd of the differences, limits with qnorm(.975), their intervals with
// qt(.975, n - 1) and standard errors sqrt(s^2 / n) and sqrt(3 s^2 / n).
TEST(ICCPlotDataTest, BlandAltmanMatchesTheFiguresOfR)
{
    // Rater 1 against rater 2: the differences 7, 5, 4, 6, 5, 4 give a bias of 31/6 = 5.1667, and
    // the first mean is (9 + 2) / 2 = 5.5. BlandAltmanOthers compares rater 1 with the mean of the
    // rest: for coding 1, 9 against (2 + 5 + 8) / 3 = 5 gives a difference of 4 and a mean of 7.
    const TBlandAltmanCase cases[] = {
        {1,
         5.166666666667,
         3.939828974962,
         6.393504358372,
         2.875380189245,
         0.750434974571,
         5.000325403919,
         7.457953144088,
         5.333007929415,
         9.582898358762,
         {5.5, 3.5, 6.0, 4.0, 7.5, 4.0}},
        {BlandAltmanOthers,
         3.166666666667,
         2.043993954315,
         4.289339379018,
         1.069922474853,
         -0.874603703211,
         3.014448652916,
         5.263410858481,
         3.318884680417,
         7.207937036544,
         {7.0, 4.0, 7.0, 5.0, 8.333333333333, 5.166666666667}},
    };
    TICCCalculation table;
    Fill(table, ShroutFleiss);
    for (const TBlandAltmanCase &c : cases) {
        const TBlandAltman plot = BuildBlandAltman(table, 0, c.RaterB);
        ASSERT_TRUE(plot.Defined);
        EXPECT_EQ(plot.Pairs, 6);
        const std::pair<double, double> figures[] = {{c.Bias, plot.Bias.Value},
                                                     {c.BiasLower, plot.Bias.Lower},
                                                     {c.BiasUpper, plot.Bias.Upper},
                                                     {c.Lower, plot.LowerLimit.Value},
                                                     {c.LowerLower, plot.LowerLimit.Lower},
                                                     {c.LowerUpper, plot.LowerLimit.Upper},
                                                     {c.Upper, plot.UpperLimit.Value},
                                                     {c.UpperLower, plot.UpperLimit.Lower},
                                                     {c.UpperUpper, plot.UpperLimit.Upper}};
        for (const auto &[expected, actual] : figures)
            EXPECT_TRUE(NearRelative(expected, actual, 1e-10)) << c.RaterB;
        ASSERT_EQ(plot.Means.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_TRUE(NearRelative(c.Means[i], plot.Means[i], 1e-10));
        EXPECT_EQ(plot.Outside, 0);
        // qnorm(.975) at the default 95%.
        EXPECT_TRUE(NearRelative(1.959963984540, plot.Z, 1e-10));
    }
}

TEST(ICCPlotDataTest, BlandAltmanCountsPointsOutsideAndSkipsMissingPairs)
{
    TICCCalculation table;
    // Differences 0 x 9, then 10: bias 1, sd sqrt(10), limits 1 -/+ 6.2; 10 lies outside.
    Fill(table, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Empty}});
    const TBlandAltman plot = BuildBlandAltman(table, 0, 1);
    ASSERT_TRUE(plot.Defined);
    EXPECT_EQ(plot.Pairs, 10);
    EXPECT_NEAR_REL(1.0, plot.Bias.Value);
    EXPECT_NEAR_REL(std::sqrt(10.0), plot.SD);
    EXPECT_EQ(plot.Outside, 1);

    // Invalid pairs: the same rater twice, a negative index, and indices past the two raters.
    const std::pair<int32_t, int32_t> invalid[] = {{0, 0}, {-1, 1}, {0, 2}, {2, 0}};
    for (const auto &[a, b] : invalid)
        EXPECT_FALSE(BuildBlandAltman(table, a, b).Defined) << a << " " << b;
    TICCCalculation onePair;
    // Only the first coding has both scores, so one pair is too few and the reason is recorded.
    Fill(onePair, {{1, Empty}, {2, 3}});
    const TBlandAltman tooFew = BuildBlandAltman(onePair, 0, 1);
    EXPECT_FALSE(tooFew.Defined);
    EXPECT_EQ(tooFew.Reason, TICCUndefinedReason::ur_TooFewCodings);
}

TEST(ICCPlotDataTest, BlandAltmanSamplesPointsButCountsAll)
{
    TICCCalculation table;
    table.InitTable(2, 5000);
    for (int32_t i = 0; i < 5000; ++i) {
        table.SetEventData(0, i, i % 7);
        table.SetEventData(1, i, (i * 3) % 5);
    }
    // At most 1000 points are plotted, yet Pairs counts all 5000. The sample keeps the last
    // coding.
    const TBlandAltman plot = BuildBlandAltman(table, 0, 1, 0.95, 1000);
    EXPECT_TRUE(plot.Sampled);
    EXPECT_EQ(plot.Pairs, 5000);
    EXPECT_EQ(plot.Means.size(), 1000u);
    EXPECT_EQ(plot.PointCodings.back(), 4999);
}

TEST(ICCPlotDataTest, ForestCarriesTheSixFormsAndAddsASecondMethod)
{
    TICCCalculation table;
    Fill(table, ShroutFleiss);
    const TICCStatistics statistics = ComputeICCStatistics(table, 0.9);
    TForestPlot plot = BuildForestPlot(statistics);
    // The confidence passed to ComputeICCStatistics is carried into the plot.
    EXPECT_EQ(plot.Confidence, 0.9);
    ASSERT_EQ(plot.Series.size(), 1u);
    for (TICCFormKind kind : ICCFormKinds) {
        // Forms are indexed by the form kind's integer value.
        const TICCForm &shown = plot.Series[0].Forms[static_cast<std::size_t>(kind)];
        EXPECT_EQ(shown.Estimate.Value, statistics.Form(kind).Estimate.Value);
        EXPECT_EQ(shown.Lower.Value, statistics.Form(kind).Lower.Value);
        EXPECT_EQ(shown.Upper.Value, statistics.Form(kind).Upper.Value);
    }
    // AddForestSeries appends a second named series after the first.
    AddForestSeries(plot, "REML", statistics.Forms);
    ASSERT_EQ(plot.Series.size(), 2u);
    EXPECT_EQ(plot.Series[1].Method, "REML");
}

void ExpectSameForms(const std::array<TICCForm, 6> &shown, const TICCStatistics &statistics)
{
    for (TICCFormKind kind : ICCFormKinds) {
        const TICCForm &form = shown[static_cast<std::size_t>(kind)];
        EXPECT_EQ(form.Estimate.Value, statistics.Form(kind).Estimate.Value);
        EXPECT_EQ(form.Lower.Value, statistics.Form(kind).Lower.Value);
        EXPECT_EQ(form.Upper.Value, statistics.Form(kind).Upper.Value);
        // Also compares whether each estimate is defined, so undefined forms must stay undefined
        // in the plot.
        EXPECT_EQ(form.Estimate.Defined, statistics.Form(kind).Estimate.Defined);
    }
}

TEST(ICCPlotDataTest, ForestOfAnIncompleteTableShowsRemlBesideListwise)
{
    TICCCalculation table;
    // 3 raters by 7 codings with one score missing: 20 of the 21 scores are present, and 6 codings
    // are complete for the listwise series.
    Fill(table, {{9, 6, 8, 7, 10, 6, 3}, {2, 1, 4, 1, 5, 2, Empty}, {5, 3, 6, 2, 6, 4, 4}});
    const TICCAnalysis analysis = ComputeICCAnalysis(table, 0.9);
    ASSERT_EQ(analysis.Method, TICCMethod::im_Reml);
    ASSERT_TRUE(analysis.Listwise.has_value());
    // The two differ, or the test could not tell which is which.
    ASSERT_NE(analysis.Main.Form(TICCFormKind::fk_ICCA1).Estimate.Value,
              analysis.Listwise->Form(TICCFormKind::fk_ICCA1).Estimate.Value);
    struct TCase
    {
        TSelectedLang Language;
        const char *Listwise;
        const char *RemlLegend;
        const char *ListwiseLegend;
    };
    const TCase cases[] = {
        {defaultLang, "listwise", "REML, 20 scores present", "listwise, 6 complete codings"},
        {deutschLang, "listenweise", "REML, 20 vorhandene Werte",
         "listenweise, 6 vollständige Kodierungen"}};
    for (const TCase &c : cases) {
        const TForestPlot plot = BuildForestPlot(analysis, c.Language);
        EXPECT_EQ(plot.Confidence, 0.9);
        ASSERT_EQ(plot.Series.size(), 2u);
        // The REML series comes first and the listwise one second, each with a legend naming its
        // count.
        EXPECT_EQ(plot.Series[0].Method, "REML");
        EXPECT_EQ(plot.Series[0].Legend, c.RemlLegend);
        ExpectSameForms(plot.Series[0].Forms, analysis.Main);
        EXPECT_EQ(plot.Series[1].Method, c.Listwise);
        EXPECT_EQ(plot.Series[1].Legend, c.ListwiseLegend);
        ExpectSameForms(plot.Series[1].Forms, *analysis.Listwise);
    }

    // A failed fit still stands beside the listwise figures, its forms undefined with a reason.
    TICCCalculation failed;
    // Only the first coding is scored by both raters. The fit is undefined for too few paired
    // codings, and the legend takes the singular "1 complete coding".
    Fill(failed, {{1, 2, 3}, {2, Empty, Empty}});
    const TICCAnalysis unfitted = ComputeICCAnalysis(failed);
    const TForestPlot both = BuildForestPlot(unfitted, defaultLang);
    ASSERT_EQ(both.Series.size(), 2u);
    EXPECT_FALSE(both.Series[0].Forms[0].Estimate.Defined);
    EXPECT_EQ(both.Series[0].Forms[0].Estimate.Reason, TICCUndefinedReason::ur_TooFewPairedCodings);
    EXPECT_EQ(both.Series[1].Legend, "listwise, 1 complete coding");
    EXPECT_EQ(BuildForestPlot(unfitted, deutschLang).Series[1].Legend,
              "listenweise, 1 vollständige Kodierung");

    // A complete table has one method and one unnamed series.
    TICCCalculation complete;
    Fill(complete, ShroutFleiss);
    const TICCAnalysis anova = ComputeICCAnalysis(complete);
    const TForestPlot plot = BuildForestPlot(anova, defaultLang);
    ASSERT_EQ(plot.Series.size(), 1u);
    // With a single method the series carries no method name and no legend.
    EXPECT_TRUE(plot.Series[0].Method.empty());
    EXPECT_TRUE(plot.Series[0].Legend.empty());
    ExpectSameForms(plot.Series[0].Forms, anova.Main);
}

} // namespace
