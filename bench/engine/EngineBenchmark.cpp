// The engine against bare loops over the same data. Each benchmark times the engine and its
// baseline alternately, iteration by iteration, and keeps the fastest time of each, so that load
// from other processes shifts both alike; the ratio counter is engine time / baseline time.
//   DoCalculation on a full 10,000 x 10,000 table against one sequential sum over its cells.
//   PasteDataValues of 10 million fields against a bare std::from_chars loop over the same text;
//   throughput_vs_from_chars is the inverse ratio, bytes_per_cell the memory the pasted columns
//   hold per stored cell.
//   DoCalculation by REML on 2,000 x 50 and 20,000 x 200 tables with 30% of the scores missing,
//   against the ANOVA of the same tables complete; reml_ms is the figure to hold against lme4's
//   lmer on the same data (tools: about 1.35 s for the smaller table on the reference machine).

#include "BenchRandom.h"
#include "NumberFormat.h"
#include "QV_ICCCalculationUnit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t FullTableSize = 10000;
constexpr int32_t PasteRaters = 1000;
constexpr int32_t PasteCodings = 10000;
constexpr int Rounds = 12;

const TNumberFormat EnglishFormat{".", ","};
const TNumberFormat GermanFormat{",", "."};

// The fastest of the timed calls.
class TFastest
{
public:
    template<class TFunction> void Time(TFunction &&function)
    {
        const auto start = std::chrono::steady_clock::now();
        function();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        FSeconds = std::min(FSeconds, elapsed.count());
    }
    double Seconds() const { return FSeconds; }

private:
    double FSeconds = std::numeric_limits<double>::infinity();
};

void FillFullTable(TICCCalculation &table)
{
    table.InitTable(FullTableSize, FullTableSize);
    TBenchRandom source;
    table.RaterList.resize(FullTableSize);
    for (std::vector<double> &column : table.RaterList) {
        column.resize(FullTableSize);
        for (double &cell : column)
            cell = source.Score(1000, 100.0);
    }
}

double PlainSum(const TICCCalculation &table)
{
    double sum = 0.0;
    for (const std::vector<double> &column : table.RaterList) {
        for (const double cell : column)
            sum += cell;
    }
    return sum;
}

void DoCalculationVsPlainSum(benchmark::State &state)
{
    TICCCalculation table;
    FillFullTable(table);
    TFastest calculation;
    TFastest plainSum;
    for (auto _ : state) {
        calculation.Time([&] { table.DoCalculation(); });
        plainSum.Time([&] { benchmark::DoNotOptimize(PlainSum(table)); });
    }
    benchmark::DoNotOptimize(table.ICCNotAdjusted());
    const double cells = static_cast<double>(FullTableSize) * FullTableSize;
    state.counters["DoCalculation_ms"] = calculation.Seconds() * 1e3;
    state.counters["plain_sum_ms"] = plainSum.Seconds() * 1e3;
    state.counters["cells_per_s"] = cells / calculation.Seconds();
    state.counters["ratio"] = calculation.Seconds() / plainSum.Seconds();
}

std::string PasteText(const TNumberFormat &format)
{
    TBenchRandom source;
    std::string text;
    text.reserve(static_cast<size_t>(PasteRaters) * PasteCodings * 5);
    for (int32_t i = 0; i < PasteCodings; ++i) {
        for (int32_t r = 0; r < PasteRaters; ++r) {
            if (r > 0)
                text += '\t';
            AppendGeneral(text, source.Score(1000, 100.0), format);
        }
        text += "\r\n";
    }
    return text;
}

// The fastest reading of the same fields: no blanks, quotes or checks beyond what from_chars does.
double FromCharsLoop(const std::string &text)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    double sum = 0.0;
    while (p < end) {
        double value = 0.0;
        p = std::from_chars(p, end, value).ptr;
        sum += value;
        if (p < end && *p == '\t') {
            ++p;
            continue;
        }
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return sum;
}

double BytesPerStoredCell(const TICCCalculation &table)
{
    size_t bytes = table.RaterList.capacity() * sizeof(std::vector<double>);
    size_t cells = 0;
    for (const std::vector<double> &column : table.RaterList) {
        bytes += column.capacity() * sizeof(double);
        cells += column.size();
    }
    return static_cast<double>(bytes) / static_cast<double>(cells);
}

// Writes 10 million cells into fresh columns in the order a paste does, line by line: what
// storing alone costs when the system has to hand out new pages.
void FillFreshColumns()
{
    std::vector<std::vector<double>> columns(PasteRaters);
    for (std::vector<double> &column : columns)
        column.reserve(PasteCodings);
    for (int32_t i = 0; i < PasteCodings; ++i) {
        for (std::vector<double> &column : columns)
            column.push_back(i);
    }
    benchmark::DoNotOptimize(columns.back().back());
}

// A first paste goes into a new table and so into fresh memory; a repeated paste replaces a
// table of the same shape. fresh_store_ms is the storing alone into fresh memory.
void PasteVsFromChars(benchmark::State &state, const TNumberFormat &format, bool repeated)
{
    const std::string text = PasteText(format);
    // from_chars reads '.' only; its baseline reads the same values written with '.'.
    const std::string baselineText = &format == &EnglishFormat ? text : PasteText(EnglishFormat);
    TFastest paste;
    TFastest fromChars;
    TFastest freshStore;
    double bytesPerCell = 0.0;
    auto table = std::make_unique<TICCCalculation>();
    if (repeated)
        table->PasteDataValues(text, format);
    for (auto _ : state) {
        if (!repeated)
            table = std::make_unique<TICCCalculation>();
        paste.Time([&] { table->PasteDataValues(text, format); });
        bytesPerCell = BytesPerStoredCell(*table);
        if (!repeated)
            table.reset();
        fromChars.Time([&] { benchmark::DoNotOptimize(FromCharsLoop(baselineText)); });
        freshStore.Time(FillFreshColumns);
    }
    const double fields = static_cast<double>(PasteRaters) * PasteCodings;
    state.counters["paste_ms"] = paste.Seconds() * 1e3;
    state.counters["from_chars_ms"] = fromChars.Seconds() * 1e3;
    state.counters["fresh_store_ms"] = freshStore.Seconds() * 1e3;
    state.counters["paste_MB_per_s"] = static_cast<double>(text.size()) / paste.Seconds() / 1e6;
    state.counters["fields_per_s"] = fields / paste.Seconds();
    state.counters["throughput_vs_from_chars"] = fromChars.Seconds() / paste.Seconds();
    state.counters["bytes_per_cell"] = bytesPerCell;
}

// Scores = coding effect + rater effect + noise, a share of them missing, all reproducible.
void FillRatingStudy(TICCCalculation &table, int32_t codings, int32_t raters, double missing)
{
    TBenchRandom source;
    const auto uniform = [&source] {
        return source.Score(1000, 100.0) / 10.0;
    }; // 0 .. 0.999
    std::vector<double> codingEffect(static_cast<size_t>(codings));
    for (double &effect : codingEffect)
        effect = 4.0 * uniform();
    table.InitTable(raters, codings);
    table.RaterList.resize(static_cast<size_t>(raters));
    for (std::vector<double> &column : table.RaterList) {
        const double raterEffect = uniform();
        column.resize(static_cast<size_t>(codings));
        for (size_t i = 0; i < column.size(); ++i)
            column[i] = uniform() < missing ? MissingValue
                                            : codingEffect[i] + raterEffect + 2.0 * uniform();
    }
}

void RemlVsCompleteAnova(benchmark::State &state)
{
    const auto codings = static_cast<int32_t>(state.range(0));
    const auto raters = static_cast<int32_t>(state.range(1));
    TICCCalculation incomplete;
    FillRatingStudy(incomplete, codings, raters, 0.3);
    TICCCalculation complete;
    FillRatingStudy(complete, codings, raters, 0.0);
    TFastest reml;
    TFastest anova;
    for (auto _ : state) {
        reml.Time([&] { incomplete.DoCalculation(); });
        anova.Time([&] { complete.DoCalculation(); });
    }
    benchmark::DoNotOptimize(incomplete.ICCNotAdjusted());
    state.counters["reml_ms"] = reml.Seconds() * 1e3;
    state.counters["complete_anova_ms"] = anova.Seconds() * 1e3;
    state.counters["ratio"] = reml.Seconds() / anova.Seconds();
    state.counters["scores"] = static_cast<double>(incomplete.ScoresPresent());
}

BENCHMARK(RemlVsCompleteAnova)->Args({2000, 50})->Iterations(Rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(RemlVsCompleteAnova)->Args({20000, 200})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DoCalculationVsPlainSum)->Iterations(Rounds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteVsFromChars, DotFirst, EnglishFormat, false)
    ->Iterations(Rounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteVsFromChars, DotRepeated, EnglishFormat, true)
    ->Iterations(Rounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteVsFromChars, CommaFirst, GermanFormat, false)
    ->Iterations(Rounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteVsFromChars, CommaRepeated, GermanFormat, true)
    ->Iterations(Rounds)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
