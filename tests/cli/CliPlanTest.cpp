#include "CliFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TCliRun Plan(std::vector<std::string> args, std::vector<std::string> environment = EnglishC)
{
    args.insert(args.begin(), "--plan");
    return {std::move(args), std::move(environment), TStdinKind::sk_Closed};
}

TEST_F(TCliTest, PlanGivesBonettsExampleAndTheTableOverRaters)
{
    const TCliResult result = Run(
        Plan({"--expected-icc", "0.85", "--raters", "4", "--ci-width", "0.2", "--codings", "20"}));
    ASSERT_EQ(0, result.ExitStatus) << result.Err;
    EXPECT_NE(std::string::npos, result.Out.find("Codings needed for a CI width of 0.200: 20\n"));
    EXPECT_NE(std::string::npos, result.Out.find("Expected CI width with 20 codings: 0.195\n"));
    EXPECT_NE(std::string::npos, result.Out.find("\n4       20              80\n"));
    EXPECT_NE(std::string::npos, result.Out.find("\n10      16              160\n"));
}

TEST_F(TCliTest, PlanSpeaksGermanWithTheLocalesComma)
{
    const TCliResult result = Run(Plan(
        {"--lang", "de", "--expected-icc=0.8", "--raters=2", "--ci-width=0.2", "--confidence=0.95"},
        GermanLocale));
    ASSERT_EQ(0, result.ExitStatus) << result.Err;
    // 50.8 of the formula and 4 for two raters with a high ICC.
    EXPECT_NE(std::string::npos,
              result.Out.find("Benötigte Kodierungen für eine KI-Breite von 0,200: 55\n"));
    EXPECT_NE(std::string::npos, result.Out.find("Nach Bonett (2002)"));
}

TEST_F(TCliTest, PlanRefusesIncompleteOrBadOptions)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--expected-icc", "0.8", "--raters", "2"},
        {"--expected-icc", "1", "--raters", "2", "--ci-width", "0.2"},
        {"--expected-icc", "0,8", "--raters", "2", "--ci-width", "0.2"},
        {"--expected-icc", "0.8", "--raters", "2.5", "--ci-width", "0.2"},
        {"--expected-icc", "0.8", "--raters", "2", "--ci-width", "0"},
        {"--expected-icc", "0.8", "--raters", "2", "--ci-width", "0.2", "table.txt"},
        {"--expected-icc", "0.8", "--raters", "2", "--ci-width", "0.2", "--format", "json"},
    };
    for (const auto &args : bad) {
        const TCliResult result = Run(Plan(args));
        EXPECT_EQ(2, result.ExitStatus) << args[1];
        EXPECT_TRUE(result.Out.empty());
        EXPECT_NE(std::string::npos, result.Err.find("raterix-cli: ")) << result.Err;
    }
    const TCliResult alone = Run({{"--ci-width", "0.2"}, EnglishC, TStdinKind::sk_Closed});
    EXPECT_EQ(2, alone.ExitStatus);
}

} // namespace
