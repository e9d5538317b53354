#pragma once

#include <optional>

// Two-sided bounds of ICC(A,1) = (t1 - t3) / (t1 + (k/n) t2 + (k - 1 - k/n) t3), where t1, t2
// and t3 are the expected MSC, MSR and MSE on n - 1, k - 1 and (n - 1)(k - 1) df: the modified
// large-sample interval of Cappelleri and Ting (2003, Stat Med 22(11)). Each bound is the r at
// which the modified large-sample bound (Ting et al. 1990, J Stat Comput Simul 35) of
// (t1 - t3) - r (t1 + (k/n) t2 + (k - 1 - k/n) t3) is 0. Unlike McGraw and Wong's F with
// Satterthwaite's df it keeps the few df of MSR apart, which holds the level where raters
// differ and are few.
struct TModifiedLargeSampleBounds
{
    double Lower = 0.0;
    double Upper = 0.0;
};

// For n, k >= 2 and mean squares >= 0, not MSR and MSE both 0; alpha is 1 - the level. The bounds
// lie in [-1 / (k - 1 - k/n), 1], the range of the ratio over all mean squares (for n = k = 2
// unbounded below: Lower may then be -infinity). nullopt where a quantile cannot be computed.
std::optional<TModifiedLargeSampleBounds>
ModifiedLargeSampleBounds(double msc, double msr, double mse, double n, double k, double alpha);
