/*
 * Builds an APA-style table of intraclass correlations as text cells. It has one row per form in
 * ICCFormKinds order, and the chosen form's row index is kept for bold. The same TApaTable can
 * then be rendered as HTML, with APA's rules and italics, or as tab-separated plain text. The
 * fixed texts come from translated copies of EnglishTexts, built once on the first call and picked
 * by language.
 */
#include "ApaTable.h"

#include "Catalogue.h"
#include "ICCReportDocument.h"

#include <cstddef>

namespace {

// Columns follow the order in which each row is filled: form, type, unit, ICC, CI, F, df, p.
// ApaTableHtml italicises from index 5 on, and BuildICCApaTable rewrites index 4, so that order
// must hold.
struct TApaTexts
{
    const char *Number;
    const char *Title;
    const char *Columns[8];
    const char *Types[2]; // absolute agreement, consistency
    const char *Units[2]; // single, average
    const char *OneWay;
    const char *Note;
};

const TApaTexts EnglishTexts{
    "Table 1",
    "Intraclass Correlation Coefficients",
    {"Form", "Type", "Unit", "ICC", "% CI", "F", "df", "p"},
    {"absolute agreement", "consistency"},
    {"single rater", "mean of raters"},
    "one-way",
    "Note. ICC = intraclass correlation coefficient (McGraw & Wong, 1996); CI = confidence "
    "interval. The chosen form is in bold.",
};

const TApaTexts &Texts(TSelectedLang language)
{
    // The static local is built once, on the first call, and every field listed here is translated
    // under the "ApaTable" context.
    static const std::vector<TApaTexts> tables = TranslatedTables(
        EnglishTexts, "ApaTable", &TApaTexts::Number, &TApaTexts::Title, &TApaTexts::Columns,
        &TApaTexts::Types, &TApaTexts::Units, &TApaTexts::OneWay, &TApaTexts::Note);
    return tables[LanguageIndex(language)];
}

// An empty cell of a journal's table.
const char *const Dash = "\u2014";

std::string ProbabilityCell(double p, const TNumberFormat &format)
{
    // Without the symbol, which heads the column.
    const std::string text = ApaP(p, format);
    // This drops everything up to and including the first space: "p < .001" becomes "< .001". If
    // there is no space, npos + 1 wraps to 0 and the whole text is kept.
    return text.substr(text.find(' ') + 1);
}

} // namespace

TApaTable BuildICCApaTable(const TICCStatistics &statistics, const TICCFormChoice &choice,
                           TSelectedLang language, const TNumberFormat &format)
{
    const TApaTexts &texts = Texts(language);
    TApaTable table;
    table.Number = texts.Number;
    table.Title = texts.Title;
    table.Columns.assign(std::begin(texts.Columns), std::end(texts.Columns));
    // The confidence level is prefixed to "% CI", so 0.95 gives "95% CI".
    table.Columns[4] = FormatGeneral(statistics.Confidence * 100.0, format) + texts.Columns[4];
    // With a decimal comma, the bounds and the two df are separated by a semicolon, so "3,2; 45,0"
    // stays readable.
    const std::string separator = format.DecimalSeparator == "," ? "; " : ", ";
    for (const TICCFormKind kind : ICCFormKinds) {
        const TICCForm &form = statistics.Form(kind);
        // One-way forms show "one-way" in the type column instead of absolute agreement or
        // consistency.
        std::vector<std::string> row{ICCFormName(kind),
                                     IsOneWay(kind) ? texts.OneWay
                                                    : texts.Types[IsConsistency(kind) ? 1 : 0],
                                     texts.Units[IsAverage(kind) ? 1 : 0]};
        row.push_back(form.Estimate.Defined ? ApaNumber(form.Estimate.Value, 2, true, format)
                                            : Dash);
        // An interval is shown only with a defined estimate and both bounds; otherwise the cell
        // shows the dash.
        row.push_back(form.Estimate.Defined && form.Lower.Defined && form.Upper.Defined
                          ? "[" + ApaNumber(form.Lower.Value, 2, true, format) + separator +
                                ApaNumber(form.Upper.Value, 2, true, format) + "]"
                          : Dash);
        if (form.Estimate.Defined && form.Test.Defined) {
            row.push_back(ApaNumber(form.Test.F, 2, false, format));
            row.push_back(FormatGeneral(form.Test.Df1, format) + separator +
                          FormatGeneral(form.Test.Df2, format));
            row.push_back(ProbabilityCell(form.Test.P, format));
        } else {
            // Three dashes keep every row as wide as the eight column heads.
            row.insert(row.end(), 3, Dash);
        }
        // The index is taken before the push, so it is the position this row is about to take.
        if (kind == choice.Form)
            table.BoldRow = static_cast<int>(table.Rows.size());
        table.Rows.push_back(std::move(row));
    }
    table.Note = texts.Note;
    return table;
}

std::string ApaTableHtml(const TApaTable &table)
{
    // Rules as APA draws them: above and below the heads, below the last row.
    const char *const rule = "border-top:1px solid black;";
    std::string html = "<p>" + EscapeHtml(table.Number) + "</p>\n<p><i>" + EscapeHtml(table.Title) +
                       "</i></p>\n<table style=\"border-collapse:collapse\">\n<tr>";
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        // The test statistic, its degrees of freedom and p are italic symbols.
        const bool symbol = c >= 5;
        html += std::string("<th style=\"") + rule +
                "border-bottom:1px solid black;padding:2px 8px;text-align:left\">" +
                (symbol ? "<i>" : "") + EscapeHtml(table.Columns[c]) + (symbol ? "</i>" : "") +
                "</th>";
    }
    html += "</tr>\n";
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        // Only the last row gets a bottom rule, which closes the table.
        const bool last = r + 1 == table.Rows.size();
        const bool bold = static_cast<int>(r) == table.BoldRow;
        html += "<tr>";
        for (const std::string &cell : table.Rows[r])
            html += std::string("<td style=\"padding:2px 8px;") +
                    (last ? "border-bottom:1px solid black;" : "") + "\">" + (bold ? "<b>" : "") +
                    EscapeHtml(cell) + (bold ? "</b>" : "") + "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n";
    // "Note." is italic in APA; the rest of the note is not.
    const std::size_t head = table.Note.find(". ");
    if (head != std::string::npos)
        html += "<p><i>" + EscapeHtml(table.Note.substr(0, head + 1)) + "</i>" +
                EscapeHtml(table.Note.substr(head + 1)) + "</p>\n";
    else
        html += "<p>" + EscapeHtml(table.Note) + "</p>\n";
    return html;
}

std::string ApaTableText(const TApaTable &table)
{
    // The plain-text version has tab-separated cells and CRLF line ends. Bold and italics are not
    // carried over.
    std::string text = table.Number + "\r\n" + table.Title + "\r\n";
    const auto line = [&text](const std::vector<std::string> &cells) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            text += (c == 0 ? "" : "\t") + cells[c];
        text += "\r\n";
    };
    line(table.Columns);
    for (const std::vector<std::string> &row : table.Rows)
        line(row);
    return text + table.Note + "\r\n";
}
