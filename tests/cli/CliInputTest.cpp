#include "CliInput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string WriteScores(const std::string &path, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += "1\t2\t3\r\n";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return text;
}

// Another program cutting the file short while its mapping is read ends the run with the line
// and status of a file that cannot be read, not with a bus error.
TEST(CliInputDeathTest, FileCutShortWhileReadIsAnInputError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("raterix-cut-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    const std::string text = WriteScores(path, 1 << 16);
    const struct
    {
        TSelectedLang Language;
        const char *Line;
    } cases[] = {
        {defaultLang, "^raterix-cli: cannot read '.*raterix-cut-[0-9]+\\.txt': the file changed "
                      "while it was read\n$"},
        {deutschLang, "^raterix-cli: kann '.*raterix-cut-[0-9]+\\.txt' nicht lesen: die Datei "
                      "hat sich beim Lesen ge\u00e4ndert\n$"},
    };
    for (const auto &c : cases) {
        WriteScores(path, 1 << 16);
        EXPECT_EXIT(
            {
                const TInputText input = ReadAllInput(path, c.Language);
                if (input.View() != text)
                    std::_Exit(3);
                if (::truncate(path.c_str(), 0) != 0)
                    std::_Exit(4);
                volatile char last = input.View().back();
                (void)last;
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(2), c.Line);
    }
    std::filesystem::remove(path);
}

// Once the mapping is let go, a bus error is no longer taken for a file cut short.
TEST(CliInputDeathTest, OtherBusErrorsKeepTheirDefault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("raterix-whole-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    WriteScores(path, 64);
    EXPECT_EXIT(
        {
            TInputText input = ReadAllInput(path);
            input.Release();
            std::raise(SIGBUS);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "");
    std::filesystem::remove(path);
}

} // namespace
