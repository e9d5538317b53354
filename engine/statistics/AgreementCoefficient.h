#pragma once

#include "AgreementStatistics.h"

#include <array>
#include <optional>
#include <string_view>

// One coefficient of the agreement, as an item's column or a methods paragraph reports it. The
// weighted ones take the chosen weights where the statistics have some.
enum class TAgreementCoefficient
{
    ac_PercentAgreement,
    ac_PairwisePercentAgreement, // weighted
    ac_CohenKappa,               // weighted; unweighted without chosen weights
    ac_CohenKappaLinear,         // fixed weights by rank
    ac_CohenKappaQuadratic,
    ac_FleissKappa, // weighted
    ac_CongerKappa, // weighted
    ac_LightKappa,
    ac_BrennanPrediger, // weighted
    ac_GwetAC1,
    ac_GwetAC2, // weighted; AC1 without chosen weights, as identity weights make it
    ac_GwetAC2Linear,
    ac_GwetAC2Quadratic,
    ac_KrippendorffAlpha, // nominal
    ac_KrippendorffAlphaOrdinal,
    ac_KrippendorffAlphaInterval,
    ac_KrippendorffAlphaRatio,
    ac_KendallW
};

inline constexpr std::array<TAgreementCoefficient, 18> AgreementCoefficients{
    TAgreementCoefficient::ac_PercentAgreement,
    TAgreementCoefficient::ac_PairwisePercentAgreement,
    TAgreementCoefficient::ac_CohenKappa,
    TAgreementCoefficient::ac_CohenKappaLinear,
    TAgreementCoefficient::ac_CohenKappaQuadratic,
    TAgreementCoefficient::ac_FleissKappa,
    TAgreementCoefficient::ac_CongerKappa,
    TAgreementCoefficient::ac_LightKappa,
    TAgreementCoefficient::ac_BrennanPrediger,
    TAgreementCoefficient::ac_GwetAC1,
    TAgreementCoefficient::ac_GwetAC2,
    TAgreementCoefficient::ac_GwetAC2Linear,
    TAgreementCoefficient::ac_GwetAC2Quadratic,
    TAgreementCoefficient::ac_KrippendorffAlpha,
    TAgreementCoefficient::ac_KrippendorffAlphaOrdinal,
    TAgreementCoefficient::ac_KrippendorffAlphaInterval,
    TAgreementCoefficient::ac_KrippendorffAlphaRatio,
    TAgreementCoefficient::ac_KendallW};

// The names of the agreement's JSON: "gwetAC1", and for a member of a nested object its path,
// "cohenKappa.linear", "krippendorffAlpha.ordinal"; bare "cohenKappa" and "krippendorffAlpha" are
// the unweighted and the nominal one.
std::string_view AgreementCoefficientName(TAgreementCoefficient coefficient);
std::optional<TAgreementCoefficient> AgreementCoefficientFromName(std::string_view name);

// Whether the coefficient takes the chosen weights where some are chosen.
bool TakesChosenWeights(TAgreementCoefficient coefficient);
// The fixed weights by rank of cohenKappa.linear and the like; aw_Unweighted for the others.
TAgreementWeights FixedWeights(TAgreementCoefficient coefficient);
// Kendall's W has a test, but neither a standard error nor an interval.
bool HasStandardError(TAgreementCoefficient coefficient);

// The figure the statistics hold for the coefficient: the chosen weights' where the
// statistics have them and it takes them. Kendall's W gives its estimate and p.
TAgreementFigure AgreementFigureOf(const TAgreementStatistics &statistics,
                                   TAgreementCoefficient coefficient);
