/*
 * Builds the q x q agreement-weight matrix for a chosen weight kind, and maps kinds and bases to
 * and from their text names. The constructor places each category at its given value or, by rank,
 * at 1 to q. It asks Loss for the loss of every off-diagonal pair, divides by the largest loss for
 * the circular, bipolar and ordinal kinds, and stores 1 minus the result with 1 on the diagonal,
 * summing all weights as it goes. The name tables are indexed by enumerator order, so they and the
 * enums must stay in step.
 */
#include "AgreementWeights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Indexed by the kind's numeric value, and WeightKindFromName pairs entry k with WeightKinds[k],
// so both arrays must list the kinds in the same order.
constexpr std::array<std::string_view, WeightKinds.size()> KindNames{
    "identity", "linear", "quadratic", "ordinal", "radical", "ratio", "circular", "bipolar"};
// Entries 0 and 1 stand for wb_Value and wb_Rank, in the enum's order.
constexpr std::array<std::string_view, 2> BasisNames{"value", "rank"};

// What a pair of different categories at x and y loses of full agreement, before the kinds
// that are scaled by their greatest loss are scaled.
double Loss(TWeightKind kind, double x, double y, double lowest, double highest, double rankApart)
{
    const double range = highest - lowest;
    // The gap as a share of the whole scale: with values 1 to 5, categories 2 and 4 give 2/4 =
    // 0.5, so linear loses 0.5 and quadratic 0.25.
    const double distance = std::fabs(x - y) / range;
    switch (kind) {
    case TWeightKind::wk_Identity:
        return 1.0;
    case TWeightKind::wk_Linear:
        return distance;
    case TWeightKind::wk_Quadratic:
        return distance * distance;
    case TWeightKind::wk_Radical:
        return std::sqrt(distance);
    case TWeightKind::wk_Ratio: {
        const double relative = (x - y) / (x + y);
        // Dividing by the relative gap of the two ends puts their loss at exactly 1: for values 1
        // to 3, widest is 2/4 = 0.5, and the pair 1 and 3 gives 0.25 / 0.25 = 1.
        const double widest = range / (highest + lowest);
        return relative * relative / (widest * widest);
    }
    case TWeightKind::wk_Circular: {
        // The scale closes on itself one step past its ends.
        const double sine = std::sin(std::numbers::pi * (x - y) / (range + 1.0));
        return sine * sine;
    }
    case TWeightKind::wk_Bipolar:
        // The squared gap over how far the pair's sum lies from both ends; this has no fixed
        // ceiling, so the constructor rescales it by the greatest loss.
        return (x - y) * (x - y) / ((x + y - 2.0 * lowest) * (2.0 * highest - x - y));
    case TWeightKind::wk_Ordinal:
        // The pairs among the categories from one to the other, ends included.
        return (rankApart + 1.0) * rankApart / 2.0;
    }
    // Reached only for a value outside the enumerators, which then loses all agreement like
    // identity.
    return 1.0;
}

// The kinds whose raw loss has no fixed maximum of 1; the constructor divides their losses by the
// matrix's largest, so the farthest pair weighs 0.
bool ScaledByGreatest(TWeightKind kind)
{
    return kind == TWeightKind::wk_Circular || kind == TWeightKind::wk_Bipolar ||
           kind == TWeightKind::wk_Ordinal;
}

} // namespace

std::string_view WeightKindName(TWeightKind kind)
{
    return KindNames[static_cast<std::size_t>(kind)];
}

std::optional<TWeightKind> WeightKindFromName(std::string_view name)
{
    for (std::size_t k = 0; k < KindNames.size(); ++k)
        if (KindNames[k] == name)
            return WeightKinds[k];
    return std::nullopt;
}

std::string_view WeightBasisName(TWeightBasis basis)
{
    return BasisNames[static_cast<std::size_t>(basis)];
}

std::optional<TWeightBasis> WeightBasisFromName(std::string_view name)
{
    if (name == BasisNames[0])
        return TWeightBasis::wb_Value;
    if (name == BasisNames[1])
        return TWeightBasis::wb_Rank;
    return std::nullopt;
}

// False only for ratio weights on values whose first, and so lowest, entry is below 0; by rank the
// positions 1 to q are positive, and an empty list fits any kind.
bool WeightsFit(TWeightKind kind, TWeightBasis basis, std::span<const double> values)
{
    return kind != TWeightKind::wk_Ratio || basis == TWeightBasis::wb_Rank || values.empty() ||
           values.front() >= 0.0;
}

TWeightMatrix::TWeightMatrix(TWeightKind kind, TWeightBasis basis, std::span<const double> values)
    : FCategories(static_cast<int32_t>(values.size()))
    , FIdentity(kind == TWeightKind::wk_Identity)
{
    const std::size_t q = values.size();
    // Values must arrive in increasing order, since lowest and highest are read from the two ends;
    // under wb_Rank they are replaced by 1 to q.
    std::vector<double> at(values.begin(), values.end());
    if (basis == TWeightBasis::wb_Rank)
        for (std::size_t k = 0; k < q; ++k)
            at[k] = static_cast<double>(k + 1);
    FWeights.assign(q * q, 0.0);
    // No pair exists: one category gets the single weight 1, and none leaves the matrix empty with
    // sum 0.
    if (q < 2) {
        FWeights.assign(q, 1.0);
        FSum = static_cast<double>(q);
        return;
    }
    const double lowest = at.front();
    const double highest = at.back();
    // Ordinal losses get the index gap, so they count ranks whatever the basis.
    for (std::size_t a = 0; a < q; ++a)
        for (std::size_t b = 0; b < q; ++b)
            if (a != b)
                FWeights[a * q + b] =
                    Loss(kind, at[a], at[b], lowest, highest,
                         std::fabs(static_cast<double>(a) - static_cast<double>(b)));
    // For ordinal with q = 4 the greatest loss is that of the pair 3 apart, 6; a pair 2 apart,
    // loss 3, then weighs 1 - 3/6 = 0.5. The zero diagonal cannot raise the maximum, as no loss is
    // negative.
    const double greatest =
        ScaledByGreatest(kind) ? *std::max_element(FWeights.begin(), FWeights.end()) : 1.0;
    for (std::size_t a = 0; a < q; ++a) {
        for (std::size_t b = 0; b < q; ++b) {
            double &weight = FWeights[a * q + b];
            // The diagonal is set to 1 here, after the maximum was taken; identity gives 0
            // everywhere off the diagonal, so its sum is q.
            weight = a == b ? 1.0 : 1.0 - weight / greatest;
            FSum += weight;
        }
    }
}
