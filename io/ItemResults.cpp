/*
 * Turns one item's ICC calculation into a TItemResult and writes results as delimited text, one
 * header and one line per item. ComputeItemResult fills the result that ItemDelimitedLine later
 * reads; a line's Analysis is read only when Computed is set. ItemsDelimitedHeader and
 * ItemDelimitedLine must give the same cells for the same semForm and agreement, since nothing
 * else ties a number to its column. RunItemsInParallel hands indices out from a shared atomic
 * counter, so the order in which items finish does not matter.
 */
#include "ItemResults.h"

#include "BilingualText.h"
#include "CellGrid.h"
#include "FileInput.h"
#include "ICCDetails.h"
#include "ICCReport.h"
#include "ItemSplit.h"
#include "MeasurementErrorDetails.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <span>
#include <string_view>
#include <thread>

namespace {

// Quotes a field for its delimiter. With tabs there is no quoting: tabs and line breaks become
// spaces. Otherwise a field holding a comma, quote or line break is quoted with its quotes
// doubled, so a"b becomes "a""b".
std::string CsvField(const std::string &text, char delimiter)
{
    if (delimiter == '\t') {
        std::string plain = text;
        std::replace_if(
            plain.begin(), plain.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
            ' ');
        return plain;
    }
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void AppendCsvNumber(std::string &text, const TICCValue &value)
{
    // An undefined value leaves its cell empty rather than writing a number.
    if (value.Defined)
        AppendShortestNumber(text, value.Value);
}

void AppendDelimited(std::string &text, const std::string &field, char delimiter)
{
    text += CsvField(field, delimiter);
    text += delimiter;
}

// The coefficient's cells, each ended by the delimiter; empty where it was not computed.
void AppendAgreement(std::string &text, const TItemResult &r,
                     std::optional<TAgreementCoefficient> agreement, char delimiter)
{
    // No coefficient asked for means no columns at all, matching a header that names none.
    if (!agreement)
        return;
    // An item with no figure uses a default-constructed one, keeping its cells in place.
    const TAgreementFigure figure = r.Agreement.value_or(TAgreementFigure{});
    std::vector<const TAgreementValue *> cells{&figure.Estimate};
    // One cell, or four with the SE and bounds, exactly as ItemsDelimitedHeader names them.
    if (HasStandardError(*agreement))
        cells.insert(cells.end(), {&figure.SE, &figure.Lower, &figure.Upper});
    for (const TAgreementValue *value : cells) {
        if (value->Defined)
            AppendShortestNumber(text, value->Value);
        text += delimiter;
    }
}

} // namespace

std::string IccsUndefinedMessage(const TICCCalculation &calculation, TSelectedLang language)
{
    return TBilingual::Text("ItemResults", "The ICC cannot be estimated for this table: %1.")
        .Arg({UndefinedReasonText(calculation.ICCReason(), language)})
        .In(language);
}

TItemResult ComputeItemResult(TICCCalculation &calculation, double confidence,
                              TSelectedLang language)
{
    TItemResult result;
    result.Codings = calculation.maxcoding();
    result.Raters = calculation.maxrater();
    calculation.DoCalculation();
    // With no ICC the result keeps Computed false and no Analysis, so ItemDelimitedLine takes its
    // empty-cells path.
    if (!calculation.ICCsDefined()) {
        result.Error = IccsUndefinedMessage(calculation, language);
        return result;
    }
    result.Missing = calculation.ScoresMissing();
    result.Method = calculation.Method();
    result.Analysis = ComputeICCAnalysis(calculation, confidence);
    // A table with nothing to analyse reports zeros; as an item it names why it has no ICC.
    result.Computed = result.Analysis->Main.AnovaDefined;
    if (!result.Computed)
        result.Error = UndefinedReasonText(result.Analysis->Main.AnovaReason, language);
    return result;
}

TMeasurementError ItemMeasurementError(const TItemResult &result, TICCFormKind form)
{
    // Needs result.Analysis to be set, which ComputeItemResult does only on its path past
    // ICCsDefined.
    return ComputeMeasurementError(result.Analysis->Main, form);
}

const char *ItemMethodName(TICCMethod method)
{
    return method == TICCMethod::im_Reml ? "reml" : "anova";
}

std::string ItemsDelimitedHeader(char delimiter, TICCFormKind semForm,
                                 std::optional<TAgreementCoefficient> agreement)
{
    std::vector<std::string> header{"item", "codings", "raters", "scores_missing", "method"};
    for (const TICCFormKind kind : ICCFormKinds) {
        const std::string name = ICCFormName(kind);
        header.insert(header.end(), {name, name + " lower", name + " upper"});
    }
    const std::string form = ICCFormName(semForm);
    header.insert(header.end(),
                  {"sem " + form + " = " + SemFormulaText(semForm, defaultLang), "mdc95 " + form});
    if (agreement) {
        const std::string name(AgreementCoefficientName(*agreement));
        header.push_back(name);
        if (HasStandardError(*agreement))
            header.insert(header.end(), {name + " se", name + " lower", name + " upper"});
    }
    header.emplace_back("error");
    // Each field is followed by the delimiter. Replacing the last one with a newline ends the row
    // without a trailing delimiter.
    std::string text;
    for (const std::string &field : header)
        AppendDelimited(text, field, delimiter);
    text.back() = '\n';
    return text;
}

// Numbers are appended in place: a batch writes 26 per item.
std::string ItemDelimitedLine(const std::string &name, const TItemResult &r, char delimiter,
                              TICCFormKind semForm, std::optional<TAgreementCoefficient> agreement)
{
    std::string text;
    text.reserve(512);
    AppendDelimited(text, name, delimiter);
    text += std::to_string(r.Codings);
    text += delimiter;
    text += std::to_string(r.Raters);
    text += delimiter;
    // The line is name, codings and raters so far, each ended by the delimiter.
    if (!r.Computed) {
        // scores_missing, method, the forms, sem and mdc95 stay empty.
        text.append(2 + 3 * ICCFormKinds.size() + 2, delimiter);
        AppendAgreement(text, r, agreement, delimiter);
        text += CsvField(r.Error, delimiter);
        text += '\n';
        return text;
    }
    text += std::to_string(r.Missing);
    text += delimiter;
    text += ItemMethodName(r.Method);
    // On this path each number comes after its delimiter, the reverse of the header, so the method
    // cell needs no trailing one.
    for (const TICCFormKind kind : ICCFormKinds) {
        const TICCForm &form = r.Analysis->Main.Form(kind);
        for (const TICCValue *value : {&form.Estimate, &form.Lower, &form.Upper}) {
            text += delimiter;
            AppendCsvNumber(text, *value);
        }
    }
    const TMeasurementError error = ItemMeasurementError(r, semForm);
    text += delimiter;
    AppendCsvNumber(text, error.Sem);
    text += delimiter;
    AppendCsvNumber(text, error.Mdc95);
    // Ends the mdc95 cell. The agreement cells end themselves, and the error cell stays empty
    // before the newline.
    text += delimiter;
    AppendAgreement(text, r, agreement, delimiter);
    text += '\n';
    return text;
}

std::string ItemsDelimitedText(const std::vector<std::string> &names,
                               const std::vector<TItemResult> &results, char delimiter,
                               TICCFormKind semForm)
{
    // Writes no agreement columns. results must hold at least as many entries as names, matched by
    // index.
    std::string text = ItemsDelimitedHeader(delimiter, semForm);
    for (std::size_t i = 0; i < names.size(); ++i)
        text += ItemDelimitedLine(names[i], results[i], delimiter, semForm);
    return text;
}

void RunItemsInParallel(std::size_t count, std::size_t threads,
                        const std::function<void(std::size_t)> &work)
{
    // hardware_concurrency may return 0; at least one core is assumed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Example: count 3, threads 0, 8 cores gives 3 workers, the caller and two jthreads. With
    // count 0 there is one worker, whose loop ends at once.
    const std::size_t workers =
        std::min<std::size_t>(threads == 0 ? cores : threads, std::max<std::size_t>(count, 1));
    std::atomic<std::size_t> next{0};
    const auto loop = [&] {
        // Each fetch-and-increment hands out a distinct index, so no index runs twice.
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    // jthreads join when pool is destroyed, so the function returns only once every index is done.
    // An exception thrown on a worker thread ends the program.
    std::vector<std::jthread> pool;
    for (std::size_t w = 1; w < workers; ++w)
        pool.emplace_back(loop);
    loop();
}
