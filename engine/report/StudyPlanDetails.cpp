/*
 * Turns the study planner's results into the rows of a details table in the selected language. The
 * rows run as follows: a title, the inputs, the codings needed for the asked CI width, and the
 * width expected with given codings when these are above zero. After a blank row come a table over
 * the rater counts, then another blank row, the source and its correction note. Labels come from a
 * per-language table built once from the English texts, and every count shows its undefined reason
 * in place of a number.
 */
#include "StudyPlanDetails.h"

#include "Catalogue.h"

#include <string>

namespace {

struct TPlanTexts
{
    const char *Title;
    const char *Inputs[3];
    const char *Needed[2];
    const char *WidthFor[2];
    const char *TableHeader[3];
    const char *Source;
    const char *CorrectionNote;
    const char *Undefined;
};

const TPlanTexts EnglishPlanTexts{
    "Planning: codings needed for the confidence interval of an ICC",
    {"Expected ICC: ", ", raters k = ", ", confidence level "},
    {"Codings needed for a CI width of ", ": "},
    {"Expected CI width with ", " codings: "},
    {"Raters", "Codings needed", "Scores"},
    "After Bonett (2002), Stat Med 21(9): n = 8 z^2 (1 - ICC)^2 (1 + (k - 1) ICC)^2 / "
    "(k (k - 1) w^2) + 1, rounded up.",
    "For 2 raters and an expected ICC of 0.7 or more, 5 x ICC codings are added, as Bonett "
    "advises.",
    "undefined",
};

const TPlanTexts &PlanTexts(TSelectedLang language)
{
    // Built once on the first call; every field named here is translated, and the English texts
    // serve as the base.
    static const std::vector<TPlanTexts> tables = TranslatedTables(
        EnglishPlanTexts, "StudyPlanDetails", &TPlanTexts::Title, &TPlanTexts::Inputs,
        &TPlanTexts::Needed, &TPlanTexts::WidthFor, &TPlanTexts::TableHeader, &TPlanTexts::Source,
        &TPlanTexts::CorrectionNote, &TPlanTexts::Undefined);
    return tables[LanguageIndex(language)];
}

std::string CountText(const TICCValue &value, const TPlanTexts &texts, TSelectedLang language,
                      const TNumberFormat &format)
{
    // An undefined count reads as the undefined label, a colon and its reason, where a number
    // would otherwise stand.
    if (!value.Defined)
        return texts.Undefined + std::string(": ") + UndefinedReasonText(value.Reason, language);
    return FormatGeneral(value.Value, format);
}

} // namespace

TDetailsTable BuildStudyPlan(const TStudyPlanInput &input, double width, double codings,
                             TSelectedLang language, const TNumberFormat &format)
{
    const TPlanTexts &texts = PlanTexts(language);
    TDetailsTable table;
    table.push_back({texts.Title});
    // The confidence is a fraction, scaled to a percentage, so 0.95 prints as 95%.
    table.push_back({texts.Inputs[0] + FormatICCValue(input.ExpectedICC, format) + texts.Inputs[1] +
                     std::to_string(input.Raters) + texts.Inputs[2] +
                     FormatGeneral(input.Confidence * 100.0, format) + "%"});
    table.push_back({texts.Needed[0] + FormatICCValue(width, format) + texts.Needed[1] +
                     CountText(CodingsForWidth(input, width), texts, language, format)});
    // Zero or negative codings leave this row out.
    if (codings > 0.0) {
        const TICCValue expected = WidthForCodings(input, codings);
        table.push_back({texts.WidthFor[0] + FormatGeneral(codings, format) + texts.WidthFor[1] +
                         (expected.Defined ? FormatICCValue(expected.Value, format)
                                           : CountText(expected, texts, language, format))});
    }
    // An empty row separates the summary lines from the table over k.
    table.emplace_back();
    table.push_back({texts.TableHeader[0], texts.TableHeader[1], texts.TableHeader[2]});
    // One row per rater count that StudyPlanTable returns, each with its codings and scores,
    // either of which may be undefined.
    for (const TStudyPlanRow &row : StudyPlanTable(input, width))
        table.push_back({std::to_string(row.Raters),
                         CountText(row.Codings, texts, language, format),
                         CountText(row.Scores, texts, language, format)});
    table.emplace_back();
    table.push_back({texts.Source});
    table.push_back({texts.CorrectionNote});
    return table;
}
