#pragma once

#include "CrossedReml.h"
#include "ICCUndefinedReason.h"
#include "NumberFormat.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An empty cell, and what text that is not a number turns into.
inline constexpr double MissingValue = 2147483647.0;

// A computation that has no defined result for this table; the message says why.
class TICCError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A score whose magnitude exceeds the largest double.
class TScoreOverflowError : public std::overflow_error
{
public:
    using std::overflow_error::overflow_error;
};

class TICCCalculation;

// The scores of the codings and raters that have any, in the layout the REML fit takes; the
// i-th coding and r-th rater there are the i-th and r-th of those taking part.
TCrossedScores CrossedScoresOf(const TICCCalculation &table);

// Text to a score: MissingValue where the text is not a number; throws TScoreOverflowError
// where it is a number too large for a double.
double ScoreFromText(std::string_view text, const TNumberFormat &format);

// The rating table (one column per rater, one entry per coding) and the two-way ANOVA over it.
// The declared size (maxrater x maxcoding) and the lengths of the columns are independent: a
// short column reads as MissingValue at its tail, and cells beyond the declared size are kept
// but take no part in any result or output.
class TICCCalculation
{
public:
    TICCCalculation();
    ~TICCCalculation();
    TICCCalculation &operator=(const TICCCalculation &) = delete;
    // A full copy, results included: what an undo step keeps of a table it replaces.
    std::unique_ptr<TICCCalculation> Clone() const;

    std::vector<std::vector<double>> RaterList;
    std::vector<double> FAveragesPerCase;
    std::vector<double> FAveragesPerRater;

    int32_t maxrater() const { return Fmaxrater; }
    int32_t maxcoding() const { return Fmaxcoding; }

    double OverallAverage() const { return FOverallAverage; }
    double ICCNotAdjusted() const { return FICCNotAdjusted; }
    double ICCAdjusted() const { return FICCAdjusted; }
    double ICCmNotAdjusted() const { return FICCmNotAdjusted; }
    double ICCmAdjusted() const { return FICCmAdjusted; }
    double NumOfRequiredRatersNotAdj() const { return FNumOfRequiredRatersNotAdj; }
    double NumOfRequiredRatersAdj() const { return FNumOfRequiredRatersAdj; }
    double TargetICC() const { return FTargetICC; }

    double QSRater() const { return FQSRater; }
    double QSCoding() const { return FQSCoding; }
    double QSTotal() const { return FQSTotal; }
    double QSErrorVariance() const { return FQSErrorVariance; }
    double MSRater() const { return FMSRater; }
    double MSCoding() const { return FMSCoding; }
    double MSError() const { return FMSError; }

    // What the last DoCalculation worked on. A coding or rater without any score is set aside
    // (0-based indices); the rest take part, and the cells among them without a score are
    // missing. A complete table sets nothing aside and misses nothing.
    TICCMethod Method() const { return FMethod; }
    const std::vector<int32_t> &SetAsideCodings() const { return FSetAsideCodings; }
    const std::vector<int32_t> &SetAsideRaters() const { return FSetAsideRaters; }
    int32_t RatersTakingPart() const { return FRatersTakingPart; }
    int32_t CodingsTakingPart() const { return FCodingsTakingPart; }
    int64_t ScoresPresent() const { return FScoresPresent; }
    int64_t ScoresMissing() const { return FScoresMissing; }
    bool IsIncomplete() const
    {
        return !FSetAsideCodings.empty() || !FSetAsideRaters.empty() || FScoresMissing > 0;
    }
    // Why REML could not estimate the ICCs for this design; rf_None otherwise.
    TRemlFailure RemlFailure() const { return FRemlFailure; }
    // Why the design gives no ICC (no scores, fewer than 2 raters or codings taking part, no
    // variance between codings, a failed REML fit); the four ICCs and the raters needed are then
    // 0 and must be shown as undefined. ur_None where they are numbers.
    TICCUndefinedReason ICCReason() const { return FICCReason; }
    bool ICCsDefined() const { return FICCReason == TICCUndefinedReason::ur_None; }
    // REML's components, or for the ANOVA its estimates (which may be negative).
    const TVarianceComponents &VarianceComponents() const { return FComponents; }

    // Empties every column and both average lists; the declared size and the names stay.
    void Clear();
    // Clear, then declare raters x codings (each at least 1) with every cell empty.
    void InitTable(int32_t raters, int32_t codings);

    void SetEventData(int32_t rater, int32_t dataPoint, double value);
    // Appends to the rater's column and declares exactly rater + 1 raters when the column is new.
    void AddEventData(int32_t rater, double value);
    double GetEventData(int32_t rater, int32_t dataPoint) const;
    bool HasEventData(int32_t rater, int32_t dataPoint) const;
    // Whether any declared cell holds a score; stops at the first.
    bool HoldsAnyScore() const;

    // The non-const getters pad their list up to the index asked for; the const ones leave it as
    // it is and give MissingValue beyond its end.
    double GetAveragesPerRater(int32_t j);
    double GetAveragesPerRater(int32_t j) const;
    void SetAveragesPerRater(int32_t j, double d);
    double GetAveragesPerCase(int32_t i);
    double GetAveragesPerCase(int32_t i) const;
    void SetAveragesPerCase(int32_t i, double d);

    // The part of a rater's column inside the declared size; cells past its end are missing.
    std::span<const double> DeclaredColumn(int32_t rater) const;

    void SetRaterName(int32_t rater, const std::string &raterName);
    std::string GetRaterName(int32_t rater) const;
    bool HasRaterNames() const { return !FRaterNames.empty(); }
    // Coding names (a label column), kept as the rater names are.
    void SetCodingName(int32_t coding, const std::string &codingName);
    std::string GetCodingName(int32_t coding) const;
    bool HasCodingNames() const { return !FCodingNames.empty(); }

    // Take the first declared coding (a header line) or rater (a label column) out of the
    // table, cells and name with it; the table keeps at least one of each.
    void RemoveFirstCoding();
    void RemoveFirstRater();
    // Declares raters x codings (each at least 1), keeping the cells and names inside both the
    // old and the new size; cells outside the old size are dropped, so none enters the table.
    void Resize(int32_t raters, int32_t codings);
    // The memory the table holds, for keeping copies of it within a budget.
    size_t MemoryBytes() const;

    // A design that gives no ICC throws nothing: ICCReason says why. Throws TICCError where the
    // scores overflow the sums; never leaves inf or NaN in an ICC.
    // Throws TCalculationCancelled once *cancel turns true; the results are then undefined.
    void DoCalculation(const std::atomic<bool> *cancel = nullptr);
    static double RoundToDigits(int digits, double x);

    // Replaces the table with tab-separated text (one line per coding), then computes.
    void PasteDataValues(std::string_view clipboardText, const TNumberFormat &format);
    // PasteDataValues without the computation, for a caller that computes elsewhere (off the
    // interface thread).
    void ReadDataValues(std::string_view clipboardText, const TNumberFormat &format);
    // The declared table as tab-separated text, every line ended by CR LF.
    std::string GetDataAsClipboardFormat(const TNumberFormat &format) const;

private:
    TICCCalculation(const TICCCalculation &) = default;
    void CalcAverages();
    void CalcSumsOfSquares();
    void CalcMeanSquares();
    void CalcICC(double k, double n);
    void CalcIncomplete(const std::atomic<bool> *cancel);
    void CalcPresentAverages(const std::vector<char> &codingTakesPart,
                             const std::vector<char> &raterTakesPart);
    void CalcRemainder(const std::vector<char> &codingTakesPart,
                       const std::vector<char> &raterTakesPart);
    void CalcReml(const std::vector<char> &codingTakesPart, const std::vector<char> &raterTakesPart,
                  const std::atomic<bool> *cancel);
    void SetAnovaComponents();
    TICCUndefinedReason DesignReason() const;

    double FQSRater = 0.0;
    double FQSCoding = 0.0;
    double FQSTotal = 0.0;
    double FQSErrorVariance = 0.0;
    double FMSRater = 0.0;
    double FMSCoding = 0.0;
    double FMSError = 0.0;
    double FOverallAverage = 0.0;
    double FICCNotAdjusted = 0.0;
    double FICCAdjusted = 0.0;
    double FICCmNotAdjusted = 0.0;
    double FICCmAdjusted = 0.0;
    double FNumOfRequiredRatersNotAdj = 0.0;
    double FNumOfRequiredRatersAdj = 0.0;
    double FTargetICC = 0.0;
    TICCMethod FMethod = TICCMethod::im_Anova;
    std::vector<int32_t> FSetAsideCodings;
    std::vector<int32_t> FSetAsideRaters;
    int32_t FRatersTakingPart = 0;
    int32_t FCodingsTakingPart = 0;
    int64_t FScoresPresent = 0;
    int64_t FScoresMissing = 0;
    TVarianceComponents FComponents;
    TRemlFailure FRemlFailure = TRemlFailure::rf_None;
    TICCUndefinedReason FICCReason = TICCUndefinedReason::ur_NoScores;
    int32_t Fmaxrater = 0;
    int32_t Fmaxcoding = 0;
    // One name per declared rater; the names are only stored once one is set, so that a table
    // of a million empty raters costs no million empty strings.
    int32_t FRaterNameCount = 0;
    std::vector<std::string> FRaterNames;
    int32_t FCodingNameCount = 0;
    std::vector<std::string> FCodingNames;
};
