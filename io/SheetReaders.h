#pragma once

#include "CellGrid.h"
#include "ZipArchive.h"

#include <string>
#include <vector>

// Which sheet of a workbook: by name, or by its number counted from 1 when no sheet has that
// name; empty means the first.
struct TSheetChoice
{
    std::string NameOrNumber;
};

// The sheet names of a workbook in their order.
std::vector<std::string> XlsxSheetNames(TZipArchive &archive, const std::string &fileName);
std::vector<std::string> OdsSheetNames(TZipArchive &archive, const std::string &fileName);

// The cells of one sheet: numbers, text (shared, inline and formula results as cached), empty
// and repeated cells and rows. Throws TRatingFileError naming the sheet and the cell.
TCellGrid ReadXlsxSheet(TZipArchive &archive, const std::string &fileName,
                        const TSheetChoice &choice);
TCellGrid ReadOdsSheet(TZipArchive &archive, const std::string &fileName,
                       const TSheetChoice &choice);

// The index of the chosen sheet among names; throws TRatingFileError listing the sheets.
std::size_t ChooseSheet(const std::vector<std::string> &names, const TSheetChoice &choice,
                        const std::string &fileName);
