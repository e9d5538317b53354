#include "CliOptions.h"

#include "AgreementStatistics.h"
#include "BilingualText.h"
#include "CliError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Every language the catalogue offers, by its code.
TSelectedLang ParseLanguage(std::string_view value)
{
    std::vector<std::string_view> codes;
    for (const TLanguageInfo &language : Languages()) {
        if (!LanguageOffered(language))
            continue;
        if (value == language.Code)
            return language.Language;
        codes.emplace_back(language.Code);
    }
    std::string expected;
    for (std::size_t k = 0; k < codes.size(); ++k)
        expected += std::string(k == 0                 ? ""
                                : k + 1 < codes.size() ? ", "
                                                       : " or ") +
                    std::string(codes[k]);
    throw TCliError("invalid value " + Quoted(value) + " for '--lang' (expected " + expected + ")");
}

TOutputFormat ParseFormat(std::string_view value)
{
    if (value == "report")
        return TOutputFormat::of_Report;
    if (value == "data")
        return TOutputFormat::of_Data;
    if (value == "json")
        return TOutputFormat::of_Json;
    if (value == "details")
        return TOutputFormat::of_Details;
    if (value == "agreement")
        return TOutputFormat::of_Agreement;
    if (value == "methods")
        return TOutputFormat::of_Methods;
    if (value == "markdown")
        return TOutputFormat::of_Markdown;
    if (value == "html")
        return TOutputFormat::of_Html;
    if (value == "summary")
        return TOutputFormat::of_Summary;
    if (value == "csv")
        return TOutputFormat::of_Csv;
    if (value == "tsv")
        return TOutputFormat::of_Tsv;
    if (value == "jsonl")
        return TOutputFormat::of_Jsonl;
    throw TCliError("invalid value " + Quoted(value) +
                    " for '--format' (expected report, details, agreement, data, json, methods, "
                    "markdown, html, summary, csv, tsv or jsonl)");
}

TICCFormKind ParseForm(std::string_view value)
{
    if (const auto form = ParseICCFormName(value))
        return *form;
    throw TCliError("invalid value " + Quoted(value) +
                    " for '--form' (expected 1, k, A,1, A,k, C,1 or C,k)");
}

// Always with '.', whatever the locale, so that a script means the same level everywhere.
double ParseConfidence(std::string_view value)
{
    double level = 0.0;
    const char *end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, level);
    // The negated test also turns away NaN.
    if (error != std::errc() || stop != end || !(level > 0.0 && level < 1.0))
        throw TCliError("invalid value " + Quoted(value) +
                        " for '--confidence' (expected a number between 0 and 1 with '.' as "
                        "decimal point, such as 0.95)");
    return level;
}

// A planning figure, always with '.' as the level is.
double ParseDotNumber(std::string_view name, std::string_view value, bool (*valid)(double),
                      const char *expected)
{
    double number = 0.0;
    const char *end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || stop != end || !valid(number))
        throw TCliError("invalid value " + Quoted(value) + " for " + Quoted(name) + " (expected " +
                        expected + ")");
    return number;
}

double ParseExpectedIcc(std::string_view value)
{
    return ParseDotNumber(
        "--expected-icc", value, [](double v) { return v >= 0.0 && v < 1.0; },
        "a number from 0 to below 1 with '.' as decimal point, such as 0.8");
}

double ParseCiWidth(std::string_view value)
{
    return ParseDotNumber(
        "--ci-width", value, [](double v) { return v > 0.0 && v <= 1.0; },
        "a number above 0 and at most 1 with '.' as decimal point, such as 0.2");
}

double ParseWholeAtLeast(std::string_view name, std::string_view value, double least)
{
    const double number = ParseDotNumber(
        name, value, [](double v) { return v >= 1.0 && v <= 1e9 && v == std::floor(v); },
        "a whole number");
    if (number < least)
        throw TCliError("invalid value " + Quoted(value) + " for " + Quoted(name) +
                        " (expected at least " + std::to_string(static_cast<int>(least)) + ")");
    return number;
}

// --plan takes its own options and no table; the table's options take no plan.
void CheckPlanOptions(const TCliOptions &options, bool haveInput)
{
    const bool anyPlanOption =
        options.ExpectedIcc || options.PlanRaters || options.CiWidth || options.PlanCodings;
    if (!options.Plan) {
        if (anyPlanOption)
            throw TCliError("'--expected-icc', '--raters', '--ci-width' and '--codings' need "
                            "'--plan'");
        return;
    }
    if (!options.ExpectedIcc || !options.PlanRaters || !options.CiWidth)
        throw TCliError("'--plan' needs '--expected-icc', '--raters' and '--ci-width'");
    if (haveInput)
        throw TCliError("'--plan' reads no FILE");
    if (options.Format != TOutputFormat::of_Report)
        throw TCliError("'--plan' prints text only; leave out '--format'");
}

// Bytes in the UTF-8 sequence that starts with lead, 0 when lead cannot start one.
std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsSingleUtf8Character(std::string_view text)
{
    if (text.empty())
        return false;
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text.front()));
    if (length == 0 || length != text.size())
        return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
}

// Characters that already mean something inside a number or between fields would make the
// text ambiguous.
bool CanSeparateDecimals(std::string_view text)
{
    if (text.size() != 1)
        return true;
    const unsigned char c = static_cast<unsigned char>(text.front());
    return c > ' ' && c != 0x7F && (c < '0' || c > '9') && c != '+' && c != '-' && c != 'e' &&
           c != 'E';
}

std::string ParseDecimalSeparator(std::string_view value)
{
    if (!IsSingleUtf8Character(value))
        throw TCliError("invalid decimal separator " + Quoted(value) + " (expected one character)");
    if (!CanSeparateDecimals(value))
        throw TCliError("invalid decimal separator " + Quoted(value) +
                        " (a digit, sign, exponent letter or blank cannot separate decimals)");
    return std::string(value);
}

TInputFormat ParseInputFormat(std::string_view value)
{
    if (const std::optional<TInputFormat> format = FormatFromName(value))
        return *format;
    throw TCliError("invalid value " + Quoted(value) +
                    " for '--input-format' (expected auto, text, csv, tsv, xlsx or ods)");
}

TTableLayout ParseLayout(std::string_view value)
{
    if (value == "wide")
        return TTableLayout::tl_Wide;
    if (value == "transposed")
        return TTableLayout::tl_Transposed;
    if (value == "long")
        return TTableLayout::tl_Long;
    throw TCliError("invalid value " + Quoted(value) +
                    " for '--layout' (expected wide, transposed or long)");
}

TCsvStyle ParseCsvStyle(std::string_view value)
{
    if (value == "en")
        return TCsvStyle::cs_Comma;
    if (value == "de")
        return TCsvStyle::cs_Semicolon;
    throw TCliError("invalid value " + Quoted(value) + " for '--csv-style' (expected en or de)");
}

TInterpretChoice ParseChoice(std::string_view option, std::string_view value)
{
    if (value == "auto")
        return TInterpretChoice::ic_Auto;
    if (value == "yes")
        return TInterpretChoice::ic_Yes;
    if (value == "no")
        return TInterpretChoice::ic_No;
    throw TCliError("invalid " + std::string(option) + " " + Quoted(value) +
                    " (expected auto, yes or no)");
}

// Three header names or numbers counted from 1, separated by commas.
TLongColumns ParseLongColumns(std::string_view value)
{
    std::string parts[3];
    std::size_t part = 0;
    for (const char c : value) {
        if (c == ',') {
            if (++part == 3)
                break;
            continue;
        }
        parts[part] += c;
    }
    if (part != 2 || parts[0].empty() || parts[1].empty() || parts[2].empty())
        throw TCliError("invalid value " + Quoted(value) +
                        " for '--long-columns' (expected CODING,RATER,SCORE: three header "
                        "names or column numbers)");
    return {parts[0], parts[1], parts[2]};
}

std::string ParseSheet(std::string_view value)
{
    if (value.empty())
        throw TCliError("option '--sheet' needs a sheet name or number");
    return std::string(value);
}

class TArgumentReader
{
public:
    explicit TArgumentReader(std::span<const std::string_view> args)
        : FArgs(args)
    {
    }

    bool AtEnd() const { return FIndex >= FArgs.size(); }
    std::string_view Next() { return FArgs[FIndex++]; }

    // The value of an option given as "--name=value" or as "--name value".
    std::string_view ValueOf(std::string_view name, std::string_view arg)
    {
        if (arg.size() > name.size())
            return arg.substr(name.size() + 1);
        if (AtEnd())
            throw TCliError("option " + Quoted(name) + " needs a value");
        return Next();
    }

private:
    std::span<const std::string_view> FArgs;
    std::size_t FIndex = 0;
};

bool IsOption(std::string_view arg, std::string_view name)
{
    return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

void SetInputPath(TCliOptions &options, bool &haveInput, std::string_view path)
{
    if (!haveInput)
        options.InputPath = std::string(path);
    options.InputPaths.emplace_back(path);
    haveInput = true;
}

unsigned ParseThreads(std::string_view value)
{
    unsigned threads = 0;
    const char *end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, threads);
    if (error != std::errc() || stop != end || threads < 1 || threads > 1024)
        throw TCliError("invalid value " + Quoted(value) +
                        " for '--threads' (expected a whole number from 1 to 1024)");
    return threads;
}

// The agreement's options as given, checked once the language is known wherever --lang stands,
// so that a refusal speaks it.
struct TAgreementArguments
{
    std::optional<std::string> Weights;
    std::optional<std::string> WeightsBy;
    std::optional<std::string> Population;
    std::optional<std::string> Coefficient;
};

// A population's size: a whole number of codings, with no separator, up to 10^15.
std::optional<double> ParsePopulation(std::string_view value)
{
    double population = 0.0;
    const char *end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, population);
    if (error != std::errc() || stop != end ||
        !(population >= 1.0 && population <= LargestPopulation) ||
        population != static_cast<double>(static_cast<int64_t>(population)))
        return std::nullopt;
    return population;
}

std::string Text(TSelectedLang language, const char *english)
{
    return Translate(language, "CliOptions", english);
}

// "a, b or c" of every value's name.
template<class TValue, std::size_t N>
std::string Names(const std::array<TValue, N> &values, std::string_view (*name)(TValue),
                  TSelectedLang language)
{
    std::string names;
    for (std::size_t k = 0; k < N; ++k) {
        if (k > 0)
            names += k + 1 < N ? ", " : Text(language, " or ");
        names += name(values[k]);
    }
    return names;
}

std::string InvalidValue(TSelectedLang language, std::string_view value, std::string_view option,
                         const std::string &expected)
{
    return TBilingual::Text("CliOptions", "invalid value %1 for %2 (expected %3)")
        .Arg({Quoted(value), Quoted(option), expected})
        .In(language);
}

// After the format and the weights: the coefficient makes an item column or a paragraph, and
// AC2 without weights would be AC1.
void SetAgreementCoefficient(const std::string &name, TCliOptions &options)
{
    const TSelectedLang language = options.Language;
    options.Agreement = AgreementCoefficientFromName(name);
    if (!options.Agreement)
        throw TCliError(
            InvalidValue(language, name, "--agreement",
                         Names(AgreementCoefficients, AgreementCoefficientName, language)));
    if (*options.Agreement == TAgreementCoefficient::ac_GwetAC2 && !options.Weights)
        throw TCliError(Text(language, "'--agreement gwetAC2' needs '--weights' (or "
                                       "gwetAC2.linear, gwetAC2.quadratic)"));
    if (options.Format != TOutputFormat::of_Methods && !IsItemBatch(options))
        throw TCliError(
            Text(language, "'--agreement' needs '--format' methods, summary, csv, tsv or jsonl"));
}

void SetAgreementOptions(const TAgreementArguments &given, TCliOptions &options)
{
    const TSelectedLang language = options.Language;
    if (given.Weights) {
        options.Weights = WeightKindFromName(*given.Weights);
        if (!options.Weights)
            throw TCliError(InvalidValue(language, *given.Weights, "--weights",
                                         Names(WeightKinds, WeightKindName, language)));
    }
    if (given.WeightsBy) {
        if (!given.Weights)
            throw TCliError(Text(language, "'--weights-by' needs '--weights'"));
        options.WeightsBy = WeightBasisFromName(*given.WeightsBy);
        if (!options.WeightsBy)
            throw TCliError(InvalidValue(language, *given.WeightsBy, "--weights-by",
                                         Text(language, "value or rank")));
    }
    if (given.Population) {
        options.Population = ParsePopulation(*given.Population);
        if (!options.Population)
            throw TCliError(InvalidValue(language, *given.Population, "--population",
                                         Text(language, "a whole number of codings from 1")));
    }
    if (given.Coefficient)
        SetAgreementCoefficient(*given.Coefficient, options);
}

// Items come from files, so each file is read once; standard input can be one of them only.
void CheckItemOptions(const TCliOptions &options)
{
    if (!IsItemBatch(options)) {
        if (options.InputPaths.size() > 1)
            throw TCliError("several FILEs need one of the item formats");
        return;
    }
    if (options.ItemColumn && options.Layout != TTableLayout::tl_Long)
        throw TCliError("'--item-column' needs '--layout long'");
    if (options.SavePath)
        throw TCliError("'--save' takes one table; leave it out for items");
    const bool itemFormat =
        options.Format == TOutputFormat::of_Report || options.Format == TOutputFormat::of_Summary ||
        options.Format == TOutputFormat::of_Csv || options.Format == TOutputFormat::of_Tsv ||
        options.Format == TOutputFormat::of_Jsonl;
    if (!itemFormat)
        throw TCliError("items give one row each: use '--format' summary, csv, tsv or jsonl");
}

} // namespace

TCliOptions ParseCliOptions(std::span<const std::string_view> args)
{
    TCliOptions options;
    TArgumentReader reader(args);
    TAgreementArguments agreement;
    bool haveInput = false;
    bool optionsEnded = false;
    while (!reader.AtEnd()) {
        const std::string_view arg = reader.Next();
        if (optionsEnded || arg == "-" || !arg.starts_with('-'))
            SetInputPath(options, haveInput, arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--help" || arg == "-h")
            options.ShowHelp = true;
        else if (arg == "--version")
            options.ShowVersion = true;
        else if (IsOption(arg, "--lang"))
            options.Language = ParseLanguage(reader.ValueOf("--lang", arg));
        else if (IsOption(arg, "--format"))
            options.Format = ParseFormat(reader.ValueOf("--format", arg));
        else if (IsOption(arg, "--form"))
            options.Form = ParseForm(reader.ValueOf("--form", arg));
        else if (IsOption(arg, "--confidence"))
            options.Confidence = ParseConfidence(reader.ValueOf("--confidence", arg));
        else if (IsOption(arg, "--input-format"))
            options.InputFormat = ParseInputFormat(reader.ValueOf("--input-format", arg));
        else if (IsOption(arg, "--sheet"))
            options.Sheet.NameOrNumber = ParseSheet(reader.ValueOf("--sheet", arg));
        else if (IsOption(arg, "--layout"))
            options.Layout = ParseLayout(reader.ValueOf("--layout", arg));
        else if (IsOption(arg, "--long-columns"))
            options.LongColumns = ParseLongColumns(reader.ValueOf("--long-columns", arg));
        else if (IsOption(arg, "--header"))
            options.Header = ParseChoice("--header", reader.ValueOf("--header", arg));
        else if (IsOption(arg, "--labels"))
            options.Labels = ParseChoice("--labels", reader.ValueOf("--labels", arg));
        else if (IsOption(arg, "--save"))
            options.SavePath = std::string(reader.ValueOf("--save", arg));
        else if (IsOption(arg, "--csv-style"))
            options.CsvStyle = ParseCsvStyle(reader.ValueOf("--csv-style", arg));
        else if (IsOption(arg, "--item-column"))
            options.ItemColumn = std::string(reader.ValueOf("--item-column", arg));
        else if (IsOption(arg, "--threads"))
            options.Threads = ParseThreads(reader.ValueOf("--threads", arg));
        else if (IsOption(arg, "--weights"))
            agreement.Weights = std::string(reader.ValueOf("--weights", arg));
        else if (IsOption(arg, "--weights-by"))
            agreement.WeightsBy = std::string(reader.ValueOf("--weights-by", arg));
        else if (IsOption(arg, "--population"))
            agreement.Population = std::string(reader.ValueOf("--population", arg));
        else if (IsOption(arg, "--agreement"))
            agreement.Coefficient = std::string(reader.ValueOf("--agreement", arg));
        else if (arg == "--plan")
            options.Plan = true;
        else if (arg == "--measurement-error")
            options.MeasurementError = true;
        else if (IsOption(arg, "--expected-icc"))
            options.ExpectedIcc = ParseExpectedIcc(reader.ValueOf("--expected-icc", arg));
        else if (IsOption(arg, "--raters"))
            options.PlanRaters = static_cast<int32_t>(
                ParseWholeAtLeast("--raters", reader.ValueOf("--raters", arg), 2));
        else if (IsOption(arg, "--ci-width"))
            options.CiWidth = ParseCiWidth(reader.ValueOf("--ci-width", arg));
        else if (IsOption(arg, "--codings"))
            options.PlanCodings =
                ParseWholeAtLeast("--codings", reader.ValueOf("--codings", arg), 1);
        else if (IsOption(arg, "--decimal-separator"))
            options.DecimalSeparator =
                ParseDecimalSeparator(reader.ValueOf("--decimal-separator", arg));
        else
            throw TCliError("unknown option " + Quoted(arg));
    }
    SetAgreementOptions(agreement, options);
    CheckPlanOptions(options, haveInput);
    CheckItemOptions(options);
    return options;
}

bool IsItemBatch(const TCliOptions &options)
{
    return options.ItemColumn || options.InputPaths.size() > 1 ||
           options.Sheet.NameOrNumber == "all" || options.Format == TOutputFormat::of_Summary ||
           options.Format == TOutputFormat::of_Csv || options.Format == TOutputFormat::of_Tsv ||
           options.Format == TOutputFormat::of_Jsonl;
}

std::string CliUsageText()
{
    // One usage line, as the man page's synopsis is taken from it; the options follow.
    return "Usage: raterix-cli [OPTION]... [FILE]\n"
           "\n"
           "Computes the intraclass correlation (ICC) of a table of scores: one line per\n"
           "coding, one tab-separated field per rater, as copied from a spreadsheet; or a\n"
           "CSV, TSV, XLSX or ODS file. Reads FILE, or standard input when FILE is absent\n"
           "or \"-\"; both are read alike, their format recognised from their content (and\n"
           "a FILE's extension) unless --input-format names one. A FILE without a single\n"
           "score is refused; standard input without one is an empty table.\n"
           "\n"
           "  --lang en|de            language of the report and details (default en)\n"
           "  --format report         the ICC report, as the window shows it (default)\n"
           "  --format details        the analysis of variance, all six ICC forms with\n"
           "                          confidence intervals, F tests and interpretation, and\n"
           "                          the raters needed; computed on the complete codings of\n"
           "                          the raters with scores\n"
           "  --format agreement      agreement on the scores as categories: percent\n"
           "                          agreement, Cohen's, Fleiss', Conger's and Light's\n"
           "                          kappa, Krippendorff's alpha, Brennan-Prediger, Gwet's\n"
           "                          AC1/AC2, Kendall's W and every pair of raters\n"
           "  --weights NAME          agreement: every weighted coefficient also with these\n"
           "                          weights (Gwet 2014): identity, linear, quadratic,\n"
           "                          ordinal, radical, ratio, circular or bipolar\n"
           "  --weights-by value|rank distances of the chosen weights between the categories'\n"
           "                          values (default) or their ranks\n"
           "  --population N          agreement: the codings are a sample of N codings, at\n"
           "                          least as many as have a score; standard errors and\n"
           "                          intervals take the finite population correction\n"
           "  --agreement NAME        items: a column with this agreement coefficient, its\n"
           "                          SE and interval; --format methods: its methods\n"
           "                          paragraph instead of the ICC's. NAME:\n"
           "                          percentAgreement, pairwisePercentAgreement,\n"
           "                          cohenKappa (unweighted), cohenKappa.linear,\n"
           "                          cohenKappa.quadratic, fleissKappa, congerKappa,\n"
           "                          lightKappa, brennanPrediger, gwetAC1,\n"
           "                          gwetAC2 (needs --weights), gwetAC2.linear,\n"
           "                          gwetAC2.quadratic, krippendorffAlpha (nominal),\n"
           "                          krippendorffAlpha.ordinal, krippendorffAlpha.interval,\n"
           "                          krippendorffAlpha.ratio or kendallW; with --weights,\n"
           "                          cohenKappa and the other weighted ones take them\n"
           "  --format data           the table as tab-separated text, lines ended by CR LF\n"
           "  --format json           every result as one JSON object, the details and the\n"
           "                          agreement included\n"
           "  --format methods        a methods paragraph for a paper (APA style)\n"
           "  --format markdown       report, details and methods paragraph as Markdown\n"
           "  --format html           the same as one HTML file (without plots)\n"
           "  --form FORM             the ICC form of the methods paragraph and of the\n"
           "                          items' SEM: 1, k, A,1, A,k, C,1 or C,k (default A,1)\n"
           "  --measurement-error     the methods paragraph closes with the form's SEM and\n"
           "                          MDC95\n"
           "  --format summary        items: one aligned line per item (the default for items)\n"
           "  --format csv|tsv        items: one line per item with every ICC form, its\n"
           "                          bounds, SEM and MDC95; numbers with '.'\n"
           "  --item-column NAME|N    with --layout long: one table per value of this column\n"
           "  --sheet all             every sheet of a workbook is an item, but the\n"
           "                          Results sheet of a workbook Raterix saved\n"
           "  --threads N             workers for the items (default: one per core)\n"
           "  --confidence LEVEL      level of the confidence intervals, between 0 and 1,\n"
           "                          always with '.' as decimal point (default 0.95)\n"
           "  --decimal-separator C   read and write numbers with C as decimal separator\n"
           "                          (default: that of LC_ALL, LC_NUMERIC or LANG; where it\n"
           "                          leaves fields unread and the other of '.' and ','\n"
           "                          reads them all, that one, said on standard error)\n"
           "  --input-format FORMAT   auto (default), text, csv, tsv, xlsx or ods\n"
           "  --sheet NAME|N          the sheet of a workbook, by name or number from 1\n"
           "                          (default: the first; a sheet named all by number)\n"
           "  --layout wide           one row per coding, one column per rater\n"
           "  --layout transposed     one row per rater, one column per coding\n"
           "  --layout long           one row per score: coding, rater and score columns\n"
           "                          (default: long where the first row names a coding,\n"
           "                          a rater and a score column, items where it names an\n"
           "                          item and a rater column, else wide)\n"
           "  --long-columns C,R,S    the long layout's columns: header names or numbers\n"
           "                          from 1 (default: coding, rater, score, else 1,2,3)\n"
           "  --header auto|yes|no    take the first line as the rater names; auto: when\n"
           "                          it is text over lines of numbers (default auto)\n"
           "  --labels auto|yes|no    take the first column as the coding names; auto: when\n"
           "                          it is text beside numbers, or counts up by one under\n"
           "                          a header (default auto)\n"
           "  --save FILE             also write the table read to FILE (.csv, .tsv, .xlsx)\n"
           "  --csv-style en|de       a .csv to save: commas and decimal points (en, the\n"
           "                          default) or semicolons and decimal commas (de)\n"
           "  --plan                  plan a study instead of reading a table (Bonett 2002):\n"
           "                          the codings needed for a confidence interval of width\n"
           "                          W around an expected ICC R with K raters, and a table\n"
           "                          over 2 to 10 raters; numbers with '.' as decimal point\n"
           "  --expected-icc R        with --plan: the ICC expected, from 0 to below 1\n"
           "  --raters K              with --plan: the raters, at least 2\n"
           "  --ci-width W            with --plan: the full width of the interval, up to 1\n"
           "  --codings N             with --plan, also the width that N codings can expect\n"
           "  -h, --help              show this help and exit\n"
           "  --version               show the version and exit\n"
           "\n"
           "Several FILEs are items, one each.\n"
           "\n"
           "Exit status: 0 on success, 1 when the ICC cannot be computed for the table\n"
           "(--format details and agreement name what is undefined instead) or for none of\n"
           "the items, 2 for a bad option or a FILE that cannot be read or holds no score.\n";
}
