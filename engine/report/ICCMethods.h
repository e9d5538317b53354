#pragma once

#include "ICCStatistics.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The model behind a form; it changes the words of the methods paragraph, not the figures.
enum class TICCModel
{
    im_OneWayRandom,
    im_TwoWayRandom,
    im_TwoWayMixed
};

struct TICCFormChoice
{
    TICCFormKind Form = TICCFormKind::fk_ICCA1;
    TICCModel Model = TICCModel::im_TwoWayRandom;

    bool operator==(const TICCFormChoice &) const = default;
};

// Koo and Li's four questions; the defaults lead to ICC(A,1).
struct TFormGuideAnswers
{
    bool SameRaters = true;    // the same raters scored every coding
    bool RandomRaters = true;  // the raters are a random sample, not the only ones of interest
    bool MeanOfRaters = false; // the mean of k ratings is used, not one rating
    bool Agreement = true;     // absolute agreement, not consistency

    bool operator==(const TFormGuideAnswers &) const = default;
};

TICCFormChoice GuideFormChoice(const TFormGuideAnswers &answers);

// The usual model of a form: one-way for ICC(1) and ICC(k), random raters for agreement,
// fixed raters for consistency.
TICCFormChoice DefaultFormChoice(TICCFormKind form);

// "1", "k", "A,1", "A,k", "C,1", "C,k", also written "ICC(A,1)"; nullopt for anything else.
std::optional<TICCFormKind> ParseICCFormName(std::string_view text);

// A number in APA style: `decimals` places, no leading zero where the value is bounded by 1,
// the decimal separator of format, thousands grouped.
std::string ApaNumber(double value, int decimals, bool boundedByOne, const TNumberFormat &format);
// "p < .001" or "p = .016".
std::string ApaP(double p, const TNumberFormat &format);

// What the paragraph says about the data behind the figures, apart from the statistics so that
// another estimation method can state what it used and what it set aside.
struct TMethodsData
{
    int32_t Codings = 0; // used for the figures
    int32_t Raters = 0;
    int32_t DeclaredCodings = 0;
    int32_t LeftOutCodings = 0;       // set aside: for a missing score, or under REML for none
    std::vector<int32_t> EmptyRaters; // 1-based, without any score
    // Variance components by restricted maximum likelihood from every score present, instead
    // of the ANOVA of the complete codings.
    bool Reml = false;
    int64_t ScoresPresent = 0;
    int64_t ScoresMissing = 0;
};

// The complete-codings ANOVA of the statistics.
TMethodsData MethodsDataOf(const TICCStatistics &statistics);
// What the analysis estimated from: REML's scores where it fitted, else its ANOVA's codings.
TMethodsData MethodsDataOf(const TICCAnalysis &analysis);

// The paragraph for figures that another method estimated, as data describes it.
std::string BuildMethodsParagraph(const TICCStatistics &statistics, const TMethodsData &data,
                                  const TICCFormChoice &choice, TSelectedLang language,
                                  const TNumberFormat &format);

// The paragraph in English or German (deutschLang) for the chosen form, from the same figures
// as the details.
std::string BuildMethodsParagraph(const TICCStatistics &statistics, const TICCFormChoice &choice,
                                  TSelectedLang language, const TNumberFormat &format);

// The paragraph for the analysis's own figures, Main, the same the details show first.
std::string BuildMethodsParagraph(const TICCAnalysis &analysis, const TICCFormChoice &choice,
                                  TSelectedLang language, const TNumberFormat &format);

// The standard error of measurement and the minimal detectable change of the form (Weir 2005),
// for a paragraph that reports them; empty where they are undefined.
std::string MeasurementErrorSentence(const TICCStatistics &statistics, TICCFormKind form,
                                     TSelectedLang language, const TNumberFormat &format);

// The sentence on what was set aside, empty for a complete table.
std::string MethodsDataSentence(const TMethodsData &data, TSelectedLang language);

// The works the paragraph and the report cite, in APA order.
std::vector<std::string> MethodsReferences();
