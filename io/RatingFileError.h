#pragma once

#include "BilingualText.h"

#include <cstdint>
#include <string>

// A file that cannot be read or is refused. The message names the file and, where there is
// one, the place (line, or sheet and cell); what() is the English one.
class TRatingFileError : public TBilingualError
{
public:
    using TBilingualError::TBilingualError;
};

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
