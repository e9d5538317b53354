/*
 * Decides how a file becomes items and builds them in three stages. ReadItemSheets reads the bytes
 * into sheets: every sheet, the single chosen one, or a long table read in pieces. CutIntoItems
 * splits sheets by the item column into sources that share one content and one split. ArrangeItems
 * arranges each source's table on threads. A failure confined to one sheet travels as an
 * exception_ptr held in that sheet's place; ArrangeItem rethrows it, and ArrangeItems turns it
 * into the item's Failure text. Cancellation or any other exception stops the whole batch.
 */
#include "ItemSources.h"

#include "CrossedReml.h"
#include "ForEachOnThreads.h"
#include "ICCReport.h"
#include "RatingFileError.h"
#include "RatingFileWriter.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string_view>

namespace {

// The report's closing line past its version, the same in the files of every version.
std::string_view ReportClosingLineEnd()
{
    // The part of the vendor notice from its first "  -  " on, the part that carries no version.
    const std::string_view notice = ICCReportVendorNotice;
    return notice.substr(notice.find("  -  "));
}

std::shared_ptr<const TLongContent> Whole(std::shared_ptr<const TFileContent> content)
{
    return std::make_shared<const TLongContent>(WholeLongContent(std::move(content)));
}

bool CutsByItem(const TReadOptions &options)
{
    // Only the long layout with an item column given is cut by item.
    return options.Layout == TTableLayout::tl_Long && !options.ItemColumn.empty();
}

} // namespace

bool IsEverySheet(const TSheetChoice &choice)
{
    return choice.NameOrNumber == EverySheetChoice;
}

bool ReadsItems(const TReadOptions &options)
{
    return IsEverySheet(options.Sheet) || CutsByItem(options);
}

bool IsResultsSheet(const TFileContent &content)
{
    // A sheet index past the names is not a results sheet.
    if (content.Sheet >= content.SheetNames.size())
        return false;
    const std::string &name = content.SheetNames[content.Sheet];
    if (name != ResultsSheetName(defaultLang) && name != ResultsSheetName(deutschLang))
        return false;
    // Ours holds the report's closing line; those saved before figures were stored as numbers
    // hold text only.
    const TCellGrid &grid = content.Grid;
    bool numbers = false;
    for (std::size_t row = 0; row < grid.RowCount(); ++row) {
        for (const TCell cell : grid.Row(row)) {
            if (cell.Kind() == TCellKind::ck_Number) {
                numbers = true;
            } else if (cell.Kind() == TCellKind::ck_Text) {
                const std::string_view text = grid.Text(cell);
                // The closing line proves the sheet is ours at once, whatever else it holds.
                if (text.starts_with("Raterix ") && text.ends_with(ReportClosingLineEnd()))
                    return true;
            }
        }
    }
    // Without that line, a sheet with the results name counts as results only if it holds no
    // number. A numeric table under that name stays an item.
    return !numbers;
}

TLongHeader LongHeaderOf(const TFileContent &content)
{
    TLongHeader header;
    const TCellGrid &grid = content.Grid;
    // An empty grid gives an empty header.
    if (grid.RowCount() == 0)
        return header;
    const std::span<const TCell> first = grid.Row(0);
    for (std::size_t column = 0; column < first.size(); ++column) {
        // Only text cells name columns; each keeps its column index, so gaps stay where they are.
        if (first[column].Kind() == TCellKind::ck_Text)
            header.Add(column, grid.Text(first[column]));
    }
    return header;
}

bool NamesItemColumn(const TFileContent &content)
{
    return LongHeaderOf(content).NamesItems();
}

std::string ItemColumnNamed(const TFileContent &content)
{
    const TLongHeader header = LongHeaderOf(content);
    if (!header.Names(TLongColumn::lc_Item))
        return {};
    // Columns are counted from 0, so an item column at index 2 is reported as "3".
    return std::to_string(header.Column(TLongColumn::lc_Item) + 1);
}

std::vector<TItemSheet> ReadItemSheets(std::string_view bytes, const std::string &fileName,
                                       const TReadOptions &options,
                                       const TNumberFormat &localeFormat, std::size_t threads,
                                       const std::atomic<bool> *cancel)
{
    const bool every = IsEverySheet(options.Sheet);
    // Cutting a single sheet by item: its long content is read in pieces on threads, with no name
    // and no failure.
    if (!every && ReadsItems(options))
        return {{{},
                 std::make_shared<const TLongContent>(
                     ReadLongContent(bytes, fileName, options, localeFormat, threads, cancel)),
                 nullptr}};
    // Names first, so that a sheet that cannot be read, the first one too, keeps its place.
    const std::vector<std::string> names =
        every ? ReadSheetNames(bytes, fileName, options.Format) : std::vector<std::string>{};
    if (names.empty()) {
        TReadOptions whole = options;
        // An empty names list under "all" reads the file as one table. Clearing the choice keeps
        // the reader from looking for a sheet literally named "all".
        if (every)
            whole.Sheet.NameOrNumber.clear();
        auto content = std::make_shared<const TFileContent>(
            ReadFileContent(bytes, fileName, whole, localeFormat, cancel));
        return {{{}, Whole(content), nullptr}};
    }
    std::vector<TItemSheet> sheets;
    for (const std::string &name : names) {
        TItemSheet read{name, nullptr, nullptr};
        TReadOptions named = options;
        named.Sheet.NameOrNumber = name;
        try {
            auto one = std::make_shared<const TFileContent>(
                ReadFileContent(bytes, fileName, named, localeFormat, cancel));
            if (IsResultsSheet(*one))
                continue;
            read.Content = Whole(std::move(one));
        } catch (const TRatingFileError &) {
            read.Failure = std::current_exception();
        }
        sheets.push_back(std::move(read));
    }
    return sheets;
}

std::vector<TItemSource> CutIntoItems(const std::vector<TItemSheet> &sheets,
                                      const TReadOptions &options, std::size_t threads)
{
    std::vector<TItemSource> sources;
    const bool cut = CutsByItem(options);
    for (const TItemSheet &sheet : sheets) {
        // An uncut sheet, or one that could not be read, becomes a single source carrying its own
        // failure.
        if (!cut || !sheet.Content) {
            sources.push_back({sheet.Name, sheet.Content, nullptr, 0, sheet.Failure});
            continue;
        }
        std::shared_ptr<const TItemSplit> split;
        try {
            split = std::make_shared<const TItemSplit>(
                SplitByItem(*sheet.Content, options, options.ItemColumn, threads));
        } catch (const TRatingFileError &) {
            // A sheet read alone has no name to file an error under, so its error goes to the
            // caller.
            if (sheet.Name.empty())
                throw;
            sources.push_back({sheet.Name, nullptr, nullptr, 0, std::current_exception()});
            continue;
        }
        for (std::size_t i = 0; i < split->Items.size(); ++i) {
            const std::string &item = split->Items[i].Name;
            // Every item shares the sheet's content and the one split, told apart by index.
            sources.push_back(
                {sheet.Name.empty() ? item : sheet.Name + ":" + item, sheet.Content, split, i, {}});
        }
    }
    return sources;
}

TImportedTable ArrangeItem(const TItemSource &source, const TReadOptions &options)
{
    if (source.Failure)
        std::rethrow_exception(source.Failure);
    // A source that is not split is the first part of its content as a whole.
    if (!source.Split)
        return ArrangeTable(*source.Content->Parts.front(), options);
    // ItemContent takes the options by reference and may change them for its part, so it gets a
    // copy.
    TReadOptions arrange = options;
    const TFileContent part = ItemContent(*source.Content, *source.Split, source.Index, arrange);
    return ArrangeTable(part, arrange);
}

std::vector<TNamedItemTable> ArrangeItems(const std::vector<TItemSource> &sources,
                                          const TReadOptions &options, std::size_t threads,
                                          const std::atomic<bool> *cancel)
{
    std::vector<TNamedItemTable> items(sources.size());
    std::atomic<bool> stopped{false};
    std::exception_ptr stop;
    ForEachOnThreads(sources.size(), threads, [&](std::size_t i) {
        // The name is set before the stop check, so items skipped after a stop still carry their
        // names.
        TNamedItemTable &item = items[i];
        item.Name = sources[i].Name;
        if (stopped)
            return;
        try {
            if (cancel != nullptr && cancel->load())
                throw TCalculationCancelled();
            item.Table = ArrangeItem(sources[i], options);
        } catch (const TRatingFileError &error) {
            item.Failure = error.Text();
        } catch (...) {
            // Memory ran out, or the reading was cancelled: no item is worth the others' wait.
            if (!stopped.exchange(true))
                stop = std::current_exception();
        }
    });
    if (stop)
        std::rethrow_exception(stop);
    return items;
}
