#include "AgreementDetails.h"
#include "AgreementTables.h"
#include "TestSupport.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

TDetailsRow RowStartingWith(const TDetailsTable &table, const std::string &first)
{
    const auto row = std::find_if(table.begin(), table.end(), [&first](const TDetailsRow &r) {
        return !r.empty() && r.front() == first;
    });
    return row == table.end() ? TDetailsRow{} : *row;
}

// The counts block: the last block that starts with the category header.
TDetailsTable CountsBlock(const TDetailsTable &table, const std::string &header)
{
    const auto start = std::find_if(table.rbegin(), table.rend(), [&header](const TDetailsRow &r) {
        return !r.empty() && r.front() == header;
    });
    if (start == table.rend())
        return {};
    const auto begin = start.base() - 1;
    return {begin, std::find(begin, table.end(), TDetailsRow{})};
}

// The rows after the first one that starts with first, to the end of its block.
TDetailsTable RowsAfter(const TDetailsTable &table, const std::string &first)
{
    const auto start = std::find_if(table.begin(), table.end(), [&first](const TDetailsRow &r) {
        return !r.empty() && r.front() == first;
    });
    if (start == table.end())
        return {};
    return {start + 1, std::find(start, table.end(), TDetailsRow{})};
}

bool HasLine(const TDetailsTable &table, const std::string &line)
{
    return std::find(table.begin(), table.end(), TDetailsRow{line}) != table.end();
}

// Two raters on 8 codings, one coding missing a score, categories 1 to 3.
const TRows TwoRaters{{1, 1}, {2, 2}, {3, 3}, {1, 2}, {2, 2}, {3, 2}, {1, 1}, {2, M}};

TEST(AgreementDetailsTest, BandsChangeAtTheirEdges)
{
    const std::pair<double, TLandisKochBand> kappas[] = {
        {-0.01, TLandisKochBand::lk_Poor},      {0.0, TLandisKochBand::lk_Slight},
        {0.2, TLandisKochBand::lk_Slight},      {0.2001, TLandisKochBand::lk_Fair},
        {0.4, TLandisKochBand::lk_Fair},        {0.6, TLandisKochBand::lk_Moderate},
        {0.8, TLandisKochBand::lk_Substantial}, {0.8001, TLandisKochBand::lk_AlmostPerfect}};
    for (const auto &[value, band] : kappas)
        EXPECT_EQ(LandisKochBand(value), band) << value;
    const std::pair<double, TAlphaBand> alphas[] = {{0.6669, TAlphaBand::ab_Unreliable},
                                                    {0.667, TAlphaBand::ab_Tentative},
                                                    {0.7999, TAlphaBand::ab_Tentative},
                                                    {0.8, TAlphaBand::ab_Reliable}};
    for (const auto &[value, band] : alphas)
        EXPECT_EQ(KrippendorffBand(value), band) << value;
}

TEST(AgreementDetailsTest, MeasuresInBothLanguages)
{
    const TAgreementStatistics statistics = Compute(TwoRaters);
    const TDetailsTable english = BuildAgreementDetails(statistics, defaultLang, EnglishFormat);
    const TDetailsTable german = BuildAgreementDetails(statistics, deutschLang, GermanFormat);

    EXPECT_EQ(
        english.front(),
        TDetailsRow{"Agreement on categories: raters k' = 2, codings with a score n = 8 of 8, "
                    "complete n' = 7; confidence level 95%"});
    EXPECT_EQ(RowStartingWith(english, "Measure"),
              (TDetailsRow{"Measure", "Value", "SE", "95% CI lower", "95% CI upper", "z", "p",
                           "Interpretation", "Benchmark, 95% (Gwet 2014)"}));
    // Each set of measures is headed with what it read: 8 codings with 15 scores, 7 complete.
    EXPECT_TRUE(HasLine(english, "Every coding with a score (Gwet 2014): 8 codings, 15 scores"));
    EXPECT_TRUE(HasLine(english, "For comparison, the complete codings only (listwise): 7 "
                                 "codings, 14 scores"));
    EXPECT_TRUE(HasLine(german, "Zum Vergleich nur die vollständigen Kodierungen (listenweise): 7 "
                                "Kodierungen, 14 Werte"));
    // 5 of the 7 codings with two scores agree.
    const TDetailsRow percent = RowStartingWith(english, "Percent agreement, all raters agree");
    // No test and no interpretation: the row ends with the interval.
    ASSERT_EQ(percent.size(), 5u);
    EXPECT_EQ(percent[1], "71.429%");
    const TDetailsRow kappa = RowStartingWith(english, "Cohen's kappa, unweighted");
    ASSERT_EQ(kappa.size(), 9u);
    EXPECT_EQ(kappa[1],
              FormatICCValue(statistics.Cohen(TAgreementWeights::aw_Unweighted).Estimate.Value,
                             EnglishFormat));
    EXPECT_EQ(
        kappa[7].substr(0, kappa[7].find(';')),
        LandisKochBandText(LandisKochBand(statistics.CohenKappa[0].Estimate.Value), defaultLang));
    const TDetailsRow alpha = RowStartingWith(german, "Krippendorffs Alpha, nominal");
    ASSERT_EQ(alpha.size(), 8u);
    EXPECT_EQ(alpha[5], "");
    EXPECT_NE(alpha[1].find(','), std::string::npos);
    EXPECT_EQ(CountsBlock(german, "Kategorie"),
              (TDetailsTable{{"Kategorie", "Rater 1", "Rater 2", "Alle"},
                             {"1", "3", "2", "5"},
                             {"2", "3", "4", "7"},
                             {"3", "2", "1", "3"}}));
    EXPECT_TRUE(HasLine(english, "Note: 1 of 8 codings miss a score; Kendall's W and the listwise "
                                 "figures leave them out."));
    EXPECT_TRUE(HasLine(german, "Kappas, Brennan-Prediger, AC1 und AC2 nach Landis & Koch (1977): "
                                "unter 0 schlecht, bis 0,2 leicht, bis 0,4 ausreichend, bis 0,6 "
                                "mittelmäßig, bis 0,8 beachtlich, darüber fast vollkommen."));
    // The pairs' matrices: the diagonal stays empty, percent agreement in percent.
    EXPECT_EQ(RowStartingWith(german, "Cohens Kappa je Rater-Paar"),
              (TDetailsRow{"Cohens Kappa je Rater-Paar", "Rater 1", "Rater 2"}));
    EXPECT_EQ(RowStartingWith(RowsAfter(english, "Percent agreement by pair of raters"), "Rater 1"),
              (TDetailsRow{"Rater 1", "", "71.429%"}));
}

// The chosen weights' figures follow each set's measures under a line naming the weights and
// their basis in the language asked for.
TEST(AgreementDetailsTest, ChosenWeightsHeadTheirFigures)
{
    const std::pair<TWeightKind, const char *> german[] = {
        {TWeightKind::wk_Identity, "Identität"},    {TWeightKind::wk_Linear, "linear"},
        {TWeightKind::wk_Quadratic, "quadratisch"}, {TWeightKind::wk_Ordinal, "ordinal"},
        {TWeightKind::wk_Radical, "Wurzel"},        {TWeightKind::wk_Ratio, "Verhältnis"},
        {TWeightKind::wk_Circular, "zirkulär"},     {TWeightKind::wk_Bipolar, "bipolar"}};
    for (const auto &[kind, name] : german) {
        TAgreementOptions options;
        options.Weights = kind;
        options.WeightsBy = TWeightBasis::wb_Rank;
        const TAgreementStatistics statistics = Compute(TwoRaters, options);
        const TDetailsTable english = BuildAgreementDetails(statistics, defaultLang, EnglishFormat);
        const TDetailsTable deutsch = BuildAgreementDetails(statistics, deutschLang, GermanFormat);
        const std::string heading =
            "With the chosen weights: " + std::string(WeightKindName(kind)) +
            " (Gwet 2014), distances by the categories' ranks";
        // Once for every coding with a score, once listwise.
        EXPECT_EQ(std::count(english.begin(), english.end(), TDetailsRow{heading}), 2) << heading;
        EXPECT_TRUE(HasLine(deutsch, "Mit den gewählten Gewichten: " + std::string(name) +
                                         " (Gwet 2014), Abstände nach den Rängen der Kategorien"));
        const TDetailsRow cohen = RowStartingWith(RowsAfter(english, heading), "Cohen's kappa");
        ASSERT_GE(cohen.size(), 2u);
        EXPECT_EQ(cohen[1],
                  FormatICCValue(statistics.Weighted->CohenKappa.Estimate.Value, EnglishFormat));
    }
    // Only ordinal weights were simulated, which the notes say where weights are chosen.
    const std::string simulated =
        "Approximate: in simulations with ordinal weights the intervals of the weighted Fleiss' "
        "and Conger's kappa held their level in as few as 92% of studies of 50 codings with five "
        "skewed categories; other weights were not simulated.";
    TAgreementOptions bipolar;
    bipolar.Weights = TWeightKind::wk_Bipolar;
    EXPECT_TRUE(HasLine(
        BuildAgreementDetails(Compute(TwoRaters, bipolar), defaultLang, EnglishFormat), simulated));
    const TDetailsTable plain =
        BuildAgreementDetails(Compute(TwoRaters), defaultLang, EnglishFormat);
    EXPECT_FALSE(HasLine(plain, simulated));
    EXPECT_TRUE(RowsAfter(plain, "With the chosen weights").empty());
    EXPECT_TRUE(HasLine(plain, "The fixed linear and quadratic weights of Cohen's kappa and AC2 "
                               "weigh categories by their ranks; Krippendorff's interval and "
                               "ratio alphas take the values themselves."));
}

// Gwet's benchmarking stands beside the plain reading, the Landis & Koch band reaching 95%, and
// below the measures every scale's bands with their probabilities, in the language asked for.
TEST(AgreementDetailsTest, BenchmarkingBesideThePlainReading)
{
    const TAgreementStatistics statistics = Compute(GwetGender);
    const TDetailsTable english = BuildAgreementDetails(statistics, defaultLang, EnglishFormat);
    const TDetailsTable german = BuildAgreementDetails(statistics, deutschLang, GermanFormat);
    const TAgreementFigure &ac1 = statistics.GwetAC1;
    ASSERT_EQ(ac1.BenchmarkReason, TAgreementUndefinedReason::ar_None);
    const TDetailsRow measure = RowStartingWith(english, "Gwet's AC1");
    ASSERT_EQ(measure.size(), 9u);
    EXPECT_EQ(measure[8], BenchmarkBandText(TBenchmarkScale::bs_LandisKoch, ac1.Benchmark[0].Band,
                                            defaultLang));
    EXPECT_EQ(RowStartingWith(german, "Fleiss (1981)"),
              (TDetailsRow{"Fleiss (1981)", "ausgezeichnet", "mittel bis gut", "schlecht",
                           "95%-Bereich"}));
    EXPECT_EQ(RowStartingWith(english, "Altman (1991)"),
              (TDetailsRow{"Altman (1991)", "very good", "good", "moderate", "fair", "poor",
                           "95% band"}));
    const TDetailsRow landisKoch =
        RowStartingWith(RowsAfter(german, "Landis & Koch (1977)"), "Gwets AC1");
    ASSERT_EQ(landisKoch.size(), 8u);
    for (std::size_t b = 0; b < 6; ++b)
        EXPECT_EQ(landisKoch[b + 1], FormatICCValue(ac1.Benchmark[0].Probability[b], GermanFormat));
    EXPECT_EQ(landisKoch[7], BenchmarkBandText(TBenchmarkScale::bs_LandisKoch,
                                               ac1.Benchmark[0].Band, deutschLang));
    // Three raters have no Cohen's kappa to benchmark; perfect agreement has no SE to read.
    EXPECT_TRUE(
        RowStartingWith(RowsAfter(english, "Landis & Koch (1977)"), "Cohen's kappa, unweighted")
            .empty());
    const TDetailsTable perfect =
        BuildAgreementDetails(Compute({{1, 1}, {2, 2}, {3, 3}}), defaultLang, EnglishFormat);
    EXPECT_EQ(RowStartingWith(RowsAfter(perfect, "Fleiss (1981)"), "Gwet's AC1"),
              (TDetailsRow{"Gwet's AC1", "undefined: standard error 0"}));
}

TEST(AgreementDetailsTest, UndefinedFiguresNameTheirReasonOnce)
{
    const TRows threeRaters{{1, 1, 2}, {2, 2, 2}, {1, 2, 1}};
    const TDetailsTable table =
        BuildAgreementDetails(Compute(threeRaters), defaultLang, EnglishFormat);
    EXPECT_EQ(RowStartingWith(table, "Cohen's kappa, linear weights"),
              (TDetailsRow{"Cohen's kappa, linear weights",
                           "undefined: Cohen's kappa needs exactly 2 raters"}));
    const TDetailsTable german =
        BuildAgreementDetails(Compute({{1, 1}, {1, 1}}), deutschLang, GermanFormat);
    EXPECT_EQ(RowStartingWith(german, "Fleiss' Kappa"),
              (TDetailsRow{"Fleiss' Kappa", "nicht definiert: nur eine Kategorie kommt vor"}));
}

TEST(AgreementDetailsTest, TooManyValuesGiveOneLine)
{
    TRows rows;
    for (int i = 0; i < 1001; ++i)
        rows.push_back({i * 0.5, 1.0});
    const TDetailsTable table = BuildAgreementDetails(Compute(rows), defaultLang, EnglishFormat);
    EXPECT_EQ(table, (TDetailsTable{{"Agreement not computed: more than 1,000 distinct values; the "
                                     "scores are no categories"}}));
}

TEST(AgreementDetailsTest, LabelsAndManyRaters)
{
    TAgreementOptions options;
    options.CategoryLabels = {{1.0, "absent"}, {2.0, "present"}};
    TRows rows(3, std::vector<double>(MaxRatersInCountTable + 1, 1.0));
    rows[1].assign(rows[1].size(), 2.0);
    rows[2][0] = M;
    const TDetailsTable table =
        BuildAgreementDetails(Compute(rows, options), defaultLang, EnglishFormat);
    EXPECT_EQ(CountsBlock(table, "Category"),
              (TDetailsTable{{"Category", "All"},
                             {"absent", "101"},
                             {"present", "51"},
                             {"Counts per rater are listed for up to 50 raters; the table shows "
                              "the totals."}}));
    EXPECT_TRUE(HasLine(table, "Pairs of raters not compared: more than 50 raters; their pairs "
                               "are not compared"));
}

TEST(AgreementDetailsTest, NotesSayWhereCongersIntervalIsWald)
{
    TAgreementStatistics statistics = Compute({{1, 1, 2}, {2, 2, 2}, {1, 2, 1}, {2, M, 2}});
    ASSERT_TRUE(statistics.RaterIntervalsBootstrapped);
    const std::string note = "The intervals of Conger's and Light's kappa are the estimate -/+ SE "
                             "times Student's t on n - 1 df: the codings hold too many distinct "
                             "rows of scores for a bootstrap of rows.";
    EXPECT_FALSE(HasLine(BuildAgreementDetails(statistics, defaultLang, EnglishFormat), note));
    // As on a table whose rows are almost all distinct.
    statistics.RaterIntervalsBootstrapped = false;
    EXPECT_TRUE(HasLine(BuildAgreementDetails(statistics, defaultLang, EnglishFormat), note));
    EXPECT_TRUE(HasLine(BuildAgreementDetails(statistics, deutschLang, GermanFormat),
                        "Die Intervalle von Congers und Lights Kappa sind Schätzwert -/+ SE mal "
                        "Students t auf n - 1 df: Die Kodierungen haben zu viele verschiedene "
                        "Zeilen von Werten für einen Bootstrap der Zeilen."));
}

} // namespace
