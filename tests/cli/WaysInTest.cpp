// One reading rule for every way a text comes in: pasted (ReadInterpretedText), opened as a file
// (OpenRatingFile, as the window opens it), and given to raterix-cli as FILE or on standard
// input. Each case is a text as a new user would bring it; every way must give the table, names
// and ICC the case expects, or refuse it where a file's name or content says so.
#include "CaseName.h"
#include "CliFixture.h"

#include "ICCStatistics.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileOpen.h"
#include "TextInterpretation.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TNames = std::vector<std::string>;

const TNumberFormat PointFormat{".", ","};
const TNumberFormat CommaFormat{",", "."};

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

void PrintTo(const TWayCase &c, std::ostream *os)
{
    *os << c.Name;
}

// A block copied from a spreadsheet: a header row over an ID column counting 1 to 30 and the
// scores of five raters, three cells empty; and the scores alone.
std::pair<std::string, std::string> SpreadsheetBlock()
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

std::vector<TWayCase> Cases()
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

// What a way in gave: the table as plain text with '.', its names and its ICC(A,1) as the report
// gives it.
struct TSeen
{
    std::string Data;
    TNames Raters;
    TNames Codings;
    double Icc = 0.0;
};

TSeen SeenIn(TICCCalculation &table)
{
    TSeen seen;
    seen.Data = table.GetDataAsClipboardFormat(PointFormat);
    for (int32_t r = 0; table.HasRaterNames() && r < table.maxrater(); ++r)
        seen.Raters.push_back(table.GetRaterName(r));
    for (int32_t i = 0; table.HasCodingNames() && i < table.maxcoding(); ++i)
        seen.Codings.push_back(table.GetCodingName(i));
    table.DoCalculation();
    const TICCValue icc = ReportFiguresOf(table).ICCNotAdjusted;
    EXPECT_TRUE(icc.Defined);
    seen.Icc = icc.Value;
    return seen;
}

TSeen Expected(const TWayCase &c)
{
    TICCCalculation table;
    table.ReadDataValues(c.Scores, PointFormat);
    TSeen seen = SeenIn(table);
    seen.Raters = c.Raters;
    seen.Codings = c.Codings;
    return seen;
}

TNames Strings(const QJsonValue &value)
{
    TNames strings;
    for (const QJsonValue &item : value.toArray())
        strings.push_back(item.toString().toStdString());
    return strings;
}

void ExpectSeen(const TSeen &expected, const TSeen &seen, const std::string &way)
{
    EXPECT_EQ(expected.Data, seen.Data) << way;
    EXPECT_EQ(expected.Raters, seen.Raters) << way;
    EXPECT_EQ(expected.Codings, seen.Codings) << way;
    EXPECT_EQ(expected.Icc, seen.Icc) << way;
}

class TWaysInTest : public TCliTest, public ::testing::WithParamInterface<TWayCase>
{
protected:
    const TNumberFormat &Locale() const { return GetParam().Comma ? CommaFormat : PointFormat; }
    const std::vector<std::string> &Environment() const
    {
        return GetParam().Comma ? GermanLocale : EnglishC;
    }
    std::string Path() const { return WorkDir() + "/" + GetParam().FileName; }

    // raterix-cli with the text as FILE or on standard input.
    TCliResult RunCli(std::vector<std::string> args, bool asFile) const
    {
        if (asFile)
            args.push_back(Path());
        return Run({args, Environment(), TStdinKind::sk_Pipe, asFile ? "" : GetParam().Text});
    }

    // The table raterix-cli read: its data in the locale's numbers, its JSON for names and ICC.
    TSeen CliSeen(bool asFile) const
    {
        const TCliResult data = RunCli({"--format", "data"}, asFile);
        EXPECT_EQ(0, data.ExitStatus) << data.Err;
        TICCCalculation table;
        table.ReadDataValues(data.Out, Locale());
        TSeen seen;
        seen.Data = table.GetDataAsClipboardFormat(PointFormat);
        const TCliResult json = RunCli({"--format", "json"}, asFile);
        EXPECT_EQ(0, json.ExitStatus) << json.Err;
        const QJsonObject object = ParseJson(json.Out);
        seen.Raters = Strings(object["raterNames"]);
        seen.Codings = Strings(object["codingNames"]);
        seen.Icc = object["ICCNotAdjusted"].toDouble();
        return seen;
    }

    // The items raterix-cli reports, by name, each with its ICC(A,1).
    std::vector<std::pair<std::string, double>> CliItems(bool asFile) const
    {
        const TCliResult summary = RunCli({}, asFile);
        EXPECT_EQ(0, summary.ExitStatus) << summary.Err;
        const TCliResult jsonl = RunCli({"--format", "jsonl"}, asFile);
        EXPECT_EQ(0, jsonl.ExitStatus) << jsonl.Err;
        std::vector<std::pair<std::string, double>> items;
        size_t line = 0;
        for (size_t end = jsonl.Out.find('\n'); end != std::string::npos;
             line = end + 1, end = jsonl.Out.find('\n', line)) {
            const QJsonObject object = ParseJson(jsonl.Out.substr(line, end - line));
            const std::string name = object["item"].toString().toStdString();
            // The report's summary names the same items.
            EXPECT_NE(std::string::npos, summary.Out.find("\n" + name + " ")) << name;
            items.emplace_back(name, object["ICCNotAdjusted"].toDouble());
        }
        return items;
    }
};

TEST_P(TWaysInTest, EveryWayGivesTheSameTable)
{
    const TWayCase &c = GetParam();
    WriteFileBytes(Path(), c.Text);

    // Pasted.
    TICCCalculation pasted;
    pasted.ReadDataValues("7\t9", PointFormat);
    const TTextInterpretation read = ReadInterpretedText(pasted, c.Text, Locale(), {});
    EXPECT_EQ(c.Pasted == TOutcome::oc_Table, read.Scores > 0);
    EXPECT_EQ(c.Pasted == TOutcome::oc_Items, read.Layout == TBlockLayout::bl_Items);
    if (c.Pasted == TOutcome::oc_Table)
        ExpectSeen(Expected(c), SeenIn(pasted), "pasted");
    else
        EXPECT_EQ("7\t9\r\n", pasted.GetDataAsClipboardFormat(PointFormat));

    // On raterix-cli's standard input.
    switch (c.Pasted) {
    case TOutcome::oc_Table:
        ExpectSeen(Expected(c), CliSeen(false), "standard input");
        break;
    case TOutcome::oc_NoScores: {
        const TCliResult json = RunCli({"--format", "json"}, false);
        EXPECT_EQ(1, json.ExitStatus) << json.Err;
        EXPECT_EQ(0, ParseJson(json.Out)["scoresPresent"].toInt());
        break;
    }
    case TOutcome::oc_Items:
    case TOutcome::oc_Refused:
        break;
    }

    // Opened as the window opens a file, and as raterix-cli's FILE.
    TOpenRequest request;
    request.Shape = TOpenShape::os_Detect;
    request.LocaleFormat = Locale();
    switch (c.Opened) {
    case TOutcome::oc_Table: {
        TOpenedFile opened = OpenRatingFile(Path(), request);
        ASSERT_FALSE(opened.IsItems());
        TICCCalculation table;
        StoreInCalculation(std::move(*opened.Table), table);
        ExpectSeen(Expected(c), SeenIn(table), "opened");
        ExpectSeen(Expected(c), CliSeen(true), "FILE");
        break;
    }
    case TOutcome::oc_Items: {
        TOpenedFile opened = OpenRatingFile(Path(), request);
        ASSERT_TRUE(opened.IsItems());
        std::vector<std::pair<std::string, double>> items;
        for (TNamedItemTable &item : opened.Items) {
            TICCCalculation table;
            StoreInCalculation(std::move(item.Table), table);
            items.emplace_back(item.Name, SeenIn(table).Icc);
        }
        std::vector<std::pair<std::string, double>> expected;
        for (const auto &[name, scores] : c.Items) {
            TICCCalculation table;
            table.ReadDataValues(scores, PointFormat);
            expected.emplace_back(name, SeenIn(table).Icc);
        }
        EXPECT_EQ(expected, items);
        EXPECT_EQ(items, CliItems(true)) << "FILE";
        EXPECT_EQ(items, CliItems(false)) << "standard input";
        break;
    }
    case TOutcome::oc_NoScores:
    case TOutcome::oc_Refused: {
        const bool noScores = c.Opened == TOutcome::oc_NoScores;
        // The window says so itself; raterix-cli has the file refused.
        if (noScores) {
            EXPECT_TRUE(OpenRatingFile(Path(), request).NoScores());
        }
        request.RefuseNoScores = true;
        const std::string why = noScores ? "holds no scores" : c.Refusal;
        try {
            OpenRatingFile(Path(), request);
            ADD_FAILURE() << "opened";
        } catch (const TRatingFileError &error) {
            EXPECT_EQ(c.FileName + ": " + why, error.Message(defaultLang));
        }
        const TCliResult refused = RunCli({}, true);
        EXPECT_EQ(2, refused.ExitStatus);
        EXPECT_EQ("", refused.Out);
        EXPECT_EQ("raterix-cli: " + Path() + ": " + why + "\n", refused.Err);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TWaysInTest, ::testing::ValuesIn(Cases()), TCaseName());

} // namespace
