/*
 * Reads the sheet names and the cells of one sheet from an xlsx workbook, streaming each XML part
 * out of the zip archive into an event handler. The workbook part gives each sheet's name and
 * relationship id, and the workbook's relationships part maps those ids to part targets and names
 * the shared strings part. ReadXlsxSheet chooses a sheet, loads all shared strings into memory,
 * then streams the sheet part through TSheetHandler, which tracks the current row and column and
 * passes each finished cell to a TSheetGridBuilder that builds the grid and enforces order and
 * size. ChooseSheet turns a name or number into a sheet index.
 */
#include "RatingFileError.h"
#include "SheetGridBuilder.h"
#include "SheetReaders.h"
#include "XmlStream.h"

#include <charconv>
#include <map>
#include <optional>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("XlsxReader", english);
}

} // namespace

namespace {

// Matched as part of an attribute's namespace URI, not compared whole.
constexpr std::string_view RelationshipsMark = "relationships";

void StreamPart(TZipArchive &archive, const std::string &fileName, const std::string &part,
                TXmlHandler &handler)
{
    TZipEntryReader reader(archive, part);
    TXmlStream xml(handler, fileName, part);
    // The parser pulls its input by calling the lambda, which reads the next bytes of the zip
    // entry into its buffer.
    xml.Parse([&](char *buffer, std::size_t size) { return reader.Read(buffer, size); });
}

struct TSheetEntry
{
    std::string Name;
    std::string RelationId;
};

class TWorkbookHandler : public TXmlHandler
{
public:
    std::vector<TSheetEntry> Sheets;

    void StartElement(std::string_view, std::string_view local, const TXmlAttributes &a) override
    {
        if (local != "sheet")
            return;
        const std::optional<std::string_view> name = XmlAttribute(a, "name");
        std::string_view id;
        // The id is the attribute named id whose namespace contains RelationshipsMark; when
        // several match, the last wins.
        for (int i = 0; i < a.Count(); ++i) {
            if (a.LocalName(i) == "id" &&
                a.Uri(i).find(RelationshipsMark) != std::string_view::npos)
                id = a.Value(i);
        }
        // A sheet without a name or id keeps an empty string, and an empty id then finds no target
        // unless a relationship has an empty Id.
        Sheets.push_back({std::string(name.value_or("")), std::string(id)});
    }
    void EndElement(std::string_view, std::string_view) override {}
    void Characters(std::string_view) override {}
};

class TRelationsHandler : public TXmlHandler
{
public:
    std::map<std::string, std::string> Targets;
    std::string SharedStrings;

    void StartElement(std::string_view, std::string_view local, const TXmlAttributes &a) override
    {
        if (local != "Relationship")
            return;
        const std::optional<std::string_view> id = XmlAttribute(a, "Id");
        const std::optional<std::string_view> target = XmlAttribute(a, "Target");
        const std::optional<std::string_view> type = XmlAttribute(a, "Type");
        // Relationships lacking Id or Target are skipped; a repeated Id keeps its last target, and
        // the last sharedStrings type names the part.
        if (!id || !target)
            return;
        Targets[std::string(*id)] = *target;
        if (type && type->ends_with("/sharedStrings"))
            SharedStrings = *target;
    }
    void EndElement(std::string_view, std::string_view) override {}
    void Characters(std::string_view) override {}
};

// A relationship's target as a name inside the archive; it is never a path on disk.
std::string PartName(const std::string &target)
{
    // Absolute targets drop their slash; others are taken relative to xl/, and each '/./'
    // collapses to '/': 'worksheets/sheet1.xml' and '/xl/worksheets/sheet1.xml' both give
    // 'xl/worksheets/sheet1.xml'.
    if (target.starts_with('/'))
        return target.substr(1);
    std::string name = "xl/" + target;
    for (std::size_t at; (at = name.find("/./")) != std::string::npos;)
        name.erase(at, 2);
    return name;
}

class TSharedStringsHandler : public TXmlHandler
{
public:
    std::vector<std::string> Strings;

    void StartElement(std::string_view, std::string_view local, const TXmlAttributes &) override
    {
        // Each si item becomes one string with its t runs joined, so the vector's positions match
        // the indexes that shared cells give.
        if (local == "si") {
            FInItem = true;
            FText.clear();
        } else if (local == "rPh") {
            // A counter rather than a flag, so text stays skipped until every open rPh has closed.
            ++FPhonetic;
        } else if (local == "t" && FInItem && FPhonetic == 0) {
            FInText = true;
        }
    }
    void EndElement(std::string_view, std::string_view local) override
    {
        if (local == "si") {
            // Pushed even when empty, so an empty item still holds its index.
            Strings.push_back(FText);
            FInItem = false;
        } else if (local == "rPh") {
            --FPhonetic;
        } else if (local == "t") {
            FInText = false;
        }
    }
    void Characters(std::string_view text) override
    {
        if (FInText)
            FText += text;
    }

private:
    bool FInItem = false;
    bool FInText = false;
    int FPhonetic = 0;
    std::string FText;
};

struct TCellReference
{
    uint64_t Column = 0;
    uint64_t Row = 0;
};

std::optional<TCellReference> ParseReference(std::string_view text)
{
    TCellReference reference;
    std::size_t at = 0;
    uint64_t column = 0;
    // At most three capital letters read as a column in base 26 from A = 1: 'B12' gives column 1
    // and row 11, 'AA3' column 26 and row 2; lower case, a fourth letter or no digits fail.
    while (at < text.size() && at < 3 && text[at] >= 'A' && text[at] <= 'Z')
        column = column * 26 + static_cast<uint64_t>(text[at++] - 'A' + 1);
    if (at == 0 || at == text.size())
        return std::nullopt;
    uint64_t row = 0;
    const auto [stop, error] = std::from_chars(text.data() + at, text.data() + text.size(), row);
    // The digits must run to the end and be at least 1, since the result counts from 0.
    if (error != std::errc() || stop != text.data() + text.size() || row == 0)
        return std::nullopt;
    reference.Column = column - 1;
    reference.Row = row - 1;
    return reference;
}

std::optional<uint64_t> ParseRowNumber(std::string_view digits)
{
    uint64_t row = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // '1' gives 0; '0', an empty text or '5x' give nothing.
    if (error != std::errc() || stop != digits.data() + digits.size() || row == 0)
        return std::nullopt;
    return row - 1;
}

enum class TCellType
{
    ct_Number,
    ct_Shared,
    ct_Inline,
    ct_Other // formula text, boolean, error, date: kept as text
};

TCellType CellType(std::optional<std::string_view> t)
{
    // A cell without a type attribute is a number; any type other than n, s or inlineStr is
    // ct_Other.
    if (!t)
        return TCellType::ct_Number;
    const std::string_view type = *t;
    if (type == "n")
        return TCellType::ct_Number;
    if (type == "s")
        return TCellType::ct_Shared;
    if (type == "inlineStr")
        return TCellType::ct_Inline;
    return TCellType::ct_Other;
}

class TSheetHandler : public TXmlHandler
{
public:
    TSheetHandler(TSheetGridBuilder &builder, const std::vector<std::string> &sharedStrings)
        : FBuilder(builder)
        , FShared(sharedStrings)
    {
    }

    void StartElement(std::string_view, std::string_view local, const TXmlAttributes &a) override
    {
        // FCapture names the string that text goes to: a v only inside a cell, a t only inside an
        // inline is.
        if (local == "row")
            StartRow(a);
        else if (local == "c")
            StartCell(a);
        else if (FInCell && local == "v")
            FCapture = &FValue;
        else if (FInCell && local == "is")
            FInInline = true;
        else if (FInInline && local == "t")
            FCapture = &FInline;
    }

    void EndElement(std::string_view, std::string_view local) override
    {
        if (local == "c" && FInCell)
            EndCell();
        else if (local == "v" || local == "t")
            FCapture = nullptr;
        else if (local == "is")
            FInInline = false;
    }

    void Characters(std::string_view text) override
    {
        if (FCapture != nullptr)
            *FCapture += text;
    }

private:
    [[noreturn]] void Fail(const TBilingual &what) const
    {
        ThrowFileError(FBuilder.FileName(), CellPlace(FBuilder.SheetName(), FColumn, FRow), what);
    }

    void StartRow(const TXmlAttributes &a)
    {
        const std::optional<std::string_view> r = XmlAttribute(a, "r");
        if (!r) {
            // A row without r follows the previous row, or is row 0 when it is the first.
            FRow = FRowSeen ? FRow + 1 : 0;
        } else {
            const std::optional<uint64_t> row = ParseRowNumber(*r);
            if (!row)
                Fail(Text("the row number is not valid"));
            FRow = *row;
        }
        FRowSeen = true;
        // Cells without r then count on from the row's first column.
        FNextColumn = 0;
    }

    void StartCell(const TXmlAttributes &a)
    {
        FInCell = true;
        FValue.clear();
        FInline.clear();
        // One look at each attribute: a sheet has a cell start for every cell it holds.
        std::optional<std::string_view> t;
        std::optional<std::string_view> r;
        // The first t and the first r are kept should either repeat.
        for (int i = 0; i < a.Count(); ++i) {
            const std::string_view name = a.LocalName(i);
            if (name == "t" && !t)
                t = a.Value(i);
            else if (name == "r" && !r)
                r = a.Value(i);
        }
        FType = CellType(t);
        FColumn = FNextColumn;
        if (r) {
            const std::optional<TCellReference> reference = ParseReference(*r);
            // Once a row has begun, a cell's reference must lie in that row; before any row
            // element its reference sets the row.
            if (!reference || (FRowSeen && reference->Row != FRow))
                Fail(Text("the cell reference '%1' is not valid").Arg({std::string(*r)}));
            FColumn = reference->Column;
            FRow = reference->Row;
        }
        // A following cell without r takes the column after this one.
        FNextColumn = FColumn + 1;
    }

    void EndCell()
    {
        FInCell = false;
        FCapture = nullptr;
        if (FType == TCellType::ct_Shared) {
            // A shared cell with no value places nothing.
            if (FValue.empty())
                return;
            std::size_t index = 0;
            const auto [stop, error] =
                std::from_chars(FValue.data(), FValue.data() + FValue.size(), index);
            // The index must be all digits and below the count of shared strings; with no shared
            // strings part, every shared cell with a value fails here.
            if (error != std::errc() || stop != FValue.data() + FValue.size() ||
                index >= FShared.size())
                Fail(Text("the shared text %1 does not exist").Arg({FValue}));
            // Every Put goes through the builder, which refuses a cell at or before the one placed
            // last.
            FBuilder.PutText(FRow, FColumn, FShared[index]);
        } else if (FType == TCellType::ct_Inline) {
            FBuilder.PutText(FRow, FColumn, FInline);
        } else if (FType == TCellType::ct_Number) {
            PutNumberText();
        } else if (!FValue.empty()) {
            // Formula text results, booleans, errors and dates as their text.
            FBuilder.PutText(FRow, FColumn, FValue);
        }
    }

    void PutNumberText()
    {
        if (FValue.empty())
            return; // a formula without a cached result, or a styled empty cell
        double value = 0;
        const char *end = FValue.data() + FValue.size();
        const auto [stop, error] = std::from_chars(FValue.data(), end, value);
        // Text that is not wholly a decimal number, as std::from_chars reads it, is kept as text
        // in the cell.
        if (error == std::errc() && stop == end)
            FBuilder.PutNumber(FRow, FColumn, value);
        else
            FBuilder.PutText(FRow, FColumn, FValue);
    }

    TSheetGridBuilder &FBuilder;
    const std::vector<std::string> &FShared;
    uint64_t FRow = 0;
    uint64_t FColumn = 0;
    uint64_t FNextColumn = 0;
    bool FRowSeen = false;
    bool FInCell = false;
    bool FInInline = false;
    TCellType FType = TCellType::ct_Number;
    std::string FValue;
    std::string FInline;
    // Points at FValue or FInline while a v or inline t is open, else null.
    std::string *FCapture = nullptr;
};

struct TWorkbook
{
    std::vector<TSheetEntry> Sheets;
    TRelationsHandler Relations;
};

TWorkbook ReadWorkbook(TZipArchive &archive, const std::string &fileName)
{
    TWorkbook workbook;
    TWorkbookHandler sheets;
    StreamPart(archive, fileName, "xl/workbook.xml", sheets);
    workbook.Sheets = std::move(sheets.Sheets);
    // Without the relationships part no sheet finds its target, and ReadXlsxSheet refuses every
    // sheet.
    if (archive.Has("xl/_rels/workbook.xml.rels"))
        StreamPart(archive, fileName, "xl/_rels/workbook.xml.rels", workbook.Relations);
    return workbook;
}

std::vector<std::string> Names(const std::vector<TSheetEntry> &sheets)
{
    std::vector<std::string> names;
    names.reserve(sheets.size());
    for (const TSheetEntry &sheet : sheets)
        names.push_back(sheet.Name);
    return names;
}

} // namespace

std::size_t ChooseSheet(const std::vector<std::string> &names, const TSheetChoice &choice,
                        const std::string &fileName)
{
    std::string list;
    for (const std::string &name : names)
        list += (list.empty() ? "'" : ", '") + name + "'";
    if (names.empty())
        ThrowFileError(fileName, {}, Text("holds no sheet"));
    const std::string &wanted = choice.NameOrNumber;
    if (wanted.empty())
        return 0;
    // An exact name wins over a number: with sheets 'Data', '2' and 'Notes', '2' picks the second
    // by name and '3' the third by number.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == wanted)
            return i;
    }
    std::size_t number = 0;
    const auto [stop, error] =
        std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    // Numbers count from 1 and must not exceed the sheet count; '0' or '4' among three sheets
    // throws.
    if (error == std::errc() && stop == wanted.data() + wanted.size() && number >= 1 &&
        number <= names.size())
        return number - 1;
    ThrowFileError(fileName, {}, Text("has no sheet '%1' (its sheets: %2)").Arg({wanted, list}));
}

std::vector<std::string> XlsxSheetNames(TZipArchive &archive, const std::string &fileName)
{
    return Names(ReadWorkbook(archive, fileName).Sheets);
}

TCellGrid ReadXlsxSheet(TZipArchive &archive, const std::string &fileName,
                        const TSheetChoice &choice)
{
    // The workbook parts are read again here, separately from XlsxSheetNames.
    const TWorkbook workbook = ReadWorkbook(archive, fileName);
    const TSheetEntry &sheet =
        workbook.Sheets[ChooseSheet(Names(workbook.Sheets), choice, fileName)];
    const auto target = workbook.Relations.Targets.find(sheet.RelationId);
    if (target == workbook.Relations.Targets.end())
        ThrowFileError(fileName, {},
                       Text("the sheet '%1' has no part in the file").Arg({sheet.Name}));

    TSharedStringsHandler shared;
    // The relationships' target when they name a shared strings part, else the usual place; the
    // part may be absent.
    const std::string sharedPart = workbook.Relations.SharedStrings.empty()
                                       ? std::string("xl/sharedStrings.xml")
                                       : PartName(workbook.Relations.SharedStrings);
    if (archive.Has(sharedPart))
        StreamPart(archive, fileName, sharedPart, shared);

    TSheetGridBuilder builder(fileName, sheet.Name);
    // The handler keeps references to builder and the shared strings, both living until the stream
    // ends.
    TSheetHandler handler(builder, shared.Strings);
    StreamPart(archive, fileName, PartName(target->second), handler);
    return builder.Finish();
}
