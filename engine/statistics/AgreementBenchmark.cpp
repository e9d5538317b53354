#include "AgreementBenchmark.h"

#include <cmath>
#include <numbers>

namespace {

constexpr TBenchmarkBand LandisKoch[] = {{0.8, 1.0}, {0.6, 0.8}, {0.4, 0.6},
                                         {0.2, 0.4}, {0.0, 0.2}, {-1.0, 0.0}};
constexpr TBenchmarkBand Fleiss[] = {{0.75, 1.0}, {0.4, 0.75}, {-1.0, 0.4}};
constexpr TBenchmarkBand Altman[] = {{0.8, 1.0}, {0.6, 0.8}, {0.4, 0.6}, {0.2, 0.4}, {-1.0, 0.2}};

// The standard normal probability between a and b, a < b, taken from the tail both lie in, so
// that a band far from the estimate keeps its few significant digits.
double NormalBetween(double a, double b)
{
    const double root = std::numbers::sqrt2;
    if (a > 0.0)
        return 0.5 * (std::erfc(a / root) - std::erfc(b / root));
    return 0.5 * (std::erfc(-b / root) - std::erfc(-a / root));
}

} // namespace

std::span<const TBenchmarkBand> BenchmarkBands(TBenchmarkScale scale)
{
    switch (scale) {
    case TBenchmarkScale::bs_Fleiss:
        return Fleiss;
    case TBenchmarkScale::bs_Altman:
        return Altman;
    case TBenchmarkScale::bs_LandisKoch:
        break;
    }
    return LandisKoch;
}

TBenchmarks BenchmarkCoefficient(double estimate, double se)
{
    // The coefficient lies in band [lower, upper] where (estimate - coefficient) / se lies
    // between (estimate - upper) / se and (estimate - lower) / se.
    const auto between = [&](double lower, double upper) {
        return NormalBetween((estimate - upper) / se, (estimate - lower) / se);
    };
    const double truncated = between(-1.0, 1.0);
    TBenchmarks result;
    for (std::size_t s = 0; s < BenchmarkScales.size(); ++s) {
        const std::span<const TBenchmarkBand> bands = BenchmarkBands(BenchmarkScales[s]);
        TScaleBenchmark &scale = result[s];
        // The lowest band ends every run, whatever rounding leaves of its sum.
        scale.Band = bands.size() - 1;
        bool reached = false;
        double sum = 0.0;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            scale.Probability[b] = between(bands[b].Lower, bands[b].Upper) / truncated;
            sum += scale.Probability[b];
            scale.Cumulative[b] = sum;
            if (!reached && sum >= BenchmarkLevel) {
                scale.Band = b;
                reached = true;
            }
        }
    }
    return result;
}
