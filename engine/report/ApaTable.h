#pragma once

#include "ICCMethods.h"
#include "ICCStatistics.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>
#include <vector>

// A table as a journal prints it (APA 7): a number, an italic title, rules above and below the
// column heads and at the end, no vertical lines, a note below.
struct TApaTable
{
    std::string Number; // "Table 1"
    std::string Title;
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows;
    int BoldRow = -1; // the chosen form
    std::string Note;
};

// The six ICC forms with their intervals and F tests, the chosen one in bold.
TApaTable BuildICCApaTable(const TICCStatistics &statistics, const TICCFormChoice &choice,
                           TSelectedLang language, const TNumberFormat &format);

// As HTML that a word processor pastes as a table of its own.
std::string ApaTableHtml(const TApaTable &table);
// As plain text: cells separated by tabs, rows ended by CR LF, as a spreadsheet takes it.
std::string ApaTableText(const TApaTable &table);
