/*
 * Holds a file's cells in one flat vector, with a second vector of offsets where each row starts
 * and a third with the place each row came from. A reader calls BeginRow, then adds that row's
 * cells; a row ends where the next one starts, or at the last cell. Texts live in a side vector,
 * and a text cell stores only its index. Reserve and Grow back new capacity with fresh pages ahead
 * of the writes.
 */
#include "CellGrid.h"

#include "FreshPages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

void TCellGrid::Reserve(size_t cells, size_t rows)
{
    FCells.reserve(cells);
    FRowStart.reserve(rows);
    FRowPlace.reserve(rows);
    // Backs the reserved room from the last stored element up to the requested count.
    BackFreshPages(FCells.data() + FCells.size(), (cells - FCells.size()) * sizeof(TCell));
    BackFreshPages(FRowStart.data() + FRowStart.size(),
                   (rows - FRowStart.size()) * sizeof(FRowStart.front()));
    BackFreshPages(FRowPlace.data() + FRowPlace.size(),
                   (rows - FRowPlace.size()) * sizeof(FRowPlace.front()));
}

void TCellGrid::Grow(size_t count)
{
    // Grows to at least double the capacity, with a 4096-cell floor. For example, 1000 cells,
    // capacity 1024 and count 10 give max(1010, max(2048, 4096)) = 4096.
    const size_t cells =
        std::max(FCells.size() + count, std::max<size_t>(FCells.capacity() * 2, 4096));
    FCells.reserve(cells);
    BackFreshPages(FCells.data() + FCells.size(), (cells - FCells.size()) * sizeof(TCell));
}

void TCellGrid::BeginRow(uint64_t place)
{
    FRowStart.push_back(FCells.size());
    FRowPlace.push_back(place);
}

void TCellGrid::AddNumber(double value)
{
    // A NaN or infinity would be read as a number whose bits could equal the empty or text
    // pattern, so it is stored as text instead.
    if (std::isfinite(value))
        FCells.push_back(TCell::Number(value));
    else
        AddText(ShortestNumberText(value));
}

void TCellGrid::AddText(std::string_view text)
{
    // The text index must fit in the 32 payload bits of a TCell.
    if (FTexts.size() >= UINT32_MAX)
        throw std::length_error("too many text cells");
    // The index is taken before the text is appended, so it is exactly the text's position in
    // FTexts.
    FCells.push_back(TCell::Text(static_cast<uint32_t>(FTexts.size())));
    FTexts.emplace_back(text);
}

size_t TCellGrid::ColumnCount() const
{
    size_t widest = 0;
    for (size_t row = 0; row < RowCount(); ++row)
        widest = std::max(widest, Row(row).size());
    return widest;
}

std::span<const TCell> TCellGrid::Row(size_t row) const
{
    const size_t begin = FRowStart[row];
    // The last row runs to the end of FCells, so cells added after the latest BeginRow belong to
    // that row.
    const size_t end = row + 1 < FRowStart.size() ? FRowStart[row + 1] : FCells.size();
    return std::span<const TCell>(FCells.data() + begin, end - begin);
}

TCell TCellGrid::At(size_t row, size_t column) const
{
    // Rows and columns beyond the data read as empty, so ragged rows behave as if padded.
    if (row >= RowCount())
        return TCell::Empty();
    const std::span<const TCell> cells = Row(row);
    return column < cells.size() ? cells[column] : TCell::Empty();
}

std::string TCellGrid::CellText(TCell cell) const
{
    switch (cell.Kind()) {
    case TCellKind::ck_Number:
        return ShortestNumberText(cell.Number());
    case TCellKind::ck_Text:
        return std::string(Text(cell));
    case TCellKind::ck_Empty:
        break;
    }
    return {};
}

void TCellGrid::TrimEmptyRows()
{
    // A row with no cells passes all_of as well, so it is dropped like a row of empty cells.
    while (!FRowStart.empty()) {
        const std::span<const TCell> last = Row(RowCount() - 1);
        if (!std::all_of(last.begin(), last.end(),
                         [](TCell c) { return c.Kind() == TCellKind::ck_Empty; }))
            break;
        FCells.resize(FRowStart.back());
        FRowStart.pop_back();
        FRowPlace.pop_back();
    }
}

void AppendShortestNumber(std::string &out, double value)
{
    char buffer[32];
    // Without a format, to_chars writes the shortest text that reads back to the same double, such
    // as 0.1 giving "0.1"; 32 bytes hold the longest such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string ShortestNumberText(double value)
{
    std::string text;
    AppendShortestNumber(text, value);
    return text;
}
