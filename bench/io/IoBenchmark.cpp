// Opening files against the paste of the same text, each timed alternately with its baseline in
// the same run, keeping the fastest of each; the ratio counter is file time / baseline time.
//   A CSV of 10^7 scores (about 100 MB) against pasting the same scores as tab-separated text
//   (the survey of the header, label and separator rule included, as the window pastes).
//   An XLSX of 10^6 cells against a CSV of the same cells.
//   A long CSV of 10^6 rows (coding, rater, score) against a wide CSV of the same scores, both
//   opened as the window and raterix-cli open them.

#include "BenchRandom.h"
#include "FileInput.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileOpen.h"
#include "RatingFileReader.h"
#include "RatingFileWriter.h"
#include "TextInterpretation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

const TNumberFormat PointFormat{".", ","};
constexpr int Rounds = 3;

// Scores of three decimals such as 123.456: about ten bytes a field.
std::string ScoresText(int32_t raters, int32_t codings, char delimiter)
{
    TBenchRandom scores;
    std::string text;
    text.reserve(static_cast<size_t>(raters) * static_cast<size_t>(codings) * 10);
    for (int32_t i = 0; i < codings; ++i) {
        for (int32_t r = 0; r < raters; ++r) {
            if (r > 0)
                text += delimiter;
            text += FormatGeneral(scores.Score(1000000, 1000.0), PointFormat);
        }
        text += "\r\n";
    }
    return text;
}

std::string TempPath(const char *name)
{
    return "/tmp/raterix-bench-" + std::to_string(::getpid()) + "-" + name;
}

void WriteText(const std::string &path, const std::string &text)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

double Seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void OpenFile(const std::string &path, TICCCalculation &table)
{
    StoreInCalculation(ReadRatingFile(path, {}, PointFormat), table);
}

void Compare(benchmark::State &state, const std::function<void()> &file,
             const std::function<void()> &baseline)
{
    double best = 1e300;
    double bestBaseline = 1e300;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            best = std::min(best, Seconds(file));
            bestBaseline = std::min(bestBaseline, Seconds(baseline));
        }
        state.SetIterationTime(best);
    }
    state.counters["file_s"] = best;
    state.counters["baseline_s"] = bestBaseline;
    state.counters["ratio"] = best / bestBaseline;
}

void BM_OpenCsvVsPaste(benchmark::State &state)
{
    const int32_t raters = 1000;
    const int32_t codings = 10000;
    const std::string path = TempPath("scores.csv");
    WriteText(path, ScoresText(raters, codings, ','));
    const std::string pasted = ScoresText(raters, codings, '\t');
    state.counters["csv_MB"] = static_cast<double>(pasted.size()) / 1e6;
    // Each into a fresh table, as the window's undo step keeps the table either replaces.
    std::string openedData;
    std::string pastedData;
    Compare(
        state,
        [&] {
            TICCCalculation opened;
            OpenFile(path, opened);
            benchmark::DoNotOptimize(opened.RaterList.data());
            if (openedData.empty())
                openedData = opened.GetDataAsClipboardFormat(PointFormat);
        },
        [&] {
            TICCCalculation paste;
            ReadInterpretedText(paste, pasted, PointFormat, {});
            benchmark::DoNotOptimize(paste.RaterList.data());
            if (pastedData.empty())
                pastedData = paste.GetDataAsClipboardFormat(PointFormat);
        });
    std::remove(path.c_str());
    if (openedData != pastedData)
        state.SkipWithError("the file and the paste gave different tables");
}

void BM_OpenXlsxVsCsv(benchmark::State &state)
{
    const int32_t raters = 100;
    const int32_t codings = 10000;
    TICCCalculation source;
    source.ReadDataValues(ScoresText(raters, codings, '\t'), PointFormat);
    const std::string xlsx = TempPath("cells.xlsx");
    const std::string csv = TempPath("cells.csv");
    SaveRatingFile(xlsx, source, {});
    SaveRatingFile(csv, source, {});
    TICCCalculation fromXlsx;
    TICCCalculation fromCsv;
    Compare(
        state, [&] { OpenFile(xlsx, fromXlsx); }, [&] { OpenFile(csv, fromCsv); });
    std::remove(xlsx.c_str());
    std::remove(csv.c_str());
    if (fromXlsx.GetDataAsClipboardFormat(PointFormat) !=
        fromCsv.GetDataAsClipboardFormat(PointFormat))
        state.SkipWithError("the workbook and the CSV gave different tables");
}

// The same scores as ScoresText, one row per score under a header naming the long columns.
std::string LongScoresText(int32_t raters, int32_t codings)
{
    TBenchRandom scores;
    std::string text = "coding,rater,score\r\n";
    text.reserve(static_cast<size_t>(raters) * static_cast<size_t>(codings) * 20);
    for (int32_t i = 0; i < codings; ++i) {
        for (int32_t r = 0; r < raters; ++r) {
            text += std::to_string(i + 1) + ",r" + std::to_string(r + 1) + ",";
            text += FormatGeneral(scores.Score(1000000, 1000.0), PointFormat);
            text += "\r\n";
        }
    }
    return text;
}

void OpenWith(const std::string &path, const TReadOptions &options, TICCCalculation &table)
{
    TOpenRequest request;
    request.Options = options;
    request.LocaleFormat = PointFormat;
    StoreInCalculation(std::move(*OpenRatingFile(path, request).Table), table);
}

void BM_OpenLongVsWideCsv(benchmark::State &state)
{
    const int32_t raters = 10;
    const int32_t codings = 100000;
    const std::string longPath = TempPath("long.csv");
    const std::string widePath = TempPath("wide.csv");
    WriteText(longPath, LongScoresText(raters, codings));
    WriteText(widePath, ScoresText(raters, codings, ','));
    TReadOptions longLayout;
    longLayout.Layout = TTableLayout::tl_Long;
    TICCCalculation fromLong;
    TICCCalculation fromWide;
    Compare(
        state, [&] { OpenWith(longPath, longLayout, fromLong); },
        [&] { OpenWith(widePath, {}, fromWide); });
    std::remove(longPath.c_str());
    std::remove(widePath.c_str());
    if (fromLong.GetDataAsClipboardFormat(PointFormat) !=
        fromWide.GetDataAsClipboardFormat(PointFormat))
        state.SkipWithError("the long and the wide file gave different tables");
}

} // namespace

BENCHMARK(BM_OpenCsvVsPaste)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OpenXlsxVsCsv)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OpenLongVsWideCsv)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
