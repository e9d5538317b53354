#pragma once

#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>
#include <vector>

class TICCCalculation;

// The report shown under the grid and printed by raterix-cli, line by line, from the results
// of the last DoCalculation. German for deutschLang, English for any other value.
std::vector<std::string> BuildICCReport(const TICCCalculation &calculation, TSelectedLang language,
                                        const TNumberFormat &format);

// The closing line of every report, the same in both languages.
extern const char *const ICCReportVendorNotice;
