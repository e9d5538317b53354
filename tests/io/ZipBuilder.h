/*
 * Builds zip archives for tests through libzip. WriteZip creates or truncates the file, adds each
 * name and content pair with the fastest deflate setting, and throws std::runtime_error after
 * discarding the archive if any step fails. WriteXlsx wraps sheet data, and shared strings when
 * given, into a minimal one-sheet workbook with its relationships part.
 */
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Writes a zip archive of the given parts, for workbooks a test makes up.
inline void WriteZip(const std::string &path,
                     const std::vector<std::pair<std::string, std::string>> &parts)
{
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + path);
    for (const auto &[name, data] : parts) {
        // With freep 0, libzip neither copies nor frees the buffer and reads it only at zip_close,
        // so the parts must outlive the call, which they do here.
        zip_source_t *source = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index =
            source != nullptr ? zip_file_add(archive, name.c_str(), source, 0) : -1;
        // The fastest packing: a made-up sheet of megabytes is written in a moment.
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                  ZIP_CM_DEFLATE, 1) != 0) {
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    // A failed zip_close leaves the archive open; zip_discard frees it without writing.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

// The one sheet is named 'First', the name the reader's cell errors quote.
inline const std::string XlsxWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"First\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// The target is absolute; the sheet's XML errors name the part as 'xl/worksheets/one.xml'.
inline const std::string XlsxRelations =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/worksheet\" Target=\"/xl/worksheets/one.xml\"/></Relationships>";

// A one-sheet workbook whose sheet is sheetData, with the shared strings given.
inline void WriteXlsx(const std::string &path, const std::string &sheetData,
                      const std::string &sharedStrings = {})
{
    std::vector<std::pair<std::string, std::string>> parts{
        {"xl/workbook.xml", XlsxWorkbook},
        {"xl/_rels/workbook.xml.rels", XlsxRelations},
        {"xl/worksheets/one.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" +
             sheetData + "</sheetData></worksheet>"}};
    // Without this part, any t="s" cell refers to shared text that does not exist, which the error
    // tests rely on.
    if (!sharedStrings.empty())
        parts.emplace_back("xl/sharedStrings.xml",
                           "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                           "main\">" +
                               sharedStrings + "</sst>");
    WriteZip(path, parts);
}
