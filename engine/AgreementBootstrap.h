#pragma once

#include "AgreementData.h"
#include "KrippendorffReplicates.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The bootstrap intervals of the measures on complete codings. Internal to the agreement units.

// Fleiss' kappa, AC1, AC2 with linear and with quadratic weights, in that order.
inline constexpr std::size_t ChanceCorrected = 4;
using TChanceCorrected = std::array<double, ChanceCorrected>;

// Fleiss' kappa and Gwet's coefficients of samples of codings, told by how often they draw each
// profile; incomplete profiles are passed over. Both coefficients take their chance agreement from
// the sum of the squared category totals alone, so a sample costs its profiles and categories.
class TChanceCorrectedReplicates
{
public:
    // Bounds the figures of statistics that have an estimate.
    TChanceCorrectedReplicates(const TAgreementData &data, const TProfiles &profiles,
                               TAgreementStatistics &statistics);

    bool Wanted() const;
    void Add(const std::vector<int64_t> &counts);
    // BCa bounds with the acceleration and degrees of freedom of the jackknife over complete
    // codings.
    void SetIntervals(double confidence);

private:
    double Totals(const std::vector<int64_t> &counts, TChanceCorrected &agreeing);
    double Squares() const;
    std::vector<TChanceCorrected> LeaveOneOut();
    TChanceCorrected Coefficients(const TChanceCorrected &agreeing, double squares, double n) const;

    const TProfiles &FProfiles;
    double FRaters;
    std::array<TAgreementFigure *, ChanceCorrected> FFigures;
    std::vector<int64_t> FCodings;           // per profile, 0 for the incomplete
    TChanceCorrected FFactor{};              // the chance agreement's factor of the weights
    std::vector<TChanceCorrected> FAgreeing; // per profile, over the rater pairs
    std::vector<double> FTotals;
    std::array<std::vector<double>, ChanceCorrected> FReplicates;
};

// Where every pairable coding is complete, the samples that bound Krippendorff's alpha are
// samples of the complete codings and bound Fleiss' kappa, AC1 and AC2 as well: the benchmark's
// large tables draw once.
inline bool AlphaSamplesAreComplete(const TAgreementData &data)
{
    return data.PairableCodings() == data.CompleteCodings;
}

// Otherwise this draws samples of the complete codings for them; it replaces their Wald
// intervals where options ask for replicates.
void BootstrapChanceCorrected(const TAgreementData &data, const TAgreementOptions &options,
                              TAgreementStatistics &statistics);

// Replaces the Wald intervals of the defined Cohen's kappas with bootstrap intervals of the
// complete codings; the estimates, SEs and tests stay.
void BootstrapCohenKappas(const TAgreementData &data, const TAgreementOptions &options,
                          TAgreementStatistics &statistics);
