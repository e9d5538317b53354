#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TCellKind
{
    ck_Empty,
    ck_Number,
    ck_Text
};

// One cell of a file in eight bytes: a number as itself, an empty cell and a text cell as NaN
// patterns that no reader stores as a number (a NaN or infinite number is kept as text).
class TCell
{
public:
    TCell() = default;
    static TCell Empty() { return TCell(EmptyBits); }
    static TCell Number(double value) { return TCell(std::bit_cast<uint64_t>(value)); }
    static TCell Text(uint32_t index) { return TCell(TextTag | index); }

    TCellKind Kind() const
    {
        if (FBits == EmptyBits)
            return TCellKind::ck_Empty;
        return (FBits & TagMask) == TextTag ? TCellKind::ck_Text : TCellKind::ck_Number;
    }
    double Number() const { return std::bit_cast<double>(FBits); }
    uint32_t TextIndex() const { return static_cast<uint32_t>(FBits); }

private:
    explicit TCell(uint64_t bits)
        : FBits(bits)
    {
    }
    static constexpr uint64_t TagMask = 0xFFFF'FFFF'0000'0000ull;
    static constexpr uint64_t EmptyBits = 0x7FF4'0000'0000'0000ull;
    static constexpr uint64_t TextTag = 0x7FF5'0000'0000'0000ull;
    uint64_t FBits = EmptyBits;
};

// How a row's place is named in a message: a line of a text file or a row of a sheet.
enum class TPlaceKind
{
    pk_Line,
    pk_SheetRow
};

// The cells of a file as it was read, row by row, before any layout is put on them. Rows may
// differ in length. Every row remembers where it began (its first line, or its sheet row).
class TCellGrid
{
public:
    TPlaceKind PlaceKind = TPlaceKind::pk_Line;
    std::string SheetName;

    void BeginRow(uint64_t place);
    void AddEmpty() { FCells.push_back(TCell::Empty()); }
    void AddEmpty(size_t count) { FCells.insert(FCells.end(), count, TCell::Empty()); }
    void AddNumber(double value);
    // For readers whose numbers are finite already (an overflow never reads as a number).
    void AddFiniteNumber(double value) { FCells.push_back(TCell::Number(value)); }
    void AddText(std::string_view text);
    // Room for this many cells and rows in all, backed by memory at once.
    void Reserve(size_t cells, size_t rows);
    // Room for count more cells, for a reader that cannot count its cells ahead: the room
    // doubles when it runs out, and the new room is backed at once rather than page by page.
    void ReserveMore(size_t count)
    {
        if (FCells.capacity() - FCells.size() < count)
            Grow(count);
    }

    size_t RowCount() const { return FRowStart.size(); }
    size_t CellCount() const { return FCells.size(); }
    // The number of cells in the longest row.
    size_t ColumnCount() const;
    std::span<const TCell> Row(size_t row) const;
    TCell At(size_t row, size_t column) const;
    uint64_t RowPlace(size_t row) const { return FRowPlace[row]; }
    std::string_view Text(TCell cell) const { return FTexts[cell.TextIndex()]; }
    // Text cells as written, numbers in their shortest form, empty cells as "".
    std::string CellText(TCell cell) const;

    // Drops trailing rows that hold no cell or only empty ones.
    void TrimEmptyRows();

private:
    void Grow(size_t count);

    std::vector<TCell> FCells;
    std::vector<size_t> FRowStart;
    std::vector<uint64_t> FRowPlace;
    std::vector<std::string> FTexts;
};

// The shortest text that reads back to the same double, with '.' ("0.1", "1e+300").
std::string ShortestNumberText(double value);
void AppendShortestNumber(std::string &out, double value);
