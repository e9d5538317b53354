/*
 * Drives the main window through its results tabs, methods paragraph, plots, report export and
 * printing, and checks each visible figure against the statistics engine called directly on the
 * same table. Each test builds a fresh window fixture, pastes a tab-separated table and reads back
 * widgets located by object name. Modal dialogs never block: each answer is queued with
 * TModalSeam::SetNextAnswer before the action that opens the dialog, and the queued callback fills
 * in or rejects the dialog. Screenshots and the PDF go to RATERIX_SHOT_DIR only when that variable
 * is set. External tools such as xmllint and pdftotext are used only when they are found on the
 * path.
 */
#include "MainWindowFixture.h"

#include "FormGuideDlg.h"
#include "ICCDetailsView.h"
#include "ICCMethods.h"
#include "ICCPlotsView.h"
#include "ICCStatistics.h"
#include "LocaleNumberFormat.h"
#include "SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Six codings by four raters, tab-separated with CRLF rows; every cell holds a score, so the
// engine has 24 scores and no gaps.
const QString ShroutFleiss = QStringLiteral("9\t2\t5\t8\r\n6\t1\t3\t2\r\n8\t4\t6\t8\r\n"
                                            "7\t1\t2\t6\r\n10\t5\t6\t9\r\n6\t2\t4\t7\r\n");
// One missing score and a coding more: listwise deletion sets one coding aside.
const QString WithGap = QStringLiteral("9\t2\t5\t8\r\n6\t1\t3\t2\r\n8\t4\t6\t8\r\n"
                                       "7\t1\t2\t6\r\n10\t5\t6\t9\r\n6\t2\t4\t7\r\n3\t\t4\t5\r\n");

// Looks the plots view up by object name on each call rather than caching it.
TICCPlotsView *Plots(const TMainWindowFixture &f)
{
    return f.Form->findChild<TICCPlotsView *>(QStringLiteral("TabSheetPlots"));
}

// Searches only inside the plots view, so a combo of the same name elsewhere in the window is not
// found.
QComboBox *Combo(const TMainWindowFixture &f, const char *name)
{
    return Plots(f)->findChild<QComboBox *>(QString::fromLatin1(name));
}

// Recomputes the statistics from the window's own calculation object, so the window's figures can
// be checked against a direct engine call.
TICCStatistics EngineStatistics(const TMainWindowFixture &f)
{
    return ComputeICCStatistics(f.Form->ICCCalculation());
}

// The analysis also carries the estimation method and, for tables with gaps, a separate listwise
// result next to Main.
TICCAnalysis EngineAnalysis(const TMainWindowFixture &f)
{
    return ComputeICCAnalysis(f.Form->ICCCalculation());
}

// A figure of the paragraph or the details, in either locale, its leading zero restored.
double ReadFigure(QString text)
{
    // A German decimal comma becomes a point first, so ",5" turns into ".5", and then into "0.5"
    // below.
    text.replace(u',', u'.');
    // Paragraph figures may drop the leading zero: "-.25" gets a zero inserted at the point's
    // index and becomes "-0.25".
    if (text.startsWith(u'.') || text.startsWith(QStringLiteral("-.")))
        text.insert(text.indexOf(u'.'), u'0');
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text that will not parse gives NaN, and any difference against NaN fails the caller's
    // tolerance check.
    return ok ? value : qQNaN();
}

void SwitchLanguage(const TMainWindowFixture &f, const char *radio)
{
    // The answer must be queued before the action fires, since the settings dialog is modal and
    // takes the next queued answer.
    TModalSeam::SetNextAnswer([radio](QDialog &dialog) -> int {
        dialog.findChild<QRadioButton *>(QString::fromLatin1(radio))->click();
        dialog.findChild<QAbstractButton *>(QStringLiteral("ButtonOK"))->click();
        return dialog.result();
    });
    f.Action("ActSettings")->trigger();
}

// Where a test keeps what it wrote, and where screenshots go when RATERIX_SHOT_DIR is set.
QString ShotPath(const QString &name)
{
    const QString dir = qEnvironmentVariable("RATERIX_SHOT_DIR");
    // With the variable unset the result is empty, so ShotPath({}) serves as a test for whether
    // screenshots are wanted; when it is set, even an empty name gives a non-empty "dir/".
    return dir.isEmpty() ? QString() : dir + u'/' + name;
}

// Answers the guide: each question yes (true) or no.
TModalSeam::TAnswer GuideAnswer(std::array<bool, 4> answers)
{
    // The answers are captured by value, so the callback stays valid after GuideAnswer returns.
    return [=](QDialog &dialog) -> int {
        // Radio buttons are named RadioQuestion1Yes, RadioQuestion1No and so on through question
        // 4; each question gets exactly one click.
        for (int q = 0; q < 4; ++q)
            dialog
                .findChild<QRadioButton *>(
                    QStringLiteral("RadioQuestion%1%2").arg(q + 1).arg(answers[q] ? "Yes" : "No"))
                ->click();
        if (!ShotPath({}).isEmpty()) {
            // The dialog is resized to its contents before grabbing, so the screenshot is not cut
            // off.
            dialog.adjustSize();
            dialog.grab().save(ShotPath(QStringLiteral("form-guide.png")));
        }
        // The guide is accepted explicitly, and its result is returned as the dialog's outcome.
        dialog.accept();
        return dialog.result();
    };
}

QString Run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // Returns an empty string when the program does not finish within 60 seconds or exits
    // non-zero, so callers see a failed tool as missing text.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text as pdftotext gives it back, compared without line breaks, hyphens and ligatures.
QString Simplified(const QString &text)
{
    QString plain = text;
    // pdftotext can emit the ff, fi and fl ligature code points; they are expanded so that plain
    // strings still match.
    plain.replace(QChar(0xFB00), QStringLiteral("ff"))
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
    // All whitespace and hyphens are removed, so line wrapping and hyphenation in the PDF cannot
    // split a phrase the tests look for.
    plain.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    return plain;
}

} // namespace

// QtTest runs each private slot as a separate test case in the order declared.
class TestReportAndPlots : public QObject
{
    Q_OBJECT

private slots:
    void tabsAndCommandsInBothLanguages();
    void methodsParagraphMatchesTheEngineAndCopies();
    void measurementErrorIsAddedWhenAsked();
    void guideChoiceIsRememberedAndEmphasised();
    void plotSeriesComeFromTheEngine();
    void incompleteTableReportsTheRemlFigures();
    void plotExportsAndCopy();
    void reportExportsHtmlMarkdownAndPdf();
    void largeTableIsSampledOnThePlot();
    void printGoesThroughThePrintDialog();
    void exportCommandAsksForTheFile();
};

void TestReportAndPlots::tabsAndCommandsInBothLanguages()
{
    TMainWindowFixture f;
    auto *tabs = f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
    // Tab positions are compared by index: the plots tab must follow the agreement tab, and the
    // methods tab must sit immediately after plots.
    const int plots = tabs->indexOf(Plots(f));
    const int methods =
        tabs->indexOf(f.Form->findChild<QWidget *>(QStringLiteral("TabSheetMethods")));
    // Side by side, after the results, the details and the agreement.
    QVERIFY(plots >
            tabs->indexOf(f.Form->findChild<QWidget *>(QStringLiteral("TabSheetAgreement"))));
    QCOMPARE(methods, plots + 1);
    f.Form->show();
    QCOMPARE(tabs->tabText(plots), QStringLiteral("Plots"));
    QCOMPARE(tabs->tabText(methods), QStringLiteral("Methods"));
    QCOMPARE(f.Action("ActPrint")->shortcut(), QKeySequence(QKeySequence::Print));
    // Export and print stay disabled while the table is empty and become enabled once data is
    // pasted.
    QVERIFY(!f.Action("ActExportReport")->isEnabled());
    f.Paste(ShroutFleiss);
    QVERIFY(f.Action("ActExportReport")->isEnabled());
    QVERIFY(f.Action("ActPrint")->isEnabled());

    // Choosing Deutsch in the settings dialog must retitle the tabs and actions, relabel the
    // plot-kind combo and rewrite the paragraph, all without reopening the window.
    TModalSeam::SetNextAnswer([](QDialog &dialog) -> int {
        dialog.findChild<QRadioButton *>(QStringLiteral("RadioButtonDeutsch"))->click();
        dialog.findChild<QAbstractButton *>(QStringLiteral("ButtonOK"))->click();
        return dialog.result();
    });
    f.Action("ActSettings")->trigger();
    QCOMPARE(tabs->tabText(plots), QStringLiteral("Diagramme"));
    QCOMPARE(tabs->tabText(methods), QStringLiteral("Methoden"));
    QCOMPARE(f.Action("ActExportReport")->text(), QStringLiteral("Bericht exportieren..."));
    QCOMPARE(f.Action("ActPrint")->text(), QStringLiteral("Drucken..."));
    QCOMPARE(Combo(f, "ComboPlotKind")->itemText(0), QStringLiteral("Rater-Profil"));
    QVERIFY(
        f.Form->MethodsParagraph().startsWith(QStringLiteral("Die Interrater-Reliabilität wurde")));
}

void TestReportAndPlots::methodsParagraphMatchesTheEngineAndCopies()
{
    // A fresh fixture per table keeps the first table's results from leaking into the second run.
    for (const QString &table : {ShroutFleiss, WithGap}) {
        TMainWindowFixture f;
        f.Paste(table);
        // The expected text is built from the engine's analysis with the default ICC(A,1) choice
        // and the default language, using the same number format as the window.
        const std::string expected =
            BuildMethodsParagraph(EngineAnalysis(f), DefaultFormChoice(TICCFormKind::fk_ICCA1),
                                  defaultLang, TFormMain::WindowNumberFormat());
        QCOMPARE(f.Form->MethodsParagraph().toStdString(), expected);
        QVERIFY(f.Form->MethodsParagraph().contains(QStringLiteral("ICC(A,1) = ")));
        // A gap is estimated around by REML, not dropped listwise.
        QCOMPARE(f.Form->MethodsParagraph().contains(QStringLiteral("(REML)")), table == WithGap);
        QVERIFY(!f.Form->MethodsParagraph().contains(QStringLiteral("listwise")));
        // The copy button must place exactly the paragraph text on the clipboard.
        f.Form->findChild<QPushButton *>(QStringLiteral("ButtonCopyMethods"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), f.Form->MethodsParagraph());
    }
}

// Asked for, the paragraph closes with the engine's measurement error, and the next window
// remembers the choice.
void TestReportAndPlots::measurementErrorIsAddedWhenAsked()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    const QString plain = f.Form->MethodsParagraph();
    auto *check = f.Form->findChild<QCheckBox *>(QStringLiteral("CheckMeasurementError"));
    QVERIFY(!check->isChecked());
    // Checking the box appends the sentence at once; the paragraph must be the earlier text, one
    // space, then the engine's sentence.
    check->setChecked(true);
    const std::string sentence = MeasurementErrorSentence(
        EngineAnalysis(f).Main, TICCFormKind::fk_ICCA1, TSettingsStore::Instance().Language(),
        TFormMain::WindowNumberFormat());
    QVERIFY(!sentence.empty());
    QCOMPARE(f.Form->MethodsParagraph(), plain + u' ' + QString::fromStdString(sentence));

    // A second window, built after the box is checked, must start checked, so the choice is stored
    // outside the window.
    TFormMain next;
    QVERIFY(next.findChild<QCheckBox *>(QStringLiteral("CheckMeasurementError"))->isChecked());
}

void TestReportAndPlots::guideChoiceIsRememberedAndEmphasised()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    auto *details = f.Form->findChild<TICCDetailsView *>(QStringLiteral("TabSheetDetails"));
    // Before any guide is run, the emphasised row is the default form, ICC(A,1).
    QCOMPARE(details->EmphasisedRow(), std::string("ICC(A,1)"));

    // Yes, no, yes, no to the four questions must lead to ICC(C,k) under the two-way mixed model.
    TModalSeam::SetNextAnswer(GuideAnswer({true, false, true, false}));
    f.Action("ActFormGuide")->trigger();
    QCOMPARE(f.Form->FormChoice(),
             (TICCFormChoice{TICCFormKind::fk_ICCCk, TICCModel::im_TwoWayMixed}));
    QCOMPARE(details->EmphasisedRow(), std::string("ICC(C,k)"));
    QVERIFY(f.Form->MethodsParagraph().contains(QStringLiteral("two-way mixed-effects")));
    // The paragraph must quote the engine's ICC(C,k) estimate formatted by ApaNumber to two
    // places; for this table that text ends in "91".
    const std::string ck =
        "ICC(C,k) = " + ApaNumber(EngineStatistics(f).Form(TICCFormKind::fk_ICCCk).Estimate.Value,
                                  2, true, TFormMain::WindowNumberFormat());
    QVERIFY(f.Form->MethodsParagraph().contains(QString::fromStdString(ck)));
    QVERIFY(ck.ends_with("91"));
    // The plot canvas receives the same chosen form.
    QCOMPARE(Plots(f)->Canvas()->Content().ChosenForm, TICCFormKind::fk_ICCCk);

    // The chosen row is bold in the forms grid and in the measurement error, the others not.
    int bold = 0;
    // Every table in the details view is scanned; column 0 holds the form name, and a bold item
    // there marks emphasis.
    for (const auto *grid : details->findChildren<QTableWidget *>()) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem *item = grid->item(r, 0);
            if (item && item->font().bold()) {
                QCOMPARE(item->text(), QStringLiteral("ICC(C,k)"));
                ++bold;
            }
        }
    }
    // Two bold rows in total: one in the forms grid and one in the measurement-error grid, both
    // ICC(C,k).
    QCOMPARE(bold, 2);

    // A cancelled guide changes nothing; a new window starts from the stored answers.
    TModalSeam::SetNextAnswer(QDialog::Rejected);
    f.Action("ActFormGuide")->trigger();
    QCOMPARE(f.Form->FormChoice().Form, TICCFormKind::fk_ICCCk);
    QCOMPARE(ReadFormGuideAnswers(), (TFormGuideAnswers{true, false, true, false}));
    TFormMain second;
    QCOMPARE(second.FormChoice().Form, TICCFormKind::fk_ICCCk);
}

void TestReportAndPlots::plotSeriesComeFromTheEngine()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    // The window must be shown and the plots tab made current so the canvas paints; hit regions
    // exist only after painting, hence the QTRY waits.
    f.Form->resize(900, 800);
    f.Form->show();
    auto *tabs = f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
    tabs->setCurrentWidget(Plots(f));
    TICCPlotCanvas *canvas = Plots(f)->Canvas();
    const TICCStatistics statistics = EngineStatistics(f);

    // Forest: the six forms with their intervals, one hit per defined estimate.
    QCOMPARE(canvas->Content().Kind, TPlotKind::pk_Forest);
    const TForestPlot &forest = canvas->Content().Forest;
    // Without gaps the forest has a single series, and its forms are indexed by form kind.
    QCOMPARE(forest.Series.size(), std::size_t(1));
    for (TICCFormKind kind : ICCFormKinds) {
        const TICCForm &shown = forest.Series[0].Forms[static_cast<std::size_t>(kind)];
        QCOMPARE(shown.Estimate.Value, statistics.Form(kind).Estimate.Value);
        QCOMPARE(shown.Lower.Value, statistics.Form(kind).Lower.Value);
        QCOMPARE(shown.Upper.Value, statistics.Form(kind).Upper.Value);
    }
    // Six hits, one per form, in form-kind order; index 2 is ICC(A,1), and its tooltip starts with
    // the estimate and the lower limit.
    QTRY_COMPARE(canvas->Hits().size(), std::size_t(6));
    const TICCForm &a1 = statistics.Form(TICCFormKind::fk_ICCA1);
    QVERIFY(canvas->Hits()[2].Text.startsWith(QStringLiteral("ICC(A,1) = %1, 95% CI %2")
                                                  .arg(TFormMain::FormatICCValue(a1.Estimate.Value),
                                                       TFormMain::FormatICCValue(a1.Lower.Value))));
    if (!ShotPath({}).isEmpty())
        f.Form->grab().save(ShotPath(QStringLiteral("window-forest.png")));

    // Profile: the means are the grid's coding averages.
    Combo(f, "ComboPlotKind")->setCurrentIndex(0);
    const TRaterProfile &profile = canvas->Content().Profile;
    QCOMPARE(profile.Codings.size(), std::size_t(6));
    for (std::size_t p = 0; p < 6; ++p)
        QCOMPARE(profile.CodingMeans[p],
                 f.Form->ICCCalculation().GetAveragesPerCase(profile.Codings[p]));
    // With four raters and six codings there are 24 score points plus 6 mean points.
    QTRY_VERIFY(canvas->Hits().size() >= 30); // 24 scores and 6 means
    if (!ShotPath({}).isEmpty())
        canvas->grab().save(ShotPath(QStringLiteral("profile.png")));

    // Bland-Altman of rater 1 and 2: bias 31 / 6 (Shrout and Fleiss's table).
    Combo(f, "ComboPlotKind")->setCurrentIndex(1);
    // RaterB combo index 2 selects rater 1, the second rater. Rater 1 minus rater 2 gives 7, 5, 4,
    // 6, 5, 4, which sum to 31, so the bias is 31/6.
    Combo(f, "ComboRaterB")->setCurrentIndex(2);
    const TBlandAltman &pairs = canvas->Content().BlandAltman;
    QVERIFY(pairs.Defined);
    QCOMPARE(pairs.RaterB, 1);
    QVERIFY(qAbs(pairs.Bias.Value - 31.0 / 6.0) < 1e-12);
    // Those differences have a sample standard deviation of about 1.1690; 31/6 + 1.96 × 1.1690 ≈
    // 7.45795, the upper limit of agreement.
    QVERIFY(qAbs(pairs.UpperLimit.Value - 7.457953144088) < 1e-9);
    QTRY_VERIFY(!canvas->Hits().empty());
    if (!ShotPath({}).isEmpty())
        canvas->grab().save(ShotPath(QStringLiteral("bland-altman.png")));
    // Index 0 compares with the others: rater 1 minus the mean of the other three gives 4, 4, 2,
    // 4, 10/3 and 5/3, summing to 19, so the bias is 19/6.
    Combo(f, "ComboRaterB")->setCurrentIndex(0);
    QCOMPARE(canvas->Content().BlandAltman.RaterB, BlandAltmanOthers);
    QVERIFY(qAbs(canvas->Content().BlandAltman.Bias.Value - 19.0 / 6.0) < 1e-12);

    // A dark palette repaints with light text.
    QPalette dark(QColor(30, 30, 30));
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    canvas->setPalette(dark);
    // Rendered at scale 1.0 off screen; the corner pixel lies on the background, which must follow
    // the dark palette.
    const QImage image = canvas->RenderImage(1.0);
    QVERIFY(QColor(image.pixel(2, 2)).lightness() < 60);
    if (!ShotPath({}).isEmpty())
        image.save(ShotPath(QStringLiteral("bland-altman-dark.png")));
}

void TestReportAndPlots::incompleteTableReportsTheRemlFigures()
{
    TMainWindowFixture f;
    f.Paste(WithGap);
    f.Form->resize(900, 800);
    f.Form->show();
    auto *details = f.Form->findChild<TICCDetailsView *>(QStringLiteral("TabSheetDetails"));
    const TICCAnalysis analysis = EngineAnalysis(f);
    // One empty cell makes the engine switch from ANOVA to REML for the main result.
    QCOMPARE(analysis.Method, TICCMethod::im_Reml);
    // Capture groups: 1 estimate, 2 lower, 3 upper, 4 and 5 the F degrees of freedom, 6 the F
    // value. The regex accepts point or comma decimals and "," or ";" between the limits, so it
    // fits both languages.
    const QRegularExpression figures(
        QStringLiteral("ICC\\(A,1\\) = (-?[0-9]*[.,][0-9]+), 95%[^[]*\\[(-?[0-9]*[.,][0-9]+)[,;] "
                       "(-?[0-9]*[.,][0-9]+)\\](?: \\([^)]*\\))?, F\\(([0-9]+), ([0-9]+)\\) = "
                       "([0-9]+[.,][0-9]+)"));
    struct TCase
    {
        const char *Radio;
        const char16_t *Reml;
        const char16_t *Listwise;
    };
    // The REML text cites 27 scores: 24 from the six complete codings plus 3 from the row with a
    // gap. The listwise legend counts the 6 complete codings.
    const TCase cases[] = {
        {"RadioButtonDeutsch", u"Restricted Maximum Likelihood (REML) aus den 27",
         u"listenweise, 6 vollst\u00e4ndige Kodierungen"},
        {"RadioButtonEnglish", u"restricted maximum likelihood (REML) from the 27",
         u"listwise, 6 complete codings"}};
    for (const TCase &c : cases) {
        SwitchLanguage(f, c.Radio);
        // The paragraph's figures are those of the details' first, REML, ICC(A,1) row.
        const QString paragraph = f.Form->MethodsParagraph();
        QVERIFY2(paragraph.contains(QString::fromUtf16(c.Reml)), qPrintable(paragraph));
        const QRegularExpressionMatch match = figures.match(paragraph);
        QVERIFY2(match.hasMatch(), qPrintable(paragraph));
        // The first ICC(A,1) row with at least nine columns is the REML one; the column check
        // guards the indexed reads below.
        const auto row =
            std::find_if(details->Table().begin(), details->Table().end(),
                         [](const auto &r) { return r.size() >= 9 && r.front() == "ICC(A,1)"; });
        QVERIFY(row != details->Table().end());
        // Maps capture groups to table columns: the estimate and limits go to columns 2 to 4, F to
        // column 5, and its two degrees of freedom to columns 6 and 7.
        const std::pair<int, std::size_t> pairs[] = {{1, 2}, {2, 3}, {3, 4},
                                                     {6, 5}, {4, 6}, {5, 7}};
        for (const auto &[group, column] : pairs) {
            const double table = ReadFigure(QString::fromStdString((*row)[column]));
            // The tolerance of 0.0051 allows for the paragraph rounding to two decimals while the
            // table shows more.
            QVERIFY2(qAbs(ReadFigure(match.captured(group)) - table) < 0.0051,
                     qPrintable(match.captured(group) + QStringLiteral(" / ") +
                                QString::fromStdString((*row)[column])));
        }

        // The forest: REML's forms, then the listwise ANOVA's, each with its legend.
        const TForestPlot &forest = Plots(f)->Canvas()->Content().Forest;
        QCOMPARE(forest.Series.size(), std::size_t(2));
        QCOMPARE(forest.Series[1].Legend, QString::fromUtf16(c.Listwise).toStdString());
        // The analysis was computed once before the loop; switching language must not change the
        // numbers, only the wording.
        const TICCStatistics *methods[] = {&analysis.Main, &*analysis.Listwise};
        for (std::size_t s = 0; s < 2; ++s) {
            for (TICCFormKind kind : ICCFormKinds) {
                const TICCForm &shown = forest.Series[s].Forms[static_cast<std::size_t>(kind)];
                QCOMPARE(shown.Estimate.Value, methods[s]->Form(kind).Estimate.Value);
                QCOMPARE(shown.Lower.Value, methods[s]->Form(kind).Lower.Value);
                QCOMPARE(shown.Upper.Value, methods[s]->Form(kind).Upper.Value);
            }
        }
    }
    auto *tabs = f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
    tabs->setCurrentWidget(Plots(f));
    // Twelve points: six forms by two methods, REML's first.
    QTRY_COMPARE(Plots(f)->Canvas()->Hits().size(), std::size_t(12));
    QVERIFY(Plots(f)->Canvas()->Hits()[0].Text.startsWith(QStringLiteral("ICC(1) REML = ")));
    QVERIFY(Plots(f)->Canvas()->Hits()[1].Text.startsWith(QStringLiteral("ICC(1) listwise = ")));
    if (!ShotPath({}).isEmpty())
        f.Form->grab().save(ShotPath(QStringLiteral("window-forest-reml.png")));
}

void TestReportAndPlots::plotExportsAndCopy()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    f.Form->show();
    QTemporaryDir dir;
    TICCPlotsView *plots = Plots(f);
    plots->Canvas()->resize(400, 300);
    const QString png = dir.filePath(QStringLiteral("forest.png"));
    const QString svg = dir.filePath(QStringLiteral("forest.svg"));
    QStringList asked;
    // Replacing the file-name hook avoids a dialog; the filter passed in decides whether the PNG
    // or the SVG path is returned.
    plots->AskFileName = [&](const QString &, const QString &filter) {
        asked << filter;
        return filter.contains(u"png") ? png : svg;
    };
    plots->findChild<QPushButton *>(QStringLiteral("ButtonExportPng"))->click();
    plots->findChild<QPushButton *>(QStringLiteral("ButtonExportSvg"))->click();
    QCOMPARE(asked.size(), 2);
    const QImage image(png);
    // The canvas was resized to 400 × 300, so the PNG export is rendered at twice that size.
    QCOMPARE(image.size(), QSize(800, 600)); // twice the canvas
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(file.readAll());
    int texts = 0;
    // Counts every SVG text element while reading the file to its end; the reader's error state
    // then shows whether the XML was well-formed.
    while (!xml.atEnd())
        texts += xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text";
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(texts > 10); // the labels stay text, not pixels

    plots->findChild<QPushButton *>(QStringLiteral("ButtonCopyImage"))->click();
    // Copying puts an image of the same doubled size on the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(800, 600));
}

void TestReportAndPlots::reportExportsHtmlMarkdownAndPdf()
{
    TMainWindowFixture f;
    f.Paste(WithGap);
    QTemporaryDir dir;
    const QString paragraph = f.Form->MethodsParagraph();

    const QString html = dir.filePath(QStringLiteral("report.html"));
    QVERIFY(f.Form->ExportReport(html));
    QFile htmlFile(html);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QString htmlText = QString::fromUtf8(htmlFile.readAll());
    // The HTML report embeds exactly three inline SVG plots.
    QCOMPARE(htmlText.count(QStringLiteral("<svg")), 3);
    // The forest shows REML beside listwise; its legend is text in the SVG.
    QVERIFY(htmlText.contains(QStringLiteral("listwise, 6 complete codings")));
    // The paragraph's statistical symbols are set in italics.
    QVERIFY(QString(htmlText)
                .replace(QRegularExpression(QStringLiteral("<i>([Fp])</i>")), QStringLiteral("\\1"))
                .contains(paragraph.toHtmlEscaped()));
    // Every section of the window, the agreement at the tab's choices included.
    QVERIFY(htmlText.contains(QStringLiteral("<h2>Agreement on the scores as categories</h2>")));
    // Each plot is well-formed SVG on its own.
    const QRegularExpression svgPattern(QStringLiteral("<svg.*?</svg>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // Each non-greedy match is one SVG element, so each plot is parsed on its own.
    for (const auto &match : svgPattern.globalMatch(htmlText)) {
        QXmlStreamReader xml(match.captured());
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }
    // The HTML check with xmllint runs only where that tool is installed; otherwise this part is
    // skipped silently.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"),
                                               QStringLiteral("--nowarning"), html});
        QVERIFY(lint.waitForFinished(30000));
        QCOMPARE(lint.exitCode(), 0);
    }

    const QString markdown = dir.filePath(QStringLiteral("report.md"));
    QVERIFY(f.Form->ExportReport(markdown));
    QFile mdFile(markdown);
    QVERIFY(mdFile.open(QIODevice::ReadOnly));
    const QString mdText = QString::fromUtf8(mdFile.readAll());
    QVERIFY(mdText.startsWith(QStringLiteral("# Inter-rater reliability report")));
    // The Markdown report sets F and p in asterisks, which are removed before comparing.
    QVERIFY(QString(mdText)
                .replace(QRegularExpression(QStringLiteral("\\*([Fp])\\*")), QStringLiteral("\\1"))
                .contains(paragraph));

    // The PDF is kept in the screenshot directory when that is set; otherwise it goes to the
    // temporary directory.
    const QString pdf = ShotPath(QStringLiteral("report.pdf")).isEmpty()
                            ? dir.filePath(QStringLiteral("report.pdf"))
                            : ShotPath(QStringLiteral("report.pdf"));
    QVERIFY(f.Form->ExportReport(pdf));
    // The export itself has already been checked; only the content checks need poppler and are
    // skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const QString text = Simplified(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    QVERIFY2(text.contains(Simplified(QStringLiteral("Inter-rater reliability report"))),
             qPrintable(text));
    QVERIFY2(text.contains(Simplified(paragraph)), qPrintable(text));
    QVERIFY(text.contains(Simplified(QStringLiteral("Bland-Altman plot"))));
    // The PDF states the REML basis: 27 scores present.
    QVERIFY(text.contains(Simplified(QStringLiteral("REML, 27 scores present"))));
    // The page count is the first word after "Pages:" in pdfinfo's output; a missing tool gives an
    // empty string, and the check fails.
    const QString pages =
        Run(QStringLiteral("pdfinfo"), {pdf}).section(QStringLiteral("Pages:"), 1).simplified();
    QVERIFY(pages.section(u' ', 0, 0).toInt() >= 2);
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // Renders only page 1 at 40 dpi; -singlefile writes prefix.png with no page-number suffix,
    // which the next line depends on.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
         QStringLiteral("-png"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // Page 1 holds text: some pixels are dark.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += QColor(page.pixel(x, y)).lightness() < 128;
    // More than 100 pixels below half lightness shows that page 1 holds rendered text, not a blank
    // page.
    QVERIFY(dark > 100);
}

void TestReportAndPlots::largeTableIsSampledOnThePlot()
{
    TMainWindowFixture f;
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("%1\t%2\t%3\r\n").arg(i % 7).arg((i * 3) % 5).arg(i % 4);
    f.Paste(text);
    Combo(f, "ComboPlotKind")->setCurrentIndex(0);
    const TRaterProfile &profile = Plots(f)->Canvas()->Content().Profile;
    // The profile keeps the full count in TotalCodings but draws only DefaultMaxPlotPoints
    // codings.
    QVERIFY(profile.Sampled);
    QCOMPARE(profile.TotalCodings, 5000);
    QCOMPARE(profile.Codings.size(), std::size_t(DefaultMaxPlotPoints));
}

void TestReportAndPlots::printGoesThroughThePrintDialog()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    // The answer points the printer at a PDF file and returns Accepted without running the dialog,
    // so the settings made here stay in place.
    TModalSeam::SetNextAnswer([&](QDialog &dialog) -> int {
        auto &print = static_cast<QPrintDialog &>(dialog);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        // Accepting the real dialog would set the printer from its own fields.
        return QDialog::Accepted;
    });
    f.Action("ActPrint")->trigger();
    // Exactly one modal dialog, the print dialog, was shown during printing.
    QCOMPARE(TModalSeam::Dialogs(), QStringList{QStringLiteral("QPrintDialog")});
    QVERIFY(QFileInfo(pdf).size() > 1000);

    // A cancelled dialog prints nothing.
    const QString cancelled = dir.filePath(QStringLiteral("cancelled.pdf"));
    // Setting an output file and then rejecting must produce no file, so printing runs only on an
    // accepted dialog.
    TModalSeam::SetNextAnswer([&](QDialog &dialog) -> int {
        static_cast<QPrintDialog &>(dialog).printer()->setOutputFileName(cancelled);
        dialog.reject();
        return dialog.result();
    });
    f.Action("ActPrint")->trigger();
    QVERIFY(!QFileInfo::exists(cancelled));
}

void TestReportAndPlots::exportCommandAsksForTheFile()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    QTemporaryDir dir;
    const QString path = dir.path();
    const auto answer = [path](const QString &name) {
        return [=](QDialog &dialog) -> int {
            auto &files = static_cast<QFileDialog &>(dialog);
            // Only the non-native dialog honours setDirectory and selectFile programmatically, so
            // it is forced before the answer is filled in.
            files.setOption(QFileDialog::DontUseNativeDialog);
            files.setDirectory(path);
            files.selectFile(name);
            return QDialog::Accepted;
        };
    };
    // A .md name writes Markdown under exactly that name.
    TModalSeam::SetNextAnswer(answer(QStringLiteral("paper.md")));
    f.Action("ActExportReport")->trigger();
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("paper.md"))));
    // Without a suffix the report is HTML.
    TModalSeam::SetNextAnswer(answer(QStringLiteral("paper")));
    f.Action("ActExportReport")->trigger();
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("paper.html"))));
    // Neither export raised a message box.
    QVERIFY(TModalSeam::Messages().isEmpty());
}

// Creates the application object that the widget and clipboard tests need, then runs every slot.
QTEST_MAIN(TestReportAndPlots)
#include "ReportAndPlotsTest.moc"
