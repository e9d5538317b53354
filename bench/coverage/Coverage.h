#pragma once

// The coverage harness's simulation: studies drawn from populations with known values, the
// engine's intervals computed through its public functions, and per interval and cell the share
// of studies whose interval holds the true value. Shared by raterix_coverage and CoverageTest.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TCoverageFamily
{
    cf_ICC,
    cf_Categorical
};

// score = mean + coding + rater + error, each drawn from a normal with these variances.
struct TICCPopulation
{
    const char *Name = "";
    double Codings = 1.0;
    double Raters = 0.0;
    double Error = 1.0;
};

// Each coding has a true category drawn with the prevalences; each rater reports it with
// probability Accuracy, else a category drawn with the prevalences again.
struct TCategoricalPopulation
{
    int32_t Categories = 2;
    bool Skewed = false; // prevalences halving from one category to the next, else even
    double Accuracy = 0.7;

    std::vector<double> Prevalences() const;
};

struct TCoverageCell
{
    TCoverageFamily Family = TCoverageFamily::cf_ICC;
    int32_t Codings = 50;
    int32_t Raters = 3;
    double Missing = 0.0; // the share of scores missing completely at random
    TICCPopulation ICC;
    TCategoricalPopulation Categorical;

    // "icc raters=error n=50 k=3 missing=0%": what --cell filters on, token by token.
    std::vector<std::string> Tokens() const;
    std::string Name() const;
};

// Every cell of the default run: ICC populations with and without rater variance, categorical
// ones with 2 to 5 even or skewed categories; 20, 50 and 200 codings; 2, 3 and 5 raters; no or
// 20% of the scores missing.
std::vector<TCoverageCell> DefaultCells();

// A filter of tokens separated by commas or spaces; a cell matches when it has every token.
bool CellMatches(const TCoverageCell &cell, const std::string &filter);

// One interval's count in one cell.
struct TCoverageResult
{
    std::string Interval;
    std::string Cell;
    std::optional<double> Truth; // none where it differs from study to study
    int32_t Studies = 0;
    int32_t Defined = 0;    // studies in which both bounds were defined
    int32_t Held = 0;       // of those, studies whose interval held the true value
    double MeanWidth = 0.0; // of the defined intervals: coverage alone rewards the widest

    double Coverage() const;       // percent of Defined; NaN without any
    bool OutsideTolerance() const; // below 93.5% or above 96.5%
};

inline constexpr double CoverageLevel = 0.95;
inline constexpr double CoverageLowest = 93.5;
inline constexpr double CoverageHighest = 96.5;
// Categorical truths: the estimators on one sample this large of the same population.
inline constexpr int32_t TruthCodings = 1000000;

// Studies are seeded from the cell's name and their number, so a cell gives the same counts
// alone or among others, and on any number of threads. Intervals defined in no study are left
// out.
std::vector<TCoverageResult> RunCell(const TCoverageCell &cell, int32_t studies,
                                     int32_t threads = 1);

// The generalized confidence interval of ICC(A,1) and ICC(A,k) from generalized pivotal
// quantities (Weerahandi 1993; Ionan et al. 2014) on the same mean squares and df as the
// engine's forms: draws of t_i = df_i MS_i / chi-square(df_i), the ratio's quantiles.
struct TGeneralizedBounds
{
    double SingleLower = 0.0;
    double SingleUpper = 0.0;
    double AverageLower = 0.0;
    double AverageUpper = 0.0;
};
inline constexpr int32_t GeneralizedDraws = 5000;
TGeneralizedBounds GeneralizedBounds(double msc, double msr, double mse, double n, double k,
                                     uint64_t seed, int32_t draws = GeneralizedDraws);

// A plain-text table with aligned columns, or a Markdown one.
std::string FormatCoverage(const std::vector<TCoverageResult> &results, bool markdown);
// What the table's truths are, one line each.
std::vector<std::string> CoverageNotes();
