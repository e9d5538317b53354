#include "IoTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Several pages, so that a file cut to nothing loses whole pages of its mapping.
std::string Scores()
{
    std::string text;
    while (text.size() < (std::size_t{1} << 16))
        text += "1\t2\t3\r\n";
    return text;
}

// Every byte, the last one on a page the file no longer has.
std::string ReadWhole(const TFileBytes &bytes)
{
    const std::string_view view = bytes.View();
    return std::string(view.begin(), view.end());
}

class TMappedFileGuardTest : public TTempDirTest
{
protected:
    void CutShort(const std::string &path) const { ASSERT_EQ(0, ::truncate(path.c_str(), 0)); }
};

// Another program cutting a mapped file short while it is read: its lost pages read as zeros
// instead of ending the process, and the file is reported as changed in both languages.
TEST_F(TMappedFileGuardTest, FileCutShortWhileReadIsReported)
{
    const std::string text = Scores();
    const std::string path = WriteFile("cut.txt", text);
    const TFileBytes bytes = ReadFileBytes(path, "cut.txt");
    ASSERT_EQ(text, bytes.View());
    EXPECT_NO_THROW(bytes.CheckIntact());
    CutShort(path);
    const std::string read = ReadWhole(bytes);
    EXPECT_EQ(text.size(), read.size());
    EXPECT_EQ(std::string::npos, read.find_first_not_of('\0'));
    try {
        bytes.CheckIntact();
        ADD_FAILURE() << "no TFileReadError";
    } catch (const TFileReadError &error) {
        EXPECT_EQ(TFileReadFailure::fr_Changed, error.Failure());
        EXPECT_EQ("cut.txt: changed while it was read", error.Message(defaultLang));
        EXPECT_EQ("cut.txt: hat sich beim Lesen ge\u00e4ndert", error.Message(deutschLang));
    }
}

// A reader that fails on the zeros of a file cut short says the file changed, not what the
// zeros made of it.
TEST_F(TMappedFileGuardTest, ChangeOutranksTheReadersError)
{
    const std::string path = WriteFile("cut.csv", Scores());
    const TFileBytes bytes = ReadFileBytes(path, "cut.csv");
    const auto read = [&](std::string_view view) {
        CutShort(path);
        if (view.back() == '\0')
            ThrowFileError("cut.csv", {}, TBilingual::Verbatim("holds a zero byte"));
        return 0;
    };
    EXPECT_EQ("cut.csv: changed while it was read",
              FileErrorOf([&] { ReadIntact(bytes, read); }).English);
    const TFileBytes intact = ReadFileBytes(WriteFile("whole.csv", Scores()), "whole.csv");
    EXPECT_EQ(Scores(),
              ReadIntact(intact, [](std::string_view view) { return std::string(view); }));
}

// Threads that read mappings at once, the same one too, each learn only of their own file.
TEST_F(TMappedFileGuardTest, ThreadsReadTheirOwnMappings)
{
    const std::string text = Scores();
    constexpr int files = 6;
    std::vector<TFileBytes> bytes;
    for (int i = 0; i < files; ++i) {
        const std::string path = WriteFile("f" + std::to_string(i), text);
        bytes.push_back(ReadFileBytes(path, "f"));
        if (i % 2 == 1)
            CutShort(path);
    }
    std::vector<std::string> read(2 * files);
    {
        std::vector<std::jthread> readers;
        for (int i = 0; i < 2 * files; ++i)
            readers.emplace_back([&, i] { read[i] = ReadWhole(bytes[i % files]); });
    }
    for (int i = 0; i < 2 * files; ++i) {
        const bool cut = i % files % 2 == 1;
        EXPECT_EQ(cut, bytes[i % files].View().front() == '\0') << i;
        EXPECT_EQ(cut ? std::string(text.size(), '\0') : text, read[i]) << i;
        if (cut) {
            EXPECT_THROW(bytes[i % files].CheckIntact(), TFileReadError) << i;
        } else {
            EXPECT_NO_THROW(bytes[i % files].CheckIntact()) << i;
        }
    }
}

// More files at once than can be guarded are read into memory rather than mapped unguarded.
TEST_F(TMappedFileGuardTest, FilesPastTheGuardsAreRead)
{
    const std::string text = Scores();
    std::vector<TFileBytes> bytes;
    for (int i = 0; i < 100; ++i) {
        const std::string path = WriteFile("f" + std::to_string(i), text);
        bytes.push_back(ReadFileBytes(path, "f"));
        CutShort(path);
    }
    int intact = 0;
    for (const TFileBytes &file : bytes) {
        const std::string read = ReadWhole(file);
        if (read == text) {
            EXPECT_NO_THROW(file.CheckIntact());
            ++intact;
        } else {
            EXPECT_THROW(file.CheckIntact(), TFileReadError);
        }
    }
    EXPECT_GT(intact, 0);
    EXPECT_LT(intact, 100);
}

void SetBusAction(void (*handler)(int))
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

[[noreturn]] void ExitOnBusError(int)
{
    std::_Exit(42);
}

// A bus error of anything but a guarded mapping goes to the action that was in place before the
// guard: by default it ends the process, and a handler of the program's own still runs.
TEST_F(TMappedFileGuardTest, OtherBusErrorsGoToThePreviousAction)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = PathOf("whole.txt");
    // One raised, and one of a mapping the guard does not know.
    const std::function<void()> faults[] = {
        [] { std::raise(SIGBUS); },
        [&] {
            const int fd = ::open(path.c_str(), O_RDWR);
            const auto *unguarded = static_cast<const volatile char *>(
                ::mmap(nullptr, 1 << 16, PROT_READ, MAP_PRIVATE, fd, 0));
            if (::ftruncate(fd, 0) != 0)
                std::_Exit(3);
            (void)unguarded[1 << 15];
        },
    };
    for (const std::function<void()> &fault : faults) {
        for (void (*previous)(int) : {SIG_DFL, &ExitOnBusError}) {
            const auto status = [previous](int exit) {
                return previous == SIG_DFL ? WIFSIGNALED(exit) && WTERMSIG(exit) == SIGBUS
                                           : WIFEXITED(exit) && WEXITSTATUS(exit) == 42;
            };
            EXPECT_EXIT(
                {
                    SetBusAction(previous);
                    WriteFile("whole.txt", Scores());
                    // The guard in place, guarding another mapping of the same file.
                    [[maybe_unused]] const TFileBytes guarded = ReadFileBytes(path, "whole.txt");
                    fault();
                    std::_Exit(0);
                },
                status, "");
        }
    }
}

} // namespace
