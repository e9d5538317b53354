#pragma once

#include "CellGrid.h"

#include <cstdint>
#include <string>
#include <string_view>

// Four times the rows a spreadsheet program offers.
inline constexpr uint64_t MaxSheetRows = uint64_t{1} << 22;

// Puts the cells of a sheet, which lists only the cells that hold something, into a grid with
// the empty rows and cells between them, within the bounds every file has.
class TSheetGridBuilder
{
public:
    TSheetGridBuilder(std::string fileName, std::string sheetName);

    // Rows and columns count from 0 and must come in reading order.
    void PutNumber(uint64_t row, uint64_t column, double value);
    void PutText(uint64_t row, uint64_t column, std::string_view text);
    TCellGrid Finish();

    const std::string &FileName() const { return FFileName; }
    const std::string &SheetName() const { return FGrid.SheetName; }

private:
    void MoveTo(uint64_t row, uint64_t column);
    void Count(uint64_t cells, uint64_t row, uint64_t column);

    std::string FFileName;
    TCellGrid FGrid;
    uint64_t FRows = 0;  // rows begun so far
    uint64_t FWidth = 0; // cells in the last row begun
    uint64_t FCells = 0;
};
