/*
 * Runs the command-line tool on small tab-separated rating tables and checks the "details" text
 * and the "details" part of its JSON against known values. Text output is matched row by row:
 * Cells splits a line at runs of two or more blanks, and HasRow looks for a line whose cells equal
 * an expected list. ExpectSuccess wraps each successful run and also rejects printf-style
 * spellings of NaN or infinity. JSON numbers are compared with Near, where a NaN reference skips
 * the check. Degenerate tables must give nulls that each carry a reason, and the plain report and
 * JSON must fail with exit status 1 while stating that reason.
 */
#include "CaseName.h"
#include "CliFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Shrout & Fleiss (1979): 6 codings by 4 raters.
const std::string ShroutFleiss =
    "9\t2\t5\t8\n6\t1\t3\t2\n8\t4\t6\t8\n7\t1\t2\t6\n10\t5\t6\t9\n6\t2\t4\t7\n";
// Eight codings by four raters, laid out like ShroutFleiss with one coding per line and raters
// separated by tabs.
const std::string Wines = "1\t2\t0\t1\n1\t3\t3\t2\n3\t8\t1\t4\n6\t4\t3\t3\n"
                          "6\t5\t5\t6\n7\t5\t6\t2\n8\t7\t7\t9\n9\t9\t9\t8\n";
// Shrout & Fleiss with an empty second rater and the fourth coding missing a score, and the
// table that should be left of it.
const std::string WithGaps = "9\t\t2\t5\t8\n6\t\t1\t3\t2\n8\t\t4\t6\t8\n7\t\t1\t\t6\n"
                             "10\t\t5\t6\t9\n6\t\t2\t4\t7\n";
// WithGaps with its empty second column dropped and its fourth line removed. The fourth line loses
// a score because it reads 7, empty, 1, empty, 6. JSON from the two tables is compared below.
const std::string WithoutGaps = "9\t2\t5\t8\n6\t1\t3\t2\n8\t4\t6\t8\n10\t5\t6\t9\n6\t2\t4\t7\n";

// The table reaches the tool's standard input from a file, not a pipe. The environment defaults to
// EnglishC unless a case passes another.
TCliRun FromStdin(std::vector<std::string> args, const std::string &table,
                  std::vector<std::string> environment = EnglishC)
{
    return {std::move(args), std::move(environment), TStdinKind::sk_File, table};
}

// The cells of a line of aligned text, whose columns stand at least two blanks apart.
std::vector<std::string> Cells(const std::string &line)
{
    // Two blanks end a cell and a single blank stays inside one. For example, "ICC(1)  one-way,
    // single   0.166" gives {"ICC(1)", "one-way, single", "0.166"}. An empty line gives no cells,
    // and a line that starts with two blanks gives an empty first cell.
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t gap = line.find("  ", start);
        // For the last cell gap is npos, so the length gap - start is huge and substr takes the
        // rest of the line.
        cells.push_back(line.substr(start, gap - start));
        if (gap == std::string::npos)
            break;
        // Skips the whole run of blanks. With only trailing blanks left this returns npos, which
        // ends the loop without adding an empty cell.
        start = line.find_first_not_of(' ', gap);
    }
    return cells;
}

// Both the order and the number of cells must match. A line with an extra trailing column does not
// count, and a one-cell row only matches a line that contains no double blank.
bool HasRow(const std::string &text, const std::vector<std::string> &cells)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (Cells(line) == cells)
            return true;
    }
    return false;
}

// No cell of text and no JSON value spells a NaN or an infinity as printf would.
bool HoldsNoNonFinite(const std::string &text)
{
    // Each cell is compared whole against the words. The whole line is also searched for ":"
    // followed by a word, which catches JSON such as "p":nan even when the JSON line forms one
    // cell.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (const std::string &cell : Cells(line)) {
            for (const char *word : {"nan", "-nan", "inf", "-inf", "NaN", "Infinity"}) {
                if (cell == word || line.find(std::string(":") + word) != std::string::npos)
                    return false;
            }
        }
    }
    return true;
}

// Uses EXPECT rather than ASSERT, so a failed run is still returned and the caller can go on
// parsing it and report more failures.
TCliResult ExpectSuccess(const TCliResult &result)
{
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_TRUE(HoldsNoNonFinite(result.Out)) << result.Out;
    return result;
}

// Each entry of Rows is the full list of cells of one expected output line.
struct TTextCase
{
    const char *Name;
    TCliRun Run;
    std::vector<std::vector<std::string>> Rows;
};

// gtest calls this to print the parameter in failure messages instead of dumping raw bytes.
void PrintTo(const TTextCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TDetailsTextTest : public TCliTest, public ::testing::WithParamInterface<TTextCase>
{
};

TEST_P(TDetailsTextTest, ShowsRows)
{
    const TCliResult result = ExpectSuccess(Run(GetParam().Run));
    // The text output must end with a line break.
    EXPECT_TRUE(result.Out.ends_with("\n"));
    // On a miss, the first cell and the whole output are printed to show which row was absent.
    for (const auto &row : GetParam().Rows)
        EXPECT_TRUE(HasRow(result.Out, row)) << row.front() << "\n" << result.Out;
}

// The English case checks the ANOVA rows, three ICC rows, the McGraw & Wong interval rows and, in
// the last two rows, the A and C raters-needed estimate and lower bound that the JSON test also
// checks. The other cases check German text with decimal commas, a comma set by option, how the
// level changes the header, the notes for left-out data, and a table with no complete coding.
INSTANTIATE_TEST_SUITE_P(
    ShroutFleiss, TDetailsTextTest,
    ::testing::Values(
        TTextCase{"english",
                  FromStdin({"--format", "details"}, ShroutFleiss),
                  {{"Complete data: raters k' = 4, codings n' = 6; confidence level 95%"},
                   {"Codings", "56.208", "5", "11.242", "11.027", "< 0.001"},
                   {"Raters (rater bias)", "97.458", "3", "32.486", "31.866", "< 0.001"},
                   {"ICC(1)", "one-way, single", "0.166", "-0.133", "0.723", "1.795", "5", "18",
                    "0.165", "poor; 95% CI from poor to moderate"},
                   {"ICC(A,1)", "absolute agreement, single", "0.290", "0.029", "0.759", "11.027",
                    "5", "15", "< 0.001", "poor; 95% CI from poor to good"},
                   {"ICC(C,1)", "consistency, single", "0.715", "0.342", "0.946", "11.027", "5",
                    "15", "< 0.001", "moderate; 95% CI from poor to excellent"},
                   {"McGraw & Wong interval", "95% CI lower", "95% CI upper"},
                   {"ICC(A,1)", "0.019", "0.761"},
                   {"ICC(A,k)", "0.071", "0.927"},
                   {"ICC(A,1)", "10", "136"},
                   {"ICC(C,1)", "2", "8"}}},
        TTextCase{"german_locale",
                  FromStdin({"--format=details", "--lang=de"}, ShroutFleiss, GermanLocale),
                  {{"Vollständige Daten: Rater k' = 4, Kodierungen n' = 6; Konfidenzniveau 95%"},
                   {"ICC(C,1)", "Konsistenz, einzeln", "0,715", "0,342", "0,946", "11,027", "5",
                    "15", "< 0,001", "mäßig; 95%-KI von schlecht bis ausgezeichnet"},
                   {"Intervall nach McGraw & Wong", "95%-KI unten", "95%-KI oben"},
                   {"ICC(A,1)", "0,019", "0,761"}}},
        TTextCase{"separator_option",
                  FromStdin({"--format", "details", "--decimal-separator", ","}, ShroutFleiss),
                  {{"ICC(A,1)", "absolute agreement, single", "0,290", "0,029", "0,759", "11,027",
                    "5", "15", "< 0,001", "poor; 95% CI from poor to good"}}},
        TTextCase{"level_option",
                  FromStdin({"--format", "details", "--confidence", "0.9"}, ShroutFleiss),
                  {{"Complete data: raters k' = 4, codings n' = 6; confidence level 90%"},
                   {"Form", "Model", "ICC", "90% CI lower", "90% CI upper", "F", "df1", "df2", "p",
                    "Interpretation"}}},
        TTextCase{"left_out_data",
                  FromStdin({"--format", "details"}, WithGaps),
                  {{"Complete data: raters k' = 4, codings n' = 5; confidence level 95%"},
                   {"Note: 1 of 6 codings left out because of a missing score."},
                   {"Note: raters without any score left out: 2. The ICC report sets them "
                    "aside as well."}}},
        // The report's ICC is undefined here; the details say why instead of failing.
        TTextCase{"no_complete_coding",
                  FromStdin({"--format", "details"}, "1\t\n\t1\n"),
                  {{"Analysis of variance: undefined: fewer than 2 complete codings"},
                   {"Note: 2 of 2 codings left out because of a missing score."}}}),
    TCaseName());

constexpr double NotGiven = std::numeric_limits<double>::quiet_NaN();

// Reference values of one form; NotGiven where none is known.
struct TReference
{
    const char *Form;
    // The F test's statistic, degrees of freedom and p are stored per form, even where several
    // forms share them.
    double Value, Lower, Upper, F, Df1, Df2, P;
    // Defaults leave the McGraw & Wong bounds unchecked for forms that have none.
    double LowerMcGrawWong = NotGiven, UpperMcGrawWong = NotGiven;
};

// The tolerance is relative to the expected value. For example, 0.29 with 1e-6 allows a difference
// of up to 2.9e-7. A tolerance of 0, or an expected value of 0, demands exact equality, and a NaN
// expected value always passes.
bool Near(double actual, double expected, double tolerance)
{
    return std::isnan(expected) || std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

void ExpectForm(const QJsonObject &forms, const TReference &r)
{
    SCOPED_TRACE(r.Form);
    // A form absent from the output gives an empty object, so every given reference value then
    // fails.
    const QJsonObject form = forms.value(r.Form).toObject();
    const auto number = [&form](const char *key) {
        return form.value(key).toDouble(NotGiven);
    };
    EXPECT_TRUE(Near(number("value"), r.Value, 1e-9)) << number("value");
    EXPECT_TRUE(Near(number("lower"), r.Lower, 1e-6)) << number("lower");
    EXPECT_TRUE(Near(number("upper"), r.Upper, 1e-6)) << number("upper");
    EXPECT_TRUE(Near(number("F"), r.F, 1e-9)) << number("F");
    EXPECT_TRUE(Near(number("df1"), r.Df1, 0.0)) << number("df1");
    EXPECT_TRUE(Near(number("df2"), r.Df2, 0.0)) << number("df2");
    EXPECT_TRUE(Near(number("p"), r.P, 1e-6)) << number("p");
    EXPECT_TRUE(Near(number("lowerMcGrawWong"), r.LowerMcGrawWong, 1e-6));
    EXPECT_TRUE(Near(number("upperMcGrawWong"), r.UpperMcGrawWong, 1e-6));
    // A form with every value defined must carry an empty reasons object.
    EXPECT_TRUE(form.value("reasons").toObject().isEmpty());
}

// Parses all of stdout as JSON. A missing "details" key gives an empty object.
QJsonObject Details(const TCliResult &result)
{
    return ParseJson(result.Out).value("details").toObject();
}

TEST_F(TCliTest, JsonDetailsMatchReferenceValues)
{
    const QJsonObject details =
        Details(ExpectSuccess(Run(FromStdin({"--format", "json"}, ShroutFleiss))));
    EXPECT_EQ(details.value("raters").toInt(), 4);
    EXPECT_EQ(details.value("codings").toInt(), 6);
    // The default -1 keeps a missing key from passing as 0.
    EXPECT_EQ(details.value("leftOutCodings").toInt(-1), 0);
    EXPECT_EQ(details.value("emptyRaters").toArray(), QJsonArray());
    // Exact comparison: with no --confidence option the level is 0.95.
    EXPECT_EQ(details.value("confidence").toDouble(), 0.95);

    const QJsonObject forms = details.value("forms").toObject();
    // Compares the whole key list, so an extra or a missing form fails.
    EXPECT_EQ(forms.keys(),
              (QStringList{"ICC(1)", "ICC(A,1)", "ICC(A,k)", "ICC(C,1)", "ICC(C,k)", "ICC(k)"}));
    // The one-way forms share one F test and the two-way forms share another.
    const double oneWayF = 1.79467849224, oneWayP = 0.164768808345;
    const double twoWayF = 11.0272479564, twoWayP = 1.34566516484e-04;
    // psych; the agreement forms' own bounds from tests/engine/reference/ModifiedLargeSample.R.
    const TReference references[] = {
        {"ICC(1)", 0.165741768405, -0.132932324875, 0.722560062328, oneWayF, 5, 18, oneWayP},
        {"ICC(k)", 0.442797133679, NotGiven, NotGiven, oneWayF, 5, 18, oneWayP},
        {"ICC(A,1)", 0.289763779528, 0.0286198448128753, 0.758935107957118, twoWayF, 5, 15, twoWayP,
         0.018786513375, 0.761084369649},
        {"ICC(A,k)", 0.620050547599, 0.105427429258320, 0.926432952764470, twoWayF, 5, 15, twoWayP,
         0.071136815303, 0.927232040168},
        {"ICC(C,1)", 0.714840714841, 0.342464765034, 0.945858259955, twoWayF, 5, 15, twoWayP},
        {"ICC(C,k)", 0.909315542377, 0.675674713816, 0.985891678169, twoWayF, 5, 15, twoWayP}};
    for (const TReference &reference : references)
        ExpectForm(forms, reference);

    const QJsonObject bias = details.value("raterBias").toObject();
    // Rater bias is the two-way ANOVA's rater F test: df1 = k' - 1 = 3 and df2 = (k' - 1)(n' - 1)
    // = 15.
    EXPECT_TRUE(Near(bias.value("F").toDouble(), 31.866485014, 1e-9));
    EXPECT_EQ(bias.value("df1").toDouble(), 3);
    EXPECT_EQ(bias.value("df2").toDouble(), 15);
    EXPECT_TRUE(Near(bias.value("p").toDouble(), 9.45426e-07, 1e-6));

    const QJsonObject needed = details.value("ratersNeeded").toObject();
    // Each tuple holds the form family, the estimated number of raters and its lower bound. They
    // are whole numbers, so they are compared exactly.
    for (const auto &[key, estimate, lowerBound] :
         {std::tuple{"A", 10.0, 136.0}, std::tuple{"C", 2.0, 8.0}}) {
        const QJsonObject row = needed.value(key).toObject();
        EXPECT_EQ(row.value("estimate").toDouble(), estimate) << key;
        EXPECT_EQ(row.value("lowerBound").toDouble(), lowerBound) << key;
    }
}

// F and p are given only for ICC(A,1), and the other forms skip them through NotGiven. ICC(k) is
// not checked for this table.
TEST_F(TCliTest, JsonDetailsOfWinesMatchReferenceValues)
{
    const QJsonObject forms = Details(ExpectSuccess(Run(FromStdin({"--format", "json"}, Wines))))
                                  .value("forms")
                                  .toObject();
    const TReference references[] = {
        {"ICC(1)", 0.727520915896, 0.433772833271, 0.926696029257, NotGiven, 7, 24, NotGiven},
        {"ICC(A,1)", 0.727688787185, 0.405853506072457, 0.926431596772013, 11.7866927593, 7, 21,
         5.02571546406e-06, 0.434489657891, 0.926708606316},
        {"ICC(A,k)", 0.914450035945, 0.732072027326154, 0.980533827788058, NotGiven, 7, 21,
         NotGiven, 0.754496219149, 0.980611387770},
        {"ICC(C,1)", 0.729486500794, 0.426146030129, 0.927895261473, NotGiven, 7, 21, NotGiven},
        {"ICC(C,k)", 0.915158558858, 0.748137124159, 0.980943254108, NotGiven, 7, 21, NotGiven}};
    for (const TReference &reference : references)
        ExpectForm(forms, reference);
}

// Runs at 0.9 and 0.99 and compares each form with the 0.95 run. The point value must not move,
// the interval must be strictly narrower at 0.9, and at 0.99 it must not be narrower.
TEST_F(TCliTest, ConfidenceLevelMovesEveryBound)
{
    const QJsonObject standard =
        Details(ExpectSuccess(Run(FromStdin({"--format", "json"}, ShroutFleiss))));
    for (const double level : {0.9, 0.99}) {
        SCOPED_TRACE(level);
        const QJsonObject details = Details(ExpectSuccess(Run(FromStdin(
            {"--format", "json", "--confidence", level == 0.9 ? "0.9" : "0.99"}, ShroutFleiss))));
        EXPECT_EQ(details.value("confidence").toDouble(), level);
        const QJsonObject forms = details.value("forms").toObject();
        const QJsonObject standardForms = standard.value("forms").toObject();
        // Iterates over the 0.95 run's forms, so a form missing at another level reads as NaN
        // there.
        for (const QString &name : standardForms.keys()) {
            SCOPED_TRACE(name.toStdString());
            const QJsonObject form = forms.value(name).toObject();
            const QJsonObject reference = standardForms.value(name).toObject();
            const auto value = [](const QJsonObject &o, const char *key) {
                return o.value(key).toDouble(NotGiven);
            };
            EXPECT_EQ(value(form, "value"), value(reference, "value"));
            const bool narrower = level < 0.95;
            // A null bound reads as NaN and compares false. At 0.9 every form must therefore have
            // numeric bounds, while at 0.99 equal bounds pass.
            EXPECT_EQ(value(form, "lower") > value(reference, "lower"), narrower);
            EXPECT_EQ(value(form, "upper") < value(reference, "upper"), narrower);
        }
    }
}

TEST_F(TCliTest, JsonDetailsLeaveOutEmptyRatersAndIncompleteCodings)
{
    // With a score missing, the details hold REML's forms and the listwise ANOVA under "listwise".
    const QJsonObject reml = Details(ExpectSuccess(Run(FromStdin({"--format", "json"}, WithGaps))));
    // The REML figures keep all 6 codings, including the one with a gap, but count only the 4
    // raters that have scores.
    EXPECT_EQ(reml.value("raters").toInt(), 4);
    EXPECT_EQ(reml.value("codings").toInt(), 6);
    const QJsonObject gaps = reml.value("listwise").toObject();
    EXPECT_EQ(gaps.value("raters").toInt(), 4);
    EXPECT_EQ(gaps.value("codings").toInt(), 5);
    EXPECT_EQ(gaps.value("leftOutCodings").toInt(), 1);
    // Rater numbers start at 1, so 2 is the empty second column of WithGaps.
    EXPECT_EQ(gaps.value("emptyRaters").toArray(), QJsonArray({2}));

    // Everything else is what the complete part alone gives.
    QJsonObject complete =
        Details(ExpectSuccess(Run(FromStdin({"--format", "json"}, WithoutGaps))));
    // When nothing is left out, "listwise" is absent and reads as null.
    EXPECT_TRUE(complete.value("listwise").isNull());
    // Makes the complete table's details look like a listwise block. The whole-object comparison
    // then requires every form, ANOVA figure and raters-needed entry to be identical.
    complete.remove("listwise");
    complete.insert("leftOutCodings", 1);
    complete.insert("emptyRaters", QJsonArray({2}));
    EXPECT_EQ(gaps, complete);
}

// One table that cannot give every ICC, with the reasons expected at each level.
struct TDegenerateCase
{
    const char *Name;
    std::string Table;
    // Of ICC(C,1): the reason its value is undefined, or else the reason its lower bound is;
    // nullptr where it is defined.
    const char *ValueReason;
    const char *LowerReason;
    // Of the report's ICCs, in English and German; nullptr where they are numbers.
    const char *ReportReason;
    const char *GermanReportReason;
};

void PrintTo(const TDegenerateCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TDegenerateJsonTest : public TCliTest, public ::testing::WithParamInterface<TDegenerateCase>
{
};

// Every member is a number or null, and each null names its reason.
void ExpectReasonsForNulls(const QJsonObject &object, const QString &where)
{
    const QJsonObject reasons = object.value("reasons").toObject();
    for (const QString &key : object.keys()) {
        if (key == "reasons" || key == "semFormula")
            continue;
        const QJsonValue value = object.value(key);
        const bool isTest = key == "F" || key == "df1" || key == "df2" || key == "p";
        const QString reasonKey = isTest ? "test" : key;
        EXPECT_TRUE(value.isNull() || value.isDouble()) << where.toStdString();
        // Null exactly when the reason is non-empty. A number with any reason text fails, and so
        // does a null with none.
        EXPECT_EQ(value.isNull(), !reasons.value(reasonKey).toString().isEmpty())
            << where.toStdString() << " " << key.toStdString();
    }
}

TEST_P(TDegenerateJsonTest, GivesNullsWithReasons)
{
    const TDegenerateCase &c = GetParam();
    // The report's four ICCs are either all numbers or all null with the same reason.
    const bool defined = c.ReportReason == nullptr;
    const TCliResult run = Run(FromStdin({"--format", "json"}, c.Table));
    // Undefined ICCs fail the run, after the JSON that says why.
    EXPECT_EQ(run.ExitStatus, defined ? 0 : 1);
    const QJsonObject json = ParseJson(run.Out);
    const QJsonObject top = json.value("reasons").toObject();
    for (const char *key : {"ICCNotAdjusted", "ICCAdjusted", "ICCmNotAdjusted", "ICCmAdjusted"}) {
        EXPECT_EQ(json.value(key).isNull(), !defined) << key;
        EXPECT_EQ(top.value(key).toString().toStdString(), defined ? "" : c.ReportReason) << key;
    }
    // No number of raters reaches the target from an ICC that is undefined or not above 0.
    const bool reachable = defined && json.value("ICCNotAdjusted").toDouble() > 0;
    EXPECT_EQ(json.value("NumOfRequiredRatersNotAdj").isNull(), !reachable);
    // Three outcomes: no reason when reachable, the fixed reason for a defined ICC not above 0,
    // and otherwise the report's own reason.
    EXPECT_EQ(top.value("NumOfRequiredRatersNotAdj").toString().toStdString(),
              reachable ? ""
              : defined ? "ICC not above 0"
                        : c.ReportReason);
    const QJsonObject details = json.value("details").toObject();
    const QJsonObject forms = details.value("forms").toObject();
    // Stops the test, because the loops and lookups below assume all six forms.
    ASSERT_EQ(forms.size(), 6);
    for (const QString &name : forms.keys())
        ExpectReasonsForNulls(forms.value(name).toObject(), name);
    ExpectReasonsForNulls(details.value("raterBias").toObject(), "raterBias");
    const QJsonObject needed = details.value("ratersNeeded").toObject();
    for (const QString &key : {QString("A"), QString("C")})
        ExpectReasonsForNulls(needed.value(key).toObject(), key);

    // ICC(C,1) is the form each case pins down: either its value's reason or, when the value
    // exists, its lower bound's reason.
    const QJsonObject form = forms.value("ICC(C,1)").toObject();
    const QJsonObject reasons = form.value("reasons").toObject();
    EXPECT_EQ(form.value("value").isNull(), c.ValueReason != nullptr);
    if (c.ValueReason != nullptr) {
        EXPECT_EQ(reasons.value("value").toString().toStdString(), c.ValueReason);
    } else {
        EXPECT_EQ(reasons.value("lower").toString().toStdString(),
                  c.LowerReason != nullptr ? c.LowerReason : "");
    }

    // The report keeps its layout and says why in the place of each number.
    const std::pair<const char *, std::string> languages[] = {
        {"en", defined ? "" : std::string("undefined: ") + c.ReportReason},
        {"de", defined ? "" : std::string("nicht definiert: ") + c.GermanReportReason}};
    for (const auto &[language, line] : languages) {
        // No --format, so this is the plain report, in each language.
        const TCliResult report = Run(FromStdin({"--lang", language}, c.Table));
        EXPECT_EQ(report.ExitStatus, defined ? 0 : 1) << language;
        const bool shown =
            report.Out.find("1*: \t" + line + "\n2*: \t" + line + "\n") != std::string::npos;
        EXPECT_EQ(shown, !defined) << report.Out;
    }
}

// In the first four tables the report's reason matches ICC(C,1)'s value reason. no_error_variance
// has identical scores within each coding, so MSE is 0; its ICCs are numbers but the lower bound
// gets a reason. negative_icc is fully defined.
INSTANTIATE_TEST_SUITE_P(
    Tables, TDegenerateJsonTest,
    ::testing::Values(
        TDegenerateCase{"empty_input", "", "the table holds no scores", nullptr,
                        "the table holds no scores", "die Tabelle enth\u00e4lt keine Werte"},
        TDegenerateCase{"one_rater", "5\n6\n7\n4\n", "fewer than 2 raters with scores", nullptr,
                        "fewer than 2 raters with scores", "weniger als 2 Rater mit Werten"},
        TDegenerateCase{"one_coding", "1\t2\n", "fewer than 2 complete codings", nullptr,
                        "fewer than 2 complete codings",
                        "weniger als 2 vollst\u00e4ndige Kodierungen"},
        TDegenerateCase{"all_scores_equal", "3\t3\t3\n3\t3\t3\n3\t3\t3\n", "all scores are equal",
                        nullptr, "all scores are equal", "alle Werte sind gleich"},
        TDegenerateCase{"no_error_variance", "1\t1\n2\t2\n3\t3\n", nullptr,
                        "no error variance (MSE = 0)", nullptr, nullptr},
        // A negative estimate is a number, not a degenerate design.
        TDegenerateCase{"negative_icc", "1\t4\n2\t2\n3\t1\n", nullptr, nullptr, nullptr, nullptr}),
    TCaseName());

} // namespace

namespace {

// A letter header over five codings with two empty cells. That gives 15 cells with 13 scores and 2
// gaps, and only codings "1 2 3", "3 5 7" and "5 6 7" are complete.
const std::string HeaderAndGaps = "A\tB\tC\n1\t2\t3\n2\t\t4\n3\t5\t7\n4\t4\t\n5\t6\t7\n";

TEST_F(TCliTest, JsonOfAnIncompleteTableNamesWhatWasSetAsideAndTheMethod)
{
    // Read as a plain block, the header line is a coding without scores.
    const QJsonObject json = ParseJson(
        ExpectSuccess(Run(FromStdin({"--format", "json", "--header", "no"}, HeaderAndGaps))).Out);
    // A table with gaps is fitted by REML instead of the ANOVA.
    EXPECT_EQ(json.value("method").toString(), "reml");
    // Coding 1 is the header line read as data, set aside because it holds no score.
    EXPECT_EQ(json.value("setAside").toObject().value("codings").toArray(), QJsonArray({1}));
    EXPECT_EQ(json.value("setAside").toObject().value("raters").toArray(), QJsonArray());
    EXPECT_EQ(json.value("scoresPresent").toInt(), 13);
    EXPECT_EQ(json.value("scoresMissing").toInt(), 2);
    // lme4's lmer, bobyqa with rhoend = 1e-12, on the same 13 scores.
    const QJsonObject components = json.value("varianceComponents").toObject();
    EXPECT_TRUE(Near(components.value("codings").toDouble(), 2.500431515021025, 1e-6));
    EXPECT_TRUE(Near(components.value("raters").toDouble(), 1.337952106976717, 1e-6));
    EXPECT_TRUE(Near(components.value("error").toDouble(), 0.348689365461747, 1e-6));
    EXPECT_TRUE(Near(json.value("ICCNotAdjusted").toDouble(), 0.5971788699432642, 1e-6));
    // The header coding has no scores, so its average is null.
    EXPECT_TRUE(json.value("AveragesPerCase").toArray().at(0).isNull());
    const QJsonObject details = json.value("details").toObject();
    // QJsonValue equality, so the detail form and the report key must hold the same number
    // exactly.
    EXPECT_EQ(details.value("forms").toObject().value("ICC(A,1)").toObject().value("value"),
              json.value("ICCNotAdjusted"));
    // Listwise, only the 3 fully scored codings remain.
    EXPECT_EQ(details.value("listwise").toObject().value("codings").toInt(), 3);
}

TEST_F(TCliTest, ReportOfADesignREMLCannotFitFailsWithItsReason)
{
    // Each coding has a single score, in a different column each time, so no within-coding
    // variance can be estimated.
    const TCliResult result = Run(FromStdin({}, "1\t\t\n\t2\t\n\t\t3\n"));
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_NE(result.Out.find("1*: \tundefined: every coding has only one score\n"),
              std::string::npos)
        << result.Out;
    // The failure is one line on stderr after the report has been printed.
    EXPECT_EQ(result.Err, "raterix-cli: The ICC cannot be estimated for this table: every coding "
                          "has only one score.\n");
    // Nor do the JSON's sums and mean squares, which REML's components would have given.
    const TCliResult json = Run(FromStdin({"--format", "json"}, "1\t\t\n\t2\t\n\t\t3\n"));
    EXPECT_EQ(json.ExitStatus, 1);
    const QJsonObject object = ParseJson(json.Out);
    // All five quantities are null and carry the same reason string as the report.
    for (const char *key : {"QSRater", "QSTotal", "MSCoding", "MSError", "ICCAdjusted"}) {
        EXPECT_TRUE(object.value(key).isNull()) << key;
        EXPECT_EQ(object.value("reasons").toObject().value(key).toString(),
                  "every coding has only one score")
            << key;
    }
    // The details still show what can be shown, and why the rest cannot.
    const TCliResult details =
        ExpectSuccess(Run(FromStdin({"--format", "details"}, "1\t\t\n\t2\t\n\t\t3\n")));
    EXPECT_NE(details.Out.find("Variance components: undefined: every coding has only one score"),
              std::string::npos)
        << details.Out;
}

} // namespace
