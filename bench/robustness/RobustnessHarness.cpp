// Peak memory and time of pasting unusual text, each case in a fresh child process.
//   raterix_robustness_harness [case...]     (no case: all of them)
// For each case: the text's size, the time of PasteDataValues (reading and computing), of a
// second DoCalculation alone, of the statistics details and of writing the table back, the resident
// memory the case added on top of its text (peak RSS, VmHWM, minus the RSS once the text was made),
// and that memory as a multiple of the text. Two ratios show whether the cost follows the input:
// the sparse table against a compact one holding the same cells, and 200 MB against 20 MB per byte.

#include "ICCStatistics.h"
#include "QV_ICCCalculationUnit.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const TNumberFormat EnglishFormat{".", ","};

struct TCase
{
    const char *Name;
    const char *Shape;
    std::function<std::string()> Make;
    bool Write = true;
};

struct TMeasure
{
    double InputMB = 0;
    double PasteSeconds = 0;
    double ComputeSeconds = 0;
    double StatisticsSeconds = 0;
    double WriteSeconds = 0;
    double WrittenMB = 0;
    double AddedMB = 0;
    double PeakMB = 0;
};

// A value of /proc/self/status in MB ("VmHWM", "VmRSS").
double StatusMB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(prefix))
            return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    return -1;
}

// Lets VmHWM start again from the current RSS.
void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

template<class TFunction> double Seconds(TFunction &&function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AppendDigit(std::string &text, uint64_t n)
{
    text += static_cast<char>('0' + n % 10);
}

// One field of 1,000,000 on the first line, then three short lines.
std::string MillionFields()
{
    std::string text;
    for (uint64_t r = 0; r < 1000000; ++r) {
        if (r > 0)
            text += '\t';
        AppendDigit(text, r * 7);
    }
    text += "\r\n1\t2\r\n3\n4\t5\t6\r\n";
    return text;
}

// 1,000 raters declared by the first line, then 99,999 lines of one field: 10^8 cells declared,
// 101,000 present.
std::string SparseDeclared()
{
    std::string text;
    for (uint64_t r = 0; r < 1000; ++r) {
        if (r > 0)
            text += '\t';
        AppendDigit(text, r * 3);
    }
    text += "\r\n";
    for (uint64_t i = 1; i < 100000; ++i) {
        AppendDigit(text, i * 7);
        text += "\r\n";
    }
    return text;
}

// About the same cells as SparseDeclared in a full table: 2 raters x 50,500 codings.
std::string CompactSameCells()
{
    std::string text;
    for (uint64_t i = 0; i < 50500; ++i) {
        AppendDigit(text, i * 3);
        text += '\t';
        AppendDigit(text, i * 7);
        text += "\r\n";
    }
    return text;
}

// Spreadsheet scores of 10 raters: "7", "12.5", "3.25", ... until the text has the given size.
std::string SpreadsheetText(size_t bytes)
{
    std::string text;
    text.reserve(bytes + 64);
    uint64_t state = 88172645463325252ull;
    while (text.size() < bytes) {
        for (int r = 0; r < 10; ++r) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            if (r > 0)
                text += '\t';
            text += std::to_string(state % 20);
            if (state % 3 == 1)
                text += "." + std::to_string(state / 20 % 100);
        }
        text += "\r\n";
    }
    return text;
}

TMeasure Run(const TCase &c)
{
    TMeasure m;
    const std::string text = c.Make();
    m.InputMB = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    const double baseline = StatusMB("VmRSS");
    ResetPeak();
    TICCCalculation table;
    const auto paste = [&] {
        try {
            table.PasteDataValues(text, EnglishFormat);
        } catch (const TICCError &) {
        }
    };
    m.PasteSeconds = Seconds(paste);
    m.PeakMB = StatusMB("VmHWM");
    m.AddedMB = m.PeakMB - baseline;
    m.ComputeSeconds = Seconds([&] {
        try {
            table.DoCalculation();
        } catch (const TICCError &) {
        }
    });
    m.StatisticsSeconds = Seconds([&] { ComputeICCStatistics(table); });
    if (c.Write) {
        std::string written;
        m.WriteSeconds = Seconds([&] { written = table.GetDataAsClipboardFormat(EnglishFormat); });
        m.WrittenMB = static_cast<double>(written.size()) / (1024.0 * 1024.0);
    }
    return m;
}

// Runs the case in a child so that every peak starts from a clean process.
bool RunInChild(const TCase &c, TMeasure &m)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const TMeasure result = Run(c);
        const ssize_t written = ::write(fds[1], &result, sizeof result);
        ::_exit(written == static_cast<ssize_t>(sizeof result) ? 0 : 1);
    }
    ::close(fds[1]);
    const ssize_t got = pid > 0 ? ::read(fds[0], &m, sizeof m) : -1;
    ::close(fds[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return got == static_cast<ssize_t>(sizeof m) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::vector<TCase> &Cases()
{
    static const std::vector<TCase> cases = {
        {"million_fields", "1,000,000 fields, then 3 short lines", MillionFields},
        {"sparse_declared", "1,000 x 100,000 declared, 101,000 cells", SparseDeclared},
        {"compact_same_cells", "2 x 50,500, 101,000 cells", CompactSameCells},
        {"tabs_only", "8 MB of tabs: 8 million empty raters",
         [] {
             return std::string(8u << 20, '\t');
         }},
        {"breaks_only", "50 MB of line breaks: 50 million codings",
         [] {
             return std::string(50u << 20, '\n');
         }},
        {"text_20mb", "20 MB, 10 raters",
         [] {
             return SpreadsheetText(20u << 20);
         }},
        {"text_200mb", "200 MB, 10 raters",
         [] {
             return SpreadsheetText(200u << 20);
         }},
    };
    return cases;
}

void PrintRatio(const std::map<std::string, TMeasure> &done, const char *what, const char *a,
                const char *b, bool perMB)
{
    if (!done.contains(a) || !done.contains(b))
        return;
    const TMeasure &x = done.at(a);
    const TMeasure &y = done.at(b);
    const double ratio = perMB ? (x.PasteSeconds / x.InputMB) / (y.PasteSeconds / y.InputMB)
                               : x.PasteSeconds / y.PasteSeconds;
    std::printf("%s: %.2f\n", what, ratio);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string_view> wanted(argv + 1, argv + argc);
    std::map<std::string, TMeasure> done;
    std::printf("%-20s %-40s %9s %9s %9s %9s %9s %9s %9s %7s\n", "case", "shape", "input MB",
                "paste s", "compute s", "stats s", "write s", "peak MB", "added MB", "added/in");
    bool failed = false;
    for (const TCase &c : Cases()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), c.Name) == wanted.end())
            continue;
        TMeasure m;
        if (!RunInChild(c, m)) {
            std::printf("%-20s failed\n", c.Name);
            failed = true;
            continue;
        }
        done[c.Name] = m;
        std::printf("%-20s %-40s %9.1f %9.3f %9.3f %9.3f %9.3f %9.1f %9.1f %7.2f\n", c.Name,
                    c.Shape, m.InputMB, m.PasteSeconds, m.ComputeSeconds, m.StatisticsSeconds,
                    m.WriteSeconds, m.PeakMB, m.AddedMB, m.AddedMB / m.InputMB);
        std::fflush(stdout);
    }
    PrintRatio(done,
               "paste time, sparse 10^8 declared / compact, same cells (about 1 if in "
               "proportion to the cells)",
               "sparse_declared", "compact_same_cells", false);
    PrintRatio(done, "paste time per MB, 200 MB / 20 MB (about 1 if linear)", "text_200mb",
               "text_20mb", true);
    return failed ? 1 : 0;
}
