#pragma once

#include "CliOptions.h"
#include "ItemSources.h"

#include <string>
#include <vector>

struct TItemBatchOutput
{
    std::string Text;
    // Items whose ICC could be computed; raterix-cli fails only when there is none.
    std::size_t Computed = 0;
    std::size_t Items = 0;
};

// One result row per item, in input order: the items of the item column, every sheet with
// --sheet all, and every FILE. Items run in parallel on options.Threads workers (one per core
// by default); each is read, arranged and computed exactly as a single run of its own table
// would be. An item that fails names its reason in its row. Throws TCliError for a file that
// cannot be read at all.
TItemBatchOutput RunItemBatch(const TCliOptions &options);

// The rows of the items of the one input at path, opened already.
TItemBatchOutput RunItemBatch(const TCliOptions &options, const std::string &path,
                              std::vector<TNamedItemTable> items);

// Why a batch that computed no item fails: it has none, or none could be computed.
std::string BatchFailureText(const TItemBatchOutput &batch, TSelectedLang language);
