// Agreement for categories against the ICC details on the same table. Each benchmark times both
// alternately, iteration by iteration, and keeps the fastest time of each; ratio is agreement
// time / details time, and bootstrap_cpu_ms the processor time the alphas' 1,000 bootstrap
// samples of the codings add.
//   A 100,000 x 10 table of 5 categories; the goal is every measure, the bootstrap included, in
//   under 0.2 s (goal_met is 1 when the agreement took less, cpu_goal_met when the processor
//   time it used was less).
//   A 10,000 x 10 table of 1,000 categories, the most the measures accept: the cost of the
//   category-by-category sums, among them the ratio alpha's expected disagreement per sample.
//   The 100,000 x 10 table with 20% of its scores missing against the same table whole: every
//   measure then reads every coding with a score and once more the complete codings alone; the
//   goal is under 0.5 s of processor time, the bootstrap included. Once more with quadratic
//   weights chosen, which every weighted coefficient adds its figure for, within the same goal.

#include "AgreementStatistics.h"
#include "BenchRandom.h"
#include "ICCStatistics.h"
#include "QV_ICCCalculationUnit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

namespace {

constexpr int Rounds = 10;
constexpr double GoalSeconds = 0.2;
constexpr double GapsGoalSeconds = 0.5;
constexpr int32_t BenchRaters = 10;

// The fastest of the timed calls, by the clock and by the processor time this process used:
// on a machine shared with other work the second shows what the computation itself costs.
class TFastest
{
public:
    template<class TFunction> void Time(TFunction &&function)
    {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        function();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        FSeconds = std::min(FSeconds, elapsed.count());
        FCpuSeconds =
            std::min(FCpuSeconds, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    }
    double Seconds() const { return FSeconds; }
    double CpuSeconds() const { return FCpuSeconds; }

private:
    double FSeconds = std::numeric_limits<double>::infinity();
    double FCpuSeconds = std::numeric_limits<double>::infinity();
};

// Each coding has a true category that a rater gives 7 times in 10, otherwise any category; a
// share of the scores, drawn at random, is missing.
void FillCategories(TICCCalculation &table, int32_t raters, int32_t codings, int32_t categories,
                    double missing = 0.0)
{
    table.InitTable(raters, codings);
    TBenchRandom source;
    std::vector<int32_t> truth(static_cast<std::size_t>(codings));
    for (int32_t &category : truth)
        category = static_cast<int32_t>(source.Next() % static_cast<uint64_t>(categories));
    table.RaterList.assign(static_cast<std::size_t>(raters),
                           std::vector<double>(static_cast<std::size_t>(codings)));
    for (std::vector<double> &column : table.RaterList) {
        for (std::size_t i = 0; i < column.size(); ++i) {
            const bool agrees = source.Next() % 10 < 7;
            column[i] =
                1.0 +
                (agrees ? truth[i]
                        : static_cast<int32_t>(source.Next() % static_cast<uint64_t>(categories)));
        }
    }
    const auto drop = static_cast<uint64_t>(missing * 1000.0);
    for (std::vector<double> &column : table.RaterList)
        for (double &score : column)
            if (source.Next() % 1000 < drop)
                score = MissingValue;
}

void AgreementVsDetails(benchmark::State &state, int32_t codings, int32_t categories)
{
    TICCCalculation table;
    FillCategories(table, BenchRaters, codings, categories);
    TAgreementOptions withoutBootstrap;
    withoutBootstrap.BootstrapReplicates = 0;
    TFastest agreement;
    TFastest estimates;
    TFastest details;
    double alpha = 0.0;
    for (auto _ : state) {
        agreement.Time([&] {
            const TAgreementStatistics statistics = ComputeAgreementStatistics(table);
            alpha = statistics.Alpha(TKrippendorffMetric::km_Nominal).Lower.Value;
        });
        estimates.Time(
            [&] { benchmark::DoNotOptimize(ComputeAgreementStatistics(table, withoutBootstrap)); });
        details.Time([&] { benchmark::DoNotOptimize(ComputeICCStatistics(table)); });
    }
    benchmark::DoNotOptimize(alpha);
    state.counters["agreement_ms"] = agreement.Seconds() * 1e3;
    state.counters["agreement_cpu_ms"] = agreement.CpuSeconds() * 1e3;
    state.counters["bootstrap_cpu_ms"] = (agreement.CpuSeconds() - estimates.CpuSeconds()) * 1e3;
    state.counters["details_ms"] = details.Seconds() * 1e3;
    state.counters["ratio"] = agreement.Seconds() / details.Seconds();
    state.counters["goal_met"] = agreement.Seconds() < GoalSeconds ? 1.0 : 0.0;
    state.counters["cpu_goal_met"] = agreement.CpuSeconds() < GoalSeconds ? 1.0 : 0.0;
}

void WithGaps(benchmark::State &state, const TAgreementOptions &options)
{
    TICCCalculation gaps;
    TICCCalculation whole;
    FillCategories(gaps, BenchRaters, 100000, 5, 0.2);
    FillCategories(whole, BenchRaters, 100000, 5);
    TAgreementOptions withoutBootstrap = options;
    withoutBootstrap.BootstrapReplicates = 0;
    TFastest agreement;
    TFastest estimates;
    TFastest baseline;
    double kappa = 0.0;
    for (auto _ : state) {
        agreement.Time([&] {
            const TAgreementStatistics statistics = ComputeAgreementStatistics(gaps, options);
            kappa = statistics.FleissKappa.Lower.Value + statistics.Listwise->GwetAC1.Upper.Value;
        });
        estimates.Time(
            [&] { benchmark::DoNotOptimize(ComputeAgreementStatistics(gaps, withoutBootstrap)); });
        baseline.Time(
            [&] { benchmark::DoNotOptimize(ComputeAgreementStatistics(whole, options)); });
    }
    benchmark::DoNotOptimize(kappa);
    state.counters["agreement_ms"] = agreement.Seconds() * 1e3;
    state.counters["agreement_cpu_ms"] = agreement.CpuSeconds() * 1e3;
    state.counters["bootstrap_cpu_ms"] = (agreement.CpuSeconds() - estimates.CpuSeconds()) * 1e3;
    state.counters["whole_cpu_ms"] = baseline.CpuSeconds() * 1e3;
    state.counters["ratio"] = agreement.CpuSeconds() / baseline.CpuSeconds();
    state.counters["cpu_goal_met"] = agreement.CpuSeconds() < GapsGoalSeconds ? 1.0 : 0.0;
}

void FiveCategoriesWithGaps(benchmark::State &state)
{
    WithGaps(state, {});
}

void FiveCategoriesWithGapsWeighted(benchmark::State &state)
{
    TAgreementOptions quadratic;
    quadratic.Weights = TWeightKind::wk_Quadratic;
    WithGaps(state, quadratic);
}

void FiveCategories(benchmark::State &state)
{
    AgreementVsDetails(state, 100000, 5);
}

void ThousandCategories(benchmark::State &state)
{
    AgreementVsDetails(state, 10000, 1000);
}

BENCHMARK(FiveCategories)->Iterations(Rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(ThousandCategories)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FiveCategoriesWithGaps)->Iterations(Rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(FiveCategoriesWithGapsWeighted)->Iterations(Rounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
