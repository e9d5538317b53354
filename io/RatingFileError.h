#pragma once

#include "SelectedLang.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// A text in both languages of the program.
struct TBilingual
{
    std::string English;
    std::string German;
};

TBilingual operator+(const TBilingual &a, const TBilingual &b);

// A file that cannot be read or is refused. The message names the file and, where there is
// one, the place (line, or sheet and cell); what() is the English one.
class TRatingFileError : public std::runtime_error
{
public:
    explicit TRatingFileError(const TBilingual &message)
        : std::runtime_error(message.English)
        , FGerman(message.German)
    {
    }

    std::string Message(TSelectedLang language) const
    {
        return language == deutschLang ? FGerman : std::string(what());
    }

private:
    std::string FGerman;
};

// "line 7" / "Zeile 7".
TBilingual LinePlace(uint64_t line);
// "lines 3 and 9" / "Zeilen 3 und 9".
TBilingual LinesPlace(uint64_t first, uint64_t second);
// "sheet 'Data', cell B7" / "Blatt 'Data', Zelle B7"; column and row count from 0.
TBilingual CellPlace(const std::string &sheet, uint64_t column, uint64_t row);
// "sheet 'Data', rows 3 and 9"; rows count from 1.
TBilingual SheetRowsPlace(const std::string &sheet, uint64_t first, uint64_t second);
// "B", "AA": the spreadsheet name of a column counted from 0.
std::string ColumnLetters(uint64_t column);

// "FILE, PLACE: WHAT", or "FILE: WHAT" when place is empty.
TBilingual FileErrorText(const std::string &file, const TBilingual &place, const TBilingual &what);
// Throws FileErrorText(file, place, what).
[[noreturn]] void ThrowFileError(const std::string &file, const TBilingual &place,
                                 const TBilingual &what);
