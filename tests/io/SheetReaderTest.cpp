/*
 * Tests how workbooks and sheets are read into rating tables and cell grids. The parameterized
 * fixture cases load saved xlsx and ods workbooks through LoadTable, pick a sheet by name or
 * number and a layout, and compare the tab-separated data and the rater and coding names. The
 * other tests build workbooks in a temporary directory with WriteXlsx or WriteZip. They read them
 * through ReadGrid and compare either GridText of the cells or the English text FileErrorOf takes
 * from the thrown error. ReadGrid reports its content under the name "book", so every made-up
 * error message starts with it.
 */
#include "CaseName.h"
#include "IoTestSupport.h"
#include "SheetReaders.h"
#include "ZipBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using TRows = std::vector<std::vector<std::string>>;

// Reads the whole file into memory and hands the bytes to ReadFileContent, the same path a loaded
// file takes, then keeps only the grid of cells. An empty sheet string leaves the choice empty,
// which reads the first sheet, as the first-sheet fixture cases show.
TCellGrid ReadGrid(const std::string &path, const std::string &sheet = {})
{
    // Binary mode keeps the zip bytes exactly as written; text mode could alter them when line
    // endings are translated.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    TReadOptions options;
    options.Sheet.NameOrNumber = sheet;
    // "book" is the source name that error messages open with, as in "book, sheet 'First', cell
    // B3: ...".
    return ReadFileContent(bytes.str(), "book", options, PointFormat).Grid;
}

// One saved-workbook case: the file, the sheet as a name, a number or empty, the layout to read it
// with, and the expected data in clipboard form (tab-separated fields, rows ending in CRLF) with
// the expected rater and coding names.
struct TFixtureCase
{
    const char *Name;
    std::string File;
    std::string Sheet;
    TTableLayout Layout;
    std::string Data;
    std::vector<std::string> RaterNames;
    std::vector<std::string> CodingNames;
};

// GoogleTest calls this overload to print a parameter, so failure reports show only the case name
// instead of a dump of every field.
void PrintTo(const TFixtureCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TFixtureTest : public ::testing::TestWithParam<TFixtureCase>
{
};

// Workbooks written by LibreOffice Calc from workbook.fods: a formula, an empty row, a number
// stored as text, a tiny and a 15-digit number, an empty cell; a long and a transposed sheet.
TEST_P(TFixtureTest, ReadsTheSheet)
{
    const TFixtureCase &c = GetParam();
    TReadOptions options;
    options.Sheet.NameOrNumber = c.Sheet;
    options.Layout = c.Layout;
    const TLoaded loaded = LoadTable(FixturePath(c.File), options);
    EXPECT_EQ(loaded.Data, c.Data);
    EXPECT_EQ(loaded.RaterNames, c.RaterNames);
    EXPECT_EQ(loaded.CodingNames, c.CodingNames);
}

// Expected data of the 'Scores' sheet. The empty row keeps its place as a row of empty fields
// ("\t\t"), the empty cell is an empty field, and the tiny -1E-300 and the 15-digit
// 123456789012345 come through without rounding.
const std::string ScoresData = "1\t2\t3\r\n\t\t\r\n2.5\t4\t0.1\r\n-1E-300\t\t123456789012345\r\n";
const std::vector<std::string> ScoresRaters{"Anna", "Ben", "Carl"};
// Coding names come from the first column, so the empty row gets the empty name "" in second
// place.
const std::vector<std::string> ScoresCodings{"Merlot", "", "Rioja", "Syrah"};
constexpr TTableLayout Wide = TTableLayout::tl_Wide;

// Sheet numbers count from 1: "2" reaches 'Long' and "3" reaches 'Transposed' in the list the
// missing-sheet test expects. In the long cases, coding 2 has no score from Ben, so its second
// field is empty.
INSTANTIATE_TEST_SUITE_P(Fixtures, TFixtureTest,
                         ::testing::Values(TFixtureCase{"xlsx_first_sheet", "workbook.xlsx", "",
                                                        Wide, ScoresData, ScoresRaters,
                                                        ScoresCodings},
                                           TFixtureCase{"ods_first_sheet", "workbook.ods", "", Wide,
                                                        ScoresData, ScoresRaters, ScoresCodings},
                                           TFixtureCase{"xlsx_long_by_name",
                                                        "workbook.xlsx",
                                                        "Long",
                                                        TTableLayout::tl_Long,
                                                        "4\t5\r\n2\t\r\n",
                                                        {"Anna", "Ben"},
                                                        {"1", "2"}},
                                           TFixtureCase{"ods_long_by_number",
                                                        "workbook.ods",
                                                        "2",
                                                        TTableLayout::tl_Long,
                                                        "4\t5\r\n2\t\r\n",
                                                        {"Anna", "Ben"},
                                                        {"1", "2"}},
                                           TFixtureCase{"xlsx_transposed",
                                                        "workbook.xlsx",
                                                        "3",
                                                        TTableLayout::tl_Transposed,
                                                        "1\t4\r\n2\t5\r\n3\t6\r\n",
                                                        {},
                                                        {}},
                                           TFixtureCase{"ods_transposed",
                                                        "workbook.ods",
                                                        "Transposed",
                                                        TTableLayout::tl_Transposed,
                                                        "1\t4\r\n2\t5\r\n3\t6\r\n",
                                                        {},
                                                        {}}),
                         TCaseName());

// The sample converted by LibreOffice reads as the sample pasted.
TEST(SheetReader, ConvertedSampleEqualsThePaste)
{
    // RATERIX_SAMPLES_DIR points at the sample files. The pasted text goes through TICCCalculation
    // and back out in clipboard form, so the expected string has the same normalized formatting
    // that LoadTable produces.
    std::ifstream in(std::string(RATERIX_SAMPLES_DIR) + "/wines.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    TICCCalculation pasted;
    pasted.ReadDataValues(text.str(), PointFormat);
    const std::string expected = pasted.GetDataAsClipboardFormat(PointFormat);
    // Streaming the file name labels which of the three conversions failed.
    for (const char *file : {"wines.xlsx", "wines.ods", "wines.csv"})
        EXPECT_EQ(LoadTable(FixturePath(file)).Data, expected) << file;
}

TEST(SheetReader, SheetThatDoesNotExistListsTheSheets)
{
    TReadOptions options;
    options.Sheet.NameOrNumber = "Summary";
    for (const char *file : {"workbook.xlsx", "workbook.ods"}) {
        const TBothTexts message =
            FileErrorOf([&] { ReadRatingFile(FixturePath(file), options, PointFormat); });
        // The English message lists every sheet in workbook order, for both formats alike. The
        // German text is checked only up to the sheet name.
        EXPECT_EQ(message.English, std::string(file) +
                                       ": has no sheet 'Summary' (its sheets: 'Scores', 'Long', "
                                       "'Transposed')");
        EXPECT_TRUE(message.German.starts_with(std::string(file) + ": hat kein Blatt 'Summary'"))
            << message.German;
    }
}

class TMadeUpXlsxTest : public TTempDirTest
{
};

// What LibreOffice never writes: inline and rich shared strings, phonetic runs, text results of
// formulas, errors, booleans, a formula without a cached value, cells without references and
// a far cell.
TEST_F(TMadeUpXlsxTest, ReadsEveryKindOfCell)
{
    const std::string path = PathOf("made.xlsx");
    WriteXlsx(path,
              "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
              "<c r=\"C1\" t=\"inlineStr\"><is><t>in</t><t>line</t></is></c></row>"
              "<row r=\"2\"><c t=\"str\"><f>A1</f><v>text result</v></c><c t=\"e\"><v>#DIV/0!</v>"
              "</c><c t=\"b\"><v>1</v></c><c><f>1/0</f></c><c><v>2.5E-3</v></c></row>"
              "<row r=\"4\"><c r=\"D4\"><v>7</v></c></row>",
              "<si><t>plain</t></si><si><r><t>ri</t></r><r><t>ch</t></r><rPh><t>x</t></rPh></si>");
    // GridText marks text with a leading ' and numbers with #. Rich runs join ("ri" + "ch"), the
    // phonetic run "x" is dropped, and inline runs join to "inline". Cells without a reference
    // fill the next columns in order. The formula without a cached value is empty, the boolean and
    // the error read as text, and 2.5E-3 becomes 0.0025. The missing row 3 is an empty row, and D4
    // is preceded by three empty cells.
    EXPECT_EQ(GridText(ReadGrid(path)), (TRows{{"'plain", "'rich", "'inline"},
                                               {"'text result", "'#DIV/0!", "'1", "", "#0.0025"},
                                               {},
                                               {"", "", "", "#7"}}));
}

TEST_F(TMadeUpXlsxTest, ErrorsNameTheCell)
{
    struct TCase
    {
        std::string Sheet;
        std::string Message;
    };
    const TCase cases[] = {
        {"<row r=\"3\"><c r=\"B3\" t=\"s\"><v>5</v></c></row>",
         "book, sheet 'First', cell B3: the shared text 5 does not exist"},
        {"<row r=\"2\"><c r=\"C2\"><v>1</v></c><c r=\"A2\"><v>1</v></c></row>",
         "book, sheet 'First', cell A2: the cells are not in reading order"},
        {"<row r=\"2\"><c r=\"2B\"><v>1</v></c></row>",
         "book, sheet 'First', cell A2: the cell reference '2B' is not valid"},
        {"<row r=\"2\"><c r=\"A2\"><v>1</v></row>",
         "book, part 'xl/worksheets/one.xml', line 1: the XML is not well-formed (mismatched "
         "tag)"},
        {"<row r=\"2\">\n<c r=\"A2\"><v>&nbsp;</v></c></row>",
         "book, part 'xl/worksheets/one.xml', line 2: the XML is not well-formed (undefined "
         "entity)"},
        {"<row r=\"2\"><c r=\"A2\" r=\"B2\"><v>1</v></c></row>",
         "book, part 'xl/worksheets/one.xml', line 1: the XML is not well-formed (duplicate "
         "attribute)"},
        {"<row r=\"2\"><x:c r=\"A2\"><v>1</v></x:c></row>",
         "book, part 'xl/worksheets/one.xml', line 1: the XML is not well-formed (unbound "
         "prefix)"},
    };
    for (const TCase &c : cases) {
        // Every case reuses one path, since WriteZip truncates the archive and each case starts
        // from a fresh file.
        const std::string path = PathOf("bad.xlsx");
        WriteXlsx(path, c.Sheet);
        EXPECT_EQ(FileErrorOf([&] { ReadGrid(path); }).English, c.Message);
    }
}

// A sheet of several megabytes, unpacked ahead on a second thread while it is parsed: every
// cell arrives, and a fault anywhere in it, first or last, stops both threads with its message.
TEST_F(TMadeUpXlsxTest, LargeSheetIsReadWhileUnpacked)
{
    constexpr int rows = 10000;
    constexpr int columns = 20;
    const auto sheet = [&](const std::string &firstCell, const std::string &lastCell) {
        std::string xml;
        for (int row = 1; row <= rows; ++row) {
            const std::string number = std::to_string(row);
            xml += "<row r=\"" + number + "\">";
            for (int column = 0; column < columns; ++column) {
                // Each value is row * 100 + column plus .5, so that every cell is distinct and its
                // position can be checked from its text.
                std::string cell = "<c r=\"" + ColumnLetters(column) + number + "\"><v>" +
                                   std::to_string(row * 100 + column) + ".5</v></c>";
                if (row == 1 && column == 0)
                    cell = firstCell;
                if (row == rows && column == columns - 1)
                    cell = lastCell;
                xml += cell;
            }
            xml += "</row>";
        }
        return xml;
    };
    const std::string path = PathOf("large.xlsx");
    WriteXlsx(path, sheet("<c r=\"A1\"><v>7</v></c>", "<c r=\"T10000\" t=\"s\"><v>0</v></c>"),
              "<si><t>last</t></si>");
    // Measured without the two replaced cells, the XML must stay above 6 << 20 = 6,291,456 bytes,
    // the size the message ties to unpacking ahead; a smaller sheet would not test that path.
    ASSERT_GT(sheet("", "").size(), std::size_t{6} << 20) << "the sheet must be unpacked ahead";
    const TCellGrid grid = ReadGrid(path);
    ASSERT_EQ(grid.RowCount(), std::size_t{rows});
    EXPECT_EQ(grid.CellCount(), std::size_t{rows} * columns);
    EXPECT_EQ(grid.CellText(grid.At(0, 0)), "7");
    // At(4321, 7) is sheet row 4322, column 7: 432200 + 7 = 432207.5. The next line's At(9999, 18)
    // is row 10000, column 18: 1000018.5. The last cell, T10000, is column index 19 and reads the
    // shared text "last".
    EXPECT_EQ(grid.CellText(grid.At(4321, 7)), "432207.5");
    EXPECT_EQ(grid.CellText(grid.At(rows - 1, columns - 2)), "1000018.5");
    EXPECT_EQ(grid.CellText(grid.At(rows - 1, columns - 1)), "last");

    struct TFault
    {
        std::string First;
        std::string Last;
        std::string Cell;
    };
    // No shared strings are written here, so shared index 9 does not exist. The fault sits at the
    // very first cell, then at the very last, while the other end holds a plain number, and either
    // way the cell must be named.
    const TFault faults[] = {
        {"<c r=\"A1\" t=\"s\"><v>9</v></c>", "<c r=\"T10000\"><v>1</v></c>", "A1"},
        {"<c r=\"A1\"><v>1</v></c>", "<c r=\"T10000\" t=\"s\"><v>9</v></c>", "T10000"},
    };
    for (const TFault &fault : faults) {
        WriteXlsx(path, sheet(fault.First, fault.Last));
        EXPECT_EQ(FileErrorOf([&] { ReadGrid(path); }).English,
                  "book, sheet 'First', cell " + fault.Cell + ": the shared text 9 does not exist");
    }
}

// Repeated cells and rows as ODS writes them: trailing empty ones to the sheet's edge cost
// nothing, repeated values are copied.
TEST_F(TMadeUpXlsxTest, OdsRepeatsCellsAndRows)
{
    // Two repeated rows each give the number 1 twice, three empty cells and a text cell. text:s
    // with c="2" inserts two spaces, and the paragraphs join with a line break. The 16000 trailing
    // empty cells and the 1048000 empty rows of 16384 cells add nothing to the grid.
    const std::string path = PathOf("made.ods");
    const std::string content =
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"S\">"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
        "office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"2\"/>"
        "<table:table-cell table:number-columns-repeated=\"3\"/><table:table-cell "
        "office:value-type=\"string\"><text:p>a<text:s text:c=\"2\"/>b</text:p><text:p>c</text:p>"
        "</table:table-cell><table:table-cell table:number-columns-repeated=\"16000\"/>"
        "</table:table-row><table:table-row table:number-rows-repeated=\"1048000\">"
        "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
        "</table:table></office:spreadsheet></office:body></office:document-content>";
    WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                    {"content.xml", content}});
    const std::vector<std::string> row{"#1", "#1", "", "", "", "'a  b\nc"};
    EXPECT_EQ(GridText(ReadGrid(path)), (TRows{row, row}));
}

} // namespace
