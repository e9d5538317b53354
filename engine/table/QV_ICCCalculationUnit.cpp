/*
 * Computes two-way intraclass correlations for a table stored as one score column per rater,
 * MissingValue marking a gap and Fmaxrater and Fmaxcoding bounding what is read. DoCalculation
 * resets every result and hands over to CalcIncomplete: a complete or empty table runs the ANOVA
 * chain of averages, sums of squares, mean squares and ICCs; a table complete once its empty
 * codings and raters are set aside runs that chain on the remainder; any other gap goes to a REML
 * fit whose variance components become mean squares. DesignReason then records why the ICCs are
 * undefined.
 */
#include "QV_ICCCalculationUnit.h"

#include "FreshPages.h"
#include "ReliabilityTarget.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

namespace {

// 2^63: doubles at or beyond it do not fit a 64-bit integer.
constexpr double Int64Limit = 9223372036854775808.0;

// Messages of the TICCError thrown when a sum, a denominator or an ICC is zero or leaves the range
// of doubles.
const char *const ScoresTooLarge =
    "The ICC cannot be computed for this table: the scores are so large that their sums of "
    "squares exceed the range of floating-point numbers.";
const char *const NotAdjustedDenominatorZero =
    "The ICC is undefined for this table: missing scores make the error variance negative, so "
    "the denominator of the not-adjusted ICC is zero.";
const char *const AdjustedDenominatorZero =
    "The ICC is undefined for this table: missing scores make the error variance negative, so "
    "the denominator of the adjusted ICC is zero.";
const char *const AverageMeasureDenominatorZero =
    "The average-measure ICC is undefined for this table: the single-measure ICC equals "
    "-1/(raters - 1), so the denominator (raters - 1) x ICC + 1 is zero.";
const char *const ICCOutOfRange =
    "The ICC is undefined for this table: its value exceeds the range of floating-point numbers.";

// Compares bit patterns rather than values, so the test works whatever MissingValue is, a NaN
// included, and only a cell with exactly its bits counts as missing.
bool IsPresent(double x)
{
    return std::bit_cast<uint64_t>(x) != std::bit_cast<uint64_t>(MissingValue);
}

// Passes a finite value through and throws TICCError with the given message for an infinity or a
// NaN.
double RequireFinite(double value, const char *message)
{
    if (!std::isfinite(value))
        throw TICCError(message);
    return value;
}

// Average-measure ICC for k raters through SpearmanBrown; a zero denominator throws before the
// division is tried, and a result out of range throws too.
double AverageMeasureICC(double k, double icc)
{
    if (SpearmanBrownDenominator(k, icc) == 0)
        throw TICCError(AverageMeasureDenominatorZero);
    return RequireFinite(SpearmanBrown(k, icc), ICCOutOfRange);
}

} // namespace

TICCCalculation::TICCCalculation() = default;

TICCCalculation::~TICCCalculation()
{
    Clear();
}

// Drops the scores and both average lists; sizes, names and results stay.
void TICCCalculation::Clear()
{
    RaterList.clear();
    FAveragesPerCase.clear();
    FAveragesPerRater.clear();
}

// Starts an empty table of the given size, both counts raised to at least 1 and the name counts
// following them, so names can be set only within the new size. No cell is allocated here: columns
// grow as SetEventData or AddEventData write them.
void TICCCalculation::InitTable(int32_t raters, int32_t codings)
{
    Clear();
    Fmaxrater = std::max(raters, int32_t{1});
    Fmaxcoding = std::max(codings, int32_t{1});
    FRaterNameCount = Fmaxrater;
    FRaterNames.clear();
    FCodingNameCount = Fmaxcoding;
    FCodingNames.clear();
}

std::unique_ptr<TICCCalculation> TICCCalculation::Clone() const
{
    return std::unique_ptr<TICCCalculation>(new TICCCalculation(*this));
}

// Drops coding 0 from every stored column and from the names, shifting the rest down by one; the
// last coding is never removed, so Fmaxcoding stays at least 1. Averages and results are left as
// they were until the next DoCalculation.
void TICCCalculation::RemoveFirstCoding()
{
    if (Fmaxcoding <= 1)
        return;
    for (std::vector<double> &column : RaterList)
        if (!column.empty())
            column.erase(column.begin());
    --Fmaxcoding;
    --FCodingNameCount;
    if (!FCodingNames.empty())
        FCodingNames.erase(FCodingNames.begin());
}

// The rater counterpart: the first stored column and the first name go, and every later rater
// moves down one index.
void TICCCalculation::RemoveFirstRater()
{
    if (Fmaxrater <= 1)
        return;
    if (!RaterList.empty())
        RaterList.erase(RaterList.begin());
    --Fmaxrater;
    --FRaterNameCount;
    if (!FRaterNames.empty())
        FRaterNames.erase(FRaterNames.begin());
}

// Negative indices are ignored; the table grows to hold the cell, new cells of a grown column set
// to MissingValue, but Fmaxrater and Fmaxcoding are left alone, so a cell beyond them is stored
// yet never read by the calculation.
void TICCCalculation::SetEventData(int32_t rater, int32_t dataPoint, double value)
{
    if (rater < 0 || dataPoint < 0)
        return;
    if (RaterList.size() <= static_cast<size_t>(rater))
        RaterList.resize(static_cast<size_t>(rater) + 1);
    std::vector<double> &column = RaterList[static_cast<size_t>(rater)];
    if (column.size() <= static_cast<size_t>(dataPoint))
        column.resize(static_cast<size_t>(dataPoint) + 1, MissingValue);
    column[static_cast<size_t>(dataPoint)] = value;
}

// Appends to a rater's column, so codings fill in order; unlike SetEventData it raises Fmaxrater
// when the rater lies beyond the stored columns, yet it never changes Fmaxcoding.
void TICCCalculation::AddEventData(int32_t rater, double value)
{
    if (rater < 0)
        return;
    if (RaterList.size() <= static_cast<size_t>(rater)) {
        RaterList.resize(static_cast<size_t>(rater) + 1);
        Fmaxrater = rater + 1;
    }
    RaterList[static_cast<size_t>(rater)].push_back(value);
}

// Any index outside what is stored, negative included, reads as MissingValue; unlike the
// calculation it does not stop at Fmaxcoding.
double TICCCalculation::GetEventData(int32_t rater, int32_t dataPoint) const
{
    if (rater < 0 || static_cast<size_t>(rater) >= RaterList.size() || dataPoint < 0)
        return MissingValue;
    const std::vector<double> &column = RaterList[static_cast<size_t>(rater)];
    return static_cast<size_t>(dataPoint) < column.size() ? column[static_cast<size_t>(dataPoint)]
                                                          : MissingValue;
}

bool TICCCalculation::HasEventData(int32_t rater, int32_t dataPoint) const
{
    return GetEventData(rater, dataPoint) != MissingValue;
}

// Looks only within the declared size; scores stored beyond Fmaxrater or Fmaxcoding do not count.
bool TICCCalculation::HoldsAnyScore() const
{
    for (int32_t r = 0; r < Fmaxrater; ++r)
        for (const double value : DeclaredColumn(r))
            if (value != MissingValue)
                return true;
    return false;
}

namespace {

// Reference to an entry, growing the list with MissingValue up to it; callers keep index
// non-negative.
double &PaddedAt(std::vector<double> &list, int32_t index)
{
    if (list.size() <= static_cast<size_t>(index))
        list.resize(static_cast<size_t>(index) + 1, MissingValue);
    return list[static_cast<size_t>(index)];
}

// Out-of-range indices give MissingValue without growing the list, so the const getters below
// leave the averages as they are.
double ValueAt(const std::vector<double> &list, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : MissingValue;
}

} // namespace

// The non-const getter grows the list up to j, so the entry exists afterwards; a negative j gives
// MissingValue.
double TICCCalculation::GetAveragesPerRater(int32_t j)
{
    return j < 0 ? MissingValue : PaddedAt(FAveragesPerRater, j);
}

double TICCCalculation::GetAveragesPerRater(int32_t j) const
{
    return ValueAt(FAveragesPerRater, j);
}

void TICCCalculation::SetAveragesPerRater(int32_t j, double d)
{
    if (j >= 0)
        PaddedAt(FAveragesPerRater, j) = d;
}

double TICCCalculation::GetAveragesPerCase(int32_t i)
{
    return i < 0 ? MissingValue : PaddedAt(FAveragesPerCase, i);
}

double TICCCalculation::GetAveragesPerCase(int32_t i) const
{
    return ValueAt(FAveragesPerCase, i);
}

void TICCCalculation::SetAveragesPerCase(int32_t i, double d)
{
    if (i >= 0)
        PaddedAt(FAveragesPerCase, i) = d;
}

// Names beyond FRaterNameCount are dropped; the list grows only as names are set, so earlier slots
// never set hold empty strings.
void TICCCalculation::SetRaterName(int32_t rater, const std::string &raterName)
{
    if (rater < 0 || rater >= FRaterNameCount)
        return;
    if (FRaterNames.size() <= static_cast<size_t>(rater))
        FRaterNames.resize(static_cast<size_t>(rater) + 1);
    FRaterNames[static_cast<size_t>(rater)] = raterName;
}

std::string TICCCalculation::GetRaterName(int32_t rater) const
{
    if (rater < 0 || static_cast<size_t>(rater) >= FRaterNames.size())
        return {}; // out of range, or a name never set
    return FRaterNames[static_cast<size_t>(rater)];
}

// Stored columns and cells beyond the old size are cut before the new size is set, so cells gained
// by growing read as missing rather than as scores that lay beyond the old bounds. Names beyond
// the new size are cut too.
void TICCCalculation::Resize(int32_t raters, int32_t codings)
{
    const auto oldRaters = static_cast<size_t>(std::max(Fmaxrater, int32_t{0}));
    const auto oldCodings = static_cast<size_t>(std::max(Fmaxcoding, int32_t{0}));
    if (RaterList.size() > oldRaters)
        RaterList.resize(oldRaters);
    for (std::vector<double> &column : RaterList)
        if (column.size() > oldCodings)
            column.resize(oldCodings);
    Fmaxrater = std::max(raters, int32_t{1});
    Fmaxcoding = std::max(codings, int32_t{1});
    FRaterNameCount = Fmaxrater;
    FCodingNameCount = Fmaxcoding;
    if (FRaterNames.size() > static_cast<size_t>(Fmaxrater))
        FRaterNames.resize(static_cast<size_t>(Fmaxrater));
    if (FCodingNames.size() > static_cast<size_t>(Fmaxcoding))
        FCodingNames.resize(static_cast<size_t>(Fmaxcoding));
}

// Sums capacities rather than sizes, so space reserved but unused counts; each name adds its
// string's capacity on top of the string object.
size_t TICCCalculation::MemoryBytes() const
{
    size_t bytes = sizeof(*this) + RaterList.capacity() * sizeof(std::vector<double>) +
                   (FAveragesPerCase.capacity() + FAveragesPerRater.capacity()) * sizeof(double);
    for (const std::vector<double> &column : RaterList)
        bytes += column.capacity() * sizeof(double);
    for (const std::vector<std::string> *names : {&FRaterNames, &FCodingNames}) {
        bytes += names->capacity() * sizeof(std::string);
        for (const std::string &name : *names)
            bytes += name.capacity();
    }
    return bytes;
}

// As SetRaterName: a coding beyond FCodingNameCount is ignored and unset earlier slots stay empty.
void TICCCalculation::SetCodingName(int32_t coding, const std::string &codingName)
{
    if (coding < 0 || coding >= FCodingNameCount)
        return;
    if (FCodingNames.size() <= static_cast<size_t>(coding))
        FCodingNames.resize(static_cast<size_t>(coding) + 1);
    FCodingNames[static_cast<size_t>(coding)] = codingName;
}

std::string TICCCalculation::GetCodingName(int32_t coding) const
{
    if (coding < 0 || static_cast<size_t>(coding) >= FCodingNames.size())
        return {};
    return FCodingNames[static_cast<size_t>(coding)];
}

// Rounds x to the given decimals through a 64-bit integer, with nearbyint's current rounding mode;
// digits 10 and x 1.23456789012345 scale to 12345678901.2345, round to 12345678901 and give
// 1.2345678901. Where the scaled value does not fit, or is a NaN, which fails both comparisons, x
// comes back unrounded.
double TICCCalculation::RoundToDigits(int digits, double x)
{
    const double p = std::pow(10.0, digits);
    const double scaled = x * p;
    if (!(scaled >= -Int64Limit && scaled < Int64Limit))
        return x;
    return static_cast<double>(static_cast<int64_t>(std::nearbyint(scaled))) / p;
}

// Every result is reset first, so an early return or a throw before a figure is written leaves no
// figure of an earlier run.
void TICCCalculation::DoCalculation(const std::atomic<bool> *cancel)
{
    FQSRater = FQSCoding = FQSTotal = FQSErrorVariance = 0;
    FMSRater = FMSCoding = FMSError = 0;
    FICCNotAdjusted = FICCAdjusted = FICCmNotAdjusted = FICCmAdjusted = 0;
    FNumOfRequiredRatersNotAdj = FNumOfRequiredRatersAdj = 0;
    FMethod = TICCMethod::im_Anova;
    FSetAsideCodings.clear();
    FSetAsideRaters.clear();
    // Until CalcIncomplete sets codings and raters aside, every declared one takes part.
    FRatersTakingPart = std::max(Fmaxrater, 0);
    FCodingsTakingPart = std::max(Fmaxcoding, 0);
    FScoresPresent = FScoresMissing = 0;
    FComponents = {};
    FRemlFailure = TRemlFailure::rf_None;
    // With no rater the calculation returns at once and the reason stays ur_NoScores.
    FICCReason = TICCUndefinedReason::ur_NoScores;
    if (Fmaxrater <= 0)
        return;
    // What a computation that throws on overflowing sums leaves behind.
    FICCReason = TICCUndefinedReason::ur_NotFinite;
    CalcIncomplete(cancel);
    // Reached only when CalcIncomplete did not throw; the reason then follows from the counts, the
    // REML outcome and the coding variance.
    FICCReason = DesignReason();
    if (FICCReason != TICCUndefinedReason::ur_None) {
        // The ANOVA's arithmetic gives numbers here (1 for one rater, 0 for one coding) that no
        // design can give; they must never pass for ICCs.
        FICCNotAdjusted = FICCAdjusted = FICCmNotAdjusted = FICCmAdjusted = 0;
        FNumOfRequiredRatersNotAdj = FNumOfRequiredRatersAdj = 0;
    }
    // Scores near the largest double overflow the REML fit's sums as they do the ANOVA's.
    for (const double value :
         {FICCNotAdjusted, FICCAdjusted, FICCmNotAdjusted, FICCmAdjusted, FOverallAverage}) {
        // Any non-finite ICC or overall mean zeroes them all, records ur_NotFinite and throws, so
        // a caller sees either finite figures or a TICCError.
        if (!std::isfinite(value)) {
            FICCNotAdjusted = FICCAdjusted = FICCmNotAdjusted = FICCmAdjusted = 0;
            FOverallAverage = 0;
            FICCReason = TICCUndefinedReason::ur_NotFinite;
            throw TICCError(ICCOutOfRange);
        }
    }
}

// Checked in order, the first that applies winning: no score, fewer than two raters or codings
// taking part, a REML failure, then no coding variance. !(FMSCoding > 0) also catches a NaN, and a
// zero FQSTotal marks all scores equal rather than only the coding means.
TICCUndefinedReason TICCCalculation::DesignReason() const
{
    using TReason = TICCUndefinedReason;
    if (FScoresPresent == 0)
        return TReason::ur_NoScores;
    if (FRatersTakingPart < 2)
        return TReason::ur_TooFewRaters;
    if (FCodingsTakingPart < 2)
        return TReason::ur_TooFewCodings;
    if (FRemlFailure != TRemlFailure::rf_None)
        return RemlUndefinedReason(FRemlFailure);
    if (!(FMSCoding > 0))
        return FQSTotal == 0 ? TReason::ur_AllScoresEqual : TReason::ur_NoCodingVariance;
    return TReason::ur_None;
}

// A complete table, and a table without any score, go through the ANOVA as they are; otherwise
// empty codings and raters are set aside first.
void TICCCalculation::CalcIncomplete(const std::atomic<bool> *cancel)
{
    const auto n = static_cast<size_t>(std::max(Fmaxcoding, 0));
    // k needs no clamp: DoCalculation returns before this when Fmaxrater is not positive.
    const auto k = static_cast<size_t>(Fmaxrater);
    std::vector<char> raterTakesPart(k, 0);
    int64_t present = 0;
    for (size_t r = 0; r < k; ++r) {
        const std::span<const double> column = DeclaredColumn(static_cast<int32_t>(r));
        int64_t scores = 0;
        for (const double x : column)
            scores += IsPresent(x);
        raterTakesPart[r] = static_cast<char>(scores > 0);
        present += scores;
    }
    FScoresPresent = present;
    // present equal to k x n means every declared cell holds a score: 3 raters x 4 codings with 12
    // scores go this way, with 11 they do not.
    if (present == 0 || present == static_cast<int64_t>(k) * static_cast<int64_t>(n)) {
        CalcAverages();
        CalcSumsOfSquares();
        CalcMeanSquares();
        CalcICC(Fmaxrater, Fmaxcoding);
        SetAnovaComponents();
        return;
    }
    // Only a table with gaps needs to know which codings have a score: a complete one is spared a
    // list of the table's length, fresh pages that cost more than the sums themselves.
    std::vector<char> codingTakesPart(n, 0);
    for (size_t r = 0; r < k; ++r) {
        const std::span<const double> column = DeclaredColumn(static_cast<int32_t>(r));
        for (size_t i = 0; i < column.size(); ++i)
            codingTakesPart[i] = static_cast<char>(codingTakesPart[i] | IsPresent(column[i]));
    }
    for (size_t i = 0; i < n; ++i)
        if (!codingTakesPart[i])
            FSetAsideCodings.push_back(static_cast<int32_t>(i));
    for (size_t r = 0; r < k; ++r)
        if (!raterTakesPart[r])
            FSetAsideRaters.push_back(static_cast<int32_t>(r));
    FRatersTakingPart = static_cast<int32_t>(k - FSetAsideRaters.size());
    FCodingsTakingPart = static_cast<int32_t>(n - FSetAsideCodings.size());
    // Cells missing among those taking part: 3 raters x 4 codings with one coding empty and 8
    // scores elsewhere give 3 x 3 - 8 = 1 and thus REML; 9 scores would give 0 and the ANOVA of
    // the remainder.
    FScoresMissing =
        static_cast<int64_t>(FRatersTakingPart) * static_cast<int64_t>(FCodingsTakingPart) -
        present;
    if (FScoresMissing == 0)
        CalcRemainder(codingTakesPart, raterTakesPart);
    else
        CalcReml(codingTakesPart, raterTakesPart, cancel);
}

// What remains is complete: the ANOVA of that smaller table, its averages put back in place.
void TICCCalculation::CalcRemainder(const std::vector<char> &codingTakesPart,
                                    const std::vector<char> &raterTakesPart)
{
    // A second calculation holds only the raters and codings that take part, in their order; as
    // its table is complete, its DoCalculation goes straight to the full ANOVA.
    TICCCalculation remainder;
    remainder.InitTable(FRatersTakingPart, FCodingsTakingPart);
    remainder.RaterList.reserve(static_cast<size_t>(FRatersTakingPart));
    for (int32_t r = 0; r < Fmaxrater; ++r) {
        if (!raterTakesPart[static_cast<size_t>(r)])
            continue;
        const std::span<const double> column = DeclaredColumn(r);
        std::vector<double> kept;
        kept.reserve(static_cast<size_t>(FCodingsTakingPart));
        for (size_t i = 0; i < column.size(); ++i)
            if (codingTakesPart[i])
                kept.push_back(column[i]);
        remainder.RaterList.push_back(std::move(kept));
    }
    remainder.DoCalculation();

    // Only figures are copied back; the remainder's reason and set-aside lists are not, as the
    // outer DoCalculation derives its own from these figures and its own counts.
    FQSRater = remainder.FQSRater;
    FQSCoding = remainder.FQSCoding;
    FQSTotal = remainder.FQSTotal;
    FQSErrorVariance = remainder.FQSErrorVariance;
    FMSRater = remainder.FMSRater;
    FMSCoding = remainder.FMSCoding;
    FMSError = remainder.FMSError;
    FOverallAverage = remainder.FOverallAverage;
    FICCNotAdjusted = remainder.FICCNotAdjusted;
    FICCAdjusted = remainder.FICCAdjusted;
    FICCmNotAdjusted = remainder.FICCmNotAdjusted;
    FICCmAdjusted = remainder.FICCmAdjusted;
    FNumOfRequiredRatersNotAdj = remainder.FNumOfRequiredRatersNotAdj;
    FNumOfRequiredRatersAdj = remainder.FNumOfRequiredRatersAdj;
    FTargetICC = remainder.FTargetICC;
    FComponents = remainder.FComponents;
    int32_t kept = 0;
    // kept walks the remainder's averages in step with the raters that take part, and set-aside
    // raters get MissingValue; with raters 0, 1, 2 and rater 1 empty, raters 0 and 2 take
    // remainder averages 0 and 1.
    for (int32_t r = 0; r < Fmaxrater; ++r)
        SetAveragesPerRater(r, raterTakesPart[static_cast<size_t>(r)]
                                   ? remainder.FAveragesPerRater[static_cast<size_t>(kept++)]
                                   : MissingValue);
    kept = 0;
    for (int32_t i = 0; i < Fmaxcoding; ++i)
        SetAveragesPerCase(i, codingTakesPart[static_cast<size_t>(i)]
                                  ? remainder.FAveragesPerCase[static_cast<size_t>(kept++)]
                                  : MissingValue);
}

// Means of the scores present; what is set aside has no average.
void TICCCalculation::CalcPresentAverages(const std::vector<char> &codingTakesPart,
                                          const std::vector<char> &raterTakesPart)
{
    const auto n = static_cast<size_t>(Fmaxcoding);
    std::vector<double> codingSums(n, 0.0);
    std::vector<int64_t> codingCounts(n, 0);
    double total = 0.0;
    for (int32_t r = 0; r < Fmaxrater; ++r) {
        if (!raterTakesPart[static_cast<size_t>(r)]) {
            SetAveragesPerRater(r, MissingValue);
            continue;
        }
        const std::span<const double> column = DeclaredColumn(r);
        double sum = 0.0;
        int64_t count = 0;
        for (size_t i = 0; i < column.size(); ++i) {
            if (!IsPresent(column[i]))
                continue;
            sum += column[i];
            ++count;
            codingSums[i] += column[i];
            ++codingCounts[i];
        }
        // count is positive: a rater reaching this line takes part, so it has at least one score.
        const double average = sum / static_cast<double>(count);
        // The overall mean is the mean of rater means, so a rater with few scores weighs as much
        // as one with many.
        total += average;
        SetAveragesPerRater(r, average);
    }
    if (FAveragesPerCase.size() < n)
        FAveragesPerCase.resize(n, MissingValue);
    for (size_t i = 0; i < n; ++i)
        FAveragesPerCase[i] = codingTakesPart[i]
                                  ? codingSums[i] / static_cast<double>(codingCounts[i])
                                  : MissingValue;
    FOverallAverage = total / FRatersTakingPart;
}

// Mean squares filled from the variance components (MSC = k x codings + error, MSR = n x raters
// + error, MSE = error), so that the ICCs and required raters follow by the ANOVA's formulas.
void TICCCalculation::CalcReml(const std::vector<char> &codingTakesPart,
                               const std::vector<char> &raterTakesPart,
                               const std::atomic<bool> *cancel)
{
    CalcPresentAverages(codingTakesPart, raterTakesPart);
    const TCrossedScores scores = CrossedScoresOf(*this);
    // A set cancel flag stops the work with TCalculationCancelled before the fit starts; the flag
    // is also passed on into the fit.
    if (cancel != nullptr && cancel->load())
        throw TCalculationCancelled();
    const TRemlFit fit = FitCrossedReml(scores, cancel);
    FMethod = TICCMethod::im_Reml;
    FRemlFailure = fit.Failure;
    // On a failed fit the mean squares stay 0 and DesignReason reports the failure through
    // RemlUndefinedReason.
    if (fit.Failure != TRemlFailure::rf_None)
        return;
    FComponents = fit.Components;
    const double k = FRatersTakingPart;
    const double n = FCodingsTakingPart;
    // With k = 3, n = 10 and components 2 for codings, 0.5 for raters and 1 for error: MSC = 3 x 2
    // + 1 = 7, MSR = 10 x 0.5 + 1 = 6, MSE = 1.
    FMSCoding = k * fit.Components.Codings + fit.Components.Error;
    FMSRater = n * fit.Components.Raters + fit.Components.Error;
    FMSError = fit.Components.Error;
    // Sums of squares are these mean squares times the complete design's degrees of freedom, so
    // dividing back gives the same mean squares; FQSTotal is their sum here, not a sum over the
    // scores.
    FQSCoding = FMSCoding * (n - 1);
    FQSRater = FMSRater * (k - 1);
    FQSErrorVariance = FMSError * (n - 1) * (k - 1);
    FQSTotal = FQSCoding + FQSRater + FQSErrorVariance;
    // k and n are the counts taking part, not Fmaxrater and Fmaxcoding.
    CalcICC(k, n);
}

// The ANOVA's estimates of the components; with missing scores in the ANOVA itself (a table
// without any score) there is nothing to estimate.
void TICCCalculation::SetAnovaComponents()
{
    const double k = FRatersTakingPart;
    const double n = FCodingsTakingPart;
    if (FScoresPresent == 0 || k <= 0 || n <= 0) {
        FComponents = {};
        return;
    }
    // (MSC - MSE) / k and (MSR - MSE) / n invert the expected mean squares of CalcReml: MSC 7, MSE
    // 1 and k 3 give 2. A component comes out negative when its mean square falls below MSE and is
    // stored as it is.
    FComponents = {(FMSCoding - FMSError) / k, (FMSRater - FMSError) / n, FMSError};
}

// A view of a rater's stored cells cut at Fmaxcoding; an absent or short column gives an empty or
// shorter span, whose missing tail no reader counts as a score. Any change to that column
// invalidates the span.
std::span<const double> TICCCalculation::DeclaredColumn(int32_t rater) const
{
    if (rater < 0 || static_cast<size_t>(rater) >= RaterList.size())
        return {};
    const std::vector<double> &column = RaterList[static_cast<size_t>(rater)];
    return {column.data(), std::min(column.size(), static_cast<size_t>(std::max(Fmaxcoding, 0)))};
}

namespace {

// A missing cell adds +0.0, which leaves a sum that started at +0.0 bit-for-bit unchanged, so the
// loops need no branch.
double ScoreOrZero(double x)
{
    return IsPresent(x) ? x : 0.0;
}

// Running sum and count of one rater's present scores.
struct TRaterSums
{
    double Sum = 0.0;
    int64_t Count = 0;
};

// Continues a rater's totals from cell from on, so the tail a four-column pass left adds to the
// same totals and to codingSums, still in rater order.
void AddColumn(std::span<const double> column, size_t from, TRaterSums &rater, double *codingSums)
{
    double sum = rater.Sum;
    int64_t count = rater.Count;
    for (size_t i = from; i < column.size(); ++i) {
        const double score = ScoreOrZero(column[i]);
        sum += score;
        count += IsPresent(column[i]);
        codingSums[i] += score;
    }
    rater = {sum, count};
}

// Four raters in step over their common length: four independent sums hide the latency of each
// addition, and every coding still adds its scores in rater order.
void AddFourColumns(const std::span<const double> (&columns)[4], size_t length,
                    TRaterSums (&raters)[4], double *codingSums)
{
    const double *a = columns[0].data();
    const double *b = columns[1].data();
    const double *c = columns[2].data();
    const double *d = columns[3].data();
    double sumA = 0.0, sumB = 0.0, sumC = 0.0, sumD = 0.0;
    int64_t countA = 0, countB = 0, countC = 0, countD = 0;
    for (size_t i = 0; i < length; ++i) {
        const double scoreA = ScoreOrZero(a[i]);
        const double scoreB = ScoreOrZero(b[i]);
        const double scoreC = ScoreOrZero(c[i]);
        const double scoreD = ScoreOrZero(d[i]);
        sumA += scoreA;
        sumB += scoreB;
        sumC += scoreC;
        sumD += scoreD;
        countA += IsPresent(a[i]);
        countB += IsPresent(b[i]);
        countC += IsPresent(c[i]);
        countD += IsPresent(d[i]);
        // Added a, b, c, d in turn, as four single-column passes over raters r to r + 3 would, so
        // each coding sum stays bit-identical.
        codingSums[i] = (((codingSums[i] + scoreA) + scoreB) + scoreC) + scoreD;
    }
    raters[0] = {sumA, countA};
    raters[1] = {sumB, countB};
    raters[2] = {sumC, countC};
    raters[3] = {sumD, countD};
}

} // namespace

// One pass over the stored cells, a few columns at a time. The coding sums run in an array, so the
// result is bit-identical to summing each rater down its codings and each coding across its raters
// in index order, at the cost of the cells present rather than of raters x codings.
void TICCCalculation::CalcAverages()
{
    const size_t n = static_cast<size_t>(std::max(Fmaxcoding, 0));
    const int32_t k = Fmaxrater;
    // The coding sums run in the averages' own list and are divided in place at the end, which
    // spares a second list of the table's length.
    const size_t listed = FAveragesPerCase.size();
    // Only the part of the list beyond its current size is fresh; the part already there is zeroed
    // by fill_n below.
    if (listed < n) {
        FAveragesPerCase.reserve(n);
        BackFreshPages(FAveragesPerCase.data() + listed, (n - listed) * sizeof(double));
        FAveragesPerCase.resize(n, 0.0);
    }
    std::fill_n(FAveragesPerCase.begin(), std::min(listed, n), 0.0);
    double *const codingSums = FAveragesPerCase.data();
    std::vector<TRaterSums> raters(static_cast<size_t>(k));
    int32_t r = 0;
    // Raters go four at a time over the length their columns share, then AddColumn adds each
    // column's longer tail; cells below common are already done for all four, so every coding
    // still sums in rater order.
    for (; r + 4 <= k; r += 4) {
        const std::span<const double> columns[4] = {DeclaredColumn(r), DeclaredColumn(r + 1),
                                                    DeclaredColumn(r + 2), DeclaredColumn(r + 3)};
        const size_t common =
            std::min({columns[0].size(), columns[1].size(), columns[2].size(), columns[3].size()});
        TRaterSums group[4];
        AddFourColumns(columns, common, group, codingSums);
        for (size_t j = 0; j < 4; ++j) {
            AddColumn(columns[j], common, group[j], codingSums);
            raters[static_cast<size_t>(r) + j] = group[j];
        }
    }
    // Raters left over when k is not a multiple of 4, such as raters 8 and 9 of 10.
    for (; r < k; ++r)
        AddColumn(DeclaredColumn(r), 0, raters[static_cast<size_t>(r)], codingSums);

    double total = 0.0;
    for (r = 0; r < k; ++r) {
        const TRaterSums &rater = raters[static_cast<size_t>(r)];
        double average = 0.0;
        // A rater with no score gets average 0 and adds nothing to total, yet still counts in the
        // division by k below.
        if (rater.Count > 0) {
            average = rater.Sum / static_cast<double>(rater.Count);
            total += average;
        }
        SetAveragesPerRater(r, average);
    }
    // A coding's sum is divided by all raters, not by those who scored it.
    for (size_t i = 0; i < n; ++i)
        codingSums[i] /= k;
    // The mean of rater means over all k raters; for a complete table it equals the mean of all
    // scores.
    FOverallAverage = total / k;
}

void TICCCalculation::CalcSumsOfSquares()
{
    const double mean = FOverallAverage;
    double raterSquares = 0.0;
    for (int32_t r = 0; r < Fmaxrater; ++r) {
        // Indexes the averages directly: CalcAverages has just sized them to at least Fmaxrater
        // and Fmaxcoding.
        const double d = FAveragesPerRater[static_cast<size_t>(r)] - mean;
        raterSquares += d * d;
    }
    double codingSquares = 0.0;
    for (int32_t i = 0; i < Fmaxcoding; ++i) {
        const double d = FAveragesPerCase[static_cast<size_t>(i)] - mean;
        codingSquares += d * d;
    }
    double totalSquares = 0.0;
    for (int32_t r = 0; r < Fmaxrater; ++r) {
        const std::span<const double> column = DeclaredColumn(r);
        const double *x = column.data();
        for (size_t i = 0; i < column.size(); ++i) {
            const double d = x[i] - mean;
            // A missing cell adds nothing to the total.
            totalSquares += x[i] != MissingValue ? d * d : 0.0;
        }
    }
    // SSR is n times the squared rater deviations, SSC k times the squared coding deviations, and
    // SSE what the total leaves after both. Raters (1, 3) and (3, 5) over two codings: mean 3, SSR
    // = 2 x (1 + 1) = 4, SSC = 4, total 4 + 0 + 0 + 4 = 8, SSE = 0.
    FQSRater = RoundToDigits(10, Fmaxcoding * raterSquares);
    FQSCoding = RoundToDigits(10, Fmaxrater * codingSquares);
    FQSTotal = RoundToDigits(10, totalSquares);
    // Rounding to 10 decimals turns residue such as an SSE of 1e-15 into 0.
    FQSErrorVariance = RoundToDigits(10, FQSTotal - (FQSCoding + FQSRater));
    // Checked after all four are formed: a non-finite sum throws with ScoresTooLarge.
    for (const double sum : {FQSRater, FQSCoding, FQSTotal, FQSErrorVariance})
        RequireFinite(sum, ScoresTooLarge);
}

void TICCCalculation::CalcMeanSquares()
{
    // Degrees of freedom k - 1, n - 1 and their product; a zero one leaves its mean square at the
    // 0 DoCalculation set, so one rater or one coding divides by nothing.
    const double a = static_cast<double>(Fmaxrater) - 1;
    const double b = static_cast<double>(Fmaxcoding) - 1;
    const double c = a * b;
    if (a > 0)
        FMSRater = FQSRater / a;
    if (b > 0)
        FMSCoding = FQSCoding / b;
    if (c > 0)
        FMSError = FQSErrorVariance / c;
}

// Results go to the fields only when all of them are defined, so a failure leaves every ICC at 0.
void TICCCalculation::CalcICC(double k, double n)
{
    // Without coding variance both ICCs stay 0, and the average-measure and required-rater figures
    // are formed from those zeros.
    double iccNotAdjusted = 0.0;
    double iccAdjusted = 0.0;
    if (n > 0 && FMSCoding > 0) {
        // d is the adjusted denominator MSC + (k - 1) MSE; the not-adjusted one adds (k / n)(MSR -
        // MSE). MSC 7, MSR 6, MSE 1, k 3, n 10 give d = 9 and 9 + 0.3 x 5 = 10.5, so the ICCs are
        // 6 / 10.5, about 0.571, and 6 / 9, about 0.667.
        const double d = RequireFinite(FMSCoding + (k - 1) * FMSError, ScoresTooLarge);
        const double notAdjustedDenominator =
            RequireFinite(d + (k / n) * (FMSRater - FMSError), ScoresTooLarge);
        // The not-adjusted denominator is checked first, so when both are zero its message is the
        // one thrown.
        if (notAdjustedDenominator == 0)
            throw TICCError(NotAdjustedDenominatorZero);
        if (d == 0)
            throw TICCError(AdjustedDenominatorZero);
        iccNotAdjusted =
            RequireFinite((FMSCoding - FMSError) / notAdjustedDenominator, ICCOutOfRange);
        iccAdjusted = RequireFinite((FMSCoding - FMSError) / d, ICCOutOfRange);
    }
    const double iccmNotAdjusted = AverageMeasureICC(k, iccNotAdjusted);
    const double iccmAdjusted = AverageMeasureICC(k, iccAdjusted);

    FICCNotAdjusted = iccNotAdjusted;
    FICCAdjusted = iccAdjusted;
    FICCmNotAdjusted = iccmNotAdjusted;
    FICCmAdjusted = iccmAdjusted;
    // The target is read from TargetReliability at each calculation, and the required raters
    // follow from each pair of single and average ICCs for it.
    FTargetICC = TargetReliability;
    FNumOfRequiredRatersNotAdj =
        RequiredRatersRounded(FICCNotAdjusted, FICCmNotAdjusted, FTargetICC);
    FNumOfRequiredRatersAdj = RequiredRatersRounded(FICCAdjusted, FICCmAdjusted, FTargetICC);
}

// Packs the present scores coding by coding for the REML fit: only raters with a score within the
// declared codings are kept, renumbered from 0 in order, a coding with no score is skipped, and
// each kept coding appends the end offset of its scores to CodingStart. Raters with (a, b) and (-,
// c) give Rater 0, 1, 1, Score a, b, c and CodingStart 2, 3.
TCrossedScores CrossedScoresOf(const TICCCalculation &table)
{
    const auto n = static_cast<size_t>(std::max(table.maxcoding(), 0));
    std::vector<std::span<const double>> columns;
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        std::span<const double> column;
        if (static_cast<size_t>(r) < table.RaterList.size()) {
            const std::vector<double> &stored = table.RaterList[static_cast<size_t>(r)];
            // Cut at the declared codings, as DeclaredColumn does.
            column = {stored.data(), std::min(stored.size(), n)};
        }
        if (std::any_of(column.begin(), column.end(), IsPresent))
            columns.push_back(column);
    }
    TCrossedScores scores;
    scores.Raters = static_cast<int32_t>(columns.size());
    for (size_t i = 0; i < n; ++i) {
        const auto before = scores.Score.size();
        for (size_t r = 0; r < columns.size(); ++r) {
            if (i < columns[r].size() && IsPresent(columns[r][i])) {
                scores.Rater.push_back(static_cast<int32_t>(r));
                scores.Score.push_back(columns[r][i]);
            }
        }
        if (scores.Score.size() == before)
            continue;
        scores.CodingStart.push_back(static_cast<int64_t>(scores.Score.size()));
        ++scores.Codings;
    }
    return scores;
}
