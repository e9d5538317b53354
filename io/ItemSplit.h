#pragma once

#include "RatingFileReader.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A long table's cells, read whole or in pieces cut at line breaks: the rows of the parts one
// after another are the file's rows, and a part's rows begin LineOffsets[part] lines later than
// its grid says. Only the first part carries the header row.
struct TLongContent
{
    std::vector<std::shared_ptr<const TFileContent>> Parts;
    std::vector<uint64_t> LineOffsets;
};

// The content as one part.
TLongContent WholeLongContent(std::shared_ptr<const TFileContent> content);

// Reads a long table's file into the cells ReadFileContent would give, on up to threads threads:
// a CSV or TSV text without quotes is cut at line breaks and its pieces read at once. Anything
// else (workbooks, quoted fields, UTF-16) is read whole. The pieces skip the header and label
// survey, which the long layout never asks. Throws TRatingFileError and TCalculationCancelled as
// ReadFileContent does.
TLongContent ReadLongContent(std::string_view bytes, const std::string &fileName,
                             const TReadOptions &options, const TNumberFormat &localeFormat,
                             std::size_t threads, const std::atomic<bool> *cancel = nullptr);

// A row of a long content: its part and its row there.
struct TRowRef
{
    uint32_t Part = 0;
    uint32_t Row = 0;
};

// The rows of one item of a long table, in the file's order.
struct TItemRows
{
    std::string Name;
    std::vector<TRowRef> Rows;
};

// A long table cut by its item column: the items in order of first appearance.
struct TItemSplit
{
    bool Header = false;
    std::size_t ItemColumn = 0;
    // The widest row, counted once: the grid counts it anew on every call.
    std::size_t ColumnCount = 0;
    std::vector<TItemRows> Items;
};

// Finds the item column (a header name, case aside, or a number from 1) and groups the rows by
// it, the parts on up to threads threads; rows without any cell are skipped. Throws
// TRatingFileError for a column the file lacks.
TItemSplit SplitByItem(const TLongContent &content, const TReadOptions &options,
                       const std::string &itemColumn, std::size_t threads = 1);

// The item's rows as a file of their own, the header row first where the table has one, the
// item column left in place (the long layout reads only its three columns). The options to
// arrange it with come back in options: the header decided once for the whole file.
TFileContent ItemContent(const TLongContent &content, const TItemSplit &split, std::size_t item,
                         TReadOptions &options);
