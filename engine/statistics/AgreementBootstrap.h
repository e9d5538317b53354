#pragma once

#include "AgreementData.h"
#include "KrippendorffReplicates.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The bootstrap intervals of the measures from pairs of scores. Internal to the agreement units.

// Fleiss' kappa, AC1, AC2 with linear and with quadratic weights, Brennan-Prediger and the
// pairwise percent agreement, then Fleiss' kappa, AC2, Brennan-Prediger and the pairwise percent
// agreement with the chosen weights, in that order.
inline constexpr std::size_t ProfileFigures = 10;
using TProfileValues = std::array<double, ProfileFigures>;

// The profiles of a set's codings: for every coding with a score, the pairable ones as
// GroupProfiles groups them, then one profile per category of the codings with a single score.
TProfiles GroupSetProfiles(const TAgreementData &data, TCodingSet set);

// The coefficients above of samples of codings, told by how often they draw each profile. Their
// chance agreements take the categories' mean shares of a coding's scores alone, so a sample
// costs its profiles and categories.
class TProfileReplicates
{
public:
    // Bounds the figures of measures that have an estimate.
    TProfileReplicates(const TAgreementData &data, const TProfiles &profiles,
                       TAgreementMeasures &measures);

    bool Wanted() const;
    void Add(const std::vector<int64_t> &counts);
    // BCa bounds with the acceleration and degrees of freedom of the jackknife over codings.
    void SetIntervals(double confidence, double correction);

private:
    // The fixed weightings, then the chosen weights.
    static constexpr std::size_t Weightings = AgreementWeightKinds.size() + 1;

    struct TSums
    {
        double Codings = 0.0;
        double Pairable = 0.0;
        std::array<double, Weightings> Agreeing{};
        double Squares = 0.0;         // of the categories' summed shares, in FShares' scores
        double WeightedSquares = 0.0; // the same through the chosen weights
    };

    // The chosen weights' sum over every pair of categories is taken for this many samples at a
    // time, each weight read once for all of them.
    static constexpr std::size_t BatchWidth = 64;

    TSums Sum(const std::vector<int64_t> &counts);
    std::vector<TProfileValues> LeaveOneOut();
    TProfileValues Coefficients(const TSums &sums) const;
    void Keep(const TSums &sums);

    double ChosenSquares() const;
    void FlushChosen();

    const TProfiles &FProfiles;
    int32_t FCategories;
    const TWeightMatrix *FChosen;                            // null where none are chosen
    std::array<TAgreementFigure *, ProfileFigures> FFigures; // null where not computed
    std::array<double, Weightings> FFactor{};                // of the weights, AC1's and AC2's
    // Per profile, the share of its pairs of scores that agree by each weighting.
    std::vector<std::array<double, Weightings>> FAgreeing;
    std::vector<double> FShares; // per category, in scores of a coding of every rater
    double FRaters;
    std::vector<double> FEntryShare; // per entry of a profile, its count in those scores
    std::array<std::vector<double>, ProfileFigures> FReplicates;
    std::vector<TSums> FDeferred; // samples waiting for their chosen weights' sum
    std::vector<double> FBatch;   // their shares, category by category, BatchWidth each
};

// Where no coding holds a single score, the samples that bound Krippendorff's alpha are samples
// of every coding with a score and bound the profile coefficients as well: the benchmark's large
// tables draw once.
inline bool AlphaSamplesServeScored(const TAgreementData &data)
{
    for (const int32_t codings : data.SingleCodings)
        if (codings > 0)
            return false;
    return true;
}

// Replaces the Wald intervals of a set's defined figures with bootstrap intervals of its codings
// where options ask for replicates: the profile coefficients unless alpha's samples bounded
// them, Cohen's kappas, and Conger's and Light's kappas where the table's distinct rows of
// scores are few enough. Estimates, standard errors and tests stay.
void BootstrapMeasures(const TAgreementData &data, TCodingSet set, bool profilesBounded,
                       const TAgreementOptions &options, TAgreementMeasures &measures);

// Conger's and Light's kappas of samples of the rows of scores; false where that would cost
// too much, leaving their Wald intervals. In RaterBootstrap.cpp.
bool BootstrapRaterKappas(const TAgreementData &data, TCodingSet set,
                          const TAgreementOptions &options, TAgreementMeasures &measures);

// BCa bounds of a figure from its replicates at Student's t on the jackknife's degrees of freedom,
// drawn towards the estimate by a finite population's correction.
void SetBootstrapBounds(std::vector<double> &replicates, const std::vector<double> &jackknife,
                        const std::vector<int64_t> &weights, double confidence, double correction,
                        TAgreementFigure &figure);
