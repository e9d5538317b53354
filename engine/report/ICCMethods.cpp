/*
 * Writes the methods paragraph of a report for a chosen ICC form. It covers the model, type and
 * unit, the software version, how many codings and raters there were and what was set aside, then
 * the estimate with its interval, F test and Koo and Li band, and for REML a note that these are
 * approximate. TMethodsData carries the counts, taken from the statistics or, for an analysis,
 * with the REML score counts added. Beside that it maps the form guide's answers and form names to
 * choices, formats numbers in APA style with the user's separators, and writes the
 * measurement-error sentence and the reference list.
 */
#include "ICCMethods.h"

#include "BilingualText.h"
#include "Catalogue.h"
#include "ICCDetails.h"
#include "MeasurementError.h"
#include "RaterixConfig.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace {

// Pieces that BuildMethodsParagraph, Estimates and MethodsDataSentence join around numbers; paired
// arrays hold the singular text at 0 and the plural at 1. Each member's pointer must also appear
// in Texts.
struct TMethodsTexts
{
    const char *Opening;
    // Indexed by the numeric value of TICCModel, so the three follow its order.
    const char *Models[3];
    const char *Types[2]; // agreement, consistency
    const char *Units[2]; // single, average
    const char *Intraclass;
    const char *Software;
    const char *CodingsRatedBy[2]; // one coding, several
    const char *RatersEnd[2];
    const char *CI;
    const char *AgreementInterval;
    const char *Indicating;
    const char *To;
    const char *Reliability;
    const char *Undefined;
    const char *LeftOut[3];
    const char *LeftOutOne[2];
    const char *EmptyRater[2];
    const char *EmptyRaters[2];
    const char *NoScoreCodings[3];
    const char *NoScoreCodingOne[2];
    const char *Reml[3];
    const char *RemlOneMissing;
    const char *RemlApproximate;
};

// Software keeps the placeholder %1, which BuildMethodsParagraph fills with the version.
const TMethodsTexts EnglishTexts{
    "Inter-rater reliability was assessed with a ",
    {"one-way random-effects", "two-way random-effects", "two-way mixed-effects"},
    {"absolute-agreement", "consistency"},
    {"single-rater", "average-measures"},
    " intraclass correlation, ",
    " (McGraw & Wong, 1996), computed with Raterix %1 for ",
    {" coding rated by ", " codings rated by "},
    {" rater.", " raters."},
    "% CI ",
    " (modified large-sample method; Cappelleri & Ting, 2003)",
    ", indicating ",
    " to ",
    " reliability (Koo & Li, 2016).",
    " is undefined: ",
    {"Of ", " codings, ", " with a missing score were set aside (listwise deletion)."},
    {"Of ", " codings, 1 with a missing score was set aside (listwise deletion)."},
    {"Rater ", " gave no score and was left out."},
    {"Raters ", " gave no scores and were left out."},
    {"Of ", " codings, ", " without any score were set aside."},
    {"Of ", " codings, 1 without any score was set aside."},
    {"Variance components were estimated by restricted maximum likelihood (REML) from the ",
     " scores present; ", " scores were missing."},
    " scores present; 1 score was missing.",
    " The confidence interval and the F test are approximate, from the mean squares the variance "
    "components imply.",
};

// Built once on the first call, then chosen by LanguageIndex.
const TMethodsTexts &Texts(TSelectedLang language)
{
    static const std::vector<TMethodsTexts> tables = TranslatedTables(
        EnglishTexts, "ICCMethods", &TMethodsTexts::Opening, &TMethodsTexts::Models,
        &TMethodsTexts::Types, &TMethodsTexts::Units, &TMethodsTexts::Intraclass,
        &TMethodsTexts::Software, &TMethodsTexts::CodingsRatedBy, &TMethodsTexts::RatersEnd,
        &TMethodsTexts::CI, &TMethodsTexts::AgreementInterval, &TMethodsTexts::Indicating,
        &TMethodsTexts::To, &TMethodsTexts::Reliability, &TMethodsTexts::Undefined,
        &TMethodsTexts::LeftOut, &TMethodsTexts::LeftOutOne, &TMethodsTexts::EmptyRater,
        &TMethodsTexts::EmptyRaters, &TMethodsTexts::NoScoreCodings,
        &TMethodsTexts::NoScoreCodingOne, &TMethodsTexts::Reml, &TMethodsTexts::RemlOneMissing,
        &TMethodsTexts::RemlApproximate);
    return tables[LanguageIndex(language)];
}

// The band as an adjective before "reliability", which German inflects: its own context.
std::string BandWord(double value, TSelectedLang language)
{
    // The English band word, got by asking KooLiBandText for defaultLang, is the key looked up in
    // this separate context.
    return Translate(language, "ICCMethods (before reliability)",
                     KooLiBandText(KooLiBand(value), defaultLang));
}

// A separator goes before a digit when the number of digits left, that digit included, is a
// multiple of three: "1234567" with "." becomes "1.234.567", while "123" stays as it is.
std::string GroupThousands(const std::string &digits, const std::string &separator)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

std::string Percent(double confidence, const TNumberFormat &format)
{
    return FormatGeneral(confidence * 100.0, format);
}

// With a decimal comma the two bounds are kept apart by a semicolon.
std::string ListSeparator(const TNumberFormat &format)
{
    // For instance "[.61, .83]" with a decimal point but "[,61; ,83]" with a decimal comma.
    return format.DecimalSeparator == "," ? "; " : ", ";
}

std::string FormName(TICCFormKind form)
{
    return ICCFormName(form);
}

// Gives, for example, "ICC(C,1) = .72, 95% CI [.55, .84], F(29, 29) = 6.14, p < .001, indicating
// moderate to good reliability". An undefined estimate gives the form, the undefined text and its
// reason instead. The interval appears only when both bounds are defined, and the F test only when
// it is defined.
std::string Estimates(const TICCStatistics &statistics, TICCFormKind kind, TSelectedLang language,
                      const TNumberFormat &format)
{
    const TMethodsTexts &texts = Texts(language);
    const TICCForm &form = statistics.Form(kind);
    if (!form.Estimate.Defined)
        return FormName(kind) + texts.Undefined +
               UndefinedReasonText(form.Estimate.Reason, language) + ".";
    std::string text = FormName(kind) + " = " + ApaNumber(form.Estimate.Value, 2, true, format);
    const bool interval = form.Lower.Defined && form.Upper.Defined;
    // The agreement forms' interval is not McGraw and Wong's, so the paragraph names it.
    if (interval)
        text += ", " + Percent(statistics.Confidence, format) + texts.CI + "[" +
                ApaNumber(form.Lower.Value, 2, true, format) + ListSeparator(format) +
                ApaNumber(form.Upper.Value, 2, true, format) + "]" +
                (IsAgreement(kind) ? texts.AgreementInterval : "");
    if (form.Test.Defined)
        text += ", F(" + FormatGeneral(form.Test.Df1, format) + ", " +
                FormatGeneral(form.Test.Df2, format) +
                ") = " + ApaNumber(form.Test.F, 2, false, format) + ", " +
                ApaP(form.Test.P, format);
    // Koo and Li read the reliability from the interval; without one, from the estimate.
    const double low = interval ? form.Lower.Value : form.Estimate.Value;
    const double high = interval ? form.Upper.Value : form.Estimate.Value;
    text += texts.Indicating + BandWord(low, language);
    // One band at both ends gives a single word, as in "indicating good reliability".
    if (KooLiBand(low) != KooLiBand(high))
        text += texts.To + BandWord(high, language);
    return text + texts.Reliability;
}

} // namespace

// Different raters per coding lead to the one-way model. With the same raters, random raters
// choose two-way random and fixed ones two-way mixed, agreement picks the A forms and consistency
// the C forms, and a mean of raters picks the k form over the single one.
TICCFormChoice GuideFormChoice(const TFormGuideAnswers &answers)
{
    if (!answers.SameRaters)
        return {answers.MeanOfRaters ? TICCFormKind::fk_ICCk : TICCFormKind::fk_ICC1,
                TICCModel::im_OneWayRandom};
    const TICCModel model =
        answers.RandomRaters ? TICCModel::im_TwoWayRandom : TICCModel::im_TwoWayMixed;
    if (answers.Agreement)
        return {answers.MeanOfRaters ? TICCFormKind::fk_ICCAk : TICCFormKind::fk_ICCA1, model};
    return {answers.MeanOfRaters ? TICCFormKind::fk_ICCCk : TICCFormKind::fk_ICCC1, model};
}

// One-way forms take the one-way model, consistency forms the two-way mixed model and agreement
// forms the two-way random model.
TICCFormChoice DefaultFormChoice(TICCFormKind form)
{
    if (IsOneWay(form))
        return {form, TICCModel::im_OneWayRandom};
    return {form, IsConsistency(form) ? TICCModel::im_TwoWayMixed : TICCModel::im_TwoWayRandom};
}

// Accepts a name with or without the ICC( ) wrapper, "ICC(A,1)" and "A,1" alike; case and spaces
// must match, so "a,1" or "A, 1" give nullopt.
std::optional<TICCFormKind> ParseICCFormName(std::string_view text)
{
    if (text.starts_with("ICC(") && text.ends_with(")"))
        text = text.substr(4, text.size() - 5);
    const std::pair<std::string_view, TICCFormKind> names[] = {
        {"1", TICCFormKind::fk_ICC1},    {"k", TICCFormKind::fk_ICCk},
        {"A,1", TICCFormKind::fk_ICCA1}, {"A,k", TICCFormKind::fk_ICCAk},
        {"C,1", TICCFormKind::fk_ICCC1}, {"C,k", TICCFormKind::fk_ICCCk}};
    for (const auto &[name, kind] : names) {
        if (text == name)
            return kind;
    }
    return std::nullopt;
}

std::string ApaNumber(double value, int decimals, bool boundedByOne, const TNumberFormat &format)
{
    // Not printf: under a German C locale, as the window sets it, it would write a comma.
    char buffer[512]; // room for the largest double in fixed notation
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::fixed, decimals);
    // If to_chars fails the text is empty, and so is the result.
    std::string text(buffer, written.ec == std::errc{} ? written.ptr : buffer);
    const std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // A value that rounds to zero carries no sign.
    const bool negative = value < 0.0 && text.find_first_not_of("0.") != std::string::npos;
    if (boundedByOne && whole == "0")
        whole.clear();
    else
        whole = GroupThousands(whole, format.ThousandsSeparator);
    std::string result = negative ? "-" : "";
    result += whole;
    if (!fraction.empty())
        result += format.DecimalSeparator + fraction;
    return result;
}

// Uses three decimals without the leading zero: 0.0004 gives "p < .001", and 0.0123 gives "p =
// .012" with a decimal point.
std::string ApaP(double p, const TNumberFormat &format)
{
    if (p < 0.001)
        return "p < " + ApaNumber(0.001, 3, true, format);
    return "p = " + ApaNumber(p, 3, true, format);
}

// Copies the counts the paragraph needs from the statistics.
TMethodsData MethodsDataOf(const TICCStatistics &statistics)
{
    TMethodsData data;
    data.Codings = statistics.Codings;
    data.Raters = statistics.Raters;
    data.DeclaredCodings = statistics.DeclaredCodings;
    data.LeftOutCodings = statistics.LeftOutCodings;
    data.EmptyRaters = statistics.EmptyRaters;
    return data;
}

// Only a REML analysis sets Reml and the score counts; other methods return the statistics' counts
// as they are.
TMethodsData MethodsDataOf(const TICCAnalysis &analysis)
{
    TMethodsData data = MethodsDataOf(analysis.Main);
    if (analysis.Method != TICCMethod::im_Reml)
        return data;
    // Main already counts as set aside only the codings and raters without any score.
    data.Reml = true;
    data.ScoresPresent = analysis.ScoresPresent;
    data.ScoresMissing = analysis.ScoresMissing;
    return data;
}

// For REML the score sentence comes first, then the codings with no score at all; other methods
// get the listwise sentence. Each takes its singular text when exactly one coding is involved, and
// raters without scores follow as "Rater 3 ..." or "Raters 2, 5 ...". With nothing to report the
// result is empty.
std::string MethodsDataSentence(const TMethodsData &data, TSelectedLang language)
{
    const TMethodsTexts &texts = Texts(language);
    std::string text;
    if (data.Reml) {
        // Exactly one missing score picks the singular ending in place of the count and the plural
        // ending.
        text += texts.Reml[0] + std::to_string(data.ScoresPresent) +
                (data.ScoresMissing == 1
                     ? std::string(texts.RemlOneMissing)
                     : texts.Reml[1] + std::to_string(data.ScoresMissing) + texts.Reml[2]);
        if (data.LeftOutCodings == 1)
            text += " " + (texts.NoScoreCodingOne[0] + std::to_string(data.DeclaredCodings) +
                           texts.NoScoreCodingOne[1]);
        else if (data.LeftOutCodings > 0)
            text += " " + (texts.NoScoreCodings[0] + std::to_string(data.DeclaredCodings) +
                           texts.NoScoreCodings[1] + std::to_string(data.LeftOutCodings) +
                           texts.NoScoreCodings[2]);
    } else if (data.LeftOutCodings == 1)
        text += texts.LeftOutOne[0] + std::to_string(data.DeclaredCodings) + texts.LeftOutOne[1];
    else if (data.LeftOutCodings > 0)
        text += texts.LeftOut[0] + std::to_string(data.DeclaredCodings) + texts.LeftOut[1] +
                std::to_string(data.LeftOutCodings) + texts.LeftOut[2];
    if (!data.EmptyRaters.empty()) {
        std::string raters;
        for (int32_t rater : data.EmptyRaters)
            raters += (raters.empty() ? "" : ", ") + std::to_string(rater);
        const auto &words = data.EmptyRaters.size() == 1 ? texts.EmptyRater : texts.EmptyRaters;
        text += (text.empty() ? "" : " ") + std::string(words[0]) + raters + words[1];
    }
    return text;
}

// Takes the counts straight from the statistics, so no REML sentences appear.
std::string BuildMethodsParagraph(const TICCStatistics &statistics, const TICCFormChoice &choice,
                                  TSelectedLang language, const TNumberFormat &format)
{
    return BuildMethodsParagraph(statistics, MethodsDataOf(statistics), choice, language, format);
}

// A model that contradicts the form is replaced by the form's default: ICC(1) with two-way mixed
// becomes one-way random, and ICC(C,1) with one-way becomes two-way mixed. The paragraph then runs
// opening, model, type, unit, form and software, counts, the set-aside sentence, the estimates
// and, for REML, the approximate note.
std::string BuildMethodsParagraph(const TICCStatistics &statistics, const TMethodsData &data,
                                  const TICCFormChoice &choice, TSelectedLang language,
                                  const TNumberFormat &format)
{
    const TMethodsTexts &texts = Texts(language);
    const TICCFormKind form = choice.Form;
    // A two-way form cannot come from the one-way model, nor a one-way form from another.
    TICCModel model = choice.Model;
    if (IsOneWay(form) != (model == TICCModel::im_OneWayRandom))
        model = DefaultFormChoice(form).Model;
    std::string text = texts.Opening;
    text += texts.Models[static_cast<int>(model)];
    text += ", ";
    // Types and Units hold the agreement and single texts first, the consistency and average texts
    // second.
    text += texts.Types[IsConsistency(form) ? 1 : 0];
    text += ", ";
    text += texts.Units[IsAverage(form) ? 1 : 0];
    // The version is no part of the catalogue's text, which outlives releases.
    std::string software = texts.Software;
    // Only the first %1 is filled; a translation without it shows no version.
    if (const size_t version = software.find("%1"); version != std::string::npos)
        software.replace(version, 2, RATERIX_VERSION_SHORT);
    text += texts.Intraclass + FormName(form) + software;
    // A count of exactly 1 takes the singular piece: "1 coding rated by 2 raters."
    text += std::to_string(data.Codings) + texts.CodingsRatedBy[data.Codings == 1 ? 0 : 1] +
            std::to_string(data.Raters) + texts.RatersEnd[data.Raters == 1 ? 0 : 1];
    const std::string setAside = MethodsDataSentence(data, language);
    if (!setAside.empty())
        text += " " + setAside;
    text += " " + Estimates(statistics, form, language, format);
    const TICCForm &figures = statistics.Form(form);
    // The note is added only when there is an estimate and something to qualify, a lower bound or
    // an F test.
    if (data.Reml && figures.Estimate.Defined && (figures.Lower.Defined || figures.Test.Defined))
        text += texts.RemlApproximate;
    return text;
}

// Uses the analysis's counts, so a REML fit adds its score sentence and the approximate note.
std::string BuildMethodsParagraph(const TICCAnalysis &analysis, const TICCFormChoice &choice,
                                  TSelectedLang language, const TNumberFormat &format)
{
    return BuildMethodsParagraph(analysis.Main, MethodsDataOf(analysis), choice, language, format);
}

namespace {

// What the SEM of each form is the square root of, in the order of ICCFormKinds.
const char *const SemSources[6] = {
    "the within-codings mean square, as Weir (2005) recommends",
    "the within-codings mean square divided by the number of raters, for their mean",
    "the rater variance plus the error variance (de Vet et al., 2006)",
    ("the rater variance plus the error variance divided by the number of raters, for their mean "
     "(de Vet et al., 2006)"),
    "the error mean square, as Weir (2005) recommends",
    "the error mean square divided by the number of raters, for their mean",
};

} // namespace

// Returns an empty string when either the SEM or the MDC95 is undefined. SemSources is indexed by
// the form's numeric value, so it must keep the enum's order, and each source is translated in the
// ICCMethods context before it fills %3.
std::string MeasurementErrorSentence(const TICCStatistics &statistics, TICCFormKind form,
                                     TSelectedLang language, const TNumberFormat &format)
{
    const TMeasurementError error = ComputeMeasurementError(statistics, form);
    if (!error.Sem.Defined || !error.Mdc95.Defined)
        return {};
    const std::string sem = ApaNumber(error.Sem.Value, 2, false, format);
    const std::string mdc = ApaNumber(error.Mdc95.Value, 2, false, format);
    const auto index = static_cast<std::size_t>(form);
    return TBilingual::Text(
               "ICCMethods",
               "The standard error of measurement of %1 was SEM = %2 (the square root "
               "of %3), and the minimal detectable change was MDC95 = 1.96 x sqrt(2) x "
               "SEM = %4.")
        .Arg({ICCFormName(form), sem, Translate(language, "ICCMethods", SemSources[index]), mdc})
        .In(language);
}

// Returns the same list for every language, in author order.
std::vector<std::string> MethodsReferences()
{
    return {
        ("Bland, J. M., & Altman, D. G. (1999). Measuring agreement in method comparison studies. "
         "Statistical Methods in Medical Research, 8(2), 135-160."),
        ("Cappelleri, J. C., & Ting, N. (2003). A modified large-sample approach to approximate "
         "interval estimation for a particular intraclass correlation coefficient. Statistics in "
         "Medicine, 22(11), 1861-1877."),
        ("de Vet, H. C. W., Terwee, C. B., Knol, D. L., & Bouter, L. M. (2006). When to use "
         "agreement versus reliability measures. Journal of Clinical Epidemiology, 59(10), "
         "1033-1039."),
        ("Koo, T. K., & Li, M. Y. (2016). A guideline of selecting and reporting intraclass "
         "correlation coefficients for reliability research. Journal of Chiropractic Medicine, "
         "15(2), 155-163."),
        ("McGraw, K. O., & Wong, S. P. (1996). Forming inferences about some intraclass "
         "correlation "
         "coefficients. Psychological Methods, 1(1), 30-46."),
        ("Shrout, P. E., & Fleiss, J. L. (1979). Intraclass correlations: Uses in assessing rater "
         "reliability. Psychological Bulletin, 86(2), 420-428."),
        ("Weir, J. P. (2005). Quantifying test-retest reliability using the intraclass correlation "
         "coefficient and the SEM. Journal of Strength and Conditioning Research, 19(1), 231-240."),
    };
}
