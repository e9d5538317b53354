#pragma once

#include "CrossedReml.h"

// Why a figure has no value; ur_None for one that has.
enum class TICCUndefinedReason
{
    ur_None,
    ur_TooFewRaters,        // fewer than 2 raters with a score
    ur_TooFewCodings,       // fewer than 2 complete codings
    ur_AllScoresEqual,      // no variance at all
    ur_NoCodingVariance,    // MSC = 0
    ur_NoErrorVariance,     // MSE = 0
    ur_NoWithinVariance,    // MSW = 0
    ur_DivisionByZero,      // any other zero denominator
    ur_NotFinite,           // an intermediate overflowed or is not a number
    ur_NoQuantile,          // an F quantile cannot be computed for these degrees of freedom
    ur_NotPositive,         // raters needed from an ICC at or below 0
    ur_OneScorePerCoding,   // REML: no coding has two scores
    ur_TooFewPairedCodings, // REML: only one coding has two scores
    ur_TooLarge,            // REML: too many raters and codings for the dense block
    ur_NotConverged,        // REML: the optimiser found no usable fit
    ur_NoScores             // the table holds no score at all
};

// Why the ICCs are undefined where REML fails to fit.
TICCUndefinedReason RemlUndefinedReason(TRemlFailure failure);
