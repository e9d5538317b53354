/*
 * Tests the text of the methods paragraph and the pieces it is built from. Each check fills a
 * calculation table column by column, one column per rater, and turns it into statistics
 * (ComputeICCStatistics) or an analysis (ComputeICCAnalysis). BuildMethodsParagraph then gets
 * those results with a form choice, a language and a number format, and the text is checked word
 * for word against figures from R. A regex helper reads the figures back out of every paragraph
 * and compares them with the rows BuildICCDetails gives, so the paragraph and the details table
 * must agree. Separate tests cover the data sentence, the form guide, form-name parsing and APA
 * number formatting, including its independence from the C locale.
 */
#include "ICCMethods.h"
#include "ICCDetails.h"
#include "RaterixConfig.h"
#include "TestSupport.h"

#include <clocale>
#include <cmath>
#include <regex>
#include <string>

namespace {

// Columns (raters) of Shrout and Fleiss (1979), 6 codings by 4 raters.
const std::vector<std::vector<double>> ShroutFleiss{
    {9, 6, 8, 7, 10, 6}, {2, 1, 4, 1, 5, 2}, {5, 3, 6, 2, 6, 4}, {8, 2, 8, 6, 9, 7}};

// The same with one missing score, a coding more and a rater without any score.
const std::vector<std::vector<double>> Incomplete{
    {9, 6, 8, 7, 10, 6, 3},
    {2, 1, 4, 1, 5, 2, Empty},
    {5, 3, 6, 2, 6, 4, 4},
    {8, 2, 8, 6, 9, 7, 5},
    {Empty, Empty, Empty, Empty, Empty, Empty, Empty}};

// The number of codings is taken from the first column, so Incomplete gives 7. columns must not be
// empty, since front() is read.
TICCStatistics Statistics(const std::vector<std::vector<double>> &columns)
{
    TICCCalculation table;
    FillTable(table, columns, static_cast<int32_t>(columns.front().size()));
    return ComputeICCStatistics(table);
}

// The checked rounding: 0.2898 gives .29, F 11.027 gives 11.03, and p 0.000135, being below .001,
// is written as "p < .001".
TEST(ICCMethodsTest, ShroutFleissParagraphInEnglish)
{
    // Figures checked with R psych::ICC: ICC2 0.2898, F 11.027 on 5 and 15 df, p 0.000135; the
    // interval 0.0286 to 0.7589 with tests/engine/reference/ModifiedLargeSample.R.
    EXPECT_EQ(BuildMethodsParagraph(Statistics(ShroutFleiss),
                                    DefaultFormChoice(TICCFormKind::fk_ICCA1), defaultLang,
                                    EnglishFormat),
              "Inter-rater reliability was assessed with a two-way random-effects, "
              "absolute-agreement, single-rater intraclass correlation, ICC(A,1) (McGraw & Wong, "
              "1996), computed with Raterix " RATERIX_VERSION_SHORT
              " for 6 codings rated by 4 raters. ICC(A,1) = .29, 95% CI [.03, .76] (modified "
              "large-sample method; Cappelleri & Ting, 2003), F(5, 15) = 11.03, p < .001, "
              "indicating poor to good reliability (Koo & Li, 2016).");
}

// The answers {true, false, true, false} lead to ICC(C,k) under the two-way mixed model, as the
// guide cases below confirm. German format writes ",91", separates the interval bounds with "; "
// and labels it "95%-KI".
TEST(ICCMethodsTest, ShroutFleissParagraphInGermanWithDecimalComma)
{
    // ICC3k = 0.9093, CI 0.6757 to 0.9859 (psych::ICC).
    EXPECT_EQ(BuildMethodsParagraph(Statistics(ShroutFleiss),
                                    GuideFormChoice({true, false, true, false}), deutschLang,
                                    GermanFormat),
              "Die Interrater-Reliabilität wurde mit einer Intraklassenkorrelation bestimmt "
              "(zweifaktorielles gemischtes Modell, Konsistenz, Mittelwert der Rater), ICC(C,k) "
              "(McGraw & Wong, 1996), berechnet mit Raterix " RATERIX_VERSION_SHORT
              " für 6 Kodierungen, bewertet von 4 Ratern. ICC(C,k) = ,91, 95%-KI [,68; ,99], "
              "F(5, 15) = 11,03, p < ,001; das spricht für eine mäßige bis ausgezeichnete "
              "Reliabilität (Koo & Li, 2016).");
}

// The lower bound -0.1329 keeps its minus sign ("-.13"). p = 0.165 is not below .001, so it is
// written with "=" and three decimals.
TEST(ICCMethodsTest, OneWayFormWithALargerPAndAnIntervalBelowZero)
{
    // ICC1 = 0.1657, CI -0.1329 to 0.7226, F(5, 18) = 1.79, p = 0.165 (psych::ICC).
    const std::string text =
        BuildMethodsParagraph(Statistics(ShroutFleiss), DefaultFormChoice(TICCFormKind::fk_ICC1),
                              defaultLang, EnglishFormat);
    EXPECT_NE(text.find("one-way random-effects, absolute-agreement, single-rater"),
              std::string::npos);
    EXPECT_NE(text.find("ICC(1) = .17, 95% CI [-.13, .72], F(5, 18) = 1.79, p = .165, "
                        "indicating poor to moderate reliability"),
              std::string::npos)
        << text;
}

// Listwise deletion drops coding 7, where rater 2 has no score, and rater 5, who has no score at
// all. That leaves the same 6 by 4 table as ShroutFleiss, which is why the estimate is again .29.
TEST(ICCMethodsTest, IncompleteTableNamesWhatWasSetAside)
{
    const TICCStatistics statistics = Statistics(Incomplete);
    const std::string english = BuildMethodsParagraph(
        statistics, DefaultFormChoice(TICCFormKind::fk_ICCA1), defaultLang, EnglishFormat);
    EXPECT_NE(english.find("for 6 codings rated by 4 raters. Of 7 codings, 1 with a missing score "
                           "was set aside (listwise deletion). Rater 5 gave no score and was "
                           "left out. ICC(A,1) = .29"),
              std::string::npos)
        << english;
    const std::string german = BuildMethodsParagraph(
        statistics, DefaultFormChoice(TICCFormKind::fk_ICCA1), deutschLang, GermanFormat);
    EXPECT_NE(german.find("Von 7 Kodierungen wurde 1 mit einem fehlenden Wert ausgeschlossen "
                          "(listenweiser Fallausschluss). Rater 5 hat keinen Wert vergeben"),
              std::string::npos)
        << german;
}

// In these cases the TMethodsData fields line up with the sentences as follows: codings and raters
// used, codings in all, codings set aside, raters left out, whether REML was used, scores present
// and scores missing.
TEST(ICCMethodsTest, DataSentenceNamesTheMethodAndWhatWasSetAside)
{
    struct TCase
    {
        TMethodsData Data;
        const char *English;
        const char *German;
    };
    // The first case sets nothing aside and uses no REML, so its sentence is empty. Under REML the
    // wording changes from "with a missing score" to "without any score". Singular and plural
    // follow the counts, for example 28 cells with 27 present, so "1 score was missing".
    const TCase cases[] = {
        {{6, 4, 6, 0, {}, false, 24, 0}, "", ""},
        {{5, 3, 8, 3, {2, 4}, false, 0, 0},
         "Of 8 codings, 3 with a missing score were set aside (listwise deletion). Raters 2, 4 "
         "gave no scores and were left out.",
         "Von 8 Kodierungen wurden 3 mit einem fehlenden Wert ausgeschlossen (listenweiser "
         "Fallausschluss). Die Rater 2, 4 haben keine Werte vergeben und wurden ausgeschlossen."},
        {{7, 4, 7, 0, {}, true, 27, 1},
         "Variance components were estimated by restricted maximum likelihood (REML) from the 27 "
         "scores present; 1 score was missing.",
         "Die Varianzkomponenten wurden mit Restricted Maximum Likelihood (REML) aus den 27 "
         "vorhandenen Werten geschätzt; 1 Wert fehlte."},
        {{7, 4, 9, 2, {}, true, 25, 3},
         "Variance components were estimated by restricted maximum likelihood (REML) from the 25 "
         "scores present; 3 scores were missing. Of 9 codings, 2 without any score were set "
         "aside.",
         "Die Varianzkomponenten wurden mit Restricted Maximum Likelihood (REML) aus den 25 "
         "vorhandenen Werten geschätzt; 3 Werte fehlten. Von 9 Kodierungen wurden 2 ohne jeden "
         "Wert ausgeschlossen."},
        {{30, 4, 31, 1, {}, true, 118, 2},
         "Variance components were estimated by restricted maximum likelihood (REML) from the 118 "
         "scores present; 2 scores were missing. Of 31 codings, 1 without any score was set "
         "aside.",
         "Die Varianzkomponenten wurden mit Restricted Maximum Likelihood (REML) aus den 118 "
         "vorhandenen Werten geschätzt; 2 Werte fehlten. Von 31 Kodierungen wurde 1 ohne jeden "
         "Wert ausgeschlossen."},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(MethodsDataSentence(c.Data, defaultLang), c.English);
        EXPECT_EQ(MethodsDataSentence(c.Data, deutschLang), c.German);
    }
    // The counts of the sentence before the figures come from the data, not the statistics.
    const std::string text = BuildMethodsParagraph(Statistics(ShroutFleiss), cases[2].Data,
                                                   DefaultFormChoice(TICCFormKind::fk_ICCA1),
                                                   defaultLang, EnglishFormat);
    // cases[2].Data says 7 codings while the ShroutFleiss statistics have 6. Finding 7 shows the
    // data's counts win.
    EXPECT_NE(text.find("for 7 codings rated by 4 raters. Variance components"), std::string::npos)
        << text;
    // One of each takes the singular.
    TMethodsData one = cases[0].Data;
    one.Codings = 1;
    one.Raters = 1;
    for (const auto &[language, expected] :
         {std::pair{defaultLang, "for 1 coding rated by 1 rater."},
          std::pair{deutschLang, "für 1 Kodierung, bewertet von 1 Rater."}}) {
        // EnglishFormat is passed for both languages because only words are checked here, not
        // numbers.
        const std::string singular = BuildMethodsParagraph(
            Statistics(ShroutFleiss), one, DefaultFormChoice(TICCFormKind::fk_ICCA1), language,
            EnglishFormat);
        EXPECT_NE(singular.find(expected), std::string::npos) << singular;
    }
}

TEST(ICCMethodsTest, UndefinedEstimateNamesItsReason)
{
    // Only the first of the two raters has scores, so the estimate is undefined. The paragraph
    // then states the reason and gives no "indicating" interpretation.
    const std::string text = BuildMethodsParagraph(Statistics({{1, 2, 3}, {Empty, Empty, Empty}}),
                                                   DefaultFormChoice(TICCFormKind::fk_ICCA1),
                                                   defaultLang, EnglishFormat);
    EXPECT_NE(text.find("ICC(A,1) is undefined: fewer than 2 raters with scores."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("indicating"), std::string::npos);
}

// Reads an APA number back, its leading zero restored.
double ReadApa(std::string text, const TNumberFormat &format)
{
    // APA text drops the zero before the separator. The sign is taken off and the zero put back,
    // so "-,13" becomes "0,13" and is negated after reading.
    const bool negative = text.starts_with("-");
    if (negative)
        text.erase(0, 1);
    if (text.starts_with(format.DecimalSeparator))
        text = "0" + text;
    const TNumberRead read = ReadNumber(text, format);
    EXPECT_EQ(read.Status, TNumberReadStatus::nr_Number) << text;
    return negative ? -read.Value : read.Value;
}

double DetailsNumber(const std::string &cell, const TNumberFormat &format)
{
    // Reads a details cell with the same decimal separator; the test fails if the cell is not a
    // number.
    const TNumberRead read = ReadNumber(cell, format);
    EXPECT_EQ(read.Status, TNumberReadStatus::nr_Number) << cell;
    return read.Value;
}

// Every figure of the form's paragraph agrees with the first details row of that form, to the
// rounding of the two (two decimals against three).
void ExpectParagraphFiguresInDetails(const std::string &text, TICCFormKind kind,
                                     const TDetailsTable &details, const TNumberFormat &format)
{
    const std::string name = ICCFormName(kind);
    // The point must be escaped in the regex, while a comma can stand as it is.
    const std::string d = format.DecimalSeparator == "," ? "," : "\\.";
    // Allows a missing integer part, so both ".29" and "11,03" match.
    const std::string num = "(-?[0-9]*" + d + "[0-9]+)";
    // The German interval separates its bounds with "; ", the English one with ", ".
    const std::string list = format.DecimalSeparator == "," ? "; " : ", ";
    // Escapes the parentheses of names such as "ICC(A,1)" so they match literally.
    const std::string quoted = std::regex_replace(name, std::regex("[()]"), "\\$&");
    // The groups are: 1 the estimate, 2 and 3 the interval bounds, 4 and 5 the two df, 6 F. The
    // optional group skips a cited interval method such as "(modified large-sample method; ...)".
    const std::regex figures(quoted + " = " + num + ", 95%[^[]*\\[" + num + list + num +
                             "\\](?: \\([^)]*\\))?, F\\(([0-9]+), ([0-9]+)\\) = " + num);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, figures)) << text;
    // Takes the first row that has at least 9 cells and names this form.
    const auto row = std::find_if(details.begin(), details.end(), [&](const auto &r) {
        return r.size() >= 9 && r.front() == name;
    });
    ASSERT_NE(row, details.end());
    // Maps groups 1 to 6 onto details columns: estimate 2, bounds 3 and 4, df 6 and 7, F 5.
    const int columnsOfRow[] = {2, 3, 4, 6, 7, 5};
    for (int g = 1; g <= 6; ++g) {
        const double paragraph = ReadApa(match[g].str(), format);
        const double table = DetailsNumber((*row)[columnsOfRow[g - 1]], format);
        // 0.0051 is just over the 0.005 by which rounding to two decimals can move a figure.
        EXPECT_NEAR(paragraph, table, 0.0051) << name << " figure " << g;
    }
}

const std::pair<TSelectedLang, const TNumberFormat *> Languages[] = {{defaultLang, &EnglishFormat},
                                                                     {deutschLang, &GermanFormat}};

TEST(ICCMethodsTest, ParagraphFiguresEqualTheDetails)
{
    // Runs the complete table and the one with missing scores, in both languages, for every form.
    for (const auto *columns : {&ShroutFleiss, &Incomplete}) {
        const TICCStatistics statistics = Statistics(*columns);
        for (const auto &[language, format] : Languages) {
            const TDetailsTable details = BuildICCDetails(statistics, language, *format);
            for (TICCFormKind kind : ICCFormKinds)
                ExpectParagraphFiguresInDetails(
                    BuildMethodsParagraph(statistics, DefaultFormChoice(kind), language, *format),
                    kind, details, *format);
        }
    }
}

// With a score missing the details show REML first; the paragraph reports those figures.
TEST(ICCMethodsTest, AnalysisParagraphFiguresEqualTheRemlDetails)
{
    TICCCalculation table;
    FillTable(table, Incomplete, 7);
    const TICCAnalysis analysis = ComputeICCAnalysis(table);
    // With a score missing, the analysis uses REML rather than listwise ANOVA; the checks below
    // depend on this.
    ASSERT_EQ(analysis.Method, TICCMethod::im_Reml);
    for (const auto &[language, format] : Languages) {
        const TDetailsTable details = BuildICCDetails(analysis, language, *format);
        for (TICCFormKind kind : ICCFormKinds) {
            const std::string text =
                BuildMethodsParagraph(analysis, DefaultFormChoice(kind), language, *format);
            ExpectParagraphFiguresInDetails(text, kind, details, *format);
            // A REML paragraph names REML and never mentions listwise deletion.
            EXPECT_NE(text.find("(REML)"), std::string::npos) << text;
            EXPECT_EQ(text.find(language == deutschLang ? "listenweise" : "listwise"),
                      std::string::npos)
                << text;
        }
    }
    // lmer (REML, bobyqa) on the 27 scores: codings 2.637007, raters 4.505083, error 1.402398;
    // psych::ICC(missing = FALSE, lmer = TRUE): ICC2 0.3086, F 8.52 on 6 and 18 df, p 0.000178,
    // where the error df here are those of the scores present, 27 - 7 - 4 + 1 = 17;
    // the interval on the mean squares these imply, 0.0333 to 0.7397, with
    // tests/engine/reference/ModifiedLargeSample.R.
    EXPECT_EQ(BuildMethodsParagraph(analysis, DefaultFormChoice(TICCFormKind::fk_ICCA1),
                                    defaultLang, EnglishFormat),
              "Inter-rater reliability was assessed with a two-way random-effects, "
              "absolute-agreement, single-rater intraclass correlation, ICC(A,1) (McGraw & Wong, "
              "1996), computed with Raterix " RATERIX_VERSION_SHORT
              " for 7 codings rated by 4 raters. Variance components were estimated by restricted "
              "maximum likelihood (REML) from the 27 scores present; 1 score was missing. Rater 5 "
              "gave no score and was left out. ICC(A,1) = .31, 95% CI [.03, .74] (modified "
              "large-sample method; Cappelleri & Ting, 2003), F(6, 17) = 8.52, p < .001, "
              "indicating poor to moderate reliability (Koo & Li, 2016). The "
              "confidence interval and the F test are approximate, from the mean squares the "
              "variance components imply.");
    const std::string german = BuildMethodsParagraph(
        analysis, DefaultFormChoice(TICCFormKind::fk_ICCA1), deutschLang, GermanFormat);
    EXPECT_NE(german.find("für 7 Kodierungen, bewertet von 4 Ratern. Die Varianzkomponenten "
                          "wurden mit Restricted Maximum Likelihood (REML) aus den 27 vorhandenen "
                          "Werten geschätzt; 1 Wert fehlte. Rater 5 hat keinen Wert vergeben"),
              std::string::npos)
        << german;
    EXPECT_NE(german.find("ICC(A,1) = ,31, 95%-KI [,03; ,74] (modifiziertes Large-Sample-"
                          "Verfahren; Cappelleri & Ting, 2003), F(6, 17) = 8,52"),
              std::string::npos)
        << german;
    // The German paragraph ends with the same note as the English one: the interval and the F test
    // are only approximate.
    EXPECT_TRUE(german.ends_with(" Konfidenzintervall und F-Test sind Näherungen aus den "
                                 "mittleren Quadraten, die aus den Varianzkomponenten folgen."))
        << german;
}

// A complete table keeps the ANOVA's paragraph word for word.
TEST(ICCMethodsTest, AnalysisOfACompleteTableGivesTheAnovaParagraph)
{
    TICCCalculation table;
    FillTable(table, ShroutFleiss, 6);
    // A complete table must give, word for word, the same paragraph as the plain ANOVA statistics.
    const TICCAnalysis analysis = ComputeICCAnalysis(table);
    for (const auto &[language, format] : Languages)
        EXPECT_EQ(BuildMethodsParagraph(analysis, DefaultFormChoice(TICCFormKind::fk_ICCA1),
                                        language, *format),
                  BuildMethodsParagraph(Statistics(ShroutFleiss),
                                        DefaultFormChoice(TICCFormKind::fk_ICCA1), language,
                                        *format));
}

TEST(ICCMethodsTest, GuideLeadsEveryAnswerToItsForm)
{
    struct TCase
    {
        TFormGuideAnswers Answers;
        TICCFormChoice Choice;
    };
    using K = TICCFormKind;
    using M = TICCModel;
    // Going by these cases: the first answer picks two-way (true) or one-way, the second random or
    // mixed, the third k raters or a single one, and the fourth absolute agreement or consistency.
    // In the one-way cases the form depends only on the third answer.
    const TCase cases[] = {
        {{false, true, false, true}, {K::fk_ICC1, M::im_OneWayRandom}},
        {{false, false, true, false}, {K::fk_ICCk, M::im_OneWayRandom}},
        {{true, true, false, true}, {K::fk_ICCA1, M::im_TwoWayRandom}},
        {{true, true, true, true}, {K::fk_ICCAk, M::im_TwoWayRandom}},
        {{true, false, false, true}, {K::fk_ICCA1, M::im_TwoWayMixed}},
        {{true, true, false, false}, {K::fk_ICCC1, M::im_TwoWayRandom}},
        {{true, false, true, false}, {K::fk_ICCCk, M::im_TwoWayMixed}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(GuideFormChoice(c.Answers), c.Choice) << ICCFormName(c.Choice.Form);
    // Empty answers give the default ICC(A,1).
    EXPECT_EQ(GuideFormChoice({}), DefaultFormChoice(K::fk_ICCA1));
}

TEST(ICCMethodsTest, FormNamesParseInBothSpellings)
{
    EXPECT_EQ(ParseICCFormName("1"), TICCFormKind::fk_ICC1);
    EXPECT_EQ(ParseICCFormName("k"), TICCFormKind::fk_ICCk);
    EXPECT_EQ(ParseICCFormName("A,k"), TICCFormKind::fk_ICCAk);
    EXPECT_EQ(ParseICCFormName("ICC(C,1)"), TICCFormKind::fk_ICCC1);
    // Rejected: the empty string, a missing second part, lower case, a count other than 1 or k, an
    // unclosed parenthesis and a space after the comma.
    for (const char *bad : {"", "A", "a,1", "C,2", "ICC(A,1", "A, 1"})
        EXPECT_FALSE(ParseICCFormName(bad).has_value()) << bad;
}

TEST(ICCMethodsTest, ApaNumbersDropTheLeadingZeroOnlyWhereBoundedByOne)
{
    struct TCase
    {
        double Value;
        int Decimals;
        bool Bounded;
        const char *English;
        const char *German;
    };
    // Bounded values drop the leading zero. -0.004 rounds to zero and loses its sign (".00"). 1.0
    // has no zero to drop. An unbounded 0.5 keeps "0.50". Grouping of thousands uses the other
    // separator of each format.
    const TCase cases[] = {{0.2898, 2, true, ".29", ",29"},
                           {-0.1329, 2, true, "-.13", "-,13"},
                           {-0.004, 2, true, ".00", ",00"},
                           {1.0, 2, true, "1.00", "1,00"},
                           {11.0273, 2, false, "11.03", "11,03"},
                           {0.5, 2, false, "0.50", "0,50"},
                           {12345.678, 2, false, "12,345.68", "12.345,68"}};
    for (const TCase &c : cases) {
        EXPECT_EQ(ApaNumber(c.Value, c.Decimals, c.Bounded, EnglishFormat), c.English);
        EXPECT_EQ(ApaNumber(c.Value, c.Decimals, c.Bounded, GermanFormat), c.German);
    }
    // p below .001 is written as a bound; any other p is written with three decimals and no
    // leading zero.
    EXPECT_EQ(ApaP(0.000135, EnglishFormat), "p < .001");
    EXPECT_EQ(ApaP(0.0164, EnglishFormat), "p = .016");
    EXPECT_EQ(ApaP(0.5, GermanFormat), "p = ,500");
}

// The window runs under the user's C locale; a German one must not turn the point into a comma.
TEST(ICCMethodsTest, ApaNumbersIgnoreTheCLocale)
{
    // The locale name is copied into a string before setlocale is called again, and the locale is
    // put back before the checks so later tests run under the original one.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    const std::string english = ApaNumber(0.3086, 2, true, EnglishFormat);
    const std::string german = ApaNumber(8.5214, 2, false, GermanFormat);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(english, ".31");
    EXPECT_EQ(german, "8,52");
}

} // namespace
