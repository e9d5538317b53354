#pragma once

#include "NumberFormat.h"

class QLocale;

// The engine's number text settings from a Qt locale; a locale whose decimal and group separators
// coincide gets a '.' / ',' pair that keeps the two apart.
TNumberFormat NumberFormatFromLocale(const QLocale &locale);
