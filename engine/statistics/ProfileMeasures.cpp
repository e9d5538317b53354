#include "AgreementMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

// Gwet (2014), chapter on missing ratings, as his irrCAC computes it: the agreement is the mean
// over the codings with two scores or more of the share of their pairs of scores that agree; the
// chance agreement takes each category's share of every coding's scores, averaged over all
// codings with a score, so that a coding with one score still tells what raters choose. The
// variance is that of each coding's linearised share of the estimate, times 1 minus the
// sampling fraction where the population is finite.

namespace {

using TReason = TAgreementUndefinedReason;
constexpr std::size_t Fixed = AgreementWeightKinds.size();
// The chosen weights' place after the fixed ones; 0 where none are chosen.
constexpr std::size_t Chosen = Fixed;
using TByWeights = std::array<double, Fixed + 1>;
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

// The share of a coding's pairs of scores that agree by a weighting.
double PairShare(std::span<const int32_t> categories, std::span<const int32_t> counts,
                 int32_t scores, const TWeighting &weight)
{
    double agreement = 0.0;
    for (std::size_t a = 0; a < categories.size(); ++a) {
        double weighted = 0.0;
        for (std::size_t b = 0; b < categories.size(); ++b)
            weighted += weight(categories[a], categories[b]) * counts[b];
        agreement += counts[a] * (weighted - 1.0);
    }
    return agreement / (scores * (scores - 1.0));
}

// The share of a coding's pairs of scores that agree, by each weighting; 0 for a single score.
TByWeights PairAgreement(std::span<const int32_t> categories, std::span<const int32_t> counts,
                         int32_t scores, const TAgreementData &data)
{
    TByWeights agreement{};
    if (scores < 2)
        return agreement;
    for (std::size_t w = 0; w < Fixed; ++w)
        agreement[w] = PairShare(categories, counts, scores,
                                 TWeighting(AgreementWeightKinds[w], data.Categories()));
    if (!data.Chosen.Empty())
        agreement[Chosen] = PairShare(categories, counts, scores, TWeighting(data.Chosen));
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
    std::vector<TByWeights> PerProfile; // each profile's pair agreement, in the order visited
    double Correction = 1.0;            // of the standard errors, for a finite population
};

TProfileSums Sum(const TAgreementData &data, TCodingSet set)
{
    const auto q = static_cast<std::size_t>(data.Categories());
    TProfileSums sums;
    sums.Shares.assign(q, 0.0);
    sums.Disagree.assign(q, 0.0);
    // Counts are scaled to a coding of every rater's score, so that without gaps the sums are
    // whole numbers and the figures come out to the last digit as the textbook's order gives them.
    const double all = data.Raters;
    const double allPairs = all * (all - 1.0);
    ForEachProfile(data, set, [&](auto categories, auto counts, int32_t scores, double codings) {
        sums.Codings += codings;
        for (std::size_t a = 0; a < categories.size(); ++a)
            sums.Shares[static_cast<std::size_t>(categories[a])] +=
                codings * counts[a] * (all / scores);
        sums.PerProfile.push_back(PairAgreement(categories, counts, scores, data));
        if (scores < 2)
            return;
        sums.Pairable += codings;
        sums.AllAgree += categories.size() == 1 ? codings : 0.0;
        const double pairs = scores * (scores - 1.0);
        sums.PairWeight += codings / pairs;
        for (std::size_t w = 0; w <= Chosen; ++w)
            sums.Agreement[w] += codings * sums.PerProfile.back()[w];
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

// What a coding's share of a coefficient's chance agreement is: none (percent agreement), the
// fixed chance agreement (Brennan-Prediger), the mean share of the coding's scores' categories
// (Fleiss), that share through the chosen weights (Fleiss weighted), or the mean of their
// complements times the weights' factor (AC1, AC2).
enum class TChanceTerm
{
    ct_None,
    ct_Fixed,
    ct_Shares,
    ct_WeightedShares,
    ct_Complements
};

// A coefficient (pa - pe) / (1 - pe) with pair agreement by weighting Weighting, and the sum of
// squares of Gwet's linearised shares that its standard error comes from.
struct TCoefficient
{
    std::size_t Weighting = Unweighted;
    TChanceTerm Term = TChanceTerm::ct_None;
    double Factor = 1.0;
    double Estimate = 0.0;
    double Pe = 0.0;
    double Squares = 0.0;

    double SE(const TProfileSums &sums) const
    {
        return std::sqrt(Squares / (sums.Codings * (sums.Codings - 1.0))) * sums.Correction;
    }
};

// The squares of every coefficient's shares, in one pass over the profiles. weightedShares:
// per category, the chosen weights' sum over the categories' shares, where they are chosen.
void AddSquares(const TAgreementData &data, TCodingSet set, const TProfileSums &sums,
                const std::vector<double> &weightedShares,
                const std::vector<TCoefficient *> &coefficients)
{
    const double scale = sums.Codings / sums.Pairable;
    std::size_t visited = 0;
    ForEachProfile(data, set, [&](auto categories, auto counts, int32_t scores, double codings) {
        double shares = 0.0;
        double complements = 0.0;
        double weighted = 0.0;
        for (std::size_t a = 0; a < categories.size(); ++a) {
            const auto category = static_cast<std::size_t>(categories[a]);
            const double share = sums.Shares[category];
            shares += counts[a] * share;
            complements += counts[a] / static_cast<double>(scores) * (1.0 - share);
            if (!weightedShares.empty())
                weighted += counts[a] * weightedShares[category];
        }
        shares /= scores;
        weighted /= scores;
        const TByWeights &agreement = sums.PerProfile[visited++];
        for (TCoefficient *c : coefficients) {
            double chance = 0.0;
            switch (c->Term) {
            case TChanceTerm::ct_None:
                break;
            case TChanceTerm::ct_Fixed:
                chance = c->Pe;
                break;
            case TChanceTerm::ct_Shares:
                chance = shares;
                break;
            case TChanceTerm::ct_WeightedShares:
                chance = weighted;
                break;
            case TChanceTerm::ct_Complements:
                chance = c->Factor * complements;
                break;
            }
            const double pe = c->Pe;
            const double share =
                scale * (agreement[c->Weighting] - (scores >= 2 ? pe : 0.0)) / (1.0 - pe) -
                2.0 * (1.0 - c->Estimate) * (chance - pe) / (1.0 - pe);
            c->Squares += codings * (share - c->Estimate) * (share - c->Estimate);
        }
    });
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
// 0 and 1 also where every coding agrees. For a finite population n is taken as large as gives
// the corrected variance; a census leaves no interval around p.
TAgreementFigure AllAgreeFigure(double agreeing, double codings, double quantile, double correction)
{
    const double p = agreeing / codings;
    const double n = correction > 0.0 ? codings / (correction * correction)
                                      : std::numeric_limits<double>::infinity();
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

// Fleiss (1971) per category, 1 - disagreement / (p q), with the standard error of Fleiss, Nee
// and Landis (1979), which holds under chance agreement. Returns that error of the overall kappa.
double FleissPerCategory(const TAgreementData &data, TCodingSet set, const TProfileSums &sums,
                         double quantile, TAgreementMeasures &measures)
{
    const auto q = static_cast<std::size_t>(data.Categories());
    double sumPQ = 0.0;
    double sumPQQP = 0.0;
    for (const double p : sums.Shares) {
        sumPQ += p * (1.0 - p);
        sumPQQP += p * (1.0 - p) * (1.0 - 2.0 * p);
    }
    const double nullVariance = NullPairVariance(sums);
    const double seCategory = std::sqrt(nullVariance) * sums.Correction;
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
    return seCategory * std::sqrt(std::max(sumPQ * sumPQ - sumPQQP, 0.0)) / sumPQ;
}

// The sum of the weights over the number of pairs of different categories, which AC1's and
// AC2's chance agreement takes.
double WeightFactor(std::size_t w, int32_t q)
{
    double weightSum = 0.0;
    for (int32_t a = 0; a < q; ++a)
        for (int32_t b = 0; b < q; ++b)
            weightSum += AgreementWeight(AgreementWeightKinds[w], a, b, q);
    return weightSum / (q * (q - 1.0));
}

// Per category k, sum_l w_kl p_l over the categories' shares p: a coding's share of the
// weighted Fleiss' kappa's chance agreement (the weights are symmetric).
std::vector<double> WeightedShares(const TWeightMatrix &weights, const std::vector<double> &shares)
{
    const auto q = static_cast<int32_t>(shares.size());
    std::vector<double> result(shares.size(), 0.0);
    for (int32_t k = 0; k < q; ++k)
        for (int32_t l = 0; l < q; ++l)
            result[static_cast<std::size_t>(k)] +=
                weights(k, l) * shares[static_cast<std::size_t>(l)];
    return result;
}

// Sets a coefficient's estimate from its chance agreement; false where chance leaves nothing
// to correct for.
bool Chance(TCoefficient &coefficient, const TProfileSums &sums, double pe)
{
    coefficient.Pe = pe;
    if (1.0 - pe <= NearOne)
        return false;
    coefficient.Estimate = (sums.Agreement[coefficient.Weighting] - pe) / (1.0 - pe);
    return true;
}

} // namespace

void ComputeProfileMeasures(const TAgreementData &data, TCodingSet set, double confidence,
                            double correction, TAgreementMeasures &measures)
{
    const auto q = static_cast<std::size_t>(data.Categories());
    if (const TReason reason = SetReason(data, set); reason != TReason::ar_None) {
        measures.PercentAgreement = measures.PairwisePercentAgreement =
            UndefinedFigure(reason, false);
        measures.FleissKappa = measures.BrennanPrediger = measures.GwetAC1 =
            UndefinedFigure(reason);
        measures.FleissKappaPerCategory.assign(q, UndefinedFigure(reason));
        measures.GwetAC2.fill(UndefinedFigure(reason));
        if (measures.Weighted) {
            TWeightedMeasures &weighted = *measures.Weighted;
            weighted.PairwisePercentAgreement = UndefinedFigure(reason, false);
            weighted.FleissKappa = weighted.BrennanPrediger = weighted.GwetAC2 =
                UndefinedFigure(reason);
        }
        return;
    }
    TProfileSums sums = Sum(data, set);
    sums.Correction = correction;
    measures.PercentAgreement =
        AllAgreeFigure(sums.AllAgree, sums.Pairable, NormalQuantile(confidence), correction);
    // Gwet, and irrCAC after him, bound these with Student's t on n - 1 df: with few codings the
    // normal quantile holds the level too rarely.
    const double student = StudentQuantile(confidence, sums.Codings - 1.0);
    const int32_t categories = data.Categories();
    double sameCategory = 0.0;
    double differentCategory = 0.0;
    for (const double share : sums.Shares) {
        sameCategory += share * share;
        differentCategory += share * (1.0 - share);
    }

    // Brennan and Prediger (1981) take chance agreement 1 / q, as if every category were as
    // likely; Gwet's AC1 and AC2 (weighted) the categories' shares times the mean weight of two
    // different categories.
    TCoefficient pairwise;
    TCoefficient fleiss{Unweighted, TChanceTerm::ct_Shares};
    TCoefficient brennanPrediger{Unweighted, TChanceTerm::ct_Fixed};
    std::array<TCoefficient, Fixed> gwet{};
    Chance(pairwise, sums, 0.0);
    std::vector<TCoefficient *> defined{&pairwise};
    const bool fleissDefined = Chance(fleiss, sums, sameCategory);
    if (fleissDefined)
        defined.push_back(&fleiss);
    const bool bpDefined = Chance(brennanPrediger, sums, 1.0 / categories);
    if (bpDefined)
        defined.push_back(&brennanPrediger);
    std::array<bool, Fixed> gwetDefined{};
    for (std::size_t w = 0; w < Fixed; ++w) {
        gwet[w].Weighting = w;
        gwet[w].Term = TChanceTerm::ct_Complements;
        gwet[w].Factor = categories < 2 ? 0.0 : WeightFactor(w, categories);
        gwetDefined[w] =
            categories >= 2 && Chance(gwet[w], sums, gwet[w].Factor * differentCategory);
        if (gwetDefined[w])
            defined.push_back(&gwet[w]);
    }

    // The same coefficients with the chosen weights: irrCAC's weighted forms, Fleiss' kappa's
    // chance agreement sum_kl w_kl p_k p_l, Brennan-Prediger's the weights' sum over q^2.
    const bool chosen = measures.Weighted && !data.Chosen.Empty();
    TCoefficient weightedPercent{Chosen};
    TCoefficient weightedFleiss{Chosen, TChanceTerm::ct_WeightedShares};
    TCoefficient weightedBP{Chosen, TChanceTerm::ct_Fixed};
    TCoefficient weightedGwet{Chosen, TChanceTerm::ct_Complements};
    std::vector<double> weightedShares;
    bool weightedFleissDefined = false;
    bool weightedBPDefined = false;
    bool weightedGwetDefined = false;
    if (chosen) {
        weightedShares = WeightedShares(data.Chosen, sums.Shares);
        double weightedSame = 0.0;
        for (std::size_t k = 0; k < q; ++k)
            weightedSame += sums.Shares[k] * weightedShares[k];
        Chance(weightedPercent, sums, 0.0);
        defined.push_back(&weightedPercent);
        weightedFleissDefined = Chance(weightedFleiss, sums, weightedSame);
        if (weightedFleissDefined)
            defined.push_back(&weightedFleiss);
        const double allPairs = static_cast<double>(q) * static_cast<double>(q);
        weightedBPDefined = Chance(weightedBP, sums, data.Chosen.Sum() / allPairs);
        if (weightedBPDefined)
            defined.push_back(&weightedBP);
        weightedGwet.Factor =
            categories < 2 ? 0.0 : data.Chosen.Sum() / (categories * (categories - 1.0));
        weightedGwetDefined =
            categories >= 2 && Chance(weightedGwet, sums, weightedGwet.Factor * differentCategory);
        if (weightedGwetDefined)
            defined.push_back(&weightedGwet);
    }
    AddSquares(data, set, sums, weightedShares, defined);

    measures.PairwisePercentAgreement =
        PercentFigure(pairwise.Estimate, pairwise.SE(sums), student);
    const double fleissNull = FleissPerCategory(data, set, sums, student, measures);
    const TAgreementFigure oneCategory = UndefinedFigure(TReason::ar_OneCategory);
    measures.FleissKappa = fleissDefined
                               ? WaldFigure(fleiss.Estimate, fleiss.SE(sums), fleissNull, student)
                               : oneCategory;
    measures.BrennanPrediger = bpDefined
                                   ? WaldFigure(brennanPrediger.Estimate, brennanPrediger.SE(sums),
                                                brennanPrediger.SE(sums), student)
                                   : oneCategory;
    std::array<TAgreementFigure, Fixed> figures;
    for (std::size_t w = 0; w < Fixed; ++w)
        figures[w] = gwetDefined[w]
                         ? WaldFigure(gwet[w].Estimate, gwet[w].SE(sums), gwet[w].SE(sums), student)
                         : oneCategory;
    measures.GwetAC1 = figures[Unweighted];
    measures.GwetAC2 = {figures[1], figures[2]};
    if (!chosen)
        return;
    // The weighted Fleiss' kappa is tested with its own standard error, as irrCAC does.
    const auto gwetFigure = [&](const TCoefficient &c, bool isDefined) {
        return isDefined ? WaldFigure(c.Estimate, c.SE(sums), c.SE(sums), student) : oneCategory;
    };
    TWeightedMeasures &weighted = *measures.Weighted;
    weighted.PairwisePercentAgreement =
        PercentFigure(weightedPercent.Estimate, weightedPercent.SE(sums), student);
    weighted.FleissKappa = gwetFigure(weightedFleiss, weightedFleissDefined);
    weighted.BrennanPrediger = gwetFigure(weightedBP, weightedBPDefined);
    weighted.GwetAC2 = gwetFigure(weightedGwet, weightedGwetDefined);
}
