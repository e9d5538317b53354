/*
 * Turns each agreement coefficient into its JSON name and back, and picks the figure a
 * TAgreementStatistics holds for it. AgreementFigureOf is the route: Kendall's W gets a figure
 * built from its estimate and p. A coefficient that takes chosen weights reads the weighted
 * measures when the statistics have them. Every other case reads the plain table through
 * PlainFigure, which uses FixedWeights to pick Cohen's kappa by weighting.
 */
#include "AgreementCoefficient.h"

#include <cstddef>

namespace {

using TCoefficient = TAgreementCoefficient;

// Indexed by the enumerator's value in AgreementCoefficientName, so the entries must follow the
// order of TAgreementCoefficient.
constexpr std::string_view Names[] = {"percentAgreement",
                                      "pairwisePercentAgreement",
                                      "cohenKappa",
                                      "cohenKappa.linear",
                                      "cohenKappa.quadratic",
                                      "fleissKappa",
                                      "congerKappa",
                                      "lightKappa",
                                      "brennanPrediger",
                                      "gwetAC1",
                                      "gwetAC2",
                                      "gwetAC2.linear",
                                      "gwetAC2.quadratic",
                                      "krippendorffAlpha",
                                      "krippendorffAlpha.ordinal",
                                      "krippendorffAlpha.interval",
                                      "krippendorffAlpha.ratio",
                                      "kendallW"};
// This checks only the count of names, not their order.
static_assert(std::size(Names) == AgreementCoefficients.size());

// Only the estimate and p are set, since Kendall's W has a test but no standard error or interval.
TAgreementFigure KendallFigure(const TKendallW &w)
{
    TAgreementFigure figure; // every member not applicable
    figure.Estimate = w.W;
    figure.P = w.P;
    return figure;
}

// The figure with fixed weights or none, as the table of every measure holds it.
const TAgreementFigure &PlainFigure(const TAgreementStatistics &statistics, TCoefficient c)
{
    switch (c) {
    case TCoefficient::ac_PercentAgreement:
        return statistics.PercentAgreement;
    case TCoefficient::ac_PairwisePercentAgreement:
        return statistics.PairwisePercentAgreement;
    case TCoefficient::ac_CohenKappa:
    case TCoefficient::ac_CohenKappaLinear:
    case TCoefficient::ac_CohenKappaQuadratic:
        // The three Cohen entries differ only by weighting: plain cohenKappa gives FixedWeights'
        // aw_Unweighted, cohenKappa.linear gives aw_Linear.
        return statistics.Cohen(FixedWeights(c));
    case TCoefficient::ac_FleissKappa:
        return statistics.FleissKappa;
    case TCoefficient::ac_CongerKappa:
        return statistics.CongerKappa;
    case TCoefficient::ac_LightKappa:
        return statistics.LightKappa;
    case TCoefficient::ac_BrennanPrediger:
        return statistics.BrennanPrediger;
    case TCoefficient::ac_GwetAC2Linear:
        return statistics.GwetAC2[0];
    case TCoefficient::ac_GwetAC2Quadratic:
        return statistics.GwetAC2[1];
    case TCoefficient::ac_KrippendorffAlpha:
        return statistics.Alpha(TKrippendorffMetric::km_Nominal);
    case TCoefficient::ac_KrippendorffAlphaOrdinal:
        return statistics.Alpha(TKrippendorffMetric::km_Ordinal);
    case TCoefficient::ac_KrippendorffAlphaInterval:
        return statistics.Alpha(TKrippendorffMetric::km_Interval);
    case TCoefficient::ac_KrippendorffAlphaRatio:
        return statistics.Alpha(TKrippendorffMetric::km_Ratio);
    // AC1 and AC2 fall through to GwetAC1: without chosen weights AC2 has identity weights, which
    // make it AC1. Kendall's W also lands here, but AgreementFigureOf handles it before calling
    // this.
    case TCoefficient::ac_GwetAC1:
    case TCoefficient::ac_GwetAC2:
    case TCoefficient::ac_KendallW:
        break;
    }
    return statistics.GwetAC1;
}

const TAgreementFigure &WeightedFigure(const TWeightedMeasures &weighted, TCoefficient c)
{
    switch (c) {
    case TCoefficient::ac_PairwisePercentAgreement:
        return weighted.PairwisePercentAgreement;
    case TCoefficient::ac_CohenKappa:
        return weighted.CohenKappa;
    case TCoefficient::ac_FleissKappa:
        return weighted.FleissKappa;
    case TCoefficient::ac_CongerKappa:
        return weighted.CongerKappa;
    case TCoefficient::ac_BrennanPrediger:
        return weighted.BrennanPrediger;
    // AgreementFigureOf calls this only for the six coefficients TakesChosenWeights accepts, so
    // the fall-through serves GwetAC2 alone.
    default:
        break;
    }
    return weighted.GwetAC2;
}

} // namespace

std::string_view AgreementCoefficientName(TAgreementCoefficient coefficient)
{
    return Names[static_cast<std::size_t>(coefficient)];
}

// A linear, case-sensitive scan over all 18 names; any name not listed, the empty one included,
// gives nullopt.
std::optional<TAgreementCoefficient> AgreementCoefficientFromName(std::string_view name)
{
    for (const TAgreementCoefficient coefficient : AgreementCoefficients)
        if (AgreementCoefficientName(coefficient) == name)
            return coefficient;
    return std::nullopt;
}

// These six are the ones WeightedFigure can serve; the list must stay in step with its switch.
bool TakesChosenWeights(TAgreementCoefficient coefficient)
{
    switch (coefficient) {
    case TCoefficient::ac_PairwisePercentAgreement:
    case TCoefficient::ac_CohenKappa:
    case TCoefficient::ac_FleissKappa:
    case TCoefficient::ac_CongerKappa:
    case TCoefficient::ac_BrennanPrediger:
    case TCoefficient::ac_GwetAC2:
        return true;
    default:
        return false;
    }
}

TAgreementWeights FixedWeights(TAgreementCoefficient coefficient)
{
    switch (coefficient) {
    case TCoefficient::ac_CohenKappaLinear:
    case TCoefficient::ac_GwetAC2Linear:
        return TAgreementWeights::aw_Linear;
    case TCoefficient::ac_CohenKappaQuadratic:
    case TCoefficient::ac_GwetAC2Quadratic:
        return TAgreementWeights::aw_Quadratic;
    default:
        return TAgreementWeights::aw_Unweighted;
    }
}

// Every coefficient but Kendall's W reports a standard error.
bool HasStandardError(TAgreementCoefficient coefficient)
{
    return coefficient != TCoefficient::ac_KendallW;
}

TAgreementFigure AgreementFigureOf(const TAgreementStatistics &statistics,
                                   TAgreementCoefficient coefficient)
{
    // Kendall's W is checked first because its figure is built here rather than read from a table.
    if (coefficient == TCoefficient::ac_KendallW)
        return KendallFigure(statistics.KendallW);
    // Without chosen weights, statistics.Weighted is empty, so a weighted coefficient falls back
    // to its plain figure, e.g. cohenKappa to the unweighted one.
    if (TakesChosenWeights(coefficient) && statistics.Weighted)
        return WeightedFigure(*statistics.Weighted, coefficient);
    return PlainFigure(statistics, coefficient);
}
