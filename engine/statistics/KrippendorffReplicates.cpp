/*
 * Produces bootstrap and leave-one-out replicates of Krippendorff's alpha without rebuilding
 * coincidences per sample. GroupProfiles merges codings with equal categories and counts into one
 * profile with a multiplicity, so a draw or a deletion is stated per profile. TReplicates fixes
 * each profile's observed disagreement for the metrics whose distances do not move with the
 * sample; Add turns a draw's counts into marginals, disagreements and an alpha, deferring the
 * ratio metric into batches that Take flushes. LeaveOneOut corrects the whole-sample sums of Whole
 * by one coding through Without and OrdinalWithout.
 */
#include "KrippendorffReplicates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t Metrics = KrippendorffMetrics.size();
constexpr auto Nominal = static_cast<std::size_t>(TKrippendorffMetric::km_Nominal);
constexpr auto Ordinal = static_cast<std::size_t>(TKrippendorffMetric::km_Ordinal);
constexpr auto Interval = static_cast<std::size_t>(TKrippendorffMetric::km_Interval);
constexpr auto Ratio = static_cast<std::size_t>(TKrippendorffMetric::km_Ratio);
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Twice the sum over all pairs of n values of their squared difference on x: the expected
// disagreement of the interval metric, and of the ordinal metric on mid-ranks.
double Spread(const std::vector<double> &n, const std::vector<double> &x, double values)
{
    // Equals the sum over ordered pairs c, k of n[c] n[k] (x[c] - x[k])^2 when values is the total
    // of n, so a common shift of x changes nothing. Example: n = {1, 1}, x = {0, 2}, values 2: 2 x
    // (2 x 4 - 4) = 8, two pairs of 4.
    double sum = 0.0;
    double squares = 0.0;
    for (std::size_t c = 0; c < x.size(); ++c) {
        sum += n[c] * x[c];
        squares += n[c] * x[c] * x[c];
    }
    return 2.0 * (values * squares - sum * sum);
}

} // namespace

TProfiles GroupProfiles(const TAgreementData &data, bool completeOnly)
{
    const auto begin = [&data](int32_t u) {
        return static_cast<std::ptrdiff_t>(data.ProfileStart[static_cast<std::size_t>(u)]);
    };
    const auto end = [&data](int32_t u) {
        return static_cast<std::ptrdiff_t>(data.ProfileStart[static_cast<std::size_t>(u) + 1]);
    };
    const auto category = data.ProfileCategory.begin();
    const auto count = data.ProfileCount.begin();
    // The map's key is a coding index, but hash and equal read that coding's category and count
    // sequence, so try_emplace finds any earlier coding with the same profile.
    const auto hash = [&](int32_t u) {
        uint64_t h = 1469598103934665603ull;
        for (auto a = begin(u); a < end(u); ++a) {
            h = (h ^ static_cast<uint64_t>(category[a])) * 1099511628211ull;
            h = (h ^ static_cast<uint64_t>(count[a])) * 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    };
    const auto equal = [&](int32_t u, int32_t v) {
        return std::equal(category + begin(u), category + end(u), category + begin(v),
                          category + end(v)) &&
               std::equal(count + begin(u), count + end(u), count + begin(v), count + end(v));
    };
    std::unordered_map<int32_t, int32_t, decltype(hash), decltype(equal)> index(64, hash, equal);
    TProfiles profiles;
    profiles.Start.push_back(0);
    for (int32_t u = 0; u < data.PairableCodings(); ++u) {
        if (completeOnly && data.ProfileComplete[static_cast<std::size_t>(u)] == 0)
            continue;
        // A new profile takes the next index and copies its entries; a repeat only raises the
        // multiplicity of the profile found.
        const auto [at, added] = index.try_emplace(u, static_cast<int32_t>(profiles.Size()));
        if (added) {
            for (auto a = begin(u); a < end(u); ++a) {
                profiles.Category.push_back(static_cast<std::size_t>(category[a]));
                profiles.Count.push_back(count[a]);
            }
            profiles.Start.push_back(profiles.Category.size());
            profiles.Scores.push_back(data.ProfileScores[static_cast<std::size_t>(u)]);
            // Profile p's entries lie in [Start[p], Start[p + 1]); Weight is the coincidence
            // weight 1 / (scores - 1).
            profiles.Weight.push_back(1.0 / (profiles.Scores.back() - 1.0));
            profiles.Codings.push_back(0);
        }
        ++profiles.Codings[static_cast<std::size_t>(at->second)];
        ++profiles.AllCodings;
    }
    return profiles;
}

TReplicates::TReplicates(const TAgreementData &data, const TSquare &o, const TProfiles &profiles,
                         const TAlphaMetrics &active)
    : FCoincidences(o)
    , FProfiles(profiles)
    , FActive(active)
    , FObserved(profiles.Size(), TAlphas{})
    , FMarginals(o.Size(), 0.0)
    , FMidRanks(o.Size())
{
    const std::size_t q = o.Size();
    FFull.assign(q, 0.0);
    for (std::size_t c = 0; c < q; ++c)
        for (std::size_t k = 0; k < q; ++k)
            FFull[c] += o(c, k);
    double values = 0.0;
    double sum = 0.0;
    for (std::size_t c = 0; c < q; ++c) {
        values += FFull[c];
        sum += FFull[c] * data.Values[c];
    }
    // Centred, so that the sums of squares of the interval metric lose no digits.
    FCentred.resize(q);
    // Centring on the marginal-weighted mean keeps Spread's sums small without changing them.
    for (std::size_t c = 0; c < q; ++c)
        FCentred[c] = data.Values[c] - sum / values;
    for (const TKrippendorffMetric metric : KrippendorffMetrics) {
        const auto m = static_cast<std::size_t>(metric);
        // Ordinal distances are mid-rank differences that move with each draw's marginals, so the
        // ordinal share is recomputed in Add instead.
        if (FActive[m] && m != Ordinal)
            FixDisagreements(m, Differences(metric, data.Values, FFull));
    }
    if (FActive[Ratio])
        FBatch.assign(q * BatchWidth, 0.0);
}

void TReplicates::Add(const std::vector<int64_t> &counts)
{
    // counts[p] is how many times profile p was drawn; the draw's marginals and observed
    // disagreement are the drawn profiles' sums.
    const std::size_t q = FMarginals.size();
    std::fill(FMarginals.begin(), FMarginals.end(), 0.0);
    TAlphas observed{};
    double values = 0.0;
    for (std::size_t p = 0; p < counts.size(); ++p) {
        if (counts[p] == 0)
            continue;
        const auto drawn = static_cast<double>(counts[p]);
        values += drawn * FProfiles.Scores[p];
        for (std::size_t a = FProfiles.Start[p]; a < FProfiles.Start[p + 1]; ++a)
            FMarginals[FProfiles.Category[a]] += drawn * FProfiles.Count[a];
        for (std::size_t m = 0; m < Metrics; ++m)
            observed[m] += drawn * FObserved[p][m];
    }
    // With fewer than two categories present every expected disagreement is 0, so the draw gives
    // no alpha.
    if (std::count_if(FMarginals.begin(), FMarginals.end(), [](double n) { return n > 0.0; }) < 2)
        return;
    TAlphas expected{};
    expected[Nominal] = values * values;
    for (const double n : FMarginals)
        expected[Nominal] -= n * n;
    expected[Interval] = Spread(FMarginals, FCentred, values);
    if (FActive[Ordinal]) {
        double below = 0.0;
        for (std::size_t c = 0; c < q; ++c) {
            // Mid-ranks of the draw, shifted by -values / 2; two mid-ranks differ by the ordinal
            // distance of Differences. Example: marginals {2, 1, 3} give 1, 2.5 and 4.5 before the
            // shift, and 4.5 - 1 = 3.5.
            FMidRanks[c] = below + FMarginals[c] / 2.0 - values / 2.0;
            below += FMarginals[c];
        }
        expected[Ordinal] = Spread(FMarginals, FMidRanks, values);
        observed[Ordinal] = OrdinalObserved(counts);
    }
    for (std::size_t m = 0; m < Metrics; ++m)
        if (FActive[m] && m != Ratio)
            Keep(m, values, observed[m], expected[m]);
    if (FActive[Ratio])
        Defer(values, observed[Ratio]);
}

std::array<std::vector<double>, Metrics> TReplicates::Take()
{
    // Deferred draws must be flushed first; each metric's vector holds only draws with finite
    // sums, so lengths may differ.
    FlushRatio();
    return std::move(FAlphas);
}

void TReplicates::FixDisagreements(std::size_t m, const std::vector<double> &delta)
{
    const std::size_t q = FFull.size();
    // A coding's share of observed disagreement; the diagonal uses the full count, which adds
    // nothing since delta is 0 there.
    for (std::size_t p = 0; p < FProfiles.Size(); ++p) {
        double disagreement = 0.0;
        for (std::size_t a = FProfiles.Start[p]; a < FProfiles.Start[p + 1]; ++a)
            for (std::size_t b = FProfiles.Start[p]; b < FProfiles.Start[p + 1]; ++b)
                disagreement += FProfiles.Count[a] * FProfiles.Count[b] *
                                delta[FProfiles.Category[a] * q + FProfiles.Category[b]];
        FObserved[p][m] = disagreement * FProfiles.Weight[p];
    }
    if (m == Ratio)
        FRatio = delta;
}

// Sums out of range leave no alpha, not a wrong one.
void TReplicates::Keep(std::size_t m, double values, double observed, double expected)
{
    if (std::isfinite(observed) && std::isfinite(expected))
        FAlphas[m].push_back(1.0 - (values - 1.0) * observed / expected);
}

// The spread of each drawn coding's mid-ranks, measured from its first category's.
double TReplicates::OrdinalObserved(const std::vector<int64_t> &counts) const
{
    double observed = 0.0;
    for (std::size_t p = 0; p < counts.size(); ++p) {
        if (counts[p] == 0)
            continue;
        const std::size_t first = FProfiles.Start[p];
        // Measuring from the first entry keeps the sums small; that entry sits at 0, so the loop
        // starts after it.
        const double origin = FMidRanks[FProfiles.Category[first]];
        double sum = 0.0;
        double squares = 0.0;
        for (std::size_t a = first + 1; a < FProfiles.Start[p + 1]; ++a) {
            const double x = FMidRanks[FProfiles.Category[a]] - origin;
            sum += FProfiles.Count[a] * x;
            squares += FProfiles.Count[a] * x * x;
        }
        const double spread = 2.0 * (FProfiles.Scores[p] * squares - sum * sum);
        observed += static_cast<double>(counts[p]) * FProfiles.Weight[p] * spread;
    }
    return observed;
}

void TReplicates::Defer(double values, double observed)
{
    for (std::size_t c = 0; c < FMarginals.size(); ++c)
        FBatch[c * BatchWidth + FDeferred.size()] = FMarginals[c];
    FDeferred.push_back({values, observed});
    if (FDeferred.size() == BatchWidth)
        FlushRatio();
}

void TReplicates::FlushRatio()
{
    if (FDeferred.empty())
        return;
    const std::size_t q = FMarginals.size();
    std::array<double, BatchWidth> expected{};
    // delta is symmetric with a zero diagonal, so n' delta n is twice the sum over k < c; row 0
    // has no such k.
    for (std::size_t c = 1; c < q; ++c) {
        const double *delta = &FRatio[c * q];
        // Eight replicates at a time, written out so that their sums stay in registers.
        for (std::size_t j = 0; j < FDeferred.size(); j += 8) {
            double sum0 = 0.0;
            double sum1 = 0.0;
            double sum2 = 0.0;
            double sum3 = 0.0;
            double sum4 = 0.0;
            double sum5 = 0.0;
            double sum6 = 0.0;
            double sum7 = 0.0;
            for (std::size_t k = 0; k < c; ++k) {
                const double d = delta[k];
                const double *n = &FBatch[k * BatchWidth + j];
                sum0 += d * n[0];
                sum1 += d * n[1];
                sum2 += d * n[2];
                sum3 += d * n[3];
                sum4 += d * n[4];
                sum5 += d * n[5];
                sum6 += d * n[6];
                sum7 += d * n[7];
            }
            // Columns past the deferred count go to slots of expected that the loop below never
            // reads.
            const double *n = &FBatch[c * BatchWidth + j];
            const double sums[] = {sum0, sum1, sum2, sum3, sum4, sum5, sum6, sum7};
            for (std::size_t i = 0; i < 8; ++i)
                expected[j + i] += 2.0 * n[i] * sums[i];
        }
    }
    for (std::size_t j = 0; j < FDeferred.size(); ++j) {
        const auto [values, observed] = FDeferred[j];
        Keep(Ratio, values, observed, expected[j]);
    }
    FDeferred.clear();
}

// Sums over all codings, and the ordinal metric's pieces that leaving one coding out changes
// only where its own categories lie.
struct TReplicates::TWhole
{
    double Values = 0.0;
    TAlphas Observed{};
    double Squares = 0.0;             // of the marginals
    double Sum = 0.0;                 // of the centred values
    double SumSquares = 0.0;          // of the centred values
    std::vector<double> RatioMargins; // the ratio differences times the marginals
    double RatioExpected = 0.0;
    // Ordinal: the mid-ranks m, the coincidences O times m, and m'Om.
    std::vector<double> MidRanks;
    std::vector<double> Weighted;
    double Quadratic = 0.0;
    // Ordinal: O summed over the categories from s on and from t on, (q + 1)^2 cells.
    std::vector<double> Tails;
    std::size_t Present = 0; // categories with values

    // Tails is (q + 1) x (q + 1) with row and column q at 0, so s + 1 and t + 1 stay in range.
    double Tail(std::size_t s, std::size_t t) const { return Tails[s * (MidRanks.size() + 1) + t]; }
};

TReplicates::TWhole TReplicates::Whole() const
{
    const std::size_t q = FFull.size();
    const TSquare &o = FCoincidences;
    TWhole whole;
    for (std::size_t c = 0; c < q; ++c) {
        whole.Values += FFull[c];
        whole.Squares += FFull[c] * FFull[c];
        whole.Sum += FFull[c] * FCentred[c];
        whole.SumSquares += FFull[c] * FCentred[c] * FCentred[c];
        whole.Present += FFull[c] > 0.0 ? 1 : 0;
    }
    // Each profile counts once per coding it stands for; the ordinal entry stays 0, as
    // FixDisagreements never sets it.
    for (std::size_t p = 0; p < FProfiles.Size(); ++p)
        for (std::size_t m = 0; m < Metrics; ++m)
            whole.Observed[m] += static_cast<double>(FProfiles.Codings[p]) * FObserved[p][m];
    if (FActive[Ratio]) {
        whole.RatioMargins.assign(q, 0.0);
        for (std::size_t c = 0; c < q; ++c)
            for (std::size_t k = 0; k < q; ++k)
                whole.RatioMargins[c] += FRatio[c * q + k] * FFull[k];
        for (std::size_t c = 0; c < q; ++c)
            whole.RatioExpected += FFull[c] * whole.RatioMargins[c];
    }
    if (!FActive[Ordinal])
        return whole;
    whole.MidRanks.resize(q);
    double below = 0.0;
    for (std::size_t c = 0; c < q; ++c) {
        whole.MidRanks[c] = below + FFull[c] / 2.0 - whole.Values / 2.0;
        below += FFull[c];
    }
    whole.Weighted.assign(q, 0.0);
    for (std::size_t c = 0; c < q; ++c)
        for (std::size_t k = 0; k < q; ++k)
            whole.Weighted[c] += o(c, k) * whole.MidRanks[k];
    for (std::size_t c = 0; c < q; ++c)
        whole.Quadratic += whole.MidRanks[c] * whole.Weighted[c];
    whole.Tails.assign((q + 1) * (q + 1), 0.0);
    const auto at = [q](std::size_t s, std::size_t t) {
        return s * (q + 1) + t;
    };
    // Tails(s, t) sums O(i, j) over i >= s, j >= t, by inclusion and exclusion from the last cell.
    // Example q = 2, O = {{1, 1}, {1, 0}}: Tails(1, 0) = 1, Tails(0, 1) = 1, Tails(0, 0) = 1 + 1 +
    // 1 - 0 = 3.
    for (std::size_t s = q; s-- > 0;)
        for (std::size_t t = q; t-- > 0;)
            whole.Tails[at(s, t)] = o(s, t) + whole.Tails[at(s + 1, t)] +
                                    whole.Tails[at(s, t + 1)] - whole.Tails[at(s + 1, t + 1)];
    return whole;
}

std::vector<TAlphas> TReplicates::LeaveOneOut() const
{
    const TWhole whole = Whole();
    std::vector<TAlphas> result(FProfiles.Size());
    std::vector<double> shifted(FFull.size());
    for (std::size_t p = 0; p < FProfiles.Size(); ++p) {
        result[p].fill(NotANumber);
        // One result per profile, as every coding of it gives the same. A category is lost when
        // its whole marginal is this coding's count; under two left, the alphas stay NaN.
        std::size_t lost = 0;
        for (std::size_t a = FProfiles.Start[p]; a < FProfiles.Start[p + 1]; ++a)
            lost += FFull[FProfiles.Category[a]] == FProfiles.Count[a] ? 1 : 0;
        if (whole.Present - lost >= 2)
            result[p] = Without(whole, p, shifted);
    }
    return result;
}

TAlphas TReplicates::Without(const TWhole &whole, std::size_t p, std::vector<double> &shifted) const
{
    const std::size_t q = FFull.size();
    const std::size_t begin = FProfiles.Start[p];
    const std::size_t end = FProfiles.Start[p + 1];
    const double values = whole.Values - FProfiles.Scores[p];
    TAlphas observed = whole.Observed;
    for (std::size_t m = 0; m < Metrics; ++m)
        observed[m] -= FObserved[p][m];
    TAlphas expected{};
    double squares = whole.Squares;
    double sum = whole.Sum;
    double sumSquares = whole.SumSquares;
    expected[Ratio] = whole.RatioExpected;
    for (std::size_t a = begin; a < end; ++a) {
        const std::size_t c = FProfiles.Category[a];
        const double n = FProfiles.Count[a];
        // (n_c - e_c)^2 - n_c^2 updates the sum of squared marginals for the nominal expected.
        squares += (FFull[c] - n) * (FFull[c] - n) - FFull[c] * FFull[c];
        sum -= n * FCentred[c];
        sumSquares -= n * FCentred[c] * FCentred[c];
        if (!FActive[Ratio])
            continue;
        // With e the coding's counts, (n - e)' delta (n - e) = n' delta n - 2 e' delta n + e'
        // delta e; RatioMargins holds delta n.
        expected[Ratio] -= 2.0 * n * whole.RatioMargins[c];
        for (std::size_t b = begin; b < end; ++b)
            expected[Ratio] += n * FProfiles.Count[b] * FRatio[c * q + FProfiles.Category[b]];
    }
    expected[Nominal] = values * values - squares;
    expected[Interval] = 2.0 * (values * sumSquares - sum * sum);
    if (FActive[Ordinal])
        OrdinalWithout(whole, p, shifted, observed[Ordinal], expected[Ordinal]);
    TAlphas alphas;
    alphas.fill(NotANumber);
    for (std::size_t m = 0; m < Metrics; ++m)
        if (FActive[m] && std::isfinite(observed[m]) && std::isfinite(expected[m]))
            alphas[m] = 1.0 - (values - 1.0) * observed[m] / expected[m];
    return alphas;
}

// Without the coding, every mid-rank m moves down by the coding's values below it and half of
// those in its own category: d = m' - m is a sum of halves of steps. The observed disagreement
// of all codings at m' needs m'Om' = m'Om + 2 d'Om + d'Od, and d'Od sums O over the steps'
// tails; the coding's own share is taken away after.
void TReplicates::OrdinalWithout(const TWhole &whole, std::size_t p, std::vector<double> &shifted,
                                 double &observed, double &expected) const
{
    const std::size_t q = FFull.size();
    const std::size_t begin = FProfiles.Start[p];
    const std::size_t end = FProfiles.Start[p + 1];
    double removed = 0.0;
    double values = 0.0;
    double sum = 0.0;
    double squares = 0.0;
    double cross = 0.0;
    double moved = 0.0;
    // The coding's entries must rise in category, as a only moves forward. Example: 1 value in
    // category 0 and 2 in category 2 move mid-ranks 0, 1 and 2 down by 1/2, 1 and 2.
    for (std::size_t c = 0, a = begin; c < q; ++c) {
        const double here = a < end && FProfiles.Category[a] == c ? FProfiles.Count[a++] : 0.0;
        const double m = shifted[c] = whole.MidRanks[c] - removed - here / 2.0;
        removed += here;
        const double left = FFull[c] - here;
        values += left;
        sum += left * m;
        squares += left * m * m;
        // cross builds d'Om with d = m' - m; moved weighs m'^2 by the full marginals, since every
        // coding, this one included, still sits at m'.
        cross += (m - whole.MidRanks[c]) * whole.Weighted[c];
        moved += FFull[c] * m * m;
    }
    expected = 2.0 * (values * squares - sum * sum);
    double tails = 0.0;
    // Each entry moves mid-ranks by a step of 1/2 at its category s and 1 above, so d'Od is
    // count_i count_j / 4 times the four tails at s or s + 1 and t or t + 1.
    for (std::size_t i = begin; i < end; ++i) {
        for (std::size_t j = begin; j < end; ++j) {
            const std::size_t s = FProfiles.Category[i];
            const std::size_t t = FProfiles.Category[j];
            tails += FProfiles.Count[i] * FProfiles.Count[j] *
                     (whole.Tail(s, t) + whole.Tail(s + 1, t) + whole.Tail(s, t + 1) +
                      whole.Tail(s + 1, t + 1)) /
                     4.0;
        }
    }
    // With O symmetric and row sums FFull, all codings' observed disagreement at m' is 2 moved - 2
    // m'Om'.
    const double quadratic = whole.Quadratic + 2.0 * cross + tails;
    double own = 0.0;
    double ownSum = 0.0;
    // The coding's own spread at m', as in OrdinalObserved, is weighted and taken away.
    const double origin = shifted[FProfiles.Category[begin]];
    for (std::size_t i = begin + 1; i < end; ++i) {
        const double x = shifted[FProfiles.Category[i]] - origin;
        ownSum += FProfiles.Count[i] * x;
        own += FProfiles.Count[i] * x * x;
    }
    const double ownSpread = 2.0 * (FProfiles.Scores[p] * own - ownSum * ownSum);
    observed = 2.0 * moved - 2.0 * quadratic - ownSpread * FProfiles.Weight[p];
}
