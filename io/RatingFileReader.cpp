/*
 * Turns a file's bytes into a TFileContent grid and arranges it into tables. DetectFormat looks at
 * the first bytes, then at the name's extension. Workbooks are opened as zip archives and read
 * through the XLSX or ODS sheet readers. Text is decoded and split by ReadDelimited, with the
 * delimiter and number format that ChooseDelimitedOptions picks. Both paths fill a TBlockSurvey
 * with every cell, for the later header, label and decimal-separator rules. The file also maps
 * format names both ways, reads a file from a path into a table, and copies a table into a
 * TICCCalculation.
 */
#include "RatingFileReader.h"

#include "DelimitedReader.h"
#include "FileInput.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "ZipArchive.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("RatingFileReader", english);
}

} // namespace

namespace {

constexpr std::string_view ZipMagic = "PK\x03\x04";
constexpr std::string_view OleMagic = "\xD0\xCF\x11\xE0";
constexpr std::string_view OdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

std::string LowerExtension(std::string_view fileName)
{
    // A dot that comes before the last slash belongs to a directory, so "dir.v2/data" has no
    // extension. "Data.CSV" gives "csv", and "file." gives an empty string.
    const std::size_t dot = fileName.find_last_of('.');
    const std::size_t slash = fileName.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string extension(fileName.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

TInputFormat ArchiveFormat(TZipArchive &archive)
{
    // The ODS mimetype entry is checked first. After that, the XLSX workbook part or the ODS
    // content part decides, and if_Auto means neither was found.
    if (archive.Has("mimetype") && archive.Read("mimetype", 256) == OdsMimeType)
        return TInputFormat::if_Ods;
    if (archive.Has("xl/workbook.xml"))
        return TInputFormat::if_Xlsx;
    if (archive.Has("content.xml"))
        return TInputFormat::if_Ods;
    return TInputFormat::if_Auto;
}

// The workbook's format, found from the archive where the caller left it open.
TInputFormat WorkbookFormat(TZipArchive &archive, TInputFormat format, const std::string &fileName)
{
    // Only if_Auto is resolved from the archive; any other format that is not XLSX or ODS is
    // refused.
    if (format == TInputFormat::if_Auto)
        format = ArchiveFormat(archive);
    if (format != TInputFormat::if_Xlsx && format != TInputFormat::if_Ods)
        ThrowFileError(fileName, {},
                       Text("is a zip archive but neither an XLSX nor an ODS workbook"));
    return format;
}

// The workbook format a file's name promises, if any.
TInputFormat WorkbookNamed(std::string_view fileName)
{
    const std::string extension = LowerExtension(fileName);
    // Macro-enabled "xlsm" files are read as XLSX.
    if (extension == "xlsx" || extension == "xlsm")
        return TInputFormat::if_Xlsx;
    return extension == "ods" ? TInputFormat::if_Ods : TInputFormat::if_Auto;
}

// Text in any encoding the reader converts: no control characters but those of line and field
// ends in its first few kilobytes, or UTF-16 as DecodeText recognises it.
bool LooksLikeText(std::string_view bytes)
{
    const auto byte = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]);
    };
    // A byte-order mark in either order counts as text. So do first two bytes where exactly one is
    // zero: "A" followed by a zero byte passes without the sample check.
    if (bytes.size() >= 2 &&
        ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF) ||
         (byte(0) != 0) != (byte(1) != 0)))
        return true;
    // Only the first 4096 bytes are checked. Any byte below 0x20 other than tab, line feed,
    // carriage return, form feed or vertical tab marks the file as not text.
    const std::string_view sample = bytes.substr(0, 4096);
    return std::none_of(sample.begin(), sample.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v';
    });
}

// A file that the user or its name calls a workbook and that is none: what it is instead.
[[noreturn]] void ThrowNoWorkbook(std::string_view bytes, const std::string &fileName,
                                  TInputFormat format)
{
    // The message tells apart an empty file, a text file and anything else under the workbook
    // format that was expected.
    const bool xlsx = format == TInputFormat::if_Xlsx;
    const TBilingual expected = xlsx ? Text("an XLSX workbook") : Text("an ODS spreadsheet");
    const TBilingual none = xlsx ? Text("not an XLSX workbook") : Text("not an ODS spreadsheet");
    if (bytes.empty())
        ThrowFileError(fileName, {}, Text("is empty, ") + none);
    if (LooksLikeText(bytes))
        ThrowFileError(fileName, {}, Text("is a text file, ") + none);
    ThrowFileError(fileName, {}, Text("is neither a text file nor ") + expected);
}

bool IsWorkbook(std::string_view bytes, TInputFormat format)
{
    // An explicit workbook format counts as a workbook whatever the bytes hold. if_Auto counts
    // only when the bytes start as a zip archive. ReadFileContent has already refused a promised
    // workbook that does not start that way.
    return format == TInputFormat::if_Xlsx || format == TInputFormat::if_Ods ||
           (bytes.starts_with(ZipMagic) && format == TInputFormat::if_Auto);
}

void ReadWorkbook(TFileContent &content, std::string_view bytes, const TReadOptions &options,
                  const TNumberFormat &localeFormat)
{
    TZipArchive archive(bytes, content.FileName);
    // The archive's own parts settle the format when the content still says if_Auto.
    content.Format = WorkbookFormat(archive, content.Format, content.FileName);
    if (content.Format == TInputFormat::if_Xlsx) {
        content.SheetNames = XlsxSheetNames(archive, content.FileName);
        content.Grid = ReadXlsxSheet(archive, content.FileName, options.Sheet);
    } else {
        content.SheetNames = OdsSheetNames(archive, content.FileName);
        content.Grid = ReadOdsSheet(archive, content.FileName, options.Sheet);
    }
    content.Sheet = ChooseSheet(content.SheetNames, options.Sheet, content.FileName);
    // Text cells of a sheet read as numbers the way the user's spreadsheet shows them.
    content.NumberFormat = localeFormat;
    // An explicit decimal separator overrides the locale's.
    if (options.DecimalSeparator)
        content.NumberFormat.DecimalSeparator = *options.DecimalSeparator;
    // A header row may name fewer raters than the rows below hold scores for.
    const TCellGrid &grid = content.Grid;
    content.Width = grid.ColumnCount();
    // The survey is built with the final number format, so text cells are judged in the same
    // convention as the grid's numbers.
    content.Survey.emplace(content.NumberFormat);
    content.Survey->SetFirstLineFields(content.Width);
    for (std::size_t row = 0; row < grid.RowCount(); ++row) {
        const std::span<const TCell> cells = grid.Row(row);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const TCell cell = cells[column];
            // Number cells go to the survey as numbers. Every other cell goes as its text from
            // CellText, with its row and column counted from 0.
            if (cell.Kind() == TCellKind::ck_Number)
                content.Survey->AddNumber(row, column, cell.Number());
            else
                content.Survey->AddText(row, column, grid.CellText(cell));
        }
    }
}

void ReadText(TFileContent &content, std::string_view bytes, const TReadOptions &options,
              const TNumberFormat &localeFormat, const std::atomic<bool> *cancel)
{
    std::string converted;
    // converted stays alive until ReadDelimited has finished, because DecodeText is given it to
    // write into beside the view it returns.
    const std::string_view text = DecodeText(bytes, converted, content.FileName);
    TDelimitedOptions delimited = ChooseDelimitedOptions(text, content, options, localeFormat);
    delimited.Cancel = cancel;
    // The survey must exist before its address goes into delimited.Survey, so ReadDelimited can
    // fill it while it splits the text.
    content.Survey.emplace(delimited.Format);
    delimited.Survey = &*content.Survey;
    content.Grid = ReadDelimited(text, delimited);
    // An empty grid has width 0.
    content.Width = content.Grid.RowCount() > 0 ? content.Grid.Row(0).size() : 0;
}

} // namespace

TDelimitedOptions ChooseDelimitedOptions(std::string_view text, TFileContent &content,
                                         const TReadOptions &options,
                                         const TNumberFormat &localeFormat)
{
    // An unknown format is settled here. A guessed tab makes it the clipboard layout (if_Text),
    // and any other guess makes it CSV.
    if (content.Format == TInputFormat::if_Auto)
        content.Format =
            GuessDelimiter(text) == '\t' ? TInputFormat::if_Text : TInputFormat::if_Csv;
    TDelimitedOptions delimited;
    delimited.FileName = content.FileName;
    delimited.Format = localeFormat;
    if (content.Format == TInputFormat::if_Csv) {
        // CSV takes the given delimiter, else the guessed one; TSV and the clipboard layout fall
        // back to a tab.
        delimited.Delimiter = options.Delimiter.value_or(GuessDelimiter(text));
    } else {
        delimited.Delimiter = options.Delimiter.value_or('\t');
        // Only the clipboard layout uses clipboard quoting; TSV keeps the default quoting.
        if (content.Format == TInputFormat::if_Text)
            delimited.Quoting = TQuoting::qt_Clipboard;
    }
    // Beside a comma delimiter only the point can separate decimals.
    if (delimited.Delimiter == ',')
        delimited.Format = DistinctSeparators(".", localeFormat.ThousandsSeparator);
    // An explicit decimal separator still wins after the comma rule above.
    if (options.DecimalSeparator)
        delimited.Format.DecimalSeparator = *options.DecimalSeparator;
    // The choices are recorded in content, so callers can see what the text was read with.
    content.Delimiter = delimited.Delimiter;
    content.NumberFormat = delimited.Format;
    return delimited;
}

std::string_view FormatName(TInputFormat format)
{
    switch (format) {
    case TInputFormat::if_Auto:
        return "auto";
    case TInputFormat::if_Text:
        return "text";
    case TInputFormat::if_Csv:
        return "csv";
    case TInputFormat::if_Tsv:
        return "tsv";
    case TInputFormat::if_Xlsx:
        return "xlsx";
    case TInputFormat::if_Ods:
        return "ods";
    }
    // Reached only for a value outside the enumerators.
    return "auto";
}

std::optional<TInputFormat> FormatFromName(std::string_view name)
{
    // The match is exact and case-sensitive over all six names, so "CSV" gives nullopt.
    for (const TInputFormat format :
         {TInputFormat::if_Auto, TInputFormat::if_Text, TInputFormat::if_Csv, TInputFormat::if_Tsv,
          TInputFormat::if_Xlsx, TInputFormat::if_Ods}) {
        if (FormatName(format) == name)
            return format;
    }
    return std::nullopt;
}

TInputFormat DetectFormat(std::string_view bytes, std::string_view fileName)
{
    // A zip start overrides any extension.
    if (bytes.starts_with(ZipMagic))
        return TInputFormat::if_Auto; // the archive's parts tell XLSX from ODS
    const std::string extension = LowerExtension(fileName);
    if (extension == "csv")
        return TInputFormat::if_Csv;
    if (extension == "tsv" || extension == "tab")
        return TInputFormat::if_Tsv;
    if (extension == "txt")
        return TInputFormat::if_Text;
    // An unknown extension stays if_Auto; ChooseDelimitedOptions later settles it from the text's
    // delimiter.
    return TInputFormat::if_Auto;
}

std::vector<std::string> ReadSheetNames(std::string_view bytes, const std::string &fileName,
                                        TInputFormat format)
{
    if (format == TInputFormat::if_Auto)
        format = DetectFormat(bytes, fileName);
    // A text file has no sheets, so its list is empty.
    if (!IsWorkbook(bytes, format))
        return {};
    TZipArchive archive(bytes, fileName);
    return WorkbookFormat(archive, format, fileName) == TInputFormat::if_Xlsx
               ? XlsxSheetNames(archive, fileName)
               : OdsSheetNames(archive, fileName);
}

TFileContent ReadFileContent(std::string_view bytes, const std::string &fileName,
                             const TReadOptions &options, const TNumberFormat &localeFormat,
                             const std::atomic<bool> *cancel)
{
    TFileContent content;
    content.FileName = fileName;
    // An explicit format overrides detection.
    content.Format =
        options.Format == TInputFormat::if_Auto ? DetectFormat(bytes, fileName) : options.Format;
    // Bytes that start with OleMagic are refused unless the format is the clipboard text layout.
    if (bytes.starts_with(OleMagic) && content.Format != TInputFormat::if_Text)
        ThrowFileError(fileName, {},
                       Text("is an old Excel 97-2003 workbook; save it as .xlsx, .ods or .csv"));
    // The name only promises a format when none is given. For example, "data.xlsx" holding CSV
    // text fails with "is a text file, not an XLSX workbook".
    const TInputFormat promised =
        options.Format == TInputFormat::if_Auto ? WorkbookNamed(fileName) : options.Format;
    if ((promised == TInputFormat::if_Xlsx || promised == TInputFormat::if_Ods) &&
        !bytes.starts_with(ZipMagic))
        ThrowNoWorkbook(bytes, fileName, promised);
    if (IsWorkbook(bytes, content.Format))
        ReadWorkbook(content, bytes, options, localeFormat);
    else
        ReadText(content, bytes, options, localeFormat, cancel);
    return content;
}

TImportedTable ReadRatingFile(const std::string &path, const TReadOptions &options,
                              const TNumberFormat &localeFormat)
{
    const std::string name = FileDisplayName(path);
    TFileContent content;
    {
        const TFileBytes bytes = ReadFileBytes(path, name);
        content = ReadIntact(bytes, [&](std::string_view view) {
            return ReadFileContent(view, name, options, localeFormat);
        });
    }
    return ArrangeTable(content, options);
}

void StoreInCalculation(TImportedTable &&table, TICCCalculation &calculation)
{
    // InitTable sizes the calculation first. Columns are moved in only when both counts are
    // positive, and empty names are skipped, so those raters and codings keep what InitTable gave
    // them.
    calculation.InitTable(table.Raters, table.Codings);
    if (table.Raters > 0 && table.Codings > 0)
        calculation.RaterList = std::move(table.Columns);
    for (std::size_t r = 0; r < table.RaterNames.size(); ++r) {
        if (!table.RaterNames[r].empty())
            calculation.SetRaterName(static_cast<int32_t>(r), table.RaterNames[r]);
    }
    for (std::size_t i = 0; i < table.CodingNames.size(); ++i) {
        if (!table.CodingNames[i].empty())
            calculation.SetCodingName(static_cast<int32_t>(i), table.CodingNames[i]);
    }
}
