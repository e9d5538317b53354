// raterix-cli's items: 10,000 items of 30 codings by 3 raters from one long CSV file, read, split,
// computed and written as CSV, with two workers against one. Both are timed alternately, round by
// round, and the fastest of each kept, so that load from other processes shifts both alike.
// Counters: seconds_1 and seconds_2 (one and two workers), speedup = seconds_1 / seconds_2.

#include "CliOptions.h"
#include "ItemBatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int Items = 10000;
constexpr int Codings = 30;
constexpr int Raters = 3;
constexpr int Rounds = 3;

struct TScoreSource
{
    uint64_t State = 88172645463325252ull;
    double Next()
    {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        return static_cast<double>(State % 1000) / 100.0;
    }
};

std::string WriteLongFile()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "raterix-items-bench.csv").string();
    std::ofstream out(path, std::ios::binary);
    out << "item,coding,rater,score\n";
    TScoreSource source;
    char line[96];
    for (int item = 1; item <= Items; ++item) {
        for (int coding = 1; coding <= Codings; ++coding) {
            const double level = source.Next();
            for (int rater = 1; rater <= Raters; ++rater) {
                std::snprintf(line, sizeof line, "q%d,c%d,r%d,%.2f\n", item, coding, rater,
                              level + source.Next() / 4.0);
                out << line;
            }
        }
    }
    return path;
}

double TimeBatch(const std::string &path, std::string_view threads)
{
    const std::vector<std::string_view> args{
        "--layout", "long",      "--item-column", "item", "--decimal-separator", ".", "--format",
        "csv",      "--threads", threads,         path};
    const TCliOptions options = ParseCliOptions(args);
    const auto start = std::chrono::steady_clock::now();
    const TItemBatchOutput output = RunItemBatch(options);
    benchmark::DoNotOptimize(output.Text.data());
    if (output.Computed != static_cast<std::size_t>(Items))
        throw std::runtime_error("an item was not computed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ItemsFromOneLongFile(benchmark::State &state)
{
    const std::string path = WriteLongFile();
    double one = std::numeric_limits<double>::infinity();
    double two = one;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            one = std::min(one, TimeBatch(path, "1"));
            two = std::min(two, TimeBatch(path, "2"));
        }
    }
    std::filesystem::remove(path);
    state.counters["seconds_1"] = one;
    state.counters["seconds_2"] = two;
    state.counters["speedup"] = one / two;
}

BENCHMARK(BM_ItemsFromOneLongFile)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
