/*
 * Writes ICC statistics as JSON objects. The fields are the rater and coding counts, the empty
 * raters and the confidence level, then one object per ICC form (estimate, interval, F test,
 * measurement error), the rater-bias test and the raters-needed figures. Each nested object keeps
 * its own TJsonReasons list. WriteJsonValue and WriteTest write undefined figures as null and
 * record why, so they must run before WriteJsonReasons closes that object with its "reasons"
 * member. The analysis overload nests the listwise statistics through the plain overload, or
 * writes null.
 */
#include "DetailsJson.h"

#include "ICCDetails.h"
#include "MeasurementErrorDetails.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Writes the four F-test members as numbers, or all four as null when the test is undefined; then
// one "test" entry stands for all four in reasons.
void WriteTest(TJsonWriter &json, const TICCFTest &test, TJsonReasons &reasons)
{
    const std::pair<const char *, double> members[] = {
        {"F", test.F}, {"df1", test.Df1}, {"df2", test.Df2}, {"p", test.P}};
    for (const auto &[key, value] : members) {
        json.Key(key);
        if (test.Defined)
            json.Number(value);
        else
            json.Null();
    }
    if (!test.Defined)
        reasons.emplace_back("test", test.Reason);
}

// The agreement forms carry McGraw and Wong's bounds beside their own.
const TICCInterval *McGrawWongInterval(const TICCStatistics &statistics, TICCFormKind kind)
{
    // Only ICC(A,1) and ICC(A,k) have these bounds; for other forms the caller writes no
    // McGraw-Wong members at all. The pointer points into statistics and lives only as long as it.
    if (kind == TICCFormKind::fk_ICCA1)
        return &statistics.McGrawWongA1;
    if (kind == TICCFormKind::fk_ICCAk)
        return &statistics.McGrawWongAk;
    return nullptr;
}

void WriteForms(TJsonWriter &json, const TICCStatistics &statistics)
{
    json.Key("forms");
    json.BeginObject();
    for (const TICCFormKind kind : ICCFormKinds) {
        const TICCForm &form = statistics.Form(kind);
        // A fresh list per form, so each form's "reasons" names only its own undefined members.
        TJsonReasons reasons;
        json.Key(ICCFormName(kind));
        json.BeginObject();
        WriteJsonValue(json, "value", form.Estimate, reasons);
        WriteJsonValue(json, "lower", form.Lower, reasons);
        WriteJsonValue(json, "upper", form.Upper, reasons);
        if (const TICCInterval *mcGrawWong = McGrawWongInterval(statistics, kind)) {
            WriteJsonValue(json, "lowerMcGrawWong", mcGrawWong->Lower, reasons);
            WriteJsonValue(json, "upperMcGrawWong", mcGrawWong->Upper, reasons);
        }
        WriteTest(json, form.Test, reasons);
        // Computed here from the statistics and the form, not read from a stored field.
        const TMeasurementError error = ComputeMeasurementError(statistics, kind);
        WriteJsonValue(json, "sem", error.Sem, reasons);
        WriteJsonValue(json, "semFromIcc", error.SemFromIcc, reasons);
        WriteJsonValue(json, "mdc95", error.Mdc95, reasons);
        json.Key("semFormula");
        // Always in defaultLang, like the reasons, whatever language the options chose.
        json.String(SemFormulaText(kind, defaultLang));
        WriteJsonReasons(json, reasons);
        json.EndObject();
    }
    json.EndObject();
}

void WriteRaterBias(TJsonWriter &json, const TICCFTest &test)
{
    TJsonReasons reasons;
    json.Key("raterBias");
    json.BeginObject();
    WriteTest(json, test, reasons);
    WriteJsonReasons(json, reasons);
    json.EndObject();
}

void WriteRatersNeeded(TJsonWriter &json, const TICCStatistics &statistics)
{
    // The pointers point into statistics, which outlives this loop; "A" and "C" become the member
    // keys in this order.
    const std::pair<const char *, const TICCRatersNeeded *> rows[] = {
        {"A", &statistics.RatersNeededA}, {"C", &statistics.RatersNeededC}};
    json.Key("ratersNeeded");
    json.BeginObject();
    for (const auto &[key, needed] : rows) {
        TJsonReasons reasons;
        json.Key(key);
        json.BeginObject();
        WriteJsonValue(json, "estimate", needed->Estimate, reasons);
        WriteJsonValue(json, "lowerBound", needed->LowerBound, reasons);
        WriteJsonReasons(json, reasons);
        json.EndObject();
    }
    json.EndObject();
}

void WriteDetailsMembers(TJsonWriter &json, const TICCStatistics &statistics)
{
    json.Key("raters");
    // The members come in this fixed order, which the JSON consumers see.
    json.Integer(statistics.Raters);
    json.Key("codings");
    json.Integer(statistics.Codings);
    json.Key("leftOutCodings");
    json.Integer(statistics.LeftOutCodings);
    json.Key("emptyRaters");
    json.BeginArray();
    for (const int32_t rater : statistics.EmptyRaters)
        json.Integer(rater);
    json.EndArray();
    json.Key("confidence");
    json.Number(statistics.Confidence);
    WriteForms(json, statistics);
    WriteRaterBias(json, statistics.RaterBias);
    WriteRatersNeeded(json, statistics);
}

} // namespace

void WriteDetailsJson(TJsonWriter &json, const TICCStatistics &statistics)
{
    json.BeginObject();
    WriteDetailsMembers(json, statistics);
    json.EndObject();
}

void WriteDetailsJson(TJsonWriter &json, const TICCAnalysis &analysis)
{
    json.BeginObject();
    // The main statistics share the member writer with the plain overload. The listwise object
    // comes from that overload, so it has no "listwise" key of its own.
    WriteDetailsMembers(json, analysis.Main);
    json.Key("listwise");
    if (analysis.Listwise)
        WriteDetailsJson(json, *analysis.Listwise);
    else
        json.Null();
    json.EndObject();
}

void WriteJsonReasons(TJsonWriter &json, const TJsonReasons &reasons)
{
    json.Key("reasons");
    json.BeginObject();
    for (const auto &[key, reason] : reasons) {
        json.Key(key);
        // The text is in defaultLang regardless of the user's language.
        json.String(UndefinedReasonText(reason, defaultLang));
    }
    json.EndObject();
}

void WriteJsonValue(TJsonWriter &json, const char *key, const TICCValue &value,
                    TJsonReasons &reasons)
{
    json.Key(key);
    if (value.Defined) {
        json.Number(value.Value);
        return;
    }
    json.Null();
    // Only the key pointer is stored, so key must outlive reasons. The callers here pass string
    // literals.
    reasons.emplace_back(key, value.Reason);
}
