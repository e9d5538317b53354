#pragma once

#include "FileInput.h"
#include "ItemSources.h"
#include "NumberFormat.h"
#include "RatingFileReader.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The one way from a file to what the window shows and raterix-cli computes: one table, or
// items with one table each.

// Whether a file opens as one table or as items.
enum class TOpenShape
{
    // Opened without the import dialog, or without a layout given: the layout is the one the
    // file's first row names (RecognisedOptions); the other options are consulted.
    os_Detect,
    // Items where the options read items (ReadsItems), else one table.
    os_AsOptions,
    // Items always: a file the options do not cut into items is one item without a name, and
    // why its table cannot be arranged is that item's failure, not the file's. With
    // RecogniseLayout, the layout and item column are those the file's first row names.
    os_Items
};

// A file that holds not a single score, refused as such.
class TNoScoresError : public TRatingFileError
{
public:
    explicit TNoScoresError(const std::string &fileName);
};

struct TOpenRequest
{
    TReadOptions Options;
    TOpenShape Shape = TOpenShape::os_AsOptions;
    // How the clipboard layout reads numbers and what CSV and TSV fall back to.
    TNumberFormat LocaleFormat;
    // Workers for the pieces of a long file and for arranging its items.
    std::size_t Threads = 1;
    // The reading stops with TCalculationCancelled once it turns true.
    const std::atomic<bool> *Cancel = nullptr;
    // For os_Items: the layout is the one the first row names (os_Detect always recognises it).
    bool RecogniseLayout = false;
    // A file without a single score is refused with TNoScoresError, as raterix-cli refuses a
    // FILE; otherwise it opens with NoScores(), for the caller to say so.
    bool RefuseNoScores = false;
};

// A file opened: exactly one of Table and Items holds it.
struct TOpenedFile
{
    // What the file was read with, the layout it names included: what reading it again takes.
    TReadOptions Options;
    std::optional<TImportedTable> Table;
    // In the file's order; an item that gives no table keeps why in its place.
    std::vector<TNamedItemTable> Items;

    bool IsItems() const { return !Table.has_value(); }
    // Nothing to show: a table without a score, or not a single item.
    bool NoScores() const
    {
        return Table
                   ? Table->Raters == 0 || Table->Codings == 0 || Table->Interpretation.Scores == 0
                   : Items.empty();
    }
};

// The options with the layout the first row of the file's cells names: long where it names a
// coding, a rater and a score column, long by items where it names an item and a rater column,
// else wide; a refused header names none. Where the import dialog starts.
TReadOptions RecognisedOptions(const TFileContent &content, TReadOptions options);

// Opens the bytes of the file fileName (the name messages give), giving them back as soon as
// they are read. Safe on any thread. Throws TRatingFileError for a file that cannot be read at
// all (TFileReadError for a mapped file cut short while it was read; TNoScoresError for one
// without a score where the request refuses it and reads no items always), and
// TCalculationCancelled once *request.Cancel turns true, also after the reading could no longer
// stop.
TOpenedFile OpenRatingFile(TFileBytes bytes, const std::string &fileName,
                           const TOpenRequest &request);

// The file at path ("-" for standard input), read with ReadFileBytes and named by its last path
// component.
TOpenedFile OpenRatingFile(const std::string &path, const TOpenRequest &request);
