#pragma once

#include "AgreementStatistics.h"
#include "CliOptions.h"
#include "FileInput.h"
#include "ItemResults.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>

class TICCCalculation;

struct TCliResults
{
    std::string Text;
    // A line for standard error, when the table was read other than the options said.
    std::string Notice;
    // Why the report or JSON holds undefined ICCs; the run then ends with status 1 after Text.
    std::string Failure;
};

// The output the options ask for, from the table in input. Throws TICCError where the scores
// overflow the computation.
TCliResults FormatResults(const TCliOptions &options, TFileBytes input);

// Why a table could not be read or computed when memory ran out.
std::string NotEnoughMemoryText(TSelectedLang language);

// How the file readers take the input options.
TReadOptions CliReadOptions(const TCliOptions &options);

// The planner's codings and widths for --plan as aligned text.
std::string PlanText(const TCliOptions &options, const TNumberFormat &format);

// The report lines of the last computation, each ended by LF.
std::string ReportText(const TICCCalculation &calculation, TSelectedLang language,
                       const TNumberFormat &format);

// The statistics of the table as aligned text for a terminal.
std::string DetailsText(const TICCCalculation &calculation, double confidence,
                        TSelectedLang language, const TNumberFormat &format);

// The results of the last computation and the statistics as one JSON object, ended by LF; the
// agreement as the options ask.
std::string ResultsAsJson(const TICCCalculation &calculation, const TCliOptions &options);
// The same with the agreement computed already.
std::string ResultsAsJson(const TICCCalculation &calculation, const TCliOptions &options,
                          const TAgreementStatistics &agreement);
