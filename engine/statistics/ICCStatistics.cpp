/*
 * Computes the six intraclass correlation forms with their F tests and confidence bounds, and the
 * figures a report shows, from a rater-by-coding score table. ComputeICCStatistics keeps the
 * raters with any score and the codings every one of them scored, runs a two-way ANOVA on that
 * complete block, checks that its rows are finite and its scores not all equal, and hands the mean
 * squares to SetForms. ComputeICCAnalysis returns that result alone when no crossed score is
 * missing. Otherwise it keeps it as the listwise estimate and rebuilds the main one from REML
 * variance components, reused from the table's fit when that matches or fitted anew. Each value
 * carries either a number or the reason it is undefined.
 */
#include "ICCStatistics.h"

#include "ModifiedLargeSample.h"
#include "QV_ICCCalculationUnit.h"

#include <boost/math/distributions/fisher_f.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>

namespace {

using TReason = TICCUndefinedReason;

// Sums of squares this small against the total are rounding noise of an exact zero.
constexpr double SnapToZeroRatio = 1e-12;

// Raters split into those with at least one score and those with none, plus the codings that every
// kept rater scored.
struct TCompletePart
{
    std::vector<int32_t> Raters;  // 0-based indices of raters with a score
    std::vector<int32_t> Codings; // 0-based indices of complete codings
    std::vector<int32_t> EmptyRaters;
};

// Sums of squares of the two-way layout; AllEqual marks a block whose scores are all one value,
// with every sum then exactly 0.
struct TAnova
{
    double SST = 0.0;
    double SSC = 0.0;
    double SSR = 0.0;
    double SSE = 0.0;
    bool AllEqual = false;
};

// The mean squares and sizes every form is computed from; k and n are k' and n'.
struct TModel
{
    double K = 0.0;
    double N = 0.0;
    double MSC = 0.0;
    double MSR = 0.0;
    double MSE = 0.0;
    double MSW = 0.0;
    // One minus the confidence; the bounds put half of it in each tail.
    double Alpha = 0.05;
    // The df of MSE and MSW; 0 for those of the complete table, (n - 1)(k - 1) and n(k - 1).
    double DfError = 0.0;
    double DfWithin = 0.0;
};

TCompletePart SelectCompletePart(const TICCCalculation &table)
{
    TCompletePart part;
    const int32_t codings = std::max(table.maxcoding(), 0);
    // Counts, per coding, the raters who scored it.
    std::vector<int32_t> scoresPerCoding(static_cast<std::size_t>(codings), 0);
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        const auto column = table.DeclaredColumn(r);
        bool hasScore = false;
        for (std::size_t i = 0; i < column.size(); ++i) {
            if (column[i] != MissingValue) {
                hasScore = true;
                ++scoresPerCoding[i];
            }
        }
        (hasScore ? part.Raters : part.EmptyRaters).push_back(r);
    }
    // An empty rater adds to no coding's count, so complete means scored by every kept rater.
    const auto kept = static_cast<int32_t>(part.Raters.size());
    part.Codings.reserve(static_cast<std::size_t>(codings));
    // With no kept rater no coding is complete, though every count of 0 would otherwise match the
    // 0 kept raters.
    for (int32_t i = 0; i < codings && kept > 0; ++i) {
        if (scoresPerCoding[static_cast<std::size_t>(i)] == kept)
            part.Codings.push_back(i);
    }
    return part;
}

double SnapToZero(double ss, double total)
{
    // With SST 100, any part at or below 1e-10 becomes 0, so the tests and bounds meet an exact
    // zero rather than a tiny remainder.
    return ss <= total * SnapToZeroRatio ? 0.0 : ss;
}

TAnova ComputeAnova(const TICCCalculation &table, const TCompletePart &part)
{
    // Needs at least one rater and one coding in the part; the caller only calls this with two or
    // more of each.
    const auto k = static_cast<double>(part.Raters.size());
    const auto n = static_cast<double>(part.Codings.size());
    // Shifting by one score keeps large offsets from drowning the deviations.
    const double shift = table.DeclaredColumn(part.Raters.front())[part.Codings.front()];
    std::vector<double> codingMeans(part.Codings.size(), 0.0);
    std::vector<double> raterMeans(part.Raters.size(), 0.0);
    double grand = 0.0;
    bool allEqual = true;
    for (std::size_t j = 0; j < part.Raters.size(); ++j) {
        const auto column = table.DeclaredColumn(part.Raters[j]);
        double sum = 0.0;
        for (std::size_t c = 0; c < part.Codings.size(); ++c) {
            const double x = column[static_cast<std::size_t>(part.Codings[c])] - shift;
            // Every shifted score is 0 exactly when every score equals the first.
            allEqual = allEqual && x == 0.0;
            sum += x;
            codingMeans[c] += x;
        }
        raterMeans[j] = sum / n;
        grand += sum;
    }
    grand /= k * n;
    for (double &mean : codingMeans)
        mean /= k;

    TAnova anova;
    anova.AllEqual = allEqual;
    for (std::size_t j = 0; j < part.Raters.size(); ++j) {
        const auto column = table.DeclaredColumn(part.Raters[j]);
        for (std::size_t c = 0; c < part.Codings.size(); ++c) {
            const double x = column[static_cast<std::size_t>(part.Codings[c])] - shift;
            const double deviation = x - grand;
            // What is left of a score once its coding's and its rater's effects are taken out.
            const double residual = x - codingMeans[c] - raterMeans[j] + grand;
            anova.SST += deviation * deviation;
            anova.SSE += residual * residual;
        }
    }
    for (double mean : codingMeans)
        anova.SSC += (mean - grand) * (mean - grand);
    for (double mean : raterMeans)
        anova.SSR += (mean - grand) * (mean - grand);
    // Each coding mean stands for k scores and each rater mean for n, turning sums over means into
    // sums over cells.
    anova.SSC *= k;
    anova.SSR *= n;
    // An all-equal block keeps only the flag, with sums forced to 0; otherwise each part is
    // snapped to zero against the total.
    if (allEqual) {
        anova = TAnova{};
        anova.AllEqual = true;
    } else {
        anova.SSC = SnapToZero(anova.SSC, anova.SST);
        anova.SSR = SnapToZero(anova.SSR, anova.SST);
        anova.SSE = SnapToZero(anova.SSE, anova.SST);
    }
    return anova;
}

// The upper-tail probability P(F > f); a throw from the distribution or a non-finite result gives
// no value.
std::optional<double> UpperTail(double f, double df1, double df2)
{
    try {
        const boost::math::fisher_f_distribution<double> distribution(df1, df2);
        const double p = boost::math::cdf(boost::math::complement(distribution, f));
        if (std::isfinite(p))
            return p;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// F(1 - alpha/2; df1, df2), the quantile with alpha/2 above it.
std::optional<double> UpperQuantile(double alpha, double df1, double df2)
{
    // Rejects unusable df before building the distribution, including NaN, which fails every
    // comparison.
    if (!(std::isfinite(df1) && std::isfinite(df2) && df1 > 0.0 && df2 > 0.0))
        return std::nullopt;
    try {
        const boost::math::fisher_f_distribution<double> distribution(df1, df2);
        // The complement at alpha/2 gives the point with alpha/2 above it: alpha 0.05 asks for the
        // 0.975 quantile.
        const double q = boost::math::quantile(boost::math::complement(distribution, alpha / 2.0));
        if (std::isfinite(q) && q > 0.0)
            return q;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// The last quantiles this thread computed for whole degrees of freedom. The one-way and
// consistency bounds depend on n, k and the confidence only, so a batch of equally sized tables
// computes them once instead of per table.
class TQuantileMemo
{
public:
    // Returns the cached quantile for an exact match of all three arguments; on a miss it computes
    // into the slot FNext points at, overwriting the eight entries in turn, oldest first, and
    // caches even a failed, empty result.
    std::optional<double> Get(double alpha, double df1, double df2)
    {
        for (const TEntry &entry : FEntries) {
            if (entry.Used && entry.Alpha == alpha && entry.Df1 == df1 && entry.Df2 == df2)
                return entry.Quantile;
        }
        TEntry &slot = FEntries[FNext];
        FNext = (FNext + 1) % FEntries.size();
        slot = {true, alpha, df1, df2, UpperQuantile(alpha, df1, df2)};
        return slot.Quantile;
    }

private:
    struct TEntry
    {
        bool Used = false;
        double Alpha = 0.0;
        double Df1 = 0.0;
        double Df2 = 0.0;
        std::optional<double> Quantile;
    };
    // A small ring, so a batch alternating a few table sizes still finds its quantiles.
    std::array<TEntry, 8> FEntries{};
    std::size_t FNext = 0;
};

std::optional<double> MemoisedUpperQuantile(double alpha, double df1, double df2)
{
    // One memo per thread, so threads never share or lock it.
    thread_local TQuantileMemo memo;
    return memo.Get(alpha, df1, df2);
}

TICCValue Quotient(double numerator, double denominator, TReason zeroReason)
{
    // Only an exact zero denominator is caught here; any other non-finite quotient comes back from
    // Of as not finite.
    if (denominator == 0.0)
        return TICCValue::Undefined(zeroReason);
    return TICCValue::Of(numerator / denominator);
}

TICCValue SpearmanBrown(const TICCValue &single, double k)
{
    // An undefined single value passes through with its reason; otherwise it is stepped up to k
    // raters over SpearmanBrownDenominator.
    if (!single.Defined)
        return single;
    return Quotient(k * single.Value, SpearmanBrownDenominator(k, single.Value),
                    TReason::ur_DivisionByZero);
}

// A single-rater lower bound at or below -1/(k - 1) leaves the mean of k raters unbounded below.
TICCValue AverageLowerBound(const TICCValue &single, double k)
{
    // Otherwise this is the same step-up as for any other value.
    if (single.Defined && SpearmanBrownDenominator(k, single.Value) <= 0.0)
        return TICCValue::Undefined(TReason::ur_NotFinite);
    return SpearmanBrown(single, k);
}

TICCFTest FTest(double numerator, double denominator, double df1, double df2, TReason zeroReason)
{
    // The reason starts as the zero-denominator one and survives only if the denominator is 0; a
    // non-finite F or a failed tail gives not finite, and anything else a defined test with F,
    // both df and p.
    TICCFTest test;
    test.Reason = zeroReason;
    if (denominator == 0.0)
        return test;
    const double f = numerator / denominator;
    const auto p = std::isfinite(f) ? UpperTail(f, df1, df2) : std::nullopt;
    if (!p) {
        test.Reason = TReason::ur_NotFinite;
        return test;
    }
    test = {true, TReason::ur_None, f, df1, df2, *p};
    return test;
}

void SetUndefined(TICCForm &form, TReason reason)
{
    form.Estimate = form.Lower = form.Upper = TICCValue::Undefined(reason);
    form.Test = TICCFTest{false, reason, 0.0, 0.0, 0.0, 0.0};
}

// One-way and consistency bounds: F0 = MSC / MS of the test's denominator with df2.
void SetConsistencyBounds(TICCForm &single, TICCForm &average, const TModel &model,
                          double denominatorMS, double df2, TReason zeroReason)
{
    // No denominator mean square leaves F0 undefined, and all four bounds with it.
    if (denominatorMS == 0.0) {
        single.Lower = single.Upper = average.Lower = average.Upper =
            TICCValue::Undefined(zeroReason);
        return;
    }
    const double f0 = model.MSC / denominatorMS;
    // The lower bound divides F0 by the quantile with df (n - 1, df2); the upper multiplies by the
    // one with the df swapped. Both depend only on sizes and alpha, so they come through the memo.
    const auto qLower = MemoisedUpperQuantile(model.Alpha, model.N - 1.0, df2);
    const auto qUpper = MemoisedUpperQuantile(model.Alpha, df2, model.N - 1.0);
    if (!qLower || !qUpper) {
        single.Lower = single.Upper = average.Lower = average.Upper =
            TICCValue::Undefined(TReason::ur_NoQuantile);
        return;
    }
    const double fl = f0 / *qLower;
    const double fu = f0 * *qUpper;
    const double k = model.K;
    // With k 3 and fl 5, the single lower bound is 4/7 and the average lower bound 4/5.
    single.Lower = Quotient(fl - 1.0, fl + k - 1.0, TReason::ur_DivisionByZero);
    single.Upper = Quotient(fu - 1.0, fu + k - 1.0, TReason::ur_DivisionByZero);
    average.Lower = Quotient(fl - 1.0, fl, TReason::ur_NoCodingVariance);
    average.Upper = Quotient(fu - 1.0, fu, TReason::ur_NoCodingVariance);
}

// Approximate df for the absolute-agreement bounds, from the ICC(A,1) estimate r and the rater and
// error mean squares.
TICCValue SatterthwaiteDf(const TModel &model, double r)
{
    const double k = model.K;
    const double n = model.N;
    // Both terms would be 0, leaving v as 0/0.
    if (model.MSE == 0.0 && model.MSR == 0.0)
        return TICCValue::Undefined(TReason::ur_NoErrorVariance);
    const double a = k * r / (n * (1.0 - r));
    const double b = 1.0 + k * r * (n - 1.0) / (n * (1.0 - r));
    const double aMSR = a * model.MSR;
    const double bMSE = b * model.MSE;
    const double v = (aMSR + bMSE) * (aMSR + bMSE) /
                     (aMSR * aMSR / (k - 1.0) + bMSE * bMSE / ((n - 1.0) * (k - 1.0)));
    // Any v that is not finite and positive, for instance with r at 1, leaves no quantile to take.
    if (!(std::isfinite(v) && v > 0.0))
        return TICCValue::Undefined(TReason::ur_NoQuantile);
    return TICCValue::Of(v);
}

void SetMcGrawWongBounds(TICCStatistics &statistics, const TModel &model)
{
    const TICCValue &estimate = statistics.Form(TICCFormKind::fk_ICCA1).Estimate;
    TICCInterval &single = statistics.McGrawWongA1;
    TICCInterval &average = statistics.McGrawWongAk;
    // The df is kept in the statistics for the report, or the estimate's reason when there is
    // none.
    statistics.AgreementDf = estimate.Defined ? SatterthwaiteDf(model, estimate.Value)
                                              : TICCValue::Undefined(estimate.Reason);
    const TICCValue &v = statistics.AgreementDf;
    // Lower bound uses df (n - 1, v), the upper the swapped pair; both are computed directly, as v
    // differs from table to table.
    const auto fStar =
        v.Defined ? UpperQuantile(model.Alpha, model.N - 1.0, v.Value) : std::nullopt;
    const auto fStarStar =
        v.Defined ? UpperQuantile(model.Alpha, v.Value, model.N - 1.0) : std::nullopt;
    if (!fStar || !fStarStar) {
        const TReason reason = v.Defined ? TReason::ur_NoQuantile : v.Reason;
        single.Lower = single.Upper = average.Lower = average.Upper = TICCValue::Undefined(reason);
        return;
    }
    const double k = model.K;
    const double n = model.N;
    // The shared part of both denominators, from the rater and error mean squares.
    const double rest = k * model.MSR + (k * n - k - n) * model.MSE;
    single.Lower = Quotient(n * (model.MSC - *fStar * model.MSE), *fStar * rest + n * model.MSC,
                            TReason::ur_DivisionByZero);
    single.Upper = Quotient(n * (*fStarStar * model.MSC - model.MSE),
                            rest + n * *fStarStar * model.MSC, TReason::ur_DivisionByZero);
    // The k-rater bounds follow from the single ones by the step-up, the lower one undefined where
    // that step-up has no finite bound.
    average.Lower = AverageLowerBound(single.Lower, k);
    average.Upper = SpearmanBrown(single.Upper, k);
}

// These bounds become the agreement forms' own interval; the McGraw-Wong ones stay in their
// separate fields.
void SetModifiedLargeSampleBounds(TICCStatistics &statistics, const TModel &model)
{
    TICCForm &single = statistics.Form(TICCFormKind::fk_ICCA1);
    TICCForm &average = statistics.Form(TICCFormKind::fk_ICCAk);
    std::optional<TReason> undefined;
    std::optional<TModifiedLargeSampleBounds> bounds;
    // The first reason that holds wins: no estimate, then exact agreement, then a failed bound
    // computation.
    if (!single.Estimate.Defined)
        undefined = single.Estimate.Reason;
    else if (model.MSR == 0.0 && model.MSE == 0.0)
        undefined = TReason::ur_NoErrorVariance; // the raters agree exactly: no spread to bound
    else if (!(bounds = ModifiedLargeSampleBounds(model.MSC, model.MSR, model.MSE, model.N, model.K,
                                                  model.Alpha)))
        undefined = TReason::ur_NoQuantile;
    if (undefined) {
        single.Lower = single.Upper = average.Lower = average.Upper =
            TICCValue::Undefined(*undefined);
        return;
    }
    single.Lower = TICCValue::Of(bounds->Lower);
    single.Upper = TICCValue::Of(bounds->Upper);
    average.Lower = AverageLowerBound(single.Lower, model.K);
    average.Upper = SpearmanBrown(single.Upper, model.K);
}

// Turns a single-rater value into raters needed through RatersForTarget and
// SmallestRatersReaching; a value at or below 0 reaches no target, and an undefined one keeps its
// reason.
TICCValue RatersNeeded(const TICCValue &icc)
{
    if (!icc.Defined)
        return icc;
    if (icc.Value <= 0.0)
        return TICCValue::Undefined(TReason::ur_NotPositive);
    const double m = RatersForTarget(icc.Value);
    if (!std::isfinite(m))
        return TICCValue::Undefined(TReason::ur_NotFinite);
    return TICCValue::Of(SmallestRatersReaching(m));
}

// Order matters: the consistency test copies a1.Test, and both agreement bound setters read
// a1.Estimate, so the agreement estimate and test come first. The modified large-sample bounds
// then write into the agreement forms, while McGraw-Wong fills its own fields.
void SetForms(TICCStatistics &statistics, const TModel &model)
{
    const double k = model.K;
    const double n = model.N;
    const double dfC = n - 1.0;
    // A df of 0 in the model means the complete table's, (n - 1)(k - 1) and n(k - 1); REML passes
    // those of the scores present.
    const double dfE = model.DfError > 0.0 ? model.DfError : (n - 1.0) * (k - 1.0);
    const double dfW = model.DfWithin > 0.0 ? model.DfWithin : n * (k - 1.0);
    const double msc = model.MSC;
    const double mse = model.MSE;
    const double msw = model.MSW;
    constexpr TReason noCodingVariance = TReason::ur_NoCodingVariance;
    constexpr TReason divisionByZero = TReason::ur_DivisionByZero;

    TICCForm &one = statistics.Form(TICCFormKind::fk_ICC1);
    TICCForm &oneK = statistics.Form(TICCFormKind::fk_ICCk);
    // The one-way forms use the within-coding mean square, which pools rater and error variation.
    one.Estimate = Quotient(msc - msw, msc + (k - 1.0) * msw, divisionByZero);
    oneK.Estimate = Quotient(msc - msw, msc, noCodingVariance);
    one.Test = oneK.Test = FTest(msc, msw, dfC, dfW, TReason::ur_NoWithinVariance);
    SetConsistencyBounds(one, oneK, model, msw, dfW, TReason::ur_NoWithinVariance);

    TICCForm &a1 = statistics.Form(TICCFormKind::fk_ICCA1);
    TICCForm &ak = statistics.Form(TICCFormKind::fk_ICCAk);
    // With k 2, n 10, MSC 10, MSE 2 and MSR 4, this is (10 - 2) / (10 + 2 + 0.4) = 8 / 12.4, about
    // 0.645.
    a1.Estimate =
        Quotient(msc - mse, msc + (k - 1.0) * mse + k * (model.MSR - mse) / n, divisionByZero);
    ak.Estimate = SpearmanBrown(a1.Estimate, k);
    a1.Test = ak.Test = FTest(msc, mse, dfC, dfE, TReason::ur_NoErrorVariance);
    SetMcGrawWongBounds(statistics, model);
    SetModifiedLargeSampleBounds(statistics, model);

    TICCForm &c1 = statistics.Form(TICCFormKind::fk_ICCC1);
    TICCForm &ck = statistics.Form(TICCFormKind::fk_ICCCk);
    c1.Estimate = Quotient(msc - mse, msc + (k - 1.0) * mse, divisionByZero);
    ck.Estimate = Quotient(msc - mse, msc, noCodingVariance);
    // The same test as the agreement forms'.
    c1.Test = ck.Test = a1.Test;
    SetConsistencyBounds(c1, ck, model, mse, dfE, TReason::ur_NoErrorVariance);

    // Tests whether the raters differ systematically: MSR against MSE with k - 1 and the error df.
    statistics.RaterBias = FTest(model.MSR, mse, k - 1.0, dfE, TReason::ur_NoErrorVariance);
    // Raters needed at the estimate and at its lower bound; the lower bound read here is the
    // modified large-sample one.
    statistics.RatersNeededA = {RatersNeeded(a1.Estimate), RatersNeeded(a1.Lower)};
    statistics.RatersNeededC = {RatersNeeded(c1.Estimate), RatersNeeded(c1.Lower)};
}

void SetAllUndefined(TICCStatistics &statistics, TReason reason)
{
    // Every form, test, df and bound gets the same reason, so a report can say why everything is
    // missing.
    for (TICCForm &form : statistics.Forms)
        SetUndefined(form, reason);
    statistics.RaterBias = TICCFTest{false, reason, 0.0, 0.0, 0.0, 0.0};
    statistics.AgreementDf = TICCValue::Undefined(reason);
    const TICCValue undefined = TICCValue::Undefined(reason);
    statistics.McGrawWongA1 = statistics.McGrawWongAk = {undefined, undefined};
    statistics.RatersNeededA = statistics.RatersNeededC = {undefined, undefined};
}

bool SetAnova(TICCStatistics &statistics, const TAnova &anova)
{
    // Sizes are the complete part's raters and codings, set by the caller before this runs.
    const double k = statistics.Raters;
    const double n = statistics.Codings;
    statistics.CodingsRow = {anova.SSC, n - 1.0, anova.SSC / (n - 1.0)};
    statistics.RatersRow = {anova.SSR, k - 1.0, anova.SSR / (k - 1.0)};
    statistics.ErrorRow = {anova.SSE, (n - 1.0) * (k - 1.0), anova.SSE / ((n - 1.0) * (k - 1.0))};
    // The within row pools the rater and error sums, over n(k - 1) df.
    statistics.WithinRow = {anova.SSR + anova.SSE, n * (k - 1.0),
                            (anova.SSR + anova.SSE) / (n * (k - 1.0))};
    for (const TICCAnovaRow &row :
         {statistics.CodingsRow, statistics.RatersRow, statistics.ErrorRow, statistics.WithinRow}) {
        // Any non-finite sum or mean square fails the whole ANOVA, as does a non-finite total
        // below.
        if (!std::isfinite(row.SS) || !std::isfinite(row.MS))
            return false;
    }
    return std::isfinite(anova.SST);
}

} // namespace

TICCValue TICCValue::Of(double value)
{
    // Non-finite numbers become undefined here, so callers never have to check Value for infinity
    // or NaN.
    if (!std::isfinite(value))
        return Undefined(TICCUndefinedReason::ur_NotFinite);
    return {true, value, TICCUndefinedReason::ur_None};
}

TICCValue TICCValue::Undefined(TICCUndefinedReason reason)
{
    return {false, 0.0, reason};
}

const char *ICCFormName(TICCFormKind kind)
{
    switch (kind) {
    case TICCFormKind::fk_ICC1:
        return "ICC(1)";
    case TICCFormKind::fk_ICCk:
        return "ICC(k)";
    case TICCFormKind::fk_ICCA1:
        return "ICC(A,1)";
    case TICCFormKind::fk_ICCAk:
        return "ICC(A,k)";
    case TICCFormKind::fk_ICCC1:
        return "ICC(C,1)";
    case TICCFormKind::fk_ICCCk:
        return "ICC(C,k)";
    }
    // Only for a value outside the enumerators.
    return "";
}

// Wraps the table's own report figures into values with reasons. For mean squares, missing scores
// outrank a failed REML fit, which outranks too few raters or codings for the df; the sums of
// squares check only the fit.
TReportFigures ReportFiguresOf(const TICCCalculation &table)
{
    const bool scores = table.ScoresPresent() > 0;
    const TReason noScores = TReason::ur_NoScores;
    // REML's sums and mean squares come from its components, which a failed fit has none of.
    const TReason noFit = RemlUndefinedReason(table.RemlFailure());
    const auto meanSquare = [scores, noFit](double value, bool hasDf, TReason noDf) {
        if (!scores)
            return TICCValue::Undefined(noScores);
        if (noFit != TReason::ur_None)
            return TICCValue::Undefined(noFit);
        return hasDf ? TICCValue::Of(value) : TICCValue::Undefined(noDf);
    };
    const auto sum = [noFit](double value) {
        return noFit == TReason::ur_None ? TICCValue::Of(value) : TICCValue::Undefined(noFit);
    };
    const bool raters = table.RatersTakingPart() > 1;
    const bool codings = table.CodingsTakingPart() > 1;
    TReportFigures figures;
    figures.OverallAverage =
        scores ? TICCValue::Of(table.OverallAverage()) : TICCValue::Undefined(noScores);
    figures.QSRater = sum(table.QSRater());
    figures.QSCoding = sum(table.QSCoding());
    figures.QSTotal = sum(table.QSTotal());
    figures.QSErrorVariance = sum(table.QSErrorVariance());
    figures.MSRater = meanSquare(table.MSRater(), raters, TReason::ur_TooFewRaters);
    figures.MSCoding = meanSquare(table.MSCoding(), codings, TReason::ur_TooFewCodings);
    figures.MSError = meanSquare(table.MSError(), raters && codings,
                                 raters ? TReason::ur_TooFewCodings : TReason::ur_TooFewRaters);
    const auto icc = [&table](double value) {
        // Every ICC shares the table's one defined flag and reason.
        return table.ICCsDefined() ? TICCValue::Of(value) : TICCValue::Undefined(table.ICCReason());
    };
    figures.ICCNotAdjusted = icc(table.ICCNotAdjusted());
    figures.ICCAdjusted = icc(table.ICCAdjusted());
    figures.ICCmNotAdjusted = icc(table.ICCmNotAdjusted());
    figures.ICCmAdjusted = icc(table.ICCmAdjusted());
    // An ICC at or below 0 reaches no target with any number of raters.
    const auto needed = [&icc](double single, double ratersNeeded) {
        const TICCValue value = icc(single);
        if (!value.Defined)
            return value;
        // The table's count of raters is reported only for a positive ICC.
        return value.Value > 0.0 ? TICCValue::Of(ratersNeeded)
                                 : TICCValue::Undefined(TReason::ur_NotPositive);
    };
    figures.RatersNeededNotAdj = needed(table.ICCNotAdjusted(), table.NumOfRequiredRatersNotAdj());
    figures.RatersNeededAdj = needed(table.ICCAdjusted(), table.NumOfRequiredRatersAdj());
    return figures;
}

TICCStatistics ComputeICCStatistics(const TICCCalculation &table, double confidence)
{
    // NaN fails the check too, since it compares false both ways.
    if (!(confidence > 0.0 && confidence < 1.0))
        throw std::invalid_argument("The confidence level must lie between 0 and 1.");
    TICCStatistics statistics;
    statistics.Confidence = confidence;
    statistics.DeclaredRaters = std::max(table.maxrater(), 0);
    statistics.DeclaredCodings = std::max(table.maxcoding(), 0);

    const TCompletePart part = SelectCompletePart(table);
    statistics.Raters = static_cast<int32_t>(part.Raters.size());
    statistics.Codings = static_cast<int32_t>(part.Codings.size());
    statistics.LeftOutCodings = statistics.DeclaredCodings - statistics.Codings;
    // Stored 1-based, unlike the 0-based indices of the part.
    for (int32_t rater : part.EmptyRaters)
        statistics.EmptyRaters.push_back(rater + 1);

    if (statistics.Raters < 2 || statistics.Codings < 2) {
        // No rater with a score means no scores; one rater is too few raters; otherwise the
        // complete codings fell short.
        statistics.AnovaReason = statistics.Raters == 0  ? TReason::ur_NoScores
                                 : statistics.Raters < 2 ? TReason::ur_TooFewRaters
                                                         : TReason::ur_TooFewCodings;
        SetAllUndefined(statistics, statistics.AnovaReason);
        return statistics;
    }
    const TAnova anova = ComputeAnova(table, part);
    if (!SetAnova(statistics, anova)) {
        // Rows are cleared so no partly computed figure is shown beside the undefined reason.
        statistics.CodingsRow = statistics.RatersRow = statistics.ErrorRow = statistics.WithinRow =
            TICCAnovaRow{};
        statistics.AnovaReason = TReason::ur_NotFinite;
        SetAllUndefined(statistics, TReason::ur_NotFinite);
        return statistics;
    }
    statistics.AnovaDefined = true;
    statistics.AnovaReason = TReason::ur_None;
    // The ANOVA stays defined, its rows all 0, while every form is undefined.
    if (anova.AllEqual) {
        SetAllUndefined(statistics, TReason::ur_AllScoresEqual);
        return statistics;
    }
    // DfError and DfWithin stay 0, so SetForms takes the complete table's df.
    const TModel model{static_cast<double>(statistics.Raters),
                       static_cast<double>(statistics.Codings),
                       statistics.CodingsRow.MS,
                       statistics.RatersRow.MS,
                       statistics.ErrorRow.MS,
                       statistics.WithinRow.MS,
                       1.0 - confidence};
    SetForms(statistics, model);
    return statistics;
}

namespace {

// The forms from the mean squares the components imply, as psych's ICC does with lmer.
// The error and within-codings df are those of the scores present (N - n - k + 1 and N - n):
// the complete table's would claim information the missing scores never gave.
void SetRemlForms(TICCStatistics &statistics, const TVarianceComponents &components,
                  int64_t scoresPresent)
{
    // Mean squares from the components: codings 2, raters 0.5 and error 1 with k 3 and n 4 give
    // MSC 7, MSR 3, MSE 1 and MSW 1.5.
    const double k = statistics.Raters;
    const double n = statistics.Codings;
    const auto present = static_cast<double>(scoresPresent);
    // With 10 scores present, n 4 and k 3, the error df is 4 and the within df 6.
    const double dfError = present - n - k + 1.0;
    const double dfWithin = present - n;
    const double msc = k * components.Codings + components.Error;
    const double msr = n * components.Raters + components.Error;
    const double mse = components.Error;
    const double msw = components.Raters + components.Error;
    statistics.CodingsRow = {msc * (n - 1.0), n - 1.0, msc};
    statistics.RatersRow = {msr * (k - 1.0), k - 1.0, msr};
    statistics.ErrorRow = {mse * dfError, dfError, mse};
    statistics.WithinRow = {msw * dfWithin, dfWithin, msw};
    statistics.AnovaDefined = true;
    statistics.AnovaReason = TReason::ur_None;
    // No variance in any component means every present score was the same.
    if (components.Total() == 0.0) {
        SetAllUndefined(statistics, TReason::ur_AllScoresEqual);
        return;
    }
    const TModel model{k, n, msc, msr, mse, msw, 1.0 - statistics.Confidence, dfError, dfWithin};
    SetForms(statistics, model);
}

struct TTakingPart
{
    std::vector<int32_t> Codings; // 1-based, set aside
    std::vector<int32_t> Raters;  // 1-based, set aside
};

// Codings that no rater scored and raters with no score at all, both 1-based.
TTakingPart SetAside(const TICCCalculation &table)
{
    const int32_t codings = std::max(table.maxcoding(), 0);
    std::vector<char> scored(static_cast<std::size_t>(codings), 0);
    TTakingPart part;
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        const auto column = table.DeclaredColumn(r);
        bool any = false;
        for (std::size_t i = 0; i < column.size(); ++i) {
            if (column[i] != MissingValue) {
                scored[i] = 1;
                any = true;
            }
        }
        if (!any)
            part.Raters.push_back(r + 1);
    }
    for (int32_t i = 0; i < codings; ++i)
        if (!scored[static_cast<std::size_t>(i)])
            part.Codings.push_back(i + 1);
    return part;
}

} // namespace

TICCAnalysis ComputeICCAnalysis(const TICCCalculation &table, double confidence,
                                const std::atomic<bool> *cancel)
{
    TICCAnalysis analysis;
    analysis.Main = ComputeICCStatistics(table, confidence);
    const TCrossedScores scores = CrossedScoresOf(table);
    analysis.ScoresPresent = scores.Count();
    // Cells of the crossed grid, its raters times its codings, that hold no score.
    analysis.ScoresMissing =
        static_cast<int64_t>(scores.Raters) * static_cast<int64_t>(scores.Codings) - scores.Count();
    // The set-aside lists are filled only when some score exists.
    if (analysis.ScoresPresent > 0) {
        TTakingPart part = SetAside(table);
        analysis.SetAsideCodings = std::move(part.Codings);
        analysis.SetAsideRaters = std::move(part.Raters);
    }
    // A complete grid needs no REML: the ANOVA result is final, and components follow from its
    // mean squares, as the inverse of SetRemlForms. MSC 7, MSR 3 and MSE 1 with k 3 and n 4 give
    // 2, 0.5 and 1.
    if (analysis.ScoresMissing == 0) {
        const TICCStatistics &main = analysis.Main;
        analysis.ComponentsDefined = main.AnovaDefined;
        if (main.AnovaDefined)
            analysis.Components = {(main.CodingsRow.MS - main.ErrorRow.MS) / main.Raters,
                                   (main.RatersRow.MS - main.ErrorRow.MS) / main.Codings,
                                   main.ErrorRow.MS};
        return analysis;
    }

    analysis.Method = TICCMethod::im_Reml;
    // The listwise estimate takes the ANOVA result, and Main is reset at once so nothing of the
    // moved-from object remains.
    analysis.Listwise = std::move(analysis.Main);
    TICCStatistics &main = analysis.Main;
    main = TICCStatistics{};
    main.Confidence = confidence;
    // Declared sizes are copied from the listwise result, which still holds them after the move.
    main.DeclaredRaters = analysis.Listwise->DeclaredRaters;
    main.DeclaredCodings = analysis.Listwise->DeclaredCodings;
    main.Raters = scores.Raters;
    main.Codings = scores.Codings;
    main.LeftOutCodings = static_cast<int32_t>(analysis.SetAsideCodings.size());
    main.EmptyRaters = analysis.SetAsideRaters;

    TRemlFit fit;
    // The table's fit is reused only if it was REML on the same count of scores, raters and
    // codings; otherwise a fresh fit runs, which cancel can stop.
    const bool fitted =
        table.Method() == TICCMethod::im_Reml && table.ScoresPresent() == scores.Count() &&
        table.RatersTakingPart() == scores.Raters && table.CodingsTakingPart() == scores.Codings;
    if (fitted) {
        fit.Failure = table.RemlFailure();
        fit.Components = table.VarianceComponents();
    } else
        fit = FitCrossedReml(scores, cancel);
    // A failed fit leaves every figure undefined with the reason the failure maps to.
    if (fit.Failure != TRemlFailure::rf_None) {
        main.AnovaReason = RemlUndefinedReason(fit.Failure);
        SetAllUndefined(main, main.AnovaReason);
        return analysis;
    }
    analysis.ComponentsDefined = true;
    analysis.Components = fit.Components;
    // The count of scores present sets the error and within df of the REML forms.
    SetRemlForms(main, fit.Components, analysis.ScoresPresent);
    return analysis;
}
