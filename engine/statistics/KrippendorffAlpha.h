#pragma once

#include "AgreementData.h"

#include <array>
#include <cstddef>
#include <vector>

// What Krippendorff's alpha and its bootstrap share. Internal to the agreement units.

// A square matrix over the categories.
class TSquare
{
public:
    explicit TSquare(std::size_t size)
        : FSize(size)
        , FCells(size * size, 0.0)
    {
    }
    double &operator()(std::size_t c, std::size_t k) { return FCells[c * FSize + k]; }
    double operator()(std::size_t c, std::size_t k) const { return FCells[c * FSize + k]; }
    std::size_t Size() const { return FSize; }

private:
    std::size_t FSize;
    std::vector<double> FCells;
};

// Krippendorff's coincidences: every ordered pair of values within a coding, weighted by
// 1 / (values in the coding - 1), so that each pairable value counts once.
TSquare Coincidences(const TAgreementData &data);

// The squared metric differences, category by category; marginals are the coincidences' row
// sums, which only the ordinal metric reads.
std::vector<double> Differences(TKrippendorffMetric metric, const std::vector<double> &values,
                                const std::vector<double> &marginals);

using TAlphaMetrics = std::array<bool, KrippendorffMetrics.size()>;

// Sets SE, Lower and Upper of every alpha that active marks (those with an estimate) from
// options.BootstrapReplicates samples of the pairable codings drawn with replacement.
void BootstrapKrippendorffAlphas(const TAgreementData &data, const TSquare &o,
                                 const TAlphaMetrics &active, const TAgreementOptions &options,
                                 TAgreementStatistics &statistics);
