#include "ModifiedLargeSample.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>

namespace {

// The mean squares in the order MSC, MSR, MSE.
constexpr std::size_t Terms = 3;
using TTerms = std::array<double, Terms>;

// A bound of the combination is its estimate -/+ sqrt(V), V = sum over i, j of
// W[i][j] m_i m_j S_i S_j, m_i the magnitude of mean square i's coefficient.
using TWeights = std::array<TTerms, Terms>;

// MSC enters with a plus sign, MSE with a minus; MSR with a minus for r >= 0 ("above") and a
// plus below 0, which changes which constants each term takes.
struct TConstants
{
    TWeights LowerAbove{};
    TWeights UpperAbove{};
    TWeights LowerBelow{};
    TWeights UpperBelow{};
};

constexpr TTerms SignsAbove{1.0, -1.0, -1.0};
constexpr TTerms SignsBelow{1.0, 1.0, -1.0};

double ChiSquareBelow(double p, double df)
{
    return boost::math::quantile(boost::math::chi_squared_distribution<double>(df), p);
}

double ChiSquareAbove(double p, double df)
{
    return boost::math::quantile(
        boost::math::complement(boost::math::chi_squared_distribution<double>(df), p));
}

double FBelow(double p, double df1, double df2)
{
    return boost::math::quantile(boost::math::fisher_f_distribution<double>(df1, df2), p);
}

double FAbove(double p, double df1, double df2)
{
    return boost::math::quantile(
        boost::math::complement(boost::math::fisher_f_distribution<double>(df1, df2), p));
}

TWeights Weights(const TTerms &diagonal, double w01, double w02, double w12)
{
    TWeights w{};
    for (std::size_t i = 0; i < Terms; ++i)
        w[i][i] = diagonal[i];
    // Each cross constant multiplies its product once; the symmetric sum counts it twice.
    w[0][1] = w[1][0] = w01 / 2.0;
    w[0][2] = w[2][0] = w02 / 2.0;
    w[1][2] = w[2][1] = w12 / 2.0;
    return w;
}

bool AllFinite(const TWeights &w)
{
    return std::all_of(w.begin(), w.end(), [](const TTerms &row) {
        return std::all_of(row.begin(), row.end(), [](double x) { return std::isfinite(x); });
    });
}

// Ting et al.'s constants for one-sided bounds at level 1 - a: G for a term whose bound takes
// its lower confidence limit, H for its upper one, and the constants of each pair of terms.
std::optional<TConstants> ComputeConstants(double a, const TTerms &df)
{
    try {
        TTerms g{};
        TTerms h{};
        for (std::size_t i = 0; i < Terms; ++i) {
            g[i] = 1.0 - df[i] / ChiSquareAbove(a, df[i]);
            h[i] = df[i] / ChiSquareBelow(a, df[i]) - 1.0;
        }
        const auto plusMinusLower = [&](std::size_t q, std::size_t r) {
            const double f = FAbove(a, df[q], df[r]);
            return ((f - 1.0) * (f - 1.0) - g[q] * g[q] * f * f - h[r] * h[r]) / f;
        };
        const auto plusMinusUpper = [&](std::size_t q, std::size_t r) {
            const double f = FBelow(a, df[q], df[r]);
            return ((1.0 - f) * (1.0 - f) - h[q] * h[q] * f * f - g[r] * g[r]) / f;
        };
        // Two terms that both take their lower limits: plus terms of a lower bound, minus terms of
        // an upper one. With two such terms the divisor (their number - 1) is 1.
        const auto sameSide = [&](std::size_t q, std::size_t t) {
            const double pooled = df[q] + df[t];
            const double gp = 1.0 - pooled / ChiSquareAbove(a, pooled);
            return gp * gp * pooled * pooled / (df[q] * df[t]) - g[q] * g[q] * df[q] / df[t] -
                   g[t] * g[t] * df[t] / df[q];
        };
        TConstants c;
        c.LowerAbove = Weights({g[0] * g[0], h[1] * h[1], h[2] * h[2]}, plusMinusLower(0, 1),
                               plusMinusLower(0, 2), 0.0);
        c.UpperAbove = Weights({h[0] * h[0], g[1] * g[1], g[2] * g[2]}, plusMinusUpper(0, 1),
                               plusMinusUpper(0, 2), sameSide(1, 2));
        c.LowerBelow = Weights({g[0] * g[0], g[1] * g[1], h[2] * h[2]}, sameSide(0, 1),
                               plusMinusLower(0, 2), plusMinusLower(1, 2));
        c.UpperBelow = Weights({h[0] * h[0], h[1] * h[1], g[2] * g[2]}, 0.0, plusMinusUpper(0, 2),
                               plusMinusUpper(1, 2));
        for (const TWeights *w : {&c.LowerAbove, &c.UpperAbove, &c.LowerBelow, &c.UpperBelow}) {
            if (!AllFinite(*w))
                return std::nullopt;
        }
        return c;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The constants depend on the level and the df alone, so a batch of equally sized tables
// computes its fourteen quantiles once.
class TConstantsMemo
{
public:
    const std::optional<TConstants> &Get(double a, const TTerms &df)
    {
        for (const TEntry &entry : FEntries) {
            if (entry.Used && entry.A == a && entry.Df == df)
                return entry.Constants;
        }
        TEntry &slot = FEntries[FNext];
        FNext = (FNext + 1) % FEntries.size();
        slot = {true, a, df, ComputeConstants(a, df)};
        return slot.Constants;
    }

private:
    struct TEntry
    {
        bool Used = false;
        double A = 0.0;
        TTerms Df{};
        std::optional<TConstants> Constants;
    };
    std::array<TEntry, 8> FEntries{};
    std::size_t FNext = 0;
};

// gamma(r)^2 - V(r) = A r^2 + B r + C on one side of 0, with gamma(r) = sum of
// (At0_i + r Slope_i): where it is 0 and gamma has the bound's sign, the bound of gamma is 0.
struct TQuadratic
{
    double A = 0.0;
    double B = 0.0;
    double C = 0.0;
};

TQuadratic Criterion(const TWeights &w, const TTerms &signs, const TTerms &at0, const TTerms &slope)
{
    TTerms u{};
    TTerms v{};
    double gamma0 = 0.0;
    double gamma1 = 0.0;
    for (std::size_t i = 0; i < Terms; ++i) {
        u[i] = signs[i] * at0[i];
        v[i] = signs[i] * slope[i];
        gamma0 += at0[i];
        gamma1 += slope[i];
    }
    double uu = 0.0;
    double uv = 0.0;
    double vv = 0.0;
    for (std::size_t i = 0; i < Terms; ++i) {
        for (std::size_t j = 0; j < Terms; ++j) {
            uu += w[i][j] * u[i] * u[j];
            uv += w[i][j] * u[i] * v[j];
            vv += w[i][j] * v[i] * v[j];
        }
    }
    return {gamma1 * gamma1 - vv, 2.0 * (gamma0 * gamma1 - uv), gamma0 * gamma0 - uu};
}

struct TRoots
{
    int Count = 0;
    std::array<double, 2> Values{}; // rising
};

TRoots RootsWithin(const TQuadratic &q, double lo, double hi)
{
    TRoots roots;
    const auto keep = [&](double r) {
        if (std::isfinite(r) && r >= lo && r <= hi)
            roots.Values[static_cast<std::size_t>(roots.Count++)] = r;
    };
    if (q.A == 0.0) {
        if (q.B != 0.0)
            keep(-q.C / q.B);
        return roots;
    }
    const double discriminant = q.B * q.B - 4.0 * q.A * q.C;
    if (discriminant < 0.0)
        return roots;
    // The form without cancellation: one root from t / A, the other from C / t.
    const double t = -0.5 * (q.B + std::copysign(std::sqrt(discriminant), q.B));
    if (t == 0.0) {
        keep(0.0);
        return roots;
    }
    keep(t / q.A);
    keep(q.C / t);
    if (roots.Count == 2 && roots.Values[0] > roots.Values[1])
        std::swap(roots.Values[0], roots.Values[1]);
    return roots;
}

std::optional<double> Largest(const TRoots &roots)
{
    if (roots.Count == 0)
        return std::nullopt;
    return roots.Values[static_cast<std::size_t>(roots.Count - 1)];
}

std::optional<double> Smallest(const TRoots &roots)
{
    if (roots.Count == 0)
        return std::nullopt;
    return roots.Values[0];
}

} // namespace

std::optional<TModifiedLargeSampleBounds>
ModifiedLargeSampleBounds(double msc, double msr, double mse, double n, double k, double alpha)
{
    thread_local TConstantsMemo memo;
    const std::optional<TConstants> &constants =
        memo.Get(alpha / 2.0, {n - 1.0, k - 1.0, (n - 1.0) * (k - 1.0)});
    if (!constants)
        return std::nullopt;
    const double d = k - 1.0 - k / n;
    const TTerms at0{msc, 0.0, -mse};
    const TTerms slope{-msc, -k / n * msr, -d * mse};
    const double denominator = msc + k / n * msr + d * mse;
    if (!(denominator > 0.0))
        return std::nullopt;
    const double estimate = (msc - mse) / denominator;
    // Below -1/d the coefficient of MSE changes sign: no mean squares give such a ratio.
    const double floor = d > 0.0 ? -1.0 / d : -std::numeric_limits<double>::infinity();

    // The combination falls with r and is 0 at the estimate: the lower bound is the largest r
    // below it where the combination's lower bound reaches 0, the upper bound the smallest above.
    std::optional<double> lower;
    if (estimate > 0.0)
        lower = Largest(
            RootsWithin(Criterion(constants->LowerAbove, SignsAbove, at0, slope), 0.0, estimate));
    if (!lower)
        lower = Largest(RootsWithin(Criterion(constants->LowerBelow, SignsBelow, at0, slope), floor,
                                    std::min(estimate, 0.0)));
    std::optional<double> upper;
    if (estimate < 0.0)
        upper = Smallest(
            RootsWithin(Criterion(constants->UpperBelow, SignsBelow, at0, slope), estimate, 0.0));
    if (!upper)
        upper = Smallest(RootsWithin(Criterion(constants->UpperAbove, SignsAbove, at0, slope),
                                     std::max(estimate, 0.0), 1.0));
    return TModifiedLargeSampleBounds{lower.value_or(floor), upper.value_or(1.0)};
}
