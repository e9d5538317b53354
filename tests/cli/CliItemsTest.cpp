/*
 * Tests the command line's item mode, in which one run scores many items: the rows of a long table
 * grouped by an item column, several input files, or every sheet of a workbook. A seeded generated
 * table goes through RunItemBatch at several worker counts. Each output line is then held against
 * a single-file run of that item's own table through FormatResults, so batch and single runs must
 * agree byte for byte. The remaining tests drive the whole program through the fixture's Run. They
 * check the csv, tsv, summary and jsonl rows, the trailing error column, the exit status when no
 * item computes, and that the chosen agreement coefficient's columns repeat its JSON figures.
 */
#include "AgreementCoefficient.h"
#include "CliError.h"
#include "CliFixture.h"
#include "CliInput.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "ItemBatch.h"
#include "ItemWorkbook.h"
#include "NumberFormat.h"
#include "QV_ICCCalculationUnit.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One generated table kept in two shapes that hold the same scores: every item in one file behind
// an item column, and each item alone without that column.
struct TLongFile
{
    std::string Batch;              // item,coding,rater,score
    // Names are "item 1" to "item 200"; index i of Names, of Items and of the batch output lines
    // all refer to the same item.
    std::vector<std::string> Names; // in order
    std::vector<std::string> Items; // each item's own file: coding,rater,score
};

// 200 items of 8 codings by 3 raters: every tenth misses scores (REML), one has none at all,
// one has a single rater, and the rows of two items interleave.
TLongFile MakeLongFile()
{
    // The fixed seed 17 makes the scores, and with them the REML count and the failing items, the
    // same on every run.
    std::mt19937 random(17);
    std::normal_distribution<double> normal(0.0, 1.0);
    TLongFile file;
    file.Batch = "item,coding,rater,score\n";
    for (int item = 0; item < 200; ++item) {
        const std::string name = "item " + std::to_string(item + 1);
        file.Names.push_back(name);
        std::string own = "coding,rater,score\n";
        // Index 5, named "item 6", gets a single rater, so its table is 8 codings by one rater.
        const int raters = item == 5 ? 1 : 3;
        for (int coding = 0; coding < 8; ++coding) {
            // One level per coding is shared by all its raters, so raters agree beyond chance and
            // most items have a defined ICC.
            const double level = 5.0 + 2.0 * normal(random);
            for (int rater = 0; rater < raters; ++rater) {
                char score[32] = "";
                // For indices ending in 3, the score is dropped where coding plus rater is a
                // multiple of 5, e.g. (0,0), (3,2), (4,1) and (5,0), leaving 20 of 24 scores;
                // index 42 drops every score.
                const bool gap = (item % 10 == 3 && (coding + rater) % 5 == 0) || item == 42;
                // A gap leaves the score field empty; otherwise rater r adds 0.4 times r, a
                // systematic rater offset on top of the shared level and noise.
                if (!gap)
                    std::snprintf(score, sizeof score, "%.2f",
                                  level + normal(random) + 0.4 * rater);
                // The same row goes into the item's own file, and with the name put in front it
                // goes into the batch file.
                const std::string row = "c" + std::to_string(coding + 1) + ",r" +
                                        std::to_string(rater + 1) + "," + score + "\n";
                own += row;
                file.Batch += name + "," + row;
            }
        }
        file.Items.push_back(own);
    }
    return file;
}

// Uses the program's own option parser, so the tests can call RunItemBatch and FormatResults in
// process.
TCliOptions Options(std::vector<std::string_view> args)
{
    return ParseCliOptions(args);
}

// getline drops each newline and gives no empty entry after a final one, so a text of N terminated
// lines yields N entries.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Four workers must give, line by line and in item order, what a single run of each item's own
// file gives.
TEST_F(TCliTest, ItemsInParallelEqualSingleRunsBitForBit)
{
    const TLongFile file = MakeLongFile();
    const std::string batchPath = WorkDir() + "/items.csv";
    WriteFileBytes(batchPath, file.Batch);
    // The '.' separator matches the way the generated scores are written.
    const std::vector<std::string_view> common{
        "--layout", "long", "--item-column", "item", "--decimal-separator", "."};
    std::vector<std::string_view> args = common;
    args.insert(args.end(), {"--format", "jsonl", "--threads", "4", batchPath});
    const TItemBatchOutput batch = RunItemBatch(Options(args));
    EXPECT_EQ(200u, batch.Items);
    // Two of the 200 items yield an error line rather than figures; the loop below matches each
    // one to the single run's refusal or failure message.
    EXPECT_EQ(198u, batch.Computed);
    const std::vector<std::string> lines = Lines(batch.Text);
    // Failed items keep a line too, so lines[i] stays aligned with file.Items[i].
    ASSERT_EQ(200u, lines.size());

    int reml = 0;
    for (std::size_t i = 0; i < file.Items.size(); ++i) {
        // Each item's own file has no item column, so the single run reads it as a plain long
        // table.
        const std::string path = WorkDir() + "/item" + std::to_string(i) + ".csv";
        WriteFileBytes(path, file.Items[i]);
        std::vector<std::string_view> single{
            "--layout", "long", "--decimal-separator", ".", "--format", "json", path};
        // A batch line is the single run's JSON object with an "item" member put first; prefix is
        // that opening up to its comma.
        const std::string prefix = "{\"item\":\"" + file.Names[i] + "\",";
        ASSERT_TRUE(lines[i].starts_with(prefix)) << lines[i];
        const TCliOptions options = Options(single);
        TCliResults results;
        try {
            // A single run can throw TCliError for input it refuses, or return a Failure message
            // for a table it reads but cannot estimate.
            results = FormatResults(options, ReadAllInput(options.InputPath));
        } catch (const TCliError &error) {
            // Alone, a file without a score is refused; as an item it keeps its place, saying so.
            EXPECT_EQ(path + ": holds no scores", std::string(error.what()));
            EXPECT_EQ(prefix + "\"error\":\"The ICC cannot be estimated for this table: the "
                               "table holds no scores.\"}",
                      lines[i]);
            continue;
        }
        // A table that was read but not estimated shows up in the batch line as an error member
        // with the same message.
        if (!results.Failure.empty()) {
            EXPECT_EQ(prefix + "\"error\":\"" + results.Failure + "\"}", lines[i]);
            continue;
        }
        const std::string &json = results.Text;
        // Counts the single runs whose JSON names REML as the method.
        reml += json.find("\"method\":\"reml\"") != std::string::npos;
        // Dropping the single object's first and last characters turns "{X}" into "X" after the
        // prefix, so the single text must be one object with no trailing newline.
        EXPECT_EQ(prefix + json.substr(1, json.size() - 2), lines[i]) << file.Names[i];
    }
    // Twenty indices end in 3 and carry gaps, and at least 19 of them must report REML.
    EXPECT_GE(reml, 19);

    // One worker gives the same text as four, for every item format.
    for (const std::string_view format : {"csv", "tsv", "summary", "jsonl"}) {
        std::vector<std::string_view> one = common;
        one.insert(one.end(), {"--format", format, "--threads", "1", batchPath});
        std::vector<std::string_view> two = common;
        two.insert(two.end(), {"--format", format, "--threads", "2", batchPath});
        // Equal text means that how many workers share the items changes neither the output order
        // nor any figure.
        EXPECT_EQ(RunItemBatch(Options(one)).Text, RunItemBatch(Options(two)).Text) << format;
    }
}

TEST_F(TCliTest, ItemRowsNameFailuresAndTheOthersGoOn)
{
    const std::string path = WorkDir() + "/items.csv";
    // Item a is a full table of 3 codings by 2 raters; item b has two codings by one rater and not
    // a single score.
    WriteFileBytes(path, "item,coding,rater,score\n"
                         "a,1,x,9\na,1,y,2\na,2,x,6\na,2,y,1\na,3,x,8\na,3,y,4\n"
                         "b,1,x,\nb,2,x,\n");
    // Run executes the program with these arguments, the given environment and the chosen kind of
    // standard input, and returns its exit status, stdout and stderr.
    const TCliResult csv =
        Run({{"--layout", "long", "--item-column", "item", "--format", "csv", path},
             EnglishC,
             TStdinKind::sk_Closed});
    // A failed item does not fail the run, because another item computes.
    ASSERT_EQ(0, csv.ExitStatus) << csv.Err;
    const std::vector<std::string> rows = Lines(csv.Out);
    // A header row, then one row each for a and b.
    ASSERT_EQ(3u, rows.size());
    EXPECT_TRUE(rows[0].starts_with("item,codings,raters,scores_missing,method,ICC(1),"));
    // The SEM is the chosen form's (ICC(A,1) by default), named with its formula.
    EXPECT_TRUE(rows[0].ends_with(",\"sem ICC(A,1) = sqrt(rater variance + error variance)\","
                                  "\"mdc95 ICC(A,1)\",error"))
        << rows[0];
    // a: 3 codings, 2 raters, 0 missing, estimated by ANOVA because the table is complete.
    EXPECT_TRUE(rows[1].starts_with("a,3,2,0,anova,")) << rows[1];
    // b still reports its counts of 2 codings and 1 rater, and puts its message in the trailing
    // error column.
    EXPECT_TRUE(rows[2].starts_with("b,2,1,")) << rows[2];
    EXPECT_TRUE(rows[2].ends_with(
        ",The ICC cannot be estimated for this table: the table holds no scores."))
        << rows[2];

    // Passing "1" names the item column by position instead of by header; with no --format, the
    // output is aligned text with German titles.
    const TCliResult german = Run({{"--lang", "de", "--layout", "long", "--item-column", "1", path},
                                   GermanLocale,
                                   TStdinKind::sk_Closed});
    ASSERT_EQ(0, german.ExitStatus) << german.Err;
    EXPECT_TRUE(german.Out.starts_with("Item  Kodierungen  Rater")) << german.Out;
    EXPECT_NE(std::string::npos,
              german.Out.find("nicht berechnet: Der ICC ist f\u00fcr diese Tabelle nicht "
                              "sch\u00e4tzbar: die Tabelle enth\u00e4lt keine Werte."));

    // Only the scoreless item is left, so nothing computes: the exit status is 1 and stderr holds
    // one line in the chosen language, whatever the locale.
    WriteFileBytes(path, "item,coding,rater,score\nb,1,x,\nb,2,x,\n");
    for (const auto &[language, line] :
         {std::pair{"en", "raterix-cli: no item could be computed\n"},
          std::pair{"de", "raterix-cli: kein Item konnte berechnet werden\n"}}) {
        const TCliResult none = Run({{"--lang", language, "--layout", "long", "--item-column",
                                      "item", "--format", "tsv", path},
                                     EnglishC,
                                     TStdinKind::sk_Closed});
        EXPECT_EQ(1, none.ExitStatus) << language;
        EXPECT_EQ(line, none.Err);
    }
}

TEST_F(TCliTest, EveryFileIsAnItem)
{
    const std::string a = WorkDir() + "/a.tsv";
    const std::string b = WorkDir() + "/b.tsv";
    // A headerless table of 6 codings by 4 raters; b.tsv is 3 codings by 2 raters.
    WriteFileBytes(a, "9\t2\t5\t8\n6\t1\t3\t2\n8\t4\t6\t8\n7\t1\t2\t6\n10\t5\t6\t9\n6\t2\t4\t7\n");
    WriteFileBytes(b, "1\t2\n2\t3\n3\t5\n");
    // Two positional files with no item column put the run into item mode, with one row per file
    // named by its path.
    const TCliResult result = Run({{"--format", "tsv", a, b}, EnglishC, TStdinKind::sk_Closed});
    ASSERT_EQ(0, result.ExitStatus) << result.Err;
    const std::vector<std::string> rows = Lines(result.Out);
    ASSERT_EQ(3u, rows.size());
    // ICC(A,1) of Shrout and Fleiss, and its SEM = sqrt((MSR - MSE) / 6 + MSE) = sqrt(6.263889).
    EXPECT_TRUE(rows[1].starts_with(a + "\t6\t4\t0\tanova\t")) << rows[1];
    EXPECT_NE(std::string::npos, rows[1].find("\t0.28976"));
    // With MSE = 1.019444 from the consistency run below, (MSR - MSE) / 6 = 6.263889 - 1.019444 =
    // 5.244445.
    EXPECT_NE(std::string::npos, rows[1].find("\t2.50277623628"));
    // With --form C,1 the SEM is sqrt(MSE), MSE = 1.019444.
    const TCliResult consistency =
        Run({{"--format", "tsv", "--form", "C,1", a}, EnglishC, TStdinKind::sk_Closed});
    EXPECT_NE(std::string::npos, consistency.Out.find("\tsem ICC(C,1) = sqrt(MSE)\t"));
    // sqrt(1.019444) = 1.00967541539.
    EXPECT_NE(std::string::npos, consistency.Out.find("\t1.00967541539"));
    EXPECT_TRUE(rows[2].starts_with(b + "\t3\t2\t")) << rows[2];

    // json is not accepted for more than one item, so two files with it give exit status 2.
    EXPECT_EQ(2, Run({{"--format", "json", a, b}, EnglishC, TStdinKind::sk_Closed}).ExitStatus);
    // Asking this headerless wide table for an item column also gives exit status 2.
    EXPECT_EQ(2, Run({{"--item-column", "item", a}, EnglishC, TStdinKind::sk_Closed}).ExitStatus);
}

// --sheet all: one item per sheet of scores, in order; the Results sheet Raterix wrote is
// none, and a sheet that cannot be read names why in its row while the others go on.
TEST_F(TCliTest, EverySheetButTheResultsIsAnItem)
{
    // The broken sheet goes second; its c element is never closed, so its XML is not well-formed.
    std::vector<TFixtureSheet> sheets = ItemFixtureSheets();
    sheets.insert(sheets.begin() + 1,
                  {"broken", {}, "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></row>"});
    // The workbook is written once per language, so the Results sheet must be skipped whichever
    // language it was written in.
    for (const TSelectedLang language : {defaultLang, deutschLang}) {
        const std::string path = WorkDir() + "/sheets.xlsx";
        WriteItemWorkbook(path, sheets, language);
        const TCliResult csv =
            Run({{"--sheet", "all", "--format", "csv", path}, EnglishC, TStdinKind::sk_Closed});
        ASSERT_EQ(0, csv.ExitStatus) << csv.Err;
        const std::vector<std::string> rows = Lines(csv.Out);
        // A header plus four score sheets; the Results sheet adds no row.
        ASSERT_EQ(5u, rows.size()) << csv.Out;
        EXPECT_TRUE(rows[1].starts_with("posture,6,4,0,anova,")) << rows[1];
        // The unreadable sheet keeps its place with zero counts, and the rows after it are still
        // computed.
        EXPECT_TRUE(rows[2].starts_with("broken,0,0,")) << rows[2];
        EXPECT_NE(std::string::npos, rows[2].find("the XML is not well-formed")) << rows[2];
        EXPECT_TRUE(rows[3].starts_with("gait,5,3,0,anova,")) << rows[3];
        // balance has one missing score and so is estimated by REML.
        EXPECT_TRUE(rows[4].starts_with("balance,5,3,1,reml,")) << rows[4];

        // Two files: each sheet is named after its file.
        const TCliResult two = Run(
            {{"--sheet", "all", "--format", "tsv", path, path}, EnglishC, TStdinKind::sk_Closed});
        ASSERT_EQ(0, two.ExitStatus) << two.Err;
        const std::vector<std::string> named = Lines(two.Out);
        // The four items of each copy plus one header make 9 lines.
        ASSERT_EQ(9u, named.size());
        // With two files, each item is named "path:sheet".
        EXPECT_TRUE(named[8].starts_with(path + ":balance\t")) << named[8];
    }
}

// Item a: two raters on three categories with a gap; item c: every score the same, which gives
// no ICC and no AC1 but a percent agreement.
const std::string AgreementItems = "item,coding,rater,score\n"
                                   "a,1,x,1\na,1,y,1\na,2,x,2\na,2,y,2\na,3,x,3\na,3,y,3\n"
                                   "a,4,x,1\na,4,y,2\na,5,x,2\na,5,y,3\na,6,x,3\na,6,y,3\n"
                                   "a,7,x,1\na,7,y,1\na,8,x,2\na,8,y,\na,9,x,2\na,9,y,2\n"
                                   "c,1,x,2\nc,1,y,2\nc,2,x,2\nc,2,y,2\nc,3,x,2\nc,3,y,2\n";

// The fields of a tab-separated line, or the cells of an aligned one.
std::vector<std::string> Cells(const std::string &line, bool aligned)
{
    std::vector<std::string> cells;
    // Aligned output pads cells with runs of spaces, so a cell ends at two spaces and the next
    // starts at the first non-space; single spaces inside a title such as "Gwets AC1" stay in the
    // cell.
    const std::string gap = aligned ? "  " : "\t";
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(gap, start);
        // Two tabs in a row give an empty cell, and on the last cell end is npos, so substr takes
        // the rest of the line.
        cells.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            return cells;
        start = aligned ? line.find_first_not_of(' ', end) : end + 1;
    }
}

std::size_t IndexOf(const std::vector<std::string> &cells, const std::string &cell)
{
    // Returns cells.size() when the cell is absent; the size assertions that follow each lookup
    // catch that.
    return static_cast<std::size_t>(std::find(cells.begin(), cells.end(), cell) - cells.begin());
}

// The member of the item's "agreement" that a name selects: its JSON path, the weighted one
// where weights are chosen and it has one, a bare nested name its plain member.
QJsonObject SelectedMember(const QJsonObject &agreement, const std::string &name, bool weighted)
{
    // Examples: "a.b" yields agreement.a.b; "cohenKappa" yields agreement.cohenKappa.unweighted;
    // with weights, a bare name found under agreement.weighted yields that weighted member.
    const std::size_t dot = name.find('.');
    const QString base = QString::fromStdString(name.substr(0, dot));
    const QJsonObject chosen = agreement.value("weighted").toObject();
    // Only bare names take the weighted member; a dotted name always names its path.
    if (dot == std::string::npos && weighted && chosen.contains(base))
        return chosen.value(base).toObject();
    const QJsonObject member = agreement.value(base).toObject();
    if (dot != std::string::npos)
        return member.value(QString::fromStdString(name.substr(dot + 1))).toObject();
    if (base == "cohenKappa")
        return member.value("unweighted").toObject();
    if (base == "krippendorffAlpha")
        return member.value("nominal").toObject();
    return member;
}

TEST_F(TCliTest, ItemAgreementIsTheJsonFigureOfItsName)
{
    const std::string path = WorkDir() + "/items.csv";
    WriteFileBytes(path, AgreementItems);
    for (const bool weighted : {false, true}) {
        for (const TAgreementCoefficient coefficient : AgreementCoefficients) {
            // Unweighted AC2 is refused.
            if (coefficient == TAgreementCoefficient::ac_GwetAC2 && !weighted)
                continue;
            const std::string name(AgreementCoefficientName(coefficient));
            SCOPED_TRACE(name + (weighted ? " weighted" : ""));
            // jsonl output carries both the full agreement object and the chosen one on every item
            // line.
            std::vector<std::string_view> args{"--layout",    "long",     "--item-column",
                                               "item",        "--format", "jsonl",
                                               "--agreement", name,       path};
            if (weighted)
                args.insert(args.begin(), {"--weights", "quadratic"});
            const std::vector<std::string> lines = Lines(RunItemBatch(Options(args)).Text);
            // One line each for items a and c.
            ASSERT_EQ(lines.size(), 2u);
            // Item a's line: both of its raters score all codings but one, so its coefficients are
            // defined.
            const QJsonObject line = ParseJson(lines[0]);
            const QJsonObject chosen = line.value("chosenAgreement").toObject();
            const QJsonObject member =
                SelectedMember(line.value("agreement").toObject(), name, weighted);
            EXPECT_EQ(chosen.value("name").toString().toStdString(), name);
            ASSERT_TRUE(chosen.value("value").isDouble());
            // Kendall's W carries only a value; every other coefficient also has se, lower and
            // upper.
            const bool interval = coefficient != TAgreementCoefficient::ac_KendallW;
            for (const char *key : {"value", "se", "lower", "upper"}) {
                EXPECT_EQ(chosen.contains(key), interval || key == std::string("value")) << key;
                if (chosen.contains(key)) {
                    // The chosen figure must equal the figure of the same name in the full
                    // agreement object exactly, not merely to a tolerance.
                    EXPECT_EQ(chosen.value(key), member.value(key)) << key;
                }
            }
        }
    }
}

// The column stands before the note in every item format; an undefined figure is "-", an empty
// field or null with its reason, and an item without an ICC still has its agreement.
TEST_F(TCliTest, ItemAgreementColumnInEveryFormat)
{
    const std::string path = WorkDir() + "/items.csv";
    WriteFileBytes(path, AgreementItems);
    // Adds the format-specific options between the shared ones and the table path, then returns
    // the output split into lines.
    const auto run = [&](std::vector<std::string_view> more) {
        std::vector<std::string_view> args{
            "--layout", "long", "--item-column", "item", "--decimal-separator", "."};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(path);
        return Lines(RunItemBatch(Options(args)).Text);
    };
    const std::string noIcc = "The ICC cannot be estimated for this table: all scores are equal.";

    const std::vector<std::string> ac1 = run({"--format", "tsv", "--agreement", "gwetAC1"});
    ASSERT_EQ(ac1.size(), 3u);
    const std::vector<std::string> header = Cells(ac1[0], false);
    // The coefficient's column starts five from the end: value, se, lower, upper, then error.
    const std::size_t column = IndexOf(header, "gwetAC1");
    ASSERT_EQ(header.size(), column + 5) << ac1[0];
    EXPECT_EQ(std::vector<std::string>(header.begin() + static_cast<std::ptrdiff_t>(column),
                                       header.end()),
              (std::vector<std::string>{"gwetAC1", "gwetAC1 se", "gwetAC1 lower", "gwetAC1 upper",
                                        "error"}));
    const std::vector<std::string> a = Cells(ac1[1], false);
    const std::vector<std::string> c = Cells(ac1[2], false);
    ASSERT_EQ(a.size(), header.size());
    ASSERT_EQ(c.size(), header.size());
    // Item a's value is kept for the summary check further down.
    const double value = std::strtod(a[column].c_str(), nullptr);
    EXPECT_GT(std::strtod(a[column + 1].c_str(), nullptr), 0.0);
    EXPECT_EQ(a.back(), "");
    EXPECT_EQ(std::vector<std::string>(c.begin() + static_cast<std::ptrdiff_t>(column), c.end()),
              (std::vector<std::string>{"", "", "", "", noIcc}));

    // Percent agreement is a share here and defined where every score is the same.
    const std::vector<std::string> percent =
        run({"--format", "tsv", "--agreement", "percentAgreement"});
    // Item c's scores are all equal, so its percent agreement is the share 1.
    EXPECT_EQ(Cells(percent[2], false)[IndexOf(Cells(percent[0], false), "percentAgreement")], "1");
    const std::vector<std::string> kendall = run({"--format", "tsv", "--agreement", "kendallW"});
    // Kendall's W adds a single column, with no se or bounds.
    EXPECT_TRUE(kendall[0].ends_with("\tkendallW\terror")) << kendall[0];

    const std::vector<std::string> summary =
        run({"--format", "summary", "--lang", "de", "--agreement", "gwetAC1"});
    const std::vector<std::string> titles = Cells(summary[0], true);
    // The German summary names the coefficient "Gwets AC1"; the space inside the title is not a
    // cell gap.
    const std::size_t cell = IndexOf(titles, "Gwets AC1");
    // The coefficient is followed by an SE column and one more before the line ends.
    ASSERT_EQ(titles.size(), cell + 3) << summary[0];
    EXPECT_EQ(titles[cell + 1], "SE");
    // Item a's summary cell starts with the value in the format the check builds with
    // FormatICCValue, followed by a bracketed interval.
    EXPECT_TRUE(Cells(summary[1], true)[cell].starts_with(FormatICCValue(value, {".", ","}) + " ["))
        << summary[1];
    // An undefined figure prints as "-" in both the value and the SE cells.
    EXPECT_EQ(Cells(summary[2], true)[cell], "-");
    EXPECT_EQ(Cells(summary[2], true)[cell + 1], "-");
    const std::vector<std::string> weighted =
        run({"--format", "summary", "--weights", "linear", "--agreement", "fleissKappa"});
    // With weights chosen, the title names the weighting in parentheses.
    EXPECT_NE(weighted[0].find("  Fleiss' kappa (linear)  SE  "), std::string::npos) << weighted[0];

    const std::vector<std::string> jsonl = run({"--format", "jsonl", "--agreement", "gwetAC1"});
    // The second line is item c.
    const QJsonObject none = ParseJson(jsonl[1]);
    EXPECT_EQ(none.value("error").toString().toStdString(), noIcc);
    const QJsonObject chosen = none.value("chosenAgreement").toObject();
    // In JSON, an undefined value is null, and its reason sits under "reasons" with the same key.
    EXPECT_TRUE(chosen.value("value").isNull());
    EXPECT_EQ(chosen.value("reasons").toObject().value("value").toString(),
              "only one category is used");
}

} // namespace
