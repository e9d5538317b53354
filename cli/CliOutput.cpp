#include "CliOutput.h"

#include "AgreementOutput.h"
#include "CliLocale.h"
#include "DetailsJson.h"
#include "ICCDetails.h"
#include "ICCMethods.h"
#include "ICCReport.h"
#include "ICCReportDocument.h"
#include "ICCStatistics.h"
#include "JsonWriter.h"
#include "QV_ICCCalculationUnit.h"
#include "TextInterpretation.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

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

// The header, label and separator rule of the window's paste; a text without a single score
// gives the empty table a plain paste gives.
TTextInterpretation ReadTable(TICCCalculation &calculation, std::string_view input,
                              const TNumberFormat &format, const TCliOptions &options)
{
    const TTextInterpretation result = ReadInterpretedText(
        calculation, input, format,
        {options.Header, options.Labels, !options.DecimalSeparator.has_value()});
    if (result.Scores == 0)
        calculation.ReadDataValues(input, format);
    return result;
}

std::string SeparatorNotice(const TTextInterpretation &result, TSelectedLang language)
{
    if (!result.SeparatorSwitched || result.Scores == 0)
        return {};
    const std::string separator = "'" + result.Format.DecimalSeparator + "'";
    return language == deutschLang
               ? "Werte mit " + separator + " als Dezimaltrennzeichen gelesen"
               : "read the scores with " + separator + " as the decimal separator";
}

void WriteIndices(TJsonWriter &json, const char *key, const std::vector<int32_t> &indices)
{
    json.Key(key);
    json.BeginArray();
    for (const int32_t index : indices)
        json.Integer(index + 1);
    json.EndArray();
}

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

// The table is whole before the report's computation can fail on it.
void Compute(TICCCalculation &calculation, bool reportNeeded)
{
    try {
        calculation.DoCalculation();
    } catch (const TICCError &) {
        if (reportNeeded)
            throw;
    }
}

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
    const TICCFormChoice choice = DefaultFormChoice(options.Form);
    if (options.Format == TOutputFormat::of_Methods)
        return BuildMethodsParagraph(analysis, choice, options.Language, format) + "\n";
    TReportInput input;
    input.Calculation = &calculation;
    input.Analysis = &analysis;
    input.Choice = choice;
    input.Language = options.Language;
    input.Format = format;
    return options.Format == TOutputFormat::of_Html ? BuildReportHtml(input)
                                                    : BuildReportMarkdown(input);
}

} // namespace

std::string FormatResults(const TCliOptions &options, TInputText input, std::string &notice)
{
    const TNumberFormat format = CliNumberFormat(options.DecimalSeparator);
    TICCCalculation calculation;
    const TTextInterpretation read = ReadTable(calculation, input.View(), format, options);
    notice = SeparatorNotice(read, options.Language);
    // The details, the agreement and the paragraph name an undefined ICC themselves.
    Compute(calculation, options.Format != TOutputFormat::of_Details &&
                             options.Format != TOutputFormat::of_Agreement &&
                             options.Format != TOutputFormat::of_Methods);
    // A large input need not stay beside the table and the output built from it.
    input.Release();
    const bool iccsNeeded =
        options.Format == TOutputFormat::of_Report || options.Format == TOutputFormat::of_Json;
    if (iccsNeeded && !calculation.ICCsDefined())
        throw TICCError(
            std::string(options.Language == deutschLang
                            ? "Der ICC ist f\u00fcr diese Tabelle nicht sch\u00e4tzbar: "
                            : "The ICC cannot be estimated for this table: ") +
            RemlFailureText(calculation.RemlFailure(), options.Language) + ".");
    switch (options.Format) {
    case TOutputFormat::of_Data:
        return calculation.GetDataAsClipboardFormat(format);
    case TOutputFormat::of_Json:
        return ResultsAsJson(calculation, options.Confidence);
    case TOutputFormat::of_Details:
        return DetailsText(calculation, options.Confidence, options.Language, format);
    case TOutputFormat::of_Agreement:
        return AgreementText(calculation, options.Confidence, options.Language, format);
    case TOutputFormat::of_Methods:
    case TOutputFormat::of_Markdown:
    case TOutputFormat::of_Html:
        return WrittenReport(calculation, options, format);
    case TOutputFormat::of_Report:
        break;
    }
    return ReportText(calculation, options.Language, format);
}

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

std::string DetailsText(const TICCCalculation &calculation, double confidence,
                        TSelectedLang language, const TNumberFormat &format)
{
    return DetailsAsPlainText(
        BuildICCDetails(ComputeICCAnalysis(calculation, confidence), language, format));
}

std::string ResultsAsJson(const TICCCalculation &calculation, double confidence)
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
    WriteNumber(json, "OverallAverage", calculation.OverallAverage());
    WriteNumber(json, "QSRater", calculation.QSRater());
    WriteNumber(json, "QSCoding", calculation.QSCoding());
    WriteNumber(json, "QSTotal", calculation.QSTotal());
    WriteNumber(json, "QSErrorVariance", calculation.QSErrorVariance());
    WriteNumber(json, "MSRater", calculation.MSRater());
    WriteNumber(json, "MSCoding", calculation.MSCoding());
    WriteNumber(json, "MSError", calculation.MSError());
    WriteNumber(json, "ICCNotAdjusted", calculation.ICCNotAdjusted());
    WriteNumber(json, "ICCAdjusted", calculation.ICCAdjusted());
    WriteNumber(json, "ICCmNotAdjusted", calculation.ICCmNotAdjusted());
    WriteNumber(json, "ICCmAdjusted", calculation.ICCmAdjusted());
    WriteNumber(json, "NumOfRequiredRatersNotAdj", calculation.NumOfRequiredRatersNotAdj());
    WriteNumber(json, "NumOfRequiredRatersAdj", calculation.NumOfRequiredRatersAdj());
    WriteNumber(json, "TargetICC", calculation.TargetICC());
    WriteMethod(json, calculation);
    json.Key("details");
    WriteDetailsJson(json, ComputeICCAnalysis(calculation, confidence));
    TAgreementOptions agreement;
    agreement.Confidence = confidence;
    WriteAgreementJson(json, ComputeAgreementStatistics(calculation, agreement));
    json.EndObject();
    std::string text = json.TakeText();
    text += '\n';
    return text;
}
