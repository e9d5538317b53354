#pragma once

// Texts as a new user brings them, each with the table every way in must read from it: pasted,
// typed into the grid with Ctrl+V, opened as a file, or given to raterix-cli.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using TNames = std::vector<std::string>;

enum class TOutcome
{
    oc_Table,
    oc_Items,
    oc_NoScores,
    oc_Refused
};

struct TWayCase
{
    const char *Name;
    // The file's name; its extension may promise a format.
    std::string FileName;
    std::string Text;
    // The reader's decimal comma: a German desktop, or raterix-cli under de_DE.
    bool Comma;
    // Pasted, or on raterix-cli's standard input: neither has a name.
    TOutcome Pasted;
    // Opened as a file, by OpenRatingFile or as raterix-cli's FILE.
    TOutcome Opened;
    // The table every way that reads one must give: its scores as plain tab-separated text with
    // '.', its names.
    std::string Scores{};
    TNames Raters{};
    TNames Codings{};
    // oc_Items: each item's name and its scores as Scores gives a table's.
    std::vector<std::pair<std::string, std::string>> Items{};
    // oc_Refused: why, in English, after the file's name.
    std::string Refusal{};
};

inline void PrintTo(const TWayCase &c, std::ostream *os)
{
    *os << c.Name;
}

// A block copied from a spreadsheet: a header row over an ID column counting 1 to 30 and the
// scores of five raters, three cells empty; and the scores alone.
inline std::pair<std::string, std::string> SpreadsheetBlock()
{
    std::string text = "ID\tAnn\tBen\tCal\tDee\tEva\r\n";
    std::string scores;
    for (int i = 1; i <= 30; ++i) {
        text += std::to_string(i);
        for (int r = 0; r < 5; ++r) {
            const bool empty = (i == 4 && r == 2) || (i == 17 && r == 2) || (i == 23 && r == 4);
            const std::string score =
                empty ? "" : std::to_string((i * 7) % 9 + 1 + (i * (r + 1)) % 3);
            text += "\t" + score;
            scores += (r > 0 ? "\t" : "") + score;
        }
        text += "\r\n";
        scores += "\r\n";
    }
    return {text, scores};
}

inline std::vector<TWayCase> WayCases()
{
    using enum TOutcome;
    const auto [block, blockScores] = SpreadsheetBlock();
    const TNames fiveRaters{"Ann", "Ben", "Cal", "Dee", "Eva"};
    const std::string longRows =
        "1\tAnn\t4\n1\tBen\t5\n2\tAnn\t2\n2\tBen\t2\n3\tAnn\t5\n3\tBen\t4\n";
    const std::string itemRows = "q1\t1\tx\t4\nq1\t1\ty\t5\nq1\t2\tx\t2\nq1\t2\ty\t1\n"
                                 "q1\t3\tx\t5\nq1\t3\ty\t5\nq2\t1\tx\t3\nq2\t1\ty\t3\n"
                                 "q2\t2\tx\t1\nq2\t2\ty\t2\nq2\t3\tx\t4\nq2\t3\ty\t5\n";
    const std::vector<std::pair<std::string, std::string>> items{{"q1", "4\t5\n2\t1\n5\t5\n"},
                                                                 {"q2", "3\t3\n1\t2\n4\t5\n"}};
    return {
        {"HeaderAndIdColumn", "ids.txt", block, false, oc_Table, oc_Table, blockScores, fiveRaters},
        {"HeaderAndIdColumnAsTsvOnAGermanDesktop", "ids.tsv", block, true, oc_Table, oc_Table,
         blockScores, fiveRaters},
        {"HeaderWithoutId",
         "header.txt",
         "Ann\tBen\tCal\n4\t5\t4\n2\t2\t3\n5\t4\t5\n1\t2\t1\n",
         false,
         oc_Table,
         oc_Table,
         "4\t5\t4\n2\t2\t3\n5\t4\t5\n1\t2\t1\n",
         {"Ann", "Ben", "Cal"}},
        {"IdColumnWithoutHeaderStaysScores", "ids", "1\t4\t5\n2\t3\t3\n3\t5\t4\n4\t1\t2\n", false,
         oc_Table, oc_Table, "1\t4\t5\n2\t3\t3\n3\t5\t4\n4\t1\t2\n"},
        {"NamedCodings",
         "names.txt",
         "\tA\tB\nx\t1\t2\ny\t3\t3\nz\t4\t5\n",
         false,
         oc_Table,
         oc_Table,
         "1\t2\n3\t3\n4\t5\n",
         {"A", "B"},
         {"x", "y", "z"}},
        {"GermanDecimalsOnAPointDesktop", "german.txt", "2,5\t3\n1,5\t4,5\n3\t2,5\n", false,
         oc_Table, oc_Table, "2.5\t3\n1.5\t4.5\n3\t2.5\n"},
        {"GermanDesktopHeaderIdAndDecimals",
         "de.txt",
         "Nr\tA\tB\n1\t2,5\t3,5\n2\t1,5\t2\n3\t3,5\t4,5\n",
         true,
         oc_Table,
         oc_Table,
         "2.5\t3.5\n1.5\t2\n3.5\t4.5\n",
         {"A", "B"}},
        {"LongEnglishNames",
         "long.txt",
         "coding\trater\tscore\n" + longRows,
         false,
         oc_Table,
         oc_Table,
         "4\t5\n2\t2\n5\t4\n",
         {"Ann", "Ben"},
         {"1", "2", "3"}},
        {"LongGermanNames",
         "lang.txt",
         "Kodierung\tRater\tWert\n" + longRows,
         true,
         oc_Table,
         oc_Table,
         "4\t5\n2\t2\n5\t4\n",
         {"Ann", "Ben"},
         {"1", "2", "3"}},
        {"LongEnglishItems",
         "items.txt",
         "item\tcoding\trater\tscore\n" + itemRows,
         false,
         oc_Items,
         oc_Items,
         "",
         {},
         {},
         items},
        {"LongGermanItems",
         "items-de.txt",
         "Item\tKodierung\tBewerter\tWert\n" + itemRows,
         true,
         oc_Items,
         oc_Items,
         "",
         {},
         {},
         items},
        {"TextFileNamedAsAWorkbook",
         "scores.xlsx",
         "4\t5\n2\t2\n5\t4\n",
         false,
         oc_Table,
         oc_Refused,
         "4\t5\n2\t2\n5\t4\n",
         {},
         {},
         {},
         "is a text file, not an XLSX workbook"},
        {"NoScoreAnywhere", "empty.txt", "Anna\tBen\nx\ty\n", false, oc_NoScores, oc_NoScores},
    };
}
