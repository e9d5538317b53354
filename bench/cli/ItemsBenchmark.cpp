// raterix-cli's items, whole processes: 10,000 items of 30 codings by 3 raters from one long CSV
// file, read, split, computed and written as CSV by the built program, with one worker and with
// two. Each round starts both once in turn, so that load from other processes slows both alike;
// the fastest of each is kept beside the median, and the goals are judged on the fastest.
//   raterix_bench_items [ROUNDS]      (default 10)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int Items = 10000;
constexpr int Codings = 30;
constexpr int Raters = 3;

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

void WriteLongFile(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::fputs("item,coding,rater,score\n", file);
    TScoreSource source;
    for (int item = 1; item <= Items; ++item) {
        for (int coding = 1; coding <= Codings; ++coding) {
            const double level = source.Next();
            for (int rater = 1; rater <= Raters; ++rater)
                std::fprintf(file, "q%d,c%d,r%d,%.2f\n", item, coding, rater,
                             level + source.Next() / 4.0);
        }
    }
    std::fclose(file);
}

struct TTiming
{
    double Wall = 0.0;
    double Cpu = 0.0; // user and system time of the child
};

// Wall and processor time of one run in seconds; its output goes to outputPath.
TTiming TimeRun(const std::vector<std::string> &args, const std::string &outputPath)
{
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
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
    const auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {std::chrono::duration<double>(stop - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

std::string FileText(const std::string &path)
{
    std::string text;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return text;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

// One line per item after the header, each with an empty error field.
void CheckOutput(const std::string &text)
{
    const auto lines = std::count(text.begin(), text.end(), '\n');
    std::size_t computed = 0;
    for (std::size_t at = text.find(",\n"); at != std::string::npos; at = text.find(",\n", at + 1))
        ++computed;
    if (lines != Items + 1 || computed != static_cast<std::size_t>(Items)) {
        std::fprintf(stderr, "raterix-cli did not compute every item\n");
        std::exit(2);
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

void Goal(const char *what, double value, bool met, const char *goal)
{
    std::printf("%-44s %8.3f (goal %s): %s\n", what, value, goal, met ? "met" : "NOT met");
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("raterix-bench-items-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "items.csv").string();
    WriteLongFile(input);
    const std::string cli = RATERIX_CLI_PATH;
    const auto command = [&](const char *threads) {
        return std::vector<std::string>{
            cli, "--layout", "long", "--item-column", "item",  "--decimal-separator",
            ".", "--format", "csv",  "--threads",     threads, input};
    };
    const std::vector<std::string> one = command("1");
    const std::vector<std::string> two = command("2");
    const std::string output1 = (dir / "out-1.csv").string();
    const std::string output2 = (dir / "out-2.csv").string();
    setenv("LC_ALL", "C", 1);
    TimeRun(one, output1); // page cache and dynamic loader warm
    TimeRun(two, output2);
    const std::string text = FileText(output1);
    CheckOutput(text);
    if (FileText(output2) != text) {
        std::fprintf(stderr, "one and two workers gave different output\n");
        return 2;
    }
    std::vector<double> wall1, wall2, cpu1, cpu2;
    for (int round = 0; round < rounds; ++round) {
        const TTiming a = TimeRun(one, output1);
        const TTiming b = TimeRun(two, output2);
        wall1.push_back(a.Wall);
        cpu1.push_back(a.Cpu);
        wall2.push_back(b.Wall);
        cpu2.push_back(b.Cpu);
    }
    std::filesystem::remove_all(dir);

    std::printf("%d rounds, whole processes, %d items of %d codings x %d raters, in s\n", rounds,
                Items, Codings, Raters);
    std::printf("%-12s %12s %12s %12s\n", "workers", "fastest wall", "median wall", "median cpu");
    std::printf("%-12s %12.3f %12.3f %12.3f\n", "1", Fastest(wall1), Median(wall1), Median(cpu1));
    std::printf("%-12s %12.3f %12.3f %12.3f\n", "2", Fastest(wall2), Median(wall2), Median(cpu2));
    std::printf("\n");
    Goal("2 workers, fastest wall (s)", Fastest(wall2), Fastest(wall2) < 1.0, "< 1 s");
    const double speedup = Fastest(wall1) / Fastest(wall2);
    Goal("speedup of 2 workers over 1, fastest wall", speedup, speedup >= 1.7, ">= 1.7");
    return 0;
}
