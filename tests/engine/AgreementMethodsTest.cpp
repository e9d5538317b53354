/*
 * Checks that the methods paragraph built from computed agreement statistics states what the data
 * hold. Each sentence case runs its rows through Compute with the chosen options. It passes the
 * statistics to BuildAgreementMethodsParagraph in English or German and looks for fragments that
 * must or must not appear. Further tests cover the one-sentence refusal when scores are too many
 * to be categories, each coefficient quoting its own estimate, SE and interval, and benchmarking
 * ending the paragraph with the requested scale's band and edges.
 */
#include "AgreementMethods.h"
#include "AgreementDetails.h"
#include "AgreementTables.h"
#include "ICCMethods.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TCoefficient = TAgreementCoefficient;

// The options a case varies, as raterix-cli's --weights and --population give them.
struct TChoices
{
    // Unset means the option stays at its TAgreementOptions default; a case sets at most one of
    // the two through Weighted or FromPopulation.
    std::optional<TWeightKind> Weights;
    // Size of the population the codings were sampled from; the paragraph reads it as "a sample of
    // 12 from 20 codings" for the finite population correction.
    std::optional<double> Population;

    // Copies only these two choices, so every other option (bootstrap, confidence, labels) keeps
    // its default in every case.
    TAgreementOptions Options() const
    {
        TAgreementOptions options;
        options.Weights = Weights;
        options.Population = Population;
        return options;
    }
};

TChoices Weighted(TWeightKind kind)
{
    return {kind, std::nullopt};
}

// Leaves the weights unset, so a population case uses the default weighting.
TChoices FromPopulation(double population)
{
    return {std::nullopt, population};
}

// Two raters on three categories, with a gap: every coefficient has an estimate.
const TRows TwoRaters{{1, 1}, {2, 2}, {3, 3}, {1, 2}, {2, 3}, {3, 3}, {1, 1}, {2, M}, {2, 2}};

// A case passes when every Present fragment occurs in the paragraph and no Absent fragment does.
// Matching is by substring, so fragments may start or end mid-sentence, and a short Absent word
// such as "SE" rules out every occurrence.
struct TSentenceCase
{
    const char *Name;
    TRows Rows;
    TChoices Choices;
    TCoefficient Coefficient;
    TSelectedLang Language;
    std::vector<std::string> Present;
    std::vector<std::string> Absent;
};

std::vector<TSentenceCase> SentenceCases()
{
    // Rater 2's column and the second coding are entirely missing, so the paragraph counts 3
    // codings by 2 raters and reports 1 of 4 codings and rater 2 as left out.
    const TRows emptyCodingAndRater{{1, M, 2}, {M, M, M}, {2, M, 2}, {1, M, 1}};
    // Raters 2 and 4 and codings 2 and 3 hold no score; the paragraph switches to plural wording
    // ("2 ... were left out", "Raters 2, 4").
    const TRows twoEmptyEach{{1, M, 2, M}, {M, M, M, M}, {M, M, M, M}, {2, M, 2, M}, {1, M, 1, M}};
    return {
        {"OneCoding",
         {{1, 2}},
         {},
         TCoefficient::ac_GwetAC1,
         defaultLang,
         {"for 1 coding rated by 2 raters into 2 categories.",
          " Gwet's AC1 could not be computed: fewer than 2 codings with 2 or more scores."},
         {"AC1 was"}},
        {"OneCodingGerman",
         {{1, 2}},
         {},
         TCoefficient::ac_GwetAC1,
         deutschLang,
         {"für 1 Kodierung, bewertet von 2 Ratern in 2 Kategorien.",
          " Gwets AC1 konnte nicht berechnet werden: weniger als 2 Kodierungen mit 2 oder mehr "
          "Werten."},
         {}},
        {"OneRaterOneCategory",
         {{1}, {1}},
         {},
         TCoefficient::ac_FleissKappa,
         defaultLang,
         {"for 2 codings rated by 1 rater into 1 category.",
          "Fleiss' kappa could not be computed: fewer than 2 raters with scores."},
         {}},
        {"OneRaterOneCategoryGerman",
         {{1}, {1}},
         {},
         TCoefficient::ac_FleissKappa,
         deutschLang,
         {"für 2 Kodierungen, bewertet von 1 Rater in 1 Kategorie."},
         {}},
        {"EmptyCodingAndRater",
         emptyCodingAndRater,
         {},
         TCoefficient::ac_GwetAC1,
         defaultLang,
         {"for 3 codings rated by 2 raters",
          " Of the 4 codings, 1 without any score was left out. Rater 2 gave no score and was "
          "left out. "},
         {"missing"}},
        {"EmptyCodingAndRaterGerman",
         emptyCodingAndRater,
         {},
         TCoefficient::ac_GwetAC1,
         deutschLang,
         {" Von den 4 Kodierungen wurde 1 ohne jeden Wert ausgeschlossen. Rater 2 hat keinen Wert "
          "vergeben und wurde ausgeschlossen. "},
         {}},
        {"TwoEmptyEachGerman",
         twoEmptyEach,
         {},
         TCoefficient::ac_GwetAC1,
         deutschLang,
         {" Von den 5 Kodierungen wurden 2 ohne jeden Wert ausgeschlossen. Die Rater 2, 4 haben "
          "keine Werte vergeben und wurden ausgeschlossen. "},
         {}},
        {"TwoEmptyEach",
         twoEmptyEach,
         {},
         TCoefficient::ac_GwetAC1,
         defaultLang,
         {" Of the 5 codings, 2 without any score were left out. Raters 2, 4 gave no scores and "
          "were left out. "},
         {}},
        // Krippendorff's units: 41 scores in 12 codings, 11 of them pairable with 40 values,
        // 8 complete; alpha nominal 0.743 (Krippendorff 2011).
        {"GapsByGwet",
         KrippendorffUnits,
         {},
         TCoefficient::ac_GwetAC1,
         defaultLang,
         {" At least one score was missing for 4 of the 12 codings; following Gwet (2014), "
          "agreement was taken from the 11 codings with two or more scores and chance agreement "
          "from all 41 scores. Gwet's AC1 was .78 (SE = "},
         {"population"}},
        {"GapsByGwetGerman",
         KrippendorffUnits,
         {},
         TCoefficient::ac_FleissKappa,
         deutschLang,
         {" Bei 4 der 12 Kodierungen fehlte mindestens ein Wert; nach Gwet (2014) stammte die "
          "Übereinstimmung aus den 11 Kodierungen mit zwei oder mehr Werten, die zufällige "
          "Übereinstimmung aus allen 41 Werten. "},
         {}},
        {"GapsOfAlpha",
         KrippendorffUnits,
         {},
         TCoefficient::ac_KrippendorffAlpha,
         defaultLang,
         {"with Krippendorff's alpha for nominal data (Krippendorff, 2004),",
          "; Krippendorff's alpha takes every coding with two or more scores: 11 codings with 40 "
          "scores. Krippendorff's alpha was .74 (SE = "},
         {"benchmarking"}},
        {"GapsOfKendallNeedNoCorrection",
         KrippendorffUnits,
         FromPopulation(20),
         TCoefficient::ac_KendallW,
         deutschLang,
         {"; Kendalls W verwendete die 8 vollständigen Kodierungen. Kendalls W betrug ,",
          ", χ²(7) = "},
         {"Endlichkeitskorrektur", "SE", "Benchmarking"}},
        {"PercentFromAPopulation",
         KrippendorffUnits,
         FromPopulation(20),
         TCoefficient::ac_PercentAgreement,
         defaultLang,
         {"; following Gwet (2014), agreement was taken from the 11 codings with two or more "
          "scores. Standard errors and intervals include the finite population correction for a "
          "sample of 12 from 20 codings (Gwet, 2014). Percent agreement was 72.7% (SE = ",
          " percentage points, 95% CI ["},
         {"chance agreement", "benchmarking"}},
        {"PopulationGerman",
         KrippendorffUnits,
         FromPopulation(2500),
         TCoefficient::ac_GwetAC1,
         deutschLang,
         {" Standardfehler und Intervalle enthalten die Endlichkeitskorrektur für eine Stichprobe "
          "von 12 aus 2.500 Kodierungen (Gwet, 2014). "},
         {}},
        {"ChosenWeights",
         GwetGender,
         Weighted(TWeightKind::wk_Quadratic),
         TCoefficient::ac_FleissKappa,
         defaultLang,
         {" Pairs of categories were weighted after Gwet (2014): quadratic weights by the "
          "categories' values. "},
         {}},
        {"ChosenWeightsGerman",
         GwetGender,
         Weighted(TWeightKind::wk_Ordinal),
         TCoefficient::ac_GwetAC2,
         deutschLang,
         {"mit Gwets AC2 (Gwet, 2014) bestimmt",
          " Die Paare von Kategorien wurden nach Gwet (2014) gewichtet: Gewichte ordinal, nach "
          "den Werten der Kategorien. "},
         {}},
        {"ChosenWeightsLeaveAC1Unweighted",
         GwetGender,
         Weighted(TWeightKind::wk_Quadratic),
         TCoefficient::ac_GwetAC1,
         defaultLang,
         {"with Gwet's AC1 (Gwet, 2008)"},
         {"weighted"}},
        {"FixedWeightsByRank",
         TwoRaters,
         {},
         TCoefficient::ac_CohenKappaLinear,
         defaultLang,
         {"with Cohen's weighted kappa (Cohen, 1968),",
          " Pairs of categories were weighted after Gwet (2014): linear weights by the "
          "categories' ranks. ",
          " Cohen's weighted kappa was ."},
         {}},
        {"PerfectAgreementHasNoBenchmark",
         {{1, 1}, {2, 2}, {1, 1}, {2, 2}},
         {},
         TCoefficient::ac_GwetAC1,
         defaultLang,
         {" Gwet's AC1 was 1.00 (SE = 0.00, 95% CI [1.00, 1.00]). Gwet's (2014) benchmarking was "
          "not possible: standard error 0."},
         {}},
    };
}

// Lets GoogleTest print a failing parameter by its Name instead of dumping the struct's bytes.
void PrintTo(const TSentenceCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TAgreementMethodsSentences : public ::testing::TestWithParam<TSentenceCase>
{
};

// Both the wording and the number format follow the case's language: German cases get GermanFormat
// (decimal comma, "2.500"), all others EnglishFormat.
TEST_P(TAgreementMethodsSentences, FollowTheData)
{
    const TSentenceCase &c = GetParam();
    const std::string paragraph = BuildAgreementMethodsParagraph(
        Compute(c.Rows, c.Choices.Options()), c.Coefficient, c.Language,
        c.Language == deutschLang ? GermanFormat : EnglishFormat);
    // Each failure message prints the fragment and the whole paragraph, so one run shows every
    // missing or unwanted piece.
    for (const std::string &text : c.Present)
        EXPECT_NE(paragraph.find(text), std::string::npos) << text << "\nin\n" << paragraph;
    for (const std::string &text : c.Absent)
        EXPECT_EQ(paragraph.find(text), std::string::npos) << text << "\nin\n" << paragraph;
}

// Names each instance after its case, so case Names must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Cases, TAgreementMethodsSentences, ::testing::ValuesIn(SentenceCases()),
                         [](const auto &test) { return std::string(test.param.Name); });

// Both checks compare the whole paragraph, so the refusal must be the paragraph's only sentence in
// either language.
TEST(AgreementMethodsTest, ScoresThatAreNoCategoriesGiveOneSentence)
{
    TRows measurements;
    // First scores 0.5, 1.5, ..., 1000.5 plus the constant 1.0 give 1,002 distinct values, above
    // the 1,000 allowed.
    for (int i = 0; i < 1001; ++i)
        measurements.push_back({i + 0.5, 1.0});
    const TAgreementStatistics statistics = Compute(measurements);
    // Gwet's AC1 and Kendall's W both get the refusal, so it does not depend on the coefficient
    // chosen.
    EXPECT_EQ(BuildAgreementMethodsParagraph(statistics, TCoefficient::ac_GwetAC1, defaultLang,
                                             EnglishFormat),
              "Agreement could not be assessed with Gwet's AC1 (Gwet, 2008): more than 1,000 "
              "distinct values; the scores are no categories.");
    EXPECT_EQ(BuildAgreementMethodsParagraph(statistics, TCoefficient::ac_KendallW, deutschLang,
                                             GermanFormat),
              "Die Übereinstimmung konnte nicht mit Kendalls Konkordanzkoeffizienten W (Kendall & "
              "Babington Smith, 1939) bestimmt werden: mehr als 1.000 verschiedene Werte; die "
              "Werte sind keine Kategorien.");
}

// Every coefficient reports the figure the statistics hold for it, the chosen weights' where it
// takes them, with its SE and interval.
TEST(AgreementMethodsTest, EveryCoefficientReportsItsOwnFigure)
{
    // The weighted pass computes with radical weights, so coefficients that take weights must
    // quote their weighted figure rather than the unweighted one.
    for (const bool weighted : {false, true}) {
        const TAgreementStatistics statistics =
            Compute(TwoRaters,
                    weighted ? Weighted(TWeightKind::wk_Radical).Options() : TAgreementOptions{});
        // TwoRaters gives every coefficient an estimate, so an undefined one stops the test here.
        for (const TCoefficient coefficient : AgreementCoefficients) {
            const TAgreementFigure figure = AgreementFigureOf(statistics, coefficient);
            ASSERT_TRUE(figure.Estimate.Defined) << AgreementCoefficientName(coefficient);
            // Percent figures print as 100 times the value with one decimal and "%", e.g. 0.727 as
            // "72.7%", and their SE in percentage points. Other figures print with two decimals,
            // with the flag that yields ".78" rather than "0.78" for the estimate and bounds.
            const bool percent = coefficient == TCoefficient::ac_PercentAgreement ||
                                 coefficient == TCoefficient::ac_PairwisePercentAgreement;
            const auto number = [&](double value) {
                return percent ? ApaNumber(100.0 * value, 1, false, EnglishFormat) + "%"
                               : ApaNumber(value, 2, true, EnglishFormat);
            };
            std::string figures = " was " + number(figure.Estimate.Value);
            // Only coefficients with a standard error add "(SE = ..., 95% CI [...])."; for the
            // rest the match is just " was " and the estimate.
            if (HasStandardError(coefficient))
                figures += " (SE = " +
                           (percent ? ApaNumber(100.0 * figure.SE.Value, 1, false, EnglishFormat) +
                                          " percentage points"
                                    : ApaNumber(figure.SE.Value, 2, false, EnglishFormat)) +
                           ", 95% CI [" + number(figure.Lower.Value) + ", " +
                           number(figure.Upper.Value) + "]).";
            // Built without a scale argument, as the sentence cases are.
            const std::string paragraph =
                BuildAgreementMethodsParagraph(statistics, coefficient, defaultLang, EnglishFormat);
            EXPECT_NE(paragraph.find(figures), std::string::npos)
                << AgreementCoefficientName(coefficient) << ": " << figures << "\nin\n"
                << paragraph;
        }
    }
}

// The band is the chosen scale's, with its edges, in both languages.
TEST(AgreementMethodsTest, BenchmarkingTakesTheScaleAsked)
{
    // GwetGender gives Fleiss' kappa a defined benchmark; the assert guards that, since reading
    // its bands would mean nothing otherwise.
    const TAgreementStatistics statistics = Compute(GwetGender);
    const TAgreementFigure &figure = statistics.FleissKappa;
    ASSERT_EQ(figure.BenchmarkReason, TAgreementUndefinedReason::ar_None);
    // Scale names in English and German, in the order of BenchmarkScales; the loop indexes both
    // arrays by s.
    const char *const scaleNames[][2] = {{"Landis and Koch (1977)", "Landis und Koch (1977)"},
                                         {"Fleiss (1981)", "Fleiss (1981)"},
                                         {"Altman (1991)", "Altman (1991)"}};
    for (std::size_t s = 0; s < BenchmarkScales.size(); ++s) {
        const TBenchmarkScale scale = BenchmarkScales[s];
        // Benchmark holds one entry per scale in BenchmarkScales order; Band indexes that scale's
        // list from BenchmarkBands, giving the band's lower and upper edges.
        const std::size_t band = figure.Benchmark[s].Band;
        const TBenchmarkBand edges = BenchmarkBands(scale)[band];
        const std::string english = BuildAgreementMethodsParagraph(
            statistics, TCoefficient::ac_FleissKappa, defaultLang, EnglishFormat, scale);
        // ends_with requires the benchmarking sentence to close the paragraph, naming the band,
        // its edges to two decimals and the scale last.
        EXPECT_TRUE(english.ends_with(
            " By Gwet's (2014) benchmarking, which takes the highest band whose cumulative "
            "probability reaches 95%, agreement was " +
            BenchmarkBandText(scale, band, defaultLang) + " (" +
            ApaNumber(edges.Lower, 2, true, EnglishFormat) + " to " +
            ApaNumber(edges.Upper, 2, true, EnglishFormat) + ") on the scale of " +
            scaleNames[s][0] + "."))
            << english;
        const std::string german = BuildAgreementMethodsParagraph(
            statistics, TCoefficient::ac_FleissKappa, deutschLang, GermanFormat, scale);
        // German word order names the scale before the band and joins the edges with "bis"; only
        // the tail after the introductory clause is compared.
        EXPECT_TRUE(german.ends_with(" war die Übereinstimmung auf der Skala von " +
                                     std::string(scaleNames[s][1]) + " " +
                                     BenchmarkBandText(scale, band, deutschLang) + " (" +
                                     ApaNumber(edges.Lower, 2, true, GermanFormat) + " bis " +
                                     ApaNumber(edges.Upper, 2, true, GermanFormat) + ")."))
            << german;
    }
}

} // namespace
