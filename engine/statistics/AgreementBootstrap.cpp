#include "AgreementBootstrap.h"

#include "BootstrapInterval.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// Bootstrap intervals of the measures on the complete codings. In simulated studies of 50 to 200
// codings the Wald intervals held the weighted kappas and AC2 in as few as 84% of studies: their
// estimates are skewed where rare categories lie far apart, which a symmetric interval ignores.
// BCa percentiles follow the skew; taken at Student's t rather than the normal quantile they
// also make up for a bootstrap's narrowness with few codings. The jackknife's degrees of
// freedom count how few: where a rare far category's codings carry the variance they are fewer
// than n - 1 (the quadratic kappa's lowest coverage at 50 codings rose from 91.2% to 92.4%).

namespace {

using TReason = TAgreementUndefinedReason;

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t Fixed = AgreementWeightKinds.size();
// The fixed kappas, then that of the chosen weights, NaN where none are chosen.
constexpr std::size_t Kappas = Fixed + 1;
constexpr std::size_t ChosenKappa = Fixed;

// 1 - kappa is a disagreement over its chance value; NaN where chance leaves none to correct.
double Kappa(double observed, double chance)
{
    return 1.0 - chance <= NearOne ? NotANumber : (observed - chance) / (1.0 - chance);
}

// Cohen's kappas on the two raters' table, a missing score its own row or column: a sample of
// codings is told by how often it draws each occupied cell. The agreement is that of the cells
// both scored; chance disagreement sum_ij d_ij r_i c_j / (n_1 n_2), d = 1 - weight, takes each
// rater's margin over the codings the rater scored and, for the fixed weights, the margins'
// moments by rank, so a sample costs its cells and categories, not their square; the chosen
// weights cost the categories times those the other margin holds.
class TCohenTable
{
public:
    TCohenTable(const TAgreementData &data, const std::vector<int32_t> &rows)
        : FCategories(data.Categories())
        , FChosen(data.Chosen.Empty() ? nullptr : &data.Chosen)
    {
        // Shifted by one, so that a missing score is 0 and the cells keep the order of codes.
        const int64_t side = FCategories + 1;
        std::vector<int64_t> keys;
        keys.reserve(rows.size());
        for (const int32_t row : rows) {
            const auto coding = data.Coding(row);
            keys.push_back((coding[0] + 1) * side + coding[1] + 1);
        }
        std::sort(keys.begin(), keys.end());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i == 0 || keys[i] != keys[i - 1]) {
                FRow.push_back(static_cast<int32_t>(keys[i] / side) - 1);
                FColumn.push_back(static_cast<int32_t>(keys[i] % side) - 1);
                Codings.push_back(0);
            }
            ++Codings.back();
        }
        for (std::size_t w = 0; w < Kappas; ++w) {
            FWeight[w].resize(Codings.size());
            for (std::size_t g = 0; g < Codings.size(); ++g)
                FWeight[w][g] = Both(g) && Weighs(w) ? Weighting(w)(FRow[g], FColumn[g]) : 0.0;
        }
    }

    std::vector<int64_t> Codings; // per occupied cell

    // The three kappas of a sample drawing cell g counts[g] times.
    std::array<double, Kappas> Sample(const std::vector<int64_t> &counts)
    {
        std::array<double, Kappas> agreeing{};
        const TMargins n = Margins(counts, agreeing);
        const std::array<double, Kappas> apart = Disagreements(n);
        // As for the estimate, fewer than 2 codings both scored give no kappa.
        std::array<double, Kappas> kappas;
        kappas.fill(NotANumber);
        if (n.Both < 2.0)
            return kappas;
        for (std::size_t w = 0; w < Kappas; ++w)
            if (Weighs(w))
                kappas[w] = Kappa(agreeing[w] / n.Both, 1.0 - apart[w] / (n.Rows * n.Columns));
        return kappas;
    }

    // Per occupied cell, the kappas without one of its codings.
    std::array<std::vector<double>, Kappas> LeaveOneOut()
    {
        const auto q = static_cast<std::size_t>(FCategories);
        std::array<double, Kappas> agreeing{};
        const TMargins n = Margins(Codings, agreeing);
        const std::array<double, Kappas> apart = Disagreements(n);
        std::array<std::vector<double>, Kappas> result;
        for (std::size_t w = 0; w < Kappas; ++w) {
            if (!Weighs(w))
                continue;
            // Each row's and column's disagreement with the other margin: taking a coding of
            // cell (a, b) away removes row a's and column b's and gives back d_ab counted twice.
            std::vector<double> rowApart(q);
            std::vector<double> columnApart(q);
            MarginDisagreements(w, FColumns, rowApart);
            MarginDisagreements(w, FRows, columnApart);
            result[w].resize(Codings.size());
            for (std::size_t g = 0; g < Codings.size(); ++g) {
                const bool row = FRow[g] >= 0;
                const bool column = FColumn[g] >= 0;
                double without = apart[w];
                if (row)
                    without -= rowApart[static_cast<std::size_t>(FRow[g])];
                if (column)
                    without -= columnApart[static_cast<std::size_t>(FColumn[g])];
                if (row && column)
                    without += 1.0 - FWeight[w][g];
                const double both = n.Both - (row && column ? 1.0 : 0.0);
                result[w][g] = Kappa((agreeing[w] - FWeight[w][g]) / both,
                                     1.0 - without / ((n.Rows - (row ? 1.0 : 0.0)) *
                                                      (n.Columns - (column ? 1.0 : 0.0))));
            }
        }
        return result;
    }

private:
    struct TMargins
    {
        double Rows = 0.0;    // codings the first rater scored
        double Columns = 0.0; // codings the second rater scored
        double Both = 0.0;
    };

    bool Both(std::size_t g) const { return FRow[g] >= 0 && FColumn[g] >= 0; }
    bool Weighs(std::size_t w) const { return w < Fixed || FChosen != nullptr; }
    TWeighting Weighting(std::size_t w) const
    {
        return w < Fixed ? TWeighting(AgreementWeightKinds[w], FCategories) : TWeighting(*FChosen);
    }

    // Fills the margins of a sample; returns its sizes and adds its weighted agreements.
    TMargins Margins(const std::vector<int64_t> &counts, std::array<double, Kappas> &agreeing)
    {
        const auto q = static_cast<std::size_t>(FCategories);
        FRows.assign(q, 0.0);
        FColumns.assign(q, 0.0);
        TMargins n;
        for (std::size_t g = 0; g < counts.size(); ++g) {
            if (counts[g] == 0)
                continue;
            const auto drawn = static_cast<double>(counts[g]);
            if (FRow[g] >= 0) {
                n.Rows += drawn;
                FRows[static_cast<std::size_t>(FRow[g])] += drawn;
            }
            if (FColumn[g] >= 0) {
                n.Columns += drawn;
                FColumns[static_cast<std::size_t>(FColumn[g])] += drawn;
            }
            if (!Both(g))
                continue;
            n.Both += drawn;
            for (std::size_t w = 0; w < Kappas; ++w)
                agreeing[w] += drawn * FWeight[w][g];
        }
        return n;
    }

    // For every category i, sum_j d_ij other_j.
    void MarginDisagreements(std::size_t w, const std::vector<double> &other,
                             std::vector<double> &result) const
    {
        const std::size_t q = other.size();
        if (w == ChosenKappa) {
            ChosenDisagreements(other, result);
            return;
        }
        double n = 0.0;
        double first = 0.0;
        double second = 0.0;
        for (std::size_t j = 0; j < q; ++j) {
            const double x = static_cast<double>(j);
            n += other[j];
            first += other[j] * x;
            second += other[j] * x * x;
        }
        const double scale = FCategories - 1.0;
        double below = 0.0;
        double belowFirst = 0.0;
        for (std::size_t i = 0; i < q; ++i) {
            const double x = static_cast<double>(i);
            switch (AgreementWeightKinds[w]) {
            case TAgreementWeights::aw_Unweighted:
                result[i] = n - other[i];
                break;
            case TAgreementWeights::aw_Linear: {
                const double above = n - below - other[i];
                const double aboveFirst = first - belowFirst - other[i] * x;
                result[i] = (x * below - belowFirst + aboveFirst - x * above) / scale;
                break;
            }
            case TAgreementWeights::aw_Quadratic:
                result[i] = (x * x * n - 2.0 * x * first + second) / (scale * scale);
                break;
            }
            below += other[i];
            belowFirst += other[i] * x;
        }
    }

    // sum_j d_ij other_j = sum_j other_j - sum_j w_ij other_j; the weights being symmetric, each
    // category the margin holds adds its row of them, read in order.
    void ChosenDisagreements(const std::vector<double> &other, std::vector<double> &result) const
    {
        const std::size_t q = other.size();
        std::fill(result.begin(), result.end(), 0.0);
        double total = 0.0;
        for (std::size_t j = 0; j < q; ++j) {
            const double count = other[j];
            if (count == 0.0)
                continue;
            total += count;
            const double *weights = FChosen->Row(static_cast<int32_t>(j));
            for (std::size_t i = 0; i < q; ++i)
                result[i] += count * weights[i];
        }
        for (double &apart : result)
            apart = total - apart;
    }

    // sum_ij d_ij r_i c_j of the current margins, per weighting.
    std::array<double, Kappas> Disagreements(const TMargins &n)
    {
        std::array<double, Kappas> apart{};
        FApart.resize(FRows.size());
        for (std::size_t w = 0; w < Kappas; ++w) {
            if (!Weighs(w))
                continue;
            if (w < Fixed && AgreementWeightKinds[w] == TAgreementWeights::aw_Unweighted) {
                double same = 0.0;
                for (std::size_t i = 0; i < FRows.size(); ++i)
                    same += FRows[i] * FColumns[i];
                apart[w] = n.Rows * n.Columns - same;
                continue;
            }
            MarginDisagreements(w, FColumns, FApart);
            for (std::size_t i = 0; i < FRows.size(); ++i)
                apart[w] += FRows[i] * FApart[i];
        }
        return apart;
    }

    int32_t FCategories;
    const TWeightMatrix *FChosen;
    std::vector<int32_t> FRow;
    std::vector<int32_t> FColumn;
    std::array<std::vector<double>, Kappas> FWeight; // per occupied cell
    std::vector<double> FRows;
    std::vector<double> FColumns;
    std::vector<double> FApart;
};

// Cohen's kappas of samples of the set's codings; replaces the intervals of the defined ones.
void BootstrapCohenKappas(const TAgreementData &data, const std::vector<int32_t> &rows,
                          const TAgreementOptions &options, TAgreementMeasures &measures)
{
    const auto figure = [&measures](std::size_t w) -> TAgreementFigure * {
        if (w < Fixed)
            return &measures.CohenKappa[w];
        return measures.Weighted ? &measures.Weighted->CohenKappa : nullptr;
    };
    const auto defined = [&figure](std::size_t w) {
        return figure(w) != nullptr && figure(w)->Estimate.Defined;
    };
    if (data.Raters != 2 || !(defined(0) || defined(1) || defined(2) || defined(ChosenKappa)))
        return;
    TCohenTable table(data, rows);
    const TCodingSampler sampler(table.Codings);
    std::mt19937_64 random(options.BootstrapSeed);
    std::vector<int64_t> counts(table.Codings.size());
    std::array<std::vector<double>, Kappas> replicates;
    for (int32_t r = 0; r < options.BootstrapReplicates; ++r) {
        sampler.Draw(random, counts);
        const std::array<double, Kappas> kappas = table.Sample(counts);
        for (std::size_t w = 0; w < Kappas; ++w)
            if (std::isfinite(kappas[w]))
                replicates[w].push_back(kappas[w]);
    }
    const std::array<std::vector<double>, Kappas> jackknife = table.LeaveOneOut();
    for (std::size_t w = 0; w < Kappas; ++w) {
        if (defined(w))
            SetBootstrapBounds(replicates[w], jackknife[w], table.Codings, options.Confidence,
                               PopulationCorrection(options, static_cast<int32_t>(rows.size())),
                               *figure(w));
    }
}

} // namespace

void SetBootstrapBounds(std::vector<double> &replicates, const std::vector<double> &jackknife,
                        const std::vector<int64_t> &weights, double confidence, double correction,
                        TAgreementFigure &figure)
{
    if (replicates.size() < 2) {
        figure.Lower = figure.Upper = TAgreementValue::Undefined(TReason::ar_OneCategory);
        return;
    }
    const TJackknife moments = Jackknife(jackknife, weights);
    const TBcaBounds bounds = BcaBounds(replicates, figure.Estimate.Value, moments.Acceleration,
                                        StudentQuantile(confidence, moments.Degrees));
    const double estimate = figure.Estimate.Value;
    figure.Lower = TAgreementValue::Of(TowardsEstimate(bounds.Lower, estimate, correction));
    figure.Upper = TAgreementValue::Of(TowardsEstimate(bounds.Upper, estimate, correction));
}

TProfiles GroupSetProfiles(const TAgreementData &data, TCodingSet set)
{
    TProfiles profiles = GroupProfiles(data, set == TCodingSet::cs_Complete);
    if (set != TCodingSet::cs_Scored)
        return profiles;
    for (std::size_t c = 0; c < data.SingleCodings.size(); ++c) {
        if (data.SingleCodings[c] == 0)
            continue;
        profiles.Category.push_back(c);
        profiles.Count.push_back(1.0);
        profiles.Start.push_back(profiles.Category.size());
        profiles.Scores.push_back(1.0);
        profiles.Weight.push_back(0.0); // no pair of values
        profiles.Codings.push_back(data.SingleCodings[c]);
        profiles.AllCodings += data.SingleCodings[c];
    }
    return profiles;
}

TProfileReplicates::TProfileReplicates(const TAgreementData &data, const TProfiles &profiles,
                                       TAgreementMeasures &measures)
    : FProfiles(profiles)
    , FCategories(data.Categories())
    , FChosen(measures.Weighted && !data.Chosen.Empty() ? &data.Chosen : nullptr)
    , FFigures{&measures.FleissKappa,
               &measures.GwetAC1,
               &measures.GwetAC2[0],
               &measures.GwetAC2[1],
               &measures.BrennanPrediger,
               &measures.PairwisePercentAgreement,
               nullptr,
               nullptr,
               nullptr,
               nullptr}
    , FAgreeing(profiles.Size())
    , FShares(static_cast<std::size_t>(data.Categories()), 0.0)
    , FRaters(data.Raters)
{
    if (FChosen != nullptr) {
        TWeightedMeasures &weighted = *measures.Weighted;
        FFigures[6] = &weighted.FleissKappa;
        FFigures[7] = &weighted.GwetAC2;
        FFigures[8] = &weighted.BrennanPrediger;
        FFigures[9] = &weighted.PairwisePercentAgreement;
    }
    // In scores of a coding of every rater, so that without gaps the sums are whole numbers.
    FEntryShare.resize(profiles.Count.size());
    for (std::size_t p = 0; p < profiles.Size(); ++p)
        for (std::size_t a = profiles.Start[p]; a < profiles.Start[p + 1]; ++a)
            FEntryShare[a] = profiles.Count[a] * (FRaters / profiles.Scores[p]);
    const int32_t q = FCategories;
    const std::size_t weightings = FChosen != nullptr ? Weightings : Fixed;
    const auto weighting = [&](std::size_t w) {
        return w < Fixed ? TWeighting(AgreementWeightKinds[w], q) : TWeighting(*FChosen);
    };
    for (std::size_t w = 0; w < weightings; ++w) {
        double weights = 0.0;
        for (int32_t a = 0; a < q; ++a)
            for (int32_t b = 0; b < q; ++b)
                weights += weighting(w)(a, b);
        FFactor[w] = weights / (q * (q - 1.0));
    }
    for (std::size_t p = 0; p < profiles.Size(); ++p) {
        const double scores = profiles.Scores[p];
        if (scores < 2.0)
            continue;
        for (std::size_t w = 0; w < weightings; ++w) {
            const TWeighting weight = weighting(w);
            double agreeing = 0.0;
            for (std::size_t a = profiles.Start[p]; a < profiles.Start[p + 1]; ++a) {
                double weighted = 0.0;
                for (std::size_t b = profiles.Start[p]; b < profiles.Start[p + 1]; ++b)
                    weighted += weight(static_cast<int32_t>(profiles.Category[a]),
                                       static_cast<int32_t>(profiles.Category[b])) *
                                profiles.Count[b];
                agreeing += profiles.Count[a] * (weighted - 1.0);
            }
            FAgreeing[p][w] = agreeing / (scores * (scores - 1.0));
        }
    }
}

bool TProfileReplicates::Wanted() const
{
    return std::any_of(FFigures.begin(), FFigures.end(), [](const TAgreementFigure *figure) {
        return figure != nullptr && figure->Estimate.Defined;
    });
}

void TProfileReplicates::Add(const std::vector<int64_t> &counts)
{
    const TSums sums = Sum(counts);
    if (sums.Pairable < 2.0)
        return;
    if (FChosen == nullptr) {
        Keep(sums);
        return;
    }
    const std::size_t at = FDeferred.size();
    FBatch.resize(FShares.size() * BatchWidth);
    for (std::size_t k = 0; k < FShares.size(); ++k)
        FBatch[k * BatchWidth + at] = FShares[k];
    FDeferred.push_back(sums);
    if (FDeferred.size() == BatchWidth)
        FlushChosen();
}

void TProfileReplicates::Keep(const TSums &sums)
{
    const TProfileValues sample = Coefficients(sums);
    for (std::size_t c = 0; c < ProfileFigures; ++c)
        if (std::isfinite(sample[c]))
            FReplicates[c].push_back(sample[c]);
}

// S'WS of every deferred sample, in ChosenSquares' order of sums, then their coefficients.
void TProfileReplicates::FlushChosen()
{
    const std::size_t samples = FDeferred.size();
    const auto q = static_cast<std::size_t>(FCategories);
    std::array<double, BatchWidth> squares{};
    std::array<double, BatchWidth> row{};
    for (std::size_t k = 0; k < q; ++k) {
        const double *weights = FChosen->Row(static_cast<int32_t>(k));
        row.fill(0.0);
        for (std::size_t l = 0; l < q; ++l) {
            const double weight = weights[l];
            const double *shares = FBatch.data() + l * BatchWidth;
            for (std::size_t j = 0; j < BatchWidth; ++j)
                row[j] += weight * shares[j];
        }
        const double *shares = FBatch.data() + k * BatchWidth;
        for (std::size_t j = 0; j < BatchWidth; ++j)
            squares[j] += shares[j] * row[j];
    }
    for (std::size_t j = 0; j < samples; ++j) {
        FDeferred[j].WeightedSquares = squares[j];
        Keep(FDeferred[j]);
    }
    FDeferred.clear();
}

void TProfileReplicates::SetIntervals(double confidence, double correction)
{
    if (!FDeferred.empty())
        FlushChosen();
    const std::vector<TProfileValues> jackknife = LeaveOneOut();
    std::vector<double> values(jackknife.size());
    for (std::size_t c = 0; c < ProfileFigures; ++c) {
        if (FFigures[c] == nullptr || !FFigures[c]->Estimate.Defined)
            continue;
        for (std::size_t p = 0; p < jackknife.size(); ++p)
            values[p] = jackknife[p][c];
        SetBootstrapBounds(FReplicates[c], values, FProfiles.Codings, confidence, correction,
                           *FFigures[c]);
    }
}

// sum_kl w_kl S_k S_l of the categories' summed shares S, through the chosen weights.
double TProfileReplicates::ChosenSquares() const
{
    const auto q = static_cast<std::size_t>(FCategories);
    double squares = 0.0;
    for (std::size_t k = 0; k < q; ++k) {
        if (FShares[k] == 0.0)
            continue;
        const double *weights = FChosen->Row(static_cast<int32_t>(k));
        double row = 0.0;
        for (std::size_t l = 0; l < q; ++l)
            row += weights[l] * FShares[l];
        squares += FShares[k] * row;
    }
    return squares;
}

TProfileReplicates::TSums TProfileReplicates::Sum(const std::vector<int64_t> &counts)
{
    std::fill(FShares.begin(), FShares.end(), 0.0);
    const std::size_t weightings = FChosen != nullptr ? Weightings : Fixed;
    TSums sums;
    for (std::size_t p = 0; p < counts.size(); ++p) {
        if (counts[p] == 0)
            continue;
        const auto drawn = static_cast<double>(counts[p]);
        const double scores = FProfiles.Scores[p];
        sums.Codings += drawn;
        for (std::size_t a = FProfiles.Start[p]; a < FProfiles.Start[p + 1]; ++a)
            FShares[FProfiles.Category[a]] += drawn * FEntryShare[a];
        if (scores < 2.0)
            continue;
        sums.Pairable += drawn;
        for (std::size_t w = 0; w < weightings; ++w)
            sums.Agreeing[w] += drawn * FAgreeing[p][w];
    }
    for (const double share : FShares)
        sums.Squares += share * share;
    return sums;
}

std::vector<TProfileValues> TProfileReplicates::LeaveOneOut()
{
    TSums all = Sum(FProfiles.Codings);
    if (FChosen != nullptr)
        all.WeightedSquares = ChosenSquares();
    const std::size_t weightings = FChosen != nullptr ? Weightings : Fixed;
    // The chosen weights' sum over the summed shares, per category: taking a coding's shares e
    // away takes 2 e'WS - e'We from S'WS.
    std::vector<double> through;
    if (FChosen != nullptr) {
        const auto q = static_cast<std::size_t>(FCategories);
        through.assign(q, 0.0);
        for (std::size_t k = 0; k < q; ++k)
            for (std::size_t l = 0; l < q; ++l)
                through[k] +=
                    (*FChosen)(static_cast<int32_t>(k), static_cast<int32_t>(l)) * FShares[l];
    }
    std::vector<TProfileValues> result(FProfiles.Size());
    for (std::size_t p = 0; p < FProfiles.Size(); ++p) {
        const double scores = FProfiles.Scores[p];
        TSums less = all;
        less.Codings -= 1.0;
        for (std::size_t a = FProfiles.Start[p]; a < FProfiles.Start[p + 1]; ++a) {
            const double share = FEntryShare[a];
            less.Squares -= share * (2.0 * FShares[FProfiles.Category[a]] - share);
            if (FChosen == nullptr)
                continue;
            double within = 0.0;
            for (std::size_t b = FProfiles.Start[p]; b < FProfiles.Start[p + 1]; ++b)
                within += (*FChosen)(static_cast<int32_t>(FProfiles.Category[a]),
                                     static_cast<int32_t>(FProfiles.Category[b])) *
                          FEntryShare[b];
            less.WeightedSquares -= share * (2.0 * through[FProfiles.Category[a]] - within);
        }
        if (scores >= 2.0) {
            less.Pairable -= 1.0;
            for (std::size_t w = 0; w < weightings; ++w)
                less.Agreeing[w] -= FAgreeing[p][w];
        }
        result[p] = Coefficients(less);
    }
    return result;
}

TProfileValues TProfileReplicates::Coefficients(const TSums &sums) const
{
    const double scores = sums.Codings * FRaters;
    const double sameCategory = sums.Squares / (scores * scores);
    const double observed = sums.Agreeing[0] / sums.Pairable;
    TProfileValues result{};
    result[0] = Kappa(observed, sameCategory);
    for (std::size_t w = 0; w < Fixed; ++w)
        result[w + 1] = Kappa(sums.Agreeing[w] / sums.Pairable, FFactor[w] * (1.0 - sameCategory));
    result[4] = Kappa(observed, 1.0 / FCategories);
    result[5] = observed;
    if (FChosen == nullptr)
        return result;
    const double weighted = sums.Agreeing[ChosenKappa] / sums.Pairable;
    const double q = FCategories;
    result[6] = Kappa(weighted, sums.WeightedSquares / (scores * scores));
    result[7] = Kappa(weighted, FFactor[ChosenKappa] * (1.0 - sameCategory));
    result[8] = Kappa(weighted, FChosen->Sum() / (q * q));
    result[9] = weighted;
    return result;
}

void BootstrapMeasures(const TAgreementData &data, TCodingSet set, bool profilesBounded,
                       const TAgreementOptions &options, TAgreementMeasures &measures)
{
    measures.RaterIntervalsBootstrapped = false;
    if (options.BootstrapReplicates == 0 || SetReason(data, set) != TReason::ar_None)
        return;
    BootstrapCohenKappas(data, SetRows(data, set), options, measures);
    measures.RaterIntervalsBootstrapped = BootstrapRaterKappas(data, set, options, measures);
    if (profilesBounded)
        return;
    const TProfiles profiles = GroupSetProfiles(data, set);
    TProfileReplicates replicates(data, profiles, measures);
    if (!replicates.Wanted())
        return;
    const TCodingSampler sampler(profiles.Codings);
    std::mt19937_64 random(options.BootstrapSeed);
    std::vector<int64_t> counts(profiles.Size());
    for (int32_t r = 0; r < options.BootstrapReplicates; ++r) {
        sampler.Draw(random, counts);
        replicates.Add(counts);
    }
    replicates.SetIntervals(options.Confidence,
                            PopulationCorrection(options, SetCodings(data, set)));
}
