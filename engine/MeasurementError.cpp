#include "MeasurementError.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace {

// The 97.5% normal quantile as Weir writes the MDC95, whatever the CI level of the details.
constexpr double MdcQuantile = 1.96;

TICCValue SquareRoot(double value)
{
    if (!(value >= 0.0))
        return TICCValue::Undefined(TICCUndefinedReason::ur_NotFinite);
    return TICCValue::Of(std::sqrt(value));
}

struct TErrorTexts
{
    const char *Header;
    const char *Columns[5];
    const char *Formulas[6]; // by form, in the order of ICCFormKinds
};

const TErrorTexts EnglishErrorTexts{
    "Measurement error: SEM from the variance each form counts as error (consistency: Weir, 2005; "
    "absolute agreement: de Vet et al., 2006, the rater variance included); MDC95 = 1.96 x "
    "sqrt(2) x SEM",
    {"Form", "SEM", "SEM from", "SEM = SD x sqrt(1 - ICC)", "MDC95"},
    {"sqrt(MSW)", "sqrt(MSW / k')", "sqrt(rater variance + error variance)",
     "sqrt((rater variance + error variance) / k')", "sqrt(MSE)", "sqrt(MSE / k')"},
};

const TErrorTexts GermanErrorTexts{
    "Messfehler: SEM aus der Varianz, die die Form als Fehler z\u00e4hlt (Konsistenz: Weir, 2005; "
    "absolute \u00dcbereinstimmung: de Vet et al., 2006, samt Ratervarianz); MDC95 = 1,96 x "
    "sqrt(2) x SEM",
    {"Form", "SEM", "SEM aus", "SEM = SD x sqrt(1 - ICC)", "MDC95"},
    {"sqrt(MQW)", "sqrt(MQW / k')", "sqrt(Ratervarianz + Fehlervarianz)",
     "sqrt((Ratervarianz + Fehlervarianz) / k')", "sqrt(MQE)", "sqrt(MQE / k')"},
};

const TErrorTexts &ErrorTexts(TSelectedLang language)
{
    return language == deutschLang ? GermanErrorTexts : EnglishErrorTexts;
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

std::string SemFormulaText(TICCFormKind kind, TSelectedLang language)
{
    return ErrorTexts(language).Formulas[static_cast<std::size_t>(kind)];
}

void AddMeasurementErrorBlock(TDetailsTable &table, const TICCStatistics &statistics,
                              TSelectedLang language, const TNumberFormat &format)
{
    const TErrorTexts &texts = ErrorTexts(language);
    table.push_back({texts.Header});
    table.push_back(
        {texts.Columns[0], texts.Columns[1], texts.Columns[2], texts.Columns[3], texts.Columns[4]});
    for (const TICCFormKind kind : ICCFormKinds) {
        const TMeasurementError error = ComputeMeasurementError(statistics, kind);
        table.push_back({ICCFormName(kind), Cell(error.Sem, language, format),
                         SemFormulaText(kind, language), Cell(error.SemFromIcc, language, format),
                         Cell(error.Mdc95, language, format)});
    }
}
