#pragma once

#include "ICCDetails.h"
#include "MeasurementError.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>

// The formula of the form's SEM: "sqrt(MSE / k')", "sqrt(rater variance + error variance)".
std::string SemFormulaText(TICCFormKind kind, TSelectedLang language);

// A short block for the details: its header line, a column header and one row per form.
void AddMeasurementErrorBlock(TDetailsTable &table, const TICCStatistics &statistics,
                              TSelectedLang language, const TNumberFormat &format);
