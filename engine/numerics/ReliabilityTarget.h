#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The reliability a study aims at, and how many raters reach it: one home for the report's
// required raters and the details' raters needed.
inline constexpr double TargetReliability = 0.8;

// Spearman-Brown's divisor for the mean of k raters; the caller decides what a zero means.
inline double SpearmanBrownDenominator(double k, double icc)
{
    return (k - 1) * icc + 1;
}

// Spearman-Brown: the reliability of the mean of k raters from the single-measure ICC.
inline double SpearmanBrown(double k, double icc)
{
    return k * icc / SpearmanBrownDenominator(k, icc);
}

// The number of raters, not yet whole, whose mean reaches target: Spearman-Brown solved for k.
inline double RatersForTarget(double icc, double target = TargetReliability)
{
    return target * (1 - icc) / ((1 - target) * icc);
}

// The report's required raters: rounded to the nearest whole number, ties to even, 0 below 1.
// The guard looks at the average-measure value, the formula at the single-measure one. A count
// beyond any integer is kept as it is: every double that large is already whole.
inline double RequiredRatersRounded(double icc, double iccm, double target = TargetReliability)
{
    constexpr double int64Limit = 9223372036854775808.0;
    if ((1 - target) * iccm <= 0)
        return 0;
    double raters = RatersForTarget(icc, target);
    if (std::fabs(raters) < int64Limit)
        raters = static_cast<double>(static_cast<int64_t>(std::nearbyint(raters)));
    return raters < 1 ? 0 : raters;
}

// The smallest whole number of raters that reaches the target (at least 1), from a positive,
// finite RatersForTarget. A quotient that is whole up to rounding noise is not rounded up past it.
inline double SmallestRatersReaching(double raters)
{
    return std::max(1.0, std::ceil(raters - raters * 1e-10));
}
