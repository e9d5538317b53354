/*
 * Turns agreement statistics into a table of text rows for a details report, in the language asked
 * for. Each section function appends rows to one TDetailsTable in the fixed order set by
 * BuildAgreementDetails: heading, the measures of every coding with a score, their chosen-weight
 * and benchmark figures, the listwise measures, Kendall's W, Fleiss' kappa per category, the pairs
 * of raters, the counts and the notes. Every word shown comes from one TAgreementTexts table
 * picked by language, and most sentences are built by interleaving its text pieces with numbers.
 * TRowBuilder formats the figures of one row and names an undefined figure's reason only when it
 * differs from the last one named in that row.
 */
#include "AgreementDetails.h"

#include "Catalogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

namespace {

using TReason = TAgreementUndefinedReason;

// Every text of the details report. Arrays of pieces are joined in order with numbers placed
// between them at the use sites, so a piece count must match its use. Arrays read by an
// enumerator's value must keep that enumerator's order.
struct TAgreementTexts
{
    const char *Undefined;
    // Indexed by the reason's enumerator value in AgreementReasonText; the static_assert below
    // ties its length to the enumeration.
    const char *Reasons[16];
    // Ordered from poor up, as LandisKochBand's result indexes it directly; BenchmarkBandText
    // reads it in reverse.
    const char *LandisKoch[6];
    const char *Alpha[3];
    // Five pieces around raters, scored codings, declared codings, complete codings and the
    // confidence level.
    const char *Header[5];
    const char *ScoredHeader[3];
    const char *ListwiseHeader[3];
    const char *NotComputed;
    const char *MeasureHeader[3];
    const char *CILower;
    const char *CIUpper;
    const char *Interpretation;
    const char *CI;
    const char *To;
    const char *PercentAgreement;
    const char *PairwisePercent;
    const char *Cohen[3];
    const char *Fleiss;
    const char *Conger;
    const char *Light;
    const char *BrennanPrediger;
    const char *Alphas[4];
    const char *AC1;
    const char *AC2[2];
    const char *KendallHeader[2];
    const char *KendallRow;
    const char *CategoryHeader[2];
    const char *PairsHeader[3];
    const char *Rater;
    const char *All;
    // Six pieces around the lower edge 0 and the four LandisKochEdges.
    const char *LandisKochKey[6];
    // Five pieces around the two alpha edges, the replicate count and the seed.
    const char *AlphaKey[5];
    const char *Weights;
    const char *Gaps;
    const char *Errors;
    // Three pieces around the replicate count and the seed.
    const char *KappaBootstrap[3];
    const char *KappaWald;
    // Indexed by set: 0 for every coding with a score, 1 for the listwise set.
    const char *RaterWald[2];
    const char *Approximate;
    const char *LeftOut[3];
    const char *EmptyRaters;
    const char *CountsCut;
    // Indexed by the TWeightKind value.
    const char *WeightNames[8];
    const char *ChosenHeader[3];
    const char *CohenChosen;
    const char *AC2Chosen;
    const char *ChosenTests;
    const char *ChosenCongerWald;
    const char *ChosenApproximate;
    // Four pieces around N, the scored share and the listwise share; the listwise piece is left
    // out when there is no listwise set.
    const char *Population[4];
    const char *BenchmarkColumn;
    const char *BenchmarkNote;
    // In the order of the benchmark section's scales, indexed by the same position s as
    // BenchmarkScales.
    const char *Scales[3];
    // Fleiss' and Altman's bands from the top band down, read by band index directly.
    const char *FleissBands[3];
    const char *AltmanBands[5];
    const char *BandColumn;
};

// The English table, also the source from which the other languages' tables are built; its
// initialisers must follow the member order of TAgreementTexts.
const TAgreementTexts EnglishTexts{
    "undefined",
    {"", "", "more than 1,000 distinct values; the scores are no categories",
     "fewer than 2 raters with scores", "Cohen's kappa needs exactly 2 raters",
     "fewer than 2 complete codings", "fewer than 2 codings with 2 or more scores",
     "only one category is used", "category not used in the complete codings",
     "category only in codings with a single score",
     "more than 50 raters; their pairs are not compared",
     "the ratio metric needs scores of 0 or more", "every rater ties all codings",
     "standard error 0", "no bootstrap replicates", "numbers out of range"},
    {"poor", "slight", "fair", "moderate", "substantial", "almost perfect"},
    {"not reliable", "tentative conclusions only", "reliable"},
    {"Agreement on categories: raters k' = ", ", codings with a score n = ", " of ",
     ", complete n' = ", "; confidence level "},
    {"Every coding with a score (Gwet 2014): ", " codings, ", " scores"},
    {"For comparison, the complete codings only (listwise): ", " codings, ", " scores"},
    "Agreement not computed: ",
    {"Measure", "Value", "SE"},
    "% CI lower",
    "% CI upper",
    "Interpretation",
    "% CI from ",
    " to ",
    "Percent agreement, all raters agree",
    "Percent agreement, pairs of raters",
    {"Cohen's kappa, unweighted", "Cohen's kappa, linear weights",
     "Cohen's kappa, quadratic weights"},
    "Fleiss' kappa",
    "Conger's kappa",
    "Light's kappa",
    "Brennan-Prediger",
    {"Krippendorff's alpha, nominal", "Krippendorff's alpha, ordinal",
     "Krippendorff's alpha, interval", "Krippendorff's alpha, ratio"},
    "Gwet's AC1",
    {"Gwet's AC2, linear weights", "Gwet's AC2, quadratic weights"},
    {"Concordance", "W"},
    "Kendall's W, corrected for ties",
    {"Category", "Fleiss' kappa"},
    {"Cohen's kappa by pair of raters", "Percent agreement by pair of raters",
     "Pairs of raters not compared: "},
    "Rater ",
    "All",
    {"Kappas, Brennan-Prediger, AC1 and AC2 after Landis & Koch (1977): below ", " poor, up to ",
     " slight, up to ", " fair, up to ", " moderate, up to ",
     " substantial, above almost perfect."},
    {"Krippendorff's alpha after Krippendorff's guidance: from ", " reliable, from ",
     " tentative conclusions only, below not reliable. Its interval and SE come from ",
     (" bootstrap samples of the codings (bias-corrected and accelerated percentiles, Efron 1987; "
      "for the interval metric at Student's t on the jackknife's degrees of freedom) with the "
      "fixed seed "),
     "."},
    "The fixed linear and quadratic weights of Cohen's kappa and AC2 weigh categories by their "
    "ranks; Krippendorff's interval and ratio alphas take the values themselves.",
    "With scores missing, every measure but Krippendorff's alpha and Kendall's W follows Gwet "
    "(2014): agreement from the codings with 2 or more scores, chance agreement from all scores; "
    "Kendall's W uses the complete codings.",
    "The SEs are Gwet's (2014), Light's kappa's that of the mean of the pairs' terms, Cohen's "
    "kappa's on a table without gaps that of Fleiss, Cohen & Everitt (1969). z and p divide by the "
    "SE; for Fleiss' kappa and its figures per category, and for Cohen's kappa without gaps, by "
    "the SE under chance agreement (Fleiss, Nee & Landis 1979; Fleiss, Cohen & Everitt 1969).",
    {"The intervals of the kappas, Brennan-Prediger, AC1, AC2 and the percent agreement of pairs "
     "come from ",
     " bootstrap samples of the codings with their gaps, listwise of the complete codings "
     "(bias-corrected and accelerated percentiles at Student's t on the jackknife's degrees of "
     "freedom) with the fixed seed ",
     "."},
    "The intervals of the kappas, Brennan-Prediger, AC1, AC2 and the percent agreement of pairs "
    "are the estimate -/+ SE times the normal quantile (Cohen's kappa without gaps) or Student's t "
    "on n - 1 df (the others).",
    {"The intervals of Conger's and Light's kappa are the estimate -/+ SE times Student's t on "
     "n - 1 df: the codings hold too many distinct rows of scores for a bootstrap of rows.",
     "Listwise, the intervals of Conger's and Light's kappa are the estimate -/+ SE times "
     "Student's t on n - 1 df: the complete codings hold too many distinct rows of scores for a "
     "bootstrap of rows."},
    "Approximate: in simulations the intervals of the quadratic weighted AC2, of Light's kappa and "
    "of the interval alpha, and every interval with fewer than 50 codings, held their level in "
    "fewer than 93.5% of studies in some designs.",
    {"Note: ", " of ",
     " codings miss a score; Kendall's W and the listwise figures leave them out."},
    "Note: raters without any score left out: ",
    "Counts per rater are listed for up to 50 raters; the table shows the totals.",
    {"identity", "linear", "quadratic", "ordinal", "radical", "ratio", "circular", "bipolar"},
    {"With the chosen weights: ", " (Gwet 2014), distances by the categories' values",
     " (Gwet 2014), distances by the categories' ranks"},
    "Cohen's kappa",
    "Gwet's AC2",
    "The figures with the chosen weights divide z by their own SE; Cohen's kappa without gaps by "
    "the SE under chance agreement (Fleiss, Cohen & Everitt 1969).",
    "With the chosen weights the interval of Conger's kappa is the estimate -/+ SE times "
    "Student's t on n - 1 df: a bootstrap of rows would weigh every pair of categories for "
    "every rater in every sample.",
    "Approximate: in simulations with ordinal weights the intervals of the weighted Fleiss' and "
    "Conger's kappa held their level in as few as 92% of studies of 50 codings with five skewed "
    "categories; other weights were not simulated.",
    {"Finite population correction: the codings are a sample of N = ",
     " codings; every variance is times 1 - n/N = ", ", listwise ",
     ", the bootstrap bounds are drawn towards the estimate by its square root and the tests "
     "divide by the smaller SE (Gwet 2014). Kendall's W and the pairs of raters are as for an "
     "infinite population."},
    "Benchmark, 95% (Gwet 2014)",
    "Benchmarking after Gwet (2014): the probability of each band from the estimate and its SE "
    "(normal, truncated to -1 to 1); the band taken is the highest whose probability from the top "
    "band down reaches 95%.",
    {"Landis & Koch (1977)", "Fleiss (1981)", "Altman (1991)"},
    {"excellent", "intermediate to good", "poor"},
    {"very good", "good", "moderate", "fair", "poor"},
    "95% band",
};

// AgreementReasonText casts a reason straight to an index, so the enumerators must run from 0 up
// to ar_NotFinite, each with one text.
static_assert(std::size(EnglishTexts.Reasons) ==
              static_cast<std::size_t>(TReason::ar_NotFinite) + 1);

// The text table for language; every other function here reads its words through this.
const TAgreementTexts &Texts(TSelectedLang language)
{
    // Built once on the first call, as a function-local static; its initialisation runs only once
    // even with several threads. Each member of TAgreementTexts is listed by pointer so
    // TranslatedTables can fill it for each language.
    static const std::vector<TAgreementTexts> tables = TranslatedTables(
        EnglishTexts, "AgreementDetails", &TAgreementTexts::Undefined, &TAgreementTexts::Reasons,
        &TAgreementTexts::LandisKoch, &TAgreementTexts::Alpha, &TAgreementTexts::Header,
        &TAgreementTexts::ScoredHeader, &TAgreementTexts::ListwiseHeader,
        &TAgreementTexts::NotComputed, &TAgreementTexts::MeasureHeader, &TAgreementTexts::CILower,
        &TAgreementTexts::CIUpper, &TAgreementTexts::Interpretation, &TAgreementTexts::CI,
        &TAgreementTexts::To, &TAgreementTexts::PercentAgreement, &TAgreementTexts::PairwisePercent,
        &TAgreementTexts::Cohen, &TAgreementTexts::Fleiss, &TAgreementTexts::Conger,
        &TAgreementTexts::Light, &TAgreementTexts::BrennanPrediger, &TAgreementTexts::Alphas,
        &TAgreementTexts::AC1, &TAgreementTexts::AC2, &TAgreementTexts::KendallHeader,
        &TAgreementTexts::KendallRow, &TAgreementTexts::CategoryHeader,
        &TAgreementTexts::PairsHeader, &TAgreementTexts::Rater, &TAgreementTexts::All,
        &TAgreementTexts::LandisKochKey, &TAgreementTexts::AlphaKey, &TAgreementTexts::Weights,
        &TAgreementTexts::Gaps, &TAgreementTexts::Errors, &TAgreementTexts::KappaBootstrap,
        &TAgreementTexts::KappaWald, &TAgreementTexts::RaterWald, &TAgreementTexts::Approximate,
        &TAgreementTexts::LeftOut, &TAgreementTexts::EmptyRaters, &TAgreementTexts::CountsCut,
        &TAgreementTexts::WeightNames, &TAgreementTexts::ChosenHeader,
        &TAgreementTexts::CohenChosen, &TAgreementTexts::AC2Chosen, &TAgreementTexts::ChosenTests,
        &TAgreementTexts::ChosenCongerWald, &TAgreementTexts::ChosenApproximate,
        &TAgreementTexts::Population, &TAgreementTexts::BenchmarkColumn,
        &TAgreementTexts::BenchmarkNote, &TAgreementTexts::Scales, &TAgreementTexts::FleissBands,
        &TAgreementTexts::AltmanBands, &TAgreementTexts::BandColumn);
    // LanguageIndex picks the table of the selected language.
    return tables[LanguageIndex(language)];
}

// The upper edges of slight, fair, moderate and substantial, and the edges of alpha's guidance.
constexpr double LandisKochEdges[] = {0.2, 0.4, 0.6, 0.8};
// Alpha bands are closed below: 0.8 itself is reliable and 0.667 itself is tentative.
constexpr double AlphaReliable = 0.8;
constexpr double AlphaTentative = 0.667;

// Below this a p is shown as "< 0.001".
constexpr double SmallestShownP = 0.001;

// A confidence level as a percentage number without the sign, e.g. 0.95 gives the formatted 95;
// callers append "%" or the "% CI" texts.
std::string Percent(double confidence, const TNumberFormat &format)
{
    return FormatGeneral(confidence * 100.0, format);
}

// Builds the cells of one row; an undefined figure names its reason once per row, a figure the
// measure does not have stays empty.
class TRowBuilder
{
public:
    // scale and suffix apply to every figure but whole numbers, p and Plain; percent rows pass 100
    // and "%".
    TRowBuilder(TSelectedLang language, const TNumberFormat &format, double scale = 1.0,
                const char *suffix = "")
        : FLanguage(language)
        , FFormat(format)
        , FScale(scale)
        , FSuffix(suffix)
    {
    }

    void Text(std::string text) { FRow.push_back(std::move(text)); }
    // whole formats the raw value with FormatGeneral, without scale or suffix, as for degrees of
    // freedom. Otherwise e.g. 0.875 in a percent row becomes the formatted 87.5 followed by "%".
    void Value(const TAgreementValue &value, bool whole = false)
    {
        if (value.Defined)
            Text(whole ? FormatGeneral(value.Value, FFormat)
                       : FormatICCValue(value.Value * FScale, FFormat) + FSuffix);
        else
            Undefined(value.Reason);
    }
    // p is never scaled: a p of 0.0004 shows as "< 0.001", a p of exactly 0.001 shows as its own
    // number.
    void P(const TAgreementValue &p)
    {
        if (p.Defined && p.Value < SmallestShownP)
            Text("< " + FormatICCValue(SmallestShownP, FFormat));
        else if (p.Defined)
            Text(FormatICCValue(p.Value, FFormat));
        else
            Undefined(p.Reason);
    }
    // For z, which stays unscaled even in a percent row; scale and suffix are saved and put back
    // so later cells of the row keep them.
    void Plain(const TAgreementValue &value)
    {
        const double scale = FScale;
        const char *suffix = FSuffix;
        FScale = 1.0;
        FSuffix = "";
        Value(value);
        FScale = scale;
        FSuffix = suffix;
    }
    // Without the empty cells at its end, which would only pad a terminal line with blanks.
    TDetailsRow Take()
    {
        // Also drops empty cells left by figures that are not applicable, when they end the row.
        while (!FRow.empty() && FRow.back().empty())
            FRow.pop_back();
        // Moves the row out, so each builder yields one row.
        return std::move(FRow);
    }

private:
    // Not applicable gives an empty cell. A reason equal to the last one named gives a bare
    // "undefined". A new reason gives "undefined: " and its text, e.g. SE, lower and upper all
    // with standard error 0 give the full text once and "undefined" twice.
    void Undefined(TReason reason)
    {
        if (reason == TReason::ar_NotApplicable) {
            Text({});
            return;
        }
        const TAgreementTexts &texts = Texts(FLanguage);
        // Only the last reason named is kept, so reasons A, B, A name A twice.
        if (reason == FShownReason) {
            Text(texts.Undefined);
            return;
        }
        FShownReason = reason;
        Text(std::string(texts.Undefined) + ": " + AgreementReasonText(reason, FLanguage));
    }

    TSelectedLang FLanguage;
    const TNumberFormat &FFormat;
    double FScale;
    const char *FSuffix;
    TReason FShownReason = TReason::ar_None;
    TDetailsRow FRow;
};

// in_None also marks a percent row: AddMeasureRows then scales by 100 and adds "%", and
// Interpretation stays empty.
enum class TInterpretation
{
    in_None,
    in_LandisKoch,
    in_Krippendorff
};

// Any kind but Krippendorff's is read on Landis & Koch's bands.
std::string BandText(TInterpretation kind, double value, TSelectedLang language)
{
    if (kind == TInterpretation::in_Krippendorff)
        return KrippendorffBandText(KrippendorffBand(value), language);
    return LandisKochBandText(LandisKochBand(value), language);
}

// The band of the estimate and, where both bounds are defined, the bands of the bounds, e.g.
// "moderate; 95% CI from fair to substantial". Empty for percent rows and for an undefined
// estimate.
std::string Interpretation(const TAgreementFigure &figure, TInterpretation kind, double confidence,
                           TSelectedLang language, const TNumberFormat &format)
{
    if (kind == TInterpretation::in_None || !figure.Estimate.Defined)
        return {};
    std::string text = BandText(kind, figure.Estimate.Value, language);
    if (figure.Lower.Defined && figure.Upper.Defined) {
        const TAgreementTexts &texts = Texts(language);
        text += "; " + Percent(confidence, format) + texts.CI +
                BandText(kind, figure.Lower.Value, language) + texts.To +
                BandText(kind, figure.Upper.Value, language);
    }
    return text;
}

// Points into the statistics being shown, so rows must not outlive them.
struct TMeasureRow
{
    const char *Name;
    const TAgreementFigure *Figure;
    TInterpretation Kind;
};

// A header and one row per measure.
void AddMeasureRows(TDetailsTable &table, const std::vector<TMeasureRow> &rows, double confidence,
                    TSelectedLang language, const TNumberFormat &format)
{
    // The header has nine columns: measure, value, SE, both bounds, z, p, interpretation and
    // benchmark band.
    const TAgreementTexts &texts = Texts(language);
    const std::string percent = Percent(confidence, format);
    TDetailsRow header(std::begin(texts.MeasureHeader), std::end(texts.MeasureHeader));
    header.push_back(percent + texts.CILower);
    header.push_back(percent + texts.CIUpper);
    header.emplace_back("z");
    header.emplace_back("p");
    header.emplace_back(texts.Interpretation);
    header.emplace_back(texts.BenchmarkColumn);
    table.push_back(std::move(header));

    for (const TMeasureRow &measure : rows) {
        const bool percentRow = measure.Kind == TInterpretation::in_None;
        // A percent row shows its estimate, SE and bounds times 100 with "%".
        TRowBuilder row(language, format, percentRow ? 100.0 : 1.0, percentRow ? "%" : "");
        const TAgreementFigure &figure = *measure.Figure;
        row.Text(measure.Name);
        row.Value(figure.Estimate);
        // With no estimate the row holds only the name and the estimate's reason; the other
        // columns are left out, not filled with undefined cells.
        if (figure.Estimate.Defined) {
            row.Value(figure.SE);
            row.Value(figure.Lower);
            row.Value(figure.Upper);
            row.Plain(figure.Z);
            row.P(figure.P);
            row.Text(Interpretation(figure, measure.Kind, confidence, language, format));
            // The benchmark column reads the first scale's result, Benchmark[0], with Landis &
            // Koch's band names, the scale the benchmark section also shows first.
            if (figure.BenchmarkReason == TReason::ar_None)
                row.Text(BenchmarkBandText(TBenchmarkScale::bs_LandisKoch, figure.Benchmark[0].Band,
                                           language));
            else
                row.Value(TAgreementValue::Undefined(figure.BenchmarkReason));
        }
        table.push_back(row.Take());
    }
}

// The measures of one set of codings; Krippendorff's alpha, which always reads every pairable
// coding, only where alphas are given.
void AddMeasures(TDetailsTable &table, const TAgreementMeasures &measures,
                 const std::array<TAgreementFigure, 4> *alphas, double confidence,
                 TSelectedLang language, const TNumberFormat &format)
{
    // Rows run: the two percent agreements, Cohen's kappas, Fleiss', Conger's, Light's, the
    // alphas, Brennan-Prediger, AC1 and the AC2s. Each count comes from the measures' arrays,
    // which must not exceed the text arrays: 3 Cohen, 4 alpha, 2 AC2.
    const TAgreementTexts &texts = Texts(language);
    const auto kappa = TInterpretation::in_LandisKoch;
    std::vector<TMeasureRow> rows{
        {texts.PercentAgreement, &measures.PercentAgreement, TInterpretation::in_None},
        {texts.PairwisePercent, &measures.PairwisePercentAgreement, TInterpretation::in_None}};
    for (std::size_t w = 0; w < measures.CohenKappa.size(); ++w)
        rows.push_back({texts.Cohen[w], &measures.CohenKappa[w], kappa});
    rows.push_back({texts.Fleiss, &measures.FleissKappa, kappa});
    rows.push_back({texts.Conger, &measures.CongerKappa, kappa});
    rows.push_back({texts.Light, &measures.LightKappa, kappa});
    // Listwise sets pass no alphas, so they get no alpha rows.
    for (std::size_t m = 0; alphas != nullptr && m < alphas->size(); ++m)
        rows.push_back({texts.Alphas[m], &(*alphas)[m], TInterpretation::in_Krippendorff});
    rows.push_back({texts.BrennanPrediger, &measures.BrennanPrediger, kappa});
    rows.push_back({texts.AC1, &measures.GwetAC1, kappa});
    for (std::size_t w = 0; w < measures.GwetAC2.size(); ++w)
        rows.push_back({texts.AC2[w], &measures.GwetAC2[w], kappa});
    AddMeasureRows(table, rows, confidence, language, format);
}

// The weighted coefficients with the chosen weights, headed with the weights and their basis.
void AddWeighted(TDetailsTable &table, const TAgreementStatistics &statistics,
                 const TAgreementMeasures &measures, TSelectedLang language,
                 const TNumberFormat &format)
{
    // Needs both the chosen weighting and this set's weighted figures; either missing leaves the
    // table as it is.
    if (!statistics.Weighting || !measures.Weighted)
        return;
    const TAgreementTexts &texts = Texts(language);
    const TAgreementWeighting &weighting = *statistics.Weighting;
    // A blank row, then one heading such as "With the chosen weights: ordinal (Gwet 2014),
    // distances by the categories' values", picking the value or rank ending by the weighting's
    // basis.
    table.emplace_back();
    table.push_back({texts.ChosenHeader[0] +
                     std::string(texts.WeightNames[static_cast<std::size_t>(weighting.Kind)]) +
                     texts.ChosenHeader[weighting.By == TWeightBasis::wb_Value ? 1 : 2]});
    const TWeightedMeasures &weighted = *measures.Weighted;
    const auto kappa = TInterpretation::in_LandisKoch;
    const std::vector<TMeasureRow> rows{
        {texts.PairwisePercent, &weighted.PairwisePercentAgreement, TInterpretation::in_None},
        {texts.CohenChosen, &weighted.CohenKappa, kappa},
        {texts.Fleiss, &weighted.FleissKappa, kappa},
        {texts.Conger, &weighted.CongerKappa, kappa},
        {texts.BrennanPrediger, &weighted.BrennanPrediger, kappa},
        {texts.AC2Chosen, &weighted.GwetAC2, kappa}};
    AddMeasureRows(table, rows, statistics.Confidence, language, format);
}

// Every scale's bands with their probabilities for each coefficient with an estimate, among them
// those with the chosen weights, named after them.
void AddBenchmarks(TDetailsTable &table, const TAgreementStatistics &statistics,
                   TSelectedLang language, const TNumberFormat &format)
{
    // Reads only the scored set, never the listwise one.
    const TAgreementTexts &texts = Texts(language);
    std::vector<std::pair<std::string, const TAgreementFigure *>> rows;
    for (std::size_t w = 0; w < statistics.CohenKappa.size(); ++w)
        rows.emplace_back(texts.Cohen[w], &statistics.CohenKappa[w]);
    rows.emplace_back(texts.Fleiss, &statistics.FleissKappa);
    rows.emplace_back(texts.Conger, &statistics.CongerKappa);
    rows.emplace_back(texts.Light, &statistics.LightKappa);
    rows.emplace_back(texts.BrennanPrediger, &statistics.BrennanPrediger);
    rows.emplace_back(texts.AC1, &statistics.GwetAC1);
    for (std::size_t w = 0; w < statistics.GwetAC2.size(); ++w)
        rows.emplace_back(texts.AC2[w], &statistics.GwetAC2[w]);
    if (statistics.Weighting && statistics.Weighted) {
        // The chosen weights' name in parentheses, e.g. " (ordinal)", tells these rows from the
        // fixed-weight ones of the same measure.
        const std::string weights =
            std::string(" (") +
            texts.WeightNames[static_cast<std::size_t>(statistics.Weighting->Kind)] + ")";
        const TWeightedMeasures &weighted = *statistics.Weighted;
        rows.emplace_back(texts.CohenChosen + weights, &weighted.CohenKappa);
        rows.emplace_back(texts.Fleiss + weights, &weighted.FleissKappa);
        rows.emplace_back(texts.Conger + weights, &weighted.CongerKappa);
        rows.emplace_back(texts.BrennanPrediger + weights, &weighted.BrennanPrediger);
        rows.emplace_back(texts.AC2Chosen + weights, &weighted.GwetAC2);
    }
    // Figures without an estimate get no benchmark rows; with none left the section, blank row
    // included, is skipped.
    std::erase_if(rows, [](const auto &row) { return !row.second->Estimate.Defined; });
    if (rows.empty())
        return;
    table.emplace_back();
    table.push_back({texts.BenchmarkNote});
    // One block per scale: a header with the scale's name, its band names and the taken-band
    // column, then one row per figure. Blank rows separate the blocks, with none after the last.
    for (std::size_t s = 0; s < BenchmarkScales.size(); ++s) {
        const TBenchmarkScale scale = BenchmarkScales[s];
        const std::size_t bands = BenchmarkBands(scale).size();
        TDetailsRow header{texts.Scales[s]};
        for (std::size_t b = 0; b < bands; ++b)
            header.push_back(BenchmarkBandText(scale, b, language));
        header.emplace_back(texts.BandColumn);
        table.push_back(std::move(header));
        for (const auto &[name, figure] : rows) {
            TRowBuilder row(language, format);
            row.Text(name);
            // A figure whose benchmark failed shows its reason in the first band column and
            // nothing more.
            if (figure->BenchmarkReason != TReason::ar_None) {
                row.Value(TAgreementValue::Undefined(figure->BenchmarkReason));
                table.push_back(row.Take());
                continue;
            }
            // Probability[b] and band b follow the order of BenchmarkBands(scale) and its band
            // texts.
            const TScaleBenchmark &benchmark = figure->Benchmark[s];
            for (std::size_t b = 0; b < bands; ++b)
                row.Text(FormatICCValue(benchmark.Probability[b], format));
            row.Text(BenchmarkBandText(scale, benchmark.Band, language));
            table.push_back(row.Take());
        }
        if (s + 1 < BenchmarkScales.size())
            table.emplace_back();
    }
}

// E.g. 40 codings and 118 scores give "Every coding with a score (Gwet 2014): 40 codings, 118
// scores".
std::string SetHeading(const char *const (&heading)[3], const TAgreementMeasures &measures)
{
    return heading[0] + std::to_string(measures.MeasureCodings) + heading[1] +
           std::to_string(measures.MeasureScores) + heading[2];
}

// RaterNames and RaterNumbers run in parallel; an empty name falls back to "Rater " and the
// rater's number.
std::string RaterName(const TAgreementStatistics &statistics, std::size_t rater,
                      const TAgreementTexts &texts)
{
    return statistics.RaterNames[rater].empty()
               ? texts.Rater + std::to_string(statistics.RaterNumbers[rater])
               : statistics.RaterNames[rater];
}

// Cohen's kappa and percent agreement of every pair of raters, each a matrix of the raters.
void AddPairs(TDetailsTable &table, const TAgreementStatistics &statistics, TSelectedLang language,
              const TNumberFormat &format)
{
    const TAgreementTexts &texts = Texts(language);
    // With a reason, such as more than 50 raters, one line names it in place of both matrices.
    if (statistics.PairwiseReason != TReason::ar_None) {
        table.push_back(
            {texts.PairsHeader[2] + AgreementReasonText(statistics.PairwiseReason, language)});
        return;
    }
    const std::size_t raters = statistics.RaterNumbers.size();
    // Each matrix is raters × raters in row-major order: rater g's row, rater h's column at g *
    // raters + h.
    const std::vector<TAgreementValue> *matrices[] = {&statistics.PairwiseCohen,
                                                      &statistics.PairwisePercent};
    for (std::size_t m = 0; m < 2; ++m) {
        if (m > 0)
            table.emplace_back();
        TDetailsRow header{texts.PairsHeader[m]};
        for (std::size_t h = 0; h < raters; ++h)
            header.push_back(RaterName(statistics, h, texts));
        table.push_back(std::move(header));
        for (std::size_t g = 0; g < raters; ++g) {
            // The percent matrix is scaled by 100 with "%"; the kappa matrix is not.
            TRowBuilder row(language, format, m == 0 ? 1.0 : 100.0, m == 0 ? "" : "%");
            row.Text(RaterName(statistics, g, texts));
            for (std::size_t h = 0; h < raters; ++h)
                row.Value((*matrices[m])[g * raters + h]);
            table.push_back(row.Take());
        }
    }
}

void AddKendall(TDetailsTable &table, const TAgreementStatistics &statistics,
                TSelectedLang language, const TNumberFormat &format)
{
    const TAgreementTexts &texts = Texts(language);
    // The header's symbols are the same in every language; only the first two cells are
    // translated.
    table.push_back({texts.KendallHeader[0], texts.KendallHeader[1], "chi²", "df", "p"});
    const TKendallW &w = statistics.KendallW;
    TRowBuilder row(language, format);
    row.Text(texts.KendallRow);
    row.Value(w.W);
    // With W undefined the row holds its name and reason only.
    if (w.W.Defined) {
        row.Value(w.ChiSquare);
        // Degrees of freedom are shown as a plain number.
        row.Value(w.Df, true);
        row.P(w.P);
    }
    table.push_back(row.Take());
}

// FleissKappaPerCategory runs in parallel with Categories; this table has no interval columns.
void AddPerCategory(TDetailsTable &table, const TAgreementStatistics &statistics,
                    TSelectedLang language, const TNumberFormat &format)
{
    const TAgreementTexts &texts = Texts(language);
    table.push_back({texts.CategoryHeader[0], texts.CategoryHeader[1], "SE", "z", "p"});
    for (std::size_t c = 0; c < statistics.Categories.size(); ++c) {
        const TAgreementFigure &figure = statistics.FleissKappaPerCategory[c];
        TRowBuilder row(language, format);
        row.Text(CategoryText(statistics.Categories[c], format));
        row.Value(figure.Estimate);
        if (figure.Estimate.Defined) {
            row.Value(figure.SE);
            row.Plain(figure.Z);
            row.P(figure.P);
        }
        table.push_back(row.Take());
    }
}

// Takes the text table itself where the other sections take the language.
void AddCounts(TDetailsTable &table, const TAgreementStatistics &statistics,
               const TAgreementTexts &texts, const TNumberFormat &format)
{
    const std::size_t raters = statistics.RaterNumbers.size();
    // Past MaxRatersInCountTable raters only the totals column is shown, followed by a note saying
    // so.
    const bool perRater = raters <= MaxRatersInCountTable;
    TDetailsRow header{texts.CategoryHeader[0]};
    for (std::size_t j = 0; perRater && j < raters; ++j)
        header.push_back(RaterName(statistics, j, texts));
    header.emplace_back(texts.All);
    table.push_back(std::move(header));
    for (std::size_t c = 0; c < statistics.Categories.size(); ++c) {
        TDetailsRow row{CategoryText(statistics.Categories[c], format)};
        // The total adds every rater's count, whether or not the raters have columns.
        int64_t all = 0;
        for (std::size_t j = 0; j < raters; ++j) {
            all += statistics.Count(c, j);
            if (perRater)
                row.push_back(std::to_string(statistics.Count(c, j)));
        }
        row.push_back(std::to_string(all));
        table.push_back(std::move(row));
    }
    if (!perRater)
        table.push_back({texts.CountsCut});
}

void AddNotes(TDetailsTable &table, const TAgreementStatistics &statistics,
              const TAgreementTexts &texts, const TNumberFormat &format)
{
    // Builds e.g. "…below 0 poor, up to 0.2 slight, up to 0.4 fair, up to 0.6 moderate, up to 0.8
    // substantial, above almost perfect.": piece 0, the lower edge, piece 1, then each edge
    // followed by pieces 2 to 5.
    std::string key = texts.LandisKochKey[0] + FormatGeneral(0.0, format) + texts.LandisKochKey[1];
    for (std::size_t i = 0; i < std::size(LandisKochEdges); ++i)
        key += FormatGeneral(LandisKochEdges[i], format) + texts.LandisKochKey[i + 2];
    table.push_back({key});
    // The alpha key always names the replicate count and the seed.
    table.push_back({texts.AlphaKey[0] + FormatICCValue(AlphaReliable, format) + texts.AlphaKey[1] +
                     FormatICCValue(AlphaTentative, format) + texts.AlphaKey[2] +
                     std::to_string(statistics.BootstrapReplicates) + texts.AlphaKey[3] +
                     std::to_string(statistics.BootstrapSeed) + texts.AlphaKey[4]});
    table.push_back({texts.Weights});
    // The note on missing scores only where a listwise set exists.
    if (statistics.Listwise)
        table.push_back({texts.Gaps});
    table.push_back({texts.Errors});
    if (statistics.Weighted)
        table.push_back({texts.ChosenTests});
    // The share of the variance kept is 1 - n/N, e.g. 40 codings of N = 200 give 0.8; the
    // statistics serve as the scored set's measures, since TAgreementStatistics converts to
    // TAgreementMeasures.
    if (statistics.Population) {
        const auto share = [&](const TAgreementMeasures &set) {
            return FormatICCValue(1.0 - set.MeasureCodings / *statistics.Population, format);
        };
        std::string note = texts.Population[0] + FormatGeneral(*statistics.Population, format) +
                           texts.Population[1] + share(statistics);
        if (statistics.Listwise)
            note += texts.Population[2] + share(*statistics.Listwise);
        table.push_back({note + texts.Population[3]});
    }
    // With replicates, the bootstrap note, then one Wald note per set whose Conger's kappa has an
    // estimate but whose rater intervals were not bootstrapped; without, one note that every
    // interval is the estimate ± SE times a quantile.
    if (statistics.BootstrapReplicates > 0) {
        table.push_back({texts.KappaBootstrap[0] + std::to_string(statistics.BootstrapReplicates) +
                         texts.KappaBootstrap[1] + std::to_string(statistics.BootstrapSeed) +
                         texts.KappaBootstrap[2]});
        // Index 0 is the scored set, 1 the listwise one when present; the indices match
        // RaterWald's.
        const TAgreementMeasures *sets[] = {&statistics,
                                            statistics.Listwise ? &*statistics.Listwise : nullptr};
        for (std::size_t set = 0; set < 2; ++set)
            if (sets[set] != nullptr && sets[set]->CongerKappa.Estimate.Defined &&
                !sets[set]->RaterIntervalsBootstrapped)
                table.push_back({texts.RaterWald[set]});
        // Where the plain ones were bootstrapped and the weighted one was not.
        const bool weightedWald =
            std::any_of(std::begin(sets), std::end(sets), [](const TAgreementMeasures *set) {
                return set != nullptr && set->Weighted && set->RaterIntervalsBootstrapped &&
                       set->Weighted->CongerKappa.Estimate.Defined &&
                       !set->Weighted->CongerBootstrapped;
            });
        if (weightedWald)
            table.push_back({texts.ChosenCongerWald});
    } else {
        table.push_back({texts.KappaWald});
    }
    table.push_back({texts.Approximate});
    if (statistics.Weighted)
        table.push_back({texts.ChosenApproximate});
    // E.g. 3 codings of 50 missing a score give "Note: 3 of 50 codings miss a score; …".
    if (statistics.LeftOutCodings > 0)
        table.push_back({texts.LeftOut[0] + std::to_string(statistics.LeftOutCodings) +
                         texts.LeftOut[1] + std::to_string(statistics.DeclaredCodings) +
                         texts.LeftOut[2]});
    if (!statistics.EmptyRaters.empty()) {
        std::string raters;
        // Rater numbers joined by ", ", e.g. "3, 7".
        for (const int32_t rater : statistics.EmptyRaters)
            raters += (raters.empty() ? "" : ", ") + std::to_string(rater);
        table.push_back({texts.EmptyRaters + raters + "."});
    }
}

} // namespace

TLandisKochBand LandisKochBand(double value)
{
    if (value < 0.0)
        return TLandisKochBand::lk_Poor;
    int band = static_cast<int>(TLandisKochBand::lk_Slight);
    for (const double edge : LandisKochEdges) {
        if (value <= edge)
            return static_cast<TLandisKochBand>(band);
        ++band;
    }
    return TLandisKochBand::lk_AlmostPerfect;
}

// E.g. 0.7 is at or above 0.667 but below 0.8, so it is tentative.
TAlphaBand KrippendorffBand(double alpha)
{
    if (alpha >= AlphaReliable)
        return TAlphaBand::ab_Reliable;
    if (alpha >= AlphaTentative)
        return TAlphaBand::ab_Tentative;
    return TAlphaBand::ab_Unreliable;
}

std::string LandisKochBandText(TLandisKochBand band, TSelectedLang language)
{
    return Texts(language).LandisKoch[static_cast<std::size_t>(band)];
}

std::string KrippendorffBandText(TAlphaBand band, TSelectedLang language)
{
    return Texts(language).Alpha[static_cast<std::size_t>(band)];
}

// band counts from the top band down for every scale: Fleiss' and Altman's texts are stored that
// way, Landis & Koch's are reversed, so band 0 gives "almost perfect" and band 5 "poor".
std::string BenchmarkBandText(TBenchmarkScale scale, std::size_t band, TSelectedLang language)
{
    const TAgreementTexts &texts = Texts(language);
    switch (scale) {
    case TBenchmarkScale::bs_Fleiss:
        return texts.FleissBands[band];
    case TBenchmarkScale::bs_Altman:
        return texts.AltmanBands[band];
    case TBenchmarkScale::bs_LandisKoch:
        break;
    }
    // Landis and Koch's bands as the plain reading names them, from the lowest up.
    return texts.LandisKoch[std::size(texts.LandisKoch) - 1 - band];
}

// The reason's text, read by its enumerator value.
std::string AgreementReasonText(TAgreementUndefinedReason reason, TSelectedLang language)
{
    return Texts(language).Reasons[static_cast<std::size_t>(reason)];
}

std::string WeightKindText(TWeightKind kind, TSelectedLang language)
{
    return Texts(language).WeightNames[static_cast<std::size_t>(kind)];
}

// The name of a coefficient for a list of them. Coefficients that take the chosen weights get the
// weights' name appended when weights are chosen, e.g. "Cohen's kappa (ordinal)"; without weights
// the same coefficient reads "Cohen's kappa, unweighted".
std::string AgreementCoefficientText(TAgreementCoefficient coefficient,
                                     std::optional<TWeightKind> chosen, TSelectedLang language)
{
    using TCoefficient = TAgreementCoefficient;
    const TAgreementTexts &texts = Texts(language);
    const bool weighted = chosen && TakesChosenWeights(coefficient);
    std::string name;
    switch (coefficient) {
    // Each case that returns at once gets no weights' name, whether or not weights are chosen.
    case TCoefficient::ac_PercentAgreement:
        return texts.PercentAgreement;
    case TCoefficient::ac_PairwisePercentAgreement:
        name = texts.PairwisePercent;
        break;
    case TCoefficient::ac_CohenKappa:
        name = weighted ? texts.CohenChosen : texts.Cohen[0];
        break;
    case TCoefficient::ac_CohenKappaLinear:
    case TCoefficient::ac_CohenKappaQuadratic:
        // FixedWeights gives the index into the Cohen texts.
        return texts.Cohen[static_cast<std::size_t>(FixedWeights(coefficient))];
    case TCoefficient::ac_FleissKappa:
        name = texts.Fleiss;
        break;
    case TCoefficient::ac_CongerKappa:
        name = texts.Conger;
        break;
    case TCoefficient::ac_LightKappa:
        return texts.Light;
    case TCoefficient::ac_BrennanPrediger:
        name = texts.BrennanPrediger;
        break;
    case TCoefficient::ac_GwetAC1:
        return texts.AC1;
    case TCoefficient::ac_GwetAC2:
        // Without chosen weights AC2 is AC1, whose figure it then gives.
        name = weighted ? texts.AC2Chosen : texts.AC1;
        break;
    case TCoefficient::ac_GwetAC2Linear:
        return texts.AC2[0];
    case TCoefficient::ac_GwetAC2Quadratic:
        return texts.AC2[1];
    case TCoefficient::ac_KrippendorffAlpha:
    case TCoefficient::ac_KrippendorffAlphaOrdinal:
    case TCoefficient::ac_KrippendorffAlphaInterval:
    case TCoefficient::ac_KrippendorffAlphaRatio:
        // The offset from ac_KrippendorffAlpha indexes the four alpha names, so the four
        // enumerators must stay consecutive and in the order nominal, ordinal, interval, ratio.
        return texts.Alphas[static_cast<std::size_t>(coefficient) -
                            static_cast<std::size_t>(TCoefficient::ac_KrippendorffAlpha)];
    case TCoefficient::ac_KendallW:
        return texts.KendallRow;
    }
    // Reached only by the cases that break, with name set.
    return weighted ? name + " (" + WeightKindText(*chosen, language) + ")" : name;
}

// A category's label where it has one, else its value in the number format.
std::string CategoryText(const TAgreementCategory &category, const TNumberFormat &format)
{
    return category.Label.empty() ? FormatGeneral(category.Value, format) : category.Label;
}

TDetailsTable BuildAgreementDetails(const TAgreementStatistics &statistics, TSelectedLang language,
                                    const TNumberFormat &format)
{
    const TAgreementTexts &texts = Texts(language);
    TDetailsTable table;
    // Undefined statistics give a table of one row with the reason and nothing else.
    if (!statistics.Defined) {
        table.push_back({texts.NotComputed + AgreementReasonText(statistics.Reason, language)});
        return table;
    }
    // E.g. "Agreement on categories: raters k' = 3, codings with a score n = 48 of 50, complete n'
    // = 45; confidence level 95%".
    table.push_back({texts.Header[0] + std::to_string(statistics.Raters) + texts.Header[1] +
                     std::to_string(statistics.ScoredCodings) + texts.Header[2] +
                     std::to_string(statistics.DeclaredCodings) + texts.Header[3] +
                     std::to_string(statistics.Codings) + texts.Header[4] +
                     Percent(statistics.Confidence, format) + "%"});
    table.emplace_back();
    // The scored set's heading only where a listwise set follows, to tell the two apart.
    if (statistics.Listwise)
        table.push_back({SetHeading(texts.ScoredHeader, statistics)});
    AddMeasures(table, statistics, &statistics.KrippendorffAlpha, statistics.Confidence, language,
                format);
    // The statistics pass as both the source of the chosen weighting and the scored set's
    // measures.
    AddWeighted(table, statistics, statistics, language, format);
    AddBenchmarks(table, statistics, language, format);
    table.emplace_back();
    // The listwise block repeats the measures and weighted figures, with no alphas and no
    // benchmarks.
    if (statistics.Listwise) {
        table.push_back({SetHeading(texts.ListwiseHeader, *statistics.Listwise)});
        AddMeasures(table, *statistics.Listwise, nullptr, statistics.Confidence, language, format);
        AddWeighted(table, statistics, *statistics.Listwise, language, format);
        table.emplace_back();
    }
    // Kendall's W, the per-category kappas, the pairs, the counts and the notes follow in this
    // order, separated by blank rows.
    AddKendall(table, statistics, language, format);
    table.emplace_back();
    AddPerCategory(table, statistics, language, format);
    table.emplace_back();
    AddPairs(table, statistics, language, format);
    table.emplace_back();
    AddCounts(table, statistics, texts, format);
    table.emplace_back();
    AddNotes(table, statistics, texts, format);
    return table;
}
