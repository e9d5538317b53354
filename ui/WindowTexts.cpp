#include "WindowTexts.h"

#include <QHash>

#include <array>

namespace {

struct TTextPair
{
    const char16_t *English;
    const char16_t *German;
};

// "Recalcuate" is spelled so on purpose: it is the caption users know.
constexpr std::array<TTextPair, static_cast<size_t>(TCaption::cp_Count)> Captions{{
    {u"&Settings", u"&Einstellungen"},
    {u"&Recalcuate", u"&Neu berechnen"},
    {u"E&xit", u"&Beenden"},
    {u"Create &even structured test data", u"&Gleichf\u00f6rmige Testdaten erzeugen"},
    {u"Create &random test data", u"&Zuf\u00e4llige Testdaten erzeugen"},
    {u"Create &individual table", u"&Individuelle Tabelle erzeugen"},
    {u"&Paste data from clipboard", u"Daten aus Zwischenablage &einf\u00fcgen"},
    {u"&Copy data to clipboard", u"Daten in Zwischenablage &kopieren"},
    {u"Copy r&esults to clipboard", u"E&rgebnisse in Zwischenablage kopieren"},
    {u"Copy detai&ls to clipboard", u"&Details in Zwischenablage kopieren"},
    {u"&About", u"\u00dc&ber"},
    {u"&Undo", u"&R\u00fcckg\u00e4ngig"},
    {u"Re&do", u"&Wiederherstellen"},
    {u"&Open...", u"\u00d6&ffnen..."},
    {u"Sa&ve", u"&Speichern"},
    {u"Save &As...", u"Speichern &unter..."},
    {u"&File", u"&Datei"},
    {u"&Edit", u"&Bearbeiten"},
    {u"&Data", u"D&aten"},
    {u"&Test", u"&Test"},
    {u"&About", u"&\u00dcber"},
    {u"Open &Recent", u"&Zuletzt ge\u00f6ffnet"},
}};

constexpr std::array<TTextPair, static_cast<size_t>(TWindowText::wt_Count)> Texts{{
    {u"The clipboard holds no scores.", u"Die Zwischenablage enth\u00e4lt keine Werte."},
    {u"The file holds no scores.", u"Die Datei enth\u00e4lt keine Werte."},
    {u"The first line was taken as the rater names.",
     u"Die erste Zeile wurde als Namen der Rater \u00fcbernommen."},
    {u"The first column was taken as the coding names.",
     u"Die erste Spalte wurde als Namen der Kodierungen \u00fcbernommen."},
    {u"The scores were read with \u201c%1\u201d as the decimal separator.",
     u"Die Werte wurden mit \u201e%1\u201c als Dezimaltrennzeichen gelesen."},
    {u"The first column counts up one by one and was kept as scores.",
     u"Die erste Spalte z\u00e4hlt fortlaufend und wurde als Werte behalten."},
    {u"Use first column as labels", u"Erste Spalte als Bezeichnungen verwenden"},
    {u"Read as plain scores", u"Als reine Werte lesen"},
    {u"Close", u"Schlie\u00dfen"},
    {u"Rater %1, coding %2: \"%3\" is a number too large to be used. Nothing was changed.",
     u"Rater %1, Kodierung %2: \u201e%3\u201c ist eine zu gro\u00dfe Zahl. Es wurde nichts "
     u"ge\u00e4ndert."},
    {u"There is not enough memory for this table.",
     u"F\u00fcr diese Tabelle reicht der Speicher nicht."},
    {u"An unknown error occurred.", u"Ein unbekannter Fehler ist aufgetreten."},
    {u"The table is too large to keep a copy of for undo. Replace it without a way back?",
     u"Die Tabelle ist zu gro\u00df, um eine Kopie zum R\u00fcckg\u00e4ngigmachen zu behalten. "
     u"Ohne R\u00fcckweg ersetzen?"},
    {u"Paste", u"Einf\u00fcgen"},
    {u"Paste into cells", u"In Zellen einf\u00fcgen"},
    {u"Edit cells", u"Zellen bearbeiten"},
    {u"Clear cells", u"Zellen leeren"},
    {u"Create table", u"Tabelle erzeugen"},
    {u"Test data", u"Testdaten"},
    {u"Use first column as labels", u"Erste Spalte als Bezeichnungen"},
    {u"Read as plain scores", u"Als reine Werte lesen"},
    {u"Open file", u"Datei \u00f6ffnen"},
    {u"Reading %1\u2026", u"%1 wird gelesen \u2026"},
    {u"Import %1", u"%1 importieren"},
    {u"S&heet:", u"&Tabellenblatt:"},
    {u"&Layout:", u"&Anordnung:"},
    {u"Wide: one row per coding, one column per rater",
     u"Breit: eine Zeile je Kodierung, eine Spalte je Rater"},
    {u"Transposed: one row per rater, one column per coding",
     u"Transponiert: eine Zeile je Rater, eine Spalte je Kodierung"},
    {u"Long: one row per score (coding, rater, score)",
     u"Lang: eine Zeile je Wert (Kodierung, Rater, Wert)"},
    {u"&Header row:", u"&Kopfzeile:"},
    {u"La&bel column:", u"&Bezeichnungsspalte:"},
    {u"Automatic", u"Automatisch"},
    {u"Yes", u"Ja"},
    {u"No", u"Nein"},
    {u"&Delimiter:", u"T&rennzeichen:"},
    {u"Comma (,)", u"Komma (,)"},
    {u"Semicolon (;)", u"Semikolon (;)"},
    {u"Tab", u"Tabulator"},
    {u"Decimal &separator:", u"&Dezimaltrennzeichen:"},
    {u"Point (.)", u"Punkt (.)"},
    {u"Comma (,)", u"Komma (,)"},
    {u"&Coding column:", u"Spalte der K&odierungen:"},
    {u"&Rater column:", u"Spalte der R&ater:"},
    {u"Sc&ore column:", u"Spalte der &Werte:"},
    {u"&Item column:", u"Spalte der &Items:"},
    {u"(none)", u"(keine)"},
    {u"All sheets as items", u"Alle Bl\u00e4tter als Items"},
    {u"Items: %1. The preview shows \u201c%2\u201d.",
     u"Items: %1. Die Vorschau zeigt \u201e%2\u201c."},
    {u"Column %1", u"Spalte %1"},
    {u"Preview of the first %1 codings:", u"Vorschau der ersten %1 Kodierungen:"},
    {u"Codings: %1, raters: %2", u"Kodierungen: %1, Rater: %2"},
    {u"In the first %1 lines (the preview reads no further): codings: %2, raters: %3",
     u"In den ersten %1 Zeilen (weiter liest die Vorschau nicht): Kodierungen: %2, Rater: %3"},
    {u"Reading the file was cancelled. Choose again to read it.",
     u"Das Lesen der Datei wurde abgebrochen. W\u00e4hlen Sie erneut, um sie zu lesen."},
    {u"Cancel", u"Abbrechen"},
    {u"The calculation was cancelled. Press F9 to compute again.",
     u"Die Berechnung wurde abgebrochen. Mit F9 erneut berechnen."},
    {u"Computing the ICCs\u2026", u"Die ICCs werden berechnet \u2026"},
    {u"\u201c%1\u201d is not a number; the cell keeps its score. Delete empties a cell.",
     u"\u201e%1\u201c ist keine Zahl; die Zelle beh\u00e4lt ihren Wert. Entf leert eine Zelle."},
    {u"The first column counts 1, 2, 3, \u2026 under the header and was taken as the coding "
     u"names.",
     u"Die erste Spalte z\u00e4hlt unter der Kopfzeile 1, 2, 3, \u2026 und wurde als Namen der "
     u"Kodierungen \u00fcbernommen."},
    {u"Keep first column as scores", u"Erste Spalte als Werte behalten"},
    {u"Keep first column as scores", u"Erste Spalte als Werte"},
    {u"The first line names the columns coding, rater and score: each line below it was read "
     u"as one score.",
     u"Die erste Zeile benennt die Spalten Kodierung, Rater und Wert: Jede Zeile darunter wurde "
     u"als ein Wert gelesen."},
    {u"The names in the pasted block were left out: cells take scores only. To paste a table "
     u"with its names, paste from its top-left cell.",
     u"Die Namen im eingef\u00fcgten Block wurden weggelassen: Zellen nehmen nur Werte auf. Eine "
     u"Tabelle mit ihren Namen f\u00fcgen Sie ab ihrer Zelle oben links ein."},
    {u"The last column holds the averages of the other columns, as the grid's Avg column does, "
     u"and was set aside.",
     u"Die letzte Spalte enth\u00e4lt die Mittelwerte der anderen Spalten, wie die "
     u"Mittelwertspalte des Rasters, und wurde beiseitegelassen."},
    {u"The last row holds the averages of the other rows, as the grid's Avg row does, and was "
     u"set aside.",
     u"Die letzte Zeile enth\u00e4lt die Mittelwerte der anderen Zeilen, wie die "
     u"Mittelwertzeile des Rasters, und wurde beiseitegelassen."},
    {u"Keep the averages as scores", u"Mittelwerte als Werte behalten"},
    {u"Keep the averages as scores", u"Mittelwerte als Werte"},
    {u"\u201c%1\u201d is not a number this field takes; it keeps %2.",
     u"\u201e%1\u201c ist keine Zahl, die dieses Feld annimmt; es beh\u00e4lt %2."},
}};

QString Pick(const TTextPair &pair, TSelectedLang language)
{
    return QString::fromUtf16(language == deutschLang ? pair.German : pair.English);
}

} // namespace

QString CaptionText(TCaption caption, TSelectedLang language)
{
    return Pick(Captions[static_cast<size_t>(caption)], language);
}

QString PlainCaption(TCaption caption, TSelectedLang language)
{
    QString text = CaptionText(caption, language);
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at < text.size();
         at = text.indexOf(u'&', at + 1))
        text.remove(at, 1); // a doubled marker keeps its second '&'
    return text;
}

QString WindowText(TWindowText text, TSelectedLang language)
{
    return Pick(Texts[static_cast<size_t>(text)], language);
}

QString EngineMessage(const QString &english, TSelectedLang language)
{
    if (language != deutschLang)
        return english;
    static const QHash<QString, QString> german{
        {QStringLiteral("The ICC cannot be computed for this table: the scores are so large that "
                        "their sums of squares exceed the range of floating-point numbers."),
         QString::fromUtf16(u"Der ICC ist f\u00fcr diese Tabelle nicht berechenbar: Die Werte "
                            u"sind so gro\u00df, dass ihre Quadratsummen den Bereich der "
                            u"Gleitkommazahlen \u00fcberschreiten.")},
        {QStringLiteral("The ICC is undefined for this table: missing scores make the error "
                        "variance negative, so the denominator of the not-adjusted ICC is zero."),
         QString::fromUtf16(u"Der ICC ist f\u00fcr diese Tabelle nicht definiert: Fehlende "
                            u"Werte machen die Fehlervarianz negativ, der Nenner des nicht "
                            u"adjustierten ICC ist null.")},
        {QStringLiteral("The ICC is undefined for this table: missing scores make the error "
                        "variance negative, so the denominator of the adjusted ICC is zero."),
         QString::fromUtf16(u"Der ICC ist f\u00fcr diese Tabelle nicht definiert: Fehlende "
                            u"Werte machen die Fehlervarianz negativ, der Nenner des adjustierten "
                            u"ICC ist null.")},
        {QStringLiteral("The average-measure ICC is undefined for this table: the single-measure "
                        "ICC equals -1/(raters - 1), so the denominator (raters - 1) x ICC + 1 "
                        "is zero."),
         QString::fromUtf16(u"Der ICC f\u00fcr Mittelwerte ist f\u00fcr diese Tabelle nicht "
                            u"definiert: Der ICC f\u00fcr Einzelwerte ist -1/(Rater - 1), der "
                            u"Nenner (Rater - 1) x ICC + 1 ist null.")},
        {QStringLiteral("The ICC is undefined for this table: its value exceeds the range of "
                        "floating-point numbers."),
         QString::fromUtf16(u"Der ICC ist f\u00fcr diese Tabelle nicht definiert: Sein Wert "
                            u"\u00fcberschreitet den Bereich der Gleitkommazahlen.")},
        {QStringLiteral("The pasted text has more lines or fields than a table can hold."),
         QString::fromUtf16(u"Der eingef\u00fcgte Text hat mehr Zeilen oder Felder, als eine "
                            u"Tabelle fassen kann.")},
    };
    QString key = english;
    const bool stop = key.endsWith(u'.');
    if (!stop)
        key += u'.';
    const auto found = german.constFind(key);
    return found == german.constEnd() ? english : *found;
}

QString Pick(bool german, const char16_t *english, const char16_t *deutsch)
{
    return QString::fromUtf16(german ? deutsch : english);
}
