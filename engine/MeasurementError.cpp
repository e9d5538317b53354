#include "MeasurementError.h"

#include <cmath>
#include <string>

namespace {

// The 97.5% normal quantile as Weir writes the MDC95, whatever the CI level of the details.
constexpr double MdcQuantile = 1.96;

bool IsOneWay(TICCFormKind kind)
{
    return kind == TICCFormKind::fk_ICC1 || kind == TICCFormKind::fk_ICCk;
}

bool IsAverage(TICCFormKind kind)
{
    return kind == TICCFormKind::fk_ICCk || kind == TICCFormKind::fk_ICCAk ||
           kind == TICCFormKind::fk_ICCCk;
}

TICCValue SquareRoot(double value)
{
    if (!(value >= 0.0))
        return TICCValue::Undefined(TICCUndefinedReason::ur_NotFinite);
    return TICCValue::Of(std::sqrt(value));
}

struct TErrorTexts
{
    const char *Header;
    const char *Columns[4];
};

const TErrorTexts EnglishErrorTexts{
    "Measurement error after Weir (2005): SEM = sqrt(MSE) as he recommends (one-way forms: MSW; "
    "averages: divided by k'); MDC95 = 1.96 x sqrt(2) x SEM",
    {"Form", "SEM", "SEM = SD x sqrt(1 - ICC)", "MDC95"},
};

const TErrorTexts GermanErrorTexts{
    "Messfehler nach Weir (2005): SEM = sqrt(MQE), wie er empfiehlt (einfaktorielle Formen: MQW; "
    "Mittelwerte: geteilt durch k'); MDC95 = 1,96 x sqrt(2) x SEM",
    {"Form", "SEM", "SEM = SD x sqrt(1 - ICC)", "MDC95"},
};

std::string Cell(const TICCValue &value, TSelectedLang language, const TNumberFormat &format)
{
    return value.Defined ? FormatICCValue(value.Value, format)
                         : UndefinedText(value.Reason, language);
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
    const double ms = IsOneWay(kind) ? statistics.WithinRow.MS : statistics.ErrorRow.MS;
    TMeasurementError error;
    error.Sem = SquareRoot(ms / scale);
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

void AddMeasurementErrorBlock(TDetailsTable &table, const TICCStatistics &statistics,
                              TSelectedLang language, const TNumberFormat &format)
{
    const TErrorTexts &texts = language == deutschLang ? GermanErrorTexts : EnglishErrorTexts;
    table.push_back({texts.Header});
    table.push_back({texts.Columns[0], texts.Columns[1], texts.Columns[2], texts.Columns[3]});
    for (const TICCFormKind kind : ICCFormKinds) {
        const TMeasurementError error = ComputeMeasurementError(statistics, kind);
        table.push_back({ICCFormName(kind), Cell(error.Sem, language, format),
                         Cell(error.SemFromIcc, language, format),
                         Cell(error.Mdc95, language, format)});
    }
}
