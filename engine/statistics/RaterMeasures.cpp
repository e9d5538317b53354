#include "AgreementMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

// Conger (1980) generalises Cohen's kappa to many raters: chance agreement is the mean over pairs
// of raters of the agreement their own category shares would give by chance. Gwet (2014) takes
// each rater's shares from every coding the rater scored and the agreement from the codings with
// two scores or more; with two raters this is Cohen's kappa for tables with gaps. The variance
// linearises each coding's share of the estimate as irrCAC's conger.kappa.raw does.

namespace {

using TReason = TAgreementUndefinedReason;

// A chance-corrected kappa on the rows of a set that one of its raters scored.
struct TRaterKappa
{
    TReason Reason = TReason::ar_None;
    double Estimate = 0.0;
    double SE = 0.0;
    double Agreement = 0.0; // the mean pair agreement
    double Codings = 0.0;   // rows with a score of these raters
};

// x_i of Gwet's linearisation less the estimate: a coding's share of the estimate's error.
double Share(double agreement, bool pairable, double chance, double pe, double scale, double kappa)
{
    return scale * (agreement - (pairable ? pe : 0.0)) / (1.0 - pe) -
           2.0 * (1.0 - kappa) * (chance - pe) / (1.0 - pe) - kappa;
}

// Two raters' codings as the cells of their table, a missing score its own row or column: every
// term of Cohen's kappa with gaps and of its variance is a sum over the cells.
class TPairTable
{
public:
    TPairTable(const TAgreementData &data, const std::vector<int32_t> &rows, std::size_t g,
               std::size_t h, std::vector<int32_t> &index)
        : FCategories(data.Categories())
        , FCellOfRow(rows.size(), -1)
    {
        const auto side = static_cast<std::size_t>(FCategories) + 1;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const auto coding = data.Coding(rows[j]);
            if (coding[g] < 0 && coding[h] < 0)
                continue;
            const std::size_t key = static_cast<std::size_t>(coding[g] + 1) * side +
                                    static_cast<std::size_t>(coding[h] + 1);
            if (index[key] < 0) {
                index[key] = static_cast<int32_t>(FCells.size());
                FCells.push_back({coding[g], coding[h], 0.0});
            }
            FCellOfRow[j] = index[key];
            FCells[static_cast<std::size_t>(index[key])].Count += 1.0;
        }
        for (const TCell &cell : FCells)
            index[static_cast<std::size_t>(cell.Row + 1) * side +
                  static_cast<std::size_t>(cell.Column + 1)] = -1;
    }

    // From the counts of every cell, row by row of the first rater's categories (missing first).
    TPairTable(int32_t categories, std::span<const double> counts)
        : FCategories(categories)
    {
        const auto side = static_cast<std::size_t>(categories) + 1;
        for (std::size_t key = 0; key < counts.size(); ++key)
            if (counts[key] > 0.0)
                FCells.push_back({static_cast<int32_t>(key / side) - 1,
                                  static_cast<int32_t>(key % side) - 1, counts[key]});
    }

    // Whether some coding misses one of the two scores.
    bool Gaps() const
    {
        return std::any_of(FCells.begin(), FCells.end(),
                           [](const TCell &cell) { return cell.Row < 0 || cell.Column < 0; });
    }

    TRaterKappa Kappa(const TWeighting &weight)
    {
        const auto q = static_cast<std::size_t>(FCategories);
        std::vector<double> rows(q, 0.0);
        std::vector<double> columns(q, 0.0);
        double first = 0.0;
        double second = 0.0;
        double both = 0.0;
        TRaterKappa result;
        for (const TCell &cell : FCells) {
            result.Codings += cell.Count;
            if (cell.Row >= 0) {
                rows[static_cast<std::size_t>(cell.Row)] += cell.Count;
                first += cell.Count;
            }
            if (cell.Column >= 0) {
                columns[static_cast<std::size_t>(cell.Column)] += cell.Count;
                second += cell.Count;
            }
            if (cell.Row >= 0 && cell.Column >= 0) {
                both += cell.Count;
                result.Agreement += cell.Count * weight(cell.Row, cell.Column);
            }
        }
        if (both < 2.0) {
            result.Reason = TReason::ar_TooFewPairable;
            return result;
        }
        result.Agreement /= both;
        for (double &share : rows)
            share /= first;
        for (double &share : columns)
            share /= second;
        // Each category's chance agreement with the other rater's shares.
        std::vector<double> rowChance(q, 0.0);
        std::vector<double> columnChance(q, 0.0);
        double pe = 0.0;
        if (weight.Unweighted()) {
            rowChance = columns;
            columnChance = rows;
        } else {
            for (std::size_t k = 0; k < q; ++k) {
                for (std::size_t l = 0; l < q; ++l) {
                    const double w = weight(static_cast<int32_t>(k), static_cast<int32_t>(l));
                    rowChance[k] += w * columns[l];
                    columnChance[l] += w * rows[k];
                }
            }
        }
        for (std::size_t k = 0; k < q; ++k)
            pe += rows[k] * rowChance[k];
        if (1.0 - pe <= NearOne) {
            result.Reason = TReason::ar_OneCategory;
            return result;
        }
        const double kappa = result.Estimate = (result.Agreement - pe) / (1.0 - pe);
        const double n = result.Codings;
        double squares = 0.0;
        FShares.assign(FCells.size(), 0.0);
        for (std::size_t c = 0; c < FCells.size(); ++c) {
            const TCell &cell = FCells[c];
            const bool pairable = cell.Row >= 0 && cell.Column >= 0;
            double chance = 2.0 * pe;
            if (cell.Row >= 0)
                chance += n / first * (rowChance[static_cast<std::size_t>(cell.Row)] - pe);
            if (cell.Column >= 0)
                chance += n / second * (columnChance[static_cast<std::size_t>(cell.Column)] - pe);
            const double agreement = pairable ? weight(cell.Row, cell.Column) : 0.0;
            FShares[c] = Share(agreement, pairable, chance / 2.0, pe, n / both, kappa);
            squares += cell.Count * FShares[c] * FShares[c];
        }
        result.SE = std::sqrt(squares / (n * (n - 1.0)));
        return result;
    }

    // Adds each row's share of the last kappa's error, on the scale of all rows, to influence.
    void AddShares(double codings, double weight, std::vector<double> &influence) const
    {
        const double scale = static_cast<double>(FCellOfRow.size()) / codings * weight;
        for (std::size_t j = 0; j < FCellOfRow.size(); ++j)
            if (FCellOfRow[j] >= 0)
                influence[j] += scale * FShares[static_cast<std::size_t>(FCellOfRow[j])];
    }

    // Each cell's share of the last kappa's error times scale, at the cell's place in counts.
    void SharesByCell(double scale, std::span<double> shares) const
    {
        const auto side = static_cast<std::size_t>(FCategories) + 1;
        for (std::size_t c = 0; c < FCells.size(); ++c)
            shares[static_cast<std::size_t>(FCells[c].Row + 1) * side +
                   static_cast<std::size_t>(FCells[c].Column + 1)] = scale * FShares[c];
    }

private:
    struct TCell
    {
        int32_t Row; // category, -1 for a missing score
        int32_t Column;
        double Count;
    };

    int32_t FCategories;
    std::vector<TCell> FCells;
    std::vector<int32_t> FCellOfRow; // per row of the set, -1 without a score
    std::vector<double> FShares;     // per cell
};

// Conger's kappa of all raters on the rows of a set, unweighted or with the chosen weights. With
// weights w, chance agreement is the mean over ordered pairs of raters g, h of
// sum_kl w_kl p_gk p_hl, as irrCAC's conger.kappa.raw takes it.
class TRaterView
{
public:
    TRaterView(const TAgreementData &data, const std::vector<int32_t> &rows,
               const TWeightMatrix *weights = nullptr)
        : FData(data)
        , FRows(rows)
        , FRaters(static_cast<std::size_t>(data.Raters))
        , FCategories(static_cast<std::size_t>(data.Categories()))
        , FWeights(weights)
    {
    }

    TRaterKappa Compute()
    {
        TRaterKappa result;
        Shares(result);
        RowAgreements();
        double pairable = 0.0;
        for (const int32_t row : FRows) {
            if (FScores[static_cast<std::size_t>(row)] >= 2) {
                result.Agreement += FAgreement[static_cast<std::size_t>(row)];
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
        const double kappa = result.Estimate = (result.Agreement - pe) / (1.0 - pe);
        ChanceParts();
        const double n = result.Codings;
        const double r = static_cast<double>(FRaters);
        double squares = 0.0;
        for (const int32_t row : FRows) {
            const auto coding = FData.Coding(row);
            const int32_t scores = FScores[static_cast<std::size_t>(row)];
            const double agreement = FAgreement[static_cast<std::size_t>(row)];
            double chance = FAllParts;
            for (std::size_t g = 0; g < FRaters; ++g) {
                const int16_t code = coding[g];
                if (code >= 0)
                    chance += n / FScored[g] * (Part(g, code) - FParts[g]);
            }
            const double share =
                Share(agreement, scores >= 2, chance / (r * (r - 1.0)), pe, n / pairable, kappa);
            squares += share * share;
        }
        result.SE = std::sqrt(squares / (n * (n - 1.0)));
        return result;
    }

private:
    // Each row's scores and share of agreeing pairs of scores, from the codings' profiles; a row
    // outside them holds a single score.
    void RowAgreements()
    {
        const auto rows = static_cast<std::size_t>(FData.ScoredCodings());
        FScores.assign(rows, 1);
        FAgreement.assign(rows, 0.0);
        for (std::size_t u = 0; u < FData.ProfileScores.size(); ++u) {
            const auto row = static_cast<std::size_t>(FData.ProfileRow[u]);
            const double scores = FScores[row] = FData.ProfileScores[u];
            const auto begin = static_cast<std::size_t>(FData.ProfileStart[u]);
            const auto end = static_cast<std::size_t>(FData.ProfileStart[u + 1]);
            double agreeing = 0.0;
            for (std::size_t a = begin; a < end; ++a) {
                const double count = FData.ProfileCount[a];
                if (FWeights == nullptr) {
                    agreeing += count * (count - 1.0);
                    continue;
                }
                double weighted = 0.0;
                for (std::size_t b = begin; b < end; ++b)
                    weighted += (*FWeights)(FData.ProfileCategory[a], FData.ProfileCategory[b]) *
                                FData.ProfileCount[b];
                agreeing += count * (weighted - 1.0);
            }
            FAgreement[row] = agreeing / (scores * (scores - 1.0));
        }
    }

    // Each rater's category shares over the rows the rater scored.
    void Shares(TRaterKappa &result)
    {
        const std::size_t q = FCategories;
        FShares.assign(FRaters * q, 0.0);
        FScored.assign(FRaters, 0.0);
        for (const int32_t row : FRows) {
            const auto coding = FData.Coding(row);
            int32_t scores = 0;
            for (std::size_t g = 0; g < FRaters; ++g) {
                if (coding[g] < 0)
                    continue;
                ++scores;
                FShares[g * q + static_cast<std::size_t>(coding[g])] += 1.0;
                FScored[g] += 1.0;
            }
            result.Codings += scores > 0 ? 1.0 : 0.0;
        }
        FSum.assign(q, 0.0);
        for (std::size_t g = 0; g < FRaters; ++g) {
            for (std::size_t k = 0; k < q; ++k) {
                FShares[g * q + k] /= FScored[g];
                FSum[k] += FShares[g * q + k];
            }
        }
    }

    // The mean over ordered pairs of different raters of sum_k p_gk p_hk.
    double Chance() const
    {
        const double r = static_cast<double>(FRaters);
        if (FWeights != nullptr) {
            double all = 0.0;
            double own = 0.0;
            AddWeighted(FSum.data(), all);
            for (std::size_t g = 0; g < FRaters; ++g)
                AddWeighted(FShares.data() + g * FCategories, own);
            return (all - own) / (r * (r - 1.0));
        }
        double all = 0.0;
        double own = 0.0;
        for (const double sum : FSum)
            all += sum * sum;
        for (const double share : FShares)
            own += share * share;
        return (all - own) / (r * (r - 1.0));
    }

    // Adds x'Wx over the categories to sum term by term, as the unweighted sums add x_k x_k.
    void AddWeighted(const double *x, double &sum) const
    {
        for (std::size_t k = 0; k < FCategories; ++k) {
            double row = 0.0;
            for (std::size_t l = 0; l < FCategories; ++l)
                row += (*FWeights)(static_cast<int32_t>(k), static_cast<int32_t>(l)) * x[l];
            sum += x[k] * row;
        }
    }

    // Rater g's chance agreement with the others on category l, A_gl = S_l - p_gl; with weights
    // sum_k w_kl (S_k - p_gk).
    double Part(std::size_t g, int16_t l) const
    {
        const auto c = static_cast<std::size_t>(l);
        if (FWeights != nullptr)
            return FWeightedParts[g * FCategories + c];
        return FSum[c] - FShares[g * FCategories + c];
    }

    // B_g, the mean of A_gl over g's shares.
    void ChanceParts()
    {
        if (FWeights != nullptr) {
            FWeightedParts.assign(FRaters * FCategories, 0.0);
            for (std::size_t g = 0; g < FRaters; ++g)
                for (std::size_t l = 0; l < FCategories; ++l)
                    for (std::size_t k = 0; k < FCategories; ++k)
                        FWeightedParts[g * FCategories + l] +=
                            (*FWeights)(static_cast<int32_t>(k), static_cast<int32_t>(l)) *
                            (FSum[k] - FShares[g * FCategories + k]);
        }
        FParts.assign(FRaters, 0.0);
        FAllParts = 0.0;
        for (std::size_t g = 0; g < FRaters; ++g) {
            for (std::size_t l = 0; l < FCategories; ++l)
                FParts[g] += Part(g, static_cast<int16_t>(l)) * FShares[g * FCategories + l];
            FAllParts += FParts[g];
        }
    }

    const TAgreementData &FData;
    const std::vector<int32_t> &FRows;
    std::size_t FRaters;
    std::size_t FCategories;
    const TWeightMatrix *FWeights;
    std::vector<int32_t> FScores;   // per row of Codes
    std::vector<double> FAgreement; // per row of Codes
    std::vector<double> FShares;    // rater by rater, category shares
    std::vector<double> FScored;    // rows each rater scored
    std::vector<double> FSum;       // per category, the raters' shares summed
    std::vector<double> FParts;
    std::vector<double> FWeightedParts; // rater by rater, A_gl with weights
    double FAllParts = 0.0;
};

TAgreementFigure GwetFigure(const TRaterKappa &kappa, double quantile, double correction)
{
    if (kappa.Reason != TReason::ar_None)
        return UndefinedFigure(kappa.Reason);
    const double se = kappa.SE * correction;
    return WaldFigure(kappa.Estimate, se, se, quantile);
}

// Weighted kappa with the large-sample variances of Fleiss, Cohen and Everitt (1969), as irrCAC's
// kappa2.table: the interval uses the variance at the estimate, the test the variance under
// independence. Gwet's variance of a table without gaps is this one times n / (n - 1).
TAgreementFigure CompleteCohenKappa(const TAgreementData &data, const std::vector<int32_t> &rows,
                                    const TWeighting &weighting, double quantile, double correction)
{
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
        return weighting(static_cast<int32_t>(i), static_cast<int32_t>(j));
    };
    double observed = 0.0;
    double chance = 0.0;
    std::vector<double> rowWeight(q, 0.0);
    std::vector<double> columnWeight(q, 0.0);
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
            const double d = weight(i, j) - margins * (1.0 - kappa);
            atEstimate += p[i * q + j] * d * d;
            const double d0 = weight(i, j) - margins;
            atNull += marginRows[i] * marginColumns[j] * d0 * d0;
        }
    }
    const double scale = n * (1.0 - chance) * (1.0 - chance);
    const double bias = kappa - chance * (1.0 - kappa);
    // Rounding can take a variance of exactly 0 (perfect agreement) just below it.
    const double variance = std::max(atEstimate - bias * bias, 0.0) / scale;
    const double varianceNull = std::max(atNull - chance * chance, 0.0) / scale;
    return WaldFigure(kappa, std::sqrt(variance) * correction, std::sqrt(varianceNull) * correction,
                      quantile);
}

// Without gaps, Fleiss, Cohen and Everitt's figures, unchanged; with gaps Gwet's, whose test
// takes the same standard error as the interval.
void ComputeCohen(const TAgreementData &data, const std::vector<int32_t> &rows, double confidence,
                  double correction, TAgreementMeasures &measures)
{
    const auto side = static_cast<std::size_t>(data.Categories()) + 1;
    std::vector<int32_t> index(side * side, -1);
    TPairTable table(data, rows, 0, 1, index);
    const bool gaps = table.Gaps();
    const auto kappa = [&](const TWeighting &weighting) {
        if (!gaps)
            return CompleteCohenKappa(data, rows, weighting, NormalQuantile(confidence),
                                      correction);
        const TRaterKappa gwet = table.Kappa(weighting);
        return GwetFigure(gwet, StudentQuantile(confidence, gwet.Codings - 1.0), correction);
    };
    for (const TAgreementWeights weights : AgreementWeightKinds)
        measures.CohenKappa[static_cast<std::size_t>(weights)] =
            kappa(TWeighting(weights, data.Categories()));
    if (measures.Weighted && !data.Chosen.Empty())
        measures.Weighted->CohenKappa = kappa(TWeighting(data.Chosen));
}

// Every pair's cells at once, row by row, where they fit in this many counts: the rows are read
// once instead of once per pair.
constexpr std::size_t MostDenseCells = 1 << 20;

// Per pair of raters g < h in order, their cell of each row of the set: (first rater's category
// + 1) x (second's + 1), 0 standing for a missing score. visit(pair, cell) returns what the cell
// adds to the row's sum over its pairs, which store(row, sum) keeps.
template<class TVisit, class TStore>
void ForEachPairCell(const TAgreementData &data, const std::vector<int32_t> &rows, TVisit &&visit,
                     TStore &&store)
{
    const auto r = static_cast<std::size_t>(data.Raters);
    const auto side = static_cast<std::size_t>(data.Categories()) + 1;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const auto coding = data.Coding(rows[j]);
        std::size_t pair = 0;
        double sum = 0.0;
        for (std::size_t g = 0; g < r; ++g) {
            const auto row = static_cast<std::size_t>(coding[g] + 1) * side;
            for (std::size_t h = g + 1; h < r; ++h, ++pair)
                if (coding[g] >= 0 || coding[h] >= 0)
                    sum += visit(pair, row + static_cast<std::size_t>(coding[h] + 1));
        }
        store(j, sum);
    }
}

// Cohen's kappa and percent agreement of every pair of raters; Light's (1971) kappa is their
// mean, its variance that of the mean of the pairs' linearised shares.
void ComputePairs(const TAgreementData &data, const std::vector<int32_t> &rows, double quantile,
                  double correction, TAgreementMeasures &measures)
{
    const auto r = static_cast<std::size_t>(data.Raters);
    measures.PairwiseCohen.assign(r * r, TAgreementValue::Undefined(TReason::ar_NotApplicable));
    measures.PairwisePercent = measures.PairwiseCohen;
    measures.PairwiseReason = TReason::ar_None;
    const auto side = static_cast<std::size_t>(data.Categories()) + 1;
    const std::size_t pairCount = r * (r - 1) / 2;
    const bool dense = pairCount * side * side <= MostDenseCells;
    std::vector<double> cells(dense ? pairCount * side * side : 0, 0.0);
    if (dense)
        ForEachPairCell(
            data, rows,
            [&cells, side](std::size_t pair, std::size_t key) {
                cells[pair * side * side + key] += 1.0;
                return 0.0;
            },
            [](std::size_t, double) {});
    std::vector<int32_t> index(dense ? 0 : side * side, -1);
    std::vector<double> influence(rows.size(), 0.0);
    TReason lightReason = TReason::ar_None;
    double sum = 0.0;
    const double pairs = static_cast<double>(pairCount);
    std::size_t pair = 0;
    for (std::size_t g = 0; g < r; ++g) {
        for (std::size_t h = g + 1; h < r; ++h, ++pair) {
            const std::span<double> counts =
                dense ? std::span<double>(cells).subspan(pair * side * side, side * side)
                      : std::span<double>();
            TPairTable table =
                dense ? TPairTable(data.Categories(), counts) : TPairTable(data, rows, g, h, index);
            const TRaterKappa kappa =
                table.Kappa(TWeighting(TAgreementWeights::aw_Unweighted, data.Categories()));
            const TAgreementValue cohen = kappa.Reason == TReason::ar_None
                                              ? TAgreementValue::Of(kappa.Estimate)
                                              : TAgreementValue::Undefined(kappa.Reason);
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
            // On the scale of all rows, so that the pairs' shares add up row by row.
            const double scale = static_cast<double>(rows.size()) / kappa.Codings / pairs;
            if (r > 2 && dense)
                table.SharesByCell(scale, counts);
            else if (r > 2)
                table.AddShares(kappa.Codings, 1.0 / pairs, influence);
        }
    }
    if (r == 2) {
        measures.LightKappa = measures.Cohen(TAgreementWeights::aw_Unweighted);
        return;
    }
    if (lightReason != TReason::ar_None) {
        measures.LightKappa = UndefinedFigure(lightReason);
        return;
    }
    if (dense)
        ForEachPairCell(
            data, rows,
            [&cells, side](std::size_t cellPair, std::size_t key) {
                return cells[cellPair * side * side + key];
            },
            [&influence](std::size_t j, double share) { influence[j] = share; });
    const double n = static_cast<double>(rows.size());
    double squares = 0.0;
    for (const double share : influence)
        squares += share * share;
    const double se = std::sqrt(squares / (n * (n - 1.0))) * correction;
    measures.LightKappa = WaldFigure(sum / pairs, se, se, quantile);
}

} // namespace

void ComputeRaterMeasures(const TAgreementData &data, TCodingSet set, double confidence,
                          double correction, TAgreementMeasures &measures)
{
    const TReason reason = SetReason(data, set);
    measures.PairwiseReason = data.Raters > MaxPairwiseRaters ? TReason::ar_TooManyRaters : reason;
    const bool chosen = measures.Weighted && !data.Chosen.Empty();
    if (reason != TReason::ar_None) {
        measures.CohenKappa.fill(UndefinedFigure(reason));
        measures.CongerKappa = measures.LightKappa = UndefinedFigure(reason);
        if (measures.Weighted)
            measures.Weighted->CohenKappa = measures.Weighted->CongerKappa =
                UndefinedFigure(reason);
        return;
    }
    const std::vector<int32_t> rows = SetRows(data, set);
    const double student = StudentQuantile(confidence, static_cast<double>(rows.size()) - 1.0);
    if (data.Raters == 2) {
        ComputeCohen(data, rows, confidence, correction, measures);
        measures.CongerKappa = measures.Cohen(TAgreementWeights::aw_Unweighted);
        if (chosen)
            measures.Weighted->CongerKappa = measures.Weighted->CohenKappa;
    } else {
        measures.CohenKappa.fill(UndefinedFigure(TReason::ar_NotTwoRaters));
        TRaterView view(data, rows);
        measures.CongerKappa = GwetFigure(view.Compute(), student, correction);
        if (chosen) {
            measures.Weighted->CohenKappa = UndefinedFigure(TReason::ar_NotTwoRaters);
            TRaterView weighted(data, rows, &data.Chosen);
            measures.Weighted->CongerKappa = GwetFigure(weighted.Compute(), student, correction);
        }
    }
    if (data.Raters > MaxPairwiseRaters) {
        measures.LightKappa = UndefinedFigure(TReason::ar_TooManyRaters);
        return;
    }
    ComputePairs(data, rows, student, correction, measures);
}
