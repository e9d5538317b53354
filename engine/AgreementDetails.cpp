/*
 * Turns a finished TAgreementStatistics into a details table of text rows, in German or otherwise
 * English. Texts picks one of two positional string tables, and TRowBuilder formats the figures of
 * one row, spelling out an undefined reason only where it changes along the row.
 * BuildAgreementDetails writes a header line and then the measures, Kendall's W, per-category
 * kappas, counts and notes, each section added by its own function and separated by an empty row.
 * The band functions map an estimate to a Landis & Koch or Krippendorff band, both for the
 * interpretation column and for callers outside.
 */
#include "AgreementDetails.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace {

using TReason = TAgreementUndefinedReason;

// Both language tables fill this struct by position, so every field and every array entry must
// keep the same order in EnglishTexts and GermanTexts; one missing string would shift all later
// ones. The split arrays are pieces that numbers are spliced between, e.g. Header's four pieces
// wrap raters, codings, declared codings and the confidence.
struct TAgreementTexts
{
    const char *Undefined;
    // Indexed by casting a TAgreementUndefinedReason, so the order must follow that enum; the
    // first two entries are empty strings.
    const char *Reasons[16];
    // LandisKoch and Alpha are indexed by casting TLandisKochBand and TAlphaBand, so their order
    // must follow those enums.
    const char *LandisKoch[6];
    const char *Alpha[3];
    const char *Header[4];
    const char *NotComputed;
    const char *MeasureHeader[3];
    const char *CILower;
    const char *CIUpper;
    const char *Interpretation;
    const char *CI;
    const char *To;
    const char *PercentAgreement;
    const char *Cohen[3];
    const char *Fleiss;
    const char *Alphas[4];
    const char *AC1;
    const char *AC2[2];
    const char *KendallHeader[2];
    const char *KendallRow;
    const char *CategoryHeader[2];
    const char *Rater;
    const char *All;
    // Six pieces around five numbers (0 and the four Landis & Koch edges); AlphaKey has five
    // pieces around the two alpha edges, the replicate count and the seed.
    const char *LandisKochKey[6];
    const char *AlphaKey[5];
    const char *Weights;
    const char *Errors;
    const char *KappaBootstrap[3];
    const char *KappaWald;
    const char *Approximate;
    // Three pieces around the left-out count and the declared count.
    const char *LeftOut[3];
    const char *EmptyRaters;
    const char *CountsCut;
};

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
    {"Agreement on categories: raters k' = ", ", complete codings n' = ", " of ",
     "; confidence level "},
    "Agreement not computed: ",
    {"Measure", "Value", "SE"},
    "% CI lower",
    "% CI upper",
    "Interpretation",
    "% CI from ",
    " to ",
    "Percent agreement",
    {"Cohen's kappa, unweighted", "Cohen's kappa, linear weights",
     "Cohen's kappa, quadratic weights"},
    "Fleiss' kappa",
    {"Krippendorff's alpha, nominal", "Krippendorff's alpha, ordinal",
     "Krippendorff's alpha, interval", "Krippendorff's alpha, ratio"},
    "Gwet's AC1",
    {"Gwet's AC2, linear weights", "Gwet's AC2, quadratic weights"},
    {"Concordance", "W"},
    "Kendall's W, corrected for ties",
    {"Category", "Fleiss' kappa"},
    "Rater ",
    "All",
    {"Kappas, AC1 and AC2 after Landis & Koch (1977): below ", " poor, up to ", " slight, up to ",
     " fair, up to ", " moderate, up to ", " substantial, above almost perfect."},
    {"Krippendorff's alpha after Krippendorff's guidance: from ", " reliable, from ",
     " tentative conclusions only, below not reliable. Its interval and SE come from ",
     " bootstrap samples of the codings (bias-corrected and accelerated percentiles, Efron 1987; "
     "for the interval metric at Student's t on the jackknife's degrees of freedom) with the "
     "fixed seed ",
     "."},
    "Weights and distances between categories follow their order by value.",
    "The SE of Cohen's kappa comes from the variance of Fleiss, Cohen & Everitt (1969), those of "
    "Fleiss' kappa, AC1 and AC2 from Gwet's (2014); the z and p of the kappas and the SE per "
    "category use the standard error under chance agreement (for Fleiss' kappa after Fleiss, Nee "
    "& Landis 1979).",
    {"The intervals of the kappas, AC1 and AC2 come from ",
     " bootstrap samples of the complete codings (bias-corrected and accelerated percentiles at "
     "Student's t on the jackknife's degrees of freedom) with the fixed seed ",
     "."},
    "The intervals of the kappas, AC1 and AC2 are the estimate -/+ SE times the normal quantile "
    "(Cohen's kappa) or Student's t on n - 1 df (the others).",
    "Approximate: in simulations the intervals of the quadratic weighted kappa, of AC2 and of the "
    "interval alpha, and every interval with fewer than 50 codings, held their level in fewer "
    "than 93.5% of studies in some designs.",
    {"Note: ", " of ",
     " codings left out of all measures but Krippendorff's alpha because of a "
     "missing score."},
    "Note: raters without any score left out: ",
    "Counts per rater are listed for up to 50 raters; the table shows the totals.",
};

// Must mirror EnglishTexts entry for entry, since the same field positions are read for either
// language.
const TAgreementTexts GermanTexts{
    "nicht definiert",
    {"", "", "mehr als 1.000 verschiedene Werte; die Werte sind keine Kategorien",
     "weniger als 2 Rater mit Werten", "Cohens Kappa braucht genau 2 Rater",
     "weniger als 2 vollständige Kodierungen", "weniger als 2 Kodierungen mit 2 oder mehr Werten",
     "nur eine Kategorie kommt vor", "Kategorie in den vollständigen Kodierungen nicht benutzt",
     "Kategorie nur in Kodierungen mit einem einzigen Wert",
     "mehr als 50 Rater; ihre Paare werden nicht verglichen",
     "die Verhältnis-Metrik braucht Werte von 0 oder mehr",
     "jeder Rater gibt allen Kodierungen denselben Rang", "Standardfehler 0",
     "keine Bootstrap-Stichproben", "Zahlen außerhalb des Wertebereichs"},
    {"schlecht", "leicht", "ausreichend", "mittelmäßig", "beachtlich", "fast vollkommen"},
    {"nicht reliabel", "nur vorläufige Schlüsse", "reliabel"},
    {"Übereinstimmung für Kategorien: Rater k' = ", ", vollständige Kodierungen n' = ", " von ",
     "; Konfidenzniveau "},
    "Übereinstimmung nicht berechnet: ",
    {"Maß", "Wert", "SE"},
    "%-KI unten",
    "%-KI oben",
    "Interpretation",
    "%-KI von ",
    " bis ",
    "Prozentuale Übereinstimmung",
    {"Cohens Kappa, ungewichtet", "Cohens Kappa, lineare Gewichte",
     "Cohens Kappa, quadratische Gewichte"},
    "Fleiss' Kappa",
    {"Krippendorffs Alpha, nominal", "Krippendorffs Alpha, ordinal",
     "Krippendorffs Alpha, Intervall", "Krippendorffs Alpha, Verhältnis"},
    "Gwets AC1",
    {"Gwets AC2, lineare Gewichte", "Gwets AC2, quadratische Gewichte"},
    {"Konkordanz", "W"},
    "Kendalls W, für Bindungen korrigiert",
    {"Kategorie", "Fleiss' Kappa"},
    "Rater ",
    "Alle",
    {"Kappas, AC1 und AC2 nach Landis & Koch (1977): unter ", " schlecht, bis ", " leicht, bis ",
     " ausreichend, bis ", " mittelmäßig, bis ", " beachtlich, darüber fast vollkommen."},
    {"Krippendorffs Alpha nach Krippendorffs Empfehlung: ab ", " reliabel, ab ",
     " nur vorläufige Schlüsse, darunter nicht reliabel. Intervall und SE stammen aus ",
     " Bootstrap-Stichproben der Kodierungen (verzerrungskorrigierte und beschleunigte "
     "Perzentile, Efron 1987; beim Intervall-Alpha bei Students t auf den Freiheitsgraden des "
     "Jackknife) mit dem festen Startwert ",
     "."},
    "Gewichte und Abstände der Kategorien folgen ihrer Ordnung nach dem Wert.",
    "Der SE von Cohens Kappa beruht auf der Varianz nach Fleiss, Cohen & Everitt (1969), die von "
    "Fleiss' Kappa, AC1 und AC2 auf der nach Gwet (2014); z und p der Kappas und der SE je "
    "Kategorie verwenden den Standardfehler unter zufälliger Übereinstimmung (für Fleiss' Kappa "
    "nach Fleiss, Nee & Landis 1979).",
    {"Die Intervalle der Kappas, von AC1 und AC2 stammen aus ",
     " Bootstrap-Stichproben der vollständigen Kodierungen (verzerrungskorrigierte und "
     "beschleunigte Perzentile bei Students t auf den Freiheitsgraden des Jackknife) mit dem "
     "festen Startwert ",
     "."},
    "Die Intervalle der Kappas, von AC1 und AC2 sind Schätzwert -/+ SE mal Normalquantil (Cohens "
    "Kappa) bzw. Students t auf n - 1 df (die übrigen).",
    "Näherungsweise: In Simulationen hielten die Intervalle des quadratisch gewichteten Kappas, "
    "von AC2 und des Intervall-Alphas sowie jedes Intervall bei weniger als 50 Kodierungen ihr "
    "Niveau in manchen Designs in weniger als 93,5 % der Studien.",
    {"Hinweis: ", " von ",
     " Kodierungen wegen eines fehlenden Werts aus allen Maßen außer "
     "Krippendorffs Alpha weggelassen."},
    "Hinweis: Rater ohne jeden Wert weggelassen: ",
    "Anzahlen je Rater werden für bis zu 50 Rater aufgeführt; die Tabelle zeigt die Summen.",
};

// Ties the reason enum to the array: the last reason, ar_NotFinite, must land on the array's final
// slot, so adding a reason needs a string in both tables and a larger array.
static_assert(std::size(EnglishTexts.Reasons) ==
              static_cast<std::size_t>(TReason::ar_NotFinite) + 1);

// Any language other than deutschLang falls back to English.
const TAgreementTexts &Texts(TSelectedLang language)
{
    return language == deutschLang ? GermanTexts : EnglishTexts;
}

// The upper edges of slight, fair, moderate and substantial, and the edges of alpha's guidance.
constexpr double LandisKochEdges[] = {0.2, 0.4, 0.6, 0.8};
// KrippendorffBand compares with >=, so exactly 0.8 counts as reliable and exactly 0.667 as
// tentative.
constexpr double AlphaReliable = 0.8;
constexpr double AlphaTentative = 0.667;

// Below this a p is shown as "< 0.001".
constexpr double SmallestShownP = 0.001;

// A level of 0.95 becomes FormatGeneral(95.0); callers add "%" or a text that starts with it.
std::string Percent(double confidence, const TNumberFormat &format)
{
    return FormatGeneral(confidence * 100.0, format);
}

// Builds the cells of one row; an undefined figure names its reason once per row, a figure the
// measure does not have stays empty.
class TRowBuilder
{
public:
    // Scale and suffix serve the percent-agreement row: with 100 and "%", an estimate of 0.85
    // shows as the formatted 85 followed by "%".
    TRowBuilder(TSelectedLang language, const TNumberFormat &format, double scale = 1.0,
                const char *suffix = "")
        : FLanguage(language)
        , FFormat(format)
        , FScale(scale)
        , FSuffix(suffix)
    {
    }

    void Text(std::string text) { FRow.push_back(std::move(text)); }
    // With whole set the value is formatted by FormatGeneral, unscaled and without suffix, as for
    // Kendall's degrees of freedom.
    void Value(const TAgreementValue &value, bool whole = false)
    {
        if (value.Defined)
            Text(whole ? FormatGeneral(value.Value, FFormat)
                       : FormatICCValue(value.Value * FScale, FFormat) + FSuffix);
        else
            Undefined(value.Reason);
    }
    // A defined p below 0.001, e.g. 0.0004, shows as "< " and the formatted 0.001; an undefined p
    // goes through the same reason logic as other cells.
    void P(const TAgreementValue &p)
    {
        if (p.Defined && p.Value < SmallestShownP)
            Text("< " + FormatICCValue(SmallestShownP, FFormat));
        else if (p.Defined)
            Text(FormatICCValue(p.Value, FFormat));
        else
            Undefined(p.Reason);
    }
    // z is a ratio, not a share, so scale and suffix are cleared for this one cell and restored
    // afterwards; on the percent row a z of 2.5 would otherwise show as 250%.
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
        // Empty cells come from ar_NotApplicable figures and empty interpretations.
        while (!FRow.empty() && FRow.back().empty())
            FRow.pop_back();
        // The row is moved out, and every caller builds a fresh TRowBuilder for each row.
        return std::move(FRow);
    }

private:
    // Three cases: a figure the measure lacks gives an empty cell; the reason just shown gives a
    // bare "undefined"; a new reason is spelled out and remembered. E.g. SE, lower and upper all
    // undefined for "standard error 0" give that text once, then "undefined" twice.
    void Undefined(TReason reason)
    {
        if (reason == TReason::ar_NotApplicable) {
            Text({});
            return;
        }
        const TAgreementTexts &texts = Texts(FLanguage);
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
    // Starts at ar_None, so the first real reason of a row is always written out in full; only the
    // last shown reason is remembered.
    TReason FShownReason = TReason::ar_None;
    TDetailsRow FRow;
};

// Chooses the band scheme of a measure's interpretation cell; in_None leaves that cell empty.
enum class TInterpretation
{
    in_None,
    in_LandisKoch,
    in_Krippendorff
};

// Anything but in_Krippendorff uses Landis & Koch; in_None never gets here because Interpretation
// returns first.
std::string BandText(TInterpretation kind, double value, TSelectedLang language)
{
    if (kind == TInterpretation::in_Krippendorff)
        return KrippendorffBandText(KrippendorffBand(value), language);
    return LandisKochBandText(LandisKochBand(value), language);
}

// Names the band of the estimate and, when both bounds are defined, those of the bounds. E.g. a
// kappa of 0.65 with bounds 0.55 and 0.75 at 0.95 gives "substantial; 95% CI from moderate to
// substantial" where the format shows 95 plainly.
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

// Figure points into the statistics passed to AddMeasures, so a row is only used within that call.
struct TMeasureRow
{
    const char *Name;
    const TAgreementFigure *Figure;
    TInterpretation Kind;
};

// Rows follow a fixed order: percent agreement, the Cohen kappas, Fleiss' kappa, the alphas, AC1,
// the AC2s. The loops index texts.Cohen, texts.Alphas and texts.AC2 by the sizes of the statistics
// arrays, so those sizes must stay within 3, 4 and 2.
void AddMeasures(TDetailsTable &table, const TAgreementStatistics &statistics,
                 TSelectedLang language, const TNumberFormat &format)
{
    const TAgreementTexts &texts = Texts(language);
    const std::string percent = Percent(statistics.Confidence, format);
    TDetailsRow header(std::begin(texts.MeasureHeader), std::end(texts.MeasureHeader));
    header.push_back(percent + texts.CILower);
    header.push_back(percent + texts.CIUpper);
    header.emplace_back("z");
    header.emplace_back("p");
    header.emplace_back(texts.Interpretation);
    table.push_back(std::move(header));

    std::vector<TMeasureRow> rows{
        {texts.PercentAgreement, &statistics.PercentAgreement, TInterpretation::in_None}};
    for (std::size_t w = 0; w < statistics.CohenKappa.size(); ++w)
        rows.push_back({texts.Cohen[w], &statistics.CohenKappa[w], TInterpretation::in_LandisKoch});
    rows.push_back({texts.Fleiss, &statistics.FleissKappa, TInterpretation::in_LandisKoch});
    for (std::size_t m = 0; m < statistics.KrippendorffAlpha.size(); ++m)
        rows.push_back(
            {texts.Alphas[m], &statistics.KrippendorffAlpha[m], TInterpretation::in_Krippendorff});
    rows.push_back({texts.AC1, &statistics.GwetAC1, TInterpretation::in_LandisKoch});
    for (std::size_t w = 0; w < statistics.GwetAC2.size(); ++w)
        rows.push_back({texts.AC2[w], &statistics.GwetAC2[w], TInterpretation::in_LandisKoch});

    for (const TMeasureRow &measure : rows) {
        // The percent row is recognized by address, the only row that is scaled to percent.
        const bool percentRow = measure.Figure == &statistics.PercentAgreement;
        TRowBuilder row(language, format, percentRow ? 100.0 : 1.0, percentRow ? "%" : "");
        const TAgreementFigure &figure = *measure.Figure;
        row.Text(measure.Name);
        row.Value(figure.Estimate);
        // An undefined estimate ends the row after its own cell, so its reason is not repeated
        // across SE, bounds, z and p.
        if (figure.Estimate.Defined) {
            row.Value(figure.SE);
            row.Value(figure.Lower);
            row.Value(figure.Upper);
            // Plain keeps z unscaled even on the percent row.
            row.Plain(figure.Z);
            row.P(figure.P);
            row.Text(Interpretation(figure, measure.Kind, statistics.Confidence, language, format));
        }
        table.push_back(row.Take());
    }
}

// One header and one row; df is formatted as a whole number via Value's whole flag.
void AddKendall(TDetailsTable &table, const TAgreementStatistics &statistics,
                TSelectedLang language, const TNumberFormat &format)
{
    const TAgreementTexts &texts = Texts(language);
    table.push_back({texts.KendallHeader[0], texts.KendallHeader[1], "chi²", "df", "p"});
    const TKendallW &w = statistics.KendallW;
    TRowBuilder row(language, format);
    row.Text(texts.KendallRow);
    row.Value(w.W);
    if (w.W.Defined) {
        row.Value(w.ChiSquare);
        // Degrees of freedom go through FormatGeneral rather than the coefficient format.
        row.Value(w.Df, true);
        row.P(w.P);
    }
    table.push_back(row.Take());
}

// FleissKappaPerCategory is indexed by the category index, so it needs at least as many entries as
// Categories.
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

// Up to MaxRatersInCountTable raters get a column each, named by RaterNames or by "Rater " and
// their number when the name is empty; above that only the All column stays and a note follows the
// table. The total sums every rater either way.
void AddCounts(TDetailsTable &table, const TAgreementStatistics &statistics,
               const TAgreementTexts &texts, const TNumberFormat &format)
{
    const std::size_t raters = statistics.RaterNumbers.size();
    const bool perRater = raters <= MaxRatersInCountTable;
    TDetailsRow header{texts.CategoryHeader[0]};
    for (std::size_t j = 0; perRater && j < raters; ++j)
        header.push_back(statistics.RaterNames[j].empty()
                             ? texts.Rater + std::to_string(statistics.RaterNumbers[j])
                             : statistics.RaterNames[j]);
    header.emplace_back(texts.All);
    table.push_back(std::move(header));
    for (std::size_t c = 0; c < statistics.Categories.size(); ++c) {
        TDetailsRow row{CategoryText(statistics.Categories[c], format)};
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

// Notes in order: the Landis & Koch key, the alpha key with replicates and seed, the weight and
// error notes, the interval method, the approximation caveat, then the left-out codings and empty
// raters when there are any.
void AddNotes(TDetailsTable &table, const TAgreementStatistics &statistics,
              const TAgreementTexts &texts, const TNumberFormat &format)
{
    // Splices 0 and the edges into the key: "below 0 poor, up to 0.2 slight, up to 0.4 fair, up to
    // 0.6 moderate, up to 0.8 substantial, above almost perfect." in the chosen format, matching
    // LandisKochBand's inclusive edges.
    std::string key = texts.LandisKochKey[0] + FormatGeneral(0.0, format) + texts.LandisKochKey[1];
    for (std::size_t i = 0; i < std::size(LandisKochEdges); ++i)
        key += FormatGeneral(LandisKochEdges[i], format) + texts.LandisKochKey[i + 2];
    table.push_back({key});
    table.push_back({texts.AlphaKey[0] + FormatICCValue(AlphaReliable, format) + texts.AlphaKey[1] +
                     FormatICCValue(AlphaTentative, format) + texts.AlphaKey[2] +
                     std::to_string(statistics.BootstrapReplicates) + texts.AlphaKey[3] +
                     std::to_string(statistics.BootstrapSeed) + texts.AlphaKey[4]});
    table.push_back({texts.Weights});
    table.push_back({texts.Errors});
    // A replicate count of 0 describes Wald intervals instead of the bootstrap.
    if (statistics.BootstrapReplicates > 0)
        table.push_back({texts.KappaBootstrap[0] + std::to_string(statistics.BootstrapReplicates) +
                         texts.KappaBootstrap[1] + std::to_string(statistics.BootstrapSeed) +
                         texts.KappaBootstrap[2]});
    else
        table.push_back({texts.KappaWald});
    table.push_back({texts.Approximate});
    if (statistics.LeftOutCodings > 0)
        table.push_back({texts.LeftOut[0] + std::to_string(statistics.LeftOutCodings) +
                         texts.LeftOut[1] + std::to_string(statistics.DeclaredCodings) +
                         texts.LeftOut[2]});
    // Rater numbers are joined with ", " and closed with a full stop, e.g. "3, 7.".
    if (!statistics.EmptyRaters.empty()) {
        std::string raters;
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

// E.g. 0.8 is reliable, 0.7 tentative, 0.6 not reliable.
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
    // The band is cast straight to an index with no range check; it must be one of the six bands.
    return Texts(language).LandisKoch[static_cast<std::size_t>(band)];
}

std::string KrippendorffBandText(TAlphaBand band, TSelectedLang language)
{
    return Texts(language).Alpha[static_cast<std::size_t>(band)];
}

// The reason indexes the Reasons array directly; the static_assert keeps its size in step with the
// enum.
std::string AgreementReasonText(TAgreementUndefinedReason reason, TSelectedLang language)
{
    return Texts(language).Reasons[static_cast<std::size_t>(reason)];
}

// A category's label wins; an empty label shows its value in the number format.
std::string CategoryText(const TAgreementCategory &category, const TNumberFormat &format)
{
    return category.Label.empty() ? FormatGeneral(category.Value, format) : category.Label;
}

// Undefined statistics give a single row naming the reason. Otherwise a header line with raters,
// complete and declared codings and the level, then the five sections, each behind an empty row.
TDetailsTable BuildAgreementDetails(const TAgreementStatistics &statistics, TSelectedLang language,
                                    const TNumberFormat &format)
{
    const TAgreementTexts &texts = Texts(language);
    TDetailsTable table;
    if (!statistics.Defined) {
        table.push_back({texts.NotComputed + AgreementReasonText(statistics.Reason, language)});
        return table;
    }
    table.push_back({texts.Header[0] + std::to_string(statistics.Raters) + texts.Header[1] +
                     std::to_string(statistics.Codings) + texts.Header[2] +
                     std::to_string(statistics.DeclaredCodings) + texts.Header[3] +
                     Percent(statistics.Confidence, format) + "%"});
    table.emplace_back();
    AddMeasures(table, statistics, language, format);
    table.emplace_back();
    AddKendall(table, statistics, language, format);
    table.emplace_back();
    AddPerCategory(table, statistics, language, format);
    table.emplace_back();
    AddCounts(table, statistics, texts, format);
    table.emplace_back();
    AddNotes(table, statistics, texts, format);
    return table;
}
