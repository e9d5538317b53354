#include "CliError.h"
#include "CliFixture.h"
#include "CliInput.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "ItemBatch.h"
#include "ItemWorkbook.h"
#include "QV_ICCCalculationUnit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TLongFile
{
    std::string Batch;              // item,coding,rater,score
    std::vector<std::string> Names; // in order
    std::vector<std::string> Items; // each item's own file: coding,rater,score
};

// 200 items of 8 codings by 3 raters: every tenth misses scores (REML), one has none at all,
// one has a single rater, and the rows of two items interleave.
TLongFile MakeLongFile()
{
    std::mt19937 random(17);
    std::normal_distribution<double> normal(0.0, 1.0);
    TLongFile file;
    file.Batch = "item,coding,rater,score\n";
    for (int item = 0; item < 200; ++item) {
        const std::string name = "item " + std::to_string(item + 1);
        file.Names.push_back(name);
        std::string own = "coding,rater,score\n";
        const int raters = item == 5 ? 1 : 3;
        for (int coding = 0; coding < 8; ++coding) {
            const double level = 5.0 + 2.0 * normal(random);
            for (int rater = 0; rater < raters; ++rater) {
                char score[32] = "";
                const bool gap = (item % 10 == 3 && (coding + rater) % 5 == 0) || item == 42;
                if (!gap)
                    std::snprintf(score, sizeof score, "%.2f",
                                  level + normal(random) + 0.4 * rater);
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

TCliOptions Options(std::vector<std::string_view> args)
{
    return ParseCliOptions(args);
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(TCliTest, ItemsInParallelEqualSingleRunsBitForBit)
{
    const TLongFile file = MakeLongFile();
    const std::string batchPath = WorkDir() + "/items.csv";
    WriteFileBytes(batchPath, file.Batch);
    const std::vector<std::string_view> common{
        "--layout", "long", "--item-column", "item", "--decimal-separator", "."};
    std::vector<std::string_view> args = common;
    args.insert(args.end(), {"--format", "jsonl", "--threads", "4", batchPath});
    const TItemBatchOutput batch = RunItemBatch(Options(args));
    EXPECT_EQ(200u, batch.Items);
    EXPECT_EQ(198u, batch.Computed);
    const std::vector<std::string> lines = Lines(batch.Text);
    ASSERT_EQ(200u, lines.size());

    int reml = 0;
    for (std::size_t i = 0; i < file.Items.size(); ++i) {
        const std::string path = WorkDir() + "/item" + std::to_string(i) + ".csv";
        WriteFileBytes(path, file.Items[i]);
        std::vector<std::string_view> single{
            "--layout", "long", "--decimal-separator", ".", "--format", "json", path};
        const std::string prefix = "{\"item\":\"" + file.Names[i] + "\",";
        ASSERT_TRUE(lines[i].starts_with(prefix)) << lines[i];
        const TCliOptions options = Options(single);
        TCliResults results;
        try {
            results = FormatResults(options, ReadAllInput(options.InputPath));
        } catch (const TCliError &error) {
            // Alone, a file without a score is refused; as an item it keeps its place, saying so.
            EXPECT_EQ(path + ": holds no scores", std::string(error.what()));
            EXPECT_EQ(prefix + "\"error\":\"The ICC cannot be estimated for this table: the "
                               "table holds no scores.\"}",
                      lines[i]);
            continue;
        }
        if (!results.Failure.empty()) {
            EXPECT_EQ(prefix + "\"error\":\"" + results.Failure + "\"}", lines[i]);
            continue;
        }
        const std::string &json = results.Text;
        reml += json.find("\"method\":\"reml\"") != std::string::npos;
        EXPECT_EQ(prefix + json.substr(1, json.size() - 2), lines[i]) << file.Names[i];
    }
    EXPECT_GE(reml, 19);

    // One worker gives the same text as four, for every item format.
    for (const std::string_view format : {"csv", "tsv", "summary", "jsonl"}) {
        std::vector<std::string_view> one = common;
        one.insert(one.end(), {"--format", format, "--threads", "1", batchPath});
        std::vector<std::string_view> two = common;
        two.insert(two.end(), {"--format", format, "--threads", "2", batchPath});
        EXPECT_EQ(RunItemBatch(Options(one)).Text, RunItemBatch(Options(two)).Text) << format;
    }
}

TEST_F(TCliTest, ItemRowsNameFailuresAndTheOthersGoOn)
{
    const std::string path = WorkDir() + "/items.csv";
    WriteFileBytes(path, "item,coding,rater,score\n"
                         "a,1,x,9\na,1,y,2\na,2,x,6\na,2,y,1\na,3,x,8\na,3,y,4\n"
                         "b,1,x,\nb,2,x,\n");
    const TCliResult csv =
        Run({{"--layout", "long", "--item-column", "item", "--format", "csv", path},
             EnglishC,
             TStdinKind::sk_Closed});
    ASSERT_EQ(0, csv.ExitStatus) << csv.Err;
    const std::vector<std::string> rows = Lines(csv.Out);
    ASSERT_EQ(3u, rows.size());
    EXPECT_TRUE(rows[0].starts_with("item,codings,raters,scores_missing,method,ICC(1),"));
    // The SEM is the chosen form's (ICC(A,1) by default), named with its formula.
    EXPECT_TRUE(rows[0].ends_with(",\"sem ICC(A,1) = sqrt(rater variance + error variance)\","
                                  "\"mdc95 ICC(A,1)\",error"))
        << rows[0];
    EXPECT_TRUE(rows[1].starts_with("a,3,2,0,anova,")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("b,2,1,")) << rows[2];
    EXPECT_TRUE(rows[2].ends_with(
        ",The ICC cannot be estimated for this table: the table holds no scores."))
        << rows[2];

    const TCliResult german = Run({{"--lang", "de", "--layout", "long", "--item-column", "1", path},
                                   GermanLocale,
                                   TStdinKind::sk_Closed});
    ASSERT_EQ(0, german.ExitStatus) << german.Err;
    EXPECT_TRUE(german.Out.starts_with("Item  Kodierungen  Rater")) << german.Out;
    EXPECT_NE(std::string::npos,
              german.Out.find("nicht berechnet: Der ICC ist f\u00fcr diese Tabelle nicht "
                              "sch\u00e4tzbar: die Tabelle enth\u00e4lt keine Werte."));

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
    WriteFileBytes(a, "9\t2\t5\t8\n6\t1\t3\t2\n8\t4\t6\t8\n7\t1\t2\t6\n10\t5\t6\t9\n6\t2\t4\t7\n");
    WriteFileBytes(b, "1\t2\n2\t3\n3\t5\n");
    const TCliResult result = Run({{"--format", "tsv", a, b}, EnglishC, TStdinKind::sk_Closed});
    ASSERT_EQ(0, result.ExitStatus) << result.Err;
    const std::vector<std::string> rows = Lines(result.Out);
    ASSERT_EQ(3u, rows.size());
    // ICC(A,1) of Shrout and Fleiss, and its SEM = sqrt((MSR - MSE) / 6 + MSE) = sqrt(6.263889).
    EXPECT_TRUE(rows[1].starts_with(a + "\t6\t4\t0\tanova\t")) << rows[1];
    EXPECT_NE(std::string::npos, rows[1].find("\t0.28976"));
    EXPECT_NE(std::string::npos, rows[1].find("\t2.50277623628"));
    // With --form C,1 the SEM is sqrt(MSE), MSE = 1.019444.
    const TCliResult consistency =
        Run({{"--format", "tsv", "--form", "C,1", a}, EnglishC, TStdinKind::sk_Closed});
    EXPECT_NE(std::string::npos, consistency.Out.find("\tsem ICC(C,1) = sqrt(MSE)\t"));
    EXPECT_NE(std::string::npos, consistency.Out.find("\t1.00967541539"));
    EXPECT_TRUE(rows[2].starts_with(b + "\t3\t2\t")) << rows[2];

    EXPECT_EQ(2, Run({{"--format", "json", a, b}, EnglishC, TStdinKind::sk_Closed}).ExitStatus);
    EXPECT_EQ(2, Run({{"--item-column", "item", a}, EnglishC, TStdinKind::sk_Closed}).ExitStatus);
}

// --sheet all: one item per sheet of scores, in order; the Results sheet Raterix wrote is
// none, and a sheet that cannot be read names why in its row while the others go on.
TEST_F(TCliTest, EverySheetButTheResultsIsAnItem)
{
    std::vector<TFixtureSheet> sheets = ItemFixtureSheets();
    sheets.insert(sheets.begin() + 1,
                  {"broken", {}, "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></row>"});
    for (const TSelectedLang language : {defaultLang, deutschLang}) {
        const std::string path = WorkDir() + "/sheets.xlsx";
        WriteItemWorkbook(path, sheets, language);
        const TCliResult csv =
            Run({{"--sheet", "all", "--format", "csv", path}, EnglishC, TStdinKind::sk_Closed});
        ASSERT_EQ(0, csv.ExitStatus) << csv.Err;
        const std::vector<std::string> rows = Lines(csv.Out);
        ASSERT_EQ(5u, rows.size()) << csv.Out;
        EXPECT_TRUE(rows[1].starts_with("posture,6,4,0,anova,")) << rows[1];
        EXPECT_TRUE(rows[2].starts_with("broken,0,0,")) << rows[2];
        EXPECT_NE(std::string::npos, rows[2].find("the XML is not well-formed")) << rows[2];
        EXPECT_TRUE(rows[3].starts_with("gait,5,3,0,anova,")) << rows[3];
        EXPECT_TRUE(rows[4].starts_with("balance,5,3,1,reml,")) << rows[4];

        // Two files: each sheet is named after its file.
        const TCliResult two = Run(
            {{"--sheet", "all", "--format", "tsv", path, path}, EnglishC, TStdinKind::sk_Closed});
        ASSERT_EQ(0, two.ExitStatus) << two.Err;
        const std::vector<std::string> named = Lines(two.Out);
        ASSERT_EQ(9u, named.size());
        EXPECT_TRUE(named[8].starts_with(path + ":balance\t")) << named[8];
    }
}

} // namespace
