/*
 * Turns ICC statistics into a table of text cells in the selected language, for a window or a
 * terminal. For plain statistics the blocks run header, ANOVA, forms, McGraw and Wong's interval,
 * raters needed, measurement error and notes, each but the notes closed by an empty row. For a
 * REML analysis a header and the variance components take the ANOVA's place, and the listwise
 * details follow. Every text comes from one English table and its translations, built once on
 * first use and picked by language. TRowBuilder fills a row cell by cell, and two renderers turn
 * the finished table into tab-separated or column-aligned text.
 */
#include "ICCDetails.h"

#include "Catalogue.h"
#include "MeasurementErrorDetails.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace {

using TReason = TICCUndefinedReason;

// Each visible string, cut into pieces that the builders join around numbers; an array holds its
// pieces in joining order. Texts passes a pointer to every member to TranslatedTables, so a member
// added here needs its pointer added there too.
struct TDetailsTexts
{
    const char *Undefined;
    const char *Bands[4];
    // Indexed by the numeric value of a TICCUndefinedReason. The first entry is empty, and an
    // empty entry makes UndefinedText print the undefined word alone.
    const char *Reasons[16];
    const char *CompleteData;
    const char *CodingsCount;
    const char *ConfidenceLevel;
    const char *AnovaUndefined;
    const char *AnovaHeader[6];
    const char *AnovaRows[4];
    const char *FormHeader[3];
    const char *CILower;
    const char *CIUpper;
    const char *Interpretation;
    const char *AgreementInterval;
    const char *McGrawWong;
    // AddForms indexes this in step with ICCFormKinds, so the six must follow that array's order.
    const char *Models[6];
    const char *NeededHeader[2];
    const char *NeededColumns[2];
    const char *KooLiKey[5];
    const char *CI;
    const char *CIOneBand;
    const char *To;
    const char *LeftOutCodings[3];
    const char *EmptyRaters[2];
    const char *RemlHeader[4];
    const char *ComponentsHeader[3];
    const char *ComponentsRows[4];
    const char *Approximate;
    const char *SetAside[3];
    const char *ListwiseHeader;
    const char *ComponentsUndefined;
};

// Bands follows TKooLiBand's order, because KooLiBandText indexes it by the enum value.
const TDetailsTexts EnglishTexts{
    "undefined",
    {"poor", "moderate", "good", "excellent"},
    {"", "fewer than 2 raters with scores", "fewer than 2 complete codings", "all scores are equal",
     "no variance between codings (MSC = 0)", "no error variance (MSE = 0)",
     "no variance within codings (MSW = 0)", "division by 0", "numbers out of range",
     "F quantile not computable", "ICC not above 0", "every coding has only one score",
     "fewer than 2 codings have two scores", "too many raters and codings for the estimation",
     "the estimation did not converge", "the table holds no scores"},
    "Complete data: raters k' = ",
    ", codings n' = ",
    "; confidence level ",
    "Analysis of variance: ",
    {"Source", "SS", "df", "MS", "F", "p"},
    {"Codings", "Raters (rater bias)", "Error", "Within codings (one-way)"},
    {"Form", "Model", "ICC"},
    "% CI lower",
    "% CI upper",
    "Interpretation",
    "Interval of the agreement forms: modified large-sample (Cappelleri & Ting 2003); for "
    "comparison:",
    "McGraw & Wong interval",
    {"one-way, single", "one-way, average", "absolute agreement, single",
     "absolute agreement, average", "consistency, single", "consistency, average"},
    {"Raters needed (the smallest whole number that reaches a reliability of ", ")"},
    {"from the ICC", "from the lower bound"},
    {"Interpretation after Koo & Li (2016): below ", " poor, from ", " moderate, from ",
     " good, from ", " excellent"},
    "% CI from ",
    "% CI ",
    " to ",
    {"Note: ", " of ", " codings left out because of a missing score."},
    {"Note: raters without any score left out: ", ". The ICC report sets them aside as well."},
    {"REML estimation from all ", " scores (", " of ", " missing): raters k' = "},
    {"Variance component", "Variance", "Share"},
    {"Codings", "Raters", "Error", "Total"},
    "Approximate: F tests and confidence intervals use the mean squares the variance components "
    "imply (MSC = k' x codings + error, MSR = n' x raters + error, MSE = error).",
    {"Note: set aside without any score: ", "codings ", "raters "},
    "For comparison, the listwise analysis of variance (complete codings only):",
    "Variance components: ",
};

// Ties the count of reason texts to ur_NoScores + 1, so every reason up to ur_NoScores has an
// entry to index.
static_assert(std::size(EnglishTexts.Reasons) ==
              static_cast<std::size_t>(TICCUndefinedReason::ur_NoScores) + 1);

// The translated tables are built once, on the first call from any language, and a language picks
// its table through LanguageIndex.
const TDetailsTexts &Texts(TSelectedLang language)
{
    static const std::vector<TDetailsTexts> tables = TranslatedTables(
        EnglishTexts, "ICCDetails", &TDetailsTexts::Undefined, &TDetailsTexts::Bands,
        &TDetailsTexts::Reasons, &TDetailsTexts::CompleteData, &TDetailsTexts::CodingsCount,
        &TDetailsTexts::ConfidenceLevel, &TDetailsTexts::AnovaUndefined,
        &TDetailsTexts::AnovaHeader, &TDetailsTexts::AnovaRows, &TDetailsTexts::FormHeader,
        &TDetailsTexts::CILower, &TDetailsTexts::CIUpper, &TDetailsTexts::Interpretation,
        &TDetailsTexts::AgreementInterval, &TDetailsTexts::McGrawWong, &TDetailsTexts::Models,
        &TDetailsTexts::NeededHeader, &TDetailsTexts::NeededColumns, &TDetailsTexts::KooLiKey,
        &TDetailsTexts::CI, &TDetailsTexts::CIOneBand, &TDetailsTexts::To,
        &TDetailsTexts::LeftOutCodings, &TDetailsTexts::EmptyRaters, &TDetailsTexts::RemlHeader,
        &TDetailsTexts::ComponentsHeader, &TDetailsTexts::ComponentsRows,
        &TDetailsTexts::Approximate, &TDetailsTexts::SetAside, &TDetailsTexts::ListwiseHeader,
        &TDetailsTexts::ComponentsUndefined);
    return tables[LanguageIndex(language)];
}

// Below this a p is shown as "< 0.001".
constexpr double SmallestShownP = 0.001;

// Builds the cells of one row; an undefined figure names its reason once per row.
class TRowBuilder
{
public:
    // The builder keeps a reference to the format, so it must not outlive it. Each builder makes
    // one row, and its memory of the shown reason starts afresh with it.
    TRowBuilder(TSelectedLang language, const TNumberFormat &format)
        : FLanguage(language)
        , FFormat(format)
    {
    }

    void Text(std::string text) { FRow.push_back(std::move(text)); }
    // Number formats as an ICC figure; Whole uses the general form, as for degrees of freedom and
    // counts.
    void Number(double value) { Text(FormatICCValue(value, FFormat)); }
    void Whole(double value) { Text(FormatGeneral(value, FFormat)); }
    // A p of 0.0004 is written as "< " followed by the formatted 0.001; from 0.001 up, p is
    // formatted as it stands.
    void P(double p)
    {
        Text(p < SmallestShownP ? "< " + FormatICCValue(SmallestShownP, FFormat)
                                : FormatICCValue(p, FFormat));
    }
    // The first undefined cell with a given reason spells out the reason. A later cell in the same
    // row with the same reason shows only the word, so a form whose estimate and both bounds fail
    // for one reason names it once. A different reason replaces the remembered one.
    void Undefined(TReason reason)
    {
        if (reason == FShownReason) {
            Text(Texts(FLanguage).Undefined);
            return;
        }
        FShownReason = reason;
        Text(UndefinedText(reason, FLanguage));
    }
    void Value(const TICCValue &value)
    {
        if (value.Defined)
            Number(value.Value);
        else
            Undefined(value.Reason);
    }
    void WholeValue(const TICCValue &value)
    {
        if (value.Defined)
            Whole(value.Value);
        else
            Undefined(value.Reason);
    }
    // A defined test adds four cells (F, df1, df2, p), an undefined one a single cell, which
    // AddForms pads.
    void Test(const TICCFTest &test)
    {
        if (!test.Defined) {
            Undefined(test.Reason);
            return;
        }
        Number(test.F);
        Whole(test.Df1);
        Whole(test.Df2);
        P(test.P);
    }
    // Moves the row out; the builder is not used again afterwards.
    TDetailsRow Take() { return std::move(FRow); }

private:
    TSelectedLang FLanguage;
    const TNumberFormat &FFormat;
    TReason FShownReason = TReason::ur_None;
    TDetailsRow FRow;
};

// A confidence of 0.95 becomes "95", to which the callers add the percent sign or the CI text.
std::string Percent(double confidence, const TNumberFormat &format)
{
    return FormatGeneral(confidence * 100.0, format);
}

// One single-cell line, so in plain text it never widens the columns of its block.
void AddHeader(TDetailsTable &table, const TICCStatistics &statistics, const TDetailsTexts &texts,
               const TNumberFormat &format)
{
    table.push_back({texts.CompleteData + std::to_string(statistics.Raters) + texts.CodingsCount +
                     std::to_string(statistics.Codings) + texts.ConfidenceLevel +
                     Percent(statistics.Confidence, format) + "%"});
}

// An undefined ANOVA gives one line naming its reason and no table. Otherwise the header and four
// rows follow; only the codings and raters rows carry an F and p, and the error and within rows
// end after their mean square.
void AddAnova(TDetailsTable &table, const TICCStatistics &statistics, TSelectedLang language,
              const TNumberFormat &format)
{
    const TDetailsTexts &texts = Texts(language);
    if (!statistics.AnovaDefined) {
        table.push_back({texts.AnovaUndefined + UndefinedText(statistics.AnovaReason, language)});
        return;
    }
    table.emplace_back(std::begin(texts.AnovaHeader), std::end(texts.AnovaHeader));
    const TICCAnovaRow *rows[] = {&statistics.CodingsRow, &statistics.RatersRow,
                                  &statistics.ErrorRow, &statistics.WithinRow};
    // Matched to the rows by index: the codings test is the one of ICC(C,1), the raters test is
    // the rater-bias test, and nullptr leaves the F and p cells off.
    const TICCFTest *tests[] = {&statistics.Form(TICCFormKind::fk_ICCC1).Test,
                                &statistics.RaterBias, nullptr, nullptr};
    for (std::size_t i = 0; i < 4; ++i) {
        TRowBuilder row(language, format);
        row.Text(texts.AnovaRows[i]);
        row.Number(rows[i]->SS);
        row.Whole(rows[i]->Df);
        row.Number(rows[i]->MS);
        if (tests[i] != nullptr && tests[i]->Defined) {
            row.Number(tests[i]->F);
            row.P(tests[i]->P);
        } else if (tests[i] != nullptr) {
            // An undefined test takes a single cell naming its reason, in the F column.
            row.Undefined(tests[i]->Reason);
        }
        table.push_back(row.Take());
    }
}

// The header has ten columns: form, model, ICC, the two bounds with the confidence in front, F,
// df1, df2, p and the interpretation. A row with a defined test has nine cells before the
// interpretation; one with an undefined test has six and is padded by three empty cells. A row
// whose estimate is undefined gets no interpretation and stays short.
void AddForms(TDetailsTable &table, const TICCStatistics &statistics, TSelectedLang language,
              const TNumberFormat &format)
{
    const TDetailsTexts &texts = Texts(language);
    // "95" before "% CI lower" gives "95% CI lower".
    const std::string percent = Percent(statistics.Confidence, format);
    TDetailsRow header(std::begin(texts.FormHeader), std::end(texts.FormHeader));
    for (const char *cell : {texts.CILower, texts.CIUpper})
        header.push_back(percent + cell);
    for (const char *cell : {"F", "df1", "df2", "p", texts.Interpretation})
        header.emplace_back(cell);
    table.push_back(std::move(header));

    for (std::size_t i = 0; i < ICCFormKinds.size(); ++i) {
        const TICCForm &form = statistics.Form(ICCFormKinds[i]);
        TRowBuilder row(language, format);
        row.Text(ICCFormName(ICCFormKinds[i]));
        row.Text(texts.Models[i]);
        row.Value(form.Estimate);
        row.Value(form.Lower);
        row.Value(form.Upper);
        row.Test(form.Test);
        TDetailsRow cells = row.Take();
        if (form.Estimate.Defined) {
            // An undefined test leaves one cell where four would be; the interpretation lines up.
            cells.resize(9);
            cells.push_back(InterpretationText(form, statistics.Confidence, language, format));
        }
        table.push_back(std::move(cells));
    }
}

// Adds a prose line, a header of three cells and one row each for ICC(A,1) and ICC(A,k), taken
// from the statistics' separate McGraw and Wong intervals, not from the forms' own bounds.
void AddMcGrawWong(TDetailsTable &table, const TICCStatistics &statistics, TSelectedLang language,
                   const TNumberFormat &format)
{
    const TDetailsTexts &texts = Texts(language);
    const std::string percent = Percent(statistics.Confidence, format);
    table.push_back({texts.AgreementInterval});
    table.push_back({texts.McGrawWong, percent + texts.CILower, percent + texts.CIUpper});
    const std::pair<TICCFormKind, const TICCInterval *> rows[] = {
        {TICCFormKind::fk_ICCA1, &statistics.McGrawWongA1},
        {TICCFormKind::fk_ICCAk, &statistics.McGrawWongAk}};
    for (const auto &[kind, interval] : rows) {
        TRowBuilder row(language, format);
        row.Text(ICCFormName(kind));
        row.Value(interval->Lower);
        row.Value(interval->Upper);
        table.push_back(row.Take());
    }
}

// The header names TargetReliability. Each row shows, as whole numbers, the raters needed from the
// estimate and from the lower bound, for ICC(A,1) and ICC(C,1).
void AddRatersNeeded(TDetailsTable &table, const TICCStatistics &statistics, TSelectedLang language,
                     const TNumberFormat &format)
{
    const TDetailsTexts &texts = Texts(language);
    table.push_back(
        {texts.NeededHeader[0] + FormatGeneral(TargetReliability, format) + texts.NeededHeader[1],
         texts.NeededColumns[0], texts.NeededColumns[1]});
    const std::pair<TICCFormKind, const TICCRatersNeeded *> rows[] = {
        {TICCFormKind::fk_ICCA1, &statistics.RatersNeededA},
        {TICCFormKind::fk_ICCC1, &statistics.RatersNeededC}};
    for (const auto &[kind, needed] : rows) {
        TRowBuilder row(language, format);
        row.Text(ICCFormName(kind));
        row.WholeValue(needed->Estimate);
        row.WholeValue(needed->LowerBound);
        table.push_back(row.Take());
    }
}

// The edges repeat KooLiBand's thresholds, with 0.5 given twice because it ends poor and starts
// moderate; a change there must be made here too.
void AddKooLiKey(TDetailsTable &table, const TDetailsTexts &texts, const TNumberFormat &format)
{
    const auto edge = [&format](double value) {
        return FormatGeneral(value, format);
    };
    table.push_back({texts.KooLiKey[0] + edge(0.5) + texts.KooLiKey[1] + edge(0.5) +
                     texts.KooLiKey[2] + edge(0.75) + texts.KooLiKey[3] + edge(0.9) +
                     texts.KooLiKey[4]});
}

// The Koo and Li key always comes first. The left-out note appears only when codings were dropped,
// and the raters without scores are listed as "2, 5".
void AddNotes(TDetailsTable &table, const TICCStatistics &statistics, const TDetailsTexts &texts,
              const TNumberFormat &format)
{
    AddKooLiKey(table, texts, format);
    if (statistics.LeftOutCodings > 0) {
        table.push_back({texts.LeftOutCodings[0] + std::to_string(statistics.LeftOutCodings) +
                         texts.LeftOutCodings[1] + std::to_string(statistics.DeclaredCodings) +
                         texts.LeftOutCodings[2]});
    }
    if (!statistics.EmptyRaters.empty()) {
        std::string raters;
        for (int32_t rater : statistics.EmptyRaters)
            raters += (raters.empty() ? "" : ", ") + std::to_string(rater);
        table.push_back({texts.EmptyRaters[0] + raters + texts.EmptyRaters[1]});
    }
}

// Measuring in code points lets a letter written with two UTF-8 bytes pad like any one-byte
// letter.
std::size_t DisplayWidth(const std::string &text)
{
    // Counts code points: every byte that does not continue a UTF-8 sequence.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Makes two passes over the block. The first finds each column's widest cell among rows of two or
// more cells; the second writes every cell but the last, followed by spaces up to that width plus
// two. Example: a column 6 wide and the cell "SS" give four spaces of padding plus two. A
// single-cell row is written as it stands.
void AppendAlignedBlock(std::string &text, TDetailsTable::const_iterator begin,
                        TDetailsTable::const_iterator end)
{
    std::vector<std::size_t> widths;
    for (auto row = begin; row != end; ++row) {
        if (row->size() < 2)
            continue; // a line of prose does not widen the columns
        widths.resize(std::max(widths.size(), row->size()), 0);
        for (std::size_t c = 0; c < row->size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth((*row)[c]));
    }
    for (auto row = begin; row != end; ++row) {
        std::string line;
        for (std::size_t c = 0; c < row->size(); ++c) {
            line += (*row)[c];
            if (c + 1 < row->size())
                line += std::string(widths[c] - DisplayWidth((*row)[c]) + 2, ' ');
        }
        text += line + "\n";
    }
}

// Joins the numbers with ", ": {3, 7} gives "3, 7", and an empty list gives an empty string.
std::string NumberList(const std::vector<int32_t> &numbers)
{
    std::string text;
    for (const int32_t number : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    return text;
}

// The note names the set-aside codings and, when withRaters is set, the set-aside raters, joined
// by "; ". With nothing to name, no line is added. The ANOVA path passes false, leaving raters to
// AddNotes' line on EmptyRaters.
void AddSetAsideNote(TDetailsTable &table, const TICCAnalysis &analysis, const TDetailsTexts &texts,
                     bool withRaters)
{
    std::string parts;
    if (!analysis.SetAsideCodings.empty())
        parts += texts.SetAside[1] + NumberList(analysis.SetAsideCodings);
    if (withRaters && !analysis.SetAsideRaters.empty())
        parts +=
            (parts.empty() ? "" : "; ") + (texts.SetAside[2] + NumberList(analysis.SetAsideRaters));
    if (!parts.empty())
        table.push_back({texts.SetAside[0] + parts});
}

// The total is present plus missing: 90 present and 10 missing read "from all 90 scores (10 of 100
// missing)".
void AddRemlHeader(TDetailsTable &table, const TICCAnalysis &analysis, const TDetailsTexts &texts,
                   const TNumberFormat &format)
{
    const TICCStatistics &main = analysis.Main;
    table.push_back(
        {texts.RemlHeader[0] + std::to_string(analysis.ScoresPresent) + texts.RemlHeader[1] +
         std::to_string(analysis.ScoresMissing) + texts.RemlHeader[2] +
         std::to_string(analysis.ScoresPresent + analysis.ScoresMissing) + texts.RemlHeader[3] +
         std::to_string(main.Raters) + texts.CodingsCount + std::to_string(main.Codings) +
         texts.ConfidenceLevel + Percent(main.Confidence, format) + "%"});
}

// Undefined components give one line with the main statistics' ANOVA reason. Otherwise each row
// shows a component and its share of c.Total(): a component of 2 in a total of 8 shows 0.25. A
// total of zero or less leaves every share undefined, and since each row has its own builder, each
// row names the reason.
void AddComponents(TDetailsTable &table, const TICCAnalysis &analysis, TSelectedLang language,
                   const TNumberFormat &format)
{
    const TDetailsTexts &texts = Texts(language);
    if (!analysis.ComponentsDefined) {
        table.push_back(
            {texts.ComponentsUndefined + UndefinedText(analysis.Main.AnovaReason, language)});
        return;
    }
    table.emplace_back(std::begin(texts.ComponentsHeader), std::end(texts.ComponentsHeader));
    const TVarianceComponents &c = analysis.Components;
    const double total = c.Total();
    const double values[] = {c.Codings, c.Raters, c.Error, total};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        TRowBuilder row(language, format);
        row.Text(texts.ComponentsRows[i]);
        row.Number(values[i]);
        row.Value(total > 0.0 ? TICCValue::Of(values[i] / total)
                              : TICCValue::Undefined(TReason::ur_AllScoresEqual));
        table.push_back(row.Take());
    }
}

// Follows the ANOVA layout but puts the variance components in place of the ANOVA and the
// approximate note under the forms. It ends with the key and the set-aside note instead of
// AddNotes. The listwise details, when present, are built by BuildICCDetails and appended after
// their heading.
TDetailsTable BuildRemlDetails(const TICCAnalysis &analysis, TSelectedLang language,
                               const TNumberFormat &format)
{
    const TDetailsTexts &texts = Texts(language);
    TDetailsTable table;
    AddRemlHeader(table, analysis, texts, format);
    table.emplace_back();
    AddComponents(table, analysis, language, format);
    table.emplace_back();
    AddForms(table, analysis.Main, language, format);
    // A single cell before the empty row, so it belongs to the forms block without widening its
    // columns.
    table.push_back({texts.Approximate});
    table.emplace_back();
    AddMcGrawWong(table, analysis.Main, language, format);
    table.emplace_back();
    AddRatersNeeded(table, analysis.Main, language, format);
    table.emplace_back();
    AddMeasurementErrorBlock(table, analysis.Main, language, format);
    table.emplace_back();
    AddKooLiKey(table, texts, format);
    AddSetAsideNote(table, analysis, texts, true);
    if (analysis.Listwise) {
        table.emplace_back();
        table.push_back({texts.ListwiseHeader});
        const TDetailsTable listwise = BuildICCDetails(*analysis.Listwise, language, format);
        table.insert(table.end(), listwise.begin(), listwise.end());
    }
    return table;
}

} // namespace

// A REML analysis takes the REML layout; any other method takes the statistics' layout plus the
// note of set-aside codings.
TDetailsTable BuildICCDetails(const TICCAnalysis &analysis, TSelectedLang language,
                              const TNumberFormat &format)
{
    if (analysis.Method == TICCMethod::im_Reml)
        return BuildRemlDetails(analysis, language, format);
    TDetailsTable table = BuildICCDetails(analysis.Main, language, format);
    AddSetAsideNote(table, analysis, Texts(language), false);
    return table;
}

// Each threshold belongs to the band above it: 0.5 is moderate, 0.75 good, 0.9 excellent, and
// 0.4999 poor.
TKooLiBand KooLiBand(double icc)
{
    if (icc < 0.5)
        return TKooLiBand::kb_Poor;
    if (icc < 0.75)
        return TKooLiBand::kb_Moderate;
    if (icc < 0.9)
        return TKooLiBand::kb_Good;
    return TKooLiBand::kb_Excellent;
}

std::string KooLiBandText(TKooLiBand band, TSelectedLang language)
{
    return Texts(language).Bands[static_cast<std::size_t>(band)];
}

std::string UndefinedReasonText(TICCUndefinedReason reason, TSelectedLang language)
{
    return Texts(language).Reasons[static_cast<std::size_t>(reason)];
}

// With an empty reason text, as for the first reason entry, only the word is returned; otherwise
// the result reads like "undefined: division by 0".
std::string UndefinedText(TICCUndefinedReason reason, TSelectedLang language)
{
    const std::string why = UndefinedReasonText(reason, language);
    const std::string word = Texts(language).Undefined;
    return why.empty() ? word : word + ": " + why;
}

// Worked example at 95%: an estimate of 0.62 with bounds 0.41 and 0.80 gives "moderate; 95% CI
// from poor to good", while bounds 0.55 and 0.70 give "moderate; 95% CI moderate".
std::string InterpretationText(const TICCForm &form, double confidence, TSelectedLang language,
                               const TNumberFormat &format)
{
    if (!form.Estimate.Defined)
        return {};
    std::string text = KooLiBandText(KooLiBand(form.Estimate.Value), language);
    if (form.Lower.Defined && form.Upper.Defined) {
        const TDetailsTexts &texts = Texts(language);
        const TKooLiBand low = KooLiBand(form.Lower.Value);
        const TKooLiBand high = KooLiBand(form.Upper.Value);
        // "from poor to poor" says one thing twice.
        text += "; " + Percent(confidence, format) +
                (low == high ? texts.CIOneBand + KooLiBandText(low, language)
                             : texts.CI + KooLiBandText(low, language) + texts.To +
                                   KooLiBandText(high, language));
    }
    return text;
}

// Each block is followed by an empty row, which DetailsAsPlainText takes as a block boundary; the
// notes close the table without one.
TDetailsTable BuildICCDetails(const TICCStatistics &statistics, TSelectedLang language,
                              const TNumberFormat &format)
{
    const TDetailsTexts &texts = Texts(language);
    TDetailsTable table;
    AddHeader(table, statistics, texts, format);
    table.emplace_back();
    AddAnova(table, statistics, language, format);
    table.emplace_back();
    AddForms(table, statistics, language, format);
    table.emplace_back();
    AddMcGrawWong(table, statistics, language, format);
    table.emplace_back();
    AddRatersNeeded(table, statistics, language, format);
    table.emplace_back();
    AddMeasurementErrorBlock(table, statistics, language, format);
    table.emplace_back();
    AddNotes(table, statistics, texts, format);
    return table;
}

// An empty separator row becomes a bare CR LF, so the blank lines survive in the spreadsheet.
std::string DetailsAsTabText(const TDetailsTable &table)
{
    std::string text;
    for (const TDetailsRow &row : table) {
        for (std::size_t c = 0; c < row.size(); ++c)
            text += (c > 0 ? "\t" : "") + row[c];
        text += "\r\n";
    }
    return text;
}

// Each empty row ends a block: the rows before it are aligned together and a blank line takes its
// place, and the rows after the last empty row form the final block. Columns therefore line up
// within a block but not across blocks.
std::string DetailsAsPlainText(const TDetailsTable &table)
{
    std::string text;
    auto blockBegin = table.begin();
    for (auto row = table.begin(); row != table.end(); ++row) {
        if (!row->empty())
            continue;
        AppendAlignedBlock(text, blockBegin, row);
        text += "\n";
        blockBegin = row + 1;
    }
    AppendAlignedBlock(text, blockBegin, table.end());
    return text;
}
