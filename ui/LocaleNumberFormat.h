#pragma once

#include "NumberFormat.h"

class QLocale;

// The engine's number text settings from a Qt locale, kept apart as raterix-cli keeps them.
TNumberFormat NumberFormatFromLocale(const QLocale &locale);
