#pragma once

#include "RatingFileReader.h"

#include <cstddef>
#include <string>
#include <vector>

// The rows of one item of a long table, in the file's order.
struct TItemRows
{
    std::string Name;
    std::vector<std::size_t> Rows;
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
// it; rows without any cell are skipped. Throws TRatingFileError for a column the file lacks.
TItemSplit SplitByItem(const TFileContent &content, const TReadOptions &options,
                       const std::string &itemColumn);

// The item's rows as a file of their own, the header row first where the table has one, the
// item column left in place (the long layout reads only its three columns). The options to
// arrange it with come back in options: the header decided once for the whole file.
TFileContent ItemContent(const TFileContent &content, const TItemSplit &split, std::size_t item,
                         TReadOptions &options);
