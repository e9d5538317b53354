#pragma once

#include "ItemSplit.h"
#include "LongTable.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a file is cut into items, the same for raterix-cli and the window: every sheet of a
// workbook (the sheet choice "all"), and the rows of a long table by its item column.

// The sheet choice that reads every sheet as an item.
inline constexpr std::string_view EverySheetChoice = "all";
bool IsEverySheet(const TSheetChoice &choice);

// Whether the options read a file as items rather than as one table.
bool ReadsItems(const TReadOptions &options);

// A sheet Raterix wrote beside the table of a saved workbook: named as the writer names its
// results in either language, and holding no number. It is the report, never an item.
bool IsResultsSheet(const TFileContent &content);

// What the text cells of the first row name of the long layout's columns.
TLongHeader LongHeaderOf(const TFileContent &content);

// A long table's first row naming an "item" column and a rater column: a wide table never
// names a rater.
bool NamesItemColumn(const TFileContent &content);

// The number (from 1) of the first-row column named "item", case aside; empty for none.
std::string ItemColumnNamed(const TFileContent &content);

// A sheet, or the file, read for cutting into items.
struct TItemSheet
{
    // The sheet's name when every sheet is read, else empty.
    std::string Name;
    std::shared_ptr<const TLongContent> Content; // null when it cannot be read
    std::exception_ptr Failure;
};

// One table to compute on its own: a sheet, a file or one item of a long table.
struct TItemSource
{
    // Empty for a whole file; the sheet, the item, or "sheet:item".
    std::string Name;
    std::shared_ptr<const TLongContent> Content; // null when it cannot be read
    std::shared_ptr<const TItemSplit> Split;     // null for a whole sheet or file
    std::size_t Index = 0;
    std::exception_ptr Failure;
};

// Reads the file's sheets: every one but the results Raterix wrote when options.Sheet is "all"
// (a sheet that cannot be read keeps its place and its error), else the one chosen. A long
// table with an item column and a single sheet is read in pieces on up to threads threads.
// Throws TRatingFileError for a file that cannot be read at all.
std::vector<TItemSheet> ReadItemSheets(std::string_view bytes, const std::string &fileName,
                                       const TReadOptions &options,
                                       const TNumberFormat &localeFormat, std::size_t threads,
                                       const std::atomic<bool> *cancel = nullptr);

// Cuts the sheets by options.ItemColumn where there is one. A sheet read alone that lacks the
// column throws TRatingFileError; among every sheet, that sheet keeps the error in its place.
std::vector<TItemSource> CutIntoItems(const std::vector<TItemSheet> &sheets,
                                      const TReadOptions &options, std::size_t threads = 1);

// The source's table, arranged as a single run of it would be. Throws the sheet's error, and
// TRatingFileError as ArrangeTable does.
TImportedTable ArrangeItem(const TItemSource &source, const TReadOptions &options);

// An item's table ready for the window, or why its sheet or rows give none.
struct TNamedItemTable
{
    std::string Name;
    TImportedTable Table;
    std::optional<TBilingual> Failure;
};

// Every source arranged with options, on up to threads threads; one that cannot be keeps its
// reason in its place. Throws TCalculationCancelled once *cancel turns true.
std::vector<TNamedItemTable> ArrangeItems(const std::vector<TItemSource> &sources,
                                          const TReadOptions &options, std::size_t threads = 1,
                                          const std::atomic<bool> *cancel = nullptr);
