/*
 * Builds an APA-style methods paragraph on one agreement coefficient.
 * BuildAgreementMethodsParagraph first works out the weights the coefficient took. It maps the
 * coefficient to a TNaming, which indexes the parallel English tables Coefficients and Subjects.
 * It then pushes sentences in a fixed order: opening, weights, left-out codings and raters,
 * missing scores, population correction, and then either Kendall's W or the estimate with its
 * benchmarking. A helper with nothing to say returns an empty string, and Joined drops it, so the
 * push order is the paragraph's order. Every English literal goes to the catalogue together with
 * its context, and figures only fill %n markers.
 */
#include "AgreementMethods.h"

#include "AgreementDetails.h"
#include "BilingualText.h"
#include "Catalogue.h"
#include "ICCMethods.h"
#include "RaterixConfig.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using TCoefficient = TAgreementCoefficient;

// The catalogue's context of every sentence; the coefficients' names after "with" have their
// own, since German inflects them there.
constexpr const char *Context = "AgreementMethods";
// Only Coefficients is looked up under this context. Subjects, Scales and every sentence use
// Context, so the same name can translate differently in each place.
constexpr const char *AfterWith = "AgreementMethods (after with)";

// How the paragraph names a coefficient; a weighted Cohen's kappa has a name and a source of its
// own.
enum class TNaming
{
    // The order of these values must match Coefficients and Subjects, which are indexed by the
    // cast value. IsAlpha also needs the four alpha values to stay contiguous from nominal to
    // ratio. The static_asserts below check only the counts, not the order.
    nm_PercentAll,
    nm_PercentPairs,
    nm_Cohen,
    nm_CohenWeighted,
    nm_Fleiss,
    nm_Conger,
    nm_Light,
    nm_BrennanPrediger,
    nm_AC1,
    nm_AC2,
    nm_AlphaNominal,
    nm_AlphaOrdinal,
    nm_AlphaInterval,
    nm_AlphaRatio,
    nm_KendallW
};

// After "assessed with", with the source.
constexpr const char *Coefficients[] = {
    "the percent agreement of all raters",
    "the percent agreement of pairs of raters (Gwet, 2014)",
    "Cohen's kappa (Cohen, 1960)",
    "Cohen's weighted kappa (Cohen, 1968)",
    "Fleiss' kappa (Fleiss, 1971)",
    "Conger's kappa (Conger, 1980)",
    "Light's kappa (Light, 1971)",
    "Brennan and Prediger's coefficient (Brennan & Prediger, 1981)",
    "Gwet's AC1 (Gwet, 2008)",
    "Gwet's AC2 (Gwet, 2014)",
    "Krippendorff's alpha for nominal data (Krippendorff, 2004)",
    "Krippendorff's alpha for ordinal data (Krippendorff, 2004)",
    "Krippendorff's alpha for interval data (Krippendorff, 2004)",
    "Krippendorff's alpha for ratio data (Krippendorff, 2004)",
    "Kendall's coefficient of concordance W (Kendall & Babington Smith, 1939)"};
// Opening a sentence.
constexpr const char *Subjects[] = {"Percent agreement",    "Percent agreement of pairs",
                                    "Cohen's kappa",        "Cohen's weighted kappa",
                                    "Fleiss' kappa",        "Conger's kappa",
                                    "Light's kappa",        "The Brennan-Prediger coefficient",
                                    "Gwet's AC1",           "Gwet's AC2",
                                    "Krippendorff's alpha", "Krippendorff's alpha",
                                    "Krippendorff's alpha", "Krippendorff's alpha",
                                    "Kendall's W"};
// nm_KendallW must stay the last value. Any value added without a matching string changes the
// count and fails here, but a reordering passes unnoticed.
static_assert(std::size(Coefficients) == static_cast<std::size_t>(TNaming::nm_KendallW) + 1);
static_assert(std::size(Subjects) == std::size(Coefficients));

// The benchmark scales in the order of BenchmarkScales.
constexpr const char *Scales[] = {"Landis and Koch (1977)", "Fleiss (1981)", "Altman (1991)"};
// BenchmarkSentence indexes Scales by the cast TBenchmarkScale, so its order must follow
// BenchmarkScales as well as its size.
static_assert(std::size(Scales) == BenchmarkScales.size());

// The catalogue's sentence in the language with the markers %1, %2, ... filled in.
std::string Sentence(TSelectedLang language, const char *english,
                     std::initializer_list<std::string_view> values)
{
    // The lookup uses the English text with its markers unfilled, so no number or name ever
    // becomes part of a catalogue key. The values fill %1, %2, ... in list order.
    return TBilingual::Text(Context, english).Arg(values).In(language);
}

// The sentence for one of a count, or for more; the count fills %1 of the latter.
std::string Counted(TSelectedLang language, int64_t count, const char *one, const char *many)
{
    // Only a count of exactly 1 takes the singular, which carries its own literal "1" and gets no
    // values. Every other count, 0 included, takes the plural: 0 codings gives "for 0 codings".
    return count == 1 ? Sentence(language, one, {})
                      : Sentence(language, many, {std::to_string(count)});
}

// The weights a coefficient took: the chosen ones, or the fixed ones by rank.
struct TWeightsTaken
{
    // Linear or quadratic. By (next line) is the basis the weights are computed on, values or
    // ranks.
    TWeightKind Kind;
    TWeightBasis By;
};

// The chosen weights win only when the coefficient takes chosen weights and the statistics carry a
// Weighting. Otherwise the coefficient's fixed weights apply, and these are always by rank: a
// fixed aw_Linear gives {wk_Linear, wb_Rank}. An unweighted coefficient gives nullopt, and the
// caller reads that as "not weighted" for NamingOf.
std::optional<TWeightsTaken> WeightsTaken(const TAgreementStatistics &statistics,
                                          TCoefficient coefficient)
{
    if (TakesChosenWeights(coefficient) && statistics.Weighting)
        return TWeightsTaken{statistics.Weighting->Kind, statistics.Weighting->By};
    switch (FixedWeights(coefficient)) {
    case TAgreementWeights::aw_Linear:
        return TWeightsTaken{TWeightKind::wk_Linear, TWeightBasis::wb_Rank};
    case TAgreementWeights::aw_Quadratic:
        return TWeightsTaken{TWeightKind::wk_Quadratic, TWeightBasis::wb_Rank};
    case TAgreementWeights::aw_Unweighted:
        break;
    }
    return std::nullopt;
}

// The same coefficient can name differently depending on whether weights were taken. For example,
// ac_CohenKappa with a Weighting becomes "Cohen's weighted kappa" with the 1968 source.
// ac_KendallW, and any value the switch does not list, falls through to nm_KendallW.
TNaming NamingOf(TCoefficient coefficient, bool weighted)
{
    switch (coefficient) {
    case TCoefficient::ac_PercentAgreement:
        return TNaming::nm_PercentAll;
    case TCoefficient::ac_PairwisePercentAgreement:
        return TNaming::nm_PercentPairs;
    case TCoefficient::ac_CohenKappa:
    case TCoefficient::ac_CohenKappaLinear:
    case TCoefficient::ac_CohenKappaQuadratic:
        return weighted ? TNaming::nm_CohenWeighted : TNaming::nm_Cohen;
    case TCoefficient::ac_FleissKappa:
        return TNaming::nm_Fleiss;
    case TCoefficient::ac_CongerKappa:
        return TNaming::nm_Conger;
    case TCoefficient::ac_LightKappa:
        return TNaming::nm_Light;
    case TCoefficient::ac_BrennanPrediger:
        return TNaming::nm_BrennanPrediger;
    case TCoefficient::ac_GwetAC1:
        return TNaming::nm_AC1;
    // Without weights AC2 is AC1, whose figure it then gives.
    case TCoefficient::ac_GwetAC2:
        return weighted ? TNaming::nm_AC2 : TNaming::nm_AC1;
    case TCoefficient::ac_GwetAC2Linear:
    case TCoefficient::ac_GwetAC2Quadratic:
        return TNaming::nm_AC2;
    case TCoefficient::ac_KrippendorffAlpha:
        return TNaming::nm_AlphaNominal;
    case TCoefficient::ac_KrippendorffAlphaOrdinal:
        return TNaming::nm_AlphaOrdinal;
    case TCoefficient::ac_KrippendorffAlphaInterval:
        return TNaming::nm_AlphaInterval;
    case TCoefficient::ac_KrippendorffAlphaRatio:
        return TNaming::nm_AlphaRatio;
    case TCoefficient::ac_KendallW:
        break;
    }
    return TNaming::nm_KendallW;
}

// This test relies on the four alpha namings sitting contiguously in TNaming.
bool IsAlpha(TNaming naming)
{
    return naming >= TNaming::nm_AlphaNominal && naming <= TNaming::nm_AlphaRatio;
}

bool IsPercent(TNaming naming)
{
    return naming == TNaming::nm_PercentAll || naming == TNaming::nm_PercentPairs;
}

// The name after "with" is translated under AfterWith, while SubjectText translates the
// sentence-opening form under Context. The four alpha namings share one subject, "Krippendorff's
// alpha".
std::string CoefficientText(TNaming naming, TSelectedLang language)
{
    return Translate(language, AfterWith, Coefficients[static_cast<std::size_t>(naming)]);
}

std::string SubjectText(TNaming naming, TSelectedLang language)
{
    return Translate(language, Context, Subjects[static_cast<std::size_t>(naming)]);
}

// The percent agreements read as percentages, the coefficients in APA style without a leading
// zero.
class TFigureText
{
public:
    // FFormat is held by reference, so a TFigureText must not outlive the format it was built
    // with.
    TFigureText(bool percent, TSelectedLang language, const TNumberFormat &format)
        : FPercent(percent)
        , FLanguage(language)
        , FFormat(format)
    {
    }

    // A percent agreement is scaled by 100 and given one decimal with its leading zero, so 0.85
    // becomes "85.0%". The percent sign's placement comes from the catalogue's "%1%". A
    // coefficient gets two decimals without a leading zero, so 0.85 becomes ".85".
    std::string Value(double value) const
    {
        return FPercent ? Sentence(FLanguage, "%1%", {ApaNumber(100.0 * value, 1, false, FFormat)})
                        : ApaNumber(value, 2, true, FFormat);
    }
    // A percent agreement's SE reads in percentage points: 0.034 becomes "3.4 percentage points".
    // A coefficient's SE keeps its leading zero, unlike its estimate, so 0.04 becomes "0.04".
    std::string Error(double se) const
    {
        return FPercent ? Sentence(FLanguage, "%1 percentage points",
                                   {ApaNumber(100.0 * se, 1, false, FFormat)})
                        : ApaNumber(se, 2, false, FFormat);
    }

private:
    bool FPercent;
    TSelectedLang FLanguage;
    const TNumberFormat &FFormat;
};

// With a decimal comma the two bounds are kept apart by a semicolon.
std::string ListSeparator(const TNumberFormat &format)
{
    // With a decimal comma, a comma between the bounds could not be told from the decimals: ",61,
    // ,85" reads more clearly as ",61; ,85".
    return format.DecimalSeparator == "," ? "; " : ", ";
}

std::string Percent(double share, const TNumberFormat &format)
{
    // This is used for the confidence level and BenchmarkLevel, so 0.95 reads as 95 in "95% CI".
    return FormatGeneral(share * 100.0, format);
}

// Each count is a whole phrase in %3 to %5, so each phrase takes its own singular or plural form.
// The codings counted are ScoredCodings, those with at least one score, not DeclaredCodings.
std::string OpeningSentence(const TAgreementStatistics &statistics, TNaming naming,
                            TSelectedLang language)
{
    // The version stays out of the catalogue's text, which outlives releases.
    return Sentence(language, "Agreement was assessed with %1, computed with Raterix %2 %3 %4 %5.",
                    {CoefficientText(naming, language), RATERIX_VERSION_SHORT,
                     Counted(language, statistics.ScoredCodings, "for 1 coding", "for %1 codings"),
                     Counted(language, statistics.Raters, "rated by 1 rater", "rated by %1 raters"),
                     Counted(language, static_cast<int64_t>(statistics.Categories.size()),
                             "into 1 category", "into %1 categories")});
}

// The basis picks between two whole sentences rather than filling in a word, so each sentence is
// translated as a unit. %1 is the weight kind's word, such as "quadratic".
std::string WeightsSentence(const TWeightsTaken &weights, TSelectedLang language)
{
    return Sentence(language,
                    weights.By == TWeightBasis::wb_Value
                        ? "Pairs of categories were weighted after Gwet (2014): %1 weights by "
                          "the categories' values."
                        : "Pairs of categories were weighted after Gwet (2014): %1 weights by "
                          "the categories' ranks.",
                    {WeightKindText(weights.Kind, language)});
}

// The codings and raters without any score, which no coefficient reads.
std::vector<std::string> LeftOutSentences(const TAgreementStatistics &statistics,
                                          TSelectedLang language)
{
    std::vector<std::string> sentences;
    // Declared codings minus scored codings: with 40 declared and 37 scored, this gives "Of the 40
    // codings, 3 without any score were left out." When both counts match, nothing is pushed, and
    // the vector may come back empty.
    if (const int32_t empty = statistics.DeclaredCodings - statistics.ScoredCodings; empty > 0)
        sentences.push_back(
            Sentence(language,
                     empty == 1 ? "Of the %1 codings, 1 without any score was left out."
                                : "Of the %1 codings, %2 without any score were left out.",
                     {std::to_string(statistics.DeclaredCodings), std::to_string(empty)}));
    if (!statistics.EmptyRaters.empty()) {
        std::string raters;
        // Raters are listed in the order of EmptyRaters, separated by commas: {2, 5} gives "Raters
        // 2, 5 gave no scores and were left out."
        for (const int32_t rater : statistics.EmptyRaters)
            raters += (raters.empty() ? "" : ", ") + std::to_string(rater);
        sentences.push_back(Sentence(language,
                                     statistics.EmptyRaters.size() == 1
                                         ? "Rater %1 gave no score and was left out."
                                         : "Raters %1 gave no scores and were left out.",
                                     {raters}));
    }
    return sentences;
}

// Which codings and scores the coefficient read where some coding with a score misses one.
std::string MissingSentence(const TAgreementStatistics &statistics, TNaming naming,
                            TSelectedLang language)
{
    // Codings counts the complete codings, so the difference is the number of scored codings
    // missing at least one score. When that is zero, the empty result is dropped by Joined.
    // Otherwise the wording depends on how the coefficient reads incomplete codings.
    const int32_t incomplete = statistics.ScoredCodings - statistics.Codings;
    if (incomplete == 0)
        return {};
    const std::string missing = std::to_string(incomplete);
    const std::string scored = std::to_string(statistics.ScoredCodings);
    const std::string pairable = std::to_string(statistics.PairableCodings);
    if (naming == TNaming::nm_KendallW)
        return Sentence(language,
                        "At least one score was missing for %1 of the %2 codings; Kendall's W "
                        "used the %3 complete codings.",
                        {missing, scored, std::to_string(statistics.Codings)});
    // For example, with 50 scored codings, 47 of them pairable and 200 scores, the 3 single scores
    // drop out. The sentence then reads "47 codings with 197 scores".
    if (IsAlpha(naming)) {
        // Each coding with a score that is not pairable holds exactly one.
        const int64_t scores =
            statistics.MeasureScores - (statistics.ScoredCodings - statistics.PairableCodings);
        return Sentence(language,
                        "At least one score was missing for %1 of the %2 codings; Krippendorff's "
                        "alpha takes every coding with two or more scores: %3 codings with %4 "
                        "scores.",
                        {missing, scored, pairable, std::to_string(scores)});
    }
    // Percent agreement has no chance part, so only the pairable codings are named. The fallback
    // sentence below adds that chance agreement used every score, single ones included.
    if (IsPercent(naming))
        return Sentence(language,
                        "At least one score was missing for %1 of the %2 codings; following Gwet "
                        "(2014), agreement was taken from the %3 codings with two or more scores.",
                        {missing, scored, pairable});
    return Sentence(language,
                    "At least one score was missing for %1 of the %2 codings; following Gwet "
                    "(2014), agreement was taken from the %3 codings with two or more scores and "
                    "chance agreement from all %4 scores.",
                    {missing, scored, pairable, std::to_string(statistics.MeasureScores)});
}

// This reads Population only when it is present. The population is printed with no decimals, and
// the sample is the scored codings.
std::string PopulationSentence(const TAgreementStatistics &statistics, TNaming naming,
                               TSelectedLang language, const TNumberFormat &format)
{
    // Kendall's W takes no correction.
    if (!statistics.Population || naming == TNaming::nm_KendallW)
        return {};
    return Sentence(language,
                    "Standard errors and intervals include the finite population correction for "
                    "a sample of %1 from %2 codings (Gwet, 2014).",
                    {std::to_string(statistics.ScoredCodings),
                     ApaNumber(*statistics.Population, 0, false, format)});
}

// W loses its leading zero. The chi-square part, with its df and ApaP's p text, is appended only
// when all three are defined; otherwise the sentence gives W alone.
std::string KendallSentence(const TKendallW &w, TSelectedLang language, const TNumberFormat &format)
{
    std::string figures = ApaNumber(w.W.Value, 2, true, format);
    if (w.ChiSquare.Defined && w.Df.Defined && w.P.Defined)
        figures += ", \u03c7\u00b2(" + FormatGeneral(w.Df.Value, format) +
                   ") = " + ApaNumber(w.ChiSquare.Value, 2, false, format) + ", " +
                   ApaP(w.P.Value, format);
    return Sentence(language, "%1 was %2.", {SubjectText(TNaming::nm_KendallW, language), figures});
}

// The parentheses hold SE, CI, both in that order, or nothing. The CI needs both bounds defined.
// For example: "Fleiss' kappa was .78 (SE = 0.04, 95% CI [.70, .86])."
std::string EstimateSentence(const TAgreementFigure &figure, TNaming naming, double confidence,
                             TSelectedLang language, const TNumberFormat &format)
{
    const TFigureText numbers(IsPercent(naming), language, format);
    std::string figures = numbers.Value(figure.Estimate.Value);
    std::vector<std::string> inner;
    if (figure.SE.Defined)
        inner.push_back("SE = " + numbers.Error(figure.SE.Value));
    if (figure.Lower.Defined && figure.Upper.Defined)
        inner.push_back(Sentence(language, "%1% CI [%2]",
                                 {Percent(confidence, format),
                                  numbers.Value(figure.Lower.Value) + ListSeparator(format) +
                                      numbers.Value(figure.Upper.Value)}));
    if (!inner.empty())
        figures += " (" + inner[0] + (inner.size() > 1 ? ", " + inner[1] : "") + ")";
    return Sentence(language, "%1 was %2.", {SubjectText(naming, language), figures});
}

// ar_NotApplicable gives no sentence. Any other reason gives the reason's text instead of a band.
// Otherwise the band index stored for this scale selects the band's edges from BenchmarkBands, so
// the index must lie within that scale's bands.
std::string BenchmarkSentence(const TAgreementFigure &figure, TBenchmarkScale scale,
                              TSelectedLang language, const TNumberFormat &format)
{
    if (figure.BenchmarkReason == TAgreementUndefinedReason::ar_NotApplicable)
        return {};
    if (figure.BenchmarkReason != TAgreementUndefinedReason::ar_None)
        return Sentence(language, "Gwet's (2014) benchmarking was not possible: %1.",
                        {AgreementReasonText(figure.BenchmarkReason, language)});
    const auto s = static_cast<std::size_t>(scale);
    const std::size_t band = figure.Benchmark[s].Band;
    const TBenchmarkBand &edges = BenchmarkBands(scale)[band];
    return Sentence(language,
                    "By Gwet's (2014) benchmarking, which takes the highest band whose cumulative "
                    "probability reaches %1%, agreement was %2 (%3 to %4) on the scale of %5.",
                    {Percent(BenchmarkLevel, format), BenchmarkBandText(scale, band, language),
                     ApaNumber(edges.Lower, 2, true, format),
                     ApaNumber(edges.Upper, 2, true, format),
                     Translate(language, Context, Scales[s])});
}

// Empty sentences are skipped, so optional sentences never leave double spaces, and each sentence
// is separated from the next by a single space.
std::string Joined(const std::vector<std::string> &sentences)
{
    std::string text;
    for (const std::string &sentence : sentences) {
        if (sentence.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += sentence;
    }
    return text;
}

} // namespace

// The weights are worked out before the Defined check because the naming, even in the failure
// sentence, depends on whether weights were taken.
std::string BuildAgreementMethodsParagraph(const TAgreementStatistics &statistics,
                                           TAgreementCoefficient coefficient,
                                           TSelectedLang language, const TNumberFormat &format,
                                           TBenchmarkScale scale)
{
    const std::optional<TWeightsTaken> weights = WeightsTaken(statistics, coefficient);
    const TNaming naming = NamingOf(coefficient, weights.has_value());
    if (!statistics.Defined)
        return Sentence(
            language, "Agreement could not be assessed with %1: %2.",
            {CoefficientText(naming, language), AgreementReasonText(statistics.Reason, language)});
    // The figure is read only once the statistics are defined. An undefined estimate stops the
    // paragraph after the opening sentence and the reason.
    const TAgreementFigure figure = AgreementFigureOf(statistics, coefficient);
    std::vector<std::string> sentences{OpeningSentence(statistics, naming, language)};
    if (!figure.Estimate.Defined) {
        sentences.push_back(Sentence(language, "%1 could not be computed: %2.",
                                     {SubjectText(naming, language),
                                      AgreementReasonText(figure.Estimate.Reason, language)}));
        return Joined(sentences);
    }
    if (weights)
        sentences.push_back(WeightsSentence(*weights, language));
    for (std::string &sentence : LeftOutSentences(statistics, language))
        sentences.push_back(std::move(sentence));
    sentences.push_back(MissingSentence(statistics, naming, language));
    sentences.push_back(PopulationSentence(statistics, naming, language, format));
    // Kendall's W has no SE, interval or benchmarking sentence. Its figures come from
    // statistics.KendallW rather than from the figure.
    if (naming == TNaming::nm_KendallW)
        sentences.push_back(KendallSentence(statistics.KendallW, language, format));
    else {
        sentences.push_back(
            EstimateSentence(figure, naming, statistics.Confidence, language, format));
        sentences.push_back(BenchmarkSentence(figure, scale, language, format));
    }
    return Joined(sentences);
}
