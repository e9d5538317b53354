#include "CliInput.h"

#include "BilingualText.h"
#include "CliError.h"

#include <cstring>

namespace {

std::string Text(TSelectedLang language, const char *english, const std::string &value = {})
{
    return TBilingual::Text("CliInput", english).Arg({value}).In(language);
}

// "cannot read NAME: why" in language; the system's own reasons stay as the system words them.
std::string CannotReadLine(const std::string &path, const std::string &why, TSelectedLang language)
{
    return (path == "-" ? Text(language, "cannot read standard input")
                        : Text(language, "cannot read '%1'", path)) +
           ": " + why;
}

std::string Reason(const TFileReadError &error, TSelectedLang language)
{
    switch (error.Failure()) {
    case TFileReadFailure::fr_System:
        break;
    case TFileReadFailure::fr_TooLarge:
        return Text(language, "larger than %1 MB, the most raterix-cli reads",
                    std::to_string(MaxFileBytes >> 20));
    case TFileReadFailure::fr_Changed:
        return Text(language, "the file changed while it was read");
    }
    return std::strerror(error.SystemError());
}

} // namespace

TCliError InputError(const std::string &path, const TFileReadError &error, TSelectedLang language)
{
    return TCliError(CannotReadLine(path, Reason(error, language), language));
}

TFileBytes ReadAllInput(const std::string &path, TSelectedLang language)
{
    try {
        return ReadFileBytes(path, FileDisplayName(path));
    } catch (const TFileReadError &error) {
        throw InputError(path, error, language);
    }
}
