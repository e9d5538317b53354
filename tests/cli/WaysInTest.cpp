// One reading rule for every way a text comes in: pasted (ReadInterpretedText), opened as a file
// (OpenRatingFile, as the window opens it), and given to raterix-cli as FILE or on standard
// input. Each case is a text as a new user would bring it; every way must give the table, names
// and ICC the case expects, or refuse it where a file's name or content says so.
#include "CaseName.h"
#include "CliFixture.h"
#include "WayCases.h"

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

const TNumberFormat PointFormat{".", ","};
const TNumberFormat CommaFormat{",", "."};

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

INSTANTIATE_TEST_SUITE_P(Texts, TWaysInTest, ::testing::ValuesIn(WayCases()), TCaseName());

} // namespace
