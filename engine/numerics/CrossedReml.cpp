#include "CrossedReml.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

void TCrossedScores::AddCoding(const std::vector<std::pair<int32_t, double>> &scores)
{
    for (const auto &[rater, score] : scores) {
        Rater.push_back(rater);
        Score.push_back(score);
    }
    CodingStart.push_back(static_cast<int64_t>(Score.size()));
    ++Codings;
}

namespace {

// The dense block is levels x levels doubles; beyond this it no longer fits a desktop's memory.
constexpr int64_t MaxDenseLevels = 6000;
// The per-size sums of the eliminated levels are kept while they take at most this many doubles;
// beyond it every step sums over the levels themselves.
constexpr int64_t GroupBudget = int64_t{48} << 20;
// Ratios at or above this are a perfect fit without error: far beyond any real data.
constexpr double UpperRatio = 1e8;
constexpr double StartRatio = 1.0;
constexpr double StartStep = 0.2;
constexpr double RatioTolerance = 1e-12;
constexpr int MaxEvaluations = 20000;

using TMatrix = Eigen::MatrixXd;
using TVector = Eigen::VectorXd;

// The levels of the eliminated factor with the same number of scores, summed.
struct TGroup
{
    double Size = 0.0;  // scores per level
    double Count = 0.0; // levels
    double SumY = 0.0;
    double SumY2 = 0.0; // of the levels' sums
    TMatrix Pairs;      // upper triangle: how often two dense levels share an eliminated one
    TVector Levels;     // how often a dense level meets an eliminated one of this size
    TVector Sums;       // the eliminated levels' sums, added to each dense level they meet
};

// The model with the factor of more levels ("sparse", eliminated first) and the other ("dense").
// Scores are centred and scaled, which leaves the ratios unchanged.
struct TProblem
{
    int64_t Dense = 0;
    double N = 0.0;
    double SumY = 0.0;
    double SumY2 = 0.0;
    TVector DenseCount;
    TVector DenseSum;
    bool Grouped = true;
    std::vector<TGroup> Groups;
    // Without groups: the eliminated levels themselves.
    std::vector<int64_t> Start;
    std::vector<int32_t> Index;
    std::vector<double> LevelSum;
    const std::atomic<bool> *Cancel = nullptr;
    bool SparseIsCodings = true;
    int Evaluations = 0;
    bool Cancelled = false;
};

void CheckCancel(const std::atomic<bool> *cancel)
{
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed))
        throw TCalculationCancelled();
}

// The scores regrouped by the factor to eliminate, its levels' dense indices in rising order.
void ArrangeLevels(const TCrossedScores &scores, bool sparseIsCodings, TProblem &problem,
                   const std::vector<double> &y)
{
    if (sparseIsCodings) {
        problem.Start = scores.CodingStart;
        problem.Index = scores.Rater;
        problem.LevelSum.assign(static_cast<size_t>(scores.Codings), 0.0);
        for (int32_t i = 0; i < scores.Codings; ++i)
            for (int64_t j = scores.CodingStart[static_cast<size_t>(i)];
                 j < scores.CodingStart[static_cast<size_t>(i) + 1]; ++j)
                problem.LevelSum[static_cast<size_t>(i)] += y[static_cast<size_t>(j)];
        return;
    }
    const auto raters = static_cast<size_t>(scores.Raters);
    problem.Start.assign(raters + 1, 0);
    for (const int32_t r : scores.Rater)
        ++problem.Start[static_cast<size_t>(r) + 1];
    for (size_t r = 0; r < raters; ++r)
        problem.Start[r + 1] += problem.Start[r];
    std::vector<int64_t> next(problem.Start.begin(), problem.Start.end() - 1);
    problem.Index.assign(scores.Rater.size(), 0);
    problem.LevelSum.assign(raters, 0.0);
    for (int32_t i = 0; i < scores.Codings; ++i) {
        for (int64_t j = scores.CodingStart[static_cast<size_t>(i)];
             j < scores.CodingStart[static_cast<size_t>(i) + 1]; ++j) {
            const auto r = static_cast<size_t>(scores.Rater[static_cast<size_t>(j)]);
            problem.Index[static_cast<size_t>(next[r]++)] = i;
            problem.LevelSum[r] += y[static_cast<size_t>(j)];
        }
    }
}

void AddPairs(double *pairs, int64_t dense, const int32_t *index, int64_t count, double weight)
{
    for (int64_t p = 0; p < count; ++p) {
        double *column = pairs + static_cast<int64_t>(index[p]) * dense;
        for (int64_t q = 0; q <= p; ++q)
            column[index[q]] += weight;
    }
}

void BuildGroups(TProblem &problem)
{
    const size_t levels = problem.LevelSum.size();
    std::vector<int32_t> groupOfSize(static_cast<size_t>(problem.Dense) + 1, -1);
    int64_t groups = 0;
    for (size_t i = 0; i < levels; ++i) {
        const int64_t size = problem.Start[i + 1] - problem.Start[i];
        if (groupOfSize[static_cast<size_t>(size)] < 0)
            groupOfSize[static_cast<size_t>(size)] = static_cast<int32_t>(groups++);
    }
    problem.Grouped = groups * problem.Dense * problem.Dense <= GroupBudget;
    if (!problem.Grouped)
        return;
    problem.Groups.resize(static_cast<size_t>(groups));
    for (TGroup &group : problem.Groups) {
        group.Pairs = TMatrix::Zero(problem.Dense, problem.Dense);
        group.Levels = TVector::Zero(problem.Dense);
        group.Sums = TVector::Zero(problem.Dense);
    }
    for (size_t i = 0; i < levels; ++i) {
        if (i % 1024 == 0)
            CheckCancel(problem.Cancel);
        const int64_t from = problem.Start[i];
        const int64_t size = problem.Start[i + 1] - from;
        TGroup &group = problem.Groups[static_cast<size_t>(groupOfSize[static_cast<size_t>(size)])];
        const double sum = problem.LevelSum[i];
        group.Size = static_cast<double>(size);
        group.Count += 1.0;
        group.SumY += sum;
        group.SumY2 += sum * sum;
        const int32_t *index = problem.Index.data() + from;
        AddPairs(group.Pairs.data(), problem.Dense, index, size, 1.0);
        for (int64_t p = 0; p < size; ++p) {
            group.Levels[index[p]] += 1.0;
            group.Sums[index[p]] += sum;
        }
    }
}

// The penalised system after eliminating the sparse factor: the upper triangle of the dense
// levels and the intercept, its right-hand side, and what the elimination took from the
// penalised residual and the log-determinant.
struct TReduced
{
    TMatrix System;
    TVector Rhs;
    double Taken = 0.0;
    double LogDetSparse = 0.0;
};

void Reduce(const TProblem &problem, double ts, double td, TReduced &reduced)
{
    const int64_t b = problem.Dense;
    TMatrix &s = reduced.System;
    TVector &rhs = reduced.Rhs;
    s.setZero(b + 1, b + 1);
    rhs.resize(b + 1);
    for (int64_t j = 0; j < b; ++j) {
        s(j, j) = td * td * problem.DenseCount[j] + 1.0;
        s(j, b) = td * problem.DenseCount[j];
        rhs[j] = td * problem.DenseSum[j];
    }
    s(b, b) = problem.N;
    rhs[b] = problem.SumY;
    const double ts2 = ts * ts;
    double taken = 0.0;
    double logDet = 0.0;
    if (problem.Grouped) {
        for (const TGroup &group : problem.Groups) {
            const double w = 1.0 / (ts2 * group.Size + 1.0);
            logDet += group.Count * std::log1p(ts2 * group.Size);
            s.topLeftCorner(b, b).triangularView<Eigen::Upper>() -=
                (ts2 * td * td * w) * group.Pairs;
            s.col(b).head(b) -= (ts2 * td * w * group.Size) * group.Levels;
            s(b, b) -= ts2 * w * group.Size * group.Size * group.Count;
            rhs.head(b) -= (ts2 * td * w) * group.Sums;
            rhs[b] -= ts2 * w * group.Size * group.SumY;
            taken += ts2 * w * group.SumY2;
        }
    } else {
        for (size_t i = 0; i + 1 < problem.Start.size(); ++i) {
            const int64_t from = problem.Start[i];
            const int64_t size = problem.Start[i + 1] - from;
            const double n = static_cast<double>(size);
            const double sum = problem.LevelSum[i];
            const double w = 1.0 / (ts2 * n + 1.0);
            logDet += std::log1p(ts2 * n);
            const int32_t *index = problem.Index.data() + from;
            AddPairs(s.data(), b + 1, index, size, -ts2 * td * td * w);
            for (int64_t p = 0; p < size; ++p) {
                s(index[p], b) -= ts2 * td * w * n;
                rhs[index[p]] -= ts2 * td * w * sum;
            }
            s(b, b) -= ts2 * w * n * n;
            rhs[b] -= ts2 * w * n * sum;
            taken += ts2 * w * sum * sum;
        }
    }
    reduced.Taken = taken;
    reduced.LogDetSparse = logDet;
}

struct TEvaluation
{
    double Criterion = std::numeric_limits<double>::infinity();
    double Residual = 0.0; // penalised residual sum of squares
    double Intercept = 0.0;
};

TEvaluation Evaluate(const TProblem &problem, double ts, double td)
{
    TReduced reduced;
    Reduce(problem, ts, td, reduced);
    const Eigen::LLT<TMatrix, Eigen::Upper> cholesky(reduced.System);
    TEvaluation result;
    if (cholesky.info() != Eigen::Success)
        return result;
    const auto upper = cholesky.matrixU();
    const TVector z = upper.transpose().solve(reduced.Rhs);
    double logDet = reduced.LogDetSparse;
    for (Eigen::Index j = 0; j < reduced.System.rows(); ++j)
        logDet += 2.0 * std::log(cholesky.matrixLLT()(j, j));
    const double residual = problem.SumY2 - reduced.Taken - z.squaredNorm();
    const double df = problem.N - 1.0;
    // An exact fit leaves nothing but rounding noise; the criterion then falls without bound.
    const double r2 = std::max(residual, problem.SumY2 * 1e-300);
    result.Criterion = logDet + df * (1.0 + std::log(2.0 * std::numbers::pi * r2 / df));
    result.Residual = r2;
    result.Intercept = upper.solve(z)[reduced.System.rows() - 1];
    return result;
}

double Objective(unsigned, const double *x, double *, void *data)
{
    auto &problem = *static_cast<TProblem *>(data);
    ++problem.Evaluations;
    if (problem.Cancel != nullptr && problem.Cancel->load(std::memory_order_relaxed)) {
        problem.Cancelled = true;
        return std::numeric_limits<double>::quiet_NaN(); // NaN makes NLopt stop at once
    }
    const double criterion = Evaluate(problem, x[0], x[1]).Criterion;
    return std::isfinite(criterion) ? criterion : std::numeric_limits<double>::max();
}

TRemlFailure CheckDesign(const TCrossedScores &scores)
{
    if (scores.Raters < 2)
        return TRemlFailure::rf_OneRater;
    int32_t paired = 0;
    for (int32_t i = 0; i < scores.Codings && paired < 2; ++i)
        paired += scores.CodingStart[static_cast<size_t>(i) + 1] -
                      scores.CodingStart[static_cast<size_t>(i)] >=
                  2;
    if (paired == 0)
        return TRemlFailure::rf_OneScorePerCoding;
    if (paired == 1)
        return TRemlFailure::rf_TooFewPairedCodings;
    if (std::min(scores.Codings, scores.Raters) > MaxDenseLevels)
        return TRemlFailure::rf_TooLarge;
    return TRemlFailure::rf_None;
}

} // namespace

TRemlFit FitCrossedReml(const TCrossedScores &scores, const std::atomic<bool> *cancel)
{
    TRemlFit fit;
    fit.Failure = CheckDesign(scores);
    if (fit.Failure != TRemlFailure::rf_None)
        return fit;

    // Centre and scale: the ratios stay, the arithmetic keeps its digits whatever the offset.
    const auto count = static_cast<size_t>(scores.Count());
    double mean = 0.0;
    for (const double x : scores.Score)
        mean += x;
    mean /= static_cast<double>(count);
    double spread = 0.0;
    for (const double x : scores.Score)
        spread += (x - mean) * (x - mean);
    if (spread == 0.0) {
        fit.Intercept = mean; // all scores equal: no variance anywhere
        return fit;
    }
    const double scale = std::sqrt(spread / static_cast<double>(count));
    std::vector<double> y(count);
    for (size_t j = 0; j < count; ++j)
        y[j] = (scores.Score[j] - mean) / scale;

    TProblem problem;
    problem.Cancel = cancel;
    problem.SparseIsCodings = scores.Codings >= scores.Raters;
    problem.Dense = problem.SparseIsCodings ? scores.Raters : scores.Codings;
    problem.N = static_cast<double>(count);
    for (const double x : y) {
        problem.SumY += x;
        problem.SumY2 += x * x;
    }
    problem.DenseCount = TVector::Zero(problem.Dense);
    problem.DenseSum = TVector::Zero(problem.Dense);
    for (int32_t i = 0; i < scores.Codings; ++i) {
        for (int64_t j = scores.CodingStart[static_cast<size_t>(i)];
             j < scores.CodingStart[static_cast<size_t>(i) + 1]; ++j) {
            const int64_t level =
                problem.SparseIsCodings ? scores.Rater[static_cast<size_t>(j)] : i;
            problem.DenseCount[level] += 1.0;
            problem.DenseSum[level] += y[static_cast<size_t>(j)];
        }
    }
    ArrangeLevels(scores, problem.SparseIsCodings, problem, y);
    CheckCancel(cancel);
    BuildGroups(problem);

    nlopt_opt optimiser = nlopt_create(NLOPT_LN_BOBYQA, 2);
    const double lower[2] = {0.0, 0.0};
    const double upper[2] = {UpperRatio, UpperRatio};
    const double step[2] = {StartStep, StartStep};
    nlopt_set_lower_bounds(optimiser, lower);
    nlopt_set_upper_bounds(optimiser, upper);
    nlopt_set_initial_step(optimiser, step);
    nlopt_set_xtol_abs1(optimiser, RatioTolerance);
    nlopt_set_xtol_rel(optimiser, RatioTolerance);
    nlopt_set_maxeval(optimiser, MaxEvaluations);
    nlopt_set_min_objective(optimiser, Objective, &problem);
    double x[2] = {StartRatio, StartRatio};
    double best = 0.0;
    const nlopt_result status = nlopt_optimize(optimiser, x, &best);
    nlopt_destroy(optimiser);
    if (problem.Cancelled)
        throw TCalculationCancelled();
    fit.Evaluations = problem.Evaluations;
    const TEvaluation at = Evaluate(problem, x[0], x[1]);
    if (status < 0 || !std::isfinite(at.Criterion)) {
        fit.Failure = TRemlFailure::rf_NotConverged;
        return fit;
    }
    const double sigma2 = at.Residual / (problem.N - 1.0) * scale * scale;
    const double ts = problem.SparseIsCodings ? x[0] : x[1];
    const double td = problem.SparseIsCodings ? x[1] : x[0];
    fit.Components = {ts * ts * sigma2, td * td * sigma2, sigma2};
    // The criterion of the scores as given: scaling moves it by (N - 1) log(scale^2).
    fit.Criterion = at.Criterion + (problem.N - 1.0) * std::log(scale * scale);
    fit.Intercept = mean + scale * at.Intercept;
    return fit;
}
