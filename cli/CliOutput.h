#pragma once

#include "CliOptions.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>

class TICCCalculation;

// Reads the input the options name, saves the table where --save asks, and returns the output
// the options ask for. Throws TCliError for an input or a save that fails, TICCError where the
// ICC is undefined, except for the details, which name what is undefined themselves.
std::string FormatResults(const TCliOptions &options);

// Why a table's ICCs are undefined, as raterix-cli reports it.
std::string IccsUndefinedMessage(const TICCCalculation &calculation);

// The planner's codings and widths for --plan as aligned text.
std::string PlanText(const TCliOptions &options, const TNumberFormat &format);

// The report lines of the last computation, each ended by LF.
std::string ReportText(const TICCCalculation &calculation, TSelectedLang language,
                       const TNumberFormat &format);

// The statistics of the table as aligned text for a terminal.
std::string DetailsText(const TICCCalculation &calculation, double confidence,
                        TSelectedLang language, const TNumberFormat &format);

// The results of the last computation and the statistics as one JSON object, ended by LF.
std::string ResultsAsJson(TICCCalculation &calculation, double confidence);
