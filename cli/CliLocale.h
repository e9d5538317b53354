#pragma once

#include "NumberFormat.h"

#include <optional>
#include <string>

// The separators of the user's locale (LC_ALL, then LC_NUMERIC, then LANG), as the window
// takes them, with the decimal separator replaced when one is given.
TNumberFormat CliNumberFormat(const std::optional<std::string> &decimalSeparator);
