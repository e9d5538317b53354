#include "AgreementBootstrap.h"
#include "BootstrapInterval.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <unordered_map>
#include <vector>

// Conger's and Light's kappas take each rater's own category shares, so a sample must know which
// rater gave which score: it draws the rows of scores themselves, equal rows grouped. Where
// almost every row is distinct, as in a table of 100,000 codings by 10 raters, a sample costs
// as much as the table; the bootstrap is then left out and the Wald intervals stay, which at such
// sizes the bootstrap's would match.

namespace {

using TReason = TAgreementUndefinedReason;
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
// What one sample may cost, in scores and pairs of scores added up, and the jackknife in all.
constexpr double MostSampleWork = 250000.0;
constexpr double MostJackknifeWork = 25000000.0;
// Conger's, Light's and the weighted Conger's kappa.
using TKappas = std::array<double, 3>;

double Kappa(double observed, double chance)
{
    return 1.0 - chance <= NearOne ? NotANumber : (observed - chance) / (1.0 - chance);
}

// Conger's and Light's kappa, and Conger's with the chosen weights where weights is given.
class TRaterReplicates
{
public:
    TRaterReplicates(const TAgreementData &data, const std::vector<int32_t> &rows, bool light,
                     const TWeightMatrix *weights)
        : FRaters(static_cast<std::size_t>(data.Raters))
        , FCategories(static_cast<std::size_t>(data.Categories()))
        , FLight(light)
        , FWeights(weights)
    {
        if (!Group(data, rows))
            return;
        FScoredStart.push_back(0);
        FPairStart.push_back(0);
        for (std::size_t group = 0; group < Codings.size(); ++group)
            Describe(data.Coding(FFirstRow[group]));
        FTallies.assign(FRaters * FCategories, 0.0);
        FScoredBy.assign(FRaters, 0.0);
        FBoth.assign(FRaters * FRaters, 0.0);
        FAgreeing.assign(FRaters * FRaters, 0.0);
    }

    std::vector<int64_t> Codings; // per group of equal rows

    bool Affordable() const
    {
        if (FTooMany)
            return false;
        const double perSample =
            static_cast<double>(Codings.size() + FScored.size() + FPairs.size()) +
            static_cast<double>(FRaters * FCategories) *
                (FLight ? static_cast<double>(FRaters) : 1.0);
        const double jackknife = static_cast<double>(Codings.size()) *
                                 static_cast<double>(FRaters * FCategories) *
                                 (FLight ? static_cast<double>(FRaters) : 1.0);
        return perSample <= MostSampleWork && jackknife <= MostJackknifeWork;
    }

    // The chosen weights cost each sample their sum over every pair of categories for every
    // rater and once more.
    bool WeightedAffordable() const
    {
        const double perSample =
            static_cast<double>(FRaters + 1) * static_cast<double>(FCategories * FCategories);
        return FWeights != nullptr && Affordable() && perSample <= MostSampleWork &&
               perSample * static_cast<double>(Codings.size()) <= MostJackknifeWork;
    }
    void LeaveOutWeights() { FWeights = nullptr; }

    // Conger's and Light's kappa, and the weighted Conger's kappa, of a sample drawing group g
    // counts[g] times.
    TKappas Sample(const std::vector<int64_t> &counts)
    {
        std::fill(FTallies.begin(), FTallies.end(), 0.0);
        std::fill(FScoredBy.begin(), FScoredBy.end(), 0.0);
        std::fill(FBoth.begin(), FBoth.end(), 0.0);
        std::fill(FAgreeing.begin(), FAgreeing.end(), 0.0);
        FPairable = FAgreement = FWeightedAgreement = 0.0;
        for (std::size_t group = 0; group < counts.size(); ++group)
            if (counts[group] > 0)
                Add(group, static_cast<double>(counts[group]));
        return Coefficients();
    }

    // Per group, the kappas without one of its rows.
    std::vector<TKappas> LeaveOneOut()
    {
        Sample(Codings);
        std::vector<TKappas> result(Codings.size());
        for (std::size_t group = 0; group < Codings.size(); ++group) {
            Add(group, -1.0);
            result[group] = Coefficients();
            Add(group, 1.0);
        }
        return result;
    }

private:
    // False, as soon as their scores and pairs of scores make a sample cost too much, where
    // the rows fall into too many groups.
    bool Group(const TAgreementData &data, const std::vector<int32_t> &rows)
    {
        const auto hash = [&data](int32_t row) {
            uint64_t h = 1469598103934665603ull;
            for (const int16_t code : data.Coding(row))
                h = (h ^ static_cast<uint16_t>(code)) * 1099511628211ull;
            return static_cast<std::size_t>(h);
        };
        const auto equal = [&data](int32_t a, int32_t b) {
            const auto x = data.Coding(a);
            const auto y = data.Coding(b);
            return std::equal(x.begin(), x.end(), y.begin());
        };
        std::unordered_map<int32_t, std::size_t, decltype(hash), decltype(equal)> index(64, hash,
                                                                                        equal);
        double work = 0.0;
        for (const int32_t row : rows) {
            const auto [at, added] = index.try_emplace(row, Codings.size());
            if (added) {
                FFirstRow.push_back(row);
                Codings.push_back(0);
                const auto coding = data.Coding(row);
                const auto scores = static_cast<double>(
                    std::count_if(coding.begin(), coding.end(), [](int16_t c) { return c >= 0; }));
                work += 1.0 + scores + (FLight ? scores * (scores - 1.0) / 2.0 : 0.0);
                if (work > MostSampleWork) {
                    FTooMany = true;
                    return false;
                }
            }
            ++Codings[at->second];
        }
        return true;
    }

    // The group's scores by rater, its share of agreeing pairs and, for Light's kappa, its pairs.
    void Describe(std::span<const int16_t> coding)
    {
        const std::size_t first = FScored.size();
        for (std::size_t g = 0; g < FRaters; ++g)
            if (coding[g] >= 0)
                FScored.push_back(g * FCategories + static_cast<std::size_t>(coding[g]));
        const std::size_t scores = FScored.size() - first;
        FScoredStart.push_back(FScored.size());
        double agreeing = 0.0;
        double weighted = 0.0;
        for (std::size_t a = first; a < FScored.size(); ++a) {
            for (std::size_t b = a + 1; b < FScored.size(); ++b) {
                const bool same = FScored[a] % FCategories == FScored[b] % FCategories;
                agreeing += same ? 2.0 : 0.0;
                if (FWeights != nullptr)
                    weighted += 2.0 * (*FWeights)(static_cast<int32_t>(FScored[a] % FCategories),
                                                  static_cast<int32_t>(FScored[b] % FCategories));
                if (FLight)
                    FPairs.push_back(
                        {(FScored[a] / FCategories) * FRaters + FScored[b] / FCategories,
                         same ? 1.0 : 0.0});
            }
        }
        FPairStart.push_back(FPairs.size());
        const auto pairs = static_cast<double>(scores) * (static_cast<double>(scores) - 1.0);
        FShare.push_back(scores >= 2 ? agreeing / pairs : 0.0);
        FWeightedShare.push_back(scores >= 2 ? weighted / pairs : 0.0);
    }

    void Add(std::size_t group, double drawn)
    {
        for (std::size_t a = FScoredStart[group]; a < FScoredStart[group + 1]; ++a) {
            FTallies[FScored[a]] += drawn;
            FScoredBy[FScored[a] / FCategories] += drawn;
        }
        if (FScoredStart[group + 1] - FScoredStart[group] >= 2) {
            FPairable += drawn;
            FAgreement += drawn * FShare[group];
            FWeightedAgreement += drawn * FWeightedShare[group];
        }
        for (std::size_t a = FPairStart[group]; a < FPairStart[group + 1]; ++a) {
            FBoth[FPairs[a].Pair] += drawn;
            FAgreeing[FPairs[a].Pair] += drawn * FPairs[a].Same;
        }
    }

    TKappas Coefficients()
    {
        const auto r = static_cast<double>(FRaters);
        FShares.resize(FTallies.size());
        FSum.assign(FCategories, 0.0);
        double own = 0.0;
        for (std::size_t g = 0; g < FRaters; ++g) {
            for (std::size_t k = 0; k < FCategories; ++k) {
                const double share = FShares[g * FCategories + k] =
                    FTallies[g * FCategories + k] / FScoredBy[g];
                FSum[k] += share;
                own += share * share;
            }
        }
        double all = 0.0;
        for (const double sum : FSum)
            all += sum * sum;
        // As for the estimates, fewer than 2 codings with a pair of scores give no kappa.
        TKappas result{NotANumber, NotANumber, NotANumber};
        if (FPairable < 2.0)
            return result;
        result[0] = Kappa(FAgreement / FPairable, (all - own) / (r * (r - 1.0)));
        if (FWeights != nullptr)
            result[2] = Kappa(FWeightedAgreement / FPairable, WeightedChance());
        if (!FLight)
            return result;
        double kappas = 0.0;
        for (std::size_t g = 0; g < FRaters; ++g) {
            for (std::size_t h = g + 1; h < FRaters; ++h) {
                double chance = 0.0;
                for (std::size_t k = 0; k < FCategories; ++k)
                    chance += FShares[g * FCategories + k] * FShares[h * FCategories + k];
                const double both = FBoth[g * FRaters + h];
                kappas +=
                    both < 2.0 ? NotANumber : Kappa(FAgreeing[g * FRaters + h] / both, chance);
            }
        }
        result[1] = kappas / (r * (r - 1.0) / 2.0);
        return result;
    }

    // The mean over ordered pairs of different raters of sum_kl w_kl p_gk p_hl.
    double WeightedChance() const
    {
        const auto r = static_cast<double>(FRaters);
        double own = 0.0;
        for (std::size_t g = 0; g < FRaters; ++g)
            AddThrough(FShares.data() + g * FCategories, own);
        double all = 0.0;
        AddThrough(FSum.data(), all);
        return (all - own) / (r * (r - 1.0));
    }

    // Adds x'Wx over the categories to sum term by term, as the unweighted sums add x_k x_k.
    void AddThrough(const double *x, double &sum) const
    {
        for (std::size_t k = 0; k < FCategories; ++k) {
            double row = 0.0;
            for (std::size_t l = 0; l < FCategories; ++l)
                row += (*FWeights)(static_cast<int32_t>(k), static_cast<int32_t>(l)) * x[l];
            sum += x[k] * row;
        }
    }

    struct TPair
    {
        std::size_t Pair; // g * raters + h, g < h
        double Same;
    };

    std::size_t FRaters;
    std::size_t FCategories;
    bool FLight;
    const TWeightMatrix *FWeights;
    bool FTooMany = false;
    std::vector<int32_t> FFirstRow;
    std::vector<std::size_t> FScored; // per group, rater * categories + category of each score
    std::vector<std::size_t> FScoredStart;
    std::vector<double> FShare; // per group, its share of agreeing pairs of scores
    std::vector<double> FWeightedShare;
    std::vector<TPair> FPairs;
    std::vector<std::size_t> FPairStart;
    std::vector<double> FTallies; // rater by rater, scores per category
    std::vector<double> FScoredBy;
    std::vector<double> FBoth;     // per pair of raters, rows both scored
    std::vector<double> FAgreeing; // and on which they agree
    std::vector<double> FShares;
    std::vector<double> FSum;
    double FPairable = 0.0;
    double FAgreement = 0.0;
    double FWeightedAgreement = 0.0;
};

} // namespace

bool BootstrapRaterKappas(const TAgreementData &data, TCodingSet set,
                          const TAgreementOptions &options, TAgreementMeasures &measures)
{
    TAgreementFigure *weighted =
        measures.Weighted && !data.Chosen.Empty() && measures.Weighted->CongerKappa.Estimate.Defined
            ? &measures.Weighted->CongerKappa
            : nullptr;
    if (data.Raters == 2) {
        // Both are Cohen's kappa then, whose samples are the two raters' cells.
        measures.CongerKappa = measures.LightKappa =
            measures.Cohen(TAgreementWeights::aw_Unweighted);
        if (measures.Weighted) {
            measures.Weighted->CongerKappa = measures.Weighted->CohenKappa;
            measures.Weighted->CongerBootstrapped = true;
        }
        return true;
    }
    TAgreementFigure &conger = measures.CongerKappa;
    TAgreementFigure &light = measures.LightKappa;
    if (!conger.Estimate.Defined && !light.Estimate.Defined)
        return false;
    TRaterReplicates replicates(data, SetRows(data, set), light.Estimate.Defined,
                                weighted != nullptr ? &data.Chosen : nullptr);
    if (!replicates.Affordable())
        return false;
    if (!replicates.WeightedAffordable()) {
        replicates.LeaveOutWeights();
        weighted = nullptr;
    }
    const TCodingSampler sampler(replicates.Codings);
    std::mt19937_64 random(options.BootstrapSeed);
    std::vector<int64_t> counts(replicates.Codings.size());
    std::array<std::vector<double>, 3> samples;
    for (int32_t r = 0; r < options.BootstrapReplicates; ++r) {
        sampler.Draw(random, counts);
        const TKappas kappas = replicates.Sample(counts);
        for (std::size_t k = 0; k < kappas.size(); ++k)
            if (std::isfinite(kappas[k]))
                samples[k].push_back(kappas[k]);
    }
    const std::vector<TKappas> jackknife = replicates.LeaveOneOut();
    std::vector<double> values(jackknife.size());
    TAgreementFigure *figures[] = {&conger, &light, weighted};
    for (std::size_t k = 0; k < 3; ++k) {
        if (figures[k] == nullptr || !figures[k]->Estimate.Defined)
            continue;
        for (std::size_t g = 0; g < jackknife.size(); ++g)
            values[g] = jackknife[g][k];
        SetBootstrapBounds(samples[k], values, replicates.Codings, options.Confidence,
                           PopulationCorrection(options, SetCodings(data, set)), *figures[k]);
    }
    if (weighted != nullptr)
        measures.Weighted->CongerBootstrapped = true;
    return true;
}
