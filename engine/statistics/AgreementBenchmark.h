#pragma once

#include <array>
#include <cstddef>
#include <span>

// Gwet's (2014) benchmarking: the scales an agreement coefficient is read against, each a run of
// bands from the highest down, as irrCAC's landis.koch, fleiss and altman data give them.
enum class TBenchmarkScale
{
    bs_LandisKoch, // Landis and Koch (1977)
    bs_Fleiss,     // Fleiss (1981)
    bs_Altman      // Altman (1991)
};

inline constexpr std::array<TBenchmarkScale, 3> BenchmarkScales{
    TBenchmarkScale::bs_LandisKoch, TBenchmarkScale::bs_Fleiss, TBenchmarkScale::bs_Altman};
inline constexpr std::size_t MostBenchmarkBands = 6;
// The cumulative probability, from the highest band down, that a band must reach to be taken.
inline constexpr double BenchmarkLevel = 0.95;

struct TBenchmarkBand
{
    double Lower;
    double Upper;
};

// The scale's bands, the highest first.
std::span<const TBenchmarkBand> BenchmarkBands(TBenchmarkScale scale);

// One scale's reading of a coefficient: the probability of each band, the highest first, their
// running sums from it, and the first band whose running sum reaches BenchmarkLevel.
struct TScaleBenchmark
{
    std::array<double, MostBenchmarkBands> Probability{};
    std::array<double, MostBenchmarkBands> Cumulative{};
    std::size_t Band = 0;
};

using TBenchmarks = std::array<TScaleBenchmark, BenchmarkScales.size()>;

// The bands' probabilities under the normal distribution of the estimate with its standard error
// (se > 0), truncated to -1 to 1, on every scale.
TBenchmarks BenchmarkCoefficient(double estimate, double se);
