#pragma once

#include "ICCDetails.h"
#include "ICCStatistics.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

// The measurement error beside an ICC form, after Weir (2005, J Strength Cond Res 19(1)). Weir
// recommends SEM = sqrt(MSE), the error mean square of the form's model: MSE for the two-way
// forms, MSW for the one-way forms. For an average of k' raters the error of the mean is
// sqrt(MS / k'). SemFromIcc is the alternative SD x sqrt(1 - ICC), with the SD of all scores for a
// single rater and of the coding means for an average. MDC95 = 1.96 x sqrt(2) x SEM.
struct TMeasurementError
{
    TICCValue Sem;
    TICCValue SemFromIcc;
    TICCValue Mdc95;
};

TMeasurementError ComputeMeasurementError(const TICCStatistics &statistics, TICCFormKind kind);

// A short block for the details: its header line, a column header and one row per form.
void AddMeasurementErrorBlock(TDetailsTable &table, const TICCStatistics &statistics,
                              TSelectedLang language, const TNumberFormat &format);
