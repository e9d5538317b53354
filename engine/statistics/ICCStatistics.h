#pragma once

#include "CrossedReml.h"
#include "ICCUndefinedReason.h"
#include "ReliabilityTarget.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class TICCCalculation;

// A figure that may be undefined; Value is 0 whenever Defined is false.
struct TICCValue
{
    bool Defined = false;
    double Value = 0.0;
    TICCUndefinedReason Reason = TICCUndefinedReason::ur_TooFewRaters;

    // Defined where value is finite, otherwise undefined for ur_NotFinite.
    static TICCValue Of(double value);
    static TICCValue Undefined(TICCUndefinedReason reason);
};

// An F test against 0 with p from the upper tail; all numbers 0 when undefined.
struct TICCFTest
{
    bool Defined = false;
    TICCUndefinedReason Reason = TICCUndefinedReason::ur_TooFewRaters;
    double F = 0.0;
    double Df1 = 0.0;
    double Df2 = 0.0;
    double P = 0.0;
};

enum class TICCFormKind
{
    fk_ICC1,
    fk_ICCk,
    fk_ICCA1,
    fk_ICCAk,
    fk_ICCC1,
    fk_ICCCk
};

inline constexpr std::array<TICCFormKind, 6> ICCFormKinds{
    TICCFormKind::fk_ICC1,  TICCFormKind::fk_ICCk,  TICCFormKind::fk_ICCA1,
    TICCFormKind::fk_ICCAk, TICCFormKind::fk_ICCC1, TICCFormKind::fk_ICCCk};

// The form's model and unit: one-way (ICC(1), ICC(k)), absolute agreement, consistency; the
// average of k raters or a single one.
inline bool IsOneWay(TICCFormKind kind)
{
    return kind == TICCFormKind::fk_ICC1 || kind == TICCFormKind::fk_ICCk;
}
inline bool IsAgreement(TICCFormKind kind)
{
    return kind == TICCFormKind::fk_ICCA1 || kind == TICCFormKind::fk_ICCAk;
}
inline bool IsConsistency(TICCFormKind kind)
{
    return kind == TICCFormKind::fk_ICCC1 || kind == TICCFormKind::fk_ICCCk;
}
inline bool IsAverage(TICCFormKind kind)
{
    return kind == TICCFormKind::fk_ICCk || kind == TICCFormKind::fk_ICCAk ||
           kind == TICCFormKind::fk_ICCCk;
}

// "ICC(1)", "ICC(k)", "ICC(A,1)", "ICC(A,k)", "ICC(C,1)", "ICC(C,k)".
const char *ICCFormName(TICCFormKind kind);

struct TICCForm
{
    TICCValue Estimate;
    TICCValue Lower;
    TICCValue Upper;
    TICCFTest Test;
};

struct TICCInterval
{
    TICCValue Lower;
    TICCValue Upper;
};

struct TICCAnovaRow
{
    double SS = 0.0;
    double Df = 0.0;
    double MS = 0.0;
};

// The smallest whole number of raters that reaches TargetReliability.
struct TICCRatersNeeded
{
    TICCValue Estimate;
    TICCValue LowerBound;
};

inline constexpr double DefaultConfidence = 0.95;

// Everything beyond the report, computed on the complete part of the declared table: raters
// without any score are left out, then every coding missing a score of a remaining rater.
struct TICCStatistics
{
    double Confidence = DefaultConfidence;
    int32_t DeclaredRaters = 0;  // k
    int32_t DeclaredCodings = 0; // n
    int32_t Raters = 0;          // k'
    int32_t Codings = 0;         // n'
    int32_t LeftOutCodings = 0;
    std::vector<int32_t> EmptyRaters; // 1-based

    // The two-way ANOVA; the rows hold numbers only where AnovaDefined.
    bool AnovaDefined = false;
    TICCUndefinedReason AnovaReason = TICCUndefinedReason::ur_TooFewRaters;
    TICCAnovaRow CodingsRow;
    TICCAnovaRow RatersRow;
    TICCAnovaRow ErrorRow;
    TICCAnovaRow WithinRow; // the one-way residual: raters and error together

    TICCFTest RaterBias; // MSR / MSE
    // The agreement forms' bounds in Forms are the modified large-sample interval (Cappelleri and
    // Ting 2003); McGraw and Wong's (1996), F with Satterthwaite's v, is kept for comparison: it
    // falls short of its level where raters differ and are few.
    TICCValue AgreementDf; // Satterthwaite's v of McGraw and Wong's bounds
    TICCInterval McGrawWongA1;
    TICCInterval McGrawWongAk;
    std::array<TICCForm, 6> Forms;
    TICCRatersNeeded RatersNeededA; // from ICC(A,1)
    TICCRatersNeeded RatersNeededC; // from ICC(C,1)

    const TICCForm &Form(TICCFormKind kind) const { return Forms[static_cast<std::size_t>(kind)]; }
    TICCForm &Form(TICCFormKind kind) { return Forms[static_cast<std::size_t>(kind)]; }
};

// The figures of the report and of raterix-cli's JSON from the table's last DoCalculation, each
// undefined with its reason where the design cannot give it: a mean square without degrees of
// freedom, sums and mean squares of a REML fit that failed, an ICC of a design without one, raters
// needed from an ICC at or below 0.
struct TReportFigures
{
    TICCValue OverallAverage;
    TICCValue QSRater;
    TICCValue QSCoding;
    TICCValue QSTotal;
    TICCValue QSErrorVariance;
    TICCValue MSRater;
    TICCValue MSCoding;
    TICCValue MSError;
    TICCValue ICCNotAdjusted;
    TICCValue ICCAdjusted;
    TICCValue ICCmNotAdjusted;
    TICCValue ICCmAdjusted;
    TICCValue RatersNeededNotAdj;
    TICCValue RatersNeededAdj;
};

TReportFigures ReportFiguresOf(const TICCCalculation &table);

// Reads the declared k x n cells only. Throws std::invalid_argument unless 0 < confidence < 1;
// every other problem ends as an undefined figure with its reason, never as NaN or infinity.
TICCStatistics ComputeICCStatistics(const TICCCalculation &table,
                                    double confidence = DefaultConfidence);

// Everything the details show. A complete table, and one that is complete once the codings and
// raters without any score are set aside, gives the ANOVA in Main as ComputeICCStatistics does.
// With scores missing, Main holds the forms from the mean squares implied by REML's variance
// components (MSC = k' x codings + error, MSR = n' x raters + error, MSE = error, MSW = raters +
// error), approximate; Listwise holds the ANOVA of the complete part for comparison.
struct TICCAnalysis
{
    TICCMethod Method = TICCMethod::im_Anova;
    TICCStatistics Main;
    std::optional<TICCStatistics> Listwise;
    bool ComponentsDefined = false;
    TVarianceComponents Components; // REML's, or the ANOVA's estimates where ComponentsDefined
    std::vector<int32_t> SetAsideCodings; // 1-based
    std::vector<int32_t> SetAsideRaters;  // 1-based
    int64_t ScoresPresent = 0;
    int64_t ScoresMissing = 0; // among the codings and raters taking part
};

// Reuses the table's own fit where its last DoCalculation estimated one for these scores, else
// fits. Throws std::invalid_argument unless 0 < confidence < 1, TCalculationCancelled on *cancel.
TICCAnalysis ComputeICCAnalysis(const TICCCalculation &table, double confidence = DefaultConfidence,
                                const std::atomic<bool> *cancel = nullptr);
