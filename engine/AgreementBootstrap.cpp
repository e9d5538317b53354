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
constexpr std::size_t Kappas = AgreementWeightKinds.size();
constexpr std::array<TAgreementWeights, ChanceCorrected> ChanceCorrectedWeights{
    TAgreementWeights::aw_Unweighted, TAgreementWeights::aw_Unweighted,
    TAgreementWeights::aw_Linear, TAgreementWeights::aw_Quadratic};

// 1 - kappa is a disagreement over its chance value; NaN where chance leaves none to correct.
double Kappa(double observed, double chance)
{
    return 1.0 - chance <= NearOne ? NotANumber : (observed - chance) / (1.0 - chance);
}

void SetBounds(std::vector<double> &replicates, const TJackknife &jackknife, double confidence,
               TAgreementFigure &figure)
{
    if (replicates.size() < 2) {
        figure.Lower = figure.Upper = TAgreementValue::Undefined(TReason::ar_OneCategory);
        return;
    }
    const TBcaBounds bounds = BcaBounds(replicates, figure.Estimate.Value, jackknife.Acceleration,
                                        StudentQuantile(confidence, jackknife.Degrees));
    figure.Lower = TAgreementValue::Of(bounds.Lower);
    figure.Upper = TAgreementValue::Of(bounds.Upper);
}

// Cohen's kappas on the two raters' table: a sample of codings is told by how often it draws
// each occupied cell. Chance disagreement sum_ij d_ij r_i c_j, d = 1 - weight, takes the
// margins' moments by rank, so a sample costs its cells and categories, not their square.
class TCohenTable
{
public:
    explicit TCohenTable(const TAgreementData &data)
        : FCategories(data.Categories())
    {
        std::vector<int64_t> keys(static_cast<std::size_t>(data.CompleteCodings));
        for (int32_t i = 0; i < data.CompleteCodings; ++i) {
            const auto coding = data.CompleteCoding(i);
            keys[static_cast<std::size_t>(i)] =
                static_cast<int64_t>(coding[0]) * FCategories + coding[1];
        }
        std::sort(keys.begin(), keys.end());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i == 0 || keys[i] != keys[i - 1]) {
                FRow.push_back(static_cast<int32_t>(keys[i] / FCategories));
                FColumn.push_back(static_cast<int32_t>(keys[i] % FCategories));
                Codings.push_back(0);
            }
            ++Codings.back();
        }
        for (std::size_t w = 0; w < Kappas; ++w) {
            FWeight[w].resize(Codings.size());
            for (std::size_t g = 0; g < Codings.size(); ++g)
                FWeight[w][g] =
                    AgreementWeight(AgreementWeightKinds[w], FRow[g], FColumn[g], FCategories);
        }
    }

    std::vector<int64_t> Codings; // per occupied cell

    // The three kappas of a sample drawing cell g counts[g] times.
    std::array<double, Kappas> Sample(const std::vector<int64_t> &counts)
    {
        std::array<double, Kappas> agreeing{};
        const double n = Margins(counts, agreeing);
        const std::array<double, Kappas> apart = Disagreements(n);
        std::array<double, Kappas> kappas{};
        for (std::size_t w = 0; w < Kappas; ++w)
            kappas[w] = Kappa(agreeing[w] / n, 1.0 - apart[w] / (n * n));
        return kappas;
    }

    // Per occupied cell, the kappas without one of its codings.
    std::array<std::vector<double>, Kappas> LeaveOneOut()
    {
        const auto q = static_cast<std::size_t>(FCategories);
        std::array<double, Kappas> agreeing{};
        const double n = Margins(Codings, agreeing);
        const std::array<double, Kappas> apart = Disagreements(n);
        std::array<std::vector<double>, Kappas> result;
        for (std::size_t w = 0; w < Kappas; ++w) {
            // Each row's and column's disagreement with the other margin: taking a coding of
            // cell (a, b) away removes row a's and column b's and gives back d_ab counted twice.
            std::vector<double> rowApart(q);
            std::vector<double> columnApart(q);
            MarginDisagreements(w, FColumns, rowApart);
            MarginDisagreements(w, FRows, columnApart);
            result[w].resize(Codings.size());
            for (std::size_t g = 0; g < Codings.size(); ++g) {
                const auto a = static_cast<std::size_t>(FRow[g]);
                const auto b = static_cast<std::size_t>(FColumn[g]);
                const double without =
                    apart[w] - rowApart[a] - columnApart[b] + 1.0 - FWeight[w][g];
                result[w][g] = Kappa((agreeing[w] - FWeight[w][g]) / (n - 1.0),
                                     1.0 - without / ((n - 1.0) * (n - 1.0)));
            }
        }
        return result;
    }

private:
    // Fills the margins of a sample; returns its codings and adds its weighted agreements.
    double Margins(const std::vector<int64_t> &counts, std::array<double, Kappas> &agreeing)
    {
        const auto q = static_cast<std::size_t>(FCategories);
        FRows.assign(q, 0.0);
        FColumns.assign(q, 0.0);
        double n = 0.0;
        for (std::size_t g = 0; g < counts.size(); ++g) {
            if (counts[g] == 0)
                continue;
            const auto drawn = static_cast<double>(counts[g]);
            n += drawn;
            FRows[static_cast<std::size_t>(FRow[g])] += drawn;
            FColumns[static_cast<std::size_t>(FColumn[g])] += drawn;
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

    // sum_ij d_ij r_i c_j of the current margins, per weighting.
    std::array<double, Kappas> Disagreements(double n)
    {
        std::array<double, Kappas> apart{};
        FApart.resize(FRows.size());
        for (std::size_t w = 0; w < Kappas; ++w) {
            if (AgreementWeightKinds[w] == TAgreementWeights::aw_Unweighted) {
                double same = 0.0;
                for (std::size_t i = 0; i < FRows.size(); ++i)
                    same += FRows[i] * FColumns[i];
                apart[w] = n * n - same;
                continue;
            }
            MarginDisagreements(w, FColumns, FApart);
            for (std::size_t i = 0; i < FRows.size(); ++i)
                apart[w] += FRows[i] * FApart[i];
        }
        return apart;
    }

    int32_t FCategories;
    std::vector<int32_t> FRow;
    std::vector<int32_t> FColumn;
    std::array<std::vector<double>, Kappas> FWeight; // per occupied cell
    std::vector<double> FRows;
    std::vector<double> FColumns;
    std::vector<double> FApart;
};

} // namespace

void BootstrapCohenKappas(const TAgreementData &data, const TAgreementOptions &options,
                          TAgreementStatistics &statistics)
{
    const auto defined = [&statistics](std::size_t w) {
        return statistics.CohenKappa[w].Estimate.Defined;
    };
    if (options.BootstrapReplicates == 0 || data.Raters != 2 ||
        !(defined(0) || defined(1) || defined(2)))
        return;
    TCohenTable table(data);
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
            SetBounds(replicates[w], Jackknife(jackknife[w], table.Codings), options.Confidence,
                      statistics.CohenKappa[w]);
    }
}

TChanceCorrectedReplicates::TChanceCorrectedReplicates(const TAgreementData &data,
                                                       const TProfiles &profiles,
                                                       TAgreementStatistics &statistics)
    : FProfiles(profiles)
    , FRaters(data.Raters)
    , FFigures{&statistics.FleissKappa, &statistics.GwetAC1, &statistics.GwetAC2[0],
               &statistics.GwetAC2[1]}
    , FAgreeing(profiles.Size())
    , FTotals(static_cast<std::size_t>(data.Categories()), 0.0)
{
    const int32_t q = data.Categories();
    for (std::size_t c = 0; c < ChanceCorrected; ++c) {
        double weights = 0.0;
        for (int32_t a = 0; a < q; ++a)
            for (int32_t b = 0; b < q; ++b)
                weights += AgreementWeight(ChanceCorrectedWeights[c], a, b, q);
        FFactor[c] = weights / (q * (q - 1.0));
    }
    const double pairs = FRaters * (FRaters - 1.0);
    FCodings.assign(profiles.Size(), 0);
    for (std::size_t p = 0; p < profiles.Size(); ++p) {
        if (profiles.Scores[p] != FRaters)
            continue;
        FCodings[p] = profiles.Codings[p];
        for (std::size_t c = 0; c < ChanceCorrected; ++c) {
            double agreeing = 0.0;
            for (std::size_t a = profiles.Start[p]; a < profiles.Start[p + 1]; ++a) {
                double weighted = 0.0;
                for (std::size_t b = profiles.Start[p]; b < profiles.Start[p + 1]; ++b)
                    weighted += AgreementWeight(ChanceCorrectedWeights[c],
                                                static_cast<int32_t>(profiles.Category[a]),
                                                static_cast<int32_t>(profiles.Category[b]), q) *
                                profiles.Count[b];
                agreeing += profiles.Count[a] * (weighted - 1.0);
            }
            FAgreeing[p][c] = agreeing / pairs;
        }
    }
}

bool TChanceCorrectedReplicates::Wanted() const
{
    return std::any_of(FFigures.begin(), FFigures.end(),
                       [](const TAgreementFigure *figure) { return figure->Estimate.Defined; });
}

void TChanceCorrectedReplicates::Add(const std::vector<int64_t> &counts)
{
    TChanceCorrected agreeing{};
    const double n = Totals(counts, agreeing);
    if (n < 2.0)
        return;
    const TChanceCorrected sample = Coefficients(agreeing, Squares(), n);
    for (std::size_t c = 0; c < ChanceCorrected; ++c)
        if (std::isfinite(sample[c]))
            FReplicates[c].push_back(sample[c]);
}

void TChanceCorrectedReplicates::SetIntervals(double confidence)
{
    const std::vector<TChanceCorrected> jackknife = LeaveOneOut();
    std::vector<double> values(jackknife.size());
    for (std::size_t c = 0; c < ChanceCorrected; ++c) {
        if (!FFigures[c]->Estimate.Defined)
            continue;
        for (std::size_t p = 0; p < jackknife.size(); ++p)
            values[p] = jackknife[p][c];
        SetBounds(FReplicates[c], Jackknife(values, FCodings), confidence, *FFigures[c]);
    }
}

double TChanceCorrectedReplicates::Totals(const std::vector<int64_t> &counts,
                                          TChanceCorrected &agreeing)
{
    std::fill(FTotals.begin(), FTotals.end(), 0.0);
    double n = 0.0;
    for (std::size_t p = 0; p < counts.size(); ++p) {
        if (counts[p] == 0 || FCodings[p] == 0)
            continue;
        const auto drawn = static_cast<double>(counts[p]);
        n += drawn;
        for (std::size_t a = FProfiles.Start[p]; a < FProfiles.Start[p + 1]; ++a)
            FTotals[FProfiles.Category[a]] += drawn * FProfiles.Count[a];
        for (std::size_t c = 0; c < ChanceCorrected; ++c)
            agreeing[c] += drawn * FAgreeing[p][c];
    }
    return n;
}

double TChanceCorrectedReplicates::Squares() const
{
    double squares = 0.0;
    for (const double total : FTotals)
        squares += total * total;
    return squares;
}

std::vector<TChanceCorrected> TChanceCorrectedReplicates::LeaveOneOut()
{
    TChanceCorrected agreeing{};
    const double n = Totals(FCodings, agreeing);
    const double squares = Squares();
    std::vector<TChanceCorrected> result(FProfiles.Size());
    for (std::size_t p = 0; p < FProfiles.Size(); ++p) {
        result[p].fill(NotANumber);
        if (FCodings[p] == 0)
            continue;
        double without = squares;
        for (std::size_t a = FProfiles.Start[p]; a < FProfiles.Start[p + 1]; ++a) {
            const double count = FProfiles.Count[a];
            without -= count * (2.0 * FTotals[FProfiles.Category[a]] - count);
        }
        TChanceCorrected less = agreeing;
        for (std::size_t c = 0; c < ChanceCorrected; ++c)
            less[c] -= FAgreeing[p][c];
        result[p] = Coefficients(less, without, n - 1.0);
    }
    return result;
}

TChanceCorrected TChanceCorrectedReplicates::Coefficients(const TChanceCorrected &agreeing,
                                                          double squares, double n) const
{
    const double scores = n * FRaters;
    const double sameCategory = squares / (scores * scores);
    TChanceCorrected result{};
    result[0] = Kappa(agreeing[0] / n, sameCategory);
    for (std::size_t c = 1; c < ChanceCorrected; ++c)
        result[c] = Kappa(agreeing[c] / n, FFactor[c] * (1.0 - sameCategory));
    return result;
}

void BootstrapChanceCorrected(const TAgreementData &data, const TAgreementOptions &options,
                              TAgreementStatistics &statistics)
{
    if (options.BootstrapReplicates == 0 || AlphaSamplesAreComplete(data))
        return;
    const TProfiles profiles = GroupProfiles(data, true);
    TChanceCorrectedReplicates replicates(data, profiles, statistics);
    if (!replicates.Wanted())
        return;
    const TCodingSampler sampler(profiles.Codings);
    std::mt19937_64 random(options.BootstrapSeed);
    std::vector<int64_t> counts(profiles.Size());
    for (int32_t r = 0; r < options.BootstrapReplicates; ++r) {
        sampler.Draw(random, counts);
        replicates.Add(counts);
    }
    replicates.SetIntervals(options.Confidence);
}
