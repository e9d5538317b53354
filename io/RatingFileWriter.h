#pragma once

#include "NumberFormat.h"

#include "SelectedLang.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TICCCalculation;

enum class TOutputFileFormat
{
    of_Csv,
    of_Tsv,
    of_Xlsx
};

// Rows of text for the Results sheet: the report, then the details.
using TResultRows = std::vector<std::vector<std::string>>;

// The two kinds of CSV in use: commas with decimal points, and what a spreadsheet set to German
// writes, semicolons with decimal commas.
enum class TCsvStyle
{
    cs_Comma,
    cs_Semicolon
};

// What a saved workbook holds beside the table: the results, and the language of its captions.
struct TSaveContent
{
    TResultRows Results;
    TSelectedLang Language = defaultLang;
    // The separators the results were written with: a workbook stores a cell that is a number
    // in them as a number.
    TNumberFormat ResultsFormat{".", ","};
    TCsvStyle CsvStyle = TCsvStyle::cs_Comma;
};

// The names of the two sheets of a saved workbook, in the language of its captions.
std::string_view DataSheetName(TSelectedLang language);
std::string_view ResultsSheetName(TSelectedLang language);

// The format for a file name's extension (.csv, .tsv or .tab, .xlsx), none for any other.
std::optional<TOutputFileFormat> OutputFormatFor(std::string_view fileName);

// The declared table with a header row ("Coding" and the rater names) and a first column of
// coding names or numbers; numbers in the shortest text that reads back to the same double,
// with '.' or, where decimalComma, ','; fields quoted where they must be; lines ended by CR LF.
std::string TableAsDelimited(const TICCCalculation &table, const TSaveContent &content,
                             char delimiter, bool decimalComma = false);

// Writes the table to path in the format of its extension, through a file beside it that
// replaces it only when complete. Throws TRatingFileError naming the file.
void SaveRatingFile(const std::string &path, const TICCCalculation &table,
                    const TSaveContent &content);
