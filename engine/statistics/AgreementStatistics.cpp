/*
 * Computes agreement on a table of rater scores. ComputeAgreementStatistics checks the options,
 * keeps the raters with a score (SelectRaters) and gathers the sorted distinct values as
 * categories (CollectCategories). BuildData then turns the scores into category codes, one row per
 * coding with a score, along with per-coding profiles and counts. The measures are computed on
 * every coding with a score and, where some coding has gaps, once more on the complete codings
 * (Listwise). Kendall's W, Krippendorff's alphas and the bootstrap follow, and benchmarking runs
 * last, on the figures the bootstrap has left.
 */
#include "AgreementStatistics.h"

#include "AgreementBootstrap.h"
#include "AgreementData.h"
#include "AgreementMeasures.h"
#include "QV_ICCCalculationUnit.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <stdexcept>

namespace {

using TReason = TAgreementUndefinedReason;

// The cells of one rater's column, cut to the declared number of codings. A rater index past
// RaterList gives an empty span, and a shorter column stays short. The span points into the table,
// which must outlive it.
std::span<const double> DeclaredColumn(const TICCCalculation &table, int32_t rater)
{
    if (rater >= static_cast<int32_t>(table.RaterList.size()))
        return {};
    const auto &column = table.RaterList[static_cast<std::size_t>(rater)];
    const auto length = std::min(column.size(), static_cast<std::size_t>(table.maxcoding()));
    return {column.data(), length};
}

// NaN can only come from a program that stores one; it is no score.
bool IsScore(double x)
{
    return x != MissingValue && !std::isnan(x);
}

// Keeps the table's rater order. columns, RaterNumbers and RaterNames grow in step, so index k of
// each names the same rater. Example: with 3 raters and only rater 2 empty, RaterNumbers is {1, 3}
// and EmptyRaters is {2}.
void SelectRaters(const TICCCalculation &table, TAgreementStatistics &statistics,
                  std::vector<std::span<const double>> &columns)
{
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        const auto column = DeclaredColumn(table, r);
        if (std::any_of(column.begin(), column.end(), IsScore)) {
            statistics.RaterNumbers.push_back(r + 1);
            statistics.RaterNames.push_back(table.GetRaterName(r));
            columns.push_back(column);
        } else {
            statistics.EmptyRaters.push_back(r + 1);
        }
    }
}

// The sorted distinct scores; false as soon as there are more than MaxAgreementCategories.
bool CollectCategories(const std::vector<std::span<const double>> &columns,
                       std::vector<double> &values)
{
    // An insertion sort by binary search. last skips a run of one value within a column without
    // searching again. It starts at MissingValue, which IsScore already rejects. The cap is
    // checked only when a new value would be inserted, so exactly MaxAgreementCategories values
    // pass and the next distinct one returns false, leaving values partly filled.
    for (const auto &column : columns) {
        double last = MissingValue;
        for (const double x : column) {
            if (!IsScore(x) || x == last)
                continue;
            last = x;
            const auto at = std::lower_bound(values.begin(), values.end(), x);
            if (at != values.end() && *at == x)
                continue;
            if (values.size() == static_cast<std::size_t>(MaxAgreementCategories))
                return false;
            values.insert(at, x);
        }
    }
    return true;
}

// The index of x in the sorted values. x must be one of them, which holds for every score because
// CollectCategories gathered them all. The index fits int16_t since there are at most
// MaxAgreementCategories of them.
int16_t CategoryOf(const std::vector<double> &values, double x)
{
    return static_cast<int16_t>(std::lower_bound(values.begin(), values.end(), x) - values.begin());
}

// Appends one coding's profile, its distinct categories ascending with their counts, to flat
// arrays. ProfileStart gets the end offset, so profile k spans ProfileStart[k] to ProfileStart[k +
// 1]. scratch must be all zero on entry and is reset only at the touched categories, so it needs
// no full clearing between codings. Example: codes {2, -1, 0, 2} give categories {0, 2} with
// counts {1, 2} and 3 scores.
void AddProfile(TAgreementData &data, std::span<const int16_t> codes, int32_t scores, int32_t row,
                std::vector<int32_t> &scratch, std::vector<int32_t> &touched)
{
    touched.clear();
    for (const int16_t code : codes) {
        if (code < 0)
            continue;
        if (scratch[static_cast<std::size_t>(code)]++ == 0)
            touched.push_back(code);
    }
    std::sort(touched.begin(), touched.end());
    for (const int32_t category : touched) {
        data.ProfileCategory.push_back(category);
        data.ProfileCount.push_back(scratch[static_cast<std::size_t>(category)]);
        scratch[static_cast<std::size_t>(category)] = 0;
    }
    data.ProfileStart.push_back(static_cast<int32_t>(data.ProfileCategory.size()));
    data.ProfileScores.push_back(scores);
    data.ProfileComplete.push_back(scores == data.Raters ? 1 : 0);
    data.ProfileRow.push_back(row);
}

// Codes holds coding by rater, row-major, with -1 for no score. Counts, indexed category * raters
// + rater, covers every declared coding. Codings past a short column keep -1 in its cells.
TAgreementData BuildData(const std::vector<std::span<const double>> &columns,
                         std::vector<double> values, int32_t codings,
                         TAgreementStatistics &statistics)
{
    TAgreementData data;
    data.Values = std::move(values);
    data.Raters = static_cast<int32_t>(columns.size());
    const auto raters = static_cast<std::size_t>(data.Raters);
    const auto categories = data.Values.size();
    statistics.Counts.assign(categories * raters, 0);
    data.SingleCodings.assign(categories, 0);

    // Coding by coding, so that each coding's scores lie together; the codings without a score
    // are taken out afterwards, in place.
    std::vector<int16_t> &codes = data.Codes;
    codes.assign(static_cast<std::size_t>(codings) * raters, -1);
    for (std::size_t j = 0; j < raters; ++j) {
        const auto column = columns[j];
        for (std::size_t i = 0; i < column.size(); ++i) {
            if (!IsScore(column[i]))
                continue;
            const int16_t code = CategoryOf(data.Values, column[i]);
            codes[i * raters + j] = code;
            ++statistics.Counts[static_cast<std::size_t>(code) * raters + j];
        }
    }

    std::vector<int32_t> scratch(categories, 0);
    std::vector<int32_t> touched;
    const auto codingCount = static_cast<std::size_t>(codings);
    // A coding holds at most min(raters, categories) distinct categories, so the reserves are
    // upper bounds.
    const std::size_t perCoding = std::min(raters, categories);
    data.ProfileStart.reserve(codingCount + 1);
    data.ProfileCategory.reserve(codingCount * perCoding);
    data.ProfileCount.reserve(codingCount * perCoding);
    data.ProfileScores.reserve(codingCount);
    data.ProfileComplete.reserve(codingCount);
    // The leading 0 lets profile k's end offset sit at index k + 1.
    data.ProfileStart.push_back(0);
    std::size_t kept = 0;
    for (int32_t i = 0; i < codings; ++i) {
        const auto from = static_cast<std::size_t>(i) * raters;
        const std::span<const int16_t> coding(codes.data() + from, raters);
        const auto scores = static_cast<int32_t>(
            std::count_if(coding.begin(), coding.end(), [](int16_t c) { return c >= 0; }));
        // A coding without a score is neither copied nor counted in kept, so every later coding
        // moves up one row.
        if (scores == 0)
            continue;
        // CompleteRows and ProfileRow hold kept, the row in the compacted Codes, not the declared
        // coding index.
        if (scores == data.Raters) {
            ++statistics.Codings;
            data.CompleteRows.push_back(static_cast<int32_t>(kept));
        }
        // A coding with a single score gets no profile, only a tally of its category in
        // SingleCodings. Profiles therefore exist only for codings with 2 scores or more.
        if (scores == 1)
            ++data.SingleCodings[static_cast<std::size_t>(
                *std::find_if(coding.begin(), coding.end(), [](int16_t c) { return c >= 0; }))];
        else
            AddProfile(data, coding, scores, static_cast<int32_t>(kept), scratch, touched);
        // kept never exceeds i, so the destination starts at or before the source and a forward
        // copy does not overwrite cells still to be read. The copy is skipped while no coding has
        // been dropped.
        if (kept * raters != from)
            std::copy(coding.begin(), coding.end(),
                      codes.begin() + static_cast<std::ptrdiff_t>(kept * raters));
        ++kept;
    }
    // Trims Codes to the kept rows.
    codes.resize(kept * raters);
    codes.shrink_to_fit();
    data.CompleteCodings = static_cast<int32_t>(data.CompleteRows.size());
    return data;
}

// Why Kendall's W is undefined, or ar_None when it can be computed.
TReason CompleteCodingsReason(const TAgreementData &data)
{
    // Raters are checked first, so a table with one rater reports ar_TooFewRaters even when it has
    // few codings.
    if (data.Raters < 2)
        return TReason::ar_TooFewRaters;
    if (data.CompleteCodings < 2)
        return TReason::ar_TooFewCodings;
    return TReason::ar_None;
}

// Mid-ranks within each rater over the complete codings, with the correction for ties.
void ComputeKendallW(const TAgreementData &data, TAgreementStatistics &statistics)
{
    TKendallW &result = statistics.KendallW;
    if (const TReason reason = CompleteCodingsReason(data); reason != TReason::ar_None) {
        result.W = result.ChiSquare = result.Df = result.P = TAgreementValue::Undefined(reason);
        return;
    }
    const auto n = static_cast<std::size_t>(data.CompleteCodings);
    // Categories are ordered by value, so a category index orders the ranks and each rater's ties
    // are the codings sharing one category.
    const auto q = static_cast<std::size_t>(data.Categories());
    const double m = data.Raters;
    std::vector<double> rankSums(n, 0.0);
    std::vector<double> counts(q);
    std::vector<double> midRanks(q);
    double ties = 0.0;
    for (int32_t j = 0; j < data.Raters; ++j) {
        std::fill(counts.begin(), counts.end(), 0.0);
        for (std::size_t i = 0; i < n; ++i)
            counts[static_cast<std::size_t>(data.CompleteCoding(static_cast<int32_t>(i))[j])] +=
                1.0;
        double below = 0.0;
        for (std::size_t c = 0; c < q; ++c) {
            // Example: counts {2, 1, 0, 3} give mid-ranks 1.5, 3, 3.5 (unused) and 5. Their tie
            // terms t³ - t add 6 + 0 + 0 + 24 = 30.
            midRanks[c] = below + (counts[c] + 1.0) / 2.0;
            below += counts[c];
            ties += counts[c] * counts[c] * counts[c] - counts[c];
        }
        for (std::size_t i = 0; i < n; ++i)
            rankSums[i] +=
                midRanks[static_cast<std::size_t>(data.CompleteCoding(static_cast<int32_t>(i))[j])];
    }
    const double codings = static_cast<double>(n);
    // m(n + 1) / 2 is the mean of the n rank sums.
    const double mean = m * (codings + 1.0) / 2.0;
    double s = 0.0;
    for (const double sum : rankSums)
        s += (sum - mean) * (sum - mean);
    // W = 12S / (m²(n³ - n) - mT). When every rater ties every coding, T sums to m(n³ - n) and the
    // denominator is 0.
    const double untied = m * m * (codings * codings * codings - codings);
    const double denominator = untied - m * ties;
    // A denominator at or below untied times NearOne leaves every figure ar_AllTied rather than
    // dividing.
    if (denominator <= untied * NearOne) {
        result.W = result.ChiSquare = result.Df = result.P =
            TAgreementValue::Undefined(TReason::ar_AllTied);
        return;
    }
    const double w = 12.0 * s / denominator;
    const double df = codings - 1.0;
    // The chi-square is m(n - 1)W on n - 1 degrees of freedom, and P is its upper tail.
    const double chiSquare = m * df * w;
    result.W = TAgreementValue::Of(w);
    result.ChiSquare = TAgreementValue::Of(chiSquare);
    result.Df = TAgreementValue::Of(df);
    result.P = TAgreementValue::Of(
        boost::math::cdf(boost::math::complement(boost::math::chi_squared(df), chiSquare)));
}

void SetWeightedUndefined(TWeightedMeasures &weighted, TReason reason)
{
    // Percent agreement has no test, so its Z and P read ar_NotApplicable.
    weighted.PairwisePercentAgreement = UndefinedFigure(reason, false);
    weighted.CohenKappa = weighted.FleissKappa = weighted.CongerKappa = UndefinedFigure(reason);
    weighted.BrennanPrediger = weighted.GwetAC2 = UndefinedFigure(reason);
}

void SetMeasuresUndefined(TAgreementMeasures &measures, TReason reason)
{
    // The weighted figures are set only where the set already holds them.
    if (measures.Weighted)
        SetWeightedUndefined(*measures.Weighted, reason);
    measures.PercentAgreement = measures.PairwisePercentAgreement = UndefinedFigure(reason, false);
    measures.CohenKappa.fill(UndefinedFigure(reason));
    measures.FleissKappa = measures.CongerKappa = measures.LightKappa = UndefinedFigure(reason);
    measures.BrennanPrediger = measures.GwetAC1 = UndefinedFigure(reason);
    measures.GwetAC2.fill(UndefinedFigure(reason));
    measures.PairwiseReason = reason;
}

void SetAllUndefined(TAgreementStatistics &statistics, TReason reason)
{
    SetMeasuresUndefined(statistics, reason);
    // The alphas are built with hasTest false, so their Z and P read ar_NotApplicable.
    statistics.KrippendorffAlpha.fill(UndefinedFigure(reason, false));
    TKendallW &w = statistics.KendallW;
    w.W = w.ChiSquare = w.Df = w.P = TAgreementValue::Undefined(reason);
}

// The measures of one set with the codings and scores they read, Wald intervals for now.
void ComputeMeasures(const TAgreementData &data, TCodingSet set, const TAgreementOptions &options,
                     bool weighted, TAgreementMeasures &measures)
{
    if (weighted) {
        // Weights that do not fit the values leave their figures undefined.
        measures.Weighted.emplace();
        // Emplaced on the measures passed in, so the scored set and Listwise each get their own.
        // Figures that nothing below sets keep ar_NegativeScores.
        SetWeightedUndefined(*measures.Weighted, TReason::ar_NegativeScores);
    }
    measures.MeasureCodings = SetCodings(data, set);
    // Counts the scores in the set's rows. In the complete set each row adds Raters, so 10
    // complete codings with 3 raters give 30.
    for (const int32_t row : SetRows(data, set))
        for (const int16_t code : data.Coding(row))
            measures.MeasureScores += code >= 0 ? 1 : 0;
    // Example: Population 100 and 36 codings give sqrt(1 - 0.36) = 0.8.
    const double correction = PopulationCorrection(options, measures.MeasureCodings);
    ComputeProfileMeasures(data, set, options.Confidence, correction, measures);
    ComputeRaterMeasures(data, set, options.Confidence, correction, measures);
}

// Gwet's (2014) benchmarking of a coefficient, which needs an estimate and an SE above 0.
void Benchmark(TAgreementFigure &figure)
{
    // The reason is that of the first missing input: the estimate, then the SE, then an SE that is
    // not above 0.
    if (!figure.Estimate.Defined)
        figure.BenchmarkReason = figure.Estimate.Reason;
    else if (!figure.SE.Defined)
        figure.BenchmarkReason = figure.SE.Reason;
    else if (!(figure.SE.Value > 0.0))
        figure.BenchmarkReason = TReason::ar_ZeroError;
    else
        figure.BenchmarkReason = TReason::ar_None;
    if (figure.BenchmarkReason == TReason::ar_None)
        figure.Benchmark = BenchmarkCoefficient(figure.Estimate.Value, figure.SE.Value);
}

// The chance-corrected coefficients of a set; the percent agreements and the figures per
// category are no such coefficients, and alpha has a scale of its own.
void BenchmarkCoefficients(TAgreementMeasures &measures)
{
    // Covers all three Cohen's kappas; the per-category Fleiss figures and the percent agreements
    // are left out.
    for (TAgreementFigure &figure : measures.CohenKappa)
        Benchmark(figure);
    for (TAgreementFigure *figure :
         {&measures.FleissKappa, &measures.CongerKappa, &measures.LightKappa,
          &measures.BrennanPrediger, &measures.GwetAC1, &measures.GwetAC2[0], &measures.GwetAC2[1]})
        Benchmark(*figure);
    if (!measures.Weighted)
        return;
    TWeightedMeasures &weighted = *measures.Weighted;
    for (TAgreementFigure *figure :
         {&weighted.CohenKappa, &weighted.FleissKappa, &weighted.CongerKappa,
          &weighted.BrennanPrediger, &weighted.GwetAC2})
        Benchmark(*figure);
}

} // namespace

// The braces fill, in order, Estimate, SE, Lower, Upper, Z and P.
TAgreementFigure UndefinedFigure(TReason reason, bool hasTest)
{
    const TAgreementValue undefined = TAgreementValue::Undefined(reason);
    const TAgreementValue absent = TAgreementValue::Undefined(TReason::ar_NotApplicable);
    return {undefined,
            undefined,
            undefined,
            undefined,
            hasTest ? undefined : absent,
            hasTest ? undefined : absent};
}

// The interval uses se, the test uses seNull, and the bounds are clipped to -1 and 1. p = erfc(|z|
// / √2) is the two-sided normal p, so z = 1.96 gives about 0.05. An overflowing z leaves Z and P
// ar_NotFinite.
TAgreementFigure WaldFigure(double estimate, double se, double seNull, double quantile)
{
    TAgreementFigure figure;
    figure.Estimate = TAgreementValue::Of(estimate);
    figure.SE = TAgreementValue::Of(se);
    figure.Lower = TAgreementValue::Of(std::max(estimate - quantile * se, -1.0));
    figure.Upper = TAgreementValue::Of(std::min(estimate + quantile * se, 1.0));
    if (!(seNull > 0.0)) {
        figure.Z = figure.P = TAgreementValue::Undefined(TReason::ar_ZeroError);
    } else {
        figure.Z = TAgreementValue::Of(estimate / seNull);
        figure.P = figure.Z.Defined
                       ? TAgreementValue::Of(std::erfc(std::fabs(figure.Z.Value) / std::sqrt(2.0)))
                       : TAgreementValue::Undefined(TReason::ar_NotFinite);
    }
    // A non-finite estimate replaces the whole figure, whatever its SE gave.
    if (!figure.Estimate.Defined)
        return UndefinedFigure(TReason::ar_NotFinite);
    return figure;
}

int32_t SetCodings(const TAgreementData &data, TCodingSet set)
{
    return set == TCodingSet::cs_Complete ? data.CompleteCodings : data.ScoredCodings();
}

int32_t SetPairable(const TAgreementData &data, TCodingSet set)
{
    return set == TCodingSet::cs_Complete ? data.CompleteCodings : data.PairableCodings();
}

std::vector<int32_t> SetRows(const TAgreementData &data, TCodingSet set)
{
    // Copies CompleteRows; the scored set numbers its rows 0 to ScoredCodings() - 1.
    if (set == TCodingSet::cs_Complete)
        return data.CompleteRows;
    std::vector<int32_t> rows(static_cast<std::size_t>(data.ScoredCodings()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

TAgreementUndefinedReason SetReason(const TAgreementData &data, TCodingSet set)
{
    // Raters are checked before the set's pairable codings, so a single rater always reports
    // ar_TooFewRaters.
    if (data.Raters < 2)
        return TReason::ar_TooFewRaters;
    if (SetPairable(data, set) < 2)
        return set == TCodingSet::cs_Complete ? TReason::ar_TooFewCodings
                                              : TReason::ar_TooFewPairable;
    return TReason::ar_None;
}

double PopulationCorrection(const TAgreementOptions &options, int32_t codings)
{
    if (!options.Population)
        return 1.0;
    // The clamp at 0 keeps the root defined should codings exceed the population.
    return std::sqrt(std::max(1.0 - codings / *options.Population, 0.0));
}

int32_t ScoredCodingsOf(const TICCCalculation &table)
{
    // A coding counts once whichever raters scored it. This reads the declared cells directly,
    // without the category cap, and columns are no longer than maxcoding, so each index lies in
    // scored.
    std::vector<bool> scored(static_cast<std::size_t>(std::max(table.maxcoding(), 0)), false);
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        const auto column = DeclaredColumn(table, r);
        for (std::size_t i = 0; i < column.size(); ++i)
            scored[i] = scored[i] || IsScore(column[i]);
    }
    return static_cast<int32_t>(std::count(scored.begin(), scored.end(), true));
}

TAgreementValue TAgreementValue::Of(double value)
{
    // NaN and both infinities become ar_NotFinite, so a defined value is always finite.
    if (!std::isfinite(value))
        return Undefined(TAgreementUndefinedReason::ar_NotFinite);
    return {true, value, TAgreementUndefinedReason::ar_None};
}

TAgreementValue TAgreementValue::Undefined(TAgreementUndefinedReason reason)
{
    return {false, 0.0, reason};
}

double NormalQuantile(double confidence)
{
    // The two-sided quantile: confidence 0.95 asks for the 0.975 point, about 1.96.
    return boost::math::quantile(boost::math::normal(), 1.0 - (1.0 - confidence) / 2.0);
}

double StudentQuantile(double confidence, double df)
{
    return boost::math::quantile(boost::math::students_t(df), 1.0 - (1.0 - confidence) / 2.0);
}

TAgreementStatistics ComputeAgreementStatistics(const TICCCalculation &table,
                                                const TAgreementOptions &options)
{
    // Written as a negated range so that a NaN confidence is rejected too.
    if (!(options.Confidence > 0.0 && options.Confidence < 1.0))
        throw std::invalid_argument("the confidence level must lie between 0 and 1");
    if (options.BootstrapReplicates < 0)
        throw std::invalid_argument("the number of bootstrap replicates must not be negative");
    if (options.Population && !(*options.Population >= 1.0 && std::isfinite(*options.Population)))
        throw std::invalid_argument("the population must be a finite number of codings");

    TAgreementStatistics statistics;
    statistics.Confidence = options.Confidence;
    statistics.DeclaredRaters = std::max(table.maxrater(), 0);
    statistics.DeclaredCodings = std::max(table.maxcoding(), 0);
    statistics.BootstrapReplicates = options.BootstrapReplicates;
    statistics.BootstrapSeed = options.BootstrapSeed;
    statistics.Population = options.Population;
    std::vector<std::span<const double>> columns;
    SelectRaters(table, statistics, columns);
    statistics.Raters = static_cast<int32_t>(columns.size());

    std::vector<double> values;
    // Too many categories: Defined stays false and every declared coding counts as left out.
    // Weighted is emplaced so that its figures exist and read ar_TooManyCategories, while
    // Weighting stays unset.
    if (!CollectCategories(columns, values)) {
        statistics.LeftOutCodings = statistics.DeclaredCodings;
        if (options.Weights)
            statistics.Weighted.emplace();
        SetAllUndefined(statistics, TReason::ar_TooManyCategories);
        return statistics;
    }
    statistics.Defined = true;
    statistics.Reason = TReason::ar_None;
    // One labelled value is enough to switch the default basis to ranks for every category.
    bool labelled = false;
    for (const double value : values) {
        const auto label = options.CategoryLabels.find(value);
        labelled = labelled || label != options.CategoryLabels.end();
        statistics.Categories.push_back(
            {value, label == options.CategoryLabels.end() ? std::string() : label->second});
    }

    // BuildData also fills statistics.Counts and statistics.Codings, which LeftOutCodings below
    // relies on.
    TAgreementData data =
        BuildData(columns, std::move(values), statistics.DeclaredCodings, statistics);
    if (options.Weights) {
        // A labelled category's value is a code, whose distances mean nothing.
        const TAgreementWeighting weighting{
            *options.Weights,
            options.WeightsBy.value_or(labelled ? TWeightBasis::wb_Rank : TWeightBasis::wb_Value)};
        statistics.Weighting = weighting;
        // Weighting is recorded even where the weights do not fit. Chosen is then left unset and
        // the weighted figures keep their preset reason.
        if (WeightsFit(weighting.Kind, weighting.By, data.Values))
            data.Chosen = TWeightMatrix(weighting.Kind, weighting.By, data.Values);
    }
    statistics.ScoredCodings = data.ScoredCodings();
    statistics.PairableCodings = data.PairableCodings();
    statistics.LeftOutCodings = statistics.DeclaredCodings - statistics.Codings;

    const bool weighted = statistics.Weighting.has_value();
    // Checked only after BuildData, since the bound is the number of codings with a score.
    if (options.Population && *options.Population < data.ScoredCodings())
        throw std::invalid_argument("the population must hold at least the codings with a score");
    ComputeMeasures(data, TCodingSet::cs_Scored, options, weighted, statistics);
    // Listwise exists only when some coding with a score misses one, otherwise it would repeat the
    // scored set.
    if (data.CompleteCodings < data.ScoredCodings()) {
        statistics.Listwise.emplace();
        ComputeMeasures(data, TCodingSet::cs_Complete, options, weighted, *statistics.Listwise);
    }
    ComputeKendallW(data, statistics);
    ComputeKrippendorffAlphas(data, options, statistics);
    // The bootstrap runs after the Wald figures, whose intervals it replaces. The listwise run
    // passes false for the alpha samples.
    BootstrapMeasures(data, TCodingSet::cs_Scored, AlphaSamplesServeScored(data), options,
                      statistics);
    if (statistics.Listwise)
        BootstrapMeasures(data, TCodingSet::cs_Complete, false, options, *statistics.Listwise);
    // Benchmarking comes last, so it reads the estimates and SEs the bootstrap has left.
    BenchmarkCoefficients(statistics);
    if (statistics.Listwise)
        BenchmarkCoefficients(*statistics.Listwise);
    return statistics;
}
