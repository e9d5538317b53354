#include "ItemSplit.h"

#include "RatingFileError.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsColumnNumber(const std::string &text, std::size_t &number)
{
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && stop == text.data() + text.size() && number >= 1;
}

bool IsName(const TCellGrid &grid, TCell cell, const TNumberFormat &format)
{
    return cell.Kind() == TCellKind::ck_Text &&
           ReadNumber(grid.Text(cell), format).Status != TNumberReadStatus::nr_Number;
}

// The long layout's own header rule: asked for, a column chosen by name, or a name in row 1.
bool HasHeader(const TFileContent &content, const TReadOptions &options, bool itemByName)
{
    if (options.Header != TInterpretChoice::ic_Auto)
        return options.Header == TInterpretChoice::ic_Yes;
    std::size_t number = 0;
    const TLongColumns &columns = options.LongColumns;
    for (const std::string *wanted : {&columns.Coding, &columns.Rater, &columns.Score}) {
        if (!wanted->empty() && !IsColumnNumber(*wanted, number))
            return true;
    }
    if (itemByName)
        return true;
    const TCellGrid &grid = content.Grid;
    if (grid.RowCount() == 0)
        return false;
    const std::span<const TCell> first = grid.Row(0);
    return std::any_of(first.begin(), first.end(),
                       [&](TCell cell) { return IsName(grid, cell, content.NumberFormat); });
}

void CopyCell(TCellGrid &to, const TCellGrid &from, TCell cell)
{
    switch (cell.Kind()) {
    case TCellKind::ck_Empty:
        to.AddEmpty();
        break;
    case TCellKind::ck_Number:
        to.AddNumber(cell.Number());
        break;
    case TCellKind::ck_Text:
        to.AddText(from.Text(cell));
        break;
    }
}

void CopyRow(TCellGrid &to, const TCellGrid &from, std::size_t row)
{
    to.BeginRow(from.RowPlace(row));
    for (const TCell cell : from.Row(row))
        CopyCell(to, from, cell);
}

} // namespace

TItemSplit SplitByItem(const TFileContent &content, const TReadOptions &options,
                       const std::string &itemColumn)
{
    const TCellGrid &grid = content.Grid;
    std::size_t number = 0;
    const bool byNumber = IsColumnNumber(itemColumn, number);
    TItemSplit split;
    split.Header = HasHeader(content, options, !byNumber);
    if (byNumber) {
        split.ItemColumn = number - 1;
    } else {
        const std::string wanted = Lower(itemColumn);
        bool found = false;
        if (split.Header && grid.RowCount() > 0) {
            const std::span<const TCell> first = grid.Row(0);
            for (std::size_t column = 0; column < first.size() && !found; ++column) {
                if (Lower(grid.CellText(first[column])) == wanted) {
                    split.ItemColumn = column;
                    found = true;
                }
            }
        }
        if (!found)
            ThrowFileError(content.FileName, {},
                           {"has no column '" + itemColumn + "' in its header row",
                            "hat keine Spalte '" + itemColumn + "' in ihrer Kopfzeile"});
    }
    split.ColumnCount = grid.ColumnCount();
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t row = split.Header ? 1 : 0; row < grid.RowCount(); ++row) {
        const std::span<const TCell> cells = grid.Row(row);
        if (std::all_of(cells.begin(), cells.end(),
                        [](TCell cell) { return cell.Kind() == TCellKind::ck_Empty; }))
            continue;
        std::string name = grid.CellText(grid.At(row, split.ItemColumn));
        const auto [at, added] = index.try_emplace(name, split.Items.size());
        if (added)
            split.Items.push_back({std::move(name), {}});
        split.Items[at->second].Rows.push_back(row);
    }
    return split;
}

TFileContent ItemContent(const TFileContent &content, const TItemSplit &split, std::size_t item,
                         TReadOptions &options)
{
    TFileContent part;
    part.FileName = content.FileName;
    part.Format = content.Format;
    part.NumberFormat = content.NumberFormat;
    part.Width = content.Width;
    part.Delimiter = content.Delimiter;
    part.SheetNames = content.SheetNames;
    part.Sheet = content.Sheet;
    part.Grid.PlaceKind = content.Grid.PlaceKind;
    part.Grid.SheetName = content.Grid.SheetName;
    const std::vector<std::size_t> &rows = split.Items[item].Rows;
    part.Grid.Reserve((rows.size() + 1) * split.ColumnCount, rows.size() + 1);
    if (split.Header && content.Grid.RowCount() > 0)
        CopyRow(part.Grid, content.Grid, 0);
    for (const std::size_t row : rows)
        CopyRow(part.Grid, content.Grid, row);
    options.Header = split.Header ? TInterpretChoice::ic_Yes : TInterpretChoice::ic_No;
    return part;
}
