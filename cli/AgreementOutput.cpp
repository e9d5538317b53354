#include "AgreementOutput.h"

#include "AgreementDetails.h"
#include "AgreementMethods.h"
#include "BilingualText.h"
#include "CliError.h"
#include "ICCDetails.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using TReason = TAgreementUndefinedReason;
using TReasons = std::vector<std::pair<const char *, TReason>>;

void WriteValue(TJsonWriter &json, const char *key, const TAgreementValue &value, TReasons &reasons)
{
    json.Key(key);
    if (value.Defined) {
        json.Number(value.Value);
        return;
    }
    json.Null();
    // A figure the measure does not have needs no reason.
    if (value.Reason != TReason::ar_NotApplicable)
        reasons.emplace_back(key, value.Reason);
}

// Keys are fixed names or, for the pairs of raters, built ones.
template<class TKey>
void WriteReasons(TJsonWriter &json, const std::vector<std::pair<TKey, TReason>> &reasons)
{
    json.Key("reasons");
    json.BeginObject();
    for (const auto &[key, reason] : reasons) {
        json.Key(key);
        json.String(AgreementReasonText(reason, defaultLang));
    }
    json.EndObject();
}

constexpr const char *ScaleKeys[] = {"landisKoch", "fleiss", "altman"};
static_assert(std::size(ScaleKeys) == BenchmarkScales.size());

void WriteNumbers(TJsonWriter &json, const char *key, std::span<const double> values)
{
    json.Key(key);
    json.BeginArray();
    for (const double value : values)
        json.Number(value);
    json.EndArray();
}

// "benchmark" of a chance-corrected coefficient: per scale the bands' probabilities and running
// sums from the highest band down and the band taken; null with its reason where undefined.
void WriteBenchmark(TJsonWriter &json, const TAgreementFigure &figure, TReasons &reasons)
{
    if (figure.BenchmarkReason == TReason::ar_NotApplicable)
        return;
    json.Key("benchmark");
    if (figure.BenchmarkReason != TReason::ar_None) {
        json.Null();
        reasons.emplace_back("benchmark", figure.BenchmarkReason);
        return;
    }
    json.BeginObject();
    for (std::size_t s = 0; s < BenchmarkScales.size(); ++s) {
        const TScaleBenchmark &scale = figure.Benchmark[s];
        const std::size_t bands = BenchmarkBands(BenchmarkScales[s]).size();
        json.Key(ScaleKeys[s]);
        json.BeginObject();
        WriteNumbers(json, "probabilities", std::span(scale.Probability).first(bands));
        WriteNumbers(json, "cumulative", std::span(scale.Cumulative).first(bands));
        json.Key("band");
        json.String(BenchmarkBandText(BenchmarkScales[s], scale.Band, defaultLang));
        json.EndObject();
    }
    json.EndObject();
}

void WriteFigureMembers(TJsonWriter &json, const TAgreementFigure &figure, TReasons &reasons)
{
    WriteValue(json, "value", figure.Estimate, reasons);
    WriteValue(json, "se", figure.SE, reasons);
    WriteValue(json, "lower", figure.Lower, reasons);
    WriteValue(json, "upper", figure.Upper, reasons);
    WriteValue(json, "z", figure.Z, reasons);
    WriteValue(json, "p", figure.P, reasons);
    WriteBenchmark(json, figure, reasons);
}

// "benchmarkScales": every scale's bands from the highest down, as the benchmarks list them.
void WriteBenchmarkScales(TJsonWriter &json)
{
    json.Key("benchmarkScales");
    json.BeginObject();
    for (std::size_t s = 0; s < BenchmarkScales.size(); ++s) {
        const std::span<const TBenchmarkBand> bands = BenchmarkBands(BenchmarkScales[s]);
        json.Key(ScaleKeys[s]);
        json.BeginArray();
        for (std::size_t b = 0; b < bands.size(); ++b) {
            json.BeginObject();
            json.Key("band");
            json.String(BenchmarkBandText(BenchmarkScales[s], b, defaultLang));
            json.Key("lower");
            json.Number(bands[b].Lower);
            json.Key("upper");
            json.Number(bands[b].Upper);
            json.EndObject();
        }
        json.EndArray();
    }
    json.EndObject();
}

void WriteFigure(TJsonWriter &json, const TAgreementFigure &figure)
{
    TReasons reasons;
    json.BeginObject();
    WriteFigureMembers(json, figure, reasons);
    WriteReasons(json, reasons);
    json.EndObject();
}

template<std::size_t N>
void WriteFigures(TJsonWriter &json, const char *key,
                  const std::array<TAgreementFigure, N> &figures, const char *const (&names)[N])
{
    json.Key(key);
    json.BeginObject();
    for (std::size_t i = 0; i < N; ++i) {
        json.Key(names[i]);
        WriteFigure(json, figures[i]);
    }
    json.EndObject();
}

void WriteFleiss(TJsonWriter &json, const TAgreementMeasures &measures)
{
    TReasons reasons;
    json.Key("fleissKappa");
    json.BeginObject();
    WriteFigureMembers(json, measures.FleissKappa, reasons);
    json.Key("perCategory");
    json.BeginArray();
    for (const TAgreementFigure &figure : measures.FleissKappaPerCategory)
        WriteFigure(json, figure);
    json.EndArray();
    WriteReasons(json, reasons);
    json.EndObject();
}

// A reason's key names the matrix and its 0-based cell, as the arrays are read.
std::string CellKey(const char *matrix, std::size_t g, std::size_t h)
{
    return std::string("pairwise.") + matrix + "[" + std::to_string(g) + "][" + std::to_string(h) +
           "]";
}

void WriteMatrix(TJsonWriter &json, const char *key, const std::vector<TAgreementValue> &cells,
                 std::size_t raters, std::vector<std::pair<std::string, TReason>> &reasons)
{
    json.Key(key);
    json.BeginArray();
    for (std::size_t g = 0; g < raters; ++g) {
        json.BeginArray();
        for (std::size_t h = 0; h < raters; ++h) {
            const TAgreementValue &cell = cells[g * raters + h];
            if (cell.Defined) {
                json.Number(cell.Value);
                continue;
            }
            json.Null();
            if (cell.Reason != TReason::ar_NotApplicable && g < h)
                reasons.emplace_back(CellKey(key, g, h), cell.Reason);
        }
        json.EndArray();
    }
    json.EndArray();
}

// "pairwise": the raters' names (or "Rater n") with the matrices of Cohen's kappa and percent
// agreement of every pair; the diagonal is null.
void WritePairs(TJsonWriter &json, const TAgreementStatistics &statistics,
                const TAgreementMeasures &measures,
                std::vector<std::pair<std::string, TReason>> &reasons)
{
    json.Key("pairwise");
    if (measures.PairwiseReason != TReason::ar_None) {
        json.Null();
        reasons.emplace_back("pairwise", measures.PairwiseReason);
        return;
    }
    const std::size_t raters = statistics.RaterNumbers.size();
    json.BeginObject();
    json.Key("raters");
    json.BeginArray();
    for (std::size_t g = 0; g < raters; ++g)
        json.String(statistics.RaterNames[g].empty()
                        ? "Rater " + std::to_string(statistics.RaterNumbers[g])
                        : statistics.RaterNames[g]);
    json.EndArray();
    WriteMatrix(json, "cohenKappa", measures.PairwiseCohen, raters, reasons);
    WriteMatrix(json, "percentAgreement", measures.PairwisePercent, raters, reasons);
    json.EndObject();
}

// "weighted": the weighted coefficients with the chosen weights, or null where none are chosen.
void WriteWeighted(TJsonWriter &json, const TAgreementStatistics &statistics,
                   const TAgreementMeasures &measures)
{
    json.Key("weighted");
    if (!measures.Weighted) {
        json.Null();
        return;
    }
    const TWeightedMeasures &weighted = *measures.Weighted;
    TReasons reasons;
    json.BeginObject();
    json.Key("pairwisePercentAgreement");
    WriteFigure(json, weighted.PairwisePercentAgreement);
    json.Key("cohenKappa");
    if (statistics.Raters == 2) {
        WriteFigure(json, weighted.CohenKappa);
    } else {
        json.Null();
        reasons.emplace_back("cohenKappa", statistics.Raters < 2 ? TReason::ar_TooFewRaters
                                                                 : TReason::ar_NotTwoRaters);
    }
    const std::pair<const char *, const TAgreementFigure *> figures[] = {
        {"fleissKappa", &weighted.FleissKappa},
        {"congerKappa", &weighted.CongerKappa},
        {"brennanPrediger", &weighted.BrennanPrediger},
        {"gwetAC2", &weighted.GwetAC2}};
    for (const auto &[key, figure] : figures) {
        json.Key(key);
        WriteFigure(json, *figure);
    }
    WriteReasons(json, reasons);
    json.EndObject();
}

// "weights": the chosen weights by irrCAC's name and what their distances take, or null.
void WriteWeights(TJsonWriter &json, const TAgreementStatistics &statistics)
{
    json.Key("weights");
    if (!statistics.Weighting) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("name");
    json.String(WeightKindName(statistics.Weighting->Kind));
    json.Key("by");
    json.String(WeightBasisName(statistics.Weighting->By));
    json.EndObject();
}

// The measures of one set of codings; the reasons for objects that are null are collected.
void WriteMeasures(TJsonWriter &json, const TAgreementStatistics &statistics,
                   const TAgreementMeasures &measures,
                   std::vector<std::pair<std::string, TReason>> &reasons)
{
    static const char *const Weights[] = {"unweighted", "linear", "quadratic"};
    static const char *const AC2Weights[] = {"linear", "quadratic"};
    json.Key("percentAgreement");
    WriteFigure(json, measures.PercentAgreement);
    json.Key("pairwisePercentAgreement");
    WriteFigure(json, measures.PairwisePercentAgreement);
    if (statistics.Raters == 2) {
        WriteFigures(json, "cohenKappa", measures.CohenKappa, Weights);
    } else {
        json.Key("cohenKappa");
        json.Null();
        reasons.emplace_back("cohenKappa", statistics.Raters < 2 ? TReason::ar_TooFewRaters
                                                                 : TReason::ar_NotTwoRaters);
    }
    WriteFleiss(json, measures);
    const std::pair<const char *, const TAgreementFigure *> figures[] = {
        {"congerKappa", &measures.CongerKappa},
        {"lightKappa", &measures.LightKappa},
        {"brennanPrediger", &measures.BrennanPrediger},
        {"gwetAC1", &measures.GwetAC1}};
    for (const auto &[key, figure] : figures) {
        json.Key(key);
        WriteFigure(json, *figure);
    }
    WriteFigures(json, "gwetAC2", measures.GwetAC2, AC2Weights);
    WritePairs(json, statistics, measures, reasons);
    WriteWeighted(json, statistics, measures);
}

// "listwise": the measures of the complete codings alone with the codings and scores they read,
// or null for a table without gaps.
void WriteListwise(TJsonWriter &json, const TAgreementStatistics &statistics)
{
    json.Key("listwise");
    if (!statistics.Listwise) {
        json.Null();
        return;
    }
    const TAgreementMeasures &listwise = *statistics.Listwise;
    std::vector<std::pair<std::string, TReason>> reasons;
    json.BeginObject();
    json.Key("codings");
    json.Integer(listwise.MeasureCodings);
    json.Key("scores");
    json.Integer(listwise.MeasureScores);
    WriteMeasures(json, statistics, listwise, reasons);
    WriteReasons(json, reasons);
    json.EndObject();
}

void WriteKendall(TJsonWriter &json, const TKendallW &w)
{
    TReasons reasons;
    json.Key("kendallW");
    json.BeginObject();
    WriteValue(json, "value", w.W, reasons);
    WriteValue(json, "chi2", w.ChiSquare, reasons);
    WriteValue(json, "df", w.Df, reasons);
    WriteValue(json, "p", w.P, reasons);
    WriteReasons(json, reasons);
    json.EndObject();
}

void WriteCategories(TJsonWriter &json, const TAgreementStatistics &statistics)
{
    json.Key("categories");
    json.BeginArray();
    for (const TAgreementCategory &category : statistics.Categories)
        json.Number(category.Value);
    json.EndArray();
    // One array per category with its count per rater, raters in the order of "raterNumbers".
    json.Key("counts");
    json.BeginArray();
    for (std::size_t c = 0; c < statistics.Categories.size(); ++c) {
        json.BeginArray();
        for (std::size_t j = 0; j < statistics.RaterNumbers.size(); ++j)
            json.Integer(statistics.Count(c, j));
        json.EndArray();
    }
    json.EndArray();
}

void WriteIntegers(TJsonWriter &json, const char *key, const std::vector<int32_t> &values)
{
    json.Key(key);
    json.BeginArray();
    for (const int32_t value : values)
        json.Integer(value);
    json.EndArray();
}

void WriteSizes(TJsonWriter &json, const TAgreementStatistics &statistics)
{
    const std::pair<const char *, int64_t> sizes[] = {
        {"raters", statistics.Raters},
        {"codings", statistics.Codings},
        {"scoredCodings", statistics.ScoredCodings},
        {"scores", statistics.MeasureScores},
        {"pairableCodings", statistics.PairableCodings},
        {"leftOutCodings", statistics.LeftOutCodings},
        {"bootstrapReplicates", statistics.BootstrapReplicates},
        {"bootstrapSeed", static_cast<int64_t>(statistics.BootstrapSeed)}};
    for (const auto &[key, value] : sizes) {
        json.Key(key);
        json.Integer(value);
    }
    WriteIntegers(json, "raterNumbers", statistics.RaterNumbers);
    WriteIntegers(json, "emptyRaters", statistics.EmptyRaters);
    json.Key("confidence");
    json.Number(statistics.Confidence);
}

} // namespace

TAgreementOptions CliAgreementOptions(const TCliOptions &options,
                                      const TICCCalculation &calculation)
{
    TAgreementOptions agreement;
    agreement.Confidence = options.Confidence;
    agreement.Weights = options.Weights;
    agreement.WeightsBy = options.WeightsBy;
    agreement.Population = options.Population;
    if (options.Population) {
        const int32_t codings = ScoredCodingsOf(calculation);
        if (*options.Population < codings) {
            throw TCliError(
                TBilingual::Text("AgreementOutput",
                                 "'--population %1' is smaller than the %2 codings with a score")
                    .Arg({std::to_string(static_cast<int64_t>(*options.Population)),
                          std::to_string(codings)})
                    .In(options.Language));
        }
    }
    return agreement;
}

std::string AgreementText(const TICCCalculation &calculation, const TAgreementOptions &options,
                          TSelectedLang language, const TNumberFormat &format)
{
    return DetailsAsPlainText(
        BuildAgreementDetails(ComputeAgreementStatistics(calculation, options), language, format));
}

void WriteAgreementJson(TJsonWriter &json, const TAgreementStatistics &statistics)
{
    json.Key("agreement");
    if (!statistics.Defined) {
        json.Null();
        json.Key("agreementReason");
        json.String(AgreementReasonText(statistics.Reason, defaultLang));
        return;
    }
    static const char *const Metrics[] = {"nominal", "ordinal", "interval", "ratio"};
    std::vector<std::pair<std::string, TReason>> reasons;
    json.BeginObject();
    WriteSizes(json, statistics);
    // The population the codings were sampled from; null for an infinite one.
    json.Key("population");
    if (statistics.Population)
        json.Number(*statistics.Population);
    else
        json.Null();
    WriteWeights(json, statistics);
    WriteBenchmarkScales(json);
    WriteCategories(json, statistics);
    WriteMeasures(json, statistics, statistics, reasons);
    WriteFigures(json, "krippendorffAlpha", statistics.KrippendorffAlpha, Metrics);
    WriteKendall(json, statistics.KendallW);
    WriteListwise(json, statistics);
    WriteReasons(json, reasons);
    json.EndObject();
}

std::string AgreementMethodsText(const TICCCalculation &calculation,
                                 const TAgreementOptions &options,
                                 TAgreementCoefficient coefficient, TSelectedLang language,
                                 const TNumberFormat &format)
{
    return BuildAgreementMethodsParagraph(ComputeAgreementStatistics(calculation, options),
                                          coefficient, language, format) +
           "\n";
}

std::string ChosenAgreementJsonMember(TAgreementCoefficient coefficient,
                                      const TAgreementFigure &figure)
{
    TJsonWriter json;
    TReasons reasons;
    json.BeginObject();
    json.Key("chosenAgreement");
    json.BeginObject();
    json.Key("name");
    json.String(AgreementCoefficientName(coefficient));
    WriteValue(json, "value", figure.Estimate, reasons);
    if (HasStandardError(coefficient)) {
        WriteValue(json, "se", figure.SE, reasons);
        WriteValue(json, "lower", figure.Lower, reasons);
        WriteValue(json, "upper", figure.Upper, reasons);
    }
    WriteReasons(json, reasons);
    json.EndObject();
    json.EndObject();
    // The member alone, for the line to take in.
    const std::string text = json.TakeText();
    return text.substr(1, text.size() - 2);
}
