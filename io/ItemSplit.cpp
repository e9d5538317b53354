/*
 * Reads a long-layout rating table into one or more grids, then groups its rows by the value in an
 * item column so that each item can be read as a file of its own. ReadLongContent cuts quote-free
 * delimited text into pieces at line feeds and reads them on several threads, noting how many line
 * breaks come before each piece; anything else goes whole through ReadFileContent. SplitByItem
 * takes the item column from the first part's header or a number from 1, collects each part's rows
 * in parallel, and merges them in part order. ItemContent copies one item's rows, with the header
 * row if there is one, into a new grid whose row places are file lines.
 */
#include "ItemSplit.h"

#include "CrossedReml.h"
#include "DelimitedReader.h"
#include "FileInput.h"
#include "ForEachOnThreads.h"
#include "RatingFileError.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <exception>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("ItemSplit", english);
}

} // namespace

namespace {

// Each byte goes through unsigned char so that bytes above 127 are valid tolower arguments;
// multibyte letters are left as they are.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Only a string made wholly of digits, naming a column from 1, is accepted: "3" gives true with 3,
// while "0", "3a" and "" give false, and number may still have been written.
bool IsColumnNumber(const std::string &text, std::size_t &number)
{
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && stop == text.data() + text.size() && number >= 1;
}

// Text that ReadNumber, under the file's number format, reads as a number does not count as a
// name, so a row of numbers stored as text is not taken for a header.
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
    // A long-layout column chosen by name can only be found through a header row; empty choices
    // ask for nothing.
    for (const std::string *wanted : {&columns.Coding, &columns.Rater, &columns.Score}) {
        if (!wanted->empty() && !IsColumnNumber(*wanted, number))
            return true;
    }
    if (itemByName)
        return true;
    const TCellGrid &grid = content.Grid;
    if (grid.RowCount() == 0)
        return false;
    // With no choice by name, row 1 is a header as soon as any of its cells is a name.
    const std::span<const TCell> first = grid.Row(0);
    return std::any_of(first.begin(), first.end(),
                       [&](TCell cell) { return IsName(grid, cell, content.NumberFormat); });
}

// Text is fetched through the source grid, which holds the text of its text cells.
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

// The place is shifted by the part's line offset: row place 3 in a piece that begins after 1000
// line breaks comes out as 1003.
void CopyRow(TCellGrid &to, const TCellGrid &from, std::size_t row, uint64_t lineOffset)
{
    to.BeginRow(from.RowPlace(row) + lineOffset);
    for (const TCell cell : from.Row(row))
        CopyCell(to, from, cell);
}

// Pieces of at least this size, a few per thread so that a thread slowed by other work is
// helped out by the others.
constexpr std::size_t MinPieceBytes = std::size_t{16} << 10;
constexpr std::size_t PiecesPerThread = 4;

// Line breaks as the reader counts them: CR LF, CR or LF.
uint64_t LineBreaks(std::string_view text)
{
    // LFs are counted first, then every CR not followed by LF adds one, so "a\r\nb\rc\n" gives 3.
    auto breaks = static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
    for (std::size_t at = text.find('\r'); at != std::string_view::npos;
         at = text.find('\r', at + 1)) {
        // Pieces end just after an LF, so a CR at the end of a piece is only ever at the end of
        // the text.
        if (at + 1 == text.size() || text[at + 1] != '\n')
            ++breaks;
    }
    return breaks;
}

// The text cut after a line feed near every size-th byte.
std::vector<std::string_view> Pieces(std::string_view text, std::size_t pieces)
{
    std::vector<std::string_view> result;
    // For 100 bytes in 3 pieces, size is 34. Each piece runs at least that far and then on to the
    // next LF, so there are never more pieces than asked, and a long line only makes its piece
    // longer.
    const std::size_t size = text.size() / pieces + 1;
    std::size_t begin = 0;
    while (begin < text.size()) {
        // Starting the search one byte early lets an LF at exactly begin + size close the piece
        // there.
        std::size_t end = text.find('\n', std::min(begin + size, text.size()) - 1);
        end = end == std::string_view::npos ? text.size() : end + 1;
        result.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return result;
}

bool IsPlainText(std::string_view bytes, TInputFormat format)
{
    constexpr std::string_view zipMagic = "PK\x03\x04";
    constexpr std::string_view oleMagic = "\xD0\xCF\x11\xE0";
    if (format == TInputFormat::if_Xlsx || format == TInputFormat::if_Ods)
        return false;
    // Workbook formats, ZIP or OLE signatures and texts under two bytes are left to the whole-file
    // reader.
    if (bytes.size() < 2 || bytes.starts_with(zipMagic) || bytes.starts_with(oleMagic))
        return false;
    // UTF-16, with or without its mark, is converted whole.
    const auto byte = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]);
    };
    // A zero in either of the first two bytes is taken as UTF-16 without a byte order mark, as
    // ASCII letters in UTF-16 have one.
    if (byte(0) == 0 || byte(1) == 0 || (byte(0) == 0xFF && byte(1) == 0xFE) ||
        (byte(0) == 0xFE && byte(1) == 0xFF))
        return false;
    // A quoted field may hold a line break: only the whole text tells where rows end.
    return bytes.find('"') == std::string_view::npos;
}

// The pieces' grids, or nothing where the whole text must be read to give the same cells and
// errors (a piece failed, or all together hold more cells than a file may).
std::optional<TLongContent> ReadPieces(std::string_view text, const TFileContent &shape,
                                       const TDelimitedOptions &delimited, std::size_t threads)
{
    // One piece per 16 KiB, at least 1 and at most four per thread: 1 MiB on 4 threads gives 64,
    // clamped to 16, and 10 KiB gives 1.
    const std::size_t count =
        std::clamp<std::size_t>(text.size() / MinPieceBytes, 1, threads * PiecesPerThread);
    const std::vector<std::string_view> pieces = Pieces(text, count);
    std::vector<std::shared_ptr<TFileContent>> parts(pieces.size());
    std::vector<uint64_t> breaks(pieces.size(), 0);
    std::atomic<bool> failed{false};
    // Each piece writes only its own slots, so no lock is needed. After a failure, pieces not yet
    // begun are skipped, and the exception is dropped so that a whole read can raise it again with
    // file-wide places.
    ForEachOnThreads(pieces.size(), threads, [&](std::size_t i) {
        if (failed)
            return;
        try {
            auto part = std::make_shared<TFileContent>();
            part->FileName = shape.FileName;
            part->Format = shape.Format;
            part->NumberFormat = shape.NumberFormat;
            part->Delimiter = shape.Delimiter;
            part->Grid = ReadDelimited(pieces[i], delimited);
            breaks[i] = LineBreaks(pieces[i]);
            parts[i] = std::move(part);
        } catch (...) {
            failed = true;
        }
    });
    // Cancelling throws here instead of returning nothing, which would make the caller start a
    // whole read.
    if (delimited.Cancel != nullptr && delimited.Cancel->load())
        throw TCalculationCancelled();
    if (failed)
        return std::nullopt;
    // The text is never empty here, so there is at least one part. Only the first part's Width is
    // set, from its first row.
    TFileContent &first = *parts.front();
    first.Width = first.Grid.RowCount() > 0 ? first.Grid.Row(0).size() : 0;
    TLongContent content;
    std::size_t cells = 0;
    uint64_t lines = 0;
    // Each offset is the sum of line breaks in the earlier pieces: pieces with 10 and 7 breaks get
    // offsets 0, 10 and 17.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        cells += parts[i]->Grid.CellCount();
        content.LineOffsets.push_back(lines);
        lines += breaks[i];
        content.Parts.push_back(std::move(parts[i]));
    }
    // The limit applies to the sum, since each piece alone may stay under it.
    if (cells > delimited.MaxCells)
        return std::nullopt;
    return content;
}

} // namespace

// A single part with offset 0 keeps the grid's own row places.
TLongContent WholeLongContent(std::shared_ptr<const TFileContent> content)
{
    TLongContent whole;
    whole.Parts.push_back(std::move(content));
    whole.LineOffsets.push_back(0);
    return whole;
}

TLongContent ReadLongContent(std::string_view bytes, const std::string &fileName,
                             const TReadOptions &options, const TNumberFormat &localeFormat,
                             std::size_t threads, const std::atomic<bool> *cancel)
{
    TFileContent shape;
    shape.FileName = fileName;
    shape.Format =
        options.Format == TInputFormat::if_Auto ? DetectFormat(bytes, fileName) : options.Format;
    if (IsPlainText(bytes, shape.Format)) {
        std::string converted;
        const std::string_view text = DecodeText(bytes, converted, fileName);
        // Empty text, or pieces that cannot stand in for a whole read, fall through to
        // ReadFileContent on the original bytes, and any pieces already read are dropped.
        if (!text.empty()) {
            TDelimitedOptions delimited =
                ChooseDelimitedOptions(text, shape, options, localeFormat);
            delimited.Cancel = cancel;
            if (std::optional<TLongContent> pieces = ReadPieces(text, shape, delimited, threads))
                return std::move(*pieces);
        }
    }
    return WholeLongContent(std::make_shared<const TFileContent>(
        ReadFileContent(bytes, fileName, options, localeFormat, cancel)));
}

namespace {

// One part's items in order of first appearance, its rows in its own numbering.
struct TPartItems
{
    std::vector<std::string> Names;
    // Rows[i] holds the row numbers of Names[i], in ascending order.
    std::vector<std::vector<uint32_t>> Rows;
};

// firstRow is 1 only for the header row of part 0. Cell text is the grouping key, so a number and
// the same digits as text land in one item.
TPartItems PartItems(const TCellGrid &grid, std::size_t firstRow, std::size_t itemColumn)
{
    TPartItems items;
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t row = firstRow; row < grid.RowCount(); ++row) {
        const std::span<const TCell> cells = grid.Row(row);
        // Rows with only empty cells belong to no item, not even to an item with an empty name.
        if (std::all_of(cells.begin(), cells.end(),
                        [](TCell cell) { return cell.Kind() == TCellKind::ck_Empty; }))
            continue;
        std::string name = grid.CellText(grid.At(row, itemColumn));
        // The index keeps the first position of each name, so later rows with that name join its
        // list.
        const auto [at, added] = index.try_emplace(name, items.Names.size());
        if (added) {
            items.Names.push_back(std::move(name));
            items.Rows.emplace_back();
        }
        items.Rows[at->second].push_back(static_cast<uint32_t>(row));
    }
    return items;
}

} // namespace

TItemSplit SplitByItem(const TLongContent &content, const TReadOptions &options,
                       const std::string &itemColumn, std::size_t threads)
{
    const TFileContent &first = *content.Parts.front();
    const TCellGrid &grid = first.Grid;
    std::size_t number = 0;
    const bool byNumber = IsColumnNumber(itemColumn, number);
    TItemSplit split;
    // An item column chosen by name forces a header, as HasHeader returns true for it.
    split.Header = HasHeader(first, options, !byNumber);
    if (byNumber) {
        // Column numbers count from 1, and stored columns from 0.
        split.ItemColumn = number - 1;
    } else {
        // Names are matched without regard to ASCII case, and the leftmost matching column wins.
        const std::string wanted = Lower(itemColumn);
        bool found = false;
        if (split.Header && grid.RowCount() > 0) {
            const std::span<const TCell> firstRow = grid.Row(0);
            for (std::size_t column = 0; column < firstRow.size() && !found; ++column) {
                if (Lower(grid.CellText(firstRow[column])) == wanted) {
                    split.ItemColumn = column;
                    found = true;
                }
            }
        }
        // Without a header, or with no matching name, the file has no such column and a file error
        // is thrown.
        if (!found)
            ThrowFileError(first.FileName, {},
                           Text("has no column '%1' in its header row").Arg({itemColumn}));
    }
    std::vector<TPartItems> parts(content.Parts.size());
    std::vector<std::size_t> columns(content.Parts.size(), 0);
    // Parts are grouped on separate threads, and each writes only its own entries.
    ForEachOnThreads(parts.size(), threads, [&](std::size_t p) {
        const TCellGrid &partGrid = content.Parts[p]->Grid;
        columns[p] = partGrid.ColumnCount();
        parts[p] = PartItems(partGrid, p == 0 && split.Header ? 1 : 0, split.ItemColumn);
    });
    // The parts are never empty, so max_element always points at an element.
    split.ColumnCount = *std::max_element(columns.begin(), columns.end());
    std::unordered_map<std::string, std::size_t> index;
    // Merging in part order keeps items in order of first appearance in the whole file and keeps
    // each item's rows in file order. Names can be moved out because the parts are not used again.
    for (std::size_t p = 0; p < parts.size(); ++p) {
        TPartItems &part = parts[p];
        for (std::size_t i = 0; i < part.Names.size(); ++i) {
            const auto [at, added] = index.try_emplace(part.Names[i], split.Items.size());
            if (added)
                split.Items.push_back({std::move(part.Names[i]), {}});
            std::vector<TRowRef> &rows = split.Items[at->second].Rows;
            for (const uint32_t row : part.Rows[i])
                rows.push_back({static_cast<uint32_t>(p), row});
        }
    }
    return split;
}

TFileContent ItemContent(const TLongContent &content, const TItemSplit &split, std::size_t item,
                         TReadOptions &options)
{
    const TFileContent &first = *content.Parts.front();
    TFileContent part;
    part.FileName = first.FileName;
    part.Format = first.Format;
    part.NumberFormat = first.NumberFormat;
    part.Width = first.Width;
    part.Delimiter = first.Delimiter;
    part.SheetNames = first.SheetNames;
    part.Sheet = first.Sheet;
    part.Grid.PlaceKind = first.Grid.PlaceKind;
    part.Grid.SheetName = first.Grid.SheetName;
    const std::vector<TRowRef> &rows = split.Items[item].Rows;
    // Room for the item's rows plus a possible header row, each as wide as the widest row.
    part.Grid.Reserve((rows.size() + 1) * split.ColumnCount, rows.size() + 1);
    if (split.Header && first.Grid.RowCount() > 0)
        CopyRow(part.Grid, first.Grid, 0, 0);
    for (const TRowRef row : rows)
        CopyRow(part.Grid, content.Parts[row.Part]->Grid, row.Row, content.LineOffsets[row.Part]);
    // The header choice is fixed to the split's, so the reader does not guess again on a grid that
    // holds one item's rows.
    options.Header = split.Header ? TInterpretChoice::ic_Yes : TInterpretChoice::ic_No;
    return part;
}
