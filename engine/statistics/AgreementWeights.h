#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The weights of Gwet (2014) that a weighted coefficient can take, as his irrCAC defines them.
enum class TWeightKind
{
    wk_Identity,
    wk_Linear,
    wk_Quadratic,
    wk_Ordinal,
    wk_Radical,
    wk_Ratio,
    wk_Circular,
    wk_Bipolar
};

// Whether the weights measure the distance of two categories by their values or their ranks.
enum class TWeightBasis
{
    wb_Value,
    wb_Rank
};

inline constexpr std::array<TWeightKind, 8> WeightKinds{
    TWeightKind::wk_Identity, TWeightKind::wk_Linear,  TWeightKind::wk_Quadratic,
    TWeightKind::wk_Ordinal,  TWeightKind::wk_Radical, TWeightKind::wk_Ratio,
    TWeightKind::wk_Circular, TWeightKind::wk_Bipolar};

// The names options and JSON use, irrCAC's: "identity", "linear", ..., and "value" or "rank".
std::string_view WeightKindName(TWeightKind kind);
std::optional<TWeightKind> WeightKindFromName(std::string_view name);
std::string_view WeightBasisName(TWeightBasis basis);
std::optional<TWeightBasis> WeightBasisFromName(std::string_view name);

// Ratio weights divide by sums of values, which only values of 0 or more keep meaningful.
bool WeightsFit(TWeightKind kind, TWeightBasis basis, std::span<const double> values);

// The weight of every pair of categories, 1 for a category with itself. Ordinal weights count
// the categories between two, so they take the ranks whatever the basis.
class TWeightMatrix
{
public:
    TWeightMatrix() = default;
    // values: the categories' values in increasing order; by rank they stand at 1 to q.
    TWeightMatrix(TWeightKind kind, TWeightBasis basis, std::span<const double> values);

    bool Empty() const { return FCategories == 0; }
    int32_t Categories() const { return FCategories; }
    double operator()(int32_t a, int32_t b) const
    {
        return FWeights[static_cast<std::size_t>(a) * static_cast<std::size_t>(FCategories) +
                        static_cast<std::size_t>(b)];
    }
    // The weights of category a with every category, for loops over many of them.
    const double *Row(int32_t a) const
    {
        return FWeights.data() +
               static_cast<std::size_t>(a) * static_cast<std::size_t>(FCategories);
    }
    // Of all q x q weights, which Brennan-Prediger's and AC2's chance agreements take.
    double Sum() const { return FSum; }
    bool Identity() const { return FIdentity; }

private:
    int32_t FCategories = 0;
    std::vector<double> FWeights; // row by row
    double FSum = 0.0;
    bool FIdentity = false;
};
