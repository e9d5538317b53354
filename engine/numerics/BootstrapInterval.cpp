#include "BootstrapInterval.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/random/binomial_distribution.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Of n draws among left codings, how many fall on these of them.
int64_t Binomial(int64_t n, int64_t these, int64_t left, std::mt19937_64 &random)
{
    if (n == 0 || these == 0)
        return 0;
    if (these == left)
        return n;
    return boost::random::binomial_distribution<int64_t>(n, static_cast<double>(these) /
                                                                static_cast<double>(left))(random);
}

// Interpolated between neighbouring order statistics of sorted.
double Quantile(const std::vector<double> &sorted, double p)
{
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

} // namespace

TCodingSampler::TCodingSampler(const std::vector<int64_t> &codings)
    : FCodings(codings)
{
    for (std::size_t g = 0; g < codings.size(); ++g) {
        FAllCodings += codings[g];
        if (codings[g] >= PooledBelow)
            FCommon.push_back(g);
        else
            FPool.insert(FPool.end(), static_cast<std::size_t>(codings[g]), g);
    }
}

void TCodingSampler::Draw(std::mt19937_64 &random, std::vector<int64_t> &counts) const
{
    std::fill(counts.begin(), counts.end(), 0);
    int64_t left = FAllCodings;
    int64_t remaining = left;
    const int64_t pooled = Binomial(remaining, static_cast<int64_t>(FPool.size()), left, random);
    remaining -= pooled;
    left -= static_cast<int64_t>(FPool.size());
    for (const std::size_t g : FCommon) {
        counts[g] = Binomial(remaining, FCodings[g], left, random);
        remaining -= counts[g];
        left -= FCodings[g];
    }
    if (pooled == 0)
        return;
    std::uniform_int_distribution<std::size_t> place(0, FPool.size() - 1);
    for (int64_t i = 0; i < pooled; ++i)
        ++counts[FPool[place(random)]];
}

TJackknife Jackknife(const std::vector<double> &jackknife, const std::vector<int64_t> &weights)
{
    double mean = 0.0;
    double all = 0.0;
    double codings = 0.0;
    for (std::size_t g = 0; g < jackknife.size(); ++g) {
        codings += static_cast<double>(weights[g]);
        if (std::isfinite(jackknife[g])) {
            mean += static_cast<double>(weights[g]) * jackknife[g];
            all += static_cast<double>(weights[g]);
        }
    }
    mean /= all;
    double squares = 0.0;
    double cubes = 0.0;
    for (std::size_t g = 0; g < jackknife.size(); ++g) {
        if (!std::isfinite(jackknife[g]))
            continue;
        const double d = mean - jackknife[g];
        squares += static_cast<double>(weights[g]) * d * d;
        cubes += static_cast<double>(weights[g]) * d * d * d;
    }
    // The variance of the squares about their mean: 2 / df is the squared coefficient of
    // variation of a variance on df degrees of freedom.
    double spread = 0.0;
    for (std::size_t g = 0; g < jackknife.size(); ++g) {
        if (!std::isfinite(jackknife[g]))
            continue;
        const double d = mean - jackknife[g];
        const double excess = d * d - squares / all;
        spread += static_cast<double>(weights[g]) * excess * excess;
    }
    TJackknife result;
    result.Acceleration = squares > 0.0 ? cubes / (6.0 * std::pow(squares, 1.5)) : 0.0;
    // A few values cannot show much kurtosis, so their degrees could exceed codings - 1; past
    // it, AC1's and AC2's intervals of 20 codings held their level in as few as 80.6% of
    // simulated studies (84.4% at codings - 1).
    const double most = std::max(codings - 1.0, 1.0);
    result.Degrees = spread > 0.0 ? std::clamp(2.0 * squares * squares / spread, 1.0, most) : most;
    return result;
}

TBcaBounds BcaBounds(std::vector<double> &replicates, double estimate, double acceleration,
                     double quantile)
{
    std::sort(replicates.begin(), replicates.end());
    const auto count = static_cast<double>(replicates.size());
    // The share of replicates below the estimate, ties counting half, kept off 0 and 1. A
    // replicate that equals the estimate but for rounding is a tie, or a table whose samples
    // repeat it would swing the correction on noise.
    const double noise = 1e-12 * std::max(1.0, std::fabs(estimate));
    const auto low = std::lower_bound(replicates.begin(), replicates.end(), estimate - noise);
    const auto high = std::upper_bound(low, replicates.end(), estimate + noise);
    const double below =
        static_cast<double>(low - replicates.begin()) + static_cast<double>(high - low) / 2.0;
    const double share = std::clamp(below / count, 0.5 / count, 1.0 - 0.5 / count);
    const boost::math::normal normal;
    const double bias = boost::math::quantile(normal, share);
    const auto level = [&](double side) {
        const double shifted = bias + side * quantile;
        const double denominator = 1.0 - acceleration * shifted;
        // Past the pole of the correction the level is at its limit.
        if (denominator <= 0.0)
            return side > 0.0 ? 1.0 : 0.0;
        return boost::math::cdf(normal, bias + shifted / denominator);
    };
    return {Quantile(replicates, level(-1.0)), Quantile(replicates, level(1.0))};
}
