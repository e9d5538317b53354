#include "CliLocale.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace {

// The locale's name as the C library resolves it: LC_ALL, LC_NUMERIC, then LANG, empty ones
// passed over.
std::string_view NumericLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

// The C locale under any codeset (C.UTF-8 is the default of many systems) writes '.' and groups
// nothing; asking the C library would open and parse locale files on every run.
bool IsCLocale(std::string_view name)
{
    return name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The program itself goes back to the "C" numeric locale at once, so no other text it reads or
// writes depends on it.
TNumberFormat SystemSeparators()
{
    std::string decimal;
    std::string thousands;
    if (IsCLocale(NumericLocaleName())) {
        decimal = ".";
    } else if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const std::lconv *conventions = std::localeconv();
        decimal = conventions->decimal_point;
        thousands = conventions->thousands_sep;
    }
    std::setlocale(LC_NUMERIC, "C");
    // The C and POSIX locales group no digits; the report groups them as the window does there.
    if (thousands.empty())
        thousands = decimal.empty() ? "." : decimal;
    return DistinctSeparators(decimal, thousands);
}

} // namespace

TNumberFormat CliNumberFormat(const std::optional<std::string> &decimalSeparator)
{
    TNumberFormat format = SystemSeparators();
    if (!decimalSeparator)
        return format;
    return DistinctSeparators(*decimalSeparator, format.ThousandsSeparator);
}
