// raterix-cli given paths and streams it cannot use, or bytes that are no table: one line on
// stderr and the documented status, or a result; never a crash.
#include "CaseName.h"
#include "CliFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace std::string_literals;

constexpr int ExitSuccess = 0;
constexpr int ExitComputationError = 1;
constexpr int ExitUsageError = 2;

void ExpectOneErrorLine(const TCliResult &result, int status)
{
    EXPECT_EQ(result.ExitStatus, status) << result.Err;
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(result.Err.starts_with("raterix-cli: ")) << result.Err;
    EXPECT_EQ(result.Err.find('\n'), result.Err.size() - 1) << result.Err;
}

struct TPathCase
{
    const char *Name;
    std::string Path;
    std::string Err;
};

void PrintTo(const TPathCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TCliPathTest : public TCliTest, public ::testing::WithParamInterface<TPathCase>
{
};

// /proc/self/mem opens for anyone and fails on the first read, so the read error shows even
// for root, who may read a file without permissions.
TEST_P(TCliPathTest, UnusablePathIsAnInputError)
{
    const TPathCase &c = GetParam();
    const TCliResult result = Run({{c.Path}, EnglishC});
    ExpectOneErrorLine(result, ExitUsageError);
    EXPECT_EQ(result.Err, c.Err);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TCliPathTest,
    ::testing::Values(
        TPathCase{"read_fails_after_open", "/proc/self/mem",
                  "raterix-cli: cannot read '/proc/self/mem': Input/output error\n"},
        TPathCase{"root_directory", "/", "raterix-cli: cannot read '/': Is a directory\n"},
        TPathCase{"empty_path", "", "raterix-cli: cannot read '': No such file or directory\n"},
        TPathCase{"below_a_file", "/dev/null/scores.txt",
                  "raterix-cli: cannot read '/dev/null/scores.txt': Not a directory\n"},
        TPathCase{"name_too_long", "/tmp/" + std::string(5000, 'x'),
                  "raterix-cli: cannot read '/tmp/" + std::string(5000, 'x') +
                      "': File name too long\n"}),
    TCaseName());

struct TEmptyInputCase
{
    const char *Name;
    std::vector<std::string> Args;
    TStdinKind Stdin;
};

void PrintTo(const TEmptyInputCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TCliEmptyInputTest : public TCliTest, public ::testing::WithParamInterface<TEmptyInputCase>
{
};

// No text at all on standard input is an empty 1 x 1 table in every output format; its ICCs are
// undefined, which the JSON and the report say before the run fails.
TEST_P(TCliEmptyInputTest, EmptyInputIsAnEmptyTable)
{
    const TEmptyInputCase &c = GetParam();
    const std::vector<std::string> &args = c.Args;

    TCliResult results[3];
    const char *formats[] = {"data", "json", "report"};
    for (int f = 0; f < 3; ++f) {
        std::vector<std::string> withFormat{"--format", formats[f]};
        withFormat.insert(withFormat.end(), args.begin(), args.end());
        results[f] = Run({withFormat, EnglishC, c.Stdin});
    }
    EXPECT_EQ(results[0].ExitStatus, ExitSuccess) << results[0].Err;
    EXPECT_EQ(results[0].Out, "\r\n");
    const std::string why =
        "The ICC cannot be estimated for this table: the table holds no scores.";
    for (int f = 1; f < 3; ++f) {
        EXPECT_EQ(results[f].ExitStatus, ExitComputationError) << formats[f];
        EXPECT_EQ(results[f].Err, "raterix-cli: " + why + "\n") << formats[f];
    }
    const QJsonObject json = ParseJson(results[1].Out);
    EXPECT_EQ(json.value("maxrater").toInt(), 1);
    EXPECT_EQ(json.value("maxcoding").toInt(), 1);
    EXPECT_TRUE(json.value("ICCNotAdjusted").isNull());
    EXPECT_EQ(json.value("reasons").toObject().value("ICCNotAdjusted").toString(),
              "the table holds no scores");
    EXPECT_NE(results[2].Out.find("1*: \tundefined: the table holds no scores\n"),
              std::string::npos)
        << results[2].Out;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TCliEmptyInputTest,
    ::testing::Values(TEmptyInputCase{"empty_stdin_file", {}, TStdinKind::sk_File},
                      TEmptyInputCase{"closed_stdin", {}, TStdinKind::sk_Closed},
                      TEmptyInputCase{"closed_stdin_as_dash", {"-"}, TStdinKind::sk_Closed},
                      TEmptyInputCase{"empty_pipe", {"-"}, TStdinKind::sk_Pipe}),
    TCaseName());

// A FILE without a single score is refused in one line naming it, in the language asked for,
// whatever the output format.
TEST_F(TCliTest, FileWithoutScoresIsRefused)
{
    const std::string empty = WorkDir() + "/empty.txt";
    WriteFileBytes(empty, "");
    const std::string names = WorkDir() + "/names.csv";
    WriteFileBytes(names, "Anna,Ben\r\nx,y\r\n");
    for (const std::string &path : {empty, names, std::string("/dev/null")}) {
        for (const char *format : {"report", "data", "json"}) {
            const TCliResult english = Run({{"--format", format, path}, EnglishC});
            ExpectOneErrorLine(english, ExitUsageError);
            EXPECT_EQ(english.Err, "raterix-cli: " + path + ": holds no scores\n");
        }
        const TCliResult german = Run({{"--lang", "de", path}, EnglishC});
        ExpectOneErrorLine(german, ExitUsageError);
        EXPECT_EQ(german.Err, "raterix-cli: " + path + ": enth\u00e4lt keine Werte\n");
    }
}

// Reproducible bytes of every value.
std::string Garbage(size_t size, uint64_t seed)
{
    std::string bytes(size, '\0');
    for (char &b : bytes) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        b = static_cast<char>(seed >> 56);
    }
    return bytes;
}

// Bytes that are no table give a result or one line: status 1 where the ICC is undefined, 2 where
// they are no text at all (UTF-16 that does not convert), as from a file.
TEST_F(TCliTest, BinaryInputGivesAResultOrOneLine)
{
    const std::string inputs[] = {Garbage(1 << 18, 7), "\0\0\0\t\0\r\n\0"s,
                                  "\xff\xfe"
                                  "1\0\t2\r\n3\t\xc3\x28\r\n"s,
                                  "1\t2\r\n\"3\t4\r\n5\t6\r\n"s};
    for (const std::string &input : inputs) {
        for (const char *format : {"report", "data", "json"}) {
            const TCliResult result =
                Run({{"--format", format}, EnglishC, TStdinKind::sk_Pipe, input});
            if (result.ExitStatus == ExitComputationError) {
                // A table without an ICC still shows why; its error is one line all the same.
                EXPECT_TRUE(result.Err.starts_with("raterix-cli: ")) << result.Err;
                EXPECT_EQ(result.Err.find('\n'), result.Err.size() - 1) << result.Err;
                continue;
            }
            if (result.ExitStatus == ExitUsageError) {
                ExpectOneErrorLine(result, ExitUsageError);
                EXPECT_TRUE(result.Err.starts_with("raterix-cli: standard input, line "))
                    << result.Err;
                continue;
            }
            EXPECT_EQ(result.ExitStatus, ExitSuccess) << format << ": " << result.Err;
            EXPECT_EQ(result.Err, "");
            EXPECT_FALSE(result.Out.empty());
        }
    }
}

// Runs raterix-cli with its standard streams opened from the given paths.
TCliResult RunWithStreams(const std::vector<std::string> &args, const std::string &stdinPath,
                          int stdinFlags, const std::string &stdoutPath, const std::string &workDir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errPath = workDir + "/stderr";
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), stdinFlags, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> argv{RATERIX_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> argvPointers;
    for (std::string &arg : argv)
        argvPointers.push_back(arg.data());
    argvPointers.push_back(nullptr);
    std::string locale = "LC_ALL=C";
    char *env[] = {locale.data(), nullptr};

    TCliResult result;
    pid_t pid = 0;
    const int spawnError =
        posix_spawn(&pid, RATERIX_CLI_PATH, &actions, nullptr, argvPointers.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.Err = ReadFileBytes(errPath);
    return result;
}

TEST_F(TCliTest, DirectoryAsStandardInputIsAnInputError)
{
    const TCliResult result =
        RunWithStreams({}, "/", O_RDONLY | O_DIRECTORY, "/dev/null", WorkDir());
    ExpectOneErrorLine(result, ExitUsageError);
    EXPECT_EQ(result.Err, "raterix-cli: cannot read standard input: Is a directory\n");
}

// A full disk must not pass for success.
TEST_F(TCliTest, OutputThatCannotBeWrittenFailsWithOneLine)
{
    const std::string scores = WorkDir() + "/scores.txt";
    WriteFileBytes(scores, "1\t2\n2\t3\n3\t5\n");
    for (const char *format : {"report", "data", "json"}) {
        const TCliResult result = RunWithStreams({"--format", format, scores}, "/dev/null",
                                                 O_RDONLY, "/dev/full", WorkDir());
        EXPECT_NE(result.ExitStatus, ExitSuccess) << format;
        EXPECT_GT(result.ExitStatus, 0) << format;
        EXPECT_EQ(result.Err, "raterix-cli: cannot write the output: No space left on device\n")
            << format;
    }
}

} // namespace
