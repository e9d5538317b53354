#pragma once

#include "ICCStatistics.h"

#include <cstdint>
#include <vector>

// Planning a reliability study after Bonett (2002, Stat Med 21(9)): how many codings give a
// confidence interval of a desired full width around an expected ICC with k raters, and the
// width that a given number of codings can expect. Bonett's approximation
//   n = 8 z^2 (1 - rho)^2 (1 + (k - 1) rho)^2 / (k (k - 1) w^2) + 1
// with his correction of 5 rho more codings for k = 2 and rho >= 0.7.
struct TStudyPlanInput
{
    double ExpectedICC = 0.8;
    int32_t Raters = 2;
    double Confidence = DefaultConfidence;
};

inline constexpr int32_t PlanTableFirstRaters = 2;
inline constexpr int32_t PlanTableLastRaters = 10;

// Throws std::invalid_argument unless 0 <= ExpectedICC < 1, Raters >= 2 and 0 < Confidence < 1.
void CheckStudyPlanInput(const TStudyPlanInput &input);

// The unrounded n of the formula, the correction included. Throws std::invalid_argument unless
// 0 < width <= 1 (and for a bad input).
double CodingsForWidthExact(const TStudyPlanInput &input, double width);

// The codings needed, rounded up, at least 2; undefined (ur_NotFinite) beyond 2^53.
TICCValue CodingsForWidth(const TStudyPlanInput &input, double width);

// The expected full width with the given number of codings; undefined (ur_TooFewCodings) where
// the codings do not exceed 1 plus the correction. Throws std::invalid_argument for a bad input.
TICCValue WidthForCodings(const TStudyPlanInput &input, double codings);

// Whether Bonett's correction for two raters and a high ICC applies.
bool StudyPlanCorrected(const TStudyPlanInput &input);

struct TStudyPlanRow
{
    int32_t Raters = 0;
    TICCValue Codings; // for the width asked
    TICCValue Scores;  // Raters x Codings, the work the design costs
};

// One row per k from PlanTableFirstRaters to PlanTableLastRaters.
std::vector<TStudyPlanRow> StudyPlanTable(const TStudyPlanInput &input, double width);
