/*
 * Arranges the cells read from a rating file into an imported table: one column of scores per
 * rater, one entry per coding, with MissingValue where a score is absent. ArrangeTable picks one
 * of two routes by the layout option. The block route lets the file's survey decide on header,
 * label column and number format, then copies the grid into columns filled with missing values,
 * swapping rows and columns for a transposed table. The long route finds a coding, a rater and a
 * score column, feeds each row to a TLongTable and takes back its columns, refusing a pair given
 * twice. Both routes check the size before any column is allocated.
 */
#include "DelimitedReader.h"
#include "FreshPages.h"
#include "LongTable.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("TableLayout", english);
}

} // namespace

namespace {

// Columns of missing scores, each backed by memory at once: every cell is about to be written.
std::vector<std::vector<double>> MissingColumns(size_t raters, size_t codings)
{
    std::vector<std::vector<double>> columns(raters);
    for (std::vector<double> &column : columns) {
        column.reserve(codings);
        BackFreshPages(column.data(), codings * sizeof(double));
        // Every cell starts missing, so a row shorter than the table leaves its last scores
        // missing.
        column.assign(codings, MissingValue);
    }
    return columns;
}

bool IsNumber(std::string_view text, const TNumberFormat &format)
{
    // Any status but nr_NotANumber counts, so text that ReadNumber takes as a number of any kind
    // is never a name.
    return ReadNumber(text, format).Status != TNumberReadStatus::nr_NotANumber;
}

// Text that does not read as a number: a name rather than a score.
bool IsName(const TCellGrid &grid, TCell cell, const TNumberFormat &format)
{
    return cell.Kind() == TCellKind::ck_Text && !IsNumber(grid.Text(cell), format);
}

double Score(const TCellGrid &grid, TCell cell, const TNumberFormat &format)
{
    switch (cell.Kind()) {
    case TCellKind::ck_Number:
        return cell.Number();
    case TCellKind::ck_Text: {
        const TNumberRead read = ReadNumber(grid.Text(cell), format);
        // Text that reads as a number only with a status other than nr_Number becomes missing, not
        // a score.
        return read.Status == TNumberReadStatus::nr_Number ? read.Value : MissingValue;
    }
    case TCellKind::ck_Empty:
        break;
    }
    return MissingValue;
}

double LongScore(const TCellGrid &grid, TCell cell, const TNumberFormat &format, bool either)
{
    // Only text cells are read in either convention; number and empty cells take the usual route
    // even when either is set.
    if (cell.Kind() != TCellKind::ck_Text || !either)
        return Score(grid, cell, format);
    const TNumberRead read = ReadEitherConvention(grid.Text(cell), format);
    return read.Status == TNumberReadStatus::nr_Number ? read.Value : MissingValue;
}

TInterpretOptions InterpretOptions(const TReadOptions &options)
{
    TInterpretOptions interpret;
    interpret.Header = options.Header;
    interpret.Labels = options.Labels;
    // The separator is detected only when the user named none.
    interpret.DetectSeparator = !options.DecimalSeparator;
    return interpret;
}

TTextInterpretation Interpret(const TFileContent &content, const TReadOptions &options)
{
    return content.Survey->Decide(InterpretOptions(options));
}

[[noreturn]] void ThrowTooLarge(const std::string &fileName)
{
    ThrowFileError(fileName, {}, Text("the table would have more cells than a table can hold"));
}

void CheckSize(size_t raters, size_t codings, const std::string &fileName)
{
    constexpr size_t maxIndex = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    // Each count must fit the int32 fields of the table and their product must stay within
    // MaxFileCells; the product is tested by division so it cannot overflow, as with 3 raters and
    // more than MaxFileCells / 3 codings.
    if (raters > maxIndex || codings > maxIndex || (raters > 0 && codings > MaxFileCells / raters))
        ThrowTooLarge(fileName);
}

// The rule decides on the grid as it lies; a transposed table's header row names the codings
// and its label column the raters.
TImportedTable ArrangeGrid(const TFileContent &content, const TReadOptions &options)
{
    const TCellGrid &grid = content.Grid;
    const bool transposed = options.Layout == TTableLayout::tl_Transposed;
    TImportedTable table;
    table.Interpretation = Interpret(content, options);
    const TNumberFormat &format = table.Interpretation.Format;
    const size_t header = table.Interpretation.HeaderUsed ? 1 : 0;
    const size_t labels = table.Interpretation.LabelsUsed ? 1 : 0;
    const size_t width = content.Width;
    // A grid of 5 rows and width 4, with header and labels used, gives 3 fields and 4 lines: 3
    // raters and 4 codings, or 4 raters and 3 codings when transposed.
    const size_t fields = width > labels ? width - labels : 0;
    const size_t lines = grid.RowCount() > header ? grid.RowCount() - header : 0;
    const size_t raters = transposed ? lines : fields;
    const size_t codings = transposed ? fields : lines;
    // An empty table keeps only its interpretation; no size check or allocation happens.
    if (raters == 0 || codings == 0)
        return table;
    CheckSize(raters, codings, content.FileName);
    table.Raters = static_cast<int32_t>(raters);
    table.Codings = static_cast<int32_t>(codings);
    table.Columns = MissingColumns(raters, codings);

    // Row by row, so the grid is read in the order it lies in memory.
    for (size_t line = 0; line < lines; ++line) {
        const std::span<const TCell> row = grid.Row(header + line);
        // Cells past the table's width are ignored, and a short row leaves the rest of its scores
        // missing.
        const size_t end = std::min(row.size(), labels + fields);
        for (size_t field = labels; field < end; ++field) {
            const double score = Score(grid, row[field], format);
            if (transposed)
                table.Columns[line][field - labels] = score;
            else
                table.Columns[field - labels][line] = score;
        }
    }

    std::vector<std::string> top;
    std::vector<std::string> left;
    if (header) {
        for (size_t field = 0; field < fields; ++field)
            top.push_back(grid.CellText(grid.At(0, labels + field)));
    }
    if (labels) {
        for (size_t line = 0; line < lines; ++line)
            left.push_back(grid.CellText(grid.At(header + line, 0)));
    }
    // When NumbersTheCodings holds for the label column's texts they are dropped, so that side
    // gets no names; for a transposed table that side is the raters.
    if (NumbersTheCodings(left, InterpretOptions(options)))
        left.clear();
    table.RaterNames = std::move(transposed ? left : top);
    table.CodingNames = std::move(transposed ? top : left);
    return table;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // Byte by byte through std::tolower, so a character of more than one byte is not folded as a
    // whole.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A long-layout column: a number counted from 1, or a header name (case does not matter); where
// none is wanted, the column a header names as the long layout's, else defaultColumn.
size_t FindColumn(const TCellGrid &grid, const std::string &wanted, TLongColumn role,
                  size_t defaultColumn, bool header, const std::string &fileName)
{
    if (!wanted.empty()) {
        size_t number = 0;
        const auto [stop, error] =
            std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
        // A number wins over a header name: '2' gives column index 1, while '0' or '2a' falls
        // through to the header lookup. The index is not checked against the grid's width here.
        if (error == std::errc() && stop == wanted.data() + wanted.size() && number >= 1)
            return number - 1;
    }
    if (header && grid.RowCount() > 0) {
        const std::span<const TCell> first = grid.Row(0);
        for (size_t column = 0; column < first.size(); ++column) {
            const std::string name = grid.CellText(first[column]);
            // The first matching header cell wins; with nothing wanted, LongColumnNamed decides
            // which header names this role.
            if (!wanted.empty() ? Lower(name) == Lower(wanted) : LongColumnNamed(name) == role)
                return column;
        }
    }
    // With nothing wanted and no header match, the default positions 0, 1 and 2 stand for coding,
    // rater and score; a wanted name that is not found throws.
    if (wanted.empty())
        return defaultColumn;
    ThrowFileError(fileName, {}, Text("has no column '%1' in its header row").Arg({wanted}));
}

TBilingual RowsPlace(const TCellGrid &grid, size_t first, size_t second)
{
    if (grid.PlaceKind == TPlaceKind::pk_SheetRow)
        return SheetRowsPlace(grid.SheetName, grid.RowPlace(first), grid.RowPlace(second));
    return LinesPlace(grid.RowPlace(first), grid.RowPlace(second));
}

TBilingual RowPlace(const TCellGrid &grid, size_t row, size_t column)
{
    if (grid.PlaceKind == TPlaceKind::pk_SheetRow)
        return CellPlace(grid.SheetName, column, grid.RowPlace(row) - 1);
    return LinePlace(grid.RowPlace(row));
}

// A coding's or rater's identifier: a text cell as written (no copy), a number in its shortest
// form.
std::string_view KeyText(const TCellGrid &grid, TCell cell, std::string &buffer)
{
    if (cell.Kind() == TCellKind::ck_Text)
        return grid.Text(cell);
    // The view returned for a number points into buffer, so it lasts only until buffer is written
    // again.
    buffer = grid.CellText(cell);
    return buffer;
}

TImportedTable ArrangeLong(const TFileContent &content, const TReadOptions &options)
{
    const TCellGrid &grid = content.Grid;
    const TLongColumns &wanted = options.LongColumns;
    // A column choice made only of digits is a position; anything else is a header name.
    const auto isNumberChoice = [](const std::string &text) {
        return !text.empty() && std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isdigit(c); });
    };
    const bool byName = (!wanted.Coding.empty() && !isNumberChoice(wanted.Coding)) ||
                        (!wanted.Rater.empty() && !isNumberChoice(wanted.Rater)) ||
                        (!wanted.Score.empty() && !isNumberChoice(wanted.Score));
    // Not the block rule: a long table's first row is a header when it names any column.
    bool header = options.Header == TInterpretChoice::ic_Yes ||
                  (options.Header == TInterpretChoice::ic_Auto && byName);
    // With the header left to Auto and no name chosen, the first row is a header when any of its
    // cells is text that does not read as a number in the file's format.
    if (options.Header == TInterpretChoice::ic_Auto && !header && grid.RowCount() > 0) {
        for (const TCell cell : grid.Row(0))
            header = header || IsName(grid, cell, content.NumberFormat);
    }
    const std::string &file = content.FileName;
    const size_t coding = FindColumn(grid, wanted.Coding, TLongColumn::lc_Coding, 0, header, file);
    const size_t rater = FindColumn(grid, wanted.Rater, TLongColumn::lc_Rater, 1, header, file);
    const size_t score = FindColumn(grid, wanted.Score, TLongColumn::lc_Score, 2, header, file);

    // The block rule does not look at a long table; its scores read in either convention
    // unless the user named the separator.
    const bool either = !options.DecimalSeparator;
    TLongTable rows;
    // Separate buffers, because the coding's and the rater's keys must both stay valid until
    // rows.Add has taken them.
    std::string codingBuffer;
    std::string raterBuffer;
    for (size_t row = header ? 1 : 0; row < grid.RowCount(); ++row) {
        const TCell codingCell = grid.At(row, coding);
        const TCell raterCell = grid.At(row, rater);
        const TCell scoreCell = grid.At(row, score);
        const bool noCoding = codingCell.Kind() == TCellKind::ck_Empty;
        const bool noRater = raterCell.Kind() == TCellKind::ck_Empty;
        // Rows with all three cells empty are skipped; an empty score alone gives a missing score.
        if (noCoding && noRater && scoreCell.Kind() == TCellKind::ck_Empty)
            continue;
        // The place named is that of the empty cell, the coding's when both are empty.
        if (noCoding || noRater)
            ThrowFileError(file, RowPlace(grid, row, noCoding ? coding : rater), MissingPairText());
        // The row index goes with each entry so a repeated pair can be reported by its two rows.
        rows.Add(KeyText(grid, codingCell, codingBuffer), KeyText(grid, raterCell, raterBuffer),
                 LongScore(grid, scoreCell, content.NumberFormat, either), row);
    }
    TImportedTable table;
    table.Interpretation.Layout = TBlockLayout::bl_Long;
    table.Interpretation.HeaderUsed = header;
    table.Interpretation.LabelsUsed = true;
    table.Interpretation.Format = content.NumberFormat;
    const size_t k = rows.Raters();
    const size_t n = rows.Codings();
    if (k == 0 || n == 0)
        return table;
    // The size is checked before Take builds the columns.
    CheckSize(k, n, file);
    TLongTable::TTable arranged = rows.Take();
    // A coding and rater given twice stop the import, naming both rows.
    if (const std::optional<TLongTable::TRepeat> &repeat = arranged.Repeat)
        ThrowFileError(file, RowsPlace(grid, repeat->FirstRow, repeat->SecondRow),
                       RepeatedPairText(repeat->Coding, repeat->Rater));
    table.Raters = static_cast<int32_t>(k);
    table.Codings = static_cast<int32_t>(n);
    table.Columns = std::move(arranged.Columns);
    table.RaterNames = std::move(arranged.RaterNames);
    table.CodingNames = std::move(arranged.CodingNames);
    table.Interpretation.Scores = arranged.Scores;
    return table;
}

} // namespace

TImportedTable ArrangeTable(const TFileContent &content, const TReadOptions &options)
{
    if (options.Layout == TTableLayout::tl_Long)
        return ArrangeLong(content, options);
    return ArrangeGrid(content, options);
}
