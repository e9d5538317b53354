#pragma once

// A workbook of several sheets of scores followed by the Results sheet of a workbook Raterix
// saved, taken as its writer wrote it: what a user gets who adds sheets to a saved file.
#include "ZipBuilder.h"

#include "CellGrid.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileWriter.h"

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using TFixtureCell = std::variant<std::monostate, double, std::string>;

struct TFixtureSheet
{
    std::string Name;
    std::vector<std::vector<TFixtureCell>> Rows;
    // Written in place of the sheet, for a sheet that cannot be read.
    std::string RawXml;
};

inline std::string FixtureSheetXml(const TFixtureSheet &sheet)
{
    if (!sheet.RawXml.empty())
        return sheet.RawXml;
    std::string xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                      "main\"><sheetData>";
    for (std::size_t row = 0; row < sheet.Rows.size(); ++row) {
        xml += "<row r=\"" + std::to_string(row + 1) + "\">";
        for (std::size_t column = 0; column < sheet.Rows[row].size(); ++column) {
            const TFixtureCell &cell = sheet.Rows[row][column];
            const std::string place = ColumnLetters(column) + std::to_string(row + 1);
            if (const double *number = std::get_if<double>(&cell))
                xml += "<c r=\"" + place + "\"><v>" + ShortestNumberText(*number) + "</v></c>";
            else if (const std::string *text = std::get_if<std::string>(&cell))
                xml += "<c r=\"" + place + "\" t=\"inlineStr\"><is><t>" + *text + "</t></is></c>";
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

// The Results sheet of a table saved by SaveRatingFile, in the language given.
inline std::string SavedResultsSheetXml(const std::string &scratchPath, TSelectedLang language)
{
    TICCCalculation table;
    table.InitTable(2, 3);
    for (int32_t i = 0; i < 3; ++i) {
        table.SetEventData(0, i, i + 1.0);
        table.SetEventData(1, i, i + 2.0);
    }
    TSaveContent content;
    content.Language = language;
    content.Results = {{"ICC report"}, {}, {"ICC(A,1)", "0.8", "[0.1; 0.99]"}};
    SaveRatingFile(scratchPath, table, content);
    int error = 0;
    zip_t *archive = zip_open(scratchPath.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot open " + scratchPath);
    zip_file_t *file = zip_fopen(archive, "xl/worksheets/sheet2.xml", 0);
    std::string xml;
    char buffer[4096];
    for (zip_int64_t got = 0;
         file != nullptr && (got = zip_fread(file, buffer, sizeof buffer)) > 0;)
        xml.append(buffer, static_cast<std::size_t>(got));
    if (file != nullptr)
        zip_fclose(file);
    zip_discard(archive);
    if (xml.empty())
        throw std::runtime_error("no Results sheet in " + scratchPath);
    return xml;
}

// The sheets in order, then the writer's Results sheet named as it names it.
inline void WriteItemWorkbook(const std::string &path, const std::vector<TFixtureSheet> &sheets,
                              TSelectedLang resultsLanguage)
{
    std::string workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    std::string relations =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<std::pair<std::string, std::string>> parts;
    const auto add = [&](const std::string &name, std::string xml) {
        const std::string id = std::to_string(parts.size() + 1);
        workbook += "<sheet name=\"" + name + "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>";
        relations += "<Relationship Id=\"rId" + id +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/worksheet\" Target=\"worksheets/sheet" +
                     id + ".xml\"/>";
        parts.emplace_back("xl/worksheets/sheet" + id + ".xml", std::move(xml));
    };
    for (const TFixtureSheet &sheet : sheets)
        add(sheet.Name, FixtureSheetXml(sheet));
    add(std::string(ResultsSheetName(resultsLanguage)),
        SavedResultsSheetXml(path + ".saved.xlsx", resultsLanguage));
    parts.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
    parts.emplace_back("xl/_rels/workbook.xml.rels", relations + "</Relationships>");
    WriteZip(path, parts);
}

// Three sheets of scores: posture (6 codings, 4 raters), gait (5 by 3) and balance (5 by 3,
// one score missing), each with a header row of rater names.
inline std::vector<TFixtureSheet> ItemFixtureSheets()
{
    using R = std::vector<TFixtureCell>;
    const TFixtureCell none;
    return {
        {"posture",
         {R{"A", "B", "C", "D"}, R{9.0, 2.0, 5.0, 8.0}, R{6.0, 1.0, 3.0, 2.0},
          R{8.0, 4.0, 6.0, 8.0}, R{7.0, 1.0, 2.0, 6.0}, R{10.0, 5.0, 6.0, 9.0},
          R{6.0, 2.0, 4.0, 7.0}},
         {}},
        {"gait",
         {R{"A", "B", "C"}, R{7.0, 6.0, 8.0}, R{3.0, 4.0, 3.0}, R{9.0, 8.0, 9.0}, R{5.0, 5.0, 6.0},
          R{2.0, 3.0, 2.0}},
         {}},
        {"balance",
         {R{"A", "B", "C"}, R{4.0, 5.0, 4.0}, R{8.0, 7.0, none}, R{6.0, 6.0, 7.0}, R{2.0, 3.0, 2.0},
          R{9.0, 9.0, 8.0}},
         {}},
    };
}
