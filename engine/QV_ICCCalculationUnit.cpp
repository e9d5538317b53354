#include "QV_ICCCalculationUnit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace {

constexpr double DefaultTargetICC = 0.8;
// 2^63: doubles at or beyond it do not fit a 64-bit integer.
constexpr double Int64Limit = 9223372036854775808.0;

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

double RequireFinite(double value, const char *message)
{
    if (!std::isfinite(value))
        throw TICCError(message);
    return value;
}

// Spearman-Brown: the reliability of the mean of k raters from the single-measure ICC.
double AverageMeasureICC(double k, double icc)
{
    const double denominator = (k - 1) * icc + 1;
    if (denominator == 0)
        throw TICCError(AverageMeasureDenominatorZero);
    return RequireFinite(k * icc / denominator, ICCOutOfRange);
}

// The guard looks at the average-measure value, the formula at the single-measure one. A tiny ICC
// gives a count beyond any integer (or beyond any double); it is kept as it is rather than failing
// the whole computation, since every integer that large is already a whole double.
double RequiredRaters(double icc, double iccm, double target)
{
    if ((1 - target) * iccm <= 0)
        return 0;
    double raters = target * (1 - icc) / ((1 - target) * icc);
    if (std::fabs(raters) < Int64Limit)
        raters = static_cast<double>(static_cast<int64_t>(std::nearbyint(raters)));
    return raters < 1 ? 0 : raters;
}

} // namespace

TICCCalculation::TICCCalculation() = default;

TICCCalculation::~TICCCalculation()
{
    Clear();
}

void TICCCalculation::Clear()
{
    RaterList.clear();
    FAveragesPerCase.clear();
    FAveragesPerRater.clear();
}

void TICCCalculation::InitTable(int32_t raters, int32_t codings)
{
    Clear();
    Fmaxrater = std::max(raters, int32_t{1});
    Fmaxcoding = std::max(codings, int32_t{1});
    FRaterNames.assign(static_cast<size_t>(Fmaxrater), std::string());
}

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

namespace {

double &PaddedAt(std::vector<double> &list, int32_t index)
{
    if (list.size() <= static_cast<size_t>(index))
        list.resize(static_cast<size_t>(index) + 1, MissingValue);
    return list[static_cast<size_t>(index)];
}

} // namespace

double TICCCalculation::GetAveragesPerRater(int32_t j)
{
    return j < 0 ? MissingValue : PaddedAt(FAveragesPerRater, j);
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

void TICCCalculation::SetAveragesPerCase(int32_t i, double d)
{
    if (i >= 0)
        PaddedAt(FAveragesPerCase, i) = d;
}

void TICCCalculation::SetRaterName(int32_t rater, const std::string &raterName)
{
    if (rater >= 0 && static_cast<size_t>(rater) < FRaterNames.size())
        FRaterNames[static_cast<size_t>(rater)] = raterName;
}

std::string TICCCalculation::GetRaterName(int32_t rater) const
{
    if (rater < 0 || static_cast<size_t>(rater) >= FRaterNames.size())
        return {};
    return FRaterNames[static_cast<size_t>(rater)];
}

double TICCCalculation::RoundToDigits(int digits, double x)
{
    const double p = std::pow(10.0, digits);
    const double scaled = x * p;
    if (!(scaled >= -Int64Limit && scaled < Int64Limit))
        return x;
    return static_cast<double>(static_cast<int64_t>(std::nearbyint(scaled))) / p;
}

void TICCCalculation::DoCalculation()
{
    FQSRater = FQSCoding = FQSTotal = FQSErrorVariance = 0;
    FMSRater = FMSCoding = FMSError = 0;
    FICCNotAdjusted = FICCAdjusted = FICCmNotAdjusted = FICCmAdjusted = 0;
    FNumOfRequiredRatersNotAdj = FNumOfRequiredRatersAdj = 0;
    if (Fmaxrater <= 0)
        return;
    CalcAverages();
    CalcSumsOfSquares();
    CalcMeanSquares();
    CalcICC();
}

// The part of rater r's column inside the declared size; cells past a column's end are missing.
std::span<const double> TICCCalculation::DeclaredColumn(int32_t rater) const
{
    if (static_cast<size_t>(rater) >= RaterList.size())
        return {};
    const std::vector<double> &column = RaterList[static_cast<size_t>(rater)];
    return {column.data(), std::min(column.size(), static_cast<size_t>(std::max(Fmaxcoding, 0)))};
}

// One pass over the stored cells, column by column. The coding sums run in an array so that each
// coding still adds its scores in rater order; a missing cell adds +0.0, which leaves a sum that
// started at +0.0 bit-for-bit unchanged, so the loop needs no branch.
void TICCCalculation::CalcAverages()
{
    const size_t n = static_cast<size_t>(std::max(Fmaxcoding, 0));
    std::vector<double> codingSums(n, 0.0);
    double total = 0.0;
    for (int32_t r = 0; r < Fmaxrater; ++r) {
        const std::span<const double> column = DeclaredColumn(r);
        double sum = 0.0;
        int64_t count = 0;
        double *codingSum = codingSums.data();
        for (size_t i = 0; i < column.size(); ++i) {
            const double x = column[i];
            const bool present = x != MissingValue;
            const double score = present ? x : 0.0;
            sum += score;
            count += present;
            codingSum[i] += score;
        }
        double average = 0.0;
        if (count > 0) {
            average = sum / static_cast<double>(count);
            total += average;
        }
        SetAveragesPerRater(r, average);
    }
    if (FAveragesPerCase.size() < n)
        FAveragesPerCase.resize(n, MissingValue);
    // A coding's sum is divided by all raters, not by those who scored it.
    for (size_t i = 0; i < n; ++i)
        FAveragesPerCase[i] = codingSums[i] / Fmaxrater;
    FOverallAverage = total / Fmaxrater;
}

void TICCCalculation::CalcSumsOfSquares()
{
    const double mean = FOverallAverage;
    double raterSquares = 0.0;
    for (int32_t r = 0; r < Fmaxrater; ++r) {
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
        for (const double x : DeclaredColumn(r)) {
            const double d = x - mean;
            totalSquares += x != MissingValue ? d * d : 0.0;
        }
    }
    FQSRater = RoundToDigits(10, Fmaxcoding * raterSquares);
    FQSCoding = RoundToDigits(10, Fmaxrater * codingSquares);
    FQSTotal = RoundToDigits(10, totalSquares);
    FQSErrorVariance = RoundToDigits(10, FQSTotal - (FQSCoding + FQSRater));
    for (const double sum : {FQSRater, FQSCoding, FQSTotal, FQSErrorVariance})
        RequireFinite(sum, ScoresTooLarge);
}

void TICCCalculation::CalcMeanSquares()
{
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
void TICCCalculation::CalcICC()
{
    const double k = Fmaxrater;
    const double n = Fmaxcoding;
    double iccNotAdjusted = 0.0;
    double iccAdjusted = 0.0;
    if (Fmaxcoding > 0 && FMSCoding > 0) {
        const double d = RequireFinite(FMSCoding + (k - 1) * FMSError, ScoresTooLarge);
        const double notAdjustedDenominator =
            RequireFinite(d + (k / n) * (FMSRater - FMSError), ScoresTooLarge);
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
    FTargetICC = DefaultTargetICC;
    FNumOfRequiredRatersNotAdj = RequiredRaters(FICCNotAdjusted, FICCmNotAdjusted, FTargetICC);
    FNumOfRequiredRatersAdj = RequiredRaters(FICCAdjusted, FICCmAdjusted, FTargetICC);
}

double ScoreFromText(std::string_view text, const TNumberFormat &format)
{
    const TNumberRead read = ReadNumber(text, format);
    switch (read.Status) {
    case TNumberReadStatus::nr_Number:
        return read.Value;
    case TNumberReadStatus::nr_Overflow:
        throw TScoreOverflowError("The number \"" + std::string(text) +
                                  "\" is too large to be a score.");
    case TNumberReadStatus::nr_NotANumber:
        break;
    }
    return MissingValue;
}

namespace {

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// CR LF, a lone CR and a lone LF each end a line; a break at the very end starts no further line.
size_t CountLines(std::string_view text)
{
    if (text.empty())
        return 0;
    const unsigned char *t = reinterpret_cast<const unsigned char *>(text.data());
    const size_t last = text.size() - 1;
    size_t breaks = 0;
    for (size_t i = 0; i < last; ++i)
        breaks += (t[i] == '\n') | ((t[i] == '\r') & (t[i + 1] != '\n'));
    return breaks + 1;
}

// Calls onField(line, field, text) for every field of every line. Fields end at a tab; a tab at
// the end of a line leaves a final empty field. A field opening with a double quote runs to the
// closing quote, tabs included, and whatever follows that quote up to the next tab is a further
// field. Doubled quotes inside stay doubled: a quote is never part of a number anyway.
template<class TOnField> void ForEachField(std::string_view text, TOnField &&onField)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    for (size_t line = 0; p < end; ++line) {
        size_t field = 0;
        while (p < end && !IsLineBreak(*p)) {
            const char *begin = p;
            if (*p == '"') {
                const char *q = p + 1;
                while (q < end && !IsLineBreak(*q)) {
                    if (*q == '"') {
                        if (q + 1 < end && q[1] == '"') {
                            q += 2;
                            continue;
                        }
                        break;
                    }
                    ++q;
                }
                onField(line, field++,
                        std::string_view(begin + 1, static_cast<size_t>(q - begin - 1)));
                p = q < end && *q == '"' ? q + 1 : q;
            } else {
                while (p < end && *p != '\t' && !IsLineBreak(*p))
                    ++p;
                onField(line, field++, std::string_view(begin, static_cast<size_t>(p - begin)));
            }
            if (p < end && *p == '\t') {
                ++p;
                if (p == end || IsLineBreak(*p))
                    onField(line, field++, std::string_view());
            }
        }
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
}

size_t CountFirstLineFields(std::string_view text)
{
    const size_t lineEnd = std::min(text.find('\r'), text.find('\n'));
    size_t fields = 0;
    ForEachField(text.substr(0, lineEnd), [&](size_t, size_t, std::string_view) { ++fields; });
    return fields;
}

// Columns grow geometrically but never beyond the number of lines, so a full column ends with no
// slack and a column that only the first lines fill stays small.
void AppendPastedCell(std::vector<double> &column, size_t coding, double value, size_t lineCount)
{
    if (coding + 1 > column.capacity())
        column.reserve(
            std::min(std::max({2 * column.capacity(), coding + 1, size_t{16}}), lineCount));
    if (column.size() < coding)
        column.resize(coding, MissingValue);
    column.push_back(value);
}

void ShrinkSparseColumns(std::vector<std::vector<double>> &columns)
{
    for (std::vector<double> &column : columns) {
        const size_t slack = column.capacity() - column.size();
        if (slack > 64 && slack > column.size() / 2)
            column.shrink_to_fit();
    }
}

} // namespace

void TICCCalculation::PasteDataValues(std::string_view clipboardText, const TNumberFormat &format)
{
    constexpr size_t maxIndex = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    const size_t lineCount = CountLines(clipboardText);
    const size_t raters = lineCount > 0 ? CountFirstLineFields(clipboardText) : 0;
    if (lineCount > maxIndex || raters > maxIndex)
        throw std::length_error("The pasted text has more lines or fields than a table can hold.");
    InitTable(static_cast<int32_t>(raters), static_cast<int32_t>(lineCount));

    ForEachField(clipboardText, [&](size_t line, size_t field, std::string_view text) {
        const TNumberRead read = ReadNumber(text, format);
        // A number too large for a double leaves its cell empty.
        if (read.Status == TNumberReadStatus::nr_Overflow || field >= maxIndex)
            return;
        if (RaterList.size() <= field)
            RaterList.resize(field + 1);
        AppendPastedCell(RaterList[field], line,
                         read.Status == TNumberReadStatus::nr_Number ? read.Value : MissingValue,
                         lineCount);
    });
    ShrinkSparseColumns(RaterList);
    DoCalculation();
}

std::string TICCCalculation::GetDataAsClipboardFormat(const TNumberFormat &format) const
{
    std::string text;
    for (int32_t i = 0; i < Fmaxcoding; ++i) {
        for (int32_t r = 0; r < Fmaxrater; ++r) {
            if (r > 0)
                text += '\t';
            const double x = GetEventData(r, i);
            if (x != MissingValue)
                AppendGeneral(text, x, format);
        }
        text += "\r\n";
    }
    return text;
}
