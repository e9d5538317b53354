/*
 * Builds the measurement-error block of the details table and the text of each form's SEM formula,
 * in the selected language. The English texts are the base, and ErrorTexts hands out the set for
 * the asked language from tables built from the catalogue. AddMeasurementErrorBlock appends a
 * header row, a column-header row and then one row per form in ICCFormKinds order. Each form row
 * holds the SEM, its formula, the SEM from the ICC and MDC95, with an undefined value shown as the
 * text of its reason.
 */
#include "MeasurementErrorDetails.h"

#include "Catalogue.h"

#include <cstddef>
#include <string>

namespace {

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

const TErrorTexts &ErrorTexts(TSelectedLang language)
{
    // Built on the first call and kept for the rest of the run; each later call only indexes by
    // language.
    static const std::vector<TErrorTexts> tables =
        TranslatedTables(EnglishErrorTexts, "MeasurementErrorDetails", &TErrorTexts::Header,
                         &TErrorTexts::Columns, &TErrorTexts::Formulas);
    return tables[LanguageIndex(language)];
}

std::string Cell(const TICCValue &value, TSelectedLang language, const TNumberFormat &format)
{
    // A defined value is formatted like an ICC; an undefined one is shown as the text of its
    // reason.
    return value.Defined ? FormatICCValue(value.Value, format)
                         : UndefinedText(value.Reason, language);
}

} // namespace

std::string SemFormulaText(TICCFormKind kind, TSelectedLang language)
{
    // The enum's value indexes the formulas directly, so their order must follow ICCFormKinds, six
    // entries.
    return ErrorTexts(language).Formulas[static_cast<std::size_t>(kind)];
}

void AddMeasurementErrorBlock(TDetailsTable &table, const TICCStatistics &statistics,
                              TSelectedLang language, const TNumberFormat &format)
{
    const TErrorTexts &texts = ErrorTexts(language);
    table.push_back({texts.Header});
    table.push_back(
        {texts.Columns[0], texts.Columns[1], texts.Columns[2], texts.Columns[3], texts.Columns[4]});
    // Each row is computed afresh from the statistics by ComputeMeasurementError.
    for (const TICCFormKind kind : ICCFormKinds) {
        const TMeasurementError error = ComputeMeasurementError(statistics, kind);
        table.push_back({ICCFormName(kind), Cell(error.Sem, language, format),
                         SemFormulaText(kind, language), Cell(error.SemFromIcc, language, format),
                         Cell(error.Mdc95, language, format)});
    }
}
