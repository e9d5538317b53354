#include "AgreementStatistics.h"

#include "AgreementBootstrap.h"
#include "AgreementData.h"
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

TAgreementFigure UndefinedFigure(TReason reason, bool hasTest = true)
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

double TwoSidedP(double z)
{
    return std::erfc(std::fabs(z) / std::sqrt(2.0));
}

// The estimate with a Wald interval from se and a z test from seNull, the standard error under
// the hypothesis of no agreement beyond chance. No coefficient here exceeds 1 or falls below -1,
// so neither does its interval.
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
        figure.P = figure.Z.Defined ? TAgreementValue::Of(TwoSidedP(figure.Z.Value))
                                    : TAgreementValue::Undefined(TReason::ar_NotFinite);
    }
    if (!figure.Estimate.Defined)
        return UndefinedFigure(TReason::ar_NotFinite);
    return figure;
}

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

int16_t CategoryOf(const std::vector<double> &values, double x)
{
    return static_cast<int16_t>(std::lower_bound(values.begin(), values.end(), x) - values.begin());
}

void AddProfile(TAgreementData &data, std::span<const int16_t> codes, int32_t scores,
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
}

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

    // Coding by coding, so that each coding's scores lie together.
    std::vector<int16_t> codes(static_cast<std::size_t>(codings) * raters, -1);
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
    const std::size_t perCoding = std::min(raters, categories);
    data.ProfileStart.reserve(codingCount + 1);
    data.ProfileCategory.reserve(codingCount * perCoding);
    data.ProfileCount.reserve(codingCount * perCoding);
    data.ProfileScores.reserve(codingCount);
    data.ProfileComplete.reserve(codingCount);
    data.CompleteCodes.reserve(codes.size());
    data.ProfileStart.push_back(0);
    for (int32_t i = 0; i < codings; ++i) {
        const std::span<const int16_t> coding(codes.data() + static_cast<std::size_t>(i) * raters,
                                              raters);
        const auto scores = static_cast<int32_t>(
            std::count_if(coding.begin(), coding.end(), [](int16_t c) { return c >= 0; }));
        if (scores == data.Raters && scores > 0)
            ++statistics.Codings;
        if (scores < 2)
            continue;
        AddProfile(data, coding, scores, scratch, touched);
        if (scores == data.Raters) {
            data.CompleteCodes.insert(data.CompleteCodes.end(), coding.begin(), coding.end());
            ++data.CompleteCodings;
        }
    }
    return data;
}

// Why the measures on complete codings are undefined, or ar_None when they can be computed.
TReason CompleteCodingsReason(const TAgreementData &data)
{
    if (data.Raters < 2)
        return TReason::ar_TooFewRaters;
    if (data.CompleteCodings < 2)
        return TReason::ar_TooFewCodings;
    return TReason::ar_None;
}

template<class TVisit> void ForEachCompleteProfile(const TAgreementData &data, TVisit &&visit)
{
    for (int32_t u = 0; u < data.PairableCodings(); ++u) {
        if (data.ProfileComplete[static_cast<std::size_t>(u)] == 0)
            continue;
        const auto begin = static_cast<std::size_t>(data.ProfileStart[static_cast<std::size_t>(u)]);
        const auto end =
            static_cast<std::size_t>(data.ProfileStart[static_cast<std::size_t>(u) + 1]);
        visit(std::span<const int32_t>(data.ProfileCategory.data() + begin, end - begin),
              std::span<const int32_t>(data.ProfileCount.data() + begin, end - begin));
    }
}

// Scores per category over the complete codings.
std::vector<double> CompleteTotals(const TAgreementData &data)
{
    std::vector<double> totals(static_cast<std::size_t>(data.Categories()), 0.0);
    ForEachCompleteProfile(data, [&totals](auto categories, auto counts) {
        for (std::size_t a = 0; a < categories.size(); ++a)
            totals[static_cast<std::size_t>(categories[a])] += counts[a];
    });
    return totals;
}

void ComputePercentAgreement(const TAgreementData &data, double quantile,
                             TAgreementStatistics &statistics)
{
    if (const TReason reason = CompleteCodingsReason(data); reason != TReason::ar_None) {
        statistics.PercentAgreement = UndefinedFigure(reason, false);
        return;
    }
    double agreeing = 0.0;
    ForEachCompleteProfile(data, [&agreeing](auto categories, auto) {
        agreeing += categories.size() == 1 ? 1.0 : 0.0;
    });
    const double n = data.CompleteCodings;
    const double p = agreeing / n;
    // Wilson's interval stays within 0 and 1, also where every coding agrees.
    const double z2 = quantile * quantile;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half =
        quantile / (1.0 + z2 / n) * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    TAgreementFigure &figure = statistics.PercentAgreement;
    figure = UndefinedFigure(TReason::ar_NotApplicable, false);
    figure.Estimate = TAgreementValue::Of(p);
    figure.SE = TAgreementValue::Of(std::sqrt(p * (1.0 - p) / n));
    figure.Lower = TAgreementValue::Of(std::max(centre - half, 0.0));
    figure.Upper = TAgreementValue::Of(std::min(centre + half, 1.0));
}

// Weighted kappa with the large-sample variances of Fleiss, Cohen and Everitt (1969): the
// interval uses the variance at the estimate, the test the variance under independence.
TAgreementFigure CohenKappa(const std::vector<double> &p, const std::vector<double> &rows,
                            const std::vector<double> &cols, TAgreementWeights weights, double n,
                            double quantile)
{
    const auto q = static_cast<int32_t>(rows.size());
    const auto at = [q](int32_t i, int32_t j) {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(q) +
               static_cast<std::size_t>(j);
    };
    std::vector<double> w(p.size());
    double observed = 0.0;
    double chance = 0.0;
    std::vector<double> rowWeight(rows.size(), 0.0);
    std::vector<double> colWeight(cols.size(), 0.0);
    for (int32_t i = 0; i < q; ++i) {
        for (int32_t j = 0; j < q; ++j) {
            const double wij = w[at(i, j)] = AgreementWeight(weights, i, j, q);
            observed += wij * p[at(i, j)];
            chance += wij * rows[static_cast<std::size_t>(i)] * cols[static_cast<std::size_t>(j)];
            rowWeight[static_cast<std::size_t>(i)] += cols[static_cast<std::size_t>(j)] * wij;
            colWeight[static_cast<std::size_t>(j)] += rows[static_cast<std::size_t>(i)] * wij;
        }
    }
    if (1.0 - chance <= NearOne)
        return UndefinedFigure(TReason::ar_OneCategory);
    const double kappa = (observed - chance) / (1.0 - chance);
    double atEstimate = 0.0;
    double atNull = 0.0;
    for (int32_t i = 0; i < q; ++i) {
        for (int32_t j = 0; j < q; ++j) {
            const double margins =
                rowWeight[static_cast<std::size_t>(i)] + colWeight[static_cast<std::size_t>(j)];
            const double d = w[at(i, j)] - margins * (1.0 - kappa);
            atEstimate += p[at(i, j)] * d * d;
            const double d0 = w[at(i, j)] - margins;
            atNull +=
                rows[static_cast<std::size_t>(i)] * cols[static_cast<std::size_t>(j)] * d0 * d0;
        }
    }
    const double scale = n * (1.0 - chance) * (1.0 - chance);
    const double bias = kappa - chance * (1.0 - kappa);
    // Rounding can take a variance of exactly 0 (perfect agreement) just below it.
    const double variance = std::max(atEstimate - bias * bias, 0.0) / scale;
    const double varianceNull = std::max(atNull - chance * chance, 0.0) / scale;
    return WaldFigure(kappa, std::sqrt(variance), std::sqrt(varianceNull), quantile);
}

void ComputeCohenKappas(const TAgreementData &data, double quantile,
                        TAgreementStatistics &statistics)
{
    TReason reason = CompleteCodingsReason(data);
    if (data.Raters > 2)
        reason = TReason::ar_NotTwoRaters;
    if (reason != TReason::ar_None) {
        statistics.CohenKappa.fill(UndefinedFigure(reason));
        return;
    }
    const auto q = static_cast<std::size_t>(data.Categories());
    const double n = data.CompleteCodings;
    std::vector<double> p(q * q, 0.0);
    std::vector<double> rows(q, 0.0);
    std::vector<double> cols(q, 0.0);
    for (int32_t i = 0; i < data.CompleteCodings; ++i) {
        const auto coding = data.CompleteCoding(i);
        const auto a = static_cast<std::size_t>(coding[0]);
        const auto b = static_cast<std::size_t>(coding[1]);
        p[a * q + b] += 1.0 / n;
        rows[a] += 1.0 / n;
        cols[b] += 1.0 / n;
    }
    for (const TAgreementWeights weights : AgreementWeightKinds)
        statistics.CohenKappa[static_cast<std::size_t>(weights)] =
            CohenKappa(p, rows, cols, weights, n, quantile);
}

// Gwet's (2014) linearised variance of Fleiss' kappa for a sampling fraction of 0: unlike the
// variance of Fleiss, Nee and Landis (1979) it holds at any agreement, not only at none.
double FleissKappaSE(const TAgreementData &data, const std::vector<double> &pi, double chance,
                     double kappa)
{
    const double n = data.CompleteCodings;
    const double m = data.Raters;
    double sum = 0.0;
    ForEachCompleteProfile(data, [&](auto categories, auto counts) {
        double observed = 0.0;
        double expected = 0.0;
        for (std::size_t a = 0; a < categories.size(); ++a) {
            const double count = counts[a];
            observed += count * (count - 1.0);
            expected += count * pi[static_cast<std::size_t>(categories[a])];
        }
        observed /= m * (m - 1.0);
        expected /= m;
        const double kappaI = (observed - chance) / (1.0 - chance) -
                              2.0 * (1.0 - kappa) * (expected - chance) / (1.0 - chance);
        sum += (kappaI - kappa) * (kappaI - kappa);
    });
    return std::sqrt(sum / (n * (n - 1.0)));
}

// Fleiss (1971). The tests, and the standard errors per category, are those of Fleiss, Nee and
// Landis (1979), which hold under the hypothesis of no agreement beyond chance; the overall
// interval takes Gwet's standard error instead.
void ComputeFleissKappa(const TAgreementData &data, double quantile,
                        TAgreementStatistics &statistics)
{
    const auto q = static_cast<std::size_t>(data.Categories());
    if (const TReason reason = CompleteCodingsReason(data); reason != TReason::ar_None) {
        statistics.FleissKappa = UndefinedFigure(reason);
        statistics.FleissKappaPerCategory.assign(q, UndefinedFigure(reason));
        return;
    }
    const double n = data.CompleteCodings;
    const double m = data.Raters;
    const std::vector<double> totals = CompleteTotals(data);
    double agreeingPairs = 0.0;
    std::vector<double> disagreement(q, 0.0);
    ForEachCompleteProfile(data, [&](auto categories, auto counts) {
        for (std::size_t a = 0; a < categories.size(); ++a) {
            const double count = counts[a];
            agreeingPairs += count * (count - 1.0);
            disagreement[static_cast<std::size_t>(categories[a])] += count * (m - count);
        }
    });
    const double pairs = n * m * (m - 1.0);
    const double observed = agreeingPairs / pairs;
    std::vector<double> pi(q);
    double chance = 0.0;
    double sumPQ = 0.0;
    double sumPQQP = 0.0;
    for (std::size_t c = 0; c < q; ++c) {
        const double pc = pi[c] = totals[c] / (n * m);
        chance += pc * pc;
        sumPQ += pc * (1.0 - pc);
        sumPQQP += pc * (1.0 - pc) * (1.0 - 2.0 * pc);
    }
    const double seCategory = std::sqrt(2.0 / pairs);
    statistics.FleissKappaPerCategory.assign(q, UndefinedFigure(TReason::ar_CategoryUnused));
    for (std::size_t c = 0; c < q; ++c) {
        const double pc = pi[c];
        if (pc <= 0.0)
            continue;
        if (pc >= 1.0) {
            statistics.FleissKappaPerCategory[c] = UndefinedFigure(TReason::ar_OneCategory);
            continue;
        }
        const double kappa = 1.0 - disagreement[c] / (pairs * pc * (1.0 - pc));
        statistics.FleissKappaPerCategory[c] = WaldFigure(kappa, seCategory, seCategory, quantile);
    }
    if (1.0 - chance <= NearOne) {
        statistics.FleissKappa = UndefinedFigure(TReason::ar_OneCategory);
        return;
    }
    const double kappa = (observed - chance) / (1.0 - chance);
    const double seNull =
        std::sqrt(2.0 / pairs) * std::sqrt(std::max(sumPQ * sumPQ - sumPQQP, 0.0)) / sumPQ;
    statistics.FleissKappa =
        WaldFigure(kappa, FleissKappaSE(data, pi, chance, kappa), seNull, quantile);
}

// Gwet's AC1 (identity weights) and AC2 on the complete codings, with his linearised variance
// (Handbook of Inter-Rater Reliability, 4th ed., 2014) for a sampling fraction of 0.
TAgreementFigure GwetCoefficient(const TAgreementData &data, TAgreementWeights weights,
                                 double quantile)
{
    const int32_t q = data.Categories();
    if (q < 2)
        return UndefinedFigure(TReason::ar_OneCategory);
    const double n = data.CompleteCodings;
    const double r = data.Raters;
    std::vector<double> pi = CompleteTotals(data);
    for (double &share : pi)
        share /= n * r;
    double weightSum = 0.0;
    for (int32_t a = 0; a < q; ++a)
        for (int32_t b = 0; b < q; ++b)
            weightSum += AgreementWeight(weights, a, b, q);
    const double factor = weightSum / (q * (q - 1.0));
    double chance = 0.0;
    for (const double share : pi)
        chance += share * (1.0 - share);
    chance *= factor;
    if (1.0 - chance <= NearOne)
        return UndefinedFigure(TReason::ar_OneCategory);

    std::vector<double> observedPer;
    std::vector<double> chancePer;
    observedPer.reserve(static_cast<std::size_t>(data.CompleteCodings));
    chancePer.reserve(static_cast<std::size_t>(data.CompleteCodings));
    ForEachCompleteProfile(data, [&](auto categories, auto counts) {
        double observed = 0.0;
        double expected = 0.0;
        for (std::size_t a = 0; a < categories.size(); ++a) {
            double weighted = 0.0;
            for (std::size_t b = 0; b < categories.size(); ++b)
                weighted += AgreementWeight(weights, categories[a], categories[b], q) * counts[b];
            observed += counts[a] * (weighted - 1.0);
            expected += counts[a] / r * (1.0 - pi[static_cast<std::size_t>(categories[a])]);
        }
        observedPer.push_back(observed / (r * (r - 1.0)));
        chancePer.push_back(factor * expected);
    });
    const double observed = std::accumulate(observedPer.begin(), observedPer.end(), 0.0) / n;
    const double gamma = (observed - chance) / (1.0 - chance);
    double sum = 0.0;
    for (std::size_t i = 0; i < observedPer.size(); ++i) {
        const double gammaI = (observedPer[i] - chance) / (1.0 - chance) -
                              2.0 * (1.0 - gamma) * (chancePer[i] - chance) / (1.0 - chance);
        sum += (gammaI - gamma) * (gammaI - gamma);
    }
    const double se = std::sqrt(sum / (n * (n - 1.0)));
    return WaldFigure(gamma, se, se, quantile);
}

void ComputeGwet(const TAgreementData &data, double quantile, TAgreementStatistics &statistics)
{
    if (const TReason reason = CompleteCodingsReason(data); reason != TReason::ar_None) {
        statistics.GwetAC1 = UndefinedFigure(reason);
        statistics.GwetAC2.fill(UndefinedFigure(reason));
        return;
    }
    statistics.GwetAC1 = GwetCoefficient(data, TAgreementWeights::aw_Unweighted, quantile);
    statistics.GwetAC2[0] = GwetCoefficient(data, TAgreementWeights::aw_Linear, quantile);
    statistics.GwetAC2[1] = GwetCoefficient(data, TAgreementWeights::aw_Quadratic, quantile);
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
            midRanks[c] = below + (counts[c] + 1.0) / 2.0;
            below += counts[c];
            ties += counts[c] * counts[c] * counts[c] - counts[c];
        }
        for (std::size_t i = 0; i < n; ++i)
            rankSums[i] +=
                midRanks[static_cast<std::size_t>(data.CompleteCoding(static_cast<int32_t>(i))[j])];
    }
    const double codings = static_cast<double>(n);
    const double mean = m * (codings + 1.0) / 2.0;
    double s = 0.0;
    for (const double sum : rankSums)
        s += (sum - mean) * (sum - mean);
    const double untied = m * m * (codings * codings * codings - codings);
    const double denominator = untied - m * ties;
    if (denominator <= untied * NearOne) {
        result.W = result.ChiSquare = result.Df = result.P =
            TAgreementValue::Undefined(TReason::ar_AllTied);
        return;
    }
    const double w = 12.0 * s / denominator;
    const double df = codings - 1.0;
    const double chiSquare = m * df * w;
    result.W = TAgreementValue::Of(w);
    result.ChiSquare = TAgreementValue::Of(chiSquare);
    result.Df = TAgreementValue::Of(df);
    result.P = TAgreementValue::Of(
        boost::math::cdf(boost::math::complement(boost::math::chi_squared(df), chiSquare)));
}

void SetAllUndefined(TAgreementStatistics &statistics, TReason reason)
{
    statistics.PercentAgreement = UndefinedFigure(reason, false);
    statistics.CohenKappa.fill(UndefinedFigure(reason));
    statistics.FleissKappa = UndefinedFigure(reason);
    statistics.KrippendorffAlpha.fill(UndefinedFigure(reason, false));
    statistics.GwetAC1 = UndefinedFigure(reason);
    statistics.GwetAC2.fill(UndefinedFigure(reason));
    TKendallW &w = statistics.KendallW;
    w.W = w.ChiSquare = w.Df = w.P = TAgreementValue::Undefined(reason);
}

} // namespace

double AgreementWeight(TAgreementWeights weights, int32_t a, int32_t b, int32_t categories)
{
    if (a == b)
        return 1.0;
    const double distance = std::abs(a - b) / static_cast<double>(categories - 1);
    switch (weights) {
    case TAgreementWeights::aw_Linear:
        return 1.0 - distance;
    case TAgreementWeights::aw_Quadratic:
        return 1.0 - distance * distance;
    case TAgreementWeights::aw_Unweighted:
        break;
    }
    return 0.0;
}

TAgreementValue TAgreementValue::Of(double value)
{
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
    return boost::math::quantile(boost::math::normal(), 1.0 - (1.0 - confidence) / 2.0);
}

double StudentQuantile(double confidence, double df)
{
    return boost::math::quantile(boost::math::students_t(df), 1.0 - (1.0 - confidence) / 2.0);
}

TAgreementStatistics ComputeAgreementStatistics(const TICCCalculation &table,
                                                const TAgreementOptions &options)
{
    if (!(options.Confidence > 0.0 && options.Confidence < 1.0))
        throw std::invalid_argument("the confidence level must lie between 0 and 1");
    if (options.BootstrapReplicates < 0)
        throw std::invalid_argument("the number of bootstrap replicates must not be negative");

    TAgreementStatistics statistics;
    statistics.Confidence = options.Confidence;
    statistics.DeclaredRaters = std::max(table.maxrater(), 0);
    statistics.DeclaredCodings = std::max(table.maxcoding(), 0);
    statistics.BootstrapReplicates = options.BootstrapReplicates;
    statistics.BootstrapSeed = options.BootstrapSeed;
    std::vector<std::span<const double>> columns;
    SelectRaters(table, statistics, columns);
    statistics.Raters = static_cast<int32_t>(columns.size());

    std::vector<double> values;
    if (!CollectCategories(columns, values)) {
        statistics.LeftOutCodings = statistics.DeclaredCodings;
        SetAllUndefined(statistics, TReason::ar_TooManyCategories);
        return statistics;
    }
    statistics.Defined = true;
    statistics.Reason = TReason::ar_None;
    for (const double value : values) {
        const auto label = options.CategoryLabels.find(value);
        statistics.Categories.push_back(
            {value, label == options.CategoryLabels.end() ? std::string() : label->second});
    }

    const TAgreementData data =
        BuildData(columns, std::move(values), statistics.DeclaredCodings, statistics);
    statistics.PairableCodings = data.PairableCodings();
    statistics.LeftOutCodings = statistics.DeclaredCodings - statistics.Codings;

    const double quantile = NormalQuantile(options.Confidence);
    ComputePercentAgreement(data, quantile, statistics);
    ComputeCohenKappas(data, quantile, statistics);
    // Gwet (2014), and irrCAC after him, bound Fleiss' kappa and his coefficients with Student's
    // t on n - 1 df: with few complete codings the normal quantile holds the level too rarely.
    const double student = data.CompleteCodings > 1
                               ? StudentQuantile(options.Confidence, data.CompleteCodings - 1.0)
                               : quantile;
    ComputeFleissKappa(data, student, statistics);
    ComputeGwet(data, student, statistics);
    BootstrapCohenKappas(data, options, statistics);
    ComputeKendallW(data, statistics);
    ComputeKrippendorffAlphas(data, options, statistics);
    BootstrapChanceCorrected(data, options, statistics);
    return statistics;
}
