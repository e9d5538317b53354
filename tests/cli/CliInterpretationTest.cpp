/*
 * Pipes small tables into raterix-cli with --format json and checks how the tool read them: the
 * number of raters and codings, the rater and coding names, and the exact notices on standard
 * error. Each parameterized case supplies the options, the locale environment and the input. Two
 * separate tests cover switching the decimal separator and the auto/yes/no option values.
 */
#include "CaseName.h"
#include "CliFixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TInterpretCase
{
    const char *Name;
    std::vector<std::string> Args;
    std::vector<std::string> Environment;
    std::string Input;
    // Compared with "maxrater" in the JSON, as Codings is compared with "maxcoding".
    int Raters;
    int Codings;
    std::vector<std::string> RaterNames;  // absent from the JSON when empty
    std::vector<std::string> CodingNames; // likewise
    std::string Err;                      // the whole of standard error
};

void PrintTo(const TInterpretCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Auto detection takes the text row "A B" as rater names, giving 2 raters and 3 codings; with
// --header=no that row is counted too, giving 4 codings.
const std::string Header = "A\tB\n1\t2\n3\t5\n2\t2\n";
// The first column 1, 2, 3 is not taken as labels on a guess, giving 3 raters; with --labels yes
// it becomes the coding names and 2 raters remain.
const std::string Ids = "1\t4\t5\n2\t3\t3\n3\t5\t4\n";
// '.' decimals, read under GermanLocale, whose decimal separator is ','.
const std::string DotDecimals = "2.5\t3\n1.5\t5\n";

// A missing key yields an empty array, so a case with no names compares an empty vector.
std::vector<std::string> Strings(const QJsonValue &value)
{
    std::vector<std::string> strings;
    for (const QJsonValue &item : value.toArray())
        strings.push_back(item.toString().toStdString());
    return strings;
}

class TCliInterpretTest : public TCliTest, public ::testing::WithParamInterface<TInterpretCase>
{
};

TEST_P(TCliInterpretTest, ReadsTheTableAsTheWindowDoes)
{
    const TInterpretCase &c = GetParam();
    std::vector<std::string> args = c.Args;
    // JSON output is prepended, so a case lists only the options under test.
    args.insert(args.begin(), {"--format", "json"});
    const TCliResult result = Run({args, c.Environment, TStdinKind::sk_Pipe, c.Input});
    const QJsonObject json = ParseJson(result.Out);
    // A reading that leaves one rater has no ICC: a last line says so and the run fails.
    const bool defined = !json["ICCNotAdjusted"].isNull();
    ASSERT_EQ(result.ExitStatus, defined ? 0 : 1) << result.Err;
    const std::string undefined = "raterix-cli: The ICC cannot be estimated";
    // Standard error is compared only up to the ICC line: when that line is absent, find returns
    // npos and substr takes the whole text.
    const std::size_t last = result.Err.find(undefined);
    EXPECT_EQ(last == std::string::npos, defined) << result.Err;
    EXPECT_EQ(result.Err.substr(0, last), c.Err);
    EXPECT_EQ(json["maxrater"].toInt(), c.Raters);
    EXPECT_EQ(json["maxcoding"].toInt(), c.Codings);
    EXPECT_EQ(json.contains("raterNames"), !c.RaterNames.empty());
    EXPECT_EQ(Strings(json["raterNames"]), c.RaterNames);
    EXPECT_EQ(json.contains("codingNames"), !c.CodingNames.empty());
    EXPECT_EQ(Strings(json["codingNames"]), c.CodingNames);
}

// The notice printed when a comma locale meets '.' decimals and the input is read with '.'
// instead.
const std::string DotNotice = "raterix-cli: read the scores with '.' as the decimal separator\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, TCliInterpretTest,
    ::testing::Values(
        TInterpretCase{"HeaderAuto", {}, EnglishC, Header, 2, 3, {"A", "B"}, {}, ""},
        TInterpretCase{
            "HeaderYes", {"--header", "yes"}, EnglishC, Header, 2, 3, {"A", "B"}, {}, ""},
        TInterpretCase{"HeaderNo", {"--header=no"}, EnglishC, Header, 2, 4, {}, {}, ""},
        TInterpretCase{"IdColumnIsNoLabelOnAGuess", {}, EnglishC, Ids, 3, 3, {}, {}, ""},
        TInterpretCase{
            "IdColumnAsLabels", {"--labels", "yes"}, EnglishC, Ids, 2, 3, {}, {"1", "2", "3"}, ""},
        TInterpretCase{"TextLabelsAuto",
                       {},
                       EnglishC,
                       "\tR1\tR2\nx\t1\t2\ny\t2\t2\n",
                       2,
                       2,
                       {"R1", "R2"},
                       {"x", "y"},
                       ""},
        TInterpretCase{"LabelsNo", {"--labels=no"}, EnglishC, "x\t1\ny\t2\n", 2, 2, {}, {}, ""},
        TInterpretCase{
            "DotsInACommaLocale", {}, GermanLocale, DotDecimals, 2, 2, {}, {}, DotNotice},
        TInterpretCase{"NoticeInGerman",
                       {"--lang", "de"},
                       GermanLocale,
                       DotDecimals,
                       2,
                       2,
                       {},
                       {},
                       "raterix-cli: Werte mit '.' als Dezimaltrennzeichen gelesen\n"},
        TInterpretCase{"NamedSeparatorIsKept",
                       {"--decimal-separator", ","},
                       EnglishC,
                       DotDecimals,
                       2,
                       2,
                       {},
                       {},
                       ""}),
    TCaseName());

TEST_F(TCliTest, SwitchedSeparatorReadsEveryScore)
{
    const TCliResult read =
        Run({{"--format", "data"}, GermanLocale, TStdinKind::sk_Pipe, DotDecimals});
    // Under the German locale the '.' scores are still read, and they print with ',' as in that
    // locale.
    EXPECT_EQ(read.Out, "2,5\t3\r\n1,5\t5\r\n");
    const TCliResult kept = Run({{"--format", "data", "--decimal-separator", ","},
                                 EnglishC,
                                 TStdinKind::sk_Pipe,
                                 DotDecimals});
    // When ',' is named explicitly, no switch happens, so "2.5" and "1.5" give empty cells and no
    // notice is printed.
    EXPECT_EQ(kept.Out, "\t3\r\n\t5\r\n");
    EXPECT_EQ(kept.Err, "");
}

TEST_F(TCliTest, HeaderAndLabelsTakeAutoYesOrNo)
{
    // "maybe" is refused with the usage status 2, and the message lists the three accepted words.
    const TCliResult bad = Run({{"--header", "maybe"}, EnglishC, TStdinKind::sk_Pipe, Header});
    EXPECT_EQ(bad.ExitStatus, 2);
    EXPECT_TRUE(bad.Err.starts_with("raterix-cli: invalid --header")) << bad.Err;
    EXPECT_NE(bad.Err.find("auto, yes or no"), std::string::npos) << bad.Err;
    const TCliResult help = Run({{"--help"}, EnglishC});
    EXPECT_NE(help.Out.find("--labels auto|yes|no"), std::string::npos);
}

} // namespace
