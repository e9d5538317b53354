/*
 * Opens a rating file's bytes as one table or as a list of items, as the request's TOpenShape
 * asks. The bytes are read into cells or item sheets through ReadIntact and released as soon as
 * that read returns, before any arranging starts. OpenDetected reads the cells once, takes the
 * layout from the first row with RecognisedOptions, tries items first and falls back to one table.
 * OpenRatingFile checks the cancel flag before and after the work. It also refuses a file without
 * scores where the request asks for that.
 */
#include "RatingFileOpen.h"

#include "CrossedReml.h"
#include "ItemSplit.h"

#include <memory>
#include <string_view>
#include <utility>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("RatingFileOpen", english);
}

} // namespace

namespace {

void StopIfCancelled(const TOpenRequest &request)
{
    // Cancel is optional: a null pointer means the read can never be cancelled.
    if (request.Cancel != nullptr && request.Cancel->load())
        throw TCalculationCancelled();
}

// The file's cells, its bytes given back once the cells hold what they need.
std::shared_ptr<const TFileContent> ReadCells(TFileBytes &bytes, const std::string &fileName,
                                              const TReadOptions &options,
                                              const TOpenRequest &request)
{
    // The content is kept in a shared pointer to const, so OpenDetected can pass the same cells to
    // WholeLongContent without reading the file a second time.
    auto content =
        std::make_shared<const TFileContent>(ReadIntact(bytes, [&](std::string_view view) {
            return ReadFileContent(view, fileName, options, request.LocaleFormat, request.Cancel);
        }));
    bytes.Release();
    return content;
}

TOpenedFile OpenedItems(const std::vector<TItemSheet> &sheets, const TReadOptions &options,
                        const TOpenRequest &request)
{
    TOpenedFile opened;
    // CutIntoItems splits the sheets into items, and ArrangeItems builds their tables with
    // request.Threads workers and the cancel flag. Only Items is filled, so Table stays empty and
    // IsItems() holds.
    opened.Items = ArrangeItems(CutIntoItems(sheets, options, request.Threads), options,
                                request.Threads, request.Cancel);
    return opened;
}

TOpenedFile OpenItems(TFileBytes &bytes, const std::string &fileName, const TOpenRequest &request)
{
    const std::vector<TItemSheet> sheets = ReadIntact(bytes, [&](std::string_view view) {
        return ReadItemSheets(view, fileName, request.Options, request.LocaleFormat,
                              request.Threads, request.Cancel);
    });
    bytes.Release();
    return OpenedItems(sheets, request.Options, request);
}

TOpenedFile OpenTable(TFileBytes &bytes, const std::string &fileName, const TReadOptions &options,
                      const TOpenRequest &request)
{
    const std::shared_ptr<const TFileContent> content =
        ReadCells(bytes, fileName, options, request);
    TOpenedFile opened;
    // Only Table is filled here, which makes IsItems() false.
    opened.Table = ArrangeTable(*content, options);
    return opened;
}

// The cells are read once for both questions: items, or else one table (always items when
// itemsAlways, the file then one unnamed item where its first row names no item column).
TOpenedFile OpenDetected(TFileBytes &bytes, const std::string &fileName,
                         const TOpenRequest &request, bool itemsAlways)
{
    const std::shared_ptr<const TFileContent> content =
        ReadCells(bytes, fileName, request.Options, request);
    TOpenedFile opened;
    // The given options are replaced by those the first row names. ItemColumn is set only when
    // that row names an item column.
    opened.Options = RecognisedOptions(*content, request.Options);
    // With itemsAlways the items path is taken even for a wide or plain long layout, and the whole
    // file becomes a single sheet for CutIntoItems.
    if (ReadsItems(opened.Options) || itemsAlways) {
        const std::vector<TItemSheet> sheets{
            {{}, std::make_shared<const TLongContent>(WholeLongContent(content)), nullptr}};
        // Only Items is taken from the result, since opened.Options already holds the recognised
        // options.
        opened.Items = OpenedItems(sheets, opened.Options, request).Items;
        if (!opened.Items.empty() || itemsAlways)
            return opened;
        // A header without a row below it has no item: it reads as the long table it is.
        opened.Options.ItemColumn.clear();
    }
    opened.Table = ArrangeTable(*content, opened.Options);
    return opened;
}

} // namespace

// The place is empty, so the message reads "FILE: holds no scores". ::Text picks this file's own
// translation helper.
TNoScoresError::TNoScoresError(const std::string &fileName)
    : TRatingFileError(FileErrorText(fileName, {}, ::Text("holds no scores")))
{
}

TReadOptions RecognisedOptions(const TFileContent &content, TReadOptions options)
{
    // The third flag is set only when the options give no decimal separator.
    const TInterpretOptions interpret{options.Header, options.Labels,
                                      !options.DecimalSeparator.has_value()};
    // Wide with no item column is the default result, so a header that names no layout leaves a
    // wide table.
    options.Layout = TTableLayout::tl_Wide;
    options.ItemColumn.clear();
    // Both bl_Items and bl_Long end in the long layout. bl_Items first names the item column and
    // then falls through, while bl_Long keeps ItemColumn empty.
    switch (LayoutNamed(LongHeaderOf(content), interpret)) {
    case TBlockLayout::bl_Wide:
        break;
    case TBlockLayout::bl_Items:
        options.ItemColumn = ItemColumnNamed(content);
        [[fallthrough]];
    case TBlockLayout::bl_Long:
        options.Layout = TTableLayout::tl_Long;
        break;
    }
    return options;
}

TOpenedFile OpenRatingFile(TFileBytes bytes, const std::string &fileName,
                           const TOpenRequest &request)
{
    // This check comes before any bytes are parsed.
    StopIfCancelled(request);
    TOpenedFile opened;
    switch (request.Shape) {
    case TOpenShape::os_Detect:
        // Items only where the first row names them, otherwise one table.
        opened = OpenDetected(bytes, fileName, request, false);
        break;
    case TOpenShape::os_AsOptions:
        // The options are used as given, and TOpenedFile reports them unchanged.
        opened = ReadsItems(request.Options) ? OpenItems(bytes, fileName, request)
                                             : OpenTable(bytes, fileName, request.Options, request);
        opened.Options = request.Options;
        break;
    case TOpenShape::os_Items:
        // Every sheet keeps the options' layout.
        if (request.RecogniseLayout && !IsEverySheet(request.Options.Sheet)) {
            opened = OpenDetected(bytes, fileName, request, true);
            break;
        }
        opened = OpenItems(bytes, fileName, request);
        opened.Options = request.Options;
        break;
    }
    // Items read always keep an empty file's place among others.
    if (request.RefuseNoScores && request.Shape != TOpenShape::os_Items && opened.NoScores())
        throw TNoScoresError(fileName);
    // A Cancel too late to stop the reader still keeps what the caller had.
    StopIfCancelled(request);
    return opened;
}

TOpenedFile OpenRatingFile(const std::string &path, const TOpenRequest &request)
{
    StopIfCancelled(request);
    // The display name (the last path component) is used both to read the bytes and in every
    // message.
    const std::string name = FileDisplayName(path);
    return OpenRatingFile(ReadFileBytes(path, name), name, request);
}
