/*
 * Checks how BuildICCDetails turns computed statistics or a full analysis into rows of text cells,
 * in English and German and with point or comma: the interpretation bands and their wording, the
 * row for each ICC form, notices about codings and raters left out, the REML-first layout of an
 * incomplete table, the reasons shown for undefined figures, and the tab and plain-text outputs.
 * Compute and Analyse fill a TICCCalculation from row-major data, one row per coding, and differ
 * only in returning ComputeICCStatistics or ComputeICCAnalysis.
 */
#include "ICCDetails.h"
#include "TestSupport.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TRows = std::vector<std::vector<double>>;
// M marks a missing score in the row tables below.
constexpr double M = Empty;
const TNumberFormat &English = EnglishFormat;
const TNumberFormat &German = GermanFormat;

// Six codings by four raters, the table whose figures the form rows below are checked against.
const TRows ShroutFleiss{{9, 2, 5, 8}, {6, 1, 3, 2},  {8, 4, 6, 8},
                         {7, 1, 2, 6}, {10, 5, 6, 9}, {6, 2, 4, 7}};

TICCStatistics Compute(const TRows &rows)
{
    TICCCalculation table;
    // Rows are codings and each row's cells are raters, so the first row's width sets the rater
    // count; rows must not be empty, since front() is called on them.
    table.InitTable(static_cast<int32_t>(rows.front().size()), static_cast<int32_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t r = 0; r < rows[i].size(); ++r)
            table.SetEventData(static_cast<int32_t>(r), static_cast<int32_t>(i), rows[i][r]);
    }
    return ComputeICCStatistics(table);
}

TDetailsRow RowStartingWith(const TDetailsTable &table, const std::string &first)
{
    // Returns a copy of the first row whose first cell equals first, or an empty row, so .at() on
    // a row that was not found throws instead of reading past the end.
    const auto row = std::find_if(table.begin(), table.end(), [&first](const TDetailsRow &r) {
        return !r.empty() && r.front() == first;
    });
    return row == table.end() ? TDetailsRow{} : *row;
}

bool HasLine(const TDetailsTable &table, const std::string &line)
{
    // Matches only a row that holds exactly this one cell.
    return std::find(table.begin(), table.end(), TDetailsRow{line}) != table.end();
}

TICCForm FormWith(double estimate, double lower, double upper)
{
    return {TICCValue::Of(estimate), TICCValue::Of(lower), TICCValue::Of(upper), {}};
}

TEST(ICCDetailsTest, KooLiBandsChangeAtTheirEdges)
{
    // Each lower edge belongs to the band above it: 0.5, 0.75 and 0.9 open moderate, good and
    // excellent, values just below stay in the band beneath, and negative ICCs count as poor.
    const std::pair<double, TKooLiBand> cases[] = {
        {-0.3, TKooLiBand::kb_Poor},     {0.4999999, TKooLiBand::kb_Poor},
        {0.5, TKooLiBand::kb_Moderate},  {0.7499999, TKooLiBand::kb_Moderate},
        {0.75, TKooLiBand::kb_Good},     {0.8999999, TKooLiBand::kb_Good},
        {0.9, TKooLiBand::kb_Excellent}, {1.0, TKooLiBand::kb_Excellent}};
    for (const auto &[icc, band] : cases)
        EXPECT_EQ(KooLiBand(icc), band) << icc;
}

TEST(ICCDetailsTest, InterpretationNamesTheBandsOfEstimateAndBounds)
{
    const TICCForm form = FormWith(0.6, 0.2, 0.8);
    // Estimate 0.6 is moderate and the bounds 0.2 and 0.8 are poor and good; German writes the
    // level 0.975 as 97,5.
    EXPECT_EQ(InterpretationText(form, 0.95, defaultLang, English),
              "moderate; 95% CI from poor to good");
    EXPECT_EQ(InterpretationText(form, 0.95, deutschLang, German),
              "mäßig; 95%-KI von schlecht bis gut");
    EXPECT_EQ(InterpretationText(form, 0.975, deutschLang, German),
              "mäßig; 97,5%-KI von schlecht bis gut");
    TICCForm noBounds = form;
    noBounds.Upper = TICCValue::Undefined(TICCUndefinedReason::ur_NoQuantile);
    // With the upper bound undefined, the interval part is dropped and only the estimate's band is
    // left.
    EXPECT_EQ(InterpretationText(noBounds, 0.95, defaultLang, English), "moderate");
    // Both bounds in one band name it once.
    const TICCForm narrow = FormWith(0.3, 0.1, 0.45);
    EXPECT_EQ(InterpretationText(narrow, 0.95, defaultLang, English), "poor; 95% CI poor");
    EXPECT_EQ(InterpretationText(narrow, 0.95, deutschLang, German), "schlecht; 95%-KI schlecht");
    TICCForm undefined = form;
    undefined.Estimate = TICCValue::Undefined(TICCUndefinedReason::ur_TooFewCodings);
    // An undefined estimate gives no interpretation at all.
    EXPECT_EQ(InterpretationText(undefined, 0.95, defaultLang, English), "");
}

TEST(ICCDetailsTest, FormRowsInBothLanguages)
{
    // Six codings give 5 df for the codings and (6−1)·(4−1) = 15 for error; the one-way ICC(1) row
    // has 6·(4−1) = 18.
    const TICCStatistics s = Compute(ShroutFleiss);
    EXPECT_EQ(RowStartingWith(BuildICCDetails(s, defaultLang, English), "ICC(C,1)"),
              (TDetailsRow{"ICC(C,1)", "consistency, single", "0.715", "0.342", "0.946", "11.027",
                           "5", "15", "< 0.001", "moderate; 95% CI from poor to excellent"}));
    const TDetailsTable german = BuildICCDetails(s, deutschLang, German);
    EXPECT_EQ(RowStartingWith(german, "ICC(1)"),
              (TDetailsRow{"ICC(1)", "einfaktoriell, einzeln", "0,166", "-0,133", "0,723", "1,795",
                           "5", "18", "0,165", "schlecht; 95%-KI von schlecht bis mäßig"}));
    // The error row holds sum of squares, df and mean square: 15.292/15 = 1.019.
    EXPECT_EQ(RowStartingWith(german, "Fehler"), (TDetailsRow{"Fehler", "15,292", "15", "1,019"}));
    EXPECT_EQ(RowStartingWith(german, "ICC(A,1)").at(1), "absolute Übereinstimmung, einzeln");
    // NULLLang gives the English wording.
    EXPECT_EQ(RowStartingWith(BuildICCDetails(s, NULLLang, English), "ICC(A,1)").at(1),
              "absolute agreement, single");
}

TEST(ICCDetailsTest, NoticesNameLeftOutCodingsAndEmptyRaters)
{
    // The third column is empty in every row, and the notice names it as rater 3; the fourth row
    // lacks one more score, so 1 of 5 codings is left out.
    const TICCStatistics s = Compute(
        {{9, 2, M, 5, 8}, {6, 1, M, 3, 2}, {8, 4, M, 6, 8}, {7, M, M, 2, 6}, {10, 5, M, 6, 9}});
    EXPECT_TRUE(HasLine(BuildICCDetails(s, defaultLang, English),
                        "Note: 1 of 5 codings left out because of a missing score."));
    EXPECT_TRUE(HasLine(BuildICCDetails(s, defaultLang, English),
                        "Note: raters without any score left out: 3. The ICC report sets them "
                        "aside as well."));
    EXPECT_TRUE(HasLine(BuildICCDetails(s, deutschLang, German),
                        "Hinweis: 1 von 5 Kodierungen wegen eines fehlenden Werts weggelassen."));

    // A complete table produces no notice line.
    const TDetailsTable complete = BuildICCDetails(Compute(ShroutFleiss), defaultLang, English);
    EXPECT_FALSE(std::any_of(complete.begin(), complete.end(), [](const TDetailsRow &row) {
        return !row.empty() && row.front().starts_with("Note:");
    }));
}

TICCAnalysis Analyse(const TRows &rows)
{
    TICCCalculation table;
    table.InitTable(static_cast<int32_t>(rows.front().size()), static_cast<int32_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t r = 0; r < rows[i].size(); ++r)
            table.SetEventData(static_cast<int32_t>(r), static_cast<int32_t>(i), rows[i][r]);
    }
    return ComputeICCAnalysis(table);
}

// A prefix that is not found maps to table.size(), which the callers' bound check catches.
std::vector<size_t> Indices(const TDetailsTable &table, const std::vector<std::string> &starts)
{
    std::vector<size_t> found;
    for (const std::string &start : starts) {
        const auto row = std::find_if(table.begin(), table.end(), [&start](const TDetailsRow &r) {
            return !r.empty() && r.front().starts_with(start);
        });
        found.push_back(static_cast<size_t>(row - table.begin()));
    }
    return found;
}

TEST(ICCDetailsTest, RemlComesFirstAndTheListwiseAnovaFollowsForComparison)
{
    // Shrout & Fleiss with an empty first coding, an empty rater 3 and one score missing.
    const TICCAnalysis analysis = Analyse({{M, M, M, M, M},
                                           {9, 2, M, 5, 8},
                                           {6, 1, M, 3, 2},
                                           {8, 4, M, 6, 8},
                                           {7, M, M, 2, 6},
                                           {10, 5, M, 6, 9},
                                           {6, 2, M, 4, 7}});
    const TDetailsTable english = BuildICCDetails(analysis, defaultLang, English);
    // 7 codings by 5 raters, less the empty first coding and the empty rater 3, leave 6·4 = 24
    // cells; one of them is missing, so 23 scores, and the listwise ANOVA also drops that coding,
    // leaving n' = 5.
    const std::vector<size_t> order = Indices(
        english,
        {"REML estimation from all 23 scores (1 of 24 missing): raters k' = 4, codings "
         "n' = 6; confidence level 95%",
         "Variance component", "ICC(A,1)", "Approximate:", "Raters needed (the smallest",
         "Note: set aside without any score: codings 1; raters 3", "For comparison, the listwise",
         "Complete data: raters k' = 4, codings n' = 5", "Source"});
    // Sorted positions prove the blocks come in this order, and since a missing prefix maps to
    // size(), a last position below size proves every prefix was found.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_LT(order.back(), english.size());
    const TDetailsRow total = RowStartingWith(english, "Total");
    ASSERT_EQ(total.size(), 3u);
    EXPECT_EQ(total[2], "1.000");

    const TDetailsTable german = BuildICCDetails(analysis, deutschLang, German);
    EXPECT_LT(Indices(german, {"REML-Schätzung aus allen 23 Werten (1 von 24 fehlen)"}).front(),
              german.size());
    EXPECT_TRUE(HasLine(german, "Hinweis: ohne jeden Wert ausgelassen: Kodierungen 1; Rater 3"));
}

TEST(ICCDetailsTest, AnalysisOfACompleteTableShowsWhatTheStatisticsShow)
{
    const TICCAnalysis analysis = Analyse(ShroutFleiss);
    // A complete table takes the ANOVA path with no listwise comparison, so its details equal
    // those built from the statistics alone.
    EXPECT_EQ(analysis.Method, TICCMethod::im_Anova);
    EXPECT_FALSE(analysis.Listwise.has_value());
    EXPECT_EQ(BuildICCDetails(analysis, defaultLang, English),
              BuildICCDetails(Compute(ShroutFleiss), defaultLang, English));
    // The error component equals the error mean square 15.2916…/15, shown as 1.019 in the German
    // row above.
    EXPECT_TRUE(NearRelative(15.291666666666667 / 15, analysis.Components.Error, 1e-12));
}

std::string Lower(std::string text)
{
    // Each char goes through unsigned char first, because std::tolower on a negative char, such as
    // a UTF-8 byte of ä, is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(ICCDetailsTest, UndefinedFiguresShowTheirReasonAndNeverNaNOrInfinity)
{
    const TRows tables[] = {{{M, M}, {M, M}},
                            {{1, 2, 3}, {4, M, 5}},
                            {{4, 4}, {4, 4}},
                            {{1, 2}, {2, 3}, {3, 4}},
                            {{1, 3, 5}, {2, 4, 3}, {3, 2, 4}},
                            {{1e200, -1e200}, {-1e200, 1e200}}};
    for (const TRows &rows : tables) {
        const TICCStatistics s = Compute(rows);
        for (TSelectedLang language : {defaultLang, deutschLang}) {
            const TDetailsTable table = BuildICCDetails(s, language, English);
            for (const TDetailsRow &row : table) {
                for (const std::string &cell : row) {
                    // Each cell is split into words, and no word may spell NaN or infinity, in
                    // either language.
                    std::istringstream words(Lower(cell));
                    for (std::string word; words >> word;) {
                        for (const char *bad : {"nan", "-nan", "inf", "-inf", "infinity"})
                            EXPECT_NE(word, bad) << cell;
                    }
                }
            }
        }
    }
    const TDetailsTable empty = BuildICCDetails(Compute({{M, M}, {M, M}}), defaultLang, English);
    EXPECT_EQ(RowStartingWith(empty, "ICC(A,1)").at(2), "undefined: the table holds no scores");
    EXPECT_TRUE(HasLine(empty, "Analysis of variance: undefined: the table holds no scores"));
    const TDetailsTable exact =
        BuildICCDetails(Compute({{1, 2}, {2, 3}, {3, 4}}), deutschLang, German);
    // Rater 2 is rater 1 plus one, so MSE is 0; the fourth cell, the lower bound, shows the reason
    // in place of a number.
    EXPECT_EQ(RowStartingWith(exact, "ICC(C,1)").at(3),
              "nicht definiert: keine Fehlervarianz (MSE = 0)");
}

TEST(ICCDetailsTest, TabTextEndsEveryRowWithCrLf)
{
    // Cells are joined by tabs, and every row, the empty one too, ends in CR LF.
    EXPECT_EQ(DetailsAsTabText({{"a", "b"}, {}, {"c"}}), "a\tb\r\n\r\nc\r\n");

    const TDetailsTable table = BuildICCDetails(Compute(ShroutFleiss), defaultLang, English);
    const std::string text = DetailsAsTabText(table);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // A newline at position 0 would have no CR before it.
            ASSERT_GT(i, 0U);
            EXPECT_EQ(text[i - 1], '\r');
            ++lines;
        }
    }
    EXPECT_EQ(lines, table.size());
    EXPECT_NE(text.find("\r\nICC(A,k)\tabsolute agreement, average\t0.620\t0.105\t0.926\t"),
              std::string::npos);
    EXPECT_NE(text.find("\r\nICC(A,k)\t0.071\t0.927\r\n"), std::string::npos);
}

TEST(ICCDetailsTest, PlainTextAlignsEachBlockByCharacters)
{
    // Widths are found per block of lines, counted in characters, so ä counts as one; each column
    // but the last pads to its widest cell plus two spaces, and the one-cell prose line takes no
    // part in the widths.
    const TDetailsTable table{{"x", "1", "a"}, {"long", "22", "b"}, {"a line of prose"}, {},
                              {"ä", "3"},      {"ab", "4"}};
    EXPECT_EQ(DetailsAsPlainText(table), "x     1   a\n"
                                         "long  22  b\n"
                                         "a line of prose\n"
                                         "\n"
                                         "ä   3\n"
                                         "ab  4\n");
}

} // namespace
