#pragma once

#include <string>
#include <string_view>

// The locale's separators, handed in as values so that the engine never asks the system.
struct TNumberFormat
{
    std::string DecimalSeparator = ".";
    std::string ThousandsSeparator = ",";
};

// A locale's separators as the program uses them: an empty decimal separator becomes '.', and a
// thousands separator equal to the decimal separator, which would make report values unreadable,
// becomes '.' beside any other decimal separator and ',' beside '.'.
TNumberFormat DistinctSeparators(std::string decimalSeparator, std::string thousandsSeparator);

enum class TNumberReadStatus
{
    nr_Number,
    nr_NotANumber,
    nr_Overflow
};

struct TNumberRead
{
    TNumberReadStatus Status = TNumberReadStatus::nr_NotANumber;
    double Value = 0.0;
};

struct TNumberScan
{
    TNumberRead Read;
    const char *Stop = nullptr; // the first character not taken
    bool Separator = false;     // whether the decimal separator was taken
};

// Reads a number as ReadNumber does, but without blanks, from the start of [begin, end), and
// stops at the first character that cannot continue it: for readers that split text themselves.
// Read.Status is nr_NotANumber when the text there does not start a complete number.
TNumberScan ScanNumber(const char *begin, const char *end, const TNumberFormat &format);

// Blanks, an optional sign, digits with at most one decimal separator, an optional exponent.
// Magnitudes beyond the largest double report nr_Overflow; those below the smallest read as 0.
TNumberRead ReadNumber(std::string_view text, const TNumberFormat &format);

// The general form of 15 significant digits used by the grid and the clipboard text.
std::string FormatGeneral(double value, const TNumberFormat &format);
// FormatGeneral appended to out, for writers of many cells.
void AppendGeneral(std::string &out, double value, const TNumberFormat &format);

// Fixed point with thousands separators and three decimals, as the report writes values.
std::string FormatICCValue(double value, const TNumberFormat &format);
