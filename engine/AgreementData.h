#pragma once

#include "AgreementStatistics.h"

#include <cstdint>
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

    // The complete codings, Raters category indices each, coding by coding.
    std::vector<int16_t> CompleteCodes;
    int32_t CompleteCodings = 0;

    int32_t Categories() const { return static_cast<int32_t>(Values.size()); }
    int32_t PairableCodings() const { return static_cast<int32_t>(ProfileScores.size()); }
    std::span<const int16_t> CompleteCoding(int32_t coding) const
    {
        return {CompleteCodes.data() + static_cast<std::size_t>(coding) * Raters,
                static_cast<std::size_t>(Raters)};
    }
};

// A chance agreement this close to 1 leaves nothing to correct for: rounding noise of exactly 1.
inline constexpr double NearOne = 1e-12;

// Agreement weight of categories a and b by their ranks, 1 for equal categories.
double AgreementWeight(TAgreementWeights weights, int32_t a, int32_t b, int32_t categories);

// Fills every alpha of statistics from data, the bootstrap interval included; the same samples
// of the codings bound Fleiss' kappa, AC1 and AC2 where options ask for replicates.
void ComputeKrippendorffAlphas(const TAgreementData &data, const TAgreementOptions &options,
                               TAgreementStatistics &statistics);

// The two-sided normal quantile for a level, 1.96 at 0.95.
double NormalQuantile(double confidence);
// The two-sided quantile of Student's t on df degrees of freedom for a level.
double StudentQuantile(double confidence, double df);
