#include "Coverage.h"

#include "AgreementStatistics.h"
#include "ICCPlotData.h"
#include "ICCStatistics.h"
#include "QV_ICCCalculationUnit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace {

using TRandom = std::mt19937_64;

// Scores sit far from 0, as real ones do; the shift leaves every ICC unchanged.
constexpr double Mean = 10.0;

// SplitMix64's finaliser: a cell's seed and a study's number into an independent stream.
uint64_t Mix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// FNV-1a, so that a cell's seed follows from its name alone.
uint64_t NameSeed(const std::string &name)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

uint64_t StudySeed(uint64_t cellSeed, int32_t study)
{
    return Mix(cellSeed ^ Mix(static_cast<uint64_t>(study)));
}

struct TTally
{
    int32_t Defined = 0;
    int32_t Held = 0;
    double Width = 0.0;
};

void Count(TTally &tally, bool defined, double lower, double upper, double truth)
{
    if (!defined)
        return;
    ++tally.Defined;
    tally.Width += upper - lower;
    if (lower <= truth && truth <= upper)
        ++tally.Held;
}

using TTallies = std::vector<TTally>;
using TTruths = std::vector<std::optional<double>>;

// The ICC family's intervals: the six forms as the engine reports them, then the candidates.
enum TICCIntervalIndex : std::size_t
{
    ii_McGrawWongSingle = 6,
    ii_McGrawWongAverage,
    ii_GeneralizedSingle,
    ii_GeneralizedAverage,
    ii_BlandAltmanBias,
    ii_BlandAltmanLower,
    ii_BlandAltmanUpper,
    ii_Count
};

const std::vector<std::string> ICCIntervalNames{
    "ICC(1)",
    "ICC(k)",
    "ICC(A,1)",
    "ICC(A,k)",
    "ICC(C,1)",
    "ICC(C,k)",
    "ICC(A,1) McGraw & Wong",
    "ICC(A,k) McGraw & Wong",
    "ICC(A,1) GCI",
    "ICC(A,k) GCI",
    "Bland-Altman bias",
    "Bland-Altman lower limit",
    "Bland-Altman upper limit",
};

const std::vector<std::string> CategoricalIntervalNames{
    "Percent agreement",
    "Cohen's kappa",
    "Cohen's kappa, linear",
    "Cohen's kappa, quadratic",
    "Fleiss' kappa",
    "Krippendorff's alpha, nominal",
    "Krippendorff's alpha, ordinal",
    "Krippendorff's alpha, interval",
    "Krippendorff's alpha, ratio",
    "Gwet's AC1",
    "Gwet's AC2, linear",
    "Gwet's AC2, quadratic",
    "Percent agreement, pairs of raters",
    "Conger's kappa",
    "Light's kappa",
    "Brennan-Prediger",
    "Percent agreement, pairs of raters, ordinal weights",
    "Cohen's kappa, ordinal weights",
    "Fleiss' kappa, ordinal weights",
    "Conger's kappa, ordinal weights",
    "Brennan-Prediger, ordinal weights",
    "Gwet's AC2, ordinal weights",
};

// The chosen weights whose figures are counted beside the fixed ones: by rank, as the categories
// 1 to q are, but neither of the fixed linear and quadratic weights.
TAgreementOptions WithChosenWeights()
{
    TAgreementOptions options;
    options.Weights = TWeightKind::wk_Ordinal;
    return options;
}

// Population values in the order of ICCFormKinds; ICC(1) and ICC(k) take ICC(A,1)'s and
// ICC(A,k)'s, their values under the two-way model.
TTruths ICCTruths(const TICCPopulation &p, double k)
{
    const double a1 = p.Codings / (p.Codings + p.Raters + p.Error);
    const double ak = k * p.Codings / (k * p.Codings + p.Raters + p.Error);
    const double c1 = p.Codings / (p.Codings + p.Error);
    const double ck = k * p.Codings / (k * p.Codings + p.Error);
    TTruths truths{a1, ak, a1, ak, c1, ck, a1, ak, a1, ak};
    truths.resize(ii_Count); // Bland and Altman's depend on the raters drawn
    return truths;
}

// Returns rater 1's effect minus rater 2's.
double DrawICCTable(const TCoverageCell &cell, TRandom &random, TICCCalculation &table)
{
    std::normal_distribution<double> standard;
    std::bernoulli_distribution missing(cell.Missing);
    const TICCPopulation &p = cell.ICC;
    table.InitTable(cell.Raters, cell.Codings);
    std::vector<double> raters(static_cast<std::size_t>(cell.Raters));
    for (double &effect : raters)
        effect = std::sqrt(p.Raters) * standard(random);
    for (int32_t i = 0; i < cell.Codings; ++i) {
        const double coding = std::sqrt(p.Codings) * standard(random);
        for (int32_t r = 0; r < cell.Raters; ++r) {
            const double score = Mean + coding + raters[static_cast<std::size_t>(r)] +
                                 std::sqrt(p.Error) * standard(random);
            if (!missing(random))
                table.SetEventData(r, i, score);
        }
    }
    return raters[0] - raters[1];
}

void CountBounds(TTally &tally, const TICCValue &lower, const TICCValue &upper,
                 const std::optional<double> &truth)
{
    Count(tally, lower.Defined && upper.Defined, lower.Value, upper.Value, *truth);
}

void RunICCStudy(const TCoverageCell &cell, uint64_t seed, const TTruths &truths, TTallies &tallies)
{
    TRandom random(seed);
    TICCCalculation table;
    const double raterDifference = DrawICCTable(cell, random, table);
    const TICCAnalysis analysis = ComputeICCAnalysis(table, CoverageLevel);
    const TICCStatistics &s = analysis.Main;
    for (std::size_t f = 0; f < ICCFormKinds.size(); ++f)
        CountBounds(tallies[f], s.Forms[f].Lower, s.Forms[f].Upper, truths[f]);
    CountBounds(tallies[ii_McGrawWongSingle], s.McGrawWongA1.Lower, s.McGrawWongA1.Upper,
                truths[ii_McGrawWongSingle]);
    CountBounds(tallies[ii_McGrawWongAverage], s.McGrawWongAk.Lower, s.McGrawWongAk.Upper,
                truths[ii_McGrawWongAverage]);
    if (s.Form(TICCFormKind::fk_ICCA1).Estimate.Defined && s.ErrorRow.MS > 0.0) {
        const TGeneralizedBounds g = GeneralizedBounds(
            s.CodingsRow.MS, s.RatersRow.MS, s.ErrorRow.MS, s.Codings, s.Raters, Mix(seed + 1));
        Count(tallies[ii_GeneralizedSingle], true, g.SingleLower, g.SingleUpper,
              *truths[ii_GeneralizedSingle]);
        Count(tallies[ii_GeneralizedAverage], std::isfinite(g.AverageLower), g.AverageLower,
              g.AverageUpper, *truths[ii_GeneralizedAverage]);
    }
    const TBlandAltman plot = BuildBlandAltman(table, 0, 1, CoverageLevel, 0);
    if (plot.Defined) {
        const double limit = plot.Z * std::sqrt(2.0 * cell.ICC.Error);
        Count(tallies[ii_BlandAltmanBias], true, plot.Bias.Lower, plot.Bias.Upper, raterDifference);
        Count(tallies[ii_BlandAltmanLower], true, plot.LowerLimit.Lower, plot.LowerLimit.Upper,
              raterDifference - limit);
        Count(tallies[ii_BlandAltmanUpper], true, plot.UpperLimit.Lower, plot.UpperLimit.Upper,
              raterDifference + limit);
    }
}

void DrawCategoricalTable(const TCoverageCell &cell, int32_t codings, TRandom &random,
                          TICCCalculation &table)
{
    const std::vector<double> prevalences = cell.Categorical.Prevalences();
    std::discrete_distribution<int32_t> category(prevalences.begin(), prevalences.end());
    std::bernoulli_distribution correct(cell.Categorical.Accuracy);
    std::bernoulli_distribution missing(cell.Missing);
    table.InitTable(cell.Raters, codings);
    for (int32_t i = 0; i < codings; ++i) {
        const int32_t truth = category(random);
        for (int32_t r = 0; r < cell.Raters; ++r) {
            const int32_t reported = correct(random) ? truth : category(random);
            if (!missing(random))
                table.SetEventData(r, i, reported + 1);
        }
    }
}

std::vector<const TAgreementFigure *> Figures(const TAgreementStatistics &s)
{
    return {&s.PercentAgreement,
            &s.CohenKappa[0],
            &s.CohenKappa[1],
            &s.CohenKappa[2],
            &s.FleissKappa,
            &s.KrippendorffAlpha[0],
            &s.KrippendorffAlpha[1],
            &s.KrippendorffAlpha[2],
            &s.KrippendorffAlpha[3],
            &s.GwetAC1,
            &s.GwetAC2[0],
            &s.GwetAC2[1],
            &s.PairwisePercentAgreement,
            &s.CongerKappa,
            &s.LightKappa,
            &s.BrennanPrediger,
            &s.Weighted->PairwisePercentAgreement,
            &s.Weighted->CohenKappa,
            &s.Weighted->FleissKappa,
            &s.Weighted->CongerKappa,
            &s.Weighted->BrennanPrediger,
            &s.Weighted->GwetAC2};
}

// What a truth depends on: not the number of codings.
std::string TruthKey(const TCoverageCell &cell)
{
    TCoverageCell key = cell;
    key.Codings = TruthCodings;
    return key.Name();
}

TTruths ComputeCategoricalTruths(const TCoverageCell &cell)
{
    TRandom random(NameSeed("truth " + TruthKey(cell)));
    TICCCalculation table;
    DrawCategoricalTable(cell, TruthCodings, random, table);
    TAgreementOptions options = WithChosenWeights();
    options.BootstrapReplicates = 0; // estimates only
    const TAgreementStatistics s = ComputeAgreementStatistics(table, options);
    TTruths truths;
    for (const TAgreementFigure *figure : Figures(s)) {
        truths.push_back(figure->Estimate.Defined ? std::optional<double>(figure->Estimate.Value)
                                                  : std::nullopt);
    }
    return truths;
}

// Cells differing in their codings alone share one truth.
TTruths CategoricalTruths(const TCoverageCell &cell)
{
    static std::mutex guard;
    static std::map<std::string, TTruths> known;
    const std::string key = TruthKey(cell);
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto found = known.find(key); found != known.end())
            return found->second;
    }
    TTruths truths = ComputeCategoricalTruths(cell);
    const std::lock_guard<std::mutex> lock(guard);
    return known.emplace(key, std::move(truths)).first->second;
}

void RunCategoricalStudy(const TCoverageCell &cell, uint64_t seed, const TTruths &truths,
                         TTallies &tallies)
{
    TRandom random(seed);
    TICCCalculation table;
    DrawCategoricalTable(cell, cell.Codings, random, table);
    TAgreementOptions options = WithChosenWeights();
    options.Confidence = CoverageLevel;
    const TAgreementStatistics s = ComputeAgreementStatistics(table, options);
    const std::vector<const TAgreementFigure *> figures = Figures(s);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const TAgreementFigure &figure = *figures[i];
        if (truths[i])
            Count(tallies[i], figure.Lower.Defined && figure.Upper.Defined, figure.Lower.Value,
                  figure.Upper.Value, *truths[i]);
    }
}

// The type 7 quantile of sorted values.
double Quantile(const std::vector<double> &sorted, double p)
{
    const double position = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (position - std::floor(position)) * (sorted[above] - sorted[below]);
}

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

} // namespace

std::vector<double> TCategoricalPopulation::Prevalences() const
{
    std::vector<double> prevalences(static_cast<std::size_t>(Categories), 1.0);
    double weight = 1.0;
    for (double &p : prevalences) {
        p = Skewed ? weight : 1.0;
        weight /= 2.0;
    }
    double total = 0.0;
    for (const double p : prevalences)
        total += p;
    for (double &p : prevalences)
        p /= total;
    return prevalences;
}

std::vector<std::string> TCoverageCell::Tokens() const
{
    std::vector<std::string> tokens;
    if (Family == TCoverageFamily::cf_ICC) {
        tokens = {"icc", ICC.Name};
    } else {
        tokens = {"categorical", "c=" + std::to_string(Categorical.Categories),
                  Categorical.Skewed ? "skewed" : "even"};
    }
    tokens.push_back("n=" + std::to_string(Codings));
    tokens.push_back("k=" + std::to_string(Raters));
    tokens.push_back("missing=" + std::to_string(static_cast<int>(std::lround(Missing * 100))) +
                     "%");
    return tokens;
}

std::string TCoverageCell::Name() const
{
    std::string name;
    for (const std::string &token : Tokens())
        name += (name.empty() ? "" : " ") + token;
    return name;
}

std::vector<TCoverageCell> DefaultCells()
{
    // Rater variance as large as the error's, and none.
    const TICCPopulation populations[] = {{"raters=error", 1.0, 0.5, 0.5},
                                          {"raters=none", 1.0, 0.0, 0.5}};
    const int32_t codings[] = {20, 50, 200};
    const int32_t raters[] = {2, 3, 5};
    const double missing[] = {0.0, 0.2};
    std::vector<TCoverageCell> cells;
    for (const TICCPopulation &population : populations)
        for (const double share : missing)
            for (const int32_t k : raters)
                for (const int32_t n : codings) {
                    TCoverageCell cell;
                    cell.Family = TCoverageFamily::cf_ICC;
                    cell.ICC = population;
                    cell.Codings = n;
                    cell.Raters = k;
                    cell.Missing = share;
                    cells.push_back(cell);
                }
    for (int32_t categories = 2; categories <= 5; ++categories)
        for (const bool skewed : {false, true})
            for (const double share : missing)
                for (const int32_t k : raters)
                    for (const int32_t n : codings) {
                        TCoverageCell cell;
                        cell.Family = TCoverageFamily::cf_Categorical;
                        cell.Categorical.Categories = categories;
                        cell.Categorical.Skewed = skewed;
                        cell.Codings = n;
                        cell.Raters = k;
                        cell.Missing = share;
                        cells.push_back(cell);
                    }
    return cells;
}

bool CellMatches(const TCoverageCell &cell, const std::string &filter)
{
    const std::vector<std::string> tokens = cell.Tokens();
    std::string text = filter;
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (std::find(tokens.begin(), tokens.end(), word) == tokens.end())
            return false;
    }
    return true;
}

double TCoverageResult::Coverage() const
{
    if (Defined == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return 100.0 * Held / Defined;
}

bool TCoverageResult::OutsideTolerance() const
{
    const double coverage = Coverage();
    return coverage < CoverageLowest || coverage > CoverageHighest;
}

TGeneralizedBounds GeneralizedBounds(double msc, double msr, double mse, double n, double k,
                                     uint64_t seed, int32_t draws)
{
    TRandom random(seed);
    const double df1 = n - 1.0;
    const double df2 = k - 1.0;
    const double df3 = (n - 1.0) * (k - 1.0);
    std::chi_squared_distribution<double> chi1(df1);
    std::chi_squared_distribution<double> chi2(df2);
    std::chi_squared_distribution<double> chi3(df3);
    const double d = k - 1.0 - k / n;
    std::vector<double> ratios(static_cast<std::size_t>(draws));
    for (double &ratio : ratios) {
        const double t1 = df1 * msc / chi1(random);
        const double t2 = df2 * msr / chi2(random);
        const double t3 = df3 * mse / chi3(random);
        ratio = (t1 - t3) / (t1 + k / n * t2 + d * t3);
    }
    std::sort(ratios.begin(), ratios.end());
    const double alpha = 1.0 - CoverageLevel;
    TGeneralizedBounds bounds;
    bounds.SingleLower = Quantile(ratios, alpha / 2.0);
    bounds.SingleUpper = Quantile(ratios, 1.0 - alpha / 2.0);
    // The mean of k raters is monotone in the single ratio above -1/(k - 1); below, unbounded.
    const auto average = [k](double single) {
        const double denominator = 1.0 + (k - 1.0) * single;
        return denominator > 0.0 ? k * single / denominator
                                 : -std::numeric_limits<double>::infinity();
    };
    bounds.AverageLower = average(bounds.SingleLower);
    bounds.AverageUpper = average(bounds.SingleUpper);
    return bounds;
}

std::vector<TCoverageResult> RunCell(const TCoverageCell &cell, int32_t studies, int32_t threads)
{
    const bool icc = cell.Family == TCoverageFamily::cf_ICC;
    const std::vector<std::string> &names = icc ? ICCIntervalNames : CategoricalIntervalNames;
    const TTruths truths = icc ? ICCTruths(cell.ICC, cell.Raters) : CategoricalTruths(cell);
    const uint64_t cellSeed = NameSeed(cell.Name());
    threads = std::clamp(threads, 1, std::max(studies, 1));
    std::vector<TTallies> tallies(static_cast<std::size_t>(threads), TTallies(names.size()));
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(threads));
    const auto work = [&](int32_t thread) {
        const auto t = static_cast<std::size_t>(thread);
        try {
            for (int32_t study = thread; study < studies; study += threads) {
                const uint64_t seed = StudySeed(cellSeed, study);
                if (icc)
                    RunICCStudy(cell, seed, truths, tallies[t]);
                else
                    RunCategoricalStudy(cell, seed, truths, tallies[t]);
            }
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (int32_t thread = 1; thread < threads; ++thread)
        workers.emplace_back(work, thread);
    work(0);
    for (std::thread &worker : workers)
        worker.join();
    for (const std::exception_ptr &error : errors) {
        if (error)
            std::rethrow_exception(error);
    }

    std::vector<TCoverageResult> results;
    for (std::size_t i = 0; i < names.size(); ++i) {
        TCoverageResult result{names[i], cell.Name(), truths[i], studies, 0, 0, 0.0};
        double width = 0.0;
        for (const TTallies &part : tallies) {
            result.Defined += part[i].Defined;
            result.Held += part[i].Held;
            width += part[i].Width;
        }
        if (result.Defined == 0)
            continue;
        result.MeanWidth = width / result.Defined;
        results.push_back(result);
    }
    return results;
}

std::vector<std::string> CoverageNotes()
{
    return {
        "Coverage: the share of studies whose " + Fixed(CoverageLevel * 100.0, 0) +
            "% interval holds the true value; marked where it lies outside " +
            Fixed(CoverageLowest, 1) + "% to " + Fixed(CoverageHighest, 1) +
            "%. Studies: those in which the interval was defined; width: their mean width.",
        "ICC: score = mean + coding + rater + error (variances 1, 0.5 or none, 0.5); scores "
        "missing completely at random; with scores missing the engine's REML forms.",
        "ICC(1) and ICC(k): under the two-way model their population values are those of "
        "ICC(A,1) and ICC(A,k), which the one-way estimator misses where raters differ.",
        "ICC(A,1) and ICC(A,k): Raterix's interval (modified large-sample); McGraw & Wong and the "
        "generalized confidence interval (GCI, " +
            std::to_string(GeneralizedDraws) + " draws) on the same mean squares for comparison.",
        "Bland-Altman: raters 1 and 2 on the codings both scored; the true bias and limits are "
        "those of the two raters drawn, which differ from study to study.",
        "Categorical: each rater reports a coding's true category with probability 0.7, else a "
        "category drawn with the prevalences (even, or halving from one to the next); the true "
        "values are each estimator's on one sample of " +
            std::to_string(TruthCodings) + " codings of the same population and missing scores.",
    };
}

std::string FormatCoverage(const std::vector<TCoverageResult> &results, bool markdown)
{
    std::vector<std::vector<std::string>> rows{
        {"interval", "cell", "true", "studies", "width", "coverage %", "mark"}};
    for (const TCoverageResult &result : results) {
        const std::string mark = !result.OutsideTolerance()           ? ""
                                 : result.Coverage() < CoverageLowest ? "low"
                                                                      : "high";
        rows.push_back({result.Interval, result.Cell,
                        result.Truth ? Fixed(*result.Truth, 3) : "per study",
                        std::to_string(result.Defined), Fixed(result.MeanWidth, 3),
                        Fixed(result.Coverage(), 1), mark});
    }
    std::string text;
    if (markdown) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (const std::string &cell : rows[r])
                text += "| " + cell + " ";
            text += "|\n";
            if (r == 0)
                text += "|---|---|---:|---:|---:|---:|---|\n";
        }
        return text;
    }
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto &row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    for (const auto &row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const bool number = c >= 2 && c <= 5;
            const std::string pad(widths[c] - row[c].size(), ' ');
            line += number ? pad + row[c] : row[c] + pad;
            line += "  ";
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}
