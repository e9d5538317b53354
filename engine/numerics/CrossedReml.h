#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

// The scores present in a two-way crossed design, coding by coding: coding i holds the pairs
// (Rater[j], Score[j]) for j in [CodingStart[i], CodingStart[i + 1]). Every coding and every
// rater is expected to have at least one score.
struct TCrossedScores
{
    int32_t Codings = 0;
    int32_t Raters = 0;
    std::vector<int64_t> CodingStart{0};
    std::vector<int32_t> Rater;
    std::vector<double> Score;

    int64_t Count() const { return static_cast<int64_t>(Score.size()); }
    // Appends a coding with the scores given; raters must lie in [0, Raters).
    void AddCoding(const std::vector<std::pair<int32_t, double>> &scores);
};

// How ICCs were found: the two-way ANOVA of a complete table (or of what is left once empty
// codings and raters are set aside), or REML where scores are missing.
enum class TICCMethod
{
    im_Anova,
    im_Reml
};

// Variances of score = mean + coding + rater + error; never negative.
struct TVarianceComponents
{
    double Codings = 0.0;
    double Raters = 0.0;
    double Error = 0.0;

    double Total() const { return Codings + Raters + Error; }
};

enum class TRemlFailure
{
    rf_None,
    rf_OneRater,            // only one rater takes part
    rf_OneScorePerCoding,   // no coding has two scores
    rf_TooFewPairedCodings, // only one coding has two scores
    rf_TooLarge,            // both raters and codings too many for the dense block
    rf_NotConverged,        // the optimiser stopped without a usable fit
};

struct TRemlFit
{
    TRemlFailure Failure = TRemlFailure::rf_None;
    TVarianceComponents Components;
    double Intercept = 0.0;
    double Criterion = 0.0; // -2 times the restricted log-likelihood
    int Evaluations = 0;
};

// Thrown when the flag passed to a computation is raised while it runs.
class TCalculationCancelled
{
};

// Fits the crossed random-effects model by REML, profiled over the two ratios of the random
// effects' standard deviations to the error's, as lme4 does (Bates et al. 2015, JSS 67(1)):
// BOBYQA over the ratios, each step a Cholesky factorisation in which the factor with more levels
// is eliminated first. Throws TCalculationCancelled when *cancel turns true.
TRemlFit FitCrossedReml(const TCrossedScores &scores, const std::atomic<bool> *cancel = nullptr);
