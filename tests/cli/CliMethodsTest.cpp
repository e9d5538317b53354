/*
 * Tests the report formats built on an ICC: parsing --form and --format, the methods paragraph in
 * both languages, the measurement-error sentence, and the Markdown and HTML reports that repeat
 * the paragraph. Tables are fed on standard input through FromStdin and run with the fixture's
 * Run. Figures are checked against fixed text, against golden files, or against the aligned
 * details output parsed by FirstRow and Read. The incomplete-table test ties the paragraph's regex
 * groups to fixed details columns, so a change to either layout has to keep the two in step.
 */
#include "CliError.h"
#include "CliFixture.h"
#include "CliOptions.h"
#include "GoldenFiles.h"
#include "RaterixConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Six codings by four raters, tab-separated and without a header.
const std::string ShroutFleiss =
    "9\t2\t5\t8\n6\t1\t3\t2\n8\t4\t6\t8\n7\t1\t2\t6\n10\t5\t6\t9\n6\t2\t4\t7\n";
// A coding more, with rater 2's score missing: REML estimates from all 27 scores.
const std::string WithGap = ShroutFleiss + "3\t\t4\t5\n";

// A number as either language writes it, the leading zero of APA style restored.
double Read(std::string text)
{
    // Commas become points, so "11,03" reads as 11.03.
    for (char &c : text)
        if (c == ',')
            c = '.';
    if (text.starts_with(".") || text.starts_with("-."))
        text.insert(text.find('.'), "0");
    return std::strtod(text.c_str(), nullptr);
}

// The cells of the first line of aligned details that starts with name.
std::vector<std::string> FirstRow(const std::string &details, const std::string &name)
{
    std::istringstream lines(details);
    for (std::string line; std::getline(lines, line);) {
        // The trailing space keeps a longer name that merely begins with the same text from
        // matching.
        if (!line.starts_with(name + " "))
            continue;
        std::vector<std::string> cells;
        std::size_t start = 0;
        // The same gap rule as aligned output; when only trailing spaces remain, find_first_not_of
        // returns npos and the loop ends.
        while (start < line.size()) {
            const std::size_t gap = line.find("  ", start);
            cells.push_back(line.substr(start, gap - start));
            if (gap == std::string::npos)
                break;
            start = line.find_first_not_of(' ', gap);
        }
        return cells;
    }
    // With no matching line the result is empty, which the caller's size assertion then rejects.
    return {};
}

TCliRun FromStdin(std::vector<std::string> args, const std::string &table,
                  std::vector<std::string> environment = EnglishC)
{
    // Standard input is a file that holds the table text.
    return {std::move(args), std::move(environment), TStdinKind::sk_File, table};
}

TEST(TCliMethodsOptions, ParsesFormsAndFormats)
{
    struct TCase
    {
        std::vector<std::string_view> Args;
        TICCFormKind Form;
        TOutputFormat Format;
    };
    // With no options the form is ICC(A,1) and the format is the report.
    const TCase cases[] = {
        {{}, TICCFormKind::fk_ICCA1, TOutputFormat::of_Report},
        {{"--form", "1", "--format", "methods"}, TICCFormKind::fk_ICC1, TOutputFormat::of_Methods},
        {{"--form=k", "--format=markdown"}, TICCFormKind::fk_ICCk, TOutputFormat::of_Markdown},
        {{"--form", "C,k", "--format", "html"}, TICCFormKind::fk_ICCCk, TOutputFormat::of_Html},
        {{"--form", "A,k"}, TICCFormKind::fk_ICCAk, TOutputFormat::of_Report},
        {{"--form", "C,1"}, TICCFormKind::fk_ICCC1, TOutputFormat::of_Report},
    };
    for (const TCase &c : cases) {
        const TCliOptions options = ParseCliOptions(c.Args);
        EXPECT_EQ(options.Form, c.Form);
        EXPECT_EQ(options.Format, c.Format);
    }
    // Refused forms include the empty string, a form number not in the table above, lower-case a,
    // a second part other than 1 or k, and a bare name.
    for (std::string_view bad : {"", "2", "A", "a,1", "A,2", "ICC"}) {
        const std::vector<std::string_view> args{"--form", bad};
        EXPECT_THROW(ParseCliOptions(args), TCliError) << bad;
    }
}

class TCliMethodsTest : public TCliTest
{
};

TEST_F(TCliMethodsTest, MethodsParagraphInBothLanguages)
{
    // The default form ICC(A,1) on the 6 by 4 table gives .29 with F(5, 15) = 11.03.
    const TCliResult english = Run(FromStdin({"--format", "methods"}, ShroutFleiss));
    EXPECT_EQ(english.ExitStatus, 0) << english.Err;
    EXPECT_EQ(english.Out,
              "Inter-rater reliability was assessed with a two-way random-effects, "
              "absolute-agreement, single-rater intraclass correlation, ICC(A,1) (McGraw & Wong, "
              "1996), computed with Raterix " RATERIX_VERSION_SHORT
              " for 6 codings rated by 4 raters. ICC(A,1) = .29, 95% CI [.03, .76] (modified "
              "large-sample method; Cappelleri & Ting, 2003), F(5, 15) = 11.03, p < .001, "
              "indicating poor to good reliability (Koo & Li, 2016).\n");

    // The same table with consistency form C,1, read under the German locale.
    const TCliResult german =
        Run(FromStdin({"--format", "methods", "--lang", "de", "--form", "C,1"},
                      "9\t2\t5\t8\n6\t1\t3\t2\n8\t4\t6\t8\n7\t1\t2\t6\n"
                      "10\t5\t6\t9\n6\t2\t4\t7\n",
                      GermanLocale));
    EXPECT_EQ(german.ExitStatus, 0) << german.Err;
    // ICC3 = 0.7148, CI 0.3425 to 0.9459 (psych::ICC).
    EXPECT_NE(german.Out.find("ICC(C,1) = ,71, 95%-KI [,34; ,95], F(5, 15) = 11,03, p < ,001; "
                              "das spricht für eine schlechte bis ausgezeichnete Reliabilität"),
              std::string::npos)
        << german.Out;
}

// Asked for, the measurement error closes the paragraph and the report's copy of it.
TEST_F(TCliMethodsTest, MeasurementErrorClosesTheParagraphWhenAsked)
{
    // The sentence begins with a space and ends with the newline that ends the paragraph.
    const std::string sentence =
        " The standard error of measurement of ICC(A,1) was SEM = 2.50 (the square root of the "
        "rater variance plus the error variance (de Vet et al., 2006)), and the minimal "
        "detectable change was MDC95 = 1.96 x sqrt(2) x SEM = 6.94.\n";
    const TCliResult plain = Run(FromStdin({"--format", "methods"}, ShroutFleiss));
    const TCliResult asked =
        Run(FromStdin({"--format", "methods", "--measurement-error"}, ShroutFleiss));
    ASSERT_EQ(asked.ExitStatus, 0) << asked.Err;
    // The sentence takes the place of the plain paragraph's final newline.
    EXPECT_EQ(asked.Out, plain.Out.substr(0, plain.Out.size() - 1) + sentence);
    const TCliResult markdown =
        Run(FromStdin({"--format", "markdown", "--measurement-error"}, ShroutFleiss));
    // The report carries the sentence without its leading space and its newline.
    EXPECT_NE(markdown.Out.find(sentence.substr(1, sentence.size() - 2)), std::string::npos);
    // The report's references then include the source that the sentence cites.
    EXPECT_NE(markdown.Out.find("de Vet, H. C. W."), std::string::npos);
}

// The paragraph, the Markdown and the HTML carry the figures of the details' first (REML) part.
TEST_F(TCliMethodsTest, IncompleteTableReportsTheRemlFiguresOfTheDetails)
{
    struct TCase
    {
        std::vector<std::string> Args;
        std::vector<std::string> Environment;
        const char *Reml;
        const char *Listwise;
    };
    const TCase cases[] = {
        {{}, EnglishC, "restricted maximum likelihood (REML) from the 27 scores", "listwise"},
        {{"--lang", "de"},
         GermanLocale,
         "Restricted Maximum Likelihood (REML) aus den 27",
         "listenweise"}};
    // Groups: 1 estimate, 2 lower bound, 3 upper bound, 4 df1, 5 df2, 6 F. Either decimal mark is
    // allowed, and an optional parenthetical may follow the interval.
    const std::regex figures(
        "ICC\\(A,1\\) = (-?[0-9]*[.,][0-9]+), 95%[^[]*\\[(-?[0-9]*[.,][0-9]+)[,;] "
        "(-?[0-9]*[.,][0-9]+)\\](?: \\([^)]*\\))?, F\\(([0-9]+), ([0-9]+)\\) = "
        "([0-9]+[.,][0-9]+)");
    for (const TCase &c : cases) {
        const auto run = [&](const char *format) {
            std::vector<std::string> args = c.Args;
            args.insert(args.end(), {"--format", format});
            const TCliResult result = Run(FromStdin(args, WithGap, c.Environment));
            EXPECT_EQ(result.ExitStatus, 0) << result.Err;
            return result.Out;
        };
        const std::string paragraph = run("methods");
        EXPECT_NE(paragraph.find(c.Reml), std::string::npos) << paragraph;
        EXPECT_EQ(paragraph.find(c.Listwise), std::string::npos) << paragraph;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(paragraph, match, figures)) << paragraph;
        const std::vector<std::string> row = FirstRow(run("details"), "ICC(A,1)");
        ASSERT_GE(row.size(), 9u);
        // Estimate, bounds, F, df1 and df2 of the paragraph against the details' columns.
        const std::pair<int, std::size_t> pairs[] = {{1, 2}, {2, 3}, {3, 4},
                                                     {6, 5}, {4, 6}, {5, 7}};
        for (const auto &[group, column] : pairs)
            EXPECT_NEAR(Read(match[group].str()), Read(row[column]), 0.0051)
                << row[column] << " against " << match[group].str();
        // psych::ICC(missing = FALSE, lmer = TRUE): ICC2 0.3086 on F(6, 18); the error df here
        // are those of the 27 scores present, 27 - 7 - 4 + 1.
        EXPECT_EQ(row[6] + " " + row[7], "6 17");
        EXPECT_NEAR(Read(row[2]), 0.309, 1e-9);

        // The paragraph without its final newline.
        const std::string line = paragraph.substr(0, paragraph.size() - 1);
        // Both set the statistical symbols in italics.
        EXPECT_NE(std::regex_replace(run("markdown"), std::regex("\\*([Fp])\\*"), "$1").find(line),
                  std::string::npos);
        // The paragraph is HTML-escaped in the same way before it is searched for.
        const std::string escaped = std::regex_replace(
            std::regex_replace(line, std::regex("&"), "&amp;"), std::regex("<"), "&lt;");
        EXPECT_NE(std::regex_replace(run("html"), std::regex("<i>([Fp])</i>"), "$1").find(escaped),
                  std::string::npos);
    }
}

// The agreement's paragraph instead of the ICC's, unweighted on a table with a gap and weighted
// from a population, in English and in German with ',' read from the same scores.
TEST_F(TCliMethodsTest, AgreementParagraphMatchesItsGoldenFiles)
{
    struct TCase
    {
        const char *Table;
        const char *Name;
        std::vector<std::string> Args;
    };
    const TCase cases[] = {
        {"essays", "methods-gwet-ac1", {"--agreement", "gwetAC1"}},
        {"wines",
         "methods-gwet-ac2-quadratic",
         {"--agreement", "gwetAC2", "--weights", "quadratic", "--population", "40"}}};
    for (const TCase &c : cases) {
        // The table that both languages of one case read.
        const std::string table = golden::ReadFile(golden::TablePath(c.Table));
        for (const bool german : {false, true}) {
            std::vector<std::string> args = c.Args;
            args.insert(args.end(), {"--format", "methods", "--lang", german ? "de" : "en",
                                     "--decimal-separator", german ? "," : "."});
            std::string input = table;
            if (german)
                std::replace(input.begin(), input.end(), '.', ',');
            const TCliResult result = Run(FromStdin(args, input));
            EXPECT_EQ(result.ExitStatus, 0) << result.Err;
            EXPECT_EQ(result.Out, golden::Expected(c.Table, c.Name, german ? "de" : "en", german));
        }
    }
}

TEST_F(TCliMethodsTest, MethodsNameAnUndefinedIccAndSucceed)
{
    // Two codings, each scored by a different single rater, leave the ICC undefined; the paragraph
    // still says so and the run succeeds.
    const TCliResult result = Run(FromStdin({"--format", "methods"}, "1\t\n\t1\n"));
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_NE(result.Out.find("is undefined"), std::string::npos) << result.Out;
}

TEST_F(TCliMethodsTest, MarkdownAndHtmlHoldReportDetailsAndParagraph)
{
    const TCliResult markdown =
        Run(FromStdin({"--format", "markdown", "--form", "C,k"}, ShroutFleiss));
    EXPECT_EQ(markdown.ExitStatus, 0) << markdown.Err;
    EXPECT_TRUE(markdown.Out.starts_with("# Inter-rater reliability report\n"));
    EXPECT_NE(markdown.Out.find("ICC(C,k) = .91, 95% CI [.68, .99]"), std::string::npos);
    // Even with form C,k, the details table lists ICC(A,1) as well.
    EXPECT_NE(markdown.Out.find("| ICC(A,1) | absolute agreement, single | 0.290 |"),
              std::string::npos)
        << markdown.Out;
    EXPECT_NE(markdown.Out.find("ICC not adjusted / Absolute Agreement"), std::string::npos);

    const TCliResult html = Run(FromStdin({"--format", "html", "--lang", "de"}, ShroutFleiss));
    EXPECT_EQ(html.ExitStatus, 0) << html.Err;
    EXPECT_TRUE(html.Out.starts_with("<!DOCTYPE html>\n<html lang=\"de\">"));
    EXPECT_NE(html.Out.find("<h1>Bericht zur Interrater-Reliabilität</h1>"), std::string::npos);
    EXPECT_NE(html.Out.find("ICC(A,1) = .29"), std::string::npos);
    // The HTML report for this table contains no SVG.
    EXPECT_EQ(html.Out.find("<svg"), std::string::npos);
}

} // namespace
