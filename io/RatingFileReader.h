#pragma once

#include "CellGrid.h"
#include "DelimitedReader.h"
#include "NumberFormat.h"
#include "SheetReaders.h"
#include "TextInterpretation.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TICCCalculation;

enum class TInputFormat
{
    if_Auto,
    // The clipboard layout: tab-separated, numbers in the locale's format.
    if_Text,
    if_Csv,
    if_Tsv,
    if_Xlsx,
    if_Ods
};

enum class TTableLayout
{
    // One row per coding, one column per rater.
    tl_Wide,
    // One row per rater, one column per coding.
    tl_Transposed,
    // One row per score, with coding, rater and score columns.
    tl_Long
};

// The columns of the long layout: header names or numbers counted from 1; empty for the
// columns named coding, rater and score, or else the first three.
struct TLongColumns
{
    std::string Coding;
    std::string Rater;
    std::string Score;
};

struct TReadOptions
{
    TInputFormat Format = TInputFormat::if_Auto;
    TSheetChoice Sheet;
    TTableLayout Layout = TTableLayout::tl_Wide;
    TInterpretChoice Header = TInterpretChoice::ic_Auto;
    TInterpretChoice Labels = TInterpretChoice::ic_Auto;
    // For CSV and TSV: none means guessed from the first lines.
    std::optional<char> Delimiter;
    std::optional<std::string> DecimalSeparator;
    TLongColumns LongColumns;
    // Long layout: the column naming each row's item (a header name or a number from 1), which
    // cuts the file into one table per item; empty for one table.
    std::string ItemColumn;
};

// A file as read, before a layout is put on it.
struct TFileContent
{
    std::string FileName;
    TInputFormat Format = TInputFormat::if_Text;
    TCellGrid Grid;
    // What the header, label and decimal separator rule saw of the cells, and the convention
    // the numbers in the grid were read with (text cells may read in the other one).
    std::optional<TBlockSurvey> Survey;
    TNumberFormat NumberFormat;
    // The rows' width that declares the table: the first row's for text, the widest for sheets.
    std::size_t Width = 0;
    char Delimiter = '\t';
    // Workbooks only: every sheet's name, and the index of the one read.
    std::vector<std::string> SheetNames;
    std::size_t Sheet = 0;
};

// A table ready for the engine, with the names the file gave.
struct TImportedTable
{
    int32_t Raters = 0;
    int32_t Codings = 0;
    std::vector<std::vector<double>> Columns;
    // Empty, or one name per rater (coding).
    std::vector<std::string> RaterNames;
    std::vector<std::string> CodingNames;
    // What the interpretation decided, for the notice and the import dialog.
    TTextInterpretation Interpretation;
};

// The format of a file from its first bytes, then its name's extension.
TInputFormat DetectFormat(std::string_view bytes, std::string_view fileName);

// The sheet names of a workbook in their order, read without reading any sheet; empty for a
// file of text. Throws TRatingFileError for a workbook that cannot be opened.
std::vector<std::string> ReadSheetNames(std::string_view bytes, const std::string &fileName,
                                        TInputFormat format);

// Reads bytes (the whole file) into cells. localeFormat is how the clipboard layout reads
// numbers and what CSV and TSV fall back to. Throws TRatingFileError, and
// TCalculationCancelled once *cancel turns true.
TFileContent ReadFileContent(std::string_view bytes, const std::string &fileName,
                             const TReadOptions &options, const TNumberFormat &localeFormat,
                             const std::atomic<bool> *cancel = nullptr);

// How a text file is split and its numbers read: the delimiter, quoting and separators the options
// ask for, else those its text suggests. Notes the format, delimiter and separators in content.
TDelimitedOptions ChooseDelimitedOptions(std::string_view text, TFileContent &content,
                                         const TReadOptions &options,
                                         const TNumberFormat &localeFormat);

// Puts the layout, header row and label column on the cells. Throws TRatingFileError naming
// both places of a repeated coding-rater pair of the long layout.
TImportedTable ArrangeTable(const TFileContent &content, const TReadOptions &options);

// The file at path ("-" for standard input), read and arranged.
TImportedTable ReadRatingFile(const std::string &path, const TReadOptions &options,
                              const TNumberFormat &localeFormat);

// Replaces the table's scores, size and names; the caller computes.
void StoreInCalculation(TImportedTable &&table, TICCCalculation &calculation);

// "csv", "xlsx", ...: for messages and the command line.
std::string_view FormatName(TInputFormat format);
std::optional<TInputFormat> FormatFromName(std::string_view name);
