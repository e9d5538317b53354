#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// What the bootstraps of the agreement measures share. Internal to the agreement units.

// How often each group of codings falls into a sample of as many codings as there are, drawn
// with replacement. A group of many codings takes one binomial draw conditional on the groups
// before it, which is the multinomial distribution at a cost that does not grow with the
// codings; the small groups' codings are pooled: one binomial draw for the pool, then a coding
// of the pool for each of its places, which is cheaper for them. Both are exact.
class TCodingSampler
{
public:
    // codings: per group, how many codings it holds.
    explicit TCodingSampler(const std::vector<int64_t> &codings);

    void Draw(std::mt19937_64 &random, std::vector<int64_t> &counts) const;

private:
    // A binomial draw costs about as much as drawing this many codings one by one.
    static constexpr int64_t PooledBelow = 10;

    const std::vector<int64_t> &FCodings;
    int64_t FAllCodings = 0;
    std::vector<std::size_t> FCommon;
    std::vector<std::size_t> FPool; // a group once per coding of it
};

// What the jackknife values of leaving one coding out tell a BCa interval, each value standing
// for as many codings as its weight says; NaN values give no term.
struct TJackknife
{
    double Acceleration = 0.0; // Efron's
    // Of the jackknife variance, by Satterthwaite's moments from the kurtosis of the values, at
    // most codings - 1: few where a few codings carry most of the variance, as a rare far
    // category does.
    double Degrees = 1.0;
};
TJackknife Jackknife(const std::vector<double> &jackknife, const std::vector<int64_t> &weights);

struct TBcaBounds
{
    double Lower = 0.0;
    double Upper = 0.0;
};

// Efron's bias-corrected and accelerated percentiles of the replicates (sorted in place) for
// the two-sided quantile given, 1.96 for the normal at 0.95. Needs 2 replicates or more.
TBcaBounds BcaBounds(std::vector<double> &replicates, double estimate, double acceleration,
                     double quantile);
