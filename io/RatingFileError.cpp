/*
 * Builds the two-language messages for files that cannot be read or written: a place inside a
 * sheet is named as a spreadsheet cell or a pair of rows, joined to the file name, and thrown as
 * TRatingFileError.
 */
#include "RatingFileError.h"

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("RatingFileError", english);
}

} // namespace

std::string ColumnLetters(uint64_t column)
{
    std::string letters;
    // Each step takes the last letter from (n-1)%26 and drops it with (n-1)/26. For column 27,
    // n=28 gives 'B' and then n=1 gives 'A', read as "AB"; column 25 gives "Z" and column 26 gives
    // "AA".
    for (uint64_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

TBilingual CellPlace(const std::string &sheet, uint64_t column, uint64_t row)
{
    const std::string cell = ColumnLetters(column) + std::to_string(row + 1);
    return Text("sheet '%1', cell %2").Arg({sheet, cell});
}

TBilingual SheetRowsPlace(const std::string &sheet, uint64_t first, uint64_t second)
{
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(second);
    return Text("sheet '%1', rows %2 and %3").Arg({sheet, a, b});
}

TBilingual FileErrorText(const std::string &file, const TBilingual &place, const TBilingual &what)
{
    // With no place the message stays short, as in "data.csv: holds no scores".
    if (place.Empty())
        return TBilingual::Verbatim(file + ": ") + what;
    return TBilingual::Verbatim(file + ", ") + place + TBilingual::Verbatim(": ") + what;
}

void ThrowFileError(const std::string &file, const TBilingual &place, const TBilingual &what)
{
    throw TRatingFileError(FileErrorText(file, place, what));
}
