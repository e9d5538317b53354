/*
 * Looks up the window's texts in the catalogue through Translate and returns them as QString. Each
 * key of TCaption and TWindowText maps to a context and an English text. Captions and Texts are
 * indexed directly by the enum's value, so each array must list its entries in exactly the enum's
 * order; the static_asserts check only the counts. EngineMessage checks engine exceptions against
 * a fixed English list before translating them. TCatalogueTranslator sends Qt's tr() lookups to
 * the same catalogue but leaves Qt's own contexts to Qt.
 */
#include "WindowTexts.h"

#include "Catalogue.h"

#include <QByteArray>

#include <iterator>

namespace {

// One catalogue key: the context keeps equal English words in different places apart, so each
// place can have its own translation.
struct TWindowEntry
{
    const char *Context;
    const char *English;
};

constexpr const char *MainContext = "TFormMain";
// A menu and a command may share a caption that German words differently ("&About").
constexpr const char *MenuContext = "TFormMain (menu)";
constexpr const char *NoticeContext = "NoticeBar";
// An undo step may share a notice's answer that German words shorter.
constexpr const char *StepContext = "TableSteps";
// The import dialog's controls, the number field's refusal and the engine's messages each have
// their own context, so a word such as "Cancel" or "Comma (,)" can be translated for its place.
constexpr const char *ImportContext = "ImportDlg";
constexpr const char *FieldContext = "NumberSpinBox";
constexpr const char *EngineContext = "EngineMessage";

// "Recalcuate" is spelled so on purpose: it is the caption users know.
constexpr TWindowEntry Captions[] = {
    {MainContext, "&Settings"},
    {MainContext, "&Recalcuate"},
    {MainContext, "E&xit"},
    {MainContext, "Create &even structured test data"},
    {MainContext, "Create &random test data"},
    {MainContext, "Create &individual table"},
    {MainContext, "&Paste data from clipboard"},
    {MainContext, "&Copy data to clipboard"},
    {MainContext, "Copy r&esults to clipboard"},
    {MainContext, "Copy detai&ls to clipboard"},
    {MainContext, "&About"},
    {MainContext, "&Undo"},
    {MainContext, "Re&do"},
    {MainContext, "&Open..."},
    {MainContext, "Sa&ve"},
    {MainContext, "Save &As..."},
    {MenuContext, "&File"},
    {MenuContext, "&Edit"},
    {MenuContext, "&Data"},
    {MenuContext, "&Test"},
    {MenuContext, "&About"},
    {MenuContext, "Open &Recent"},
};
// Only the count is checked: a caption inserted in the wrong place still compiles and shows the
// neighbouring key's text.
static_assert(std::size(Captions) == static_cast<size_t>(TCaption::cp_Count), "a caption per key");

// Entry i belongs to TWindowText value i. A new text goes at the same position as its key, which
// is before wt_Count here. Repeated English in the same context, such as the two "Comma (,)",
// resolves to one catalogue entry.
constexpr TWindowEntry Texts[] = {
    {NoticeContext, "The clipboard holds no scores."},
    {NoticeContext, "The file holds no scores."},
    {NoticeContext, "The first line was taken as the rater names."},
    {NoticeContext, "The first column was taken as the coding names."},
    {NoticeContext, "The scores were read with \u201c%1\u201d as the decimal separator."},
    {NoticeContext, "The first column counts up one by one and was kept as scores."},
    {NoticeContext, "Use first column as labels"},
    {NoticeContext, "Read as plain scores"},
    {NoticeContext, "Close"},
    {MainContext,
     "Rater %1, coding %2: \"%3\" is a number too large to be used. Nothing was changed."},
    {MainContext, "There is not enough memory for this table."},
    {MainContext, "An unknown error occurred."},
    {MainContext,
     "The table is too large to keep a copy of for undo. Replace it without a way back?"},
    {StepContext, "Paste"},
    {StepContext, "Paste into cells"},
    {StepContext, "Edit cells"},
    {StepContext, "Clear cells"},
    {StepContext, "Create table"},
    {StepContext, "Test data"},
    {StepContext, "Use first column as labels"},
    {StepContext, "Read as plain scores"},
    {StepContext, "Open file"},
    {MainContext, "Reading %1\u2026"},
    {ImportContext, "Import %1"},
    {ImportContext, "S&heet:"},
    {ImportContext, "&Layout:"},
    {ImportContext, "Wide: one row per coding, one column per rater"},
    {ImportContext, "Transposed: one row per rater, one column per coding"},
    {ImportContext, "Long: one row per score (coding, rater, score)"},
    {ImportContext, "&Header row:"},
    {ImportContext, "La&bel column:"},
    {ImportContext, "Automatic"},
    {ImportContext, "Yes"},
    {ImportContext, "No"},
    {ImportContext, "&Delimiter:"},
    {ImportContext, "Comma (,)"},
    {ImportContext, "Semicolon (;)"},
    {ImportContext, "Tab"},
    {ImportContext, "Decimal &separator:"},
    {ImportContext, "Point (.)"},
    {ImportContext, "Comma (,)"},
    {ImportContext, "&Coding column:"},
    {ImportContext, "&Rater column:"},
    {ImportContext, "Sc&ore column:"},
    {ImportContext, "&Item column:"},
    {ImportContext, "(none)"},
    {ImportContext, "All sheets as items"},
    {ImportContext, "Items: %1. The preview shows \u201c%2\u201d."},
    {ImportContext, "Column %1"},
    {ImportContext, "Preview of the first %1 codings:"},
    {ImportContext, "Codings: %1, raters: %2"},
    {ImportContext,
     "In the first %1 lines (the preview reads no further): codings: %2, raters: %3"},
    {ImportContext, "Reading the file was cancelled. Choose again to read it."},
    {ImportContext, "Cancel"},
    {MainContext, "The calculation was cancelled. Press F9 to compute again."},
    {MainContext, "Computing the ICCs\u2026"},
    {NoticeContext,
     "\u201c%1\u201d is not a number; the cell keeps its score. Delete empties a cell."},
    {NoticeContext,
     "The first column counts 1, 2, 3, \u2026 under the header and was taken as the coding names."},
    {NoticeContext, "Keep first column as scores"},
    {StepContext, "Keep first column as scores"},
    {NoticeContext, "The first line names the columns coding, rater and score: each line below it "
                    "was read as one score."},
    {NoticeContext, "The names in the pasted block were left out: cells take scores only. To paste "
                    "a table with its names, paste from its top-left cell."},
    {NoticeContext, "The last column holds the averages of the other columns, as the grid's Avg "
                    "column does, and was set aside."},
    {NoticeContext, "The last row holds the averages of the other rows, as the grid's Avg row "
                    "does, and was set aside."},
    {NoticeContext, "Keep the averages as scores"},
    {StepContext, "Keep the averages as scores"},
    {FieldContext, "\u201c%1\u201d is not a number this field takes; it keeps %2."},
};
// As with the captions, the order of the entries must match the enum by hand; this checks only the
// length.
static_assert(std::size(Texts) == static_cast<size_t>(TWindowText::wt_Count), "a text per key");

// The statistics give these in English only, as exceptions of the standard library.
constexpr const char *EngineMessages[] = {
    "The ICC cannot be computed for this table: the scores are so large that their sums of squares "
    "exceed the range of floating-point numbers.",
    "The ICC is undefined for this table: missing scores make the error variance negative, so the "
    "denominator of the not-adjusted ICC is zero.",
    "The ICC is undefined for this table: missing scores make the error variance negative, so the "
    "denominator of the adjusted ICC is zero.",
    "The average-measure ICC is undefined for this table: the single-measure ICC equals -1/(raters "
    "- 1), so the denominator (raters - 1) x ICC + 1 is zero.",
    "The ICC is undefined for this table: its value exceeds the range of floating-point numbers.",
    "The pasted text has more lines or fields than a table can hold.",
};

// Qt names the contexts of its own texts after its classes: QFileDialog, QPlatformTheme.
bool QtContext(const char *context)
{
    // "QFileDialog" passes and "TFormMain" does not. A one-letter "Q" stops at its terminating
    // zero, which is not an uppercase letter.
    return context[0] == 'Q' && context[1] >= 'A' && context[1] <= 'Z';
}

} // namespace

// Converts the catalogue's UTF-8 bytes to QString; contexts and English texts are passed through
// unchanged as keys.
QString Tr(TSelectedLang language, const char *context, const char *english)
{
    return QString::fromUtf8(Translate(language, context, english));
}

QString CaptionText(TCaption caption, TSelectedLang language)
{
    // The caption must be below cp_Count; cp_Count itself would read past the array.
    const TWindowEntry &entry = Captions[static_cast<size_t>(caption)];
    return Tr(language, entry.Context, entry.English);
}

QString PlainCaption(TCaption caption, TSelectedLang language)
{
    QString text = CaptionText(caption, language);
    // Removing the '&' at position at moves the next character into that position, and the search
    // resumes one past it. "Save &As..." becomes "Save As...", while "A&&B" loses only its first
    // marker and gives "A&B".
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at < text.size();
         at = text.indexOf(u'&', at + 1))
        text.remove(at, 1); // a doubled marker keeps its second '&'
    return text;
}

QString WindowText(TWindowText text, TSelectedLang language)
{
    const TWindowEntry &entry = Texts[static_cast<size_t>(text)];
    return Tr(language, entry.Context, entry.English);
}

QString FileFilter(const QString &description, const char *patterns)
{
    // The patterns are appended as Latin-1 and never translated, for example "CSV file" and
    // "*.csv" give "CSV file (*.csv)".
    return description + QStringLiteral(" (") + QLatin1String(patterns) + u')';
}

QString EngineMessage(const QString &english, TSelectedLang language)
{
    // The engine's text may lack the final full stop, so one is added before comparing. "…to be
    // used" then matches "…to be used." in the list.
    QByteArray key = english.toUtf8();
    if (!key.endsWith('.'))
        key += '.';
    for (const char *known : EngineMessages) {
        // Translation uses the listed text, with its full stop, as the key. A message that does
        // not match keeps the English exactly as it came, without the added full stop.
        if (key == known)
            return Tr(language, EngineContext, known);
    }
    return english;
}

QString TCatalogueTranslator::translate(const char *context, const char *sourceText,
                                        const char * /*disambiguation*/, int /*n*/) const
{
    // An empty QString tells QCoreApplication to try the next translator, so contexts named like
    // Qt's classes fall through to Qt's own translations.
    if (context == nullptr || sourceText == nullptr || QtContext(context))
        return {};
    // English answers too, so that a translator installed before this one is not asked.
    return Tr(FLanguage, context, sourceText);
}
