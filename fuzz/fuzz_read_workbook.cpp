// Any bytes as an XLSX or ODS workbook, or as the sheet XML of one that the harness packs: read
// and arranged without a crash, or refused with a file error.
#include "FuzzCheck.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"

#include <zip.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The number format passed to every read, built from "." and ","; it never changes between runs,
// so only the fuzzed bytes steer the reader.
const TNumberFormat Dot{".", ","};

// Names one sheet whose relation id rId1 the relations part below resolves to
// worksheets/sheet1.xml, the part that receives the fuzzed bytes in mode 1.
const std::string XlsxWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const std::string XlsxRelations =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
// Two shared strings, "a" at index 0 and "1.5" at index 1, so fuzzed sheet XML that refers to
// shared string 0 or 1 finds plain text and number-like text.
const std::string SharedStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>a</t></si>"
    "<si><t>1.5</t></si></sst>";

// The parts packed, stored without compression, as the bytes of a zip archive.
std::string Pack(const std::vector<std::pair<std::string, std::string>> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty in-memory source receives the archive; zip_source_keep adds a reference so the
    // source survives zip_close and its written bytes can be read back.
    zip_source_t *source = zip_source_buffer_create(nullptr, 0, 0, &error);
    FUZZ_CHECK(source != nullptr);
    zip_source_keep(source);
    zip_t *archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    FUZZ_CHECK(archive != nullptr);
    for (const auto &[name, data] : parts) {
        // With freep 0 the source borrows data, which stays alive in parts until zip_close below
        // writes the archive.
        zip_source_t *part = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), part, 0);
        FUZZ_CHECK(index >= 0);
        // Stored parts keep the fuzzed XML byte for byte inside the archive.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    FUZZ_CHECK(zip_close(archive) == 0);
    std::string bytes;
    zip_stat_t stat;
    // zip_close has written the archive into source; stat gives its length, and the source must be
    // opened before it can be read.
    FUZZ_CHECK(zip_source_stat(source, &stat) == 0 && zip_source_open(source) == 0);
    bytes.resize(static_cast<size_t>(stat.size));
    FUZZ_CHECK(zip_source_read(source, bytes.data(), bytes.size()) ==
               static_cast<zip_int64_t>(bytes.size()));
    zip_source_close(source);
    // Drops the reference taken by zip_source_keep.
    zip_source_free(source);
    zip_error_fini(&error);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without a first byte there is no mode to choose.
    if (size == 0)
        return 0;
    // The mode byte selects the container with mode % 3 and the sheet with bit 8. For example,
    // 0x0A gives 10 % 3 = 1, an XLSX pack, and 10 & 8 = 8, sheet "2".
    const uint8_t mode = data[0];
    const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::string bytes;
    switch (mode % 3) {
    case 0:
        bytes = rest;
        break;
    case 1:
        bytes = Pack({{"xl/workbook.xml", XlsxWorkbook},
                      {"xl/_rels/workbook.xml.rels", XlsxRelations},
                      {"xl/sharedStrings.xml", SharedStrings},
                      {"xl/worksheets/sheet1.xml", rest}});
        break;
    default:
        bytes = Pack({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                      {"content.xml", rest}});
        break;
    }
    TReadOptions options;
    // The packed XLSX workbook names only one sheet, so "2" asks for a sheet beyond it.
    options.Sheet.NameOrNumber = (mode & 8) != 0 ? "2" : "";
    TFileContent content;
    try {
        // Every mode is read under the same name, and a file error counts as an accepted outcome.
        content = ReadFileContent(bytes, "fuzz.xlsx", options, Dot);
    } catch (const TRatingFileError &) {
        return 0;
    }
    // The same content is arranged in each layout; a file error in one layout still lets the
    // others run.
    for (const TTableLayout layout :
         {TTableLayout::tl_Wide, TTableLayout::tl_Transposed, TTableLayout::tl_Long}) {
        options.Layout = layout;
        try {
            const TImportedTable table = ArrangeTable(content, options);
            // Unless there are no codings, the table must hold exactly one column per rater.
            FUZZ_CHECK(table.Columns.size() == static_cast<size_t>(table.Raters) ||
                       table.Codings == 0);
        } catch (const TRatingFileError &) {
        }
    }
    return 0;
}
