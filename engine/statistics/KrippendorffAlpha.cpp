/*
 * Computes Krippendorff's alpha for each metric from the coincidences of the pairable codings,
 * then passes the metrics that got an estimate to BootstrapKrippendorffAlphas for SE and bounds.
 * Coincidences builds the category-by-category matrix once. Differences turns a metric into
 * squared distances between categories. ComputeKrippendorffAlphas sums both into observed and
 * expected disagreement and sets each figure, undefined with a reason where the data or the sums
 * give none.
 */
#include "KrippendorffAlpha.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

using TReason = TAgreementUndefinedReason;

// Every part of the figure gets the same reason, so no part keeps a stale number.
TAgreementFigure Undefined(TReason reason)
{
    const TAgreementValue undefined = TAgreementValue::Undefined(reason);
    TAgreementFigure figure;
    figure.Estimate = figure.SE = figure.Lower = figure.Upper = undefined;
    return figure;
}

} // namespace

TSquare Coincidences(const TAgreementData &data)
{
    TSquare o(static_cast<std::size_t>(data.Categories()));
    for (int32_t u = 0; u < data.PairableCodings(); ++u) {
        const auto begin = static_cast<std::size_t>(data.ProfileStart[static_cast<std::size_t>(u)]);
        const auto end =
            static_cast<std::size_t>(data.ProfileStart[static_cast<std::size_t>(u) + 1]);
        const double weight = 1.0 / (data.ProfileScores[static_cast<std::size_t>(u)] - 1.0);
        for (std::size_t a = begin; a < end; ++a) {
            const double na = data.ProfileCount[a];
            const auto ca = static_cast<std::size_t>(data.ProfileCategory[a]);
            for (std::size_t b = begin; b < end; ++b) {
                // A value cannot pair with itself, so the diagonal uses na - 1. Example: values
                // {1, 1, 2}, weight 1/2: o(1,1) gets 2 x 1 x 1/2 = 1, o(1,2) and o(2,1) get 1
                // each, o(2,2) gets 0; the row sums 2 and 1 equal the counts.
                const double nb = a == b ? na - 1.0 : data.ProfileCount[b];
                o(ca, static_cast<std::size_t>(data.ProfileCategory[b])) += na * nb * weight;
            }
        }
    }
    return o;
}

std::vector<double> Differences(TKrippendorffMetric metric, const std::vector<double> &values,
                                const std::vector<double> &marginals)
{
    const std::size_t q = values.size();
    // cumulative[c] sums the marginals below c, so the ordinal distance counts every value from
    // low through high less half of each end. Example: marginals {2, 1, 3}, c = 0, k = 2: 6 - 5/2
    // = 3.5, squared 12.25.
    std::vector<double> cumulative(q + 1, 0.0);
    for (std::size_t c = 0; c < q; ++c)
        cumulative[c + 1] = cumulative[c] + marginals[c];
    std::vector<double> delta(q * q, 0.0);
    for (std::size_t c = 0; c < q; ++c) {
        for (std::size_t k = 0; k < q; ++k) {
            // A value no pairable coding holds weighs nothing; the ratio metric of it and its
            // opposite would be 0 / 0.
            if (c == k || marginals[c] == 0.0 || marginals[k] == 0.0)
                continue;
            double d = 1.0;
            const std::size_t low = std::min(c, k);
            const std::size_t high = std::max(c, k);
            switch (metric) {
            case TKrippendorffMetric::km_Nominal:
                break;
            case TKrippendorffMetric::km_Ordinal:
                d = cumulative[high + 1] - cumulative[low] - (marginals[c] + marginals[k]) / 2.0;
                break;
            case TKrippendorffMetric::km_Interval:
                d = values[c] - values[k];
                break;
            case TKrippendorffMetric::km_Ratio:
                // Both values are at least 0 and differ, so their sum is positive.
                d = (values[c] - values[k]) / (values[c] + values[k]);
                break;
            }
            delta[c * q + k] = d * d;
        }
    }
    return delta;
}

void ComputeKrippendorffAlphas(const TAgreementData &data, const TAgreementOptions &options,
                               TAgreementStatistics &statistics)
{
    TReason reason = TReason::ar_None;
    if (data.Raters < 2)
        reason = TReason::ar_TooFewRaters;
    else if (data.PairableCodings() < 2)
        reason = TReason::ar_TooFewPairable;
    if (reason != TReason::ar_None) {
        statistics.KrippendorffAlpha.fill(Undefined(reason));
        return;
    }
    const TSquare o = Coincidences(data);
    const std::size_t q = o.Size();
    std::vector<double> marginals(q, 0.0);
    for (std::size_t c = 0; c < q; ++c)
        for (std::size_t k = 0; k < q; ++k)
            marginals[c] += o(c, k);
    double values = 0.0;
    for (const double n : marginals)
        values += n;
    // Only categories that pairable codings hold count here.
    bool negative = false;
    for (std::size_t c = 0; c < q; ++c)
        negative = negative || (marginals[c] > 0.0 && data.Values[c] < 0.0);

    TAlphaMetrics active{};
    for (const TKrippendorffMetric metric : KrippendorffMetrics) {
        TAgreementFigure &figure = statistics.KrippendorffAlpha[static_cast<std::size_t>(metric)];
        if (metric == TKrippendorffMetric::km_Ratio && negative) {
            figure = Undefined(TReason::ar_NegativeScores);
            continue;
        }
        const std::vector<double> delta = Differences(metric, data.Values, marginals);
        double observed = 0.0;
        double expected = 0.0;
        for (std::size_t c = 0; c < q; ++c) {
            for (std::size_t k = 0; k < q; ++k) {
                // observed weighs the coincidences by distance; expected pairs every value with
                // every other through the marginals.
                observed += o(c, k) * delta[c * q + k];
                expected += marginals[c] * marginals[k] * delta[c * q + k];
            }
        }
        // NaN fails this test too; a finite expected of 0 means the values do not differ under
        // this metric.
        if (!(expected > 0.0)) {
            figure = Undefined(std::isfinite(expected) ? TReason::ar_OneCategory
                                                       : TReason::ar_NotFinite);
            continue;
        }
        // SE and bounds stay not applicable unless the bootstrap, which sees only active metrics,
        // replaces them.
        figure = Undefined(TReason::ar_NotApplicable);
        figure.Estimate = TAgreementValue::Of(1.0 - (values - 1.0) * observed / expected);
        if (!figure.Estimate.Defined) {
            figure = Undefined(TReason::ar_NotFinite);
            continue;
        }
        active[static_cast<std::size_t>(metric)] = true;
    }
    BootstrapKrippendorffAlphas(data, o, active, options, statistics);
}
