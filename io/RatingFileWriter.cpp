/*
 * Saves a calculation's table as CSV, TSV or an XLSX workbook. SaveRatingFile picks the format
 * from the extension, writes to a ".part" file beside the target, and then renames it over the
 * target. Any failure removes the partial file. Delimited output quotes every field a reader could
 * split or take for a number. The XLSX package is built by hand: TSheetXml writes the data and
 * results sheets, fixed XML strings give the other parts, and libzip stores them all.
 */
#include "RatingFileWriter.h"

#include "CellGrid.h"
#include "FileInput.h"
#include "ICCReport.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("RatingFileWriter", english);
}

} // namespace

namespace {

std::string CodingCaption(TSelectedLang language)
{
    return Translate(language, "RatingFileWriter", "Coding");
}

bool NeedsQuotes(std::string_view field, char delimiter)
{
    // An empty field stays empty between its delimiters.
    if (field.empty())
        return false;
    // Every delimiter a reader may guess, not only the one written: a name holding a ';' in a
    // comma file would otherwise make the file read back as semicolon-separated.
    if (field.find_first_of(std::string{delimiter, ',', ';', '\t', '"', '\r', '\n'}) !=
        std::string_view::npos)
        return true;
    // Leading or trailing blanks are quoted so a reader that trims fields keeps them.
    if (field.front() == ' ' || field.back() == ' ' || field.front() == '\t' ||
        field.back() == '\t')
        return true;
    // A name that reads as a number, with either decimal separator, stays a name.
    return ReadNumber(field, TNumberFormat{".", ""}).Status != TNumberReadStatus::nr_NotANumber ||
           ReadNumber(field, TNumberFormat{",", ""}).Status != TNumberReadStatus::nr_NotANumber;
}

void AppendField(std::string &out, std::string_view field, char delimiter)
{
    if (!NeedsQuotes(field, delimiter)) {
        out += field;
        return;
    }
    // Inner quotes are doubled: a"b is written as "a""b".
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Text made safe for XML 1.0: invalid UTF-8 and forbidden control characters become U+FFFD.
void AppendXmlText(std::string &out, std::string_view text)
{
    // ASCII bytes are escaped as entities. A carriage return becomes a character reference so that
    // an XML parser's line-end handling keeps it.
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else if (c == '"')
                out += "&quot;";
            else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += "\xEF\xBF\xBD";
            else if (c == '\r')
                out += "&#13;";
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. Bytes 0x80 to 0xC1 and 0xF5 and above give 0
        // and are replaced.
        const size_t length = c >= 0xF0 && c <= 0xF4   ? 4
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xC2 && c <= 0xDF ? 2
                                                       : 0;
        // A sequence cut off by the end of the text is invalid.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // Rules out overlong three-byte forms, UTF-16 surrogates, and U+FFFE and U+FFFF, which XML
        // 1.0 forbids.
        if (valid && length == 3) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            valid =
                !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0) &&
                !(c == 0xEF && second == 0xBF && static_cast<unsigned char>(text[i + 2]) >= 0xBE);
        }
        if (valid && length == 4) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Rules out overlong four-byte forms and code points above U+10FFFF.
            valid = !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
        }
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Only the lead byte is consumed, so each following stray byte gets its own U+FFFD.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
}

// Writes one worksheet's XML, one row after another. Rows count from 1 and columns from 0, giving
// references such as "B3". Skip moves the column on without writing a cell, so later cells keep
// their places.
class TSheetXml
{
public:
    TSheetXml()
    {
        FXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
               "<sheetData>";
    }
    void BeginRow()
    {
        // The previous row is closed before the next one starts, so callers never close rows
        // themselves.
        EndRow();
        ++FRow;
        FColumn = 0;
        FXml += "<row r=\"" + std::to_string(FRow) + "\">";
        FOpen = true;
    }
    void Skip() { ++FColumn; }
    void Number(double value)
    {
        // Reference also moves the column on by one.
        Reference("");
        FXml += "<v>";
        AppendShortestNumber(FXml, value);
        FXml += "</v></c>";
    }
    void Text(std::string_view text)
    {
        // Empty text writes no cell and only takes up its column.
        if (text.empty()) {
            Skip();
            return;
        }
        // Cells are inline strings, so the package needs no shared-strings part; ContentTypes
        // lists none.
        Reference(" t=\"inlineStr\"");
        FXml += "<is><t xml:space=\"preserve\">";
        AppendXmlText(FXml, text);
        FXml += "</t></is></c>";
    }
    std::string Finish()
    {
        EndRow();
        FXml += "</sheetData></worksheet>";
        // FXml is moved out, so the builder is finished after this call.
        return std::move(FXml);
    }

private:
    void EndRow()
    {
        if (FOpen)
            FXml += "</row>";
        FOpen = false;
    }
    void Reference(const char *type)
    {
        FXml += "<c r=\"" + ColumnLetters(FColumn++) + std::to_string(FRow) + "\"" + type + ">";
    }
    std::string FXml;
    uint64_t FRow = 0;
    uint64_t FColumn = 0;
    bool FOpen = false;
};

// The header row holds the coding caption and then each rater's name. Each coding row holds its
// name, or its number from 1, and then one cell per rater.
std::string DataSheet(const TICCCalculation &table, const TSaveContent &content)
{
    TSheetXml sheet;
    sheet.BeginRow();
    sheet.Text(CodingCaption(content.Language));
    for (int32_t r = 0; r < table.maxrater(); ++r)
        sheet.Text(table.GetRaterName(r));
    for (int32_t i = 0; i < table.maxcoding(); ++i) {
        sheet.BeginRow();
        if (table.HasCodingNames())
            sheet.Text(table.GetCodingName(i));
        else
            sheet.Number(i + 1);
        for (int32_t r = 0; r < table.maxrater(); ++r) {
            const double x = table.GetEventData(r, i);
            // A missing score leaves an empty cell rather than a number.
            if (x == MissingValue)
                sheet.Skip();
            else
                sheet.Number(x);
        }
    }
    return sheet.Finish();
}

// A figure stays a number a spreadsheet can compute with; "< 0.001", "95%" and words stay text.
// The sheet holds the report's closing line, which tells a reader it is ours and no data.
std::string ResultsSheet(const TResultRows &rows, const TNumberFormat &format)
{
    TSheetXml sheet;
    bool closed = false;
    for (const std::vector<std::string> &row : rows) {
        sheet.BeginRow();
        for (const std::string &cell : row) {
            // Only a cell that reads fully as a number in the results' format becomes a numeric
            // cell.
            const TNumberRead read = ReadNumber(cell, format);
            if (read.Status == TNumberReadStatus::nr_Number)
                sheet.Number(read.Value);
            else
                sheet.Text(cell);
            // The notice is added at the end only when no cell already holds it.
            closed = closed || cell == ICCReportVendorNotice;
        }
    }
    if (!closed) {
        sheet.BeginRow();
        sheet.Text(ICCReportVendorNotice);
    }
    return sheet.Finish();
}

// The part names listed here must match those WriteXlsx adds and those WorkbookRelations points
// to.
constexpr const char *ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet2.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "</Types>";

constexpr const char *PackageRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

constexpr const char *WorkbookRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet2.xml\"/></Relationships>";

// The sheet ids rId1 and rId2 must match WorkbookRelations, and they put the data sheet first and
// the results second.
std::string Workbook(TSelectedLang language)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<workbook "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                       "relationships\"><sheets><sheet name=\"") +
           std::string(DataSheetName(language)) + "\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"" +
           std::string(ResultsSheetName(language)) +
           "\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
}

[[noreturn]] void ThrowCannotWrite(const std::string &path, const std::string &reason)
{
    // The message names the file by its display name and adds the system's reason in brackets.
    ThrowFileError(FileDisplayName(path), {}, Text("cannot be written (%1)").Arg({reason}));
}

struct TZipDiscarder
{
    // zip_discard frees the archive without writing it, so an exception before zip_close leaves no
    // archive written from it.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

// Errors name shown, the file the user asked for, not the one being written beside it.
void WriteXlsx(const std::string &path, const std::string &shown, const TICCCalculation &table,
               const TSaveContent &content)
{
    // libzip takes the parts by reference until the archive is closed.
    const std::string parts[][2] = {
        {"[Content_Types].xml", ContentTypes},
        {"_rels/.rels", PackageRelations},
        {"xl/workbook.xml", Workbook(content.Language)},
        {"xl/_rels/workbook.xml.rels", WorkbookRelations},
        {"xl/worksheets/sheet1.xml", DataSheet(table, content)},
        {"xl/worksheets/sheet2.xml", ResultsSheet(content.Results, content.ResultsFormat)},
    };
    int error = 0;
    std::unique_ptr<zip_t, TZipDiscarder> archive(
        zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) {
        zip_error_t detail;
        // zip_open only reports a code, so it is turned into text through a zip_error_t.
        zip_error_init_with_code(&detail, error);
        const std::string reason = zip_error_strerror(&detail);
        zip_error_fini(&detail);
        ThrowCannotWrite(shown, reason);
    }
    for (const auto &[name, data] : parts) {
        // The last argument tells libzip not to free the buffer, which stays owned by parts.
        zip_source_t *source = zip_source_buffer(archive.get(), data.data(), data.size(), 0);
        if (source == nullptr ||
            zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that was not added is still ours to free. Once added, the archive owns it.
            if (source != nullptr)
                zip_source_free(source);
            ThrowCannotWrite(shown, zip_strerror(archive.get()));
        }
    }
    // zip_close writes the archive. If it fails, the archive is still open and the deleter
    // discards it.
    if (zip_close(archive.get()) != 0)
        ThrowCannotWrite(shown, zip_strerror(archive.get()));
    // zip_close has freed the archive.
    static_cast<void>(archive.release());
}

void WriteBytes(const std::string &path, const std::string &shown, const std::string &bytes)
{
    // The 0666 mode is reduced by the process umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        ThrowCannotWrite(shown, std::strerror(errno));
    size_t written = 0;
    // write may store fewer bytes than asked, so the loop goes on from where it stopped and
    // retries after EINTR.
    while (written < bytes.size()) {
        const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {
            // errno is saved before close can change it.
            const int failure = errno;
            ::close(fd);
            ThrowCannotWrite(shown, std::strerror(failure));
        }
        written += static_cast<size_t>(done);
    }
    // fsync makes sure the bytes are on disk before the rename puts the file in the target's
    // place.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        ThrowCannotWrite(shown, std::strerror(errno));
}

} // namespace

std::string_view DataSheetName(TSelectedLang language)
{
    return language == deutschLang ? "Daten" : "Data";
}

std::string_view ResultsSheetName(TSelectedLang language)
{
    return language == deutschLang ? "Ergebnisse" : "Results";
}

std::optional<TOutputFileFormat> OutputFormatFor(std::string_view fileName)
{
    // A lower-cased copy is compared, so "Out.XLSX" gives of_Xlsx. An ".ods" or ".xlsm" name gives
    // nullopt, since those formats are read but not written.
    std::string name(fileName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.ends_with(".csv"))
        return TOutputFileFormat::of_Csv;
    if (name.ends_with(".tsv") || name.ends_with(".tab"))
        return TOutputFileFormat::of_Tsv;
    if (name.ends_with(".xlsx"))
        return TOutputFileFormat::of_Xlsx;
    return std::nullopt;
}

// Lines end in CRLF. The first row holds the coding caption and the rater names. Each following
// row holds a coding name, or its number from 1, and then the scores.
std::string TableAsDelimited(const TICCCalculation &table, const TSaveContent &content,
                             char delimiter, bool decimalComma)
{
    std::string out;
    AppendField(out, CodingCaption(content.Language), delimiter);
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        out += delimiter;
        AppendField(out, table.GetRaterName(r), delimiter);
    }
    out += "\r\n";
    for (int32_t i = 0; i < table.maxcoding(); ++i) {
        if (table.HasCodingNames())
            AppendField(out, table.GetCodingName(i), delimiter);
        else
            out += std::to_string(i + 1);
        for (int32_t r = 0; r < table.maxrater(); ++r) {
            out += delimiter;
            const double x = table.GetEventData(r, i);
            // The delimiter is already written, so a missing score leaves an empty field and later
            // columns keep their places.
            if (x == MissingValue)
                continue;
            // Only the number just appended is changed: with decimalComma, 2.5 is written as
            // "2,5".
            const size_t start = out.size();
            AppendShortestNumber(out, x);
            if (decimalComma)
                std::replace(out.begin() + std::ptrdiff_t(start), out.end(), '.', ',');
        }
        out += "\r\n";
    }
    return out;
}

void SaveRatingFile(const std::string &path, const TICCCalculation &table,
                    const TSaveContent &content)
{
    const std::optional<TOutputFileFormat> format = OutputFormatFor(path);
    if (!format)
        ThrowFileError(FileDisplayName(path), {},
                       Text("has no extension of a format to write (.csv, .tsv, .xlsx)"));
    // The temporary file sits beside the target, so the final rename stays in the same directory.
    const std::string temporary = path + ".part";
    try {
        // The semicolon CSV style uses ';' and a decimal comma; every other CSV uses ',' and a
        // point.
        if (*format == TOutputFileFormat::of_Xlsx)
            WriteXlsx(temporary, path, table, content);
        else if (*format == TOutputFileFormat::of_Tsv)
            WriteBytes(temporary, path, TableAsDelimited(table, content, '\t'));
        else if (content.CsvStyle == TCsvStyle::cs_Semicolon)
            WriteBytes(temporary, path, TableAsDelimited(table, content, ';', true));
        else
            WriteBytes(temporary, path, TableAsDelimited(table, content, ','));
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            ThrowCannotWrite(path, std::strerror(errno));
    } catch (...) {
        // Any failure removes the partial file and passes the exception on, leaving the file
        // already at path untouched.
        std::remove(temporary.c_str());
        throw;
    }
}
