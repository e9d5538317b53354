#pragma once

#include "ICCStatistics.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>
#include <vector>

// The details as a table of text cells, one source for the window and raterix-cli. Rows differ
// in length; an empty row separates the blocks (header, ANOVA, forms, McGraw and Wong's interval
// of the agreement forms, raters needed, notices).
using TDetailsRow = std::vector<std::string>;
using TDetailsTable = std::vector<TDetailsRow>;

enum class TKooLiBand
{
    kb_Poor,
    kb_Moderate,
    kb_Good,
    kb_Excellent
};

// Below 0.50 poor, below 0.75 moderate, below 0.90 good, from 0.90 excellent.
TKooLiBand KooLiBand(double icc);

// German for deutschLang, English for any other value, as everywhere below.
std::string KooLiBandText(TKooLiBand band, TSelectedLang language);
std::string UndefinedReasonText(TICCUndefinedReason reason, TSelectedLang language);
// "undefined: fewer than 2 complete codings"
std::string UndefinedText(TICCUndefinedReason reason, TSelectedLang language);

// "moderate; 95% CI from poor to good"; the band alone where a bound is undefined, empty
// where the estimate is.
std::string InterpretationText(const TICCForm &form, double confidence, TSelectedLang language,
                               const TNumberFormat &format);

TDetailsTable BuildICCDetails(const TICCStatistics &statistics, TSelectedLang language,
                              const TNumberFormat &format);

// The details of an analysis: for REML its header, the variance components with their shares,
// the forms (approximate), raters needed and notes, then the listwise ANOVA's details; for the
// ANOVA the details above, with a note naming the codings set aside.
TDetailsTable BuildICCDetails(const TICCAnalysis &analysis, TSelectedLang language,
                              const TNumberFormat &format);

// Cells joined by tabs, every row ended by CR LF, as a spreadsheet takes it from the clipboard.
std::string DetailsAsTabText(const TDetailsTable &table);

// Columns padded to a common width within each block, rows ended by LF, for a terminal.
std::string DetailsAsPlainText(const TDetailsTable &table);
