#include "CliOutput.h"

#include "CliError.h"
#include "CliInput.h"
#include "CliLocale.h"
#include "DetailsJson.h"
#include "ICCDetails.h"
#include "ICCReport.h"
#include "ICCStatistics.h"
#include "JsonWriter.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"
#include "RatingFileWriter.h"
#include "StudyPlan.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

void WriteAverages(TJsonWriter &json, const char *key, int32_t count,
                   double (TICCCalculation::*average)(int32_t), TICCCalculation &calculation)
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

TReadOptions ReadOptions(const TCliOptions &options)
{
    TReadOptions read;
    read.Format = options.InputFormat.value_or(TInputFormat::if_Auto);
    read.Sheet = options.Sheet;
    read.Layout = options.Layout;
    read.Header = options.Header;
    read.Labels = options.Labels;
    read.LongColumns = options.LongColumns;
    if (options.DecimalSeparator)
        read.DecimalSeparator = options.DecimalSeparator;
    return read;
}

// Standard input without --input-format is the clipboard layout, read as a paste reads it;
// anything else goes through the file readers.
void LoadInput(const TCliOptions &options, TICCCalculation &calculation,
               const TNumberFormat &format)
{
    std::string input = ReadAllInput(options.InputPath);
    if (options.InputPath == "-" && !options.InputFormat) {
        calculation.ReadDataValues(input, format);
        return;
    }
    const TReadOptions read = ReadOptions(options);
    TFileContent content = ReadFileContent(std::move(input), options.InputPath, read, format);
    StoreInCalculation(ArrangeTable(content, read), calculation);
}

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

} // namespace

std::string FormatResults(const TCliOptions &options)
{
    const TNumberFormat format = CliNumberFormat(options.DecimalSeparator);
    if (options.Plan)
        return PlanText(options, format);
    TICCCalculation calculation;
    try {
        LoadInput(options, calculation, format);
    } catch (const TRatingFileError &error) {
        throw TCliError(error.Message(options.Language));
    }
    // The table is whole before the report's computation can fail on it, and is saved either
    // way.
    std::optional<TICCError> failure;
    try {
        calculation.DoCalculation();
    } catch (const TICCError &error) {
        failure = error;
    }
    if (options.SavePath) {
        TSaveContent save;
        save.Language = options.Language;
        save.Results =
            ResultRows(calculation, options, format, failure ? failure->what() : nullptr);
        try {
            SaveRatingFile(*options.SavePath, calculation, save);
        } catch (const TRatingFileError &error) {
            throw TCliError(error.Message(options.Language));
        }
    }
    if (failure && options.Format != TOutputFormat::of_Details)
        throw *failure;
    const bool iccsNeeded =
        options.Format == TOutputFormat::of_Report || options.Format == TOutputFormat::of_Json;
    if (iccsNeeded && !calculation.ICCsDefined())
        throw TICCError(IccsUndefinedMessage(calculation));
    switch (options.Format) {
    case TOutputFormat::of_Data:
        return calculation.GetDataAsClipboardFormat(format);
    case TOutputFormat::of_Json:
        return ResultsAsJson(calculation, options.Confidence);
    case TOutputFormat::of_Details:
        return DetailsText(calculation, options.Confidence, options.Language, format);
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

std::string IccsUndefinedMessage(const TICCCalculation &calculation)
{
    return "The ICC cannot be estimated for this table: " +
           RemlFailureText(calculation.RemlFailure(), defaultLang) + ".";
}

std::string PlanText(const TCliOptions &options, const TNumberFormat &format)
{
    const TStudyPlanInput input{*options.ExpectedIcc, *options.PlanRaters, options.Confidence};
    return DetailsAsPlainText(BuildStudyPlan(
        input, *options.CiWidth, options.PlanCodings.value_or(0.0), options.Language, format));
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

std::string ResultsAsJson(TICCCalculation &calculation, double confidence)
{
    TJsonWriter json;
    json.BeginObject();
    json.Key("maxrater");
    json.Integer(calculation.maxrater());
    json.Key("maxcoding");
    json.Integer(calculation.maxcoding());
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
    json.EndObject();
    std::string text = json.TakeText();
    text += '\n';
    return text;
}
