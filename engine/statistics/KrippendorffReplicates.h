#pragma once

#include "KrippendorffAlpha.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The alphas of bootstrap samples of codings. Internal to the agreement units.

using TAlphas = std::array<double, KrippendorffMetrics.size()>;

// The pairable codings grouped by profile (their categories with counts): a bootstrap sample of
// codings is fully told by how often it draws each distinct profile.
struct TProfiles
{
    std::vector<std::size_t> Start; // one more entry than there are profiles
    std::vector<std::size_t> Category;
    std::vector<double> Count;
    std::vector<double> Scores;
    std::vector<double> Weight;   // of each pair of its values, 1 / (scores - 1)
    std::vector<int64_t> Codings; // codings with the profile
    int64_t AllCodings = 0;
    std::size_t Size() const { return Scores.size(); }
};

// Of the complete codings alone where completeOnly is set.
TProfiles GroupProfiles(const TAgreementData &data, bool completeOnly = false);

// The alphas of samples of codings, each told by how often it draws every profile, and of the
// codings less one. The nominal, interval and ratio differences are fixed, so each profile's
// observed disagreement is summed once; the ordinal differences are the distances of the
// mid-ranks among the sample's own values and are recomputed, as is every expected
// disagreement. A sample with fewer than 2 categories has no alpha and is left out.
class TReplicates
{
public:
    // Computes the metrics active marks; o holds the coincidences of all codings.
    TReplicates(const TAgreementData &data, const TSquare &o, const TProfiles &profiles,
                const TAlphaMetrics &active);

    // One replicate that draws profile p counts[p] times.
    void Add(const std::vector<int64_t> &counts);
    // The alphas of the replicates so far, metric by metric.
    std::array<std::vector<double>, KrippendorffMetrics.size()> Take();
    // The alphas without one coding of profile p, for every p: each is the sums over all
    // codings less the one coding's share. NaN where no alpha is left.
    std::vector<TAlphas> LeaveOneOut() const;

private:
    // The expected disagreements of the ratio metric take every pair of categories; they are
    // summed for this many replicates at a time, each pair's difference read once for all.
    static constexpr std::size_t BatchWidth = 64;

    struct TDeferred
    {
        double Values;
        double Observed;
    };
    struct TWhole;

    void FixDisagreements(std::size_t metric, const std::vector<double> &delta);
    void Keep(std::size_t metric, double values, double observed, double expected);
    double OrdinalObserved(const std::vector<int64_t> &counts) const;
    void Defer(double values, double observed);
    void FlushRatio();
    TWhole Whole() const;
    TAlphas Without(const TWhole &whole, std::size_t p, std::vector<double> &shifted) const;
    void OrdinalWithout(const TWhole &whole, std::size_t p, std::vector<double> &shifted,
                        double &observed, double &expected) const;

    const TSquare &FCoincidences;
    const TProfiles &FProfiles;
    TAlphaMetrics FActive;
    std::vector<double> FFull; // the marginals of all codings
    // Per profile, the observed disagreement of one coding by the fixed differences; 0 for the
    // ordinal metric and those not computed.
    std::vector<TAlphas> FObserved;
    std::vector<double> FRatio; // the ratio differences
    std::vector<double> FCentred;
    std::vector<double> FMarginals;
    std::vector<double> FMidRanks;
    std::vector<double> FBatch; // the deferred replicates' marginals, category by category
    std::vector<TDeferred> FDeferred;
    std::array<std::vector<double>, KrippendorffMetrics.size()> FAlphas;
};
