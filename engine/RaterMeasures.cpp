/*
 * Computes the rater agreement figures of one coding set: Cohen's kappa for each weighting when
 * there are two raters, Conger's kappa over all raters, and each pair's kappa and percent
 * agreement together with Light's mean of them. ComputeRaterMeasures is the entry point. It marks
 * every figure undefined when the set has a reason against it. For two raters it fills Cohen's
 * figures first, then copies the unweighted one to Conger's and, through ComputePairs, to Light's.
 * TRaterView computes kappa for any subset of raters from per-rater shares, the observed and
 * chance agreement, and each row's linearised share. Tables without gaps use CompleteCohenKappa's
 * closed-form variances instead.
 */
#include "AgreementMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <span>
#include <vector>

// Conger (1980) generalises Cohen's kappa to many raters: chance agreement is the mean over pairs
// of raters of the agreement their own category shares would give by chance. Gwet (2014) takes
// each rater's shares from every coding the rater scored and the agreement from the codings with
// two scores or more; with two raters this is Cohen's kappa for tables with gaps. The variance
// linearises each coding's share of the estimate as irrCAC's conger.kappa.raw does.

namespace {

using TReason = TAgreementUndefinedReason;

// A chance-corrected kappa of some of the raters on the rows of a set that one of them scored.
struct TRaterKappa
{
    // Stays ar_None only when the estimate is defined; Compute sets another reason and returns
    // early, leaving Estimate and SE at 0.
    TReason Reason = TReason::ar_None;
    double Estimate = 0.0;
    double SE = 0.0;
    // Holds the mean only once two or more rows are pairable; ComputePairs reads it as percent
    // agreement even when chance agreement leaves kappa undefined.
    double Agreement = 0.0; // the mean pair agreement
    // Counted in Shares; it is the n of the variance, and less one it gives the Student degrees of
    // freedom that ComputeCohen uses.
    double Codings = 0.0;   // rows with a score of these raters
    // Per row of the set, (share - estimate) n_set / n: its linearised part of the estimate's
    // error on the scale of the whole set; 0 where these raters gave no score.
    std::vector<double> Influence;
};

// Kappa of the raters in FRaters over the given rows, unweighted or weighted; the data and the row
// list are held by reference and must outlive the view. Compute runs Shares, Agreement, Chance,
// ChanceParts and Part in that order, because each step reads the members the step before it
// fills.
class TRaterView
{
public:
    TRaterView(const TAgreementData &data, const std::vector<int32_t> &rows,
               std::vector<int32_t> raters, TAgreementWeights weights)
        : FData(data)
        , FRows(rows)
        , FRaters(std::move(raters))
        , FWeights(weights)
        , FCategories(data.Categories())
        , FScratch(static_cast<std::size_t>(FCategories), 0)
    {
    }

    // Rows with two or more scores give the observed agreement. With fewer than two such rows, or
    // with 1 - pe at most NearOne, the result carries only a reason. Passing influence asks for
    // the per-row parts that ComputePairs averages over the pairs.
    TRaterKappa Compute(bool influence)
    {
        TRaterKappa result;
        Shares(result);
        double pairable = 0.0;
        for (const int32_t row : FRows) {
            const auto coding = FData.Coding(row);
            if (Scores(coding) >= 2) {
                result.Agreement += Agreement(coding);
                pairable += 1.0;
            }
        }
        if (pairable < 2.0) {
            result.Reason = TReason::ar_TooFewPairable;
            return result;
        }
        result.Agreement /= pairable;
        const double pe = Chance();
        if (1.0 - pe <= NearOne) {
            result.Reason = TReason::ar_OneCategory;
            return result;
        }
        // Agreement 0.8 with pe 0.5 gives (0.8 - 0.5) / 0.5 = 0.6.
        const double kappa = result.Estimate = (result.Agreement - pe) / (1.0 - pe);
        // Must come after Chance and before the loop: Part reads FWeighted, and the loop reads
        // FParts and FAllParts, all filled here.
        ChanceParts();
        const double n = result.Codings;
        const double r = static_cast<double>(FRaters.size());
        double squares = 0.0;
        if (influence)
            result.Influence.assign(FRows.size(), 0.0);
        for (std::size_t j = 0; j < FRows.size(); ++j) {
            const auto coding = FData.Coding(FRows[j]);
            const int32_t scores = Scores(coding);
            // A row that no rater in this view scored lies outside the n codings, so it adds
            // nothing to squares and its influence stays 0.
            if (scores == 0)
                continue;
            // A row with a single score has no pair, so its agreement term is 0 and only the
            // chance term moves it.
            const double agreement = scores >= 2 ? Agreement(coding) - pe : 0.0;
            // The row's chance value starts from FAllParts, which equals r (r - 1) pe, and each
            // scoring rater g adds n / n_g (A_g,code - B_g). Over rows these additions cancel,
            // because rater g's codes average A_g to B_g, so the rows' chance values average to
            // pe.
            double chance = FAllParts;
            for (std::size_t g = 0; g < FRaters.size(); ++g) {
                const int16_t code = coding[static_cast<std::size_t>(FRaters[g])];
                if (code >= 0)
                    chance += n / FScored[g] * (Part(g, code) - FParts[g]);
            }
            chance /= r * (r - 1.0);
            // Over the n rows the first term sums to n kappa, since only pairable rows add to it
            // and they average to Agreement. The second term sums to 0. The shares therefore have
            // mean kappa, and squares is a sum of squared deviations.
            const double share = n / pairable * agreement / (1.0 - pe) -
                                 2.0 * (1.0 - kappa) * (chance - pe) / (1.0 - pe);
            squares += (share - kappa) * (share - kappa);
            if (influence)
                result.Influence[j] = static_cast<double>(FRows.size()) / n * (share - kappa);
        }
        // The variance of a mean of n linearised shares. Here n is at least 2, because every
        // pairable row is also a coding.
        result.SE = std::sqrt(squares / (n * (n - 1.0)));
        return result;
    }

private:
    // A negative code marks a rater who gave no score.
    int32_t Scores(std::span<const int16_t> coding) const
    {
        int32_t scores = 0;
        for (const int32_t g : FRaters)
            scores += coding[static_cast<std::size_t>(g)] >= 0 ? 1 : 0;
        return scores;
    }

    // The share of the coding's pairs of scores that agree.
    double Agreement(std::span<const int16_t> coding)
    {
        double agreeing = 0.0;
        int32_t scores = 0;
        // Counts each category's scores in FScratch and sums count (count - 1), the ordered pairs
        // that agree. FTouched lists the categories seen, so that only they are reset to 0 for the
        // next row. Codes 1, 1 and 2 give 2 agreeing of 3 x 2 ordered pairs, which is 1/3.
        if (FWeights == TAgreementWeights::aw_Unweighted) {
            FTouched.clear();
            for (const int32_t g : FRaters) {
                const int16_t code = coding[static_cast<std::size_t>(g)];
                if (code < 0)
                    continue;
                ++scores;
                if (FScratch[static_cast<std::size_t>(code)]++ == 0)
                    FTouched.push_back(code);
            }
            for (const int32_t c : FTouched) {
                const double count = FScratch[static_cast<std::size_t>(c)];
                agreeing += count * (count - 1.0);
                FScratch[static_cast<std::size_t>(c)] = 0;
            }
        } else {
            // Sums the weight of each ordered pair of different scoring raters, so each unordered
            // pair counts twice, matching the ordered-pair divisor.
            for (const int32_t g : FRaters) {
                const int16_t a = coding[static_cast<std::size_t>(g)];
                if (a < 0)
                    continue;
                ++scores;
                for (const int32_t h : FRaters) {
                    const int16_t b = coding[static_cast<std::size_t>(h)];
                    if (h != g && b >= 0)
                        agreeing += AgreementWeight(FWeights, a, b, FCategories);
                }
            }
        }
        // Compute calls this only for codings with two or more scores, so the divisor is positive.
        return agreeing / (scores * (scores - 1.0));
    }

    // Each rater's category shares over the rows the rater scored.
    void Shares(TRaterKappa &result)
    {
        // Counts codes per rater and category into FShares, and rows per rater into FScored. It
        // then turns the counts into shares of the rows each rater scored, so a rater's gaps do
        // not dilute their shares. FSum adds the raters' shares per category for Chance and Part.
        const auto q = static_cast<std::size_t>(FCategories);
        FShares.assign(FRaters.size() * q, 0.0);
        FScored.assign(FRaters.size(), 0.0);
        for (const int32_t row : FRows) {
            const auto coding = FData.Coding(row);
            int32_t scores = 0;
            for (std::size_t g = 0; g < FRaters.size(); ++g) {
                const int16_t code = coding[static_cast<std::size_t>(FRaters[g])];
                if (code < 0)
                    continue;
                ++scores;
                FShares[g * q + static_cast<std::size_t>(code)] += 1.0;
                FScored[g] += 1.0;
            }
            // A row counts once as a coding when any rater in the view scored it.
            result.Codings += scores > 0 ? 1.0 : 0.0;
        }
        FSum.assign(q, 0.0);
        for (std::size_t g = 0; g < FRaters.size(); ++g) {
            for (std::size_t k = 0; k < q; ++k) {
                FShares[g * q + k] /= FScored[g];
                FSum[k] += FShares[g * q + k];
            }
        }
    }

    double Weight(std::size_t k, std::size_t l) const
    {
        return AgreementWeight(FWeights, static_cast<int32_t>(k), static_cast<int32_t>(l),
                               FCategories);
    }

    // The mean over ordered pairs of different raters of sum_kl w_kl p_gk p_hl.
    double Chance() const
    {
        const auto q = static_cast<std::size_t>(FCategories);
        const double r = static_cast<double>(FRaters.size());
        double all = 0.0;
        double own = 0.0;
        // Unweighted, sum_k S_k^2 less each rater's own sum_k p_gk^2 leaves the products of
        // different raters' shares. Shares (0.5, 0.5) and (1, 0) give S = (1.5, 0.5), so 2.5 - 1.5
        // = 1.0, and over r (r - 1) = 2 that is pe 0.5.
        if (FWeights == TAgreementWeights::aw_Unweighted) {
            for (std::size_t k = 0; k < q; ++k)
                all += FSum[k] * FSum[k];
            for (const double share : FShares)
                own += share * share;
        } else {
            // The same identity with w_kl between the shares, at a cost of q^2 times the number of
            // raters.
            for (std::size_t k = 0; k < q; ++k)
                for (std::size_t l = 0; l < q; ++l) {
                    all += Weight(k, l) * FSum[k] * FSum[l];
                    for (std::size_t g = 0; g < FRaters.size(); ++g)
                        own += Weight(k, l) * FShares[g * q + k] * FShares[g * q + l];
                }
        }
        return (all - own) / (r * (r - 1.0));
    }

    // Rater g's chance agreement with the others on category l, A_gl = sum_k (S_k - p_gk) w_kl,
    // and its mean over g's shares, B_g.
    double Part(std::size_t g, int16_t l) const
    {
        const auto q = static_cast<std::size_t>(FCategories);
        const auto c = static_cast<std::size_t>(l);
        // Unweighted, w is the identity, so A_gl reduces to the other raters' summed shares of l.
        // The weighted case reads FWeighted, which is valid only after ChanceParts.
        if (FWeights == TAgreementWeights::aw_Unweighted)
            return FSum[c] - FShares[g * q + c];
        return FWeighted[g * q + c];
    }

    void ChanceParts()
    {
        const auto q = static_cast<std::size_t>(FCategories);
        // FWeighted must be filled before the FParts loop below, which reads it through Part.
        if (FWeights != TAgreementWeights::aw_Unweighted) {
            FWeighted.assign(FRaters.size() * q, 0.0);
            for (std::size_t g = 0; g < FRaters.size(); ++g)
                for (std::size_t l = 0; l < q; ++l)
                    for (std::size_t k = 0; k < q; ++k)
                        FWeighted[g * q + l] += (FSum[k] - FShares[g * q + k]) * Weight(k, l);
        }
        // FParts[g] is B_g. Their sum FAllParts equals all - own in Chance, that is r (r - 1) pe,
        // which Compute takes as every row's starting chance value.
        FParts.assign(FRaters.size(), 0.0);
        FAllParts = 0.0;
        for (std::size_t g = 0; g < FRaters.size(); ++g) {
            for (std::size_t l = 0; l < q; ++l)
                FParts[g] += Part(g, static_cast<int16_t>(l)) * FShares[g * q + l];
            FAllParts += FParts[g];
        }
    }

    const TAgreementData &FData;
    const std::vector<int32_t> &FRows;
    std::vector<int32_t> FRaters;
    TAgreementWeights FWeights;
    int32_t FCategories;
    // One counter per category, all zero between calls to Agreement.
    std::vector<int32_t> FScratch;
    // The categories counted in the current row.
    std::vector<int32_t> FTouched;
    std::vector<double> FShares; // rater by rater, category shares
    std::vector<double> FScored; // rows each rater scored
    std::vector<double> FSum;    // per category, the raters' shares summed
    // A_gl rater by rater, filled only when weighted.
    std::vector<double> FWeighted;
    // B_g per rater.
    std::vector<double> FParts;
    double FAllParts = 0.0;
};

// A reason from the view carries into an undefined figure; otherwise one SE serves both the
// interval and the test.
TAgreementFigure GwetFigure(const TRaterKappa &kappa, double quantile)
{
    if (kappa.Reason != TReason::ar_None)
        return UndefinedFigure(kappa.Reason);
    return WaldFigure(kappa.Estimate, kappa.SE, kappa.SE, quantile);
}

// Weighted kappa with the large-sample variances of Fleiss, Cohen and Everitt (1969), as irrCAC's
// kappa2.table: the interval uses the variance at the estimate, the test the variance under
// independence. Gwet's variance of a table without gaps is this one times n / (n - 1).
TAgreementFigure CompleteCohenKappa(const TAgreementData &data, const std::vector<int32_t> &rows,
                                    TAgreementWeights weights, double quantile)
{
    // Every row must hold two scores, because coding[0] and coding[1] index the joint proportions
    // directly; ComputeCohen comes here only without gaps.
    const auto q = static_cast<std::size_t>(data.Categories());
    const double n = static_cast<double>(rows.size());
    std::vector<double> p(q * q, 0.0);
    std::vector<double> marginRows(q, 0.0);
    std::vector<double> marginColumns(q, 0.0);
    for (const int32_t row : rows) {
        const auto coding = data.Coding(row);
        const auto a = static_cast<std::size_t>(coding[0]);
        const auto b = static_cast<std::size_t>(coding[1]);
        p[a * q + b] += 1.0 / n;
        marginRows[a] += 1.0 / n;
        marginColumns[b] += 1.0 / n;
    }
    const auto weight = [&](std::size_t i, std::size_t j) {
        return AgreementWeight(weights, static_cast<int32_t>(i), static_cast<int32_t>(j),
                               static_cast<int32_t>(q));
    };
    double observed = 0.0;
    double chance = 0.0;
    std::vector<double> rowWeight(q, 0.0);
    std::vector<double> columnWeight(q, 0.0);
    // rowWeight[i] averages w over the column margins, and columnWeight[j] averages it over the
    // row margins; unweighted, each reduces to the opposite margin of the same category.
    for (std::size_t i = 0; i < q; ++i) {
        for (std::size_t j = 0; j < q; ++j) {
            observed += weight(i, j) * p[i * q + j];
            chance += weight(i, j) * marginRows[i] * marginColumns[j];
            rowWeight[i] += marginColumns[j] * weight(i, j);
            columnWeight[j] += marginRows[i] * weight(i, j);
        }
    }
    if (1.0 - chance <= NearOne)
        return UndefinedFigure(TReason::ar_OneCategory);
    const double kappa = (observed - chance) / (1.0 - chance);
    double atEstimate = 0.0;
    double atNull = 0.0;
    for (std::size_t i = 0; i < q; ++i) {
        for (std::size_t j = 0; j < q; ++j) {
            const double margins = rowWeight[i] + columnWeight[j];
            // d scales the margins' weight means by 1 - kappa for the variance at the estimate. d0
            // is the same at kappa = 0 and is weighted by margin products for the variance under
            // independence.
            const double d = weight(i, j) - margins * (1.0 - kappa);
            atEstimate += p[i * q + j] * d * d;
            const double d0 = weight(i, j) - margins;
            atNull += marginRows[i] * marginColumns[j] * d0 * d0;
        }
    }
    const double scale = n * (1.0 - chance) * (1.0 - chance);
    // bias is the cell mean of d, since the sum of p_ij d_ij works out to kappa - pe (1 - kappa);
    // likewise the mean of d0 under independence is -pe, hence chance squared below.
    const double bias = kappa - chance * (1.0 - kappa);
    // Rounding can take a variance of exactly 0 (perfect agreement) just below it.
    const double variance = std::max(atEstimate - bias * bias, 0.0) / scale;
    const double varianceNull = std::max(atNull - chance * chance, 0.0) / scale;
    return WaldFigure(kappa, std::sqrt(variance), std::sqrt(varianceNull), quantile);
}

// Without gaps, Fleiss, Cohen and Everitt's figures, unchanged; with gaps Gwet's, whose test
// takes the same standard error as the interval.
void ComputeCohen(const TAgreementData &data, const std::vector<int32_t> &rows, double confidence,
                  TAgreementMeasures &measures)
{
    // A negative code for either rater in any row sends every weighting to Gwet's view.
    const bool gaps = std::any_of(rows.begin(), rows.end(), [&data](int32_t row) {
        const auto coding = data.Coding(row);
        return coding[0] < 0 || coding[1] < 0;
    });
    for (const TAgreementWeights weights : AgreementWeightKinds) {
        TAgreementFigure &figure = measures.CohenKappa[static_cast<std::size_t>(weights)];
        if (!gaps) {
            figure = CompleteCohenKappa(data, rows, weights, NormalQuantile(confidence));
            continue;
        }
        TRaterView view(data, rows, {0, 1}, weights);
        const TRaterKappa kappa = view.Compute(false);
        // Student's quantile on Codings - 1 degrees of freedom, counting the rows that at least
        // one of the two raters scored.
        figure = GwetFigure(kappa, StudentQuantile(confidence, kappa.Codings - 1.0));
    }
}

// Cohen's kappa and percent agreement of every pair of raters; Light's (1971) kappa is their
// mean, its variance that of the mean of the pairs' linearised shares.
void ComputePairs(const TAgreementData &data, const std::vector<int32_t> &rows, double quantile,
                  TAgreementMeasures &measures)
{
    // The matrices are r by r and symmetric, and their diagonal stays NotApplicable.
    const auto r = static_cast<std::size_t>(data.Raters);
    measures.PairwiseCohen.assign(r * r, TAgreementValue::Undefined(TReason::ar_NotApplicable));
    measures.PairwisePercent = measures.PairwiseCohen;
    measures.PairwiseReason = TReason::ar_None;
    std::vector<double> influence(rows.size(), 0.0);
    TReason lightReason = TReason::ar_None;
    double sum = 0.0;
    // Light's kappa averages all r (r - 1) / 2 pairs, so each pair's influence is divided by this
    // count. Any undefined pair makes Light's kappa undefined with the first such reason.
    const double pairs = static_cast<double>(r * (r - 1) / 2);
    for (std::size_t g = 0; g < r; ++g) {
        for (std::size_t h = g + 1; h < r; ++h) {
            TRaterView view(data, rows, {static_cast<int32_t>(g), static_cast<int32_t>(h)},
                            TAgreementWeights::aw_Unweighted);
            // Influence is needed only for three or more raters, because with two, Light's kappa
            // is the Cohen figure.
            const TRaterKappa kappa = view.Compute(r > 2);
            const TAgreementValue cohen = kappa.Reason == TReason::ar_None
                                              ? TAgreementValue::Of(kappa.Estimate)
                                              : TAgreementValue::Undefined(kappa.Reason);
            // Percent agreement stays defined when only kappa failed, as with one category,
            // because Agreement was already averaged by then.
            const TAgreementValue percent = kappa.Reason == TReason::ar_TooFewPairable
                                                ? TAgreementValue::Undefined(kappa.Reason)
                                                : TAgreementValue::Of(kappa.Agreement);
            measures.PairwiseCohen[g * r + h] = measures.PairwiseCohen[h * r + g] = cohen;
            measures.PairwisePercent[g * r + h] = measures.PairwisePercent[h * r + g] = percent;
            if (!cohen.Defined) {
                if (lightReason == TReason::ar_None)
                    lightReason = cohen.Reason;
                continue;
            }
            sum += kappa.Estimate;
            for (std::size_t j = 0; j < kappa.Influence.size(); ++j)
                influence[j] += kappa.Influence[j] / pairs;
        }
    }
    if (r == 2) {
        // Relies on ComputeCohen having already filled the unweighted Cohen figure.
        measures.LightKappa = measures.Cohen(TAgreementWeights::aw_Unweighted);
        return;
    }
    if (lightReason != TReason::ar_None) {
        measures.LightKappa = UndefinedFigure(lightReason);
        return;
    }
    const double n = static_cast<double>(rows.size());
    double squares = 0.0;
    for (const double share : influence)
        squares += share * share;
    // Here n is every row of the set, the scale the pairs' influences were put on.
    const double se = std::sqrt(squares / (n * (n - 1.0)));
    measures.LightKappa = WaldFigure(sum / pairs, se, se, quantile);
}

} // namespace

void ComputeRaterMeasures(const TAgreementData &data, TCodingSet set, double confidence,
                          TAgreementMeasures &measures)
{
    const TReason reason = SetReason(data, set);
    // PairwiseReason records too many raters even when the set itself has no reason; in that case
    // the pair matrices are left as they were.
    measures.PairwiseReason = data.Raters > MaxPairwiseRaters ? TReason::ar_TooManyRaters : reason;
    if (reason != TReason::ar_None) {
        measures.CohenKappa.fill(UndefinedFigure(reason));
        measures.CongerKappa = measures.LightKappa = UndefinedFigure(reason);
        return;
    }
    const std::vector<int32_t> rows = SetRows(data, set);
    // Conger's and Light's intervals use Student's quantile on the set's row count less one.
    const double student = StudentQuantile(confidence, static_cast<double>(rows.size()) - 1.0);
    if (data.Raters == 2) {
        ComputeCohen(data, rows, confidence, measures);
        measures.CongerKappa = measures.Cohen(TAgreementWeights::aw_Unweighted);
    } else {
        measures.CohenKappa.fill(UndefinedFigure(TReason::ar_NotTwoRaters));
        std::vector<int32_t> raters(static_cast<std::size_t>(data.Raters));
        // All raters 0 to Raters - 1 in one view give Conger's kappa.
        std::iota(raters.begin(), raters.end(), 0);
        TRaterView view(data, rows, std::move(raters), TAgreementWeights::aw_Unweighted);
        measures.CongerKappa = GwetFigure(view.Compute(false), student);
    }
    if (data.Raters > MaxPairwiseRaters) {
        measures.LightKappa = UndefinedFigure(TReason::ar_TooManyRaters);
        return;
    }
    ComputePairs(data, rows, student, measures);
}
