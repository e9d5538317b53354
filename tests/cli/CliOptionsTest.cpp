#include "CliOptions.h"
#include "CaseName.h"
#include "CliError.h"
#include "CliLocale.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TParseCase
{
    const char *Name;
    std::vector<std::string_view> Args;
    TSelectedLang Language;
    TOutputFormat Format;
    const char *DecimalSeparator; // nullptr when none is given
    const char *InputPath;
};

void PrintTo(const TParseCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TCliOptionsTest : public ::testing::TestWithParam<TParseCase>
{
};

TEST_P(TCliOptionsTest, Parses)
{
    const TParseCase &c = GetParam();
    const TCliOptions options = ParseCliOptions(c.Args);
    EXPECT_EQ(options.Language, c.Language);
    EXPECT_EQ(options.Format, c.Format);
    EXPECT_EQ(options.DecimalSeparator.has_value(), c.DecimalSeparator != nullptr);
    if (c.DecimalSeparator) {
        EXPECT_EQ(*options.DecimalSeparator, c.DecimalSeparator);
    }
    EXPECT_EQ(options.InputPath, c.InputPath);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TCliOptionsTest,
    ::testing::Values(
        TParseCase{"defaults", {}, defaultLang, TOutputFormat::of_Report, nullptr, "-"},
        TParseCase{"separate_values",
                   {"--lang", "de", "--format", "json", "x.txt"},
                   deutschLang,
                   TOutputFormat::of_Json,
                   nullptr,
                   "x.txt"},
        TParseCase{"details_with_level",
                   {"--format", "details", "--confidence", "0.9"},
                   defaultLang,
                   TOutputFormat::of_Details,
                   nullptr,
                   "-"},
        TParseCase{"agreement",
                   {"--format=agreement"},
                   defaultLang,
                   TOutputFormat::of_Agreement,
                   nullptr,
                   "-"},
        TParseCase{"joined_values",
                   {"--lang=en", "--format=data", "--decimal-separator=,", "-"},
                   defaultLang,
                   TOutputFormat::of_Data,
                   ",",
                   "-"},
        // One character may take several bytes.
        TParseCase{"multibyte_separator",
                   {"--decimal-separator", "\xd9\xab"},
                   defaultLang,
                   TOutputFormat::of_Report,
                   "\xd9\xab",
                   "-"},
        TParseCase{"file_after_double_dash",
                   {"--", "--lang"},
                   defaultLang,
                   TOutputFormat::of_Report,
                   nullptr,
                   "--lang"},
        TParseCase{"last_value_wins",
                   {"--format", "report", "--lang", "de", "--lang", "en"},
                   defaultLang,
                   TOutputFormat::of_Report,
                   nullptr,
                   "-"}),
    TCaseName());

TEST(TCliOptionsErrors, RejectsBadArguments)
{
    const std::vector<std::vector<std::string_view>> cases{
        {"--frobnicate"},
        {"-x"},
        {"--language", "de"},
        {"--lang"},
        {"--lang="},
        {"--lang", "DE"},
        {"--format", "xml"},
        {"--decimal-separator", ""},
        {"--decimal-separator", ",,"},
        {"--decimal-separator", "\xd9"},
        {"--decimal-separator", "\xd9\xab\xab"},
        {"--decimal-separator", "7"},
        {"--decimal-separator", "e"},
        {"--decimal-separator", "-"},
        {"--decimal-separator", "\t"},
        {"--format", "json", "a.txt", "b.txt"},
    };
    for (const auto &args : cases) {
        SCOPED_TRACE(args.front());
        EXPECT_THROW(ParseCliOptions(args), TCliError);
    }
}

TEST(TCliOptionsConfidence, TakesLevelsStrictlyBetweenZeroAndOne)
{
    struct TCase
    {
        std::vector<std::string_view> Args;
        double Level;
    };
    for (const TCase &c :
         {TCase{{}, 0.95}, TCase{{"--confidence", "0.9"}, 0.9}, TCase{{"--confidence=0.99"}, 0.99},
          TCase{{"--confidence", "1e-1"}, 0.1}, TCase{{"--confidence", ".5"}, 0.5}}) {
        EXPECT_EQ(ParseCliOptions(c.Args).Confidence, c.Level);
    }
    for (const std::string_view level : {"1.5", "abc", "0", "1", "1.0", "-0.5", "95", "0,9", "nan",
                                         "inf", "", " 0.9", "0.9 ", "0.9x", "1e-400"}) {
        SCOPED_TRACE(level);
        const std::vector<std::string_view> args{"--confidence", level};
        EXPECT_THROW(ParseCliOptions(args), TCliError);
    }
}

TEST(TCliOptionsWeights, TakeIrrCACsNamesAndABasis)
{
    const std::vector<std::string_view> none;
    EXPECT_FALSE(ParseCliOptions(none).Weights.has_value());
    const std::vector<std::string_view> args{"--weights-by", "rank", "--weights=circular"};
    const TCliOptions options = ParseCliOptions(args);
    EXPECT_EQ(options.Weights, TWeightKind::wk_Circular);
    EXPECT_EQ(options.WeightsBy, TWeightBasis::wb_Rank);
    const std::vector<std::string_view> byValue{"--weights", "ratio"};
    EXPECT_FALSE(ParseCliOptions(byValue).WeightsBy.has_value());
    for (const std::vector<std::string_view> &bad :
         {std::vector<std::string_view>{"--weights", ""},
          {"--weights", "QUADRATIC"},
          {"--weights", "linear", "--weights-by", "values"},
          {"--weights-by", "value"}}) {
        SCOPED_TRACE(bad[1]);
        EXPECT_THROW(ParseCliOptions(bad), TCliError);
    }
}

TEST(TCliOptionsPopulation, TakesWholeNumbersFromOne)
{
    const std::vector<std::string_view> none;
    EXPECT_FALSE(ParseCliOptions(none).Population.has_value());
    for (const auto &[text, population] :
         {std::pair{"1", 1.0}, std::pair{"250", 250.0}, std::pair{"1e6", 1e6}}) {
        const std::vector<std::string_view> args{"--population", text};
        EXPECT_EQ(ParseCliOptions(args).Population, population) << text;
    }
    for (const std::string_view bad : {"0", "-5", "2.5", "inf", "nan", "", "1,000", "1e16", "x"}) {
        SCOPED_TRACE(bad);
        const std::vector<std::string_view> args{"--population", bad};
        EXPECT_THROW(ParseCliOptions(args), TCliError);
    }
}

// Whether text holds name as a word of its own: "cohenKappa" is not in "cohenKappa.linear".
bool HoldsName(const std::string &text, std::string_view name)
{
    const auto inName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.';
    };
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !inName(text[at - 1])) && (end == text.size() || !inName(text[end])))
            return true;
    }
    return false;
}

// Every name the JSON gives a coefficient is taken, and --help lists it; the weighted AC2 needs
// weights, and the coefficient needs a paragraph or items to show it.
TEST(TCliOptionsAgreement, TakesTheJsonNamesWhereTheyShow)
{
    const std::vector<std::string_view> none;
    EXPECT_FALSE(ParseCliOptions(none).Agreement.has_value());
    const std::string help = CliUsageText();
    for (const TAgreementCoefficient coefficient : AgreementCoefficients) {
        const std::string_view name = AgreementCoefficientName(coefficient);
        const std::vector<std::string_view> args{"--format", "csv",         "--weights",
                                                 "linear",   "--agreement", name};
        EXPECT_EQ(ParseCliOptions(args).Agreement, coefficient) << name;
        EXPECT_TRUE(HoldsName(help, name)) << name;
    }
    for (const std::vector<std::string_view> &good :
         {std::vector<std::string_view>{"--format=csv", "--agreement=kendallW"},
          {"--agreement", "gwetAC1", "a.txt", "b.txt"},
          {"--sheet", "all", "--agreement", "gwetAC2.linear"},
          {"--format", "methods", "--agreement", "kendallW"}}) {
        SCOPED_TRACE(good.back());
        EXPECT_NO_THROW(ParseCliOptions(good));
    }
    for (const std::vector<std::string_view> &bad :
         {std::vector<std::string_view>{"--format", "csv", "--agreement", "GwetAC1"},
          {"--format", "csv", "--agreement", "cohenKappa.unweighted"},
          {"--format", "csv", "--agreement", "gwetAC2"},
          {"--agreement", "gwetAC1"},
          {"--format", "json", "--agreement", "gwetAC1"},
          {"--format", "markdown", "--agreement", "gwetAC1"}}) {
        SCOPED_TRACE(bad.back());
        EXPECT_THROW(ParseCliOptions(bad), TCliError);
    }
}

TEST(TCliOptionsFlags, HelpAndVersion)
{
    const std::vector<std::string_view> args{"--version", "-h"};
    const TCliOptions options = ParseCliOptions(args);
    EXPECT_TRUE(options.ShowHelp);
    EXPECT_TRUE(options.ShowVersion);
}

TEST(TDistinctSeparators, NeverEqual)
{
    struct TCase
    {
        const char *Decimal, *Thousands, *ExpectedThousands;
    };
    for (const TCase &c : {TCase{",", ",", "."}, TCase{".", ".", ","}, TCase{"'", "'", "."},
                           TCase{",", ".", "."}, TCase{".", "\xe2\x80\xaf", "\xe2\x80\xaf"}}) {
        const TNumberFormat format = DistinctSeparators(c.Decimal, c.Thousands);
        EXPECT_EQ(format.DecimalSeparator, c.Decimal);
        EXPECT_EQ(format.ThousandsSeparator, c.ExpectedThousands) << c.Decimal << c.Thousands;
    }
}

} // namespace
