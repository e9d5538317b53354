#include "CliOutput.h"

#include "ICCReport.h"
#include "JsonWriter.h"
#include "QV_ICCCalculationUnit.h"

#include <cstdint>

namespace {

void WriteAverages(TJsonWriter &json, const char *key, int32_t count,
                   double (TICCCalculation::*average)(int32_t), TICCCalculation &calculation)
{
    json.Key(key);
    json.BeginArray();
    for (int32_t i = 0; i < count; ++i)
        json.Number((calculation.*average)(i));
    json.EndArray();
}

void WriteNumber(TJsonWriter &json, const char *key, double value)
{
    json.Key(key);
    json.Number(value);
}

} // namespace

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

std::string ResultsAsJson(TICCCalculation &calculation)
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
    json.EndObject();
    std::string text = json.TakeText();
    text += '\n';
    return text;
}
