/*
 * Maps each REML failure to the reason the ICCs are left undefined, with a single rater reported
 * as too few raters.
 */
#include "ICCUndefinedReason.h"

TICCUndefinedReason RemlUndefinedReason(TRemlFailure failure)
{
    switch (failure) {
    case TRemlFailure::rf_None:
        return TICCUndefinedReason::ur_None;
    case TRemlFailure::rf_OneRater:
        return TICCUndefinedReason::ur_TooFewRaters;
    case TRemlFailure::rf_OneScorePerCoding:
        return TICCUndefinedReason::ur_OneScorePerCoding;
    case TRemlFailure::rf_TooFewPairedCodings:
        return TICCUndefinedReason::ur_TooFewPairedCodings;
    case TRemlFailure::rf_TooLarge:
        return TICCUndefinedReason::ur_TooLarge;
    // rf_NotConverged, and any value outside the listed cases, falls through to ur_NotConverged.
    case TRemlFailure::rf_NotConverged:
        break;
    }
    return TICCUndefinedReason::ur_NotConverged;
}
