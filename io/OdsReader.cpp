/*
 * Reads an OpenDocument spreadsheet by streaming its content.xml through a SAX-style handler. A
 * pass without a builder only lists the names of top-level tables. ReadOdsSheet then chooses one
 * with ChooseSheet and streams content.xml again, now putting the chosen table's cells into a
 * TSheetGridBuilder. Row and column repeat counts are expanded up to a limit, and trailing empty
 * cells are held back and never stored. A cell's value comes from its office attributes or, where
 * none gives one, from its paragraphs, with spaces, tabs and line breaks written out and
 * annotations left out.
 */
#include "RatingFileError.h"
#include "SheetGridBuilder.h"
#include "SheetReaders.h"
#include "XmlStream.h"

#include <charconv>
#include <optional>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("OdsReader", english);
}

} // namespace

namespace {

constexpr std::string_view TableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view OfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view TextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
// A repeat count beyond this is taken as this: no real sheet is wider or longer.
constexpr uint64_t MaxRepeat = uint64_t{1} << 24;

// A missing, unreadable or zero count gives 1, a trailing non-digit is ignored ("3x" gives 3), and
// "99999999" is capped at 16777216.
uint64_t RepeatCount(const TXmlAttributes &a, std::string_view local)
{
    const std::optional<std::string_view> text = XmlAttribute(a, local, TableNs);
    if (!text)
        return 1;
    const std::string_view digits = *text;
    uint64_t count = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (error != std::errc() || count == 0)
        return 1;
    return std::min(count, MaxRepeat);
}

struct TOdsCell
{
    TCellKind Kind = TCellKind::ck_Empty;
    double Number = 0;
    std::string Text;
};

// Walks content.xml: lists the sheets, and with a builder puts the cells of the chosen one.
class TContentHandler : public TXmlHandler
{
public:
    // A null builder only lists names. The file name is held by reference, so it must outlive the
    // handler.
    TContentHandler(TSheetGridBuilder *builder, std::size_t chosen, const std::string &fileName)
        : FBuilder(builder)
        , FChosen(chosen)
        , FFileName(fileName)
    {
    }

    std::vector<std::string> Names;

    void StartElement(std::string_view uri, std::string_view local,
                      const TXmlAttributes &a) override
    {
        // Only top-level tables are named and read. Elements inside a nested table see a depth
        // above 1 and are passed over.
        if (uri == TableNs && local == "table") {
            if (FTableDepth++ == 0) {
                Names.emplace_back(XmlAttribute(a, "name", TableNs).value_or(""));
                FActive = FBuilder != nullptr && Names.size() - 1 == FChosen;
            }
            return;
        }
        if (!FActive || FTableDepth != 1)
            return;
        if (uri == TableNs && local == "table-row")
            StartRow(a);
        else if (uri == TableNs && (local == "table-cell" || local == "covered-table-cell"))
            StartCell(a);
        else if (FInCell)
            StartInCell(uri, local, a);
    }

    void EndElement(std::string_view uri, std::string_view local) override
    {
        if (uri == TableNs && local == "table") {
            if (--FTableDepth == 0)
                FActive = false;
            return;
        }
        if (!FActive || FTableDepth != 1)
            return;
        if (uri == TableNs && local == "table-row")
            EndRow();
        else if (uri == TableNs && (local == "table-cell" || local == "covered-table-cell"))
            EndCell();
        else if (uri == OfficeNs && local == "annotation")
            --FAnnotation;
    }

    // Only paragraph text of the current cell is kept, and text inside annotations is not.
    void Characters(std::string_view text) override
    {
        if (FInCell && FParagraphs > 0 && FAnnotation == 0)
            FText += text;
    }

private:
    void StartRow(const TXmlAttributes &a)
    {
        FRowRepeat = RepeatCount(a, "number-rows-repeated");
        FCells.clear();
        FPendingEmpty = 0;
    }

    // A row without stored cells just moves FRow on, so an empty row repeated 1000 times writes
    // nothing. Otherwise its cells are put once per repeat, on consecutive rows.
    void EndRow()
    {
        if (FCells.empty()) {
            FRow += FRowRepeat;
            return;
        }
        for (uint64_t copy = 0; copy < FRowRepeat; ++copy, ++FRow) {
            for (std::size_t column = 0; column < FCells.size(); ++column) {
                const TOdsCell &cell = FCells[column];
                if (cell.Kind == TCellKind::ck_Number)
                    FBuilder->PutNumber(FRow, column, cell.Number);
                else if (cell.Kind == TCellKind::ck_Text)
                    FBuilder->PutText(FRow, column, cell.Text);
            }
        }
    }

    // A numeric type only counts when office:value parses completely. A float whose value does not
    // parse stays empty and so takes its displayed text.
    void StartCell(const TXmlAttributes &a)
    {
        FInCell = true;
        FParagraphs = 0;
        FText.clear();
        FColumnRepeat = RepeatCount(a, "number-columns-repeated");
        FCell = TOdsCell{};
        const std::string_view valueType = XmlAttribute(a, "value-type", OfficeNs).value_or("");
        if (valueType == "float" || valueType == "percentage" || valueType == "currency") {
            const std::string_view digits = XmlAttribute(a, "value", OfficeNs).value_or("");
            double number = 0;
            const auto [stop, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (error == std::errc() && stop == digits.data() + digits.size()) {
                FCell.Kind = TCellKind::ck_Number;
                FCell.Number = number;
            }
        } else {
            // The first of these attributes present gives the text; any other value type falls
            // back to the displayed text.
            for (const char *attribute :
                 {"string-value", "boolean-value", "date-value", "time-value"}) {
                if (const std::optional<std::string_view> value =
                        XmlAttribute(a, attribute, OfficeNs)) {
                    FCell.Kind = TCellKind::ck_Text;
                    FCell.Text = *value;
                    break;
                }
            }
        }
        FTakeText = FCell.Kind == TCellKind::ck_Empty;
    }

    void StartInCell(std::string_view uri, std::string_view local, const TXmlAttributes &a)
    {
        if (uri == OfficeNs && local == "annotation") {
            ++FAnnotation;
            return;
        }
        if (uri != TextNs || FAnnotation > 0)
            return;
        if (local == "p") {
            // The second and later paragraphs of a cell are each preceded by a line feed.
            if (FParagraphs++ > 0)
                FText += '\n';
        } else if (local == "s") {
            // A missing or unreadable c gives one space, "0" gives none, and the count is capped
            // at 1024.
            const std::optional<std::string_view> count = XmlAttribute(a, "c", TextNs);
            uint64_t spaces = 1;
            if (count)
                std::from_chars(count->data(), count->data() + count->size(), spaces);
            FText.append(static_cast<std::size_t>(std::min<uint64_t>(spaces, 1024)), ' ');
        } else if (local == "tab") {
            FText += '\t';
        } else if (local == "line-break") {
            FText += '\n';
        }
    }

    void EndCell()
    {
        FInCell = false;
        if (FTakeText && !FText.empty()) {
            FCell.Kind = TCellKind::ck_Text;
            FCell.Text = std::move(FText);
        }
        // Empty cells are only counted. They become real cells once a non-empty cell follows, so
        // "A, three empty, B" stores A, three empty cells and B.
        if (FCell.Kind == TCellKind::ck_Empty) {
            // Trailing empty cells, often repeated to the sheet's edge, are never stored.
            FPendingEmpty += FColumnRepeat;
            return;
        }
        // The limit counts stored, pending and repeated cells together, so a row whose repeats
        // would pass 2^24 columns throws instead of growing without bound.
        if (FCells.size() + FPendingEmpty + FColumnRepeat > MaxRepeat)
            ThrowFileError(FFileName, CellPlace(FBuilder->SheetName(), FCells.size(), FRow),
                           Text("the row is too long"));
        FCells.resize(FCells.size() + static_cast<std::size_t>(FPendingEmpty));
        FPendingEmpty = 0;
        for (uint64_t copy = 0; copy < FColumnRepeat; ++copy)
            FCells.push_back(FCell);
    }

    TSheetGridBuilder *FBuilder;
    std::size_t FChosen;
    const std::string &FFileName;
    int FTableDepth = 0;
    bool FActive = false;
    // Row of the sheet from 0, moved on by every row's repeat count, including empty rows.
    uint64_t FRow = 0;
    uint64_t FRowRepeat = 1;
    uint64_t FColumnRepeat = 1;
    uint64_t FPendingEmpty = 0;
    std::vector<TOdsCell> FCells;
    bool FInCell = false;
    bool FTakeText = false;
    int FParagraphs = 0;
    int FAnnotation = 0;
    TOdsCell FCell;
    std::string FText;
};

// content.xml is read in chunks straight from its ZIP entry and never held whole.
void StreamContent(TZipArchive &archive, const std::string &fileName, TContentHandler &handler)
{
    TZipEntryReader reader(archive, "content.xml");
    TXmlStream xml(handler, fileName, "content.xml");
    xml.Parse([&](char *buffer, std::size_t size) { return reader.Read(buffer, size); });
}

} // namespace

std::vector<std::string> OdsSheetNames(TZipArchive &archive, const std::string &fileName)
{
    TContentHandler handler(nullptr, 0, fileName);
    StreamContent(archive, fileName, handler);
    return handler.Names;
}

// content.xml is parsed twice: once for the sheet names that ChooseSheet picks from, and once to
// put the chosen sheet's cells.
TCellGrid ReadOdsSheet(TZipArchive &archive, const std::string &fileName,
                       const TSheetChoice &choice)
{
    const std::vector<std::string> names = OdsSheetNames(archive, fileName);
    const std::size_t chosen = ChooseSheet(names, choice, fileName);
    TSheetGridBuilder builder(fileName, names[chosen]);
    TContentHandler handler(&builder, chosen, fileName);
    StreamContent(archive, fileName, handler);
    return builder.Finish();
}
