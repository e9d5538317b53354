#include "KrippendorffReplicates.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/random/binomial_distribution.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using TReason = TAgreementUndefinedReason;

constexpr std::size_t Metrics = KrippendorffMetrics.size();

// How often each profile falls into a sample of as many codings as there are, drawn with
// replacement. A profile of many codings takes one binomial draw conditional on the profiles
// before it, which is the multinomial distribution at a cost that does not grow with the
// codings; the rare profiles' codings are pooled: one binomial draw for the pool, then a coding
// of the pool for each of its places, which is cheaper for them. Both are exact.
class TCodingSampler
{
public:
    explicit TCodingSampler(const TProfiles &profiles)
        : FProfiles(profiles)
    {
        for (std::size_t p = 0; p < profiles.Size(); ++p) {
            if (profiles.Codings[p] >= PooledBelow)
                FCommon.push_back(p);
            else
                FPool.insert(FPool.end(), static_cast<std::size_t>(profiles.Codings[p]), p);
        }
    }

    void Draw(std::mt19937_64 &random, std::vector<int64_t> &counts) const
    {
        std::fill(counts.begin(), counts.end(), 0);
        int64_t left = FProfiles.AllCodings;
        int64_t remaining = left;
        const int64_t pooled =
            Binomial(remaining, static_cast<int64_t>(FPool.size()), left, random);
        remaining -= pooled;
        left -= static_cast<int64_t>(FPool.size());
        for (const std::size_t p : FCommon) {
            counts[p] = Binomial(remaining, FProfiles.Codings[p], left, random);
            remaining -= counts[p];
            left -= FProfiles.Codings[p];
        }
        if (pooled == 0)
            return;
        std::uniform_int_distribution<std::size_t> place(0, FPool.size() - 1);
        for (int64_t i = 0; i < pooled; ++i)
            ++counts[FPool[place(random)]];
    }

private:
    // A binomial draw costs about as much as drawing this many codings one by one.
    static constexpr int64_t PooledBelow = 10;

    // Of n draws among left codings, how many fall on these of them.
    static int64_t Binomial(int64_t n, int64_t these, int64_t left, std::mt19937_64 &random)
    {
        if (n == 0 || these == 0)
            return 0;
        if (these == left)
            return n;
        return boost::random::binomial_distribution<int64_t>(
            n, static_cast<double>(these) / static_cast<double>(left))(random);
    }

    const TProfiles &FProfiles;
    std::vector<std::size_t> FCommon;
    std::vector<std::size_t> FPool; // a profile once per coding of it
};

// Interpolated between neighbouring order statistics of sorted.
double Quantile(const std::vector<double> &sorted, double p)
{
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

// Efron's acceleration from the jackknife over codings, every profile weighted by its codings;
// a coding without which fewer than 2 categories remain gives no term.
double Acceleration(const TProfiles &profiles, const std::vector<TAlphas> &jackknife,
                    std::size_t metric)
{
    double mean = 0.0;
    double weights = 0.0;
    for (std::size_t p = 0; p < profiles.Size(); ++p) {
        if (std::isfinite(jackknife[p][metric])) {
            mean += static_cast<double>(profiles.Codings[p]) * jackknife[p][metric];
            weights += static_cast<double>(profiles.Codings[p]);
        }
    }
    mean /= weights;
    double squares = 0.0;
    double cubes = 0.0;
    for (std::size_t p = 0; p < profiles.Size(); ++p) {
        if (!std::isfinite(jackknife[p][metric]))
            continue;
        const double d = mean - jackknife[p][metric];
        squares += static_cast<double>(profiles.Codings[p]) * d * d;
        cubes += static_cast<double>(profiles.Codings[p]) * d * d * d;
    }
    return squares > 0.0 ? cubes / (6.0 * std::pow(squares, 1.5)) : 0.0;
}

// Efron's bias-corrected and accelerated percentiles: in simulated studies of 10 to 200
// codings they held alpha closer to their level than plain percentiles, which fell short by up
// to 6 points where the percentiles' distribution is skewed.
void SetInterval(std::vector<double> &alphas, double estimate, double acceleration,
                 const TAgreementOptions &options, TAgreementFigure &figure)
{
    if (alphas.size() < 2) {
        const TReason reason =
            options.BootstrapReplicates < 2 ? TReason::ar_NoBootstrap : TReason::ar_OneCategory;
        figure.SE = figure.Lower = figure.Upper = TAgreementValue::Undefined(reason);
        return;
    }
    std::sort(alphas.begin(), alphas.end());
    const auto replicates = static_cast<double>(alphas.size());
    double mean = 0.0;
    for (const double alpha : alphas)
        mean += alpha / replicates;
    double squares = 0.0;
    for (const double alpha : alphas)
        squares += (alpha - mean) * (alpha - mean);
    figure.SE = TAgreementValue::Of(std::sqrt(squares / (replicates - 1.0)));

    // The share of replicates below the estimate, ties counting half, kept off 0 and 1. A
    // replicate that equals the estimate but for rounding is a tie, or a table whose samples
    // repeat it would swing the correction on noise.
    const double noise = 1e-12 * std::max(1.0, std::fabs(estimate));
    const auto low = std::lower_bound(alphas.begin(), alphas.end(), estimate - noise);
    const auto high = std::upper_bound(low, alphas.end(), estimate + noise);
    const double below =
        static_cast<double>(low - alphas.begin()) + static_cast<double>(high - low) / 2.0;
    const double share = std::clamp(below / replicates, 0.5 / replicates, 1.0 - 0.5 / replicates);
    const boost::math::normal normal;
    const double bias = boost::math::quantile(normal, share);
    const double z = NormalQuantile(options.Confidence);
    const auto level = [&](double side) {
        const double shifted = bias + side * z;
        const double denominator = 1.0 - acceleration * shifted;
        // Past the pole of the correction the level is at its limit.
        if (denominator <= 0.0)
            return side > 0.0 ? 1.0 : 0.0;
        return boost::math::cdf(normal, bias + shifted / denominator);
    };
    figure.Lower = TAgreementValue::Of(Quantile(alphas, level(-1.0)));
    figure.Upper = TAgreementValue::Of(Quantile(alphas, level(1.0)));
}

} // namespace

void BootstrapKrippendorffAlphas(const TAgreementData &data, const TSquare &o,
                                 const TAlphaMetrics &active, const TAgreementOptions &options,
                                 TAgreementStatistics &statistics)
{
    if (options.BootstrapReplicates == 0) {
        for (std::size_t m = 0; m < Metrics; ++m) {
            TAgreementFigure &figure = statistics.KrippendorffAlpha[m];
            if (active[m])
                figure.SE = figure.Lower = figure.Upper =
                    TAgreementValue::Undefined(TReason::ar_NoBootstrap);
        }
        return;
    }
    const TProfiles profiles = GroupProfiles(data);
    TReplicates replicates(data, o, profiles, active);
    std::mt19937_64 random(options.BootstrapSeed);
    const TCodingSampler sampler(profiles);
    std::vector<int64_t> counts(profiles.Size());
    for (int32_t r = 0; r < options.BootstrapReplicates; ++r) {
        sampler.Draw(random, counts);
        replicates.Add(counts);
    }
    std::array<std::vector<double>, Metrics> alphas = replicates.Take();
    const std::vector<TAlphas> jackknife = replicates.LeaveOneOut();
    for (std::size_t m = 0; m < Metrics; ++m) {
        TAgreementFigure &figure = statistics.KrippendorffAlpha[m];
        if (active[m])
            SetInterval(alphas[m], figure.Estimate.Value, Acceleration(profiles, jackknife, m),
                        options, figure);
    }
}
