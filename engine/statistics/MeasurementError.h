#pragma once

#include "ICCStatistics.h"

// The standard error of measurement beside an ICC form, from the variance that form counts as
// error. Consistency forms: SEM = sqrt(MSE) (Weir, 2005); absolute agreement: SEM = sqrt(rater
// variance + error variance) (de Vet et al., 2006), since systematic differences between raters
// are error when agreement is the question; one-way forms: sqrt(MSW). For the mean of k' raters
// the variances are divided by k'. SemFromIcc is the alternative SD x sqrt(1 - ICC), with the SD
// of all scores for a single rater and of the coding means for an average.
// MDC95 = 1.96 x sqrt(2) x SEM.
struct TMeasurementError
{
    TICCValue Sem;
    TICCValue SemFromIcc;
    TICCValue Mdc95;
};

TMeasurementError ComputeMeasurementError(const TICCStatistics &statistics, TICCFormKind kind);
