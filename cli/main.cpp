#include "BilingualText.h"
#include "CliError.h"
#include "CliInput.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "ItemBatch.h"
#include "OnDemandLibrary.h"
#include "RaterixConfig.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitComputationError = 1;
constexpr int ExitUsageError = 2;

// Always one line, even for a file name or a message that holds a line break.
int Fail(int status, std::string_view message)
{
    std::string line(message);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::fprintf(stderr, "raterix-cli: %s\n", line.c_str());
    return status;
}

void WriteOutput(const std::string &text, TSelectedLang language)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return;
    // Taken before anything else can set it.
    const std::string reason = std::strerror(errno);
    throw TCliError(
        TBilingual::Text("CliMain", "cannot write the output: %1").Arg({reason}).In(language));
}

int RunWith(const TCliOptions &options)
{
    if (options.ShowHelp) {
        WriteOutput(CliUsageText(), options.Language);
        return 0;
    }
    if (options.ShowVersion) {
        WriteOutput("raterix-cli " RATERIX_VERSION "\n", options.Language);
        return 0;
    }
    if (IsItemBatch(options)) {
        const TItemBatchOutput batch = RunItemBatch(options);
        WriteOutput(batch.Text, options.Language);
        if (batch.Computed > 0)
            return 0;
        return Fail(ExitComputationError, BatchFailureText(batch, options.Language));
    }
    // A plan reads no table.
    const TCliResults results = FormatResults(
        options, options.Plan ? TFileBytes{} : ReadAllInput(options.InputPath, options.Language));
    if (!results.Notice.empty())
        std::fprintf(stderr, "raterix-cli: %s\n", results.Notice.c_str());
    WriteOutput(results.Text, options.Language);
    return results.Failure.empty() ? 0 : Fail(ExitComputationError, results.Failure);
}

int Run(const std::vector<std::string_view> &args)
{
    const TCliOptions options = ParseCliOptions(args);
    try {
        return RunWith(options);
    } catch (const std::bad_alloc &) {
        return Fail(ExitComputationError, NotEnoughMemoryText(options.Language));
    } catch (const TLibraryError &error) {
        return Fail(ExitComputationError, error.Message(options.Language));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        return Run(std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (const TCliError &error) {
        return Fail(ExitUsageError, error.what());
    } catch (const std::bad_alloc &) {
        return Fail(ExitComputationError, NotEnoughMemoryText(defaultLang));
    } catch (const std::exception &error) {
        return Fail(ExitComputationError, error.what());
    } catch (...) {
        return Fail(ExitComputationError, "unexpected error");
    }
}
