#pragma once

#include "AgreementStatistics.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// The table as the agreement measures read it: scores as category indices (0-based, ordered by
// value), the raters without any score left out. Internal to the agreement units.
struct TAgreementData
{
    std::vector<double> Values; // per category
    int32_t Raters = 0;

    // Per coding with at least 2 scores: its categories with their counts, in category order.
    std::vector<int32_t> ProfileStart; // one more entry than there are pairable codings
    std::vector<int32_t> ProfileCategory;
    std::vector<int32_t> ProfileCount;
    std::vector<int32_t> ProfileScores;   // scores of the coding
    std::vector<uint8_t> ProfileComplete; // scored by every rater
    std::vector<int32_t> ProfileRow;      // the coding's row of Codes

    // Per category, the codings whose single score lies in it.
    std::vector<int32_t> SingleCodings;

    // The codings with a score, Raters category indices each (-1 for a missing score), coding by
    // coding; the complete ones among them by their place.
    std::vector<int16_t> Codes;
    std::vector<int32_t> CompleteRows;
    int32_t CompleteCodings = 0;

    // The chosen weights; empty where none are chosen or they do not fit the values.
    TWeightMatrix Chosen;

    int32_t Categories() const { return static_cast<int32_t>(Values.size()); }
    int32_t PairableCodings() const { return static_cast<int32_t>(ProfileScores.size()); }
    int32_t ScoredCodings() const
    {
        return Raters == 0 ? 0
                           : static_cast<int32_t>(Codes.size() / static_cast<std::size_t>(Raters));
    }
    std::span<const int16_t> Coding(int32_t row) const
    {
        return {Codes.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(Raters),
                static_cast<std::size_t>(Raters)};
    }
    std::span<const int16_t> CompleteCoding(int32_t coding) const
    {
        return Coding(CompleteRows[static_cast<std::size_t>(coding)]);
    }
};

// Which codings a set of measures reads.
enum class TCodingSet
{
    cs_Scored,  // every coding with a score
    cs_Complete // the codings every rater scored
};

// The codings of a set, and those of them with two scores or more.
int32_t SetCodings(const TAgreementData &data, TCodingSet set);
int32_t SetPairable(const TAgreementData &data, TCodingSet set);
// The rows of Codes a set reads.
std::vector<int32_t> SetRows(const TAgreementData &data, TCodingSet set);
// Why the measures of a set are undefined, or ar_None when they can be computed.
TAgreementUndefinedReason SetReason(const TAgreementData &data, TCodingSet set);

// A chance agreement this close to 1 leaves nothing to correct for: rounding noise of exactly 1.
inline constexpr double NearOne = 1e-12;

// Agreement weight of categories a and b by their ranks, 1 for equal categories. Inline: the
// per-coding sums call it for every pair of categories in a coding.
inline double AgreementWeight(TAgreementWeights weights, int32_t a, int32_t b, int32_t categories)
{
    if (a == b)
        return 1.0;
    const double distance = std::abs(a - b) / static_cast<double>(categories - 1);
    switch (weights) {
    case TAgreementWeights::aw_Linear:
        return 1.0 - distance;
    case TAgreementWeights::aw_Quadratic:
        return 1.0 - distance * distance;
    case TAgreementWeights::aw_Unweighted:
        break;
    }
    return 0.0;
}

// A weighting as the coefficients read it: a fixed one by rank, or the chosen weights.
class TWeighting
{
public:
    TWeighting(TAgreementWeights fixed, int32_t categories)
        : FFixed(fixed)
        , FCategories(categories)
    {
    }
    explicit TWeighting(const TWeightMatrix &chosen)
        : FChosen(&chosen)
        , FCategories(chosen.Categories())
    {
    }

    double operator()(int32_t a, int32_t b) const
    {
        return FChosen != nullptr ? (*FChosen)(a, b) : AgreementWeight(FFixed, a, b, FCategories);
    }
    bool Unweighted() const
    {
        return FChosen != nullptr ? FChosen->Identity()
                                  : FFixed == TAgreementWeights::aw_Unweighted;
    }

private:
    TAgreementWeights FFixed = TAgreementWeights::aw_Unweighted;
    const TWeightMatrix *FChosen = nullptr;
    int32_t FCategories;
};

// sqrt(1 - n/N), by which the finite population correction multiplies the standard errors of n
// codings drawn from the options' population of N; 1 without one.
double PopulationCorrection(const TAgreementOptions &options, int32_t codings);

// A bootstrap bound drawn towards the estimate by a population's correction, the rescaled
// bootstrap of sampling without replacement; unchanged without a population.
inline double TowardsEstimate(double bound, double estimate, double correction)
{
    return correction == 1.0 ? bound : estimate + correction * (bound - estimate);
}

// Every member undefined for reason; without a test, z and p are not applicable.
TAgreementFigure UndefinedFigure(TAgreementUndefinedReason reason, bool hasTest = true);
// The estimate with a Wald interval from se and a z test from seNull, the standard error under
// the hypothesis tested. No coefficient here exceeds 1 or falls below -1, so neither does its
// interval.
TAgreementFigure WaldFigure(double estimate, double se, double seNull, double quantile);

// Fills every alpha of statistics from data, the bootstrap interval included.
void ComputeKrippendorffAlphas(const TAgreementData &data, const TAgreementOptions &options,
                               TAgreementStatistics &statistics);

// The two-sided normal quantile for a level, 1.96 at 0.95.
double NormalQuantile(double confidence);
// The two-sided quantile of Student's t on df degrees of freedom for a level.
double StudentQuantile(double confidence, double df);
