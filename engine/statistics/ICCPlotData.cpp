/*
 * Turns a rater-by-coding score table into what three plots draw: a rater profile, a Bland-Altman
 * plot of one rater against another or against the others' mean, and a forest plot of estimated
 * forms. The profile and Bland-Altman builders read scores through HasEventData and GetEventData,
 * turning a missing score into NaN. They compute their figures from every usable score and only
 * then thin the drawn points with SamplePositions, flagging when they did. The forest plot copies
 * forms an estimation already computed, and AddForestSeries appends further series after
 * BuildForestPlot.
 */
#include "ICCPlotData.h"

#include "QV_ICCCalculationUnit.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Positions 0..count-1, or an even sample of max of them that keeps the first and the last.
std::vector<std::size_t> SamplePositions(std::size_t count, std::size_t max)
{
    std::vector<std::size_t> positions;
    // A max below 2 cannot hold both ends, so every position is kept rather than sampled.
    if (count <= max || max < 2) {
        positions.resize(count);
        std::iota(positions.begin(), positions.end(), std::size_t{0});
        return positions;
    }
    positions.reserve(max);
    // Rounds i(count - 1)/(max - 1): count 10 and max 4 give 0, 3, 6, 9, so the first is 0, the
    // last count - 1, and positions stay increasing.
    for (std::size_t i = 0; i < max; ++i)
        positions.push_back(static_cast<std::size_t>(
            std::llround(static_cast<double>(i) * static_cast<double>(count - 1) /
                         static_cast<double>(max - 1))));
    return positions;
}

double CodingMean(const TICCCalculation &table, int32_t coding)
{
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        if (table.HasEventData(r, coding)) {
            sum += table.GetEventData(r, coding);
            ++count;
        }
    }
    // NaN when no rater scored the coding; the mean order puts such codings last.
    return count > 0 ? sum / count : NaN;
}

double Score(const TICCCalculation &table, int32_t rater, int32_t coding)
{
    return table.HasEventData(rater, coding) ? table.GetEventData(rater, coding) : NaN;
}

// The second score of a pair: rater b's, or the mean of the others' present scores.
double SecondScore(const TICCCalculation &table, int32_t a, int32_t b, int32_t coding)
{
    // b names a rater unless it is the BlandAltmanOthers marker; for the marker, rater a's own
    // score is left out of the mean.
    if (b != BlandAltmanOthers)
        return Score(table, b, coding);
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        if (r != a && table.HasEventData(r, coding)) {
            sum += table.GetEventData(r, coding);
            ++count;
        }
    }
    return count > 0 ? sum / count : NaN;
}

} // namespace

TRaterProfile BuildRaterProfile(const TICCCalculation &table, TProfileOrder order,
                                int32_t maxPoints, int32_t maxRaters)
{
    TRaterProfile profile;
    profile.Order = order;
    // A negative coding count is taken as none.
    const int32_t n = std::max(table.maxcoding(), 0);
    profile.TotalCodings = n;
    std::vector<double> means(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        means[static_cast<std::size_t>(i)] = CodingMean(table, i);
    std::vector<int32_t> codings(static_cast<std::size_t>(n));
    std::iota(codings.begin(), codings.end(), 0);
    if (order == TProfileOrder::po_Mean) {
        // Codings without any score go last; ties keep the table's order.
        std::stable_sort(codings.begin(), codings.end(), [&means](int32_t x, int32_t y) {
            const double mx = means[static_cast<std::size_t>(x)];
            const double my = means[static_cast<std::size_t>(y)];
            // A NaN mean goes after every number and two NaNs count as equal, which keeps the
            // comparison a strict weak order for stable_sort.
            if (std::isnan(mx) || std::isnan(my))
                return !std::isnan(mx) && std::isnan(my);
            return mx < my;
        });
    }
    const auto positions =
        SamplePositions(codings.size(), static_cast<std::size_t>(std::max(maxPoints, 0)));
    profile.Sampled = positions.size() < codings.size();
    profile.TotalRaters = std::max(table.maxrater(), 0);
    // Raters are sampled by their index in the table, not by any ranking, and draw no means of
    // their own.
    for (std::size_t r : SamplePositions(static_cast<std::size_t>(profile.TotalRaters),
                                         static_cast<std::size_t>(std::max(maxRaters, 0))))
        profile.Raters.push_back(static_cast<int32_t>(r));
    profile.SampledRaters = profile.Raters.size() < static_cast<std::size_t>(profile.TotalRaters);
    // One row per drawn rater, each filled in step with Codings, so Scores[r][p] belongs to
    // Codings[p].
    profile.Scores.assign(profile.Raters.size(), {});
    for (auto &scores : profile.Scores)
        scores.reserve(positions.size());
    for (std::size_t position : positions) {
        const int32_t coding = codings[position];
        profile.Codings.push_back(coding);
        profile.CodingMeans.push_back(means[static_cast<std::size_t>(coding)]);
        for (std::size_t r = 0; r < profile.Raters.size(); ++r)
            profile.Scores[r].push_back(Score(table, profile.Raters[r], coding));
    }
    return profile;
}

TBlandAltman BuildBlandAltman(const TICCCalculation &table, int32_t raterA, int32_t raterB,
                              double confidence, int32_t maxPoints)
{
    TBlandAltman plot;
    plot.RaterA = raterA;
    plot.RaterB = raterB;
    plot.Confidence = confidence;
    // Rater A must be a real rater and B a different real rater or the marker; any other pair is
    // reported as too few raters.
    const bool valid = raterA >= 0 && raterA < table.maxrater() && raterA != raterB &&
                       (raterB == BlandAltmanOthers || (raterB >= 0 && raterB < table.maxrater()));
    if (!valid) {
        plot.Reason = TICCUndefinedReason::ur_TooFewRaters;
        return plot;
    }
    std::vector<int32_t> codings;
    std::vector<double> means;
    std::vector<double> differences;
    for (int32_t i = 0; i < table.maxcoding(); ++i) {
        const double a = Score(table, raterA, i);
        const double b = SecondScore(table, raterA, raterB, i);
        // A coding makes a pair only when both scores exist; against the others' mean that needs
        // A's score and at least one other.
        if (std::isnan(a) || std::isnan(b))
            continue;
        codings.push_back(i);
        means.push_back((a + b) / 2.0);
        differences.push_back(a - b);
    }
    const auto n = static_cast<double>(differences.size());
    plot.Pairs = static_cast<int32_t>(differences.size());
    // Under two pairs there is no standard deviation; the plot stays undefined with its default
    // reason, too few codings, though Pairs is set.
    if (plot.Pairs < 2)
        return plot;

    const double bias = std::accumulate(differences.begin(), differences.end(), 0.0) / n;
    double squares = 0.0;
    for (double d : differences)
        squares += (d - bias) * (d - bias);
    // The sample standard deviation, with n - 1 in the denominator.
    const double sd = std::sqrt(squares / (n - 1.0));
    if (!std::isfinite(bias) || !std::isfinite(sd)) {
        plot.Reason = TICCUndefinedReason::ur_NotFinite;
        return plot;
    }
    // For confidence 0.95, alpha is 0.05 and z the normal quantile with 0.025 above it, about
    // 1.96; t, with n - 1 df, widens the intervals around bias and limits.
    const double alpha = 1.0 - confidence;
    const double z =
        boost::math::quantile(boost::math::complement(boost::math::normal(), alpha / 2.0));
    const double t = boost::math::quantile(
        boost::math::complement(boost::math::students_t(n - 1.0), alpha / 2.0));
    // Standard errors of the bias and of either limit (Bland and Altman 1999, section 4.2).
    const double seBias = sd / std::sqrt(n);
    // With sd 2 and n 12, seBias is about 0.577 and seLimit 1.0.
    const double seLimit = std::sqrt(3.0) * sd / std::sqrt(n);
    const auto withCI = [t](double value, double se) {
        return TEstimateCI{value, value - t * se, value + t * se};
    };
    plot.SD = sd;
    plot.Z = z;
    plot.Bias = withCI(bias, seBias);
    plot.LowerLimit = withCI(bias - z * sd, seLimit);
    plot.UpperLimit = withCI(bias + z * sd, seLimit);
    // Counted over every pair, before any sampling of the drawn points.
    plot.Outside = static_cast<int32_t>(
        std::count_if(differences.begin(), differences.end(), [&plot](double d) {
            return d < plot.LowerLimit.Value || d > plot.UpperLimit.Value;
        }));
    plot.Defined = true;
    plot.Reason = TICCUndefinedReason::ur_None;

    // Sampling comes after the figures, so it thins the drawn points without changing any figure.
    const auto positions =
        SamplePositions(differences.size(), static_cast<std::size_t>(std::max(maxPoints, 0)));
    plot.Sampled = positions.size() < differences.size();
    for (std::size_t position : positions) {
        plot.PointCodings.push_back(codings[position]);
        plot.Means.push_back(means[position]);
        plot.Differences.push_back(differences[position]);
    }
    return plot;
}

TForestPlot BuildForestPlot(const TICCStatistics &statistics)
{
    TForestPlot plot;
    plot.Confidence = statistics.Confidence;
    // A lone series needs no method name or legend, so both stay empty.
    plot.Series.push_back({std::string(), statistics.Forms, std::string()});
    return plot;
}

void AddForestSeries(TForestPlot &plot, std::string method, const std::array<TICCForm, 6> &forms,
                     std::string legend)
{
    plot.Series.push_back({std::move(method), forms, std::move(legend)});
}
