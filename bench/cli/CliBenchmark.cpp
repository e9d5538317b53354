// raterix-cli against a bare reader of the same files, whole processes, all in one run: each
// round starts every command once in turn, so a busy machine slows all sides alike. Prints the
// fastest and the median wall time of each and how the goals stand. Where R is installed, the same
// run times psych::ICC on the small table and irr::icc on the large one once each (the calls
// alone, without R's start or reading the file), and a package that is missing is skipped.
//   raterix_bench_cli [ROUNDS] [--without-r]      (default 40 rounds)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct TCommand
{
    std::string Name;
    std::vector<std::string> Args;
    std::vector<double> Millis{};
    std::vector<double> CpuMillis{};
};

struct TTiming
{
    double Wall = 0.0;
    double Cpu = 0.0; // user and system time of the child
};

// codings x 4 scores with four decimals around a per-coding level, as a paste from a sheet.
std::string WriteTable(const std::filesystem::path &dir, int codings)
{
    const std::filesystem::path path = dir / ("scores-" + std::to_string(codings) + "x4.txt");
    std::FILE *file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> level(0.0, 10.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    for (int i = 0; i < codings; ++i) {
        const double base = level(random);
        std::fprintf(file, "%.4f\t%.4f\t%.4f\t%.4f\n", base + noise(random), base + noise(random),
                     base + noise(random), base + noise(random));
    }
    std::fclose(file);
    return path.string();
}

// Wall and processor time of one run in milliseconds, its output thrown away.
TTiming TimeRun(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(2);
    }
    int status = 0;
    struct rusage usage
    {
    };
    ::wait4(pid, &status, 0, &usage);
    const auto stop = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(2);
    }
    const auto millis = [](const timeval &t) {
        return t.tv_sec * 1e3 + t.tv_usec / 1e3;
    };
    return {std::chrono::duration<double, std::milli>(stop - start).count(),
            millis(usage.ru_utime) + millis(usage.ru_stime)};
}

// Seconds R spends in `call` on the table in `path` (as matrix x), or nothing where Rscript or the
// package is missing or the call fails.
std::optional<double> TimeInR(const char *package, const char *call, const std::string &path)
{
    const std::string script = std::string("if (!requireNamespace('") + package +
                               "', quietly = TRUE)) quit(status = 3); x <- as.matrix(read.delim('" +
                               path + "', header = FALSE)); cat(system.time(" + call +
                               ")[['elapsed']], '\\n')";
    const std::string command = "Rscript -e \"" + script + "\" 2>/dev/null";
    std::FILE *pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    double seconds = 0.0;
    const bool read = std::fscanf(pipe, "%lf", &seconds) == 1;
    const int status = ::pclose(pipe);
    if (!read || status != 0 || seconds <= 0.0)
        return std::nullopt;
    return seconds;
}

void RatioGoal(const char *what, const std::optional<double> &seconds, double millis,
               double atLeast, const char *missing)
{
    if (!seconds) {
        std::printf("%-58s %s: skipped\n", what, missing);
        return;
    }
    const double ratio = *seconds * 1e3 / millis;
    std::printf("%-58s %8.0f x   (goal >= %.0f; R %.2f s): %s\n", what, ratio, atLeast, *seconds,
                ratio >= atLeast ? "met" : "NOT met");
}

double Fastest(const std::vector<double> &millis)
{
    return *std::min_element(millis.begin(), millis.end());
}

double Median(std::vector<double> millis)
{
    std::sort(millis.begin(), millis.end());
    return millis[millis.size() / 2];
}

void Goal(const char *what, double value, double limit, const char *unit)
{
    std::printf("%-58s %8.2f %-3s (goal <= %.2f): %s\n", what, value, unit, limit,
                value <= limit ? "met" : "NOT met");
}

} // namespace

int main(int argc, char *argv[])
{
    int rounds = 40;
    bool withR = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--without-r")
            withR = false;
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("raterix-bench-cli-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string small = WriteTable(dir, 2'000);
    const std::string large = WriteTable(dir, 100'000);
    const std::string cli = RATERIX_CLI_PATH;
    const std::string bare = RATERIX_BARE_PATH;

    std::vector<TCommand> commands{
        {"process start (/bin/true)", {"/bin/true"}},
        {"raterix-cli --version", {cli, "--version"}},
        {"raterix-cli report, 2,000 x 4", {cli, small}},
        {"bare from_chars, 2,000 x 4", {bare, small}},
        {"raterix-cli report, 100,000 x 4", {cli, large}},
        {"raterix-cli --format json, 100,000 x 4", {cli, "--format", "json", large}},
        {"bare from_chars, 100,000 x 4", {bare, large}},
    };
    setenv("LC_ALL", "C", 1);
    for (TCommand &command : commands)
        TimeRun(command.Args); // page cache and dynamic loader warm
    for (int round = 0; round < rounds; ++round)
        for (TCommand &command : commands) {
            const TTiming timing = TimeRun(command.Args);
            command.Millis.push_back(timing.Wall);
            command.CpuMillis.push_back(timing.Cpu);
        }
    // Once each, after the rounds, so that R's minutes leave the timings above alone.
    std::optional<double> psych;
    std::optional<double> irr;
    if (withR) {
        psych = TimeInR("psych", "psych::ICC(x)", small);
        irr = TimeInR("irr", "irr::icc(x, model = 'twoway', type = 'agreement')", large);
    }
    std::filesystem::remove_all(dir);

    std::printf("%d rounds, whole processes, in ms: wall time and user + system time\n", rounds);
    std::printf("%-40s %12s %12s %12s\n", "command", "fastest wall", "median wall", "median cpu");
    for (const TCommand &command : commands)
        std::printf("%-40s %12.2f %12.2f %12.2f\n", command.Name.c_str(), Fastest(command.Millis),
                    Median(command.Millis), Median(command.CpuMillis));
    std::printf("\n");
    const TCommand &smallReport = commands[2];
    const TCommand &largeReport = commands[4];
    const TCommand &largeBare = commands[6];
    // Where starting any program takes most of the budget, these show what raterix-cli adds.
    std::printf("%-58s %8.2f ms\n", "report of 2,000 x 4 beyond /bin/true, fastest wall",
                Fastest(smallReport.Millis) - Fastest(commands[0].Millis));
    std::printf("%-58s %8.2f ms\n", "report of 2,000 x 4 beyond the bare reader, fastest wall",
                Fastest(smallReport.Millis) - Fastest(commands[3].Millis));
    Goal("report of 2,000 x 4, fastest wall", Fastest(smallReport.Millis), 3.0, "ms");
    Goal("report of 2,000 x 4, median cpu", Median(smallReport.CpuMillis), 3.0, "ms");
    Goal("report of 100,000 x 4 / bare reader, fastest wall",
         Fastest(largeReport.Millis) / Fastest(largeBare.Millis), 2.0, "x");
    Goal("report of 100,000 x 4 / bare reader, median wall",
         Median(largeReport.Millis) / Median(largeBare.Millis), 2.0, "x");
    Goal("report of 100,000 x 4 / bare reader, median cpu",
         Median(largeReport.CpuMillis) / Median(largeBare.CpuMillis), 2.0, "x");
    const char *missing = withR ? "R or the package is not installed" : "--without-r";
    RatioGoal("psych::ICC / report of 2,000 x 4 (fastest wall)", psych, Fastest(smallReport.Millis),
              5'000.0, missing);
    RatioGoal("irr::icc / report of 100,000 x 4 (fastest wall)", irr, Fastest(largeReport.Millis),
              50.0, missing);
    return 0;
}
