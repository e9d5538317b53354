/*
 * Plans how many codings an ICC confidence interval of a wanted width needs, using Bonett's
 * formula. It also inverts the formula to give the width a given number of codings yields, and
 * tabulates the need over a range of rater counts. The public functions check their input through
 * CheckStudyPlanInput and throw std::invalid_argument on bad values. A count too large to hold
 * exactly in a double comes back undefined. BuildStudyPlan puts these figures into an English or
 * German text table, with the source and correction notes at the end.
 */
#include "StudyPlan.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Above this a count of codings no longer has an exact double.
constexpr double LargestCount = 9007199254740992.0;

double NormalQuantile(double confidence)
{
    const boost::math::normal_distribution<double> normal;
    // Two-sided: confidence 0.95 takes the normal quantile at 0.975, which is about 1.96.
    return boost::math::quantile(normal, 1.0 - (1.0 - confidence) / 2.0);
}

// 8 z^2 (1 - rho)^2 (1 + (k - 1) rho)^2 / (k (k - 1)): n - 1 = this / w^2.
double PlanNumerator(const TStudyPlanInput &input)
{
    // With confidence 0.95, k = 2 and rho = 0.7, spread is 0.3 x 1.7 = 0.51, and 8 x 3.8416 x
    // 0.2601 / 2 is about 3.997.
    const double z = NormalQuantile(input.Confidence);
    const double k = input.Raters;
    const double rho = input.ExpectedICC;
    const double spread = (1.0 - rho) * (1.0 + (k - 1.0) * rho);
    return 8.0 * z * z * spread * spread / (k * (k - 1.0));
}

double Correction(const TStudyPlanInput &input)
{
    // Only 2 raters with an expected ICC of 0.7 or more add 5 x ICC codings, which is 3.5 at 0.7.
    return StudyPlanCorrected(input) ? 5.0 * input.ExpectedICC : 0.0;
}

// Fixed text per language; the pieces of each array go around the values that BuildStudyPlan
// inserts between them.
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

const TPlanTexts GermanPlanTexts{
    "Planung: benötigte Kodierungen für das Konfidenzintervall eines ICC",
    {"Erwarteter ICC: ", ", Rater k = ", ", Konfidenzniveau "},
    {"Benötigte Kodierungen für eine KI-Breite von ", ": "},
    {"Erwartete KI-Breite mit ", " Kodierungen: "},
    {"Rater", "Benötigte Kodierungen", "Werte"},
    "Nach Bonett (2002), Stat Med 21(9): n = 8 z^2 (1 - ICC)^2 (1 + (k - 1) ICC)^2 / "
    "(k (k - 1) w^2) + 1, aufgerundet.",
    "Für 2 Rater und einen erwarteten ICC ab 0,7 kommen 5 x ICC Kodierungen hinzu, wie Bonett "
    "empfiehlt.",
    "nicht definiert",
};

const TPlanTexts &PlanTexts(TSelectedLang language)
{
    // Any language other than deutschLang falls back to English.
    return language == deutschLang ? GermanPlanTexts : EnglishPlanTexts;
}

std::string CountText(const TICCValue &value, const TPlanTexts &texts, TSelectedLang language,
                      const TNumberFormat &format)
{
    if (!value.Defined)
        return texts.Undefined + std::string(": ") + UndefinedReasonText(value.Reason, language);
    return FormatGeneral(value.Value, format);
}

} // namespace

void CheckStudyPlanInput(const TStudyPlanInput &input)
{
    // Each range is written as a negated test, so NaN fails it too.
    if (!(input.ExpectedICC >= 0.0 && input.ExpectedICC < 1.0))
        throw std::invalid_argument("the expected ICC must be at least 0 and below 1");
    if (input.Raters < 2)
        throw std::invalid_argument("a plan needs at least 2 raters");
    if (!(input.Confidence > 0.0 && input.Confidence < 1.0))
        throw std::invalid_argument("the confidence level must lie between 0 and 1");
}

bool StudyPlanCorrected(const TStudyPlanInput &input)
{
    return input.Raters == 2 && input.ExpectedICC >= 0.7;
}

double CodingsForWidthExact(const TStudyPlanInput &input, double width)
{
    CheckStudyPlanInput(input);
    if (!(width > 0.0 && width <= 1.0))
        throw std::invalid_argument("the width of the interval must be above 0 and at most 1");
    // For width 0.2 with PlanNumerator's example, 3.997 / 0.04 + 1 + 3.5 is about 104.42, which
    // CodingsForWidth rounds up to 105.
    return PlanNumerator(input) / (width * width) + 1.0 + Correction(input);
}

TICCValue CodingsForWidth(const TStudyPlanInput &input, double width)
{
    const double exact = CodingsForWidthExact(input, width);
    // The negated test also turns infinity and NaN into undefined.
    if (!(exact <= LargestCount))
        return TICCValue::Undefined(TICCUndefinedReason::ur_NotFinite);
    // Any ICC needs two codings, however wide the interval may be.
    return TICCValue::Of(std::max(2.0, std::ceil(exact)));
}

TICCValue WidthForCodings(const TStudyPlanInput &input, double codings)
{
    CheckStudyPlanInput(input);
    // The correction raised n, so the formula's own n is the given one less the correction.
    const double freeCodings = codings - 1.0 - Correction(input);
    if (!(freeCodings > 0.0))
        return TICCValue::Undefined(TICCUndefinedReason::ur_TooFewCodings);
    return TICCValue::Of(std::sqrt(PlanNumerator(input) / freeCodings));
}

std::vector<TStudyPlanRow> StudyPlanTable(const TStudyPlanInput &input, double width)
{
    std::vector<TStudyPlanRow> rows;
    // Each row repeats the plan with only the rater count changed; its scores are codings times
    // raters, and are undefined where the codings are.
    for (int32_t k = PlanTableFirstRaters; k <= PlanTableLastRaters; ++k) {
        TStudyPlanInput row = input;
        row.Raters = k;
        TStudyPlanRow result;
        result.Raters = k;
        result.Codings = CodingsForWidth(row, width);
        result.Scores =
            result.Codings.Defined ? TICCValue::Of(result.Codings.Value * k) : result.Codings;
        rows.push_back(result);
    }
    return rows;
}

TDetailsTable BuildStudyPlan(const TStudyPlanInput &input, double width, double codings,
                             TSelectedLang language, const TNumberFormat &format)
{
    const TPlanTexts &texts = PlanTexts(language);
    TDetailsTable table;
    table.push_back({texts.Title});
    table.push_back({texts.Inputs[0] + FormatICCValue(input.ExpectedICC, format) + texts.Inputs[1] +
                     std::to_string(input.Raters) + texts.Inputs[2] +
                     FormatGeneral(input.Confidence * 100.0, format) + "%"});
    table.push_back({texts.Needed[0] + FormatICCValue(width, format) + texts.Needed[1] +
                     CountText(CodingsForWidth(input, width), texts, language, format)});
    // A codings value of 0 or less leaves out the expected-width line.
    if (codings > 0.0) {
        const TICCValue expected = WidthForCodings(input, codings);
        table.push_back({texts.WidthFor[0] + FormatGeneral(codings, format) + texts.WidthFor[1] +
                         (expected.Defined ? FormatICCValue(expected.Value, format)
                                           : CountText(expected, texts, language, format))});
    }
    // Empty rows separate the inputs, the rater table and the notes.
    table.emplace_back();
    table.push_back({texts.TableHeader[0], texts.TableHeader[1], texts.TableHeader[2]});
    for (const TStudyPlanRow &row : StudyPlanTable(input, width))
        table.push_back({std::to_string(row.Raters),
                         CountText(row.Codings, texts, language, format),
                         CountText(row.Scores, texts, language, format)});
    table.emplace_back();
    table.push_back({texts.Source});
    // The correction note is added whether or not this plan's input is corrected.
    table.push_back({texts.CorrectionNote});
    return table;
}
