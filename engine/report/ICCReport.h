#pragma once

#include "CrossedReml.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>
#include <vector>

class TICCCalculation;

// The report shown under the grid and printed by raterix-cli, line by line, from the results
// of the last DoCalculation. German for deutschLang, English for any other value.
std::vector<std::string> BuildICCReport(const TICCCalculation &calculation, TSelectedLang language,
                                        const TNumberFormat &format);

// The report's opening line for an incomplete table: what was set aside, what is missing and
// how the ICCs were estimated.
std::string IncompleteLine(const TICCCalculation &calculation, TSelectedLang language);

// Why REML could not estimate the ICCs, as a clause: "every coding has only one score".
std::string RemlFailureText(TRemlFailure failure, TSelectedLang language);

// The closing line of every report, the same in both languages.
extern const char *const ICCReportVendorNotice;
