/*
 * Assembles the whole report document from one TReportInput, either as Markdown or as a standalone
 * HTML page. Both builders walk the same sections in the same order: data summary, methods
 * paragraph with the APA table, the plain-text ICC report, the details, plots (HTML only),
 * agreement details when present, and references. SummaryRows, ReportParagraph, ApaTableOf and
 * DetailsOf supply the content; the two formats differ only in how they escape and mark it up.
 * ForEachDetailsBlock splits the details rows into prose lines and column grids for each format's
 * grid writer. SymbolRuns marks F and p in the paragraph so each format can set them in italics.
 * The input's Calculation and Analysis pointers are dereferenced without a check, so both must be
 * set.
 */
#include "ICCReportDocument.h"

#include "AgreementDetails.h"
#include "ApaTable.h"
#include "Catalogue.h"
#include "ICCDetails.h"
#include "ICCReport.h"
#include "QV_ICCCalculationUnit.h"

#include <cctype>
#include <cstddef>
#include <string_view>

namespace {

// English headings and labels of the document, translated per language on first use by Texts.
struct TDocumentTexts
{
    const char *Title;
    const char *Summary;
    const char *Codings;
    const char *Raters;
    const char *Missing;
    const char *SetAside;
    const char *EmptyRaters;
    const char *File;
    const char *None;
    const char *Report;
    const char *Details;
    const char *Plots;
    const char *Methods;
    const char *References;
    const char *Form;
    const char *Estimation;
    // Index 0 is analysis of variance, 1 is REML, chosen by TReportSummary::Reml.
    const char *EstimationMethods[2]; // ANOVA, REML
    const char *Agreement;
};

const TDocumentTexts EnglishTexts{
    "Inter-rater reliability report",
    "Data",
    "Codings",
    "Raters",
    "Missing scores",
    "Codings set aside",
    "Raters without scores",
    "File",
    "none",
    "ICC report",
    "Details",
    "Plots",
    "Methods paragraph",
    "References",
    "Chosen form",
    "Estimation",
    {"analysis of variance", "restricted maximum likelihood (REML)"},
    "Agreement on the scores as categories",
};

const TDocumentTexts &Texts(TSelectedLang language)
{
    static const std::vector<TDocumentTexts> tables = TranslatedTables(
        EnglishTexts, "ICCReportDocument", &TDocumentTexts::Title, &TDocumentTexts::Summary,
        &TDocumentTexts::Codings, &TDocumentTexts::Raters, &TDocumentTexts::Missing,
        &TDocumentTexts::SetAside, &TDocumentTexts::EmptyRaters, &TDocumentTexts::File,
        &TDocumentTexts::None, &TDocumentTexts::Report, &TDocumentTexts::Details,
        &TDocumentTexts::Plots, &TDocumentTexts::Methods, &TDocumentTexts::References,
        &TDocumentTexts::Form, &TDocumentTexts::Estimation, &TDocumentTexts::EstimationMethods,
        &TDocumentTexts::Agreement);
    return tables[LanguageIndex(language)];
}

// Rater numbers joined by ", ", so {2, 5} gives "2, 5"; an empty list gives the translated word
// for none.
std::string RaterList(const std::vector<int32_t> &raters, const TDocumentTexts &texts)
{
    if (raters.empty())
        return texts.None;
    std::string list;
    for (int32_t rater : raters)
        list += (list.empty() ? "" : ", ") + std::to_string(rater);
    return list;
}

// Label and value pairs of the data summary; the file only where there is one.
std::vector<std::pair<std::string, std::string>> SummaryRows(const TReportInput &input)
{
    // The counts come from the table and from the analysis's Main statistics; the file name is
    // taken from the input, because SummaryOf does not set it.
    const TDocumentTexts &texts = Texts(input.Language);
    TReportSummary summary = SummaryOf(*input.Calculation, *input.Analysis);
    summary.FileName = input.FileName;
    std::vector<std::pair<std::string, std::string>> rows{
        {texts.Codings, std::to_string(summary.Codings)},
        {texts.Raters, std::to_string(summary.Raters)},
        {texts.Missing, std::to_string(summary.MissingScores)},
        {texts.SetAside, std::to_string(summary.SetAsideCodings)},
        {texts.EmptyRaters, RaterList(summary.EmptyRaters, texts)},
        {texts.Estimation, texts.EstimationMethods[summary.Reml ? 1 : 0]},
        {texts.Form, ICCFormName(input.Choice.Form)}};
    // The rows keep a fixed order; the file row is appended last, and only for a non-empty name.
    if (!summary.FileName.empty())
        rows.emplace_back(texts.File, summary.FileName);
    return rows;
}

// A backslash goes before |, \, * and _ so that text cannot end a table cell or start emphasis;
// bullet values and prose lines use it too.
std::string EscapeMarkdownCell(const std::string &text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '|' || c == '\\' || c == '*' || c == '_')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Blocks of the details: prose rows stay lines, rows of columns become one table per block.
template<typename TProse, typename TGrid>
void ForEachDetailsBlock(const TDetailsTable &table, TProse prose, TGrid grid)
{
    // begin marks the first row of the current block, just after the last empty row seen.
    auto begin = table.begin();
    const auto flush = [&](TDetailsTable::const_iterator end) {
        auto row = begin;
        while (row != end) {
            // Each row with fewer than two cells goes to prose by itself, and each unbroken run of
            // rows with two or more cells goes to grid as one range. Rows [title], [a, b], [c, d]
            // give prose(title) and then one grid of two rows.
            if (row->size() < 2) {
                prose(*row);
                ++row;
                continue;
            }
            auto last = row;
            while (last != end && last->size() >= 2)
                ++last;
            grid(row, last);
            row = last;
        }
    };
    for (auto row = table.begin(); row != table.end(); ++row) {
        // An empty row closes a block and is itself never passed on.
        if (row->empty()) {
            flush(row);
            begin = row + 1;
        }
    }
    // The rows after the last empty row, or the whole table when there is none.
    flush(table.end());
}

// The widest row sets the column count, so shorter rows are padded with empty cells.
std::size_t Columns(TDetailsTable::const_iterator begin, TDetailsTable::const_iterator end)
{
    std::size_t columns = 0;
    for (auto row = begin; row != end; ++row)
        columns = std::max(columns, row->size());
    return columns;
}

void AppendMarkdownGrid(std::string &text, TDetailsTable::const_iterator begin,
                        TDetailsTable::const_iterator end)
{
    const std::size_t columns = Columns(begin, end);
    bool first = true;
    for (auto row = begin; row != end; ++row) {
        text += "|";
        for (std::size_t c = 0; c < columns; ++c)
            text += " " + (c < row->size() ? EscapeMarkdownCell((*row)[c]) : "") + " |";
        text += "\n";
        // Markdown needs a delimiter row of "---" under the first row, which becomes the header.
        if (first) {
            text += "|";
            for (std::size_t c = 0; c < columns; ++c)
                text += " --- |";
            text += "\n";
            first = false;
        }
    }
    // The blank line ends the table, so the next text does not join it.
    text += "\n";
}

void AppendHtmlGrid(std::string &text, TDetailsTable::const_iterator begin,
                    TDetailsTable::const_iterator end)
{
    const std::size_t columns = Columns(begin, end);
    text += "<table>\n";
    bool first = true;
    for (auto row = begin; row != end; ++row) {
        text += "<tr>";
        // The first row of the range is the header row; the later rows are data cells.
        const char *cell = first ? "th" : "td";
        for (std::size_t c = 0; c < columns; ++c)
            text += std::string("<") + cell + ">" + (c < row->size() ? EscapeHtml((*row)[c]) : "") +
                    "</" + cell + ">";
        text += "</tr>\n";
        first = false;
    }
    text += "</table>\n";
}

TApaTable ApaTableOf(const TReportInput &input)
{
    // The APA table always shows the analysis's Main figures.
    return BuildICCApaTable(input.Analysis->Main, input.Choice, input.Language, input.Format);
}

// The journal's table, the chosen form in bold.
void AppendMarkdownGrid(std::string &text, const TApaTable &table)
{
    const auto line = [&text](const std::vector<std::string> &cells, bool bold) {
        text += "|";
        for (const std::string &cell : cells)
            text += " " +
                    (bold ? "**" + EscapeMarkdownCell(cell) + "**" : EscapeMarkdownCell(cell)) +
                    " |";
        text += "\n";
    };
    std::vector<std::string> heads = table.Columns;
    // The test statistic, its degrees of freedom and p are italic symbols.
    for (std::size_t c = 5; c < heads.size(); ++c)
        heads[c] = "*" + heads[c] + "*";
    line(heads, false);
    text += "|";
    for (std::size_t c = 0; c < table.Columns.size(); ++c)
        text += " --- |";
    text += "\n";
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        line(table.Rows[r], static_cast<int>(r) == table.BoldRow);
    text += "\n";
}

TDetailsTable DetailsOf(const TReportInput &input)
{
    return BuildICCDetails(*input.Analysis, input.Language, input.Format);
}

// An inline stylesheet, so the page needs no other file to look the same.
const char *const HtmlStyle =
    "body{font-family:sans-serif;max-width:60em;margin:2em auto;padding:0 1em;color:#222}"
    "table{border-collapse:collapse;margin:.5em 0 1em}"
    "th,td{border:1px solid #bbb;padding:.2em .5em;text-align:left}"
    "th{background:#eee}pre{background:#f6f6f6;padding:.5em;white-space:pre-wrap}"
    "figure{margin:1em 0}figure svg{max-width:100%;height:auto}"
    "blockquote{border-left:4px solid #4a7;margin:1em 0;padding:.3em 1em;background:#f4faf6}";

} // namespace

TReportSummary SummaryOf(const TICCCalculation &table, const TICCStatistics &statistics)
{
    TReportSummary summary;
    // maxcoding and maxrater are used as counts and clamped at zero, so an empty table gives zero
    // counts and skips the loops.
    summary.Codings = std::max(table.maxcoding(), 0);
    summary.Raters = std::max(table.maxrater(), 0);
    // Every rater and coding cell without data counts as missing: 3 raters, 49 codings and 3 empty
    // cells give 147 cells and MissingScores 3.
    for (int32_t r = 0; r < summary.Raters; ++r) {
        for (int32_t i = 0; i < summary.Codings; ++i)
            summary.MissingScores += table.HasEventData(r, i) ? 0 : 1;
    }
    // The set-aside codings and empty raters come from the statistics, not from the table.
    summary.SetAsideCodings = statistics.LeftOutCodings;
    summary.EmptyRaters = statistics.EmptyRaters;
    return summary;
}

TReportSummary SummaryOf(const TICCCalculation &table, const TICCAnalysis &analysis)
{
    TReportSummary summary = SummaryOf(table, analysis.Main);
    summary.Reml = analysis.Method == TICCMethod::im_Reml;
    return summary;
}

std::string ReportTitle(TSelectedLang language)
{
    return Texts(language).Title;
}

std::string ReportParagraph(const TReportInput &input)
{
    std::string text =
        BuildMethodsParagraph(*input.Analysis, input.Choice, input.Language, input.Format);
    // The measurement-error sentence is added only on request and only when it is not empty, after
    // one space.
    if (!input.MeasurementError)
        return text;
    const std::string error = MeasurementErrorSentence(input.Analysis->Main, input.Choice.Form,
                                                       input.Language, input.Format);
    return error.empty() ? text : text + " " + error;
}

// Splits the paragraph into runs of plain text and one-letter symbol runs. "F(5, 15) = 3.20, p <
// .001" gives symbol "F", plain "(5, 15) = 3.20, ", symbol "p" and plain " < .001".
std::vector<TTextRun> SymbolRuns(const std::string &paragraph)
{
    std::vector<TTextRun> runs;
    const auto plain = [&runs](std::string_view text) {
        if (text.empty())
            return;
        // A plain piece joins the last run unless that run is a symbol, so neighbouring plain text
        // stays in one run.
        if (runs.empty() || runs.back().Symbol)
            runs.push_back({});
        runs.back().Text += text;
    };
    std::size_t from = 0;
    for (std::size_t at = 0; at < paragraph.size(); ++at) {
        const char c = paragraph[at];
        // A letter counts only at the start of a word, so the f of "of (" or a p inside a word is
        // never taken as a symbol.
        const bool wordStart =
            at == 0 || std::isalnum(static_cast<unsigned char>(paragraph[at - 1])) == 0;
        const std::string_view rest = std::string_view(paragraph).substr(at + 1);
        // "F(5, 15)", "the F test" and "p < .001": the test statistic and its probability.
        const bool statistic = c == 'F' && (rest.starts_with("(") || rest.starts_with(" test") ||
                                            rest.starts_with("-Test"));
        const bool probability = c == 'p' && (rest.starts_with(" <") || rest.starts_with(" ="));
        const bool symbol = wordStart && (statistic || probability);
        if (!symbol)
            continue;
        plain(std::string_view(paragraph).substr(from, at - from));
        runs.push_back({std::string(1, c), true});
        from = at + 1;
    }
    plain(std::string_view(paragraph).substr(from));
    return runs;
}

std::string EscapeHtml(const std::string &text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // &, <, > and " become entities, so the text can go into element content and double-quoted
    // attributes.
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string BuildReportMarkdown(const TReportInput &input)
{
    const TDocumentTexts &texts = Texts(input.Language);
    std::string text = std::string("# ") + texts.Title + "\n\n## " + texts.Summary + "\n\n";
    for (const auto &[label, value] : SummaryRows(input))
        text += "- " + label + ": " + EscapeMarkdownCell(value) + "\n";
    text += std::string("\n## ") + texts.Methods + "\n\n";
    for (const TTextRun &run : SymbolRuns(ReportParagraph(input)))
        text += run.Symbol ? "*" + run.Text + "*" : run.Text;
    const TApaTable apa = ApaTableOf(input);
    text += "\n\n" + apa.Number + "\n\n*" + apa.Title + "*\n\n";
    AppendMarkdownGrid(text, apa);
    // The note up to and including its first ". " period is set in italics: "Note. ICC = ..."
    // becomes "*Note.* ICC = ...".
    text += "*" + apa.Note.substr(0, apa.Note.find(". ") + 1) + "*" +
            apa.Note.substr(apa.Note.find(". ") + 1) + "\n\n## " + texts.Report + "\n\n```\n";
    for (const std::string &line : BuildICCReport(*input.Calculation, input.Language, input.Format))
        text += line + "\n";
    text += std::string("```\n\n## ") + texts.Details + "\n\n";
    ForEachDetailsBlock(
        DetailsOf(input),
        [&text](const TDetailsRow &row) { text += EscapeMarkdownCell(row.front()) + "\n\n"; },
        [&text](auto begin, auto end) { AppendMarkdownGrid(text, begin, end); });
    if (input.Agreement) {
        text += std::string("## ") + texts.Agreement + "\n\n";
        ForEachDetailsBlock(
            BuildAgreementDetails(*input.Agreement, input.Language, input.Format),
            [&text](const TDetailsRow &row) { text += EscapeMarkdownCell(row.front()) + "\n\n"; },
            [&text](auto begin, auto end) { AppendMarkdownGrid(text, begin, end); });
    }
    text += std::string("## ") + texts.References + "\n\n";
    for (const std::string &reference : MethodsReferences())
        text += "- " + reference + "\n";
    return text;
}

std::string BuildReportHtml(const TReportInput &input)
{
    const TDocumentTexts &texts = Texts(input.Language);
    const std::string title = EscapeHtml(texts.Title);
    // The lang attribute is "de" for deutschLang and "en" for every other language.
    std::string text = std::string("<!DOCTYPE html>\n<html lang=\"") +
                       (input.Language == deutschLang ? "de" : "en") +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
                       "</title>\n<style>" + HtmlStyle + "</style>\n</head>\n<body>\n<h1>" + title +
                       "</h1>\n<h2>" + EscapeHtml(texts.Summary) + "</h2>\n<table>\n";
    for (const auto &[label, value] : SummaryRows(input))
        text += "<tr><th>" + EscapeHtml(label) + "</th><td>" + EscapeHtml(value) + "</td></tr>\n";
    text += "</table>\n<h2>" + EscapeHtml(texts.Methods) + "</h2>\n<blockquote><p>";
    for (const TTextRun &run : SymbolRuns(ReportParagraph(input)))
        text += run.Symbol ? "<i>" + EscapeHtml(run.Text) + "</i>" : EscapeHtml(run.Text);
    text += "</p></blockquote>\n" + ApaTableHtml(ApaTableOf(input)) + "<h2>" +
            EscapeHtml(texts.Report) + "</h2>\n<pre>";
    for (const std::string &line : BuildICCReport(*input.Calculation, input.Language, input.Format))
        text += EscapeHtml(line) + "\n";
    text += "</pre>\n<h2>" + EscapeHtml(texts.Details) + "</h2>\n";
    ForEachDetailsBlock(
        DetailsOf(input),
        [&text](const TDetailsRow &row) { text += "<p>" + EscapeHtml(row.front()) + "</p>\n"; },
        [&text](auto begin, auto end) { AppendHtmlGrid(text, begin, end); });
    if (!input.Plots.empty()) {
        text += "<h2>" + EscapeHtml(texts.Plots) + "</h2>\n";
        for (const TReportPlot &plot : input.Plots) {
            // The XML declaration of a standalone SVG file is not allowed inside HTML.
            std::string svg = plot.Svg;
            // Everything up to and including the first "?>" is removed; with no "?>" nothing is
            // erased. The SVG itself is inserted without escaping.
            if (svg.starts_with("<?xml")) {
                const std::size_t end = svg.find("?>");
                svg.erase(0, end == std::string::npos ? 0 : end + 2);
            }
            text += "<figure>\n" + svg + "\n<figcaption>" + EscapeHtml(plot.Title) +
                    "</figcaption>\n</figure>\n";
        }
    }
    if (input.Agreement) {
        text += "<h2>" + EscapeHtml(texts.Agreement) + "</h2>\n";
        ForEachDetailsBlock(
            BuildAgreementDetails(*input.Agreement, input.Language, input.Format),
            [&text](const TDetailsRow &row) { text += "<p>" + EscapeHtml(row.front()) + "</p>\n"; },
            [&text](auto begin, auto end) { AppendHtmlGrid(text, begin, end); });
    }
    text += "<h2>" + EscapeHtml(texts.References) + "</h2>\n<ul>\n";
    for (const std::string &reference : MethodsReferences())
        text += "<li>" + EscapeHtml(reference) + "</li>\n";
    return text + "</ul>\n</body>\n</html>\n";
}
