#pragma once

#include "AgreementBenchmark.h"
#include "AgreementWeights.h"
#include "ICCStatistics.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TICCCalculation;

// Why an agreement figure has no value; ar_None for one that has.
enum class TAgreementUndefinedReason
{
    ar_None,
    ar_NotApplicable,     // the measure has no such figure (a z for percent agreement)
    ar_TooManyCategories, // more than MaxAgreementCategories distinct values
    ar_TooFewRaters,      // fewer than 2 raters with scores
    ar_NotTwoRaters,      // Cohen's kappa compares exactly 2 raters
    ar_TooFewCodings,     // fewer than 2 codings scored by every rater (listwise, Kendall's W)
    ar_TooFewPairable,    // fewer than 2 codings (of a pair of raters) with at least 2 scores
    ar_OneCategory,       // every score that counts lies in one category
    ar_CategoryUnused,    // a category no score of the complete codings lies in
    ar_CategoryUnpaired,  // a category only codings with a single score hold
    ar_TooManyRaters,     // more raters than MaxPairwiseRaters to compare pair by pair
    ar_NegativeScores,    // the ratio metric needs scores of 0 or more
    ar_AllTied,           // every rater gives every coding the same rank
    ar_ZeroError,         // a standard error of 0 leaves the test undefined
    ar_NoBootstrap,       // no bootstrap replicates were asked for
    ar_NotFinite          // an intermediate overflowed or is not a number
};

// A figure that may be undefined; Value is 0 whenever Defined is false.
struct TAgreementValue
{
    bool Defined = false;
    double Value = 0.0;
    TAgreementUndefinedReason Reason = TAgreementUndefinedReason::ar_NotApplicable;

    // Defined where value is finite, otherwise undefined for ar_NotFinite.
    static TAgreementValue Of(double value);
    static TAgreementValue Undefined(TAgreementUndefinedReason reason);
};

// An estimate with its standard error, interval at the statistics' level and a test against 0
// with a two-sided p; members a measure does not have are ar_NotApplicable.
struct TAgreementFigure
{
    TAgreementValue Estimate;
    TAgreementValue SE;
    TAgreementValue Lower;
    TAgreementValue Upper;
    TAgreementValue Z;
    TAgreementValue P;
    // Gwet's (2014) benchmarking of a chance-corrected coefficient from its estimate and SE:
    // ar_None where Benchmark holds it, ar_NotApplicable for the other measures.
    TAgreementUndefinedReason BenchmarkReason = TAgreementUndefinedReason::ar_NotApplicable;
    TBenchmarks Benchmark{};
};

// Kendall's coefficient of concordance with its chi-square test; df is n' - 1.
struct TKendallW
{
    TAgreementValue W;
    TAgreementValue ChiSquare;
    TAgreementValue Df;
    TAgreementValue P;
};

// A distinct score value; Label is shown in its place where one is given (codes read from text
// labels), otherwise the value itself.
struct TAgreementCategory
{
    double Value = 0.0;
    std::string Label;
};

enum class TAgreementWeights
{
    aw_Unweighted,
    aw_Linear,
    aw_Quadratic
};

enum class TKrippendorffMetric
{
    km_Nominal,
    km_Ordinal,
    km_Interval,
    km_Ratio
};

inline constexpr std::array<TAgreementWeights, 3> AgreementWeightKinds{
    TAgreementWeights::aw_Unweighted, TAgreementWeights::aw_Linear,
    TAgreementWeights::aw_Quadratic};
inline constexpr std::array<TKrippendorffMetric, 4> KrippendorffMetrics{
    TKrippendorffMetric::km_Nominal, TKrippendorffMetric::km_Ordinal,
    TKrippendorffMetric::km_Interval, TKrippendorffMetric::km_Ratio};

// Beyond this many distinct values the scores are measurements, not categories.
inline constexpr int32_t MaxAgreementCategories = 1000;
// Beyond this many raters their pairs are not compared one by one (Light's kappa, the matrices).
inline constexpr int32_t MaxPairwiseRaters = 50;
inline constexpr int32_t DefaultBootstrapReplicates = 1000;
// The largest population of codings taken: beyond it a count is no longer a whole double.
inline constexpr double LargestPopulation = 1e15;
// The seed of the alpha bootstrap, fixed so that every run gives the same interval.
inline constexpr uint64_t DefaultBootstrapSeed = 20070101;

struct TAgreementOptions
{
    double Confidence = DefaultConfidence;
    int32_t BootstrapReplicates = DefaultBootstrapReplicates;
    uint64_t BootstrapSeed = DefaultBootstrapSeed;
    // Display labels by score value; values without one are shown as numbers.
    std::map<double, std::string> CategoryLabels;
    // Every weighted coefficient adds a figure with these weights; without them only the fixed
    // linear and quadratic figures by rank are given, as before there was a choice.
    std::optional<TWeightKind> Weights;
    // Unset: the categories' values, or their ranks where a category carries a label (its value
    // is then a code).
    std::optional<TWeightBasis> WeightsBy;
    // The codings in the population the codings with a score were drawn from, at least as many;
    // unset for an infinite one. Standard errors then take the finite population correction.
    std::optional<double> Population;
};

// The chosen weights as the statistics took them.
struct TAgreementWeighting
{
    TWeightKind Kind = TWeightKind::wk_Identity;
    TWeightBasis By = TWeightBasis::wb_Value;
};

// The weighted coefficients with the chosen weights, on the codings of their set.
struct TWeightedMeasures
{
    TAgreementFigure PairwisePercentAgreement;
    TAgreementFigure CohenKappa; // exactly 2 raters
    TAgreementFigure FleissKappa;
    TAgreementFigure CongerKappa;
    TAgreementFigure BrennanPrediger;
    TAgreementFigure GwetAC2;
    // As RaterIntervalsBootstrapped, for Conger's kappa here.
    bool CongerBootstrapped = false;
};

// The measures from pairs of scores within codings, on one set of codings: every coding with a
// score by Gwet's (2014) formulas for missing scores (agreement from the codings with two scores
// or more, chance agreement from all scores), or the complete codings alone.
struct TAgreementMeasures
{
    int32_t MeasureCodings = 0; // the codings the measures read
    int64_t MeasureScores = 0;  // their scores

    TAgreementFigure PercentAgreement;         // share of codings whose scores all agree, 0 to 1
    TAgreementFigure PairwisePercentAgreement; // share of agreeing pairs of scores, 0 to 1
    std::array<TAgreementFigure, 3> CohenKappa;
    TAgreementFigure FleissKappa;
    std::vector<TAgreementFigure> FleissKappaPerCategory;
    TAgreementFigure CongerKappa;
    TAgreementFigure LightKappa; // the mean of the pairwise Cohen's kappas
    TAgreementFigure BrennanPrediger;
    TAgreementFigure GwetAC1;
    std::array<TAgreementFigure, 2> GwetAC2; // linear, quadratic weights
    // Conger's and Light's intervals come from the bootstrap; false where the table has too
    // many distinct rows of scores for it and they are the estimate -/+ SE times Student's t.
    bool RaterIntervalsBootstrapped = false;

    // Cohen's kappa and percent agreement of every pair of the raters with a score, row by row,
    // Raters x Raters; the diagonal is ar_NotApplicable. Empty, with PairwiseReason, for fewer
    // than 2 or more than MaxPairwiseRaters raters.
    std::vector<TAgreementValue> PairwiseCohen;
    std::vector<TAgreementValue> PairwisePercent;
    TAgreementUndefinedReason PairwiseReason = TAgreementUndefinedReason::ar_TooFewRaters;

    // Where weights are chosen.
    std::optional<TWeightedMeasures> Weighted;

    const TAgreementFigure &Cohen(TAgreementWeights weights) const
    {
        return CohenKappa[static_cast<std::size_t>(weights)];
    }
};

// Agreement on the declared table with every distinct score a category, ordered by value.
// Raters without any score are left out. Krippendorff's alpha uses every pairable score, Kendall's
// W the complete codings (scored by every remaining rater); the other measures use every coding
// with a score and, on a table with gaps, once more the complete codings alone (Listwise).
struct TAgreementStatistics : TAgreementMeasures
{
    double Confidence = DefaultConfidence;
    int32_t DeclaredRaters = 0;
    int32_t DeclaredCodings = 0;
    int32_t Raters = 0;                  // raters with a score
    int32_t Codings = 0;                 // complete codings
    int32_t ScoredCodings = 0;           // codings with at least 1 score
    int32_t PairableCodings = 0;         // codings with at least 2 scores
    int32_t LeftOutCodings = 0;          // declared codings that are not complete
    std::vector<int32_t> EmptyRaters;    // 1-based
    std::vector<int32_t> RaterNumbers;   // 1-based, of the raters with a score
    std::vector<std::string> RaterNames; // per rater with a score; empty where none is set
    int32_t BootstrapReplicates = 0;
    uint64_t BootstrapSeed = 0;
    // As the options gave it; each set's variances are times 1 - its codings / Population.
    std::optional<double> Population;

    // False only when the table has too many distinct values to be taken as categories.
    bool Defined = false;
    TAgreementUndefinedReason Reason = TAgreementUndefinedReason::ar_TooManyCategories;
    std::vector<TAgreementCategory> Categories;
    // Scores per category and rater, over all declared codings: Count(category, rater).
    std::vector<int32_t> Counts;

    std::array<TAgreementFigure, 4> KrippendorffAlpha;
    TKendallW KendallW;
    // Where weights are chosen; their figures are undefined for ar_NegativeScores where they do
    // not fit the values.
    std::optional<TAgreementWeighting> Weighting;
    // The measures of the complete codings alone, where some coding with a score misses one.
    std::optional<TAgreementMeasures> Listwise;

    int32_t Count(std::size_t category, std::size_t rater) const
    {
        return Counts[category * RaterNumbers.size() + rater];
    }
    const TAgreementFigure &Alpha(TKrippendorffMetric metric) const
    {
        return KrippendorffAlpha[static_cast<std::size_t>(metric)];
    }
};

// Reads the declared cells only. Throws std::invalid_argument unless 0 < confidence < 1, the
// replicates are not negative and a population holds at least the codings with a score; every
// other problem ends as an undefined figure with its reason, never as NaN or infinity.
TAgreementStatistics ComputeAgreementStatistics(const TICCCalculation &table,
                                                const TAgreementOptions &options = {});

// The codings with at least one score, which a population must hold at least.
int32_t ScoredCodingsOf(const TICCCalculation &table);
