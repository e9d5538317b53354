#pragma once

#include "NumberFormat.h"
#include "QV_ICCCalculationUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

inline const TNumberFormat EnglishFormat{".", ","};
inline const TNumberFormat GermanFormat{",", "."};

// Shorthand for an empty cell in the column literals of the tests.
inline constexpr double Empty = MissingValue;

// Equal within a tolerance relative to the larger magnitude; exact equality always passes.
inline ::testing::AssertionResult NearRelative(double expected, double actual,
                                               double tolerance = 1e-12)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    const double scale = std::max(std::fabs(expected), std::fabs(actual));
    if (std::fabs(expected - actual) <= tolerance * scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "actual " << actual << " differs from expected " << expected << " by more than "
           << tolerance << " relative";
}

#define EXPECT_NEAR_REL(expected, actual) EXPECT_TRUE(NearRelative((expected), (actual)))

// Declares columns.size() raters x codings and writes every listed cell, MissingValue included.
inline void FillTable(TICCCalculation &table, const std::vector<std::vector<double>> &columns,
                      int32_t codings)
{
    table.InitTable(static_cast<int32_t>(columns.size()), codings);
    for (size_t r = 0; r < columns.size(); ++r) {
        for (size_t i = 0; i < columns[r].size(); ++i)
            table.SetEventData(static_cast<int32_t>(r), static_cast<int32_t>(i), columns[r][i]);
    }
}
