#pragma once

#include "AgreementCoefficient.h"
#include "AgreementStatistics.h"
#include "ICCDetails.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <optional>
#include <string>

// The conventions the interpretations follow; conventions, not properties of the data.
enum class TLandisKochBand
{
    lk_Poor,
    lk_Slight,
    lk_Fair,
    lk_Moderate,
    lk_Substantial,
    lk_AlmostPerfect
};

enum class TAlphaBand
{
    ab_Unreliable,
    ab_Tentative,
    ab_Reliable
};

// Landis and Koch (1977): below 0 poor, to 0.20 slight, to 0.40 fair, to 0.60 moderate,
// to 0.80 substantial, above almost perfect.
TLandisKochBand LandisKochBand(double value);
// Krippendorff's guidance: from 0.800 reliable, from 0.667 tentative conclusions only.
TAlphaBand KrippendorffBand(double alpha);

// German for deutschLang, English for any other value, as everywhere below.
std::string LandisKochBandText(TLandisKochBand band, TSelectedLang language);
std::string KrippendorffBandText(TAlphaBand band, TSelectedLang language);
// A band of a benchmark scale by its place from the highest down.
std::string BenchmarkBandText(TBenchmarkScale scale, std::size_t band, TSelectedLang language);
std::string AgreementReasonText(TAgreementUndefinedReason reason, TSelectedLang language);
// "quadratic" / "quadratisch".
std::string WeightKindText(TWeightKind kind, TSelectedLang language);
// A coefficient as the details' rows name it; one that takes chosen weights names them after it,
// "Fleiss' kappa (quadratic)", where some are chosen.
std::string AgreementCoefficientText(TAgreementCoefficient coefficient,
                                     std::optional<TWeightKind> chosen, TSelectedLang language);

// A category as the user knows it: its label where it has one, otherwise its value.
std::string CategoryText(const TAgreementCategory &category, const TNumberFormat &format);

// Counts per rater are listed for up to this many raters; beyond, only the totals.
inline constexpr std::size_t MaxRatersInCountTable = 50;

// The agreement as a table of text cells for the window and raterix-cli, blocks separated by an
// empty row: header, measures (with the chosen weights' figures after them and, for every coding
// with a score, the coefficients' benchmarking; with gaps: of every coding with a score, then
// listwise), Kendall's W, Fleiss' kappa per category, the pairs of raters, counts, notes.
TDetailsTable BuildAgreementDetails(const TAgreementStatistics &statistics, TSelectedLang language,
                                    const TNumberFormat &format);
