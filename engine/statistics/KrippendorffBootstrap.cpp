#include "AgreementBootstrap.h"
#include "BootstrapInterval.h"
#include "KrippendorffReplicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using TReason = TAgreementUndefinedReason;

constexpr std::size_t Metrics = KrippendorffMetrics.size();

// Efron's bias-corrected and accelerated percentiles: in simulated studies of 10 to 200
// codings they held alpha closer to their level than plain percentiles, which fell short by up
// to 6 points where the percentiles' distribution is skewed.
void SetInterval(std::vector<double> &alphas, double estimate, double acceleration, double quantile,
                 const TAgreementOptions &options, double correction, TAgreementFigure &figure)
{
    if (alphas.size() < 2) {
        const TReason reason =
            options.BootstrapReplicates < 2 ? TReason::ar_NoBootstrap : TReason::ar_OneCategory;
        figure.SE = figure.Lower = figure.Upper = TAgreementValue::Undefined(reason);
        return;
    }
    // Summed in sorted order, as the bounds read them.
    std::sort(alphas.begin(), alphas.end());
    const auto replicates = static_cast<double>(alphas.size());
    double mean = 0.0;
    for (const double alpha : alphas)
        mean += alpha / replicates;
    double squares = 0.0;
    for (const double alpha : alphas)
        squares += (alpha - mean) * (alpha - mean);
    figure.SE = TAgreementValue::Of(std::sqrt(squares / (replicates - 1.0)) * correction);

    const TBcaBounds bounds = BcaBounds(alphas, estimate, acceleration, quantile);
    figure.Lower = TAgreementValue::Of(TowardsEstimate(bounds.Lower, estimate, correction));
    figure.Upper = TAgreementValue::Of(TowardsEstimate(bounds.Upper, estimate, correction));
}

// The interval metric's squared distances let the few codings of a rare far category carry
// most of the variance, which the bootstrap understates: in simulated studies of 50 codings its
// BCa interval at the normal quantile held alpha in as few as 90% of them, 92.4% at Student's
// t on the jackknife's degrees of freedom. The other metrics held their level at the normal
// quantile, where t only widened them.
double Quantile(std::size_t metric, const TJackknife &jackknife, double confidence)
{
    return metric == static_cast<std::size_t>(TKrippendorffMetric::km_Interval)
               ? StudentQuantile(confidence, jackknife.Degrees)
               : NormalQuantile(confidence);
}

std::vector<double> Metric(const std::vector<TAlphas> &alphas, std::size_t metric)
{
    std::vector<double> values(alphas.size());
    for (std::size_t p = 0; p < alphas.size(); ++p)
        values[p] = alphas[p][metric];
    return values;
}

} // namespace

void BootstrapKrippendorffAlphas(const TAgreementData &data, const TSquare &o,
                                 const TAlphaMetrics &active, const TAgreementOptions &options,
                                 TAgreementStatistics &statistics)
{
    if (options.BootstrapReplicates == 0) {
        for (std::size_t m = 0; m < Metrics; ++m) {
            TAgreementFigure &figure = statistics.KrippendorffAlpha[m];
            if (active[m])
                figure.SE = figure.Lower = figure.Upper =
                    TAgreementValue::Undefined(TReason::ar_NoBootstrap);
        }
        return;
    }
    const TProfiles profiles = GroupProfiles(data);
    TReplicates replicates(data, o, profiles, active);
    std::mt19937_64 random(options.BootstrapSeed);
    const TCodingSampler sampler(profiles.Codings);
    TProfileReplicates chanceCorrected(data, profiles, statistics);
    const bool alsoChanceCorrected = AlphaSamplesServeScored(data) && chanceCorrected.Wanted();
    std::vector<int64_t> counts(profiles.Size());
    for (int32_t r = 0; r < options.BootstrapReplicates; ++r) {
        sampler.Draw(random, counts);
        replicates.Add(counts);
        if (alsoChanceCorrected)
            chanceCorrected.Add(counts);
    }
    const double correction = PopulationCorrection(options, data.ScoredCodings());
    if (alsoChanceCorrected)
        chanceCorrected.SetIntervals(options.Confidence, correction);
    std::array<std::vector<double>, Metrics> alphas = replicates.Take();
    const std::vector<TAlphas> jackknife = replicates.LeaveOneOut();
    for (std::size_t m = 0; m < Metrics; ++m) {
        TAgreementFigure &figure = statistics.KrippendorffAlpha[m];
        if (!active[m])
            continue;
        const TJackknife moments = Jackknife(Metric(jackknife, m), profiles.Codings);
        SetInterval(alphas[m], figure.Estimate.Value, moments.Acceleration,
                    Quantile(m, moments, options.Confidence), options, correction, figure);
    }
}
