#include "CliInput.h"
#include "CliError.h"
#include "CliOptions.h"
#include "CliOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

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
// of a file that cannot be read (and so with its status), not with a bus error.
TEST(CliInput, FileCutShortWhileReadIsAnInputError)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("raterix-cut-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    const struct
    {
        const char *Language;
        std::string Line;
    } cases[] = {
        {"en", "cannot read '" + path + "': the file changed while it was read"},
        {"de", "kann '" + path + "' nicht lesen: die Datei hat sich beim Lesen ge\u00e4ndert"},
    };
    for (const auto &c : cases) {
        const std::string text = WriteScores(path, 1 << 16);
        const std::vector<std::string_view> args{"--lang", c.Language, path};
        const TCliOptions options = ParseCliOptions(args);
        TFileBytes input = ReadAllInput(path, options.Language);
        ASSERT_EQ(text, input.View());
        ASSERT_EQ(0, ::truncate(path.c_str(), 0));
        try {
            FormatResults(options, std::move(input));
            ADD_FAILURE() << "no TCliError";
        } catch (const TCliError &error) {
            EXPECT_EQ(c.Line, error.what());
        }
    }
    std::filesystem::remove(path);
}

} // namespace
