/*
 * Checks that the rating-file readers refuse harmful or misnamed input with a message in English
 * and German, without unbounded memory or reading. The parameterised cases read fixture workbooks
 * through ReadRatingFile, compare both messages and bound the growth of peak memory. Other tests
 * write files or archives into a TTempDirTest directory, or pass bytes straight to
 * ReadFileContent. They cover size limits on devices and files, archives that hold no workbook,
 * and workbook names over text content.
 */
#include "CaseName.h"
#include "DelimitedReader.h"
#include "IoTestSupport.h"
#include "ZipBuilder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// Returns the process's peak resident set size from getrusage; on Linux ru_maxrss is counted in
// kilobytes.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct THostileCase
{
    const char *Name;
    std::string File;
    std::string English;
    std::string German;
};

void PrintTo(const THostileCase &c, std::ostream *os)
{
    *os << c.Name;
}

class THostileTest : public ::testing::TestWithParam<THostileCase>
{
};

// An archive of 64 kB that would unpack to 64 MB, and XML parts that declare a billion laughs:
// refused, without the process growing by more than the reader's buffers.
TEST_P(THostileTest, IsRefusedInBoundedMemory)
{
    const THostileCase &c = GetParam();
    // Because the value is a peak, the difference shows only how far the read raised the
    // high-water mark.
    const long before = PeakKilobytes();
    const TBothTexts message =
        FileErrorOf([&] { ReadRatingFile(FixturePath(c.File), {}, PointFormat); });
    EXPECT_EQ(message.English, c.English);
    EXPECT_EQ(message.German, c.German);
    // The bound is 32 * 1024 kB, that is 32 MB, half of the 64 MB the bomb would unpack to.
    EXPECT_LT(PeakKilobytes() - before, 32 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Files, THostileTest,
    ::testing::Values(
        THostileCase{"inflation_bomb", "bomb.xlsx",
                     "bomb.xlsx: the part 'xl/worksheets/sheet1.xml' unpacks to far more than its "
                     "packed size; the file is refused as unsafe",
                     "bomb.xlsx: der Teil 'xl/worksheets/sheet1.xml' entpackt sich auf ein "
                     "Vielfaches seiner Gr\u00f6\u00dfe; die Datei wird als unsicher abgelehnt"},
        THostileCase{"nested_entities_xlsx", "entities.xlsx",
                     "entities.xlsx, part 'xl/worksheets/sheet1.xml', line 1: a document type "
                     "declaration is refused (entities are never expanded)",
                     "entities.xlsx, Teil 'xl/worksheets/sheet1.xml', Zeile 1: eine "
                     "Dokumenttyp-Deklaration wird abgelehnt (Entit\u00e4ten werden nie "
                     "aufgel\u00f6st)"},
        THostileCase{"nested_entities_ods", "entities.ods",
                     "entities.ods, part 'content.xml', line 1: a document type declaration is "
                     "refused (entities are never expanded)",
                     "entities.ods, Teil 'content.xml', Zeile 1: eine Dokumenttyp-Deklaration "
                     "wird abgelehnt (Entit\u00e4ten werden nie aufgel\u00f6st)"}),
    TCaseName());

TEST(HostileFile, EndlessDeviceStopsAtTheLimit)
{
    const TBothTexts message =
        FileErrorOf([] { ReadFileBounded("/dev/zero", "zero", std::size_t{1} << 20); });
    EXPECT_EQ(message.English, "zero: is larger than 1 MB and is not read");
    EXPECT_EQ(message.German, "zero: ist gr\u00f6\u00dfer als 1 MB und wird nicht gelesen");
}

// Gives these tests a fresh temporary directory through TTempDirTest.
class TMadeUpArchiveTest : public TTempDirTest
{
};

// Gives these tests a fresh temporary directory through TTempDirTest.
class TFileBytesTest : public TTempDirTest
{
};

// A regular file is mapped rather than copied; devices and empty files are read; the limit
// holds for both.
TEST_F(TFileBytesTest, MappedOrReadWithinTheLimit)
{
    const std::string text = "1,2\r\n3,4\r\n";
    WriteFile("scores.csv", text);
    WriteFile("empty.csv", "");
    EXPECT_EQ(ReadFileBytes(PathOf("scores.csv"), "scores.csv").View(), text);
    EXPECT_EQ(ReadFileBytes(PathOf("empty.csv"), "empty.csv").View(), "");
    // Moving a TFileBytes must leave the new object's view intact, whether the bytes were mapped
    // or read.
    TFileBytes moved = ReadFileBytes(PathOf("scores.csv"), "scores.csv");
    const TFileBytes kept = std::move(moved);
    EXPECT_EQ(kept.View(), text);
    // One byte over the 1 MB limit passed below, so the file is just too large.
    WriteFile("large.csv", std::string((std::size_t{1} << 20) + 1, '1'));
    const TBothTexts large =
        FileErrorOf([&] { ReadFileBytes(PathOf("large.csv"), "large.csv", std::size_t{1} << 20); });
    EXPECT_EQ(large.English, "large.csv: is larger than 1 MB and is not read");
    const TBothTexts endless =
        FileErrorOf([] { ReadFileBytes("/dev/zero", "zero", std::size_t{1} << 20); });
    EXPECT_EQ(endless.English, "zero: is larger than 1 MB and is not read");
    const TBothTexts missing = FileErrorOf([&] { ReadFileBytes(PathOf("none.csv"), "none.csv"); });
    // The message for a missing file adds the system's error text in parentheses.
    EXPECT_EQ(missing.English, "none.csv: cannot be read (No such file or directory)");
}

TEST_F(TMadeUpArchiveTest, ArchivesThatAreNoWorkbooks)
{
    struct TCase
    {
        std::string Bytes;
        std::string English;
    };
    const std::string zipOfNothing = PathOf("other.zip");
    // The zip must exist before the case array is built, because the array's second case reads it
    // back with ReadFileBounded.
    WriteZip(zipOfNothing, {{"readme", "hello"}});
    // The cases cover a zip signature followed by junk, a valid zip without workbook parts, and
    // bytes that start like an old binary Excel workbook; each gets its own message under the name
    // "f".
    const TCase cases[] = {
        {"PK\x03\x04garbage", "f: is not a readable XLSX or ODS file (Not a zip archive)"},
        {ReadFileBounded(zipOfNothing, "z"),
         "f: is a zip archive but neither an XLSX nor an ODS workbook"},
        {std::string("\xD0\xCF\x11\xE0", 4) + "old",
         "f: is an old Excel 97-2003 workbook; save it as .xlsx, .ods or .csv"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(FileErrorOf([&] { ReadFileContent(c.Bytes, "f", {}, PointFormat); }).English,
                  c.English);
}

// A file whose name or the user's choice promises a workbook, and which holds something else,
// is refused for what it holds, in both languages.
TEST(HostileFile, NoWorkbookUnderAWorkbookName)
{
    struct TCase
    {
        std::string Bytes;
        std::string Name;
        TInputFormat Format;
        TBothTexts Message;
    };
    // With if_Auto, an extension that promises a workbook (matched regardless of case, as "t.ODS"
    // shows) makes text, binary or empty content an error. With if_Ods, content that is text is
    // refused even under a ".csv" name.
    const TCase cases[] = {
        {"1\t2\r\n3\t4\r\n",
         "t.xlsx",
         TInputFormat::if_Auto,
         {"t.xlsx: is a text file, not an XLSX workbook",
          "t.xlsx: ist eine Textdatei, keine XLSX-Arbeitsmappe"}},
        {"\xff\xfe"
         "1\0\t\0"
         "2\0",
         "t.ODS",
         TInputFormat::if_Auto,
         {"t.ODS: is a text file, not an ODS spreadsheet",
          "t.ODS: ist eine Textdatei, keine ODS-Tabelle"}},
        {"%PDF-1.4\n\x01\x02",
         "t.xlsm",
         TInputFormat::if_Auto,
         {"t.xlsm: is neither a text file nor an XLSX workbook",
          "t.xlsm: ist weder eine Textdatei noch eine XLSX-Arbeitsmappe"}},
        {"",
         "t.xlsx",
         TInputFormat::if_Auto,
         {"t.xlsx: is empty, not an XLSX workbook", "t.xlsx: ist leer, keine XLSX-Arbeitsmappe"}},
        {"a,b\r\n",
         "t.csv",
         TInputFormat::if_Ods,
         {"t.csv: is a text file, not an ODS spreadsheet",
          "t.csv: ist eine Textdatei, keine ODS-Tabelle"}},
    };
    for (const TCase &c : cases) {
        TReadOptions options;
        options.Format = c.Format;
        const TBothTexts message =
            FileErrorOf([&] { ReadFileContent(c.Bytes, c.Name, options, PointFormat); });
        EXPECT_EQ(message.English, c.Message.English);
        EXPECT_EQ(message.German, c.Message.German);
    }
    // Named as text, a text file under a workbook's name reads.
    TReadOptions text;
    text.Format = TInputFormat::if_Text;
    // Choosing if_Text overrides the ".xlsx" name, and the text reads as one row.
    EXPECT_EQ(ReadFileContent("1\t2\r\n", "t.xlsx", text, PointFormat).Grid.RowCount(), 1u);
}

// A row far below the data, or a cell far to the right, is refused before memory is spent.
TEST_F(TMadeUpArchiveTest, FarCellsAreRefused)
{
    const std::string path = PathOf("far.xlsx");
    // A single cell on row 2,000,000,000 must be refused by the row limit of 4194304 rather than
    // by allocating rows up to it.
    WriteXlsx(path, "<row r=\"2000000000\"><c r=\"A2000000000\"><v>1</v></c></row>");
    EXPECT_EQ(FileErrorOf([&] { ReadRatingFile(path, {}, PointFormat); }).English,
              "far.xlsx, sheet 'First', cell A2000000000: the sheet has more than 4194304 rows");
}

} // namespace
