/*
 * Builds the plain-text ICC report, line by line, from a finished TICCCalculation in the chosen
 * language. The fixed wording lives in two English text tables, which are translated once per
 * language on first use and picked by LanguageIndex. BuildICCReport starts with IncompleteLine
 * only for an incomplete table. It then gives the unadjusted (absolute agreement) and adjusted
 * (consistency) ICCs for single and average scorings, each through ValueLine, and ends with the
 * legend and the vendor notice. RemlFailureText gives the clause for ICCs that REML could not
 * estimate.
 */
#include "ICCReport.h"

#include "Catalogue.h"
#include "ICCDetails.h"
#include "ICCStatistics.h"
#include "QV_ICCCalculationUnit.h"
#include "RaterixConfig.h"

#include <cstdint>

// Adjacent literals and the version macro join at compile time into one constant, the same for
// every language.
const char *const ICCReportVendorNotice =
    "Raterix " RATERIX_VERSION_SHORT "  -  intraclass correlation from a two-way "
    "analysis of variance  -  Quenvar International GmbH";

namespace {

// English wording of the fixed report lines; TranslatedTables copies it into one instance per
// language and translates each member.
struct TReportTexts
{
    const char *NotAdjustedTitle;
    const char *NotAdjustedNote;
    const char *AdjustedTitle;
    const char *AdjustedNote;
    const char *AdjustedQuote;
    const char *Legend;
    const char *SingleLegend;
    const char *AverageLegend;
};

const TReportTexts EnglishTexts = {
    "ICC not adjusted / Absolute Agreement",
    "Strict calculation of scores",
    "ICC adjusted / Consistency",
    "The mean score differences will be removed from the error variance.",
    "Scores of strict and mild raters will be adjusted.",
    "* Legend:",
    "1) Single scorings: The estimator is the same, whether an interaction effect is present or "
    "not.",
    "2) Average scorings: The estimate is computed assuming no interaction effect is present.",
};

// Pieces that IncompleteLine joins around counts; each two-element array holds the singular form,
// then the plural, chosen by whether the count is 1.
struct TIncompleteTexts
{
    const char *Start;
    const char *Coding[2]; // one, several
    const char *Rater[2];
    // Missing[0] goes between the missing count and the total; Missing[1] or Missing[2] follows
    // the total, chosen by the missing count.
    const char *Missing[3]; // between the counts, then after one missing score, after several
    // Reml and Anova each hold the text before and the text after the count of scores used.
    const char *Reml[2];
    const char *Anova[2];
    const char *NotEstimated;
};

const TIncompleteTexts EnglishIncomplete = {
    "Incomplete table: ",
    {" empty coding set aside", " empty codings set aside"},
    {" empty rater set aside", " empty raters set aside"},
    {" of ", " scores missing", " scores missing"},
    {"ICCs estimated by REML from all ", " scores"},
    {"ICCs from the analysis of variance of the remaining ", " scores"},
    "the ICCs cannot be estimated: ",
};

std::vector<TIncompleteTexts> IncompleteTables()
{
    std::vector<TIncompleteTexts> tables = TranslatedTables(
        EnglishIncomplete, "ICCReport", &TIncompleteTexts::Start, &TIncompleteTexts::Coding,
        &TIncompleteTexts::Rater, &TIncompleteTexts::Missing, &TIncompleteTexts::Reml,
        &TIncompleteTexts::Anova, &TIncompleteTexts::NotEstimated);
    // Pieces that read alike in English and differ in German have contexts of their own.
    for (const TLanguageInfo &info : Languages()) {
        TIncompleteTexts &texts = tables[LanguageIndex(info.Language)];
        // Missing[1] and Missing[2] share their English text, as do Reml[1] and Anova[1], so under
        // one context they would get one translation; the separate contexts let a language word
        // them apart.
        texts.Missing[1] =
            Translate(info.Language, "ICCReport (one score)", EnglishIncomplete.Missing[1]);
        texts.Reml[1] = Translate(info.Language, "ICCReport (REML)", EnglishIncomplete.Reml[1]);
    }
    return tables;
}

// An ICC the design cannot give reads "undefined" with its reason, never a number.
std::string ValueLine(const char *prefix, double value, const TICCCalculation &calculation,
                      TSelectedLang language, const TNumberFormat &format)
{
    // The tab after the prefix lines the values up in a column.
    return std::string(prefix) + " \t" +
           (calculation.ICCsDefined() ? FormatICCValue(value, format)
                                      : UndefinedText(calculation.ICCReason(), language));
}

} // namespace

// "Incomplete table: 1 empty coding set aside; 3 of 147 scores missing; ICCs estimated by REML
// from all 144 scores."
std::string IncompleteLine(const TICCCalculation &calculation, TSelectedLang language)
{
    // Built once, on the first call, and then shared by every later call.
    static const std::vector<TIncompleteTexts> tables = IncompleteTables();
    const TIncompleteTexts &texts = tables[LanguageIndex(language)];
    std::string line = texts.Start;
    // part puts "; " before each new piece unless the line still ends with the space of Start, so
    // the first piece follows the opening words directly.
    const auto part = [&line](const std::string &text) {
        if (line.back() != ' ')
            line += "; ";
        line += text;
    };
    const auto codings = calculation.SetAsideCodings().size();
    const auto raters = calculation.SetAsideRaters().size();
    if (codings > 0)
        part(std::to_string(codings) + texts.Coding[codings == 1 ? 0 : 1]);
    if (raters > 0)
        part(std::to_string(raters) + texts.Rater[raters == 1 ? 0 : 1]);
    const int64_t missing = calculation.ScoresMissing();
    const int64_t present = calculation.ScoresPresent();
    // The total is missing plus present: 3 missing and 144 present read "3 of 147 scores missing".
    if (missing > 0)
        part(std::to_string(missing) + texts.Missing[0] + std::to_string(missing + present) +
             texts.Missing[missing == 1 ? 1 : 2]);
    // A REML failure ends the line with its reason and gives no method clause, because no ICCs
    // were estimated.
    if (calculation.RemlFailure() != TRemlFailure::rf_None) {
        part(texts.NotEstimated + RemlFailureText(calculation.RemlFailure(), language));
        return line + ".";
    }
    // Binding a reference to one two-element array keeps the text before and the text after the
    // count from the same method; REML with 144 scores present reads "ICCs estimated by REML from
    // all 144 scores".
    const char *const(&method)[2] =
        calculation.Method() == TICCMethod::im_Reml ? texts.Reml : texts.Anova;
    part(method[0] + std::to_string(present) + method[1]);
    return line + ".";
}

std::string RemlFailureText(TRemlFailure failure, TSelectedLang language)
{
    if (failure == TRemlFailure::rf_None)
        return {};
    // The failure maps to an undefined-reason, so the clause reads the same as the reason on
    // undefined ICC lines.
    return UndefinedReasonText(RemlUndefinedReason(failure), language);
}

std::vector<std::string> BuildICCReport(const TICCCalculation &calculation, TSelectedLang language,
                                        const TNumberFormat &format)
{
    // Same once-per-program, per-language tables as in IncompleteLine.
    static const std::vector<TReportTexts> tables = TranslatedTables(
        EnglishTexts, "ICCReport", &TReportTexts::NotAdjustedTitle, &TReportTexts::NotAdjustedNote,
        &TReportTexts::AdjustedTitle, &TReportTexts::AdjustedNote, &TReportTexts::AdjustedQuote,
        &TReportTexts::Legend, &TReportTexts::SingleLegend, &TReportTexts::AverageLegend);
    const TReportTexts &texts = tables[LanguageIndex(language)];
    const std::string separator(78, '-');
    std::vector<std::string> lines;
    // Only an incomplete table gets the opening line; a complete one starts at the first title.
    if (calculation.IsIncomplete())
        lines.push_back(IncompleteLine(calculation, language));
    // "1*:" and "2*:" point to the legend's notes 1) and 2), single and average scorings; the two
    // empty strings leave two blank lines before the notice.
    lines.insert(lines.end(),
                 {
                     texts.NotAdjustedTitle,
                     separator,
                     texts.NotAdjustedNote,
                     ValueLine("1*:", calculation.ICCNotAdjusted(), calculation, language, format),
                     ValueLine("2*:", calculation.ICCmNotAdjusted(), calculation, language, format),
                     "",
                     texts.AdjustedTitle,
                     separator,
                     texts.AdjustedNote,
                     std::string("\"") + texts.AdjustedQuote + "\"",
                     ValueLine("1*:", calculation.ICCAdjusted(), calculation, language, format),
                     ValueLine("2*:", calculation.ICCmAdjusted(), calculation, language, format),
                     "",
                     texts.Legend,
                     texts.SingleLegend,
                     texts.AverageLegend,
                     "",
                     "",
                     ICCReportVendorNotice,
                 });
    return lines;
}
