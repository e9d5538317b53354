/*
 * Turns the parsed options and the input bytes into the program's output text and its status.
 * FormatResults either writes a study plan or opens the input through OpenInput; a file of items
 * goes to FormatItems and the item batch, and a single table goes to FormatTable. FormatTable
 * stores the table in a TICCCalculation, computes it, saves it if asked, and then picks the text
 * by format. The JSON helpers in the anonymous namespace serve ResultsAsJson, and WrittenReport
 * serves the Markdown, HTML and methods outputs. Reading and saving errors are rethrown as
 * TCliError in the chosen language, while TCliResults.Failure marks a failed status even though
 * text is still returned.
 */
#include "CliOutput.h"

#include "AgreementOutput.h"
#include "BilingualText.h"
#include "CliError.h"
#include "CliInput.h"
#include "CliLocale.h"
#include "DetailsJson.h"
#include "FileInput.h"
#include "ICCDetails.h"
#include "ICCMethods.h"
#include "ICCReport.h"
#include "ICCReportDocument.h"
#include "ICCStatistics.h"
#include "ItemBatch.h"
#include "JsonWriter.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileOpen.h"
#include "RatingFileReader.h"
#include "RatingFileWriter.h"
#include "StudyPlanDetails.h"
#include "TextInterpretation.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Writes one dimension's averages as a JSON array of count entries, calling the given member
// through the pointer for each index from 0 to count-1; a MissingValue is written as null, so each
// entry keeps its position.
void WriteAverages(TJsonWriter &json, const char *key, int32_t count,
                   double (TICCCalculation::*average)(int32_t) const,
                   const TICCCalculation &calculation)
{
    json.Key(key);
    json.BeginArray();
    // What is set aside has no average.
    for (int32_t i = 0; i < count; ++i) {
        const double value = (calculation.*average)(i);
        if (value == MissingValue)
            json.Null();
        else
            json.Number(value);
    }
    json.EndArray();
}

void WriteNumber(TJsonWriter &json, const char *key, double value)
{
    json.Key(key);
    json.Number(value);
}

// Returns an empty string unless the reader switched the decimal separator and also read at least
// one score, so a table without scores never gives a notice.
std::string SeparatorNotice(const TTextInterpretation &result, TSelectedLang language)
{
    if (!result.SeparatorSwitched || result.Scores == 0)
        return {};
    return TBilingual::Text("CliOutput", "read the scores with '%1' as the decimal separator")
        .Arg({result.Format.DecimalSeparator})
        .In(language);
}

// Indices are held 0-based but written 1-based, so {0, 3} becomes [1, 4], the positions a user
// counts in the table.
void WriteIndices(TJsonWriter &json, const char *key, const std::vector<int32_t> &indices)
{
    json.Key(key);
    json.BeginArray();
    for (const int32_t index : indices)
        json.Integer(index + 1);
    json.EndArray();
}

// Adds its keys to the object the caller has already opened: the method name, the set-aside
// codings and raters, the counts of present and missing scores, and the three variance components.
void WriteMethod(TJsonWriter &json, const TICCCalculation &calculation)
{
    json.Key("method");
    json.String(calculation.Method() == TICCMethod::im_Reml ? "reml" : "anova");
    json.Key("setAside");
    json.BeginObject();
    WriteIndices(json, "codings", calculation.SetAsideCodings());
    WriteIndices(json, "raters", calculation.SetAsideRaters());
    json.EndObject();
    json.Key("scoresPresent");
    json.Integer(calculation.ScoresPresent());
    json.Key("scoresMissing");
    json.Integer(calculation.ScoresMissing());
    const TVarianceComponents &components = calculation.VarianceComponents();
    json.Key("varianceComponents");
    json.BeginObject();
    WriteNumber(json, "codings", components.Codings);
    WriteNumber(json, "raters", components.Raters);
    WriteNumber(json, "error", components.Error);
    json.EndObject();
}

// Standard input and files take one way, OpenRatingFile, and so one reading rule: the layout
// the first row names unless --layout gives one, then the header, label and separator rule.
// Standard input without a score is the empty table it always was.
TOpenedFile OpenInput(const TCliOptions &options, TFileBytes input, const TNumberFormat &format)
{
    const bool standardInput = options.InputPath == "-";
    TOpenRequest request;
    request.Options = CliReadOptions(options);
    // Without --layout the opener detects the shape from the input; with it, the layout in the
    // read options is used as given.
    request.Shape = options.Layout ? TOpenShape::os_AsOptions : TOpenShape::os_Detect;
    request.LocaleFormat = format;
    request.RefuseNoScores = !standardInput;
    try {
        return OpenRatingFile(
            std::move(input),
            standardInput ? FileDisplayName(options.InputPath) : options.InputPath, request);
    } catch (const TFileReadError &error) {
        // A file read error becomes an input error naming the path, and a rating-file error keeps
        // its own message; both reach the caller as TCliError in the chosen language.
        throw InputError(options.InputPath, error, options.Language);
    } catch (const TRatingFileError &error) {
        throw TCliError(error.Message(options.Language));
    }
}

// Builds the rows saved beside the table: the report lines, one row each, or just the failure text
// when computing failed; then an empty separating row; then the details rows, which are built even
// after a failure.
TResultRows ResultRows(const TICCCalculation &calculation, const TCliOptions &options,
                       const TNumberFormat &format, const char *failure)
{
    TResultRows rows;
    if (failure != nullptr) {
        rows.push_back({failure});
    } else {
        for (const std::string &line : BuildICCReport(calculation, options.Language, format))
            rows.push_back({line});
    }
    rows.emplace_back();
    for (TDetailsRow &row : BuildICCDetails(ComputeICCAnalysis(calculation, options.Confidence),
                                            options.Language, format))
        rows.push_back(std::move(row));
    return rows;
}

// Writes count names as a JSON array, one string per index from the member reached through the
// pointer.
void WriteNames(TJsonWriter &json, const char *key, int32_t count,
                std::string (TICCCalculation::*name)(int32_t) const,
                const TICCCalculation &calculation)
{
    json.Key(key);
    json.BeginArray();
    for (int32_t i = 0; i < count; ++i)
        json.String((calculation.*name)(i));
    json.EndArray();
}

std::string WrittenReport(const TICCCalculation &calculation, const TCliOptions &options,
                          const TNumberFormat &format)
{
    // The figures of the details: REML's where scores are missing.
    const TICCAnalysis analysis = ComputeICCAnalysis(calculation, options.Confidence);
    // input holds pointers to the local calculation, analysis and agreement, so it is valid only
    // while this call runs the builders.
    TReportInput input;
    input.Calculation = &calculation;
    input.Analysis = &analysis;
    input.Choice = DefaultFormChoice(options.Form);
    input.Language = options.Language;
    input.Format = format;
    // Standard input has no name worth printing in a report.
    if (options.InputPath != "-")
        input.FileName = FileDisplayName(options.InputPath);
    input.MeasurementError = options.MeasurementError;
    // The paragraph needs no agreement figures, so it returns before ComputeAgreementStatistics
    // runs.
    if (options.Format == TOutputFormat::of_Methods)
        return ReportParagraph(input) + "\n";
    // A written report holds every section, the agreement at the options given.
    const TAgreementStatistics agreement =
        ComputeAgreementStatistics(calculation, CliAgreementOptions(options, calculation));
    input.Agreement = &agreement;
    return options.Format == TOutputFormat::of_Html ? BuildReportHtml(input)
                                                    : BuildReportMarkdown(input);
}

} // namespace

std::string NotEnoughMemoryText(TSelectedLang language)
{
    return Translate(language, "CliOutput", "not enough memory to read and compute this table");
}

// Maps the command-line options onto the reader's options: an unset input format becomes
// automatic, an unset layout wide, and an unset item column the empty string. The decimal
// separator is copied only when one was given, so otherwise the reader keeps its own.
TReadOptions CliReadOptions(const TCliOptions &options)
{
    TReadOptions read;
    read.Format = options.InputFormat.value_or(TInputFormat::if_Auto);
    read.Sheet = options.Sheet;
    read.Layout = options.Layout.value_or(TTableLayout::tl_Wide);
    read.Header = options.Header;
    read.Labels = options.Labels;
    read.LongColumns = options.LongColumns;
    read.ItemColumn = options.ItemColumn.value_or(std::string());
    if (options.DecimalSeparator)
        read.DecimalSeparator = options.DecimalSeparator;
    return read;
}

namespace {

// A file of items reads as --item-column would cut it: one row each.
void FormatItems(const TCliOptions &options, std::vector<TNamedItemTable> items,
                 TCliResults &results)
{
    // Only the default report format without --save goes on; any other format, or a save path,
    // throws an error naming the file.
    if (options.Format != TOutputFormat::of_Report || options.SavePath)
        throw TCliError(TBilingual::Text("CliOutput", "%1: holds items, which give one row each: "
                                                      "use '--format' summary, csv, tsv or jsonl "
                                                      "without '--save'")
                            .Arg({FileDisplayName(options.InputPath)})
                            .In(options.Language));
    // A copy of the options is switched to the summary format so that the batch writes one row per
    // item.
    TCliOptions summary = options;
    summary.Format = TOutputFormat::of_Summary;
    const TItemBatchOutput batch = RunItemBatch(summary, options.InputPath, std::move(items));
    results.Text = batch.Text;
    // Failure is set only when no item computed at all, so a batch where some items computed still
    // succeeds.
    if (batch.Computed == 0)
        results.Failure = BatchFailureText(batch, options.Language);
}

std::string FormatTable(const TCliOptions &options, TImportedTable table, TCliResults &results)
{
    const TNumberFormat format = CliNumberFormat(options.DecimalSeparator);
    TICCCalculation calculation;
    // The interpretation is copied before the move, because StoreInCalculation takes the whole
    // table.
    const TTextInterpretation read = table.Interpretation;
    StoreInCalculation(std::move(table), calculation);
    results.Notice = SeparatorNotice(read, options.Language);
    // The table is whole before the computation can fail on it, and is saved either way.
    std::optional<TICCError> failure;
    try {
        // Catching the error here instead of letting it escape lets the save below run on a table
        // that failed to compute.
        calculation.DoCalculation();
    } catch (const TICCError &error) {
        failure = error;
    }
    if (options.SavePath) {
        TSaveContent save;
        save.Language = options.Language;
        save.ResultsFormat = format;
        save.CsvStyle = options.CsvStyle;
        // Passing the failure text makes the saved results say why there are no figures, in place
        // of the report lines.
        save.Results =
            ResultRows(calculation, options, format, failure ? failure->what() : nullptr);
        try {
            SaveRatingFile(*options.SavePath, calculation, save);
        } catch (const TRatingFileError &error) {
            throw TCliError(error.Message(options.Language));
        }
    }
    // The details, the agreement and the paragraph name an undefined ICC themselves.
    const bool reportNeeded = options.Format != TOutputFormat::of_Details &&
                              options.Format != TOutputFormat::of_Agreement &&
                              options.Format != TOutputFormat::of_Methods;
    // Formats that need the report rethrow the held error only after the save. Details, agreement
    // and methods go on and produce their text.
    if (failure && reportNeeded)
        throw *failure;
    const bool iccsNeeded =
        options.Format == TOutputFormat::of_Report || options.Format == TOutputFormat::of_Json;
    // The output still says which figures are undefined and why; the status says it failed.
    if (iccsNeeded && !calculation.ICCsDefined())
        results.Failure = IccsUndefinedMessage(calculation, options.Language);
    // Report and the item formats break out of the switch and fall through to the plain report
    // after it.
    switch (options.Format) {
    case TOutputFormat::of_Data:
        return calculation.GetDataAsClipboardFormat(format);
    case TOutputFormat::of_Json:
        return ResultsAsJson(calculation, options);
    case TOutputFormat::of_Details:
        return DetailsText(calculation, options.Confidence, options.Language, format);
    case TOutputFormat::of_Agreement:
        return AgreementText(calculation, CliAgreementOptions(options, calculation),
                             options.Language, format);
    case TOutputFormat::of_Methods:
        // With --agreement the paragraph describes that coefficient; without it, WrittenReport
        // gives the ICC paragraph of the chosen form.
        if (options.Agreement)
            return AgreementMethodsText(calculation, CliAgreementOptions(options, calculation),
                                        *options.Agreement, options.Language, format);
        return WrittenReport(calculation, options, format);
    case TOutputFormat::of_Markdown:
    case TOutputFormat::of_Html:
        return WrittenReport(calculation, options, format);
    case TOutputFormat::of_Report:
    // The item formats run through RunItemBatch; one table reports as usual.
    case TOutputFormat::of_Summary:
    case TOutputFormat::of_Csv:
    case TOutputFormat::of_Tsv:
    case TOutputFormat::of_Jsonl:
        break;
    }
    return ReportText(calculation, options.Language, format);
}

} // namespace

// --plan never looks at the input bytes and returns the plan text with an empty failure; otherwise
// the opened file decides between the item path and the single-table path.
TCliResults FormatResults(const TCliOptions &options, TFileBytes input)
{
    TCliResults results;
    if (options.Plan) {
        results.Text = PlanText(options, CliNumberFormat(options.DecimalSeparator));
        return results;
    }
    TOpenedFile opened =
        OpenInput(options, std::move(input), CliNumberFormat(options.DecimalSeparator));
    if (opened.IsItems())
        FormatItems(options, std::move(opened.Items), results);
    else
        results.Text = FormatTable(options, std::move(*opened.Table), results);
    return results;
}
// Dereferences ExpectedIcc, PlanRaters and CiWidth, so these must be set whenever Plan is; unset
// planned codings are passed on as 0.0.
std::string PlanText(const TCliOptions &options, const TNumberFormat &format)
{
    const TStudyPlanInput input{*options.ExpectedIcc, *options.PlanRaters, options.Confidence};
    return DetailsAsPlainText(BuildStudyPlan(
        input, *options.CiWidth, options.PlanCodings.value_or(0.0), options.Language, format));
}

// Ends every line with a newline, the last one included; an empty report gives an empty string.
std::string ReportText(const TICCCalculation &calculation, TSelectedLang language,
                       const TNumberFormat &format)
{
    std::string text;
    for (const std::string &line : BuildICCReport(calculation, language, format)) {
        text += line;
        text += '\n';
    }
    return text;
}

// Computes the analysis at the given confidence and renders its details as plain text.
std::string DetailsText(const TICCCalculation &calculation, double confidence,
                        TSelectedLang language, const TNumberFormat &format)
{
    return DetailsAsPlainText(
        BuildICCDetails(ComputeICCAnalysis(calculation, confidence), language, format));
}

// Computes the agreement statistics from the options and hands them to the full overload, for
// callers that have none at hand.
std::string ResultsAsJson(const TICCCalculation &calculation, const TCliOptions &options)
{
    return ResultsAsJson(
        calculation, options,
        ComputeAgreementStatistics(calculation, CliAgreementOptions(options, calculation)));
}

std::string ResultsAsJson(const TICCCalculation &calculation, const TCliOptions &options,
                          const TAgreementStatistics &agreement)
{
    // The averages dominate: at most 24 bytes each, with the separating comma.
    constexpr std::size_t bytesPerNumber = 25;
    constexpr std::size_t bytesBesideAverages = 8192;
    TJsonWriter json;
    json.Reserve(bytesPerNumber * (static_cast<std::size_t>(calculation.maxrater()) +
                                   static_cast<std::size_t>(calculation.maxcoding())) +
                 bytesBesideAverages);
    json.BeginObject();
    json.Key("maxrater");
    json.Integer(calculation.maxrater());
    json.Key("maxcoding");
    json.Integer(calculation.maxcoding());
    if (calculation.HasRaterNames())
        WriteNames(json, "raterNames", calculation.maxrater(), &TICCCalculation::GetRaterName,
                   calculation);
    if (calculation.HasCodingNames())
        WriteNames(json, "codingNames", calculation.maxcoding(), &TICCCalculation::GetCodingName,
                   calculation);
    WriteAverages(json, "AveragesPerRater", calculation.maxrater(),
                  &TICCCalculation::GetAveragesPerRater, calculation);
    WriteAverages(json, "AveragesPerCase", calculation.maxcoding(),
                  &TICCCalculation::GetAveragesPerCase, calculation);
    // reasons collects why figures are undefined while each figure is written, so WriteJsonReasons
    // must come after the last figure.
    TJsonReasons reasons;
    const auto figure = [&json, &reasons](const char *key, const TICCValue &value) {
        WriteJsonValue(json, key, value, reasons);
    };
    const TReportFigures figures = ReportFiguresOf(calculation);
    figure("OverallAverage", figures.OverallAverage);
    figure("QSRater", figures.QSRater);
    figure("QSCoding", figures.QSCoding);
    figure("QSTotal", figures.QSTotal);
    figure("QSErrorVariance", figures.QSErrorVariance);
    figure("MSRater", figures.MSRater);
    figure("MSCoding", figures.MSCoding);
    figure("MSError", figures.MSError);
    figure("ICCNotAdjusted", figures.ICCNotAdjusted);
    figure("ICCAdjusted", figures.ICCAdjusted);
    figure("ICCmNotAdjusted", figures.ICCmNotAdjusted);
    figure("ICCmAdjusted", figures.ICCmAdjusted);
    figure("NumOfRequiredRatersNotAdj", figures.RatersNeededNotAdj);
    figure("NumOfRequiredRatersAdj", figures.RatersNeededAdj);
    // The target ICC is written as a plain number and adds no reason.
    WriteNumber(json, "TargetICC", calculation.TargetICC());
    WriteJsonReasons(json, reasons);
    WriteMethod(json, calculation);
    json.Key("details");
    // The details are computed here at the options' confidence, apart from the figures above.
    WriteDetailsJson(json, ComputeICCAnalysis(calculation, options.Confidence));
    WriteAgreementJson(json, agreement);
    json.EndObject();
    std::string text = json.TakeText();
    // A trailing newline ends the text, as the other plain-text outputs do.
    text += '\n';
    return text;
}
