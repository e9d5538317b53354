#include "CliInput.h"

#include "CliError.h"

#include <cstring>

namespace {

// "cannot read NAME: why" in language; the system's own reasons stay as the system words them.
std::string CannotReadLine(const std::string &path, const std::string &why, TSelectedLang language)
{
    if (language == deutschLang)
        return (path == "-" ? "kann die Standardeingabe nicht lesen"
                            : "kann '" + path + "' nicht lesen") +
               ": " + why;
    return "cannot read " + (path == "-" ? std::string("standard input") : "'" + path + "'") +
           ": " + why;
}

std::string Reason(const TFileReadError &error, TSelectedLang language)
{
    const bool german = language == deutschLang;
    switch (error.Failure()) {
    case TFileReadFailure::fr_System:
        break;
    case TFileReadFailure::fr_TooLarge: {
        const std::string limit = std::to_string(MaxFileBytes >> 20);
        return german ? "gr\u00f6\u00dfer als " + limit + " MB, mehr als raterix-cli liest"
                      : "larger than " + limit + " MB, the most raterix-cli reads";
    }
    case TFileReadFailure::fr_Changed:
        return german ? "die Datei hat sich beim Lesen ge\u00e4ndert"
                      : "the file changed while it was read";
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
