/*
 * Checks the exported report documents built from one fixed ICC table: the summary counts, the
 * Markdown and HTML builders in English and German, the italic marking of statistical symbols, the
 * optional agreement section, and the APA-style table with its HTML and text renderings. TFixture
 * fills a table of three raters by seven codings with one gap and runs DoCalculation. It then
 * derives both the listwise statistics and the REML analysis and wires them into a TReportInput.
 * Each test edits Input (file name, plots, agreement) before calling a builder, and Count tallies
 * substrings so that row counts and tag balance can be compared.
 */
#include "ICCReportDocument.h"
#include "ApaTable.h"
#include "ICCMethods.h"
#include "TestSupport.h"

#include <regex>
#include <string>

namespace {

// Keeps the table and everything derived from it together because Input holds raw pointers to
// Table and Analysis; a copy of a fixture would still point at the original's members.
struct TFixture
{
    TICCCalculation Table;
    TICCStatistics Statistics;
    TICCAnalysis Analysis;
    TReportInput Input;

    explicit TFixture(TSelectedLang language, const TNumberFormat &format)
    {
        // There are three rows of seven scores, one row per rater, as the summary test's Raters 3
        // and Codings 7 confirm. The second rater has no score for the seventh coding, so 20 of
        // the 21 cells hold a score and listwise deletion drops that coding.
        FillTable(Table, {{9, 6, 8, 7, 10, 6, 3}, {2, 1, 4, 1, 5, 2, Empty}, {5, 3, 6, 2, 6, 4, 4}},
                  7);
        // Calculating first lets ComputeICCAnalysis reuse the table's fitted components; the
        // incomplete-table tests check that reuse.
        Table.DoCalculation();
        Statistics = ComputeICCStatistics(Table);
        Analysis = ComputeICCAnalysis(Table);
        Input.Calculation = &Table;
        Input.Analysis = &Analysis;
        // The default choice is ICC(C,1), which the APA table test expects in bold at row index 4.
        Input.Choice = DefaultFormChoice(TICCFormKind::fk_ICCC1);
        Input.Language = language;
        Input.Format = format;
    }
};

// Counts occurrences, overlapping ones included, because each search resumes one character after
// the last hit: Count("aaa", "aa") is 2. An empty part is found at every position and counts
// text.size() + 1.
std::size_t Count(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ICCReportDocumentTest, SummaryCountsMissingAndSetAside)
{
    TFixture fixture(defaultLang, EnglishFormat);
    // With the listwise statistics, the incomplete seventh coding counts as set aside, while the
    // one missing score is still reported.
    const TReportSummary summary = SummaryOf(fixture.Table, fixture.Statistics);
    EXPECT_EQ(summary.Codings, 7);
    EXPECT_EQ(summary.Raters, 3);
    EXPECT_EQ(summary.MissingScores, 1);
    EXPECT_EQ(summary.SetAsideCodings, 1);
    EXPECT_TRUE(summary.FileName.empty());
    EXPECT_FALSE(summary.Reml);
    // REML uses the coding with the gap: nothing is set aside.
    const TReportSummary reml = SummaryOf(fixture.Table, fixture.Analysis);
    EXPECT_TRUE(reml.Reml);
    EXPECT_EQ(reml.SetAsideCodings, 0);
    EXPECT_EQ(reml.MissingScores, 1);
}

TEST(ICCReportDocumentTest, MarkdownHoldsEveryPartInBothLanguages)
{
    // Each language is paired with its own number format, so the methods paragraph built below
    // formats numbers the same way the report does.
    const std::pair<TSelectedLang, const TNumberFormat *> cases[] = {{defaultLang, &EnglishFormat},
                                                                     {deutschLang, &GermanFormat}};
    for (const auto &[language, format] : cases) {
        TFixture fixture(language, *format);
        const std::string text = BuildReportMarkdown(fixture.Input);
        EXPECT_TRUE(text.starts_with("# " + ReportTitle(language) + "\n")) << text;
        // Strips the Markdown italics from single F and p symbols, so that *F* becomes F and the
        // plain methods paragraph can be found verbatim inside the report.
        const std::string upright = std::regex_replace(text, std::regex("\\*([Fp])\\*"), "$1");
        EXPECT_NE(upright.find(BuildMethodsParagraph(fixture.Analysis, fixture.Input.Choice,
                                                     language, *format)),
                  std::string::npos);
        // The details are the REML ones, the listwise ANOVA after them.
        EXPECT_NE(text.find(language == deutschLang ? "REML-Schätzung aus allen 20 Werten"
                                                    : "REML estimation from all 20 scores"),
                  std::string::npos)
            << text;
        // The spelled-out method name ends its line in both languages; only its capitalisation
        // differs.
        EXPECT_NE(text.find(language == deutschLang ? "Restricted Maximum Likelihood (REML)\n"
                                                    : "restricted maximum likelihood (REML)\n"),
                  std::string::npos);
        EXPECT_NE(text.find("| ICC(C,1) |"), std::string::npos);
        EXPECT_NE(text.find("| --- |"), std::string::npos);
        EXPECT_NE(text.find("McGraw, K. O., & Wong, S. P. (1996)"), std::string::npos);
        EXPECT_EQ(text.find("File"), std::string::npos); // no file, no file line
        // Both file labels are checked in both runs, so an empty FileName leaves no file line in
        // either language.
        EXPECT_EQ(text.find("Datei"), std::string::npos);
    }
    TFixture fixture(deutschLang, GermanFormat);
    // The adjusted-ICC label is checked for the German Markdown only, outside the loop.
    EXPECT_NE(BuildReportMarkdown(fixture.Input).find("Unjustierter ICC"), std::string::npos);
}

TEST(ICCReportDocumentTest, HtmlIsEscapedAndHoldsThePlots)
{
    TFixture fixture(defaultLang, EnglishFormat);
    // The file name holds all three HTML-special characters, so the test sees each of them
    // escaped.
    fixture.Input.FileName = "a<b>&c.txt";
    // The first plot opens with an XML declaration that has to be dropped when the SVG is inlined;
    // two plots must yield exactly two svg elements.
    fixture.Input.Plots = {{"Forest", "<?xml version=\"1.0\"?><svg id=\"one\"></svg>"},
                           {"Profile", "<svg id=\"two\"></svg>"}};
    const std::string html = BuildReportHtml(fixture.Input);
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(html.find("a&lt;b&gt;&amp;c.txt"), std::string::npos);
    EXPECT_EQ(Count(html, "<svg"), 2u);
    EXPECT_EQ(html.find("<?xml"), std::string::npos);
    // Equal counts of opening and closing table tags show that each table is closed, though not
    // that they nest correctly.
    EXPECT_EQ(Count(html, "<table"), Count(html, "</table>"));
    EXPECT_NE(html.find("<td>ICC(A,1)</td>"), std::string::npos);
    EXPECT_TRUE(html.ends_with("</html>\n"));
}

} // namespace

// In the input, only F and p standing alone as test symbols are marked: F(5, 15), p <, the F in
// "the F test" and in F-Test, and p =. ICC(A,1), MDC95, sqrt, Fp and the p inside "top" are not
// marked, so the marked runs join to FpFFp.
TEST(ICCReportDocumentTest, StatisticalSymbolsAreMarkedForItalics)
{
    std::string symbols;
    for (const TTextRun &run :
         SymbolRuns("F(5, 15) = 11.03, p < .001; the F test, F-Test, p = .04; "
                    "ICC(A,1), MDC95, sqrt(2), Fp(1), top < 2")) {
        if (run.Symbol)
            symbols += run.Text;
    }
    EXPECT_EQ(symbols, "FpFFp");
    TFixture fixture(defaultLang, EnglishFormat);
    // In the HTML a marked run becomes an italic element, seen here on an F directly followed by
    // its degrees of freedom.
    EXPECT_NE(BuildReportHtml(fixture.Input).find("<i>F</i>("), std::string::npos);
}

TEST(ICCReportDocumentTest, AgreementIsASectionWhereGiven)
{
    TFixture fixture(deutschLang, GermanFormat);
    const std::string heading = "Übereinstimmung der Werte als Kategorien";
    // With Input.Agreement left null the section is absent; once it points at computed agreement
    // statistics, the section appears as a level-two heading in Markdown and as an h2 element in
    // HTML.
    EXPECT_EQ(BuildReportMarkdown(fixture.Input).find(heading), std::string::npos);
    const TAgreementStatistics agreement = ComputeAgreementStatistics(fixture.Table);
    fixture.Input.Agreement = &agreement;
    const std::string markdown = BuildReportMarkdown(fixture.Input);
    const std::string html = BuildReportHtml(fixture.Input);
    EXPECT_NE(markdown.find("## " + heading), std::string::npos);
    EXPECT_NE(html.find("<h2>" + heading + "</h2>"), std::string::npos);
    // Before the references, which close every export.
    EXPECT_LT(markdown.find(heading), markdown.find("## Literatur"));
}

TEST(ICCReportDocumentTest, ApaTableHoldsEveryFormWithTheChosenInBold)
{
    TFixture english(defaultLang, EnglishFormat);
    // The table is built from the listwise statistics inside the REML analysis (Analysis.Main),
    // not from the separately computed Statistics.
    const TApaTable table =
        BuildICCApaTable(english.Analysis.Main, english.Input.Choice, defaultLang, EnglishFormat);
    // There are six rows, one per ICC form, and index 4 is the chosen ICC(C,1).
    ASSERT_EQ(table.Rows.size(), 6u);
    ASSERT_EQ(table.BoldRow, 4); // ICC(C,1)
    const std::vector<std::string> &chosen = table.Rows[4];
    const TICCForm &form = english.Analysis.Main.Form(TICCFormKind::fk_ICCC1);
    EXPECT_EQ(chosen[0], "ICC(C,1)");
    // Column 3 holds the estimate and column 4 the interval, both formatted by ApaNumber with two
    // decimals, so the strings can be compared exactly.
    EXPECT_EQ(chosen[3], ApaNumber(form.Estimate.Value, 2, true, EnglishFormat));
    EXPECT_EQ(chosen[4], "[" + ApaNumber(form.Lower.Value, 2, true, EnglishFormat) + ", " +
                             ApaNumber(form.Upper.Value, 2, true, EnglishFormat) + "]");
    EXPECT_EQ(table.Columns[4], "95% CI");
    // A word processor takes the HTML as a table: one row per form under one row of heads, the
    // chosen one bold, every header and cell escaped.
    const std::string html = ApaTableHtml(table);
    EXPECT_EQ(Count(html, "<tr>"), 7u);
    EXPECT_EQ(Count(html, "<b>"), 8u);
    EXPECT_NE(html.find("<i>Intraclass Correlation Coefficients</i>"), std::string::npos);
    EXPECT_NE(html.find("<p><i>Note.</i> ICC = "), std::string::npos);
    // The ampersand in the note's citation must come out escaped.
    EXPECT_NE(html.find("McGraw &amp; Wong"), std::string::npos);
    EXPECT_EQ(Count(ApaTableText(table), "\r\n"), 10u);

    TFixture german(deutschLang, GermanFormat);
    const TApaTable deutsch =
        BuildICCApaTable(german.Analysis.Main, german.Input.Choice, deutschLang, GermanFormat);
    // The German table changes its caption number and interval heading as well as its numbers.
    EXPECT_EQ(deutsch.Number, "Tabelle 1");
    EXPECT_EQ(deutsch.Columns[4], "95%-KI");
    // The German bounds are separated by a semicolon, since German numbers use the comma as the
    // decimal mark (0,667 in the report tests).
    EXPECT_NE(deutsch.Rows[4][4].find("; "), std::string::npos);
}

// With one rater no ICC is defined, so every column from index 3 on shows an em dash in place of a
// number, while row[0] keeps the form's name for the failure message. The statistics come straight
// from the filled table, without DoCalculation.
TEST(ICCReportDocumentTest, ApaTableMarksWhatTheDesignCannotGive)
{
    TICCCalculation table;
    FillTable(table, {{5, 6, 7, 4}}, 4); // one rater
    const TApaTable apa =
        BuildICCApaTable(ComputeICCStatistics(table), DefaultFormChoice(TICCFormKind::fk_ICCA1),
                         defaultLang, EnglishFormat);
    for (const std::vector<std::string> &row : apa.Rows) {
        for (std::size_t c = 3; c < row.size(); ++c)
            EXPECT_EQ(row[c], "\u2014") << row[0];
    }
}
