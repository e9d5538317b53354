#pragma once

#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>

class TICCCalculation;

// The report lines of the last computation, each ended by LF.
std::string ReportText(const TICCCalculation &calculation, TSelectedLang language,
                       const TNumberFormat &format);

// The results of the last computation as one JSON object, ended by LF.
std::string ResultsAsJson(TICCCalculation &calculation);
