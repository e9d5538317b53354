/*
 * Shared helpers for the I/O tests: fixture paths, the two number formats, a text view of cell
 * grids, loading a read table into the calculation engine, temporary directories, and capture of
 * reader errors. GridText turns a TCellGrid into nested strings that cases can compare directly.
 * LoadedTable moves an imported table into a TICCCalculation and reads back its clipboard data and
 * any rater and coding names. FileErrorOf runs a reading call and returns both language forms of
 * the TRatingFileError it throws.
 */
#pragma once

#include "FileInput.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

inline std::string FixturePath(const std::string &name)
{
    // RATERIX_FIXTURES must be defined as a string literal naming the fixture directory.
    return std::string(RATERIX_FIXTURES) + "/" + name;
}

inline const TNumberFormat PointFormat{".", ","};
// Swaps the two separators of PointFormat, for input that writes a decimal comma.
inline const TNumberFormat CommaFormat{",", "."};

// The grid as text: numbers as "#value", text as "'text", empty cells as "".
inline std::vector<std::vector<std::string>> GridText(const TCellGrid &grid)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t row = 0; row < grid.RowCount(); ++row) {
        std::vector<std::string> cells;
        for (const TCell cell : grid.Row(row)) {
            switch (cell.Kind()) {
            case TCellKind::ck_Number:
                cells.push_back("#" + ShortestNumberText(cell.Number()));
                break;
            case TCellKind::ck_Text:
                // A text cell's characters are looked up in the grid, not held by the TCell
                // itself.
                cells.push_back("'" + std::string(grid.Text(cell)));
                break;
            case TCellKind::ck_Empty:
                cells.emplace_back();
                break;
            }
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The table a file gives, loaded into the engine as the window and raterix-cli load it.
struct TLoaded
{
    std::string Data; // the declared table, tab-separated with '.'
    std::vector<std::string> RaterNames;
    std::vector<std::string> CodingNames;
    TTextInterpretation Interpretation;
};

inline TLoaded LoadedTable(TImportedTable table)
{
    TLoaded loaded;
    // Copied before the table is moved into the calculation, after which table must not be read.
    loaded.Interpretation = table.Interpretation;
    TICCCalculation calculation;
    StoreInCalculation(std::move(table), calculation);
    loaded.Data = calculation.GetDataAsClipboardFormat(PointFormat);
    // Names are collected only when the calculation has them, so an empty vector means the table
    // gave none.
    if (calculation.HasRaterNames())
        for (int32_t r = 0; r < calculation.maxrater(); ++r)
            loaded.RaterNames.push_back(calculation.GetRaterName(r));
    if (calculation.HasCodingNames())
        for (int32_t i = 0; i < calculation.maxcoding(); ++i)
            loaded.CodingNames.push_back(calculation.GetCodingName(i));
    return loaded;
}

inline TLoaded LoadTable(const std::string &path, const TReadOptions &options = {},
                         const TNumberFormat &locale = PointFormat)
{
    return LoadedTable(ReadRatingFile(path, options, locale));
}

// A fresh directory for files a test writes, removed afterwards.
class TTempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/raterix-io-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the created directory; a
        // null result fails SetUp and skips the test body.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        FDir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }

    std::string PathOf(const std::string &name) const { return FDir + "/" + name; }
    std::string WriteFile(const std::string &name, const std::string &bytes) const
    {
        const std::string path = PathOf(name);
        // Binary mode writes the bytes unchanged, and the temporary stream is flushed and closed
        // at the end of the statement, before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::string FDir;
};

// A message as the tests expect it, in both languages.
struct TBothTexts
{
    std::string English;
    std::string German;
};

// The message of the TRatingFileError that reading throws, in both languages.
template<class TRead> TBothTexts FileErrorOf(TRead &&read)
{
    try {
        read();
    } catch (const TRatingFileError &error) {
        return {error.Message(defaultLang), error.Message(deutschLang)};
    }
    // A read that returns without throwing counts as a failure, and both texts come back empty.
    ADD_FAILURE() << "no TRatingFileError";
    return {};
}
