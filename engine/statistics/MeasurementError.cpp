#include "MeasurementError.h"

#include <algorithm>
#include <cmath>

namespace {

// The 97.5% normal quantile as Weir writes the MDC95, whatever the CI level of the details.
constexpr double MdcQuantile = 1.96;

TICCValue SquareRoot(double value)
{
    if (!(value >= 0.0))
        return TICCValue::Undefined(TICCUndefinedReason::ur_NotFinite);
    return TICCValue::Of(std::sqrt(value));
}

// The variance a single rater's score errs by under the form's model.
double ErrorVariance(const TICCStatistics &statistics, TICCFormKind kind)
{
    if (IsOneWay(kind))
        return statistics.WithinRow.MS;
    const double mse = statistics.ErrorRow.MS;
    if (!IsAgreement(kind))
        return mse;
    // A negative ANOVA estimate of the rater variance is taken as none.
    const double raters = (statistics.RatersRow.MS - mse) / statistics.Codings;
    return std::max(raters, 0.0) + mse;
}

} // namespace

TMeasurementError ComputeMeasurementError(const TICCStatistics &statistics, TICCFormKind kind)
{
    if (!statistics.AnovaDefined) {
        const TICCValue undefined = TICCValue::Undefined(statistics.AnovaReason);
        return {undefined, undefined, undefined};
    }
    const double k = statistics.Raters;
    const double scale = IsAverage(kind) ? k : 1.0;
    TMeasurementError error;
    error.Sem = SquareRoot(ErrorVariance(statistics, kind) / scale);
    error.Mdc95 = error.Sem.Defined ? TICCValue::Of(MdcQuantile * std::sqrt(2.0) * error.Sem.Value)
                                    : error.Sem;
    const TICCForm &form = statistics.Form(kind);
    if (!form.Estimate.Defined) {
        error.SemFromIcc = form.Estimate;
        return error;
    }
    // Var(coding means) = MSC / k'; all scores: SST over n' k' - 1.
    const double totalSS =
        statistics.CodingsRow.SS + statistics.RatersRow.SS + statistics.ErrorRow.SS;
    const double variance = IsAverage(kind)
                                ? statistics.CodingsRow.MS / k
                                : totalSS / (static_cast<double>(statistics.Codings) * k - 1.0);
    const TICCValue sd = SquareRoot(variance);
    const TICCValue spread = SquareRoot(1.0 - form.Estimate.Value);
    error.SemFromIcc = !sd.Defined       ? sd
                       : !spread.Defined ? spread
                                         : TICCValue::Of(sd.Value * spread.Value);
    return error;
}
