#include "RatingFileError.h"

std::string ColumnLetters(uint64_t column)
{
    std::string letters;
    for (uint64_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

TBilingual CellPlace(const std::string &sheet, uint64_t column, uint64_t row)
{
    const std::string cell = ColumnLetters(column) + std::to_string(row + 1);
    return {"sheet '" + sheet + "', cell " + cell, "Blatt '" + sheet + "', Zelle " + cell};
}

TBilingual SheetRowsPlace(const std::string &sheet, uint64_t first, uint64_t second)
{
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(second);
    return {"sheet '" + sheet + "', rows " + a + " and " + b,
            "Blatt '" + sheet + "', Zeilen " + a + " und " + b};
}

TBilingual FileErrorText(const std::string &file, const TBilingual &place, const TBilingual &what)
{
    const TBilingual head = place.English.empty() ? TBilingual{file + ": ", file + ": "}
                                                  : TBilingual{file + ", ", file + ", "} + place +
                                                        TBilingual{": ", ": "};
    return head + what;
}

void ThrowFileError(const std::string &file, const TBilingual &place, const TBilingual &what)
{
    throw TRatingFileError(FileErrorText(file, place, what));
}
