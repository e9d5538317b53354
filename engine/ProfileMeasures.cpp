#include "AgreementMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

// Gwet (2014), chapter on missing ratings, as his irrCAC computes it: the agreement is the mean
// over the codings with two scores or more of the share of their pairs of scores that agree; the
// chance agreement takes each category's share of every coding's scores, averaged over all
// codings with a score, so that a coding with one score still tells what raters choose. The
// variance is that of each coding's linearised share of the estimate, for a sampling fraction
// of 0.

namespace {

using TReason = TAgreementUndefinedReason;
constexpr std::size_t Weightings = AgreementWeightKinds.size();
using TByWeights = std::array<double, Weightings>;
constexpr std::size_t Unweighted = 0;

// visit(categories, counts, scores, codings) for every profile of the set: each pairable coding
// in order, then the codings with a single score by category.
template<class TVisit>
void ForEachProfile(const TAgreementData &data, TCodingSet set, TVisit &&visit)
{
    for (int32_t u = 0; u < data.PairableCodings(); ++u) {
        const auto p = static_cast<std::size_t>(u);
        if (set == TCodingSet::cs_Complete && data.ProfileComplete[p] == 0)
            continue;
        const auto begin = static_cast<std::size_t>(data.ProfileStart[p]);
        const auto end = static_cast<std::size_t>(data.ProfileStart[p + 1]);
        visit(std::span<const int32_t>(data.ProfileCategory.data() + begin, end - begin),
              std::span<const int32_t>(data.ProfileCount.data() + begin, end - begin),
              data.ProfileScores[p], 1.0);
    }
    if (set != TCodingSet::cs_Scored)
        return;
    static constexpr int32_t One = 1;
    for (std::size_t c = 0; c < data.SingleCodings.size(); ++c) {
        if (data.SingleCodings[c] == 0)
            continue;
        const auto category = static_cast<int32_t>(c);
        visit(std::span<const int32_t>(&category, 1), std::span<const int32_t>(&One, 1), 1,
              static_cast<double>(data.SingleCodings[c]));
    }
}

// The share of a coding's pairs of scores that agree, by each weighting; 0 for a single score.
TByWeights PairAgreement(std::span<const int32_t> categories, std::span<const int32_t> counts,
                         int32_t scores, int32_t q)
{
    TByWeights agreement{};
    if (scores < 2)
        return agreement;
    for (std::size_t w = 0; w < Weightings; ++w) {
        for (std::size_t a = 0; a < categories.size(); ++a) {
            double weighted = 0.0;
            for (std::size_t b = 0; b < categories.size(); ++b)
                weighted +=
                    AgreementWeight(AgreementWeightKinds[w], categories[a], categories[b], q) *
                    counts[b];
            agreement[w] += counts[a] * (weighted - 1.0);
        }
        agreement[w] /= scores * (scores - 1.0);
    }
    return agreement;
}

// What one set's profiles sum to.
struct TProfileSums
{
    double Codings = 0.0;
    double Pairable = 0.0;
    double AllAgree = 0.0;        // pairable codings in one category
    double PairWeight = 0.0;      // sum over pairable codings of 1 / (scores (scores - 1))
    TByWeights Agreement{};       // the mean pair agreement over the pairable codings
    std::vector<double> Shares;   // per category, its mean share of a coding's scores
    std::vector<double> Disagree; // per category, its disagreeing pairs over DisagreeScale
    double DisagreeScale = 0.0;
};

TProfileSums Sum(const TAgreementData &data, TCodingSet set)
{
    const int32_t q = data.Categories();
    TProfileSums sums;
    sums.Shares.assign(static_cast<std::size_t>(q), 0.0);
    sums.Disagree.assign(static_cast<std::size_t>(q), 0.0);
    // Counts are scaled to a coding of every rater's score, so that without gaps the sums are
    // whole numbers and the figures come out to the last digit as the textbook's order gives them.
    const double all = data.Raters;
    const double allPairs = all * (all - 1.0);
    ForEachProfile(data, set, [&](auto categories, auto counts, int32_t scores, double codings) {
        sums.Codings += codings;
        for (std::size_t a = 0; a < categories.size(); ++a)
            sums.Shares[static_cast<std::size_t>(categories[a])] +=
                codings * counts[a] * (all / scores);
        if (scores < 2)
            return;
        sums.Pairable += codings;
        sums.AllAgree += categories.size() == 1 ? codings : 0.0;
        const double pairs = scores * (scores - 1.0);
        sums.PairWeight += codings / pairs;
        const TByWeights agreement = PairAgreement(categories, counts, scores, q);
        for (std::size_t w = 0; w < Weightings; ++w)
            sums.Agreement[w] += codings * agreement[w];
        for (std::size_t a = 0; a < categories.size(); ++a)
            sums.Disagree[static_cast<std::size_t>(categories[a])] +=
                codings * counts[a] * (scores - counts[a]) * (allPairs / pairs);
    });
    for (double &agreement : sums.Agreement)
        agreement /= sums.Pairable;
    for (double &share : sums.Shares)
        share /= sums.Codings * all;
    sums.DisagreeScale = sums.Pairable * all * (all - 1.0);
    return sums;
}

// Gwet's linearised standard error of (pa - pe) / (1 - pe) with pair agreement w; chance(i)
// is coding i's share of the chance agreement, which the estimate's own is the mean of.
template<class TChance>
double LinearisedSE(const TAgreementData &data, TCodingSet set, const TProfileSums &sums,
                    std::size_t w, double estimate, double pe, TChance &&chance)
{
    const int32_t q = data.Categories();
    const double scale = sums.Codings / sums.Pairable;
    double squares = 0.0;
    ForEachProfile(data, set, [&](auto categories, auto counts, int32_t scores, double codings) {
        const double agreement = PairAgreement(categories, counts, scores, q)[w];
        const double share =
            scale * (agreement - (scores >= 2 ? pe : 0.0)) / (1.0 - pe) -
            2.0 * (1.0 - estimate) * (chance(categories, counts, scores) - pe) / (1.0 - pe);
        squares += codings * (share - estimate) * (share - estimate);
    });
    return std::sqrt(squares / (sums.Codings * (sums.Codings - 1.0)));
}

// A proportion from 0 to 1 without a test.
TAgreementFigure PercentFigure(double estimate, double se, double quantile)
{
    TAgreementFigure figure = UndefinedFigure(TReason::ar_NotApplicable, false);
    figure.Estimate = TAgreementValue::Of(estimate);
    figure.SE = TAgreementValue::Of(se);
    figure.Lower = TAgreementValue::Of(std::max(estimate - quantile * se, 0.0));
    figure.Upper = TAgreementValue::Of(std::min(estimate + quantile * se, 1.0));
    if (!figure.Estimate.Defined || !figure.SE.Defined)
        return UndefinedFigure(TReason::ar_NotFinite, false);
    return figure;
}

// The share of codings on which every score agrees, with Wilson's interval, which stays within
// 0 and 1 also where every coding agrees.
TAgreementFigure AllAgreeFigure(double agreeing, double n, double quantile)
{
    const double p = agreeing / n;
    const double z2 = quantile * quantile;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half =
        quantile / (1.0 + z2 / n) * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    TAgreementFigure figure = UndefinedFigure(TReason::ar_NotApplicable, false);
    figure.Estimate = TAgreementValue::Of(p);
    figure.SE = TAgreementValue::Of(std::sqrt(p * (1.0 - p) / n));
    figure.Lower = TAgreementValue::Of(std::max(centre - half, 0.0));
    figure.Upper = TAgreementValue::Of(std::min(centre + half, 1.0));
    return figure;
}

// The sums over pairs of raters within a coding that the variance of Fleiss, Nee and Landis
// (1979) takes, each coding's pairs counting for it: with gaps 2 sum 1 / (m_i (m_i - 1)) / n^2
// in the place of 2 / (n m (m - 1)).
double NullPairVariance(const TProfileSums &sums)
{
    return 2.0 * sums.PairWeight / (sums.Pairable * sums.Pairable);
}

// Fleiss (1971) overall with Gwet's standard error; the test, and the figures per category
// (1 - disagreement / (p q)), take the standard error of Fleiss, Nee and Landis (1979), which
// holds under chance agreement.
void ComputeFleiss(const TAgreementData &data, TCodingSet set, const TProfileSums &sums,
                   double quantile, TAgreementMeasures &measures)
{
    const auto q = static_cast<std::size_t>(data.Categories());
    double chance = 0.0;
    double sumPQ = 0.0;
    double sumPQQP = 0.0;
    for (const double p : sums.Shares) {
        chance += p * p;
        sumPQ += p * (1.0 - p);
        sumPQQP += p * (1.0 - p) * (1.0 - 2.0 * p);
    }
    const double nullVariance = NullPairVariance(sums);
    const double seCategory = std::sqrt(nullVariance);
    const TReason unused =
        set == TCodingSet::cs_Complete ? TReason::ar_CategoryUnused : TReason::ar_CategoryUnpaired;
    measures.FleissKappaPerCategory.assign(q, UndefinedFigure(unused));
    std::vector<bool> paired(q, false);
    ForEachProfile(data, set, [&](auto categories, auto, int32_t scores, double) {
        for (const int32_t c : categories)
            paired[static_cast<std::size_t>(c)] = paired[static_cast<std::size_t>(c)] || scores > 1;
    });
    for (std::size_t c = 0; c < q; ++c) {
        const double pc = sums.Shares[c];
        if (!paired[c])
            continue;
        if (pc >= 1.0) {
            measures.FleissKappaPerCategory[c] = UndefinedFigure(TReason::ar_OneCategory);
            continue;
        }
        const double kappa = 1.0 - sums.Disagree[c] / (sums.DisagreeScale * pc * (1.0 - pc));
        measures.FleissKappaPerCategory[c] = WaldFigure(kappa, seCategory, seCategory, quantile);
    }
    if (1.0 - chance <= NearOne) {
        measures.FleissKappa = UndefinedFigure(TReason::ar_OneCategory);
        return;
    }
    const double observed = sums.Agreement[Unweighted];
    const double kappa = (observed - chance) / (1.0 - chance);
    const double seNull =
        std::sqrt(nullVariance) * std::sqrt(std::max(sumPQ * sumPQ - sumPQQP, 0.0)) / sumPQ;
    const double se = LinearisedSE(
        data, set, sums, Unweighted, kappa, chance, [&](auto categories, auto counts, int32_t s) {
            double expected = 0.0;
            for (std::size_t a = 0; a < categories.size(); ++a)
                expected += counts[a] * sums.Shares[static_cast<std::size_t>(categories[a])];
            return expected / s;
        });
    measures.FleissKappa = WaldFigure(kappa, se, seNull, quantile);
}

// Gwet's AC1 (identity weights) and AC2: chance agreement from the categories' shares, times the
// mean weight of two different categories.
TAgreementFigure GwetCoefficient(const TAgreementData &data, TCodingSet set,
                                 const TProfileSums &sums, std::size_t w, double quantile)
{
    const int32_t q = data.Categories();
    if (q < 2)
        return UndefinedFigure(TReason::ar_OneCategory);
    double weightSum = 0.0;
    for (int32_t a = 0; a < q; ++a)
        for (int32_t b = 0; b < q; ++b)
            weightSum += AgreementWeight(AgreementWeightKinds[w], a, b, q);
    const double factor = weightSum / (q * (q - 1.0));
    double chance = 0.0;
    for (const double share : sums.Shares)
        chance += share * (1.0 - share);
    chance *= factor;
    if (1.0 - chance <= NearOne)
        return UndefinedFigure(TReason::ar_OneCategory);
    const double gamma = (sums.Agreement[w] - chance) / (1.0 - chance);
    const double se = LinearisedSE(
        data, set, sums, w, gamma, chance, [&](auto categories, auto counts, int32_t s) {
            double expected = 0.0;
            for (std::size_t a = 0; a < categories.size(); ++a)
                expected += counts[a] / static_cast<double>(s) *
                            (1.0 - sums.Shares[static_cast<std::size_t>(categories[a])]);
            return factor * expected;
        });
    return WaldFigure(gamma, se, se, quantile);
}

// Brennan and Prediger (1981): chance agreement 1 / q, as if every category were as likely.
TAgreementFigure BrennanPrediger(const TAgreementData &data, TCodingSet set,
                                 const TProfileSums &sums, double quantile)
{
    const double chance = 1.0 / data.Categories();
    if (1.0 - chance <= NearOne)
        return UndefinedFigure(TReason::ar_OneCategory);
    const double estimate = (sums.Agreement[Unweighted] - chance) / (1.0 - chance);
    const double se = LinearisedSE(data, set, sums, Unweighted, estimate, chance,
                                   [chance](auto, auto, int32_t) { return chance; });
    return WaldFigure(estimate, se, se, quantile);
}

} // namespace

void ComputeProfileMeasures(const TAgreementData &data, TCodingSet set, double confidence,
                            TAgreementMeasures &measures)
{
    const auto q = static_cast<std::size_t>(data.Categories());
    if (const TReason reason = SetReason(data, set); reason != TReason::ar_None) {
        measures.PercentAgreement = measures.PairwisePercentAgreement =
            UndefinedFigure(reason, false);
        measures.FleissKappa = measures.BrennanPrediger = measures.GwetAC1 =
            UndefinedFigure(reason);
        measures.FleissKappaPerCategory.assign(q, UndefinedFigure(reason));
        measures.GwetAC2.fill(UndefinedFigure(reason));
        return;
    }
    const TProfileSums sums = Sum(data, set);
    measures.PercentAgreement =
        AllAgreeFigure(sums.AllAgree, sums.Pairable, NormalQuantile(confidence));
    // Gwet, and irrCAC after him, bound these with Student's t on n - 1 df: with few codings the
    // normal quantile holds the level too rarely.
    const double student = StudentQuantile(confidence, sums.Codings - 1.0);
    const double pairwise = sums.Agreement[Unweighted];
    measures.PairwisePercentAgreement =
        PercentFigure(pairwise,
                      LinearisedSE(data, set, sums, Unweighted, pairwise, 0.0,
                                   [](auto, auto, int32_t) { return 0.0; }),
                      student);
    ComputeFleiss(data, set, sums, student, measures);
    measures.BrennanPrediger = BrennanPrediger(data, set, sums, student);
    measures.GwetAC1 = GwetCoefficient(data, set, sums, Unweighted, student);
    for (std::size_t w = 1; w < Weightings; ++w)
        measures.GwetAC2[w - 1] = GwetCoefficient(data, set, sums, w, student);
}
