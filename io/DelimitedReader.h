#pragma once

#include "CellGrid.h"
#include "NumberFormat.h"
#include "TextInterpretation.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

// The most cells any file may give (33,554,432, a quarter of a gigabyte of cells): a table of
// 10^7 scores fits with room to spare, while a few hundred megabytes of delimiters cannot make
// gigabytes of empty cells.
inline constexpr std::size_t MaxFileCells = std::size_t{1} << 25;

enum class TQuoting
{
    // RFC 4180: a quoted field may hold delimiters and line breaks, "" is one quote.
    qt_Rfc4180,
    // The clipboard layout: a quoted field ends at its line, and whatever follows the closing
    // quote up to the next delimiter is a further field.
    qt_Clipboard
};

struct TDelimitedOptions
{
    char Delimiter = ',';
    TQuoting Quoting = TQuoting::qt_Rfc4180;
    TNumberFormat Format;
    std::string FileName;
    // Sees every field of the first row's width as written, for the header, label and decimal
    // separator rule.
    TBlockSurvey *Survey = nullptr;
    std::size_t MaxCells = MaxFileCells;
    // Raised by another thread to stop reading: ReadDelimited then throws
    // TCalculationCancelled.
    const std::atomic<bool> *Cancel = nullptr;
};

// Splits text into rows of cells: numbers in the given format, other fields as text, empty
// fields empty. Throws TRatingFileError naming the line of a quoted field that is not closed.
TCellGrid ReadDelimited(std::string_view text, const TDelimitedOptions &options);

// The delimiter of a text file from its first lines: tab, semicolon or comma, whichever splits
// them most evenly; tab when none appears.
char GuessDelimiter(std::string_view text);
