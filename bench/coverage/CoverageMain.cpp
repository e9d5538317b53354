// How often the intervals hold their true values: a table per interval and cell.
//   raterix_coverage [--studies N] [--cell FILTER] [--threads N] [--markdown]
// FILTER picks cells by their tokens, separated by commas or spaces: "icc", "categorical",
// "raters=error", "raters=none", "c=3", "even", "skewed", "n=50", "k=2", "missing=20%"; a cell
// is run when it has every token given. Every run with the same studies prints the same table.

#include "Coverage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct TOptions
{
    int32_t Studies = 1000;
    std::string Filter;
    int32_t Threads = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    bool Markdown = false;
};

// Writes the problem, if any, and the usage line to stderr, then ends the process with status 2
// for a problem or 0 for --help; because it never returns, callers need no value after calling it.
[[noreturn]] void Usage(const char *problem)
{
    if (problem != nullptr)
        std::fprintf(stderr, "raterix_coverage: %s\n", problem);
    std::fprintf(stderr, "usage: raterix_coverage [--studies N] [--cell FILTER] [--threads N] "
                         "[--markdown]\n");
    std::exit(problem != nullptr ? 2 : 0);
}

// The whole argument must be a base-10 number from 1 to 100,000,000, so "12x" (end stops at 'x'),
// "" and "0" all go to Usage; the upper bound also keeps the cast to int32_t exact.
int32_t PositiveNumber(const char *text, const char *option)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100000000)
        Usage((std::string(option) + " needs a whole number from 1").c_str());
    return static_cast<int32_t>(value);
}

// Options are read left to right, so a repeated option keeps its last value.
TOptions ParseOptions(int argc, char **argv)
{
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Takes the next argument as this option's value and advances i past it, so the loop does
        // not read it again as an option; an option given last with no value goes to Usage.
        const auto value = [&]() -> const char * {
            if (i + 1 >= argc)
                Usage((std::string(argument) + " needs a value").c_str());
            return argv[++i];
        };
        if (argument == "--studies")
            options.Studies = PositiveNumber(value(), "--studies");
        else if (argument == "--cell")
            options.Filter = value();
        else if (argument == "--threads")
            options.Threads = PositiveNumber(value(), "--threads");
        else if (argument == "--markdown")
            options.Markdown = true;
        else if (argument == "--help" || argument == "-h")
            Usage(nullptr);
        else
            Usage(("unknown option " + std::string(argument)).c_str());
    }
    return options;
}

// Each interval's cells together, intervals in the order they first appear.
std::vector<TCoverageResult> ByInterval(const std::vector<TCoverageResult> &results)
{
    // Collects interval names in order of first appearance; each position in this list then serves
    // as the sort key below.
    std::vector<std::string> order;
    for (const TCoverageResult &result : results) {
        if (std::find(order.begin(), order.end(), result.Interval) == order.end())
            order.push_back(result.Interval);
    }
    std::vector<TCoverageResult> sorted = results;
    // A stable sort keeps each interval's cells in the order RunCell produced them, while the
    // intervals themselves keep their first-seen order.
    std::stable_sort(sorted.begin(), sorted.end(), [&order](const auto &a, const auto &b) {
        return std::find(order.begin(), order.end(), a.Interval) <
               std::find(order.begin(), order.end(), b.Interval);
    });
    return sorted;
}

// Collects one interval's coverages for one group of cells.
struct TSpread
{
    std::vector<double> Coverages;

    std::string Text() const
    {
        if (Coverages.empty())
            return "-";
        // The median is the element at size/2 of the sorted copy: with 4 cells that is the third
        // smallest, the upper of the two middle values.
        std::vector<double> sorted = Coverages;
        std::sort(sorted.begin(), sorted.end());
        const auto below = std::count_if(sorted.begin(), sorted.end(),
                                         [](double c) { return c < CoverageLowest; });
        char text[64];
        // %td matches the ptrdiff_t that count_if returns and %zu matches size().
        std::snprintf(text, sizeof text, "%.1f / %.1f (%td of %zu below)", sorted.front(),
                      sorted[sorted.size() / 2], below, sorted.size());
        return text;
    }
};

// Per interval the lowest and the median coverage with the count of cells below 93.5%, apart for
// 20 codings, where the goal is not set, and for 50 and more.
std::string FormatSummary(const std::vector<TCoverageResult> &results, bool markdown)
{
    // One row per interval, in first-seen order: the first spread holds the 20-coding cells and
    // the second holds all others.
    std::vector<std::pair<std::string, std::pair<TSpread, TSpread>>> rows;
    for (const TCoverageResult &result : results) {
        const double coverage = result.Coverage();
        // A cell with no defined study has a NaN coverage and is left out of both spreads.
        if (std::isnan(coverage))
            continue;
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const auto &r) { return r.first == result.Interval; });
        if (row == rows.end())
            row = rows.insert(rows.end(), {result.Interval, {}});
        // The spaces around "n=20" keep "n=200" from matching; this relies on Name() placing the
        // codings token between two others, as in "icc raters=error n=50 k=3 missing=0%".
        const bool few = result.Cell.find(" n=20 ") != std::string::npos;
        (few ? row->second.first : row->second.second).Coverages.push_back(coverage);
    }
    std::string text = markdown
                           ? "| interval | n = 20: lowest / median | n >= 50: lowest / median |\n"
                             "|---|---|---|\n"
                           : "interval  n = 20: lowest / median  n >= 50: lowest / median\n";
    for (const auto &[interval, spreads] : rows) {
        text += markdown
                    ? "| " + interval + " | " + spreads.first.Text() + " | " +
                          spreads.second.Text() + " |\n"
                    : interval + "  " + spreads.first.Text() + "  " + spreads.second.Text() + "\n";
    }
    return text;
}

} // namespace

// Only the notes and the two tables go to stdout, while progress, errors and timing go to stderr,
// so redirected output holds the tables alone.
int main(int argc, char **argv)
{
    const TOptions options = ParseOptions(argc, argv);
    std::vector<TCoverageCell> cells;
    for (const TCoverageCell &cell : DefaultCells()) {
        if (CellMatches(cell, options.Filter))
            cells.push_back(cell);
    }
    if (cells.empty())
        Usage("no cell matches the filter");

    std::vector<TCoverageResult> results;
    double familySeconds[2] = {0.0, 0.0};
    // Progress on a terminal only, rewritten in place.
    const bool progress = isatty(STDERR_FILENO) != 0;
    const auto start = std::chrono::steady_clock::now();
    try {
        // Cells run one after another; any parallelism happens inside RunCell, across its studies.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (progress)
                std::fprintf(stderr, "\r%zu/%zu %s\033[K", i + 1, cells.size(),
                             cells[i].Name().c_str());
            const auto cellStart = std::chrono::steady_clock::now();
            const std::vector<TCoverageResult> cell =
                RunCell(cells[i], options.Studies, options.Threads);
            const std::chrono::duration<double> elapsed =
                std::chrono::steady_clock::now() - cellStart;
            // The family's enum value is the index, so cf_ICC adds to slot 0 and cf_Categorical to
            // slot 1, matching the order of the timing line below.
            familySeconds[static_cast<int>(cells[i].Family)] += elapsed.count();
            results.insert(results.end(), cell.begin(), cell.end());
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "\nraterix_coverage: %s\n", error.what());
        return 1;
    }
    const std::chrono::duration<double> total = std::chrono::steady_clock::now() - start;
    // On a terminal, "\r\033[K" first clears the last progress line before the timing summary is
    // written.
    std::fprintf(stderr,
                 "%s%zu cells, %d studies each, %d threads: %.1f s (ICC %.1f s, "
                 "categorical %.1f s)\n",
                 progress ? "\r\033[K" : "", cells.size(), options.Studies, options.Threads,
                 total.count(), familySeconds[0], familySeconds[1]);

    for (const std::string &note : CoverageNotes())
        std::printf("%s%s\n", options.Markdown ? "- " : "", note.c_str());
    std::printf("\n%s", FormatSummary(ByInterval(results), options.Markdown).c_str());
    std::printf("\n%s", FormatCoverage(ByInterval(results), options.Markdown).c_str());
    return 0;
}
