/*
 * Turns the cells of a sheet, given one at a time in reading order, into a dense TCellGrid with
 * empty rows and cells filling the gaps. Each PutNumber or PutText first calls MoveTo, which
 * checks order and the row bound, begins rows up to the target, pads the row with counted empty
 * cells, and then appends the value itself.
 */
#include "SheetGridBuilder.h"

#include "DelimitedReader.h"
#include "RatingFileError.h"

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("SheetGridBuilder", english);
}

} // namespace

TSheetGridBuilder::TSheetGridBuilder(std::string fileName, std::string sheetName)
    : FFileName(std::move(fileName))
{
    FGrid.PlaceKind = TPlaceKind::pk_SheetRow;
    FGrid.SheetName = std::move(sheetName);
}

void TSheetGridBuilder::Count(uint64_t cells, uint64_t row, uint64_t column)
{
    FCells += cells;
    if (FCells > MaxFileCells) {
        const std::string limit = std::to_string(MaxFileCells);
        ThrowFileError(FFileName, CellPlace(FGrid.SheetName, column, row),
                       Text("the sheet holds more than %1 cells").Arg({limit}));
    }
}

void TSheetGridBuilder::MoveTo(uint64_t row, uint64_t column)
{
    // A cell at or before the last one placed is refused, duplicates included: with FRows 3 and
    // FWidth 4, row 2 column 3 fails while row 2 column 4 passes.
    if (row + 1 < FRows || (row + 1 == FRows && column < FWidth))
        ThrowFileError(FFileName, CellPlace(FGrid.SheetName, column, row),
                       Text("the cells are not in reading order"));
    // Empty rows cost no cells but a little memory each, so a far row is refused up front.
    if (row >= MaxSheetRows) {
        const std::string limit = std::to_string(MaxSheetRows);
        ThrowFileError(FFileName, CellPlace(FGrid.SheetName, column, row),
                       Text("the sheet has more than %1 rows").Arg({limit}));
    }
    while (FRows <= row) {
        FGrid.BeginRow(++FRows);
        FWidth = 0;
    }
    // The filler is counted as well: with FWidth 2 and column 5, four cells are counted and three
    // empty ones added before the value.
    Count(column - FWidth + 1, row, column);
    FGrid.ReserveMore(static_cast<std::size_t>(column - FWidth + 1));
    FGrid.AddEmpty(static_cast<std::size_t>(column - FWidth));
    FWidth = column + 1;
}

void TSheetGridBuilder::PutNumber(uint64_t row, uint64_t column, double value)
{
    MoveTo(row, column);
    FGrid.AddNumber(value);
}

void TSheetGridBuilder::PutText(uint64_t row, uint64_t column, std::string_view text)
{
    MoveTo(row, column);
    FGrid.AddText(text);
}

TCellGrid TSheetGridBuilder::Finish()
{
    FGrid.TrimEmptyRows();
    // The grid is moved out, so Finish is the builder's last call.
    return std::move(FGrid);
}
