/*
 * Checks how the main window is built and what it reports: the names and captions of its actions,
 * menus, toolbar buttons and labels, its fixed sizes, what happens at start (the splash window and
 * the first-start settings dialog), how pasted data is laid out in the grid, and the text written
 * to the report memo. Most tests build their own TMainWindowFixture on the stack, so the window
 * lives only for that test. Dialogs, waits and message boxes go through TModalSeam, which records
 * them and answers from SetNextAnswer instead of blocking. Grid expectations go through Localized
 * so they match the system decimal separator, and the report is compared with golden files chosen
 * by language and separator.
 */
#include "GoldenFiles.h"
#include "MainWindowFixture.h"

#include "ICCReport.h"
#include "QVInfoFormUnit.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

namespace {

// Length and character of the line that AddSeparatorLine writes.
const QString Hyphens78(78, u'-');

// Two raters who agree up to a constant shift: not adjusted 2/3, adjusted 1.
const QString ShiftedRaters = QStringLiteral("1\t2\r\n2\t3\r\n3\t4\r\n");

// Three raters whose missing scores make the error variance negative: no ICC exists.
// Two raters whose single-measure ICC is exactly -1: the average-measure ICC is undefined.
const QString UndefinedICC = QStringLiteral("0\t1\r\n2\t0\r\n1\t0\r\n");

// Lists a menu's action object names in order; separators show as "|" plus their name, so where
// each separator sits is checked too.
QStringList Captions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << (action->isSeparator() ? QLatin1String("|") + action->objectName()
                                           : action->objectName());
    return captions;
}

} // namespace

class TestICCTestMainUnit : public QObject
{
    Q_OBJECT

private slots:
    void controlsCarryTheirNamesAndCaptions();
    void menusAndContextMenuHoldTheirCommands();
    void toolbarButtonsArePicturesWithoutActions();
    void layoutKeepsTheGivenSizes();
    void startsWithoutComputing();
    void splashWhileTheTableIsCreated();
    void aboutShowsTheInfoWindowWithItsCloseButton();
    void firstStartDialogAppearsOnce();
    void noFirstStartDialogOnceConfirmed();
    void showDataInGrid_data();
    void showDataInGrid();
    void averagesLookDifferentFromScores();
    void reportInEachLanguage_data();
    void reportInEachLanguage();
    void reportAddsLinesAndSeparators();
    void computationErrorEndsInOneMessage_data();
    void computationErrorEndsInOneMessage();
};

void TestICCTestMainUnit::controlsCarryTheirNamesAndCaptions()
{
    TMainWindowFixture f;
    // Title and font are compared verbatim.
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("Quenvar International GmbH  -  Raterix"));
    QCOMPARE(f.Form->font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(f.Form->font().pointSize(), 8);

    const QList<std::pair<const char *, QString>> actions{
        // One English caption table serves from the start; the markers are the mnemonics.
        {"ActClose", "Exit"},
        {"ActCreateRandomTestData", "Create random test data"},
        {"ActCopyDataToClipboard", "Copy data to clipboard"},
        {"ActCopyResultsToClipboard", "Copy results to clipboard"},
        {"ActCreateEqualTestData", "Create even structured test data"},
        {"ActCreateIndividualTable", "Create individual table"},
        {"ActCalculate", "Recalcuate"},
        {"ActPasteDataValues", "Paste data from clipboard"},
        {"ActAbout", "About"},
        {"ActSettings", "Settings"},
    };
    for (const auto &[name, caption] : actions) {
        // The action name is printed if the action is missing, before its caption is dereferenced.
        QVERIFY2(f.Action(name), name);
        QCOMPARE(QString(f.Action(name)->text()).remove(u'&'), caption);
    }
    for (const char *name : {"StringGridData", "Splitter1", "MemoMes", "Panel1", "LabelWeblink",
                             "ToolBar1", "MainMenu"})
        QVERIFY2(f.Form->findChild<QWidget *>(QString::fromLatin1(name)), name);
    QCOMPARE(f.Form->menuBar()->objectName(), QStringLiteral("MainMenu"));
    // The report memo stays editable, and long lines wrap at the widget width.
    QVERIFY(!f.Memo->isReadOnly());
    QCOMPARE(f.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const auto *link = f.Form->findChild<QWidget *>(QStringLiteral("Panel1"))
                           ->findChild<QLabel *>(QStringLiteral("LabelWeblink"));
    // The link label opens its link itself instead of emitting a signal.
    QVERIFY(link->openExternalLinks());
    QVERIFY(link->text().contains(QStringLiteral("href=\"https://www.quenvar.example/raterix\"")));
}

void TestICCTestMainUnit::menusAndContextMenuHoldTheirCommands()
{
    TMainWindowFixture f;
    const auto menu = [&](const char *name) {
        return f.Form->findChild<QMenu *>(QString::fromLatin1(name));
    };
    QCOMPARE(menu("MnuFile")->title(), QStringLiteral("&File"));
    QCOMPARE(menu("MnuEdit")->title(), QStringLiteral("&Edit"));
    QCOMPARE(menu("MnuData")->title(), QStringLiteral("&Data"));
    QCOMPARE(menu("MnuTest")->title(), QStringLiteral("&Test"));
    QCOMPARE(menu("MnuHelp")->title(), QStringLiteral("&About"));

    QStringList bar;
    for (const QAction *action : f.Form->menuBar()->actions())
        bar << action->menu()->objectName();
    QCOMPARE(bar, (QStringList{"MnuFile", "MnuEdit", "MnuData", "MnuHelp"}));
    QCOMPARE(Captions(menu("MnuFile")),
             (QStringList{"ActOpenFile", "MnuOpenRecent", "ActSaveFile", "ActSaveFileAs", "|N6",
                          "ActExportReport", "ActPrint", "|N5", "ActSettings", "|N4", "ActClose"}));
    QCOMPARE(Captions(menu("MnuEdit")), (QStringList{"ActUndo", "ActRedo"}));
    QStringList data = Captions(menu("MnuData"));
    // MnuData holds 11 entries: the nine checked by name, then the MnuTest submenu second to last,
    // then ActPlanStudy.
    QCOMPARE(data.size(), 11);
    QCOMPARE(data.mid(0, 9),
             (QStringList{"ActCalculate", "|N3", "ActPasteDataValues", "ActCopyResultsToClipboard",
                          "ActCopyDetailsToClipboard", "ActCopyAgreementToClipboard",
                          "ActCopyMethods", "ActFormGuide", "|N1"}));
    const QList<QAction *> dataActions = menu("MnuData")->actions();
    QCOMPARE(dataActions.at(dataActions.size() - 2)->menu(), menu("MnuTest"));
    QCOMPARE(dataActions.last()->objectName(), QStringLiteral("ActPlanStudy"));
    QCOMPARE(Captions(menu("MnuTest")),
             (QStringList{"ActCreateEqualTestData", "ActCreateRandomTestData"}));
    QCOMPARE(Captions(menu("MnuHelp")), QStringList{"ActAbout"});
    QCOMPARE(Captions(menu("PopupMenuDataTable")),
             (QStringList{"ActPasteDataValues", "ActCalculate", "|N2", "ActCopyDataToClipboard"}));
    // The grid's popup is raised through customContextMenuRequested rather than as a default
    // context menu.
    QCOMPARE(f.Grid->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(Captions(menu("PopupMenuDetails")), QStringList{"ActCopyDetailsToClipboard"});
    QCOMPARE(Captions(menu("PopupMenuAgreement")), QStringList{"ActCopyAgreementToClipboard"});
}

void TestICCTestMainUnit::toolbarButtonsArePicturesWithoutActions()
{
    TMainWindowFixture f;
    f.Form->show();
    const auto *toolBar = f.Form->findChild<QToolBar *>(QStringLiteral("ToolBar1"));
    QStringList order;
    for (QAction *action : toolBar->actions())
        order << toolBar->widgetForAction(action)->objectName();
    QCOMPARE(order, (QStringList{"SBRecalc", "SBPasteToGrid", "SBCopyResults", "SBIndividualGrid",
                                 "SBCopyFromGrid", "SBTestData"}));
    for (const QString &name : order) {
        const auto *button = f.Form->findChild<QToolButton *>(name);
        QCOMPARE(button->size(), QSize(63, 47));
        QVERIFY(button->autoRaise());
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->text().isEmpty());
        QVERIFY(button->toolTip().isEmpty());
        // Buttons are plain pictures with no text, tooltip or attached action; only SBCopyFromGrid
        // is hidden.
        QVERIFY(!button->defaultAction());
        QCOMPARE(button->isVisible(), name != QStringLiteral("SBCopyFromGrid"));
    }

    // A dark theme gets pictures drawn for it.
    const auto *recalc = f.Form->findChild<QToolButton *>(QStringLiteral("SBRecalc"));
    // The cache key identifies the icon; a new palette must yield a different icon, not the same
    // one recoloured in place.
    const qint64 light = recalc->icon().cacheKey();
    QPalette dark = f.Form->palette();
    dark.setColor(QPalette::Window, QColor(32, 33, 36));
    dark.setColor(QPalette::WindowText, QColor(232, 234, 237));
    dark.setColor(QPalette::ButtonText, QColor(232, 234, 237));
    f.Form->setPalette(dark);
    QVERIFY(recalc->icon().cacheKey() != light);
}

void TestICCTestMainUnit::layoutKeepsTheGivenSizes()
{
    TMainWindowFixture f;
    f.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
    const int menuHeight = f.Form->menuBar()->height();
    // The client area is 532 by 545, with the menu bar's measured height added on top of it.
    QCOMPARE(f.Form->size(), QSize(532, 545 + menuHeight));
    QCOMPARE(f.Form->findChild<QToolBar *>(QStringLiteral("ToolBar1"))->height(), 49);
    QCOMPARE(f.Memo->height(), 248);
    QCOMPARE(f.Form->findChild<QSplitter *>(QStringLiteral("Splitter1"))->handleWidth(), 5);
    QCOMPARE(f.Form->findChild<QWidget *>(QStringLiteral("Panel1"))->height(), 41);
    auto *link = f.Form->findChild<QWidget *>(QStringLiteral("Panel1"))
                     ->findChild<QLabel *>(QStringLiteral("LabelWeblink"));
    QCOMPARE(link->geometry().left(), 10);
    QVERIFY(link->text().contains(QStringLiteral(">www.quenvar.example/raterix<")));
    // At 60 pixels wide the link text no longer fits and is elided with an ellipsis (U+2026).
    link->resize(60, link->height());
    QVERIFY(link->text().contains(QChar(0x2026)));
}

void TestICCTestMainUnit::startsWithoutComputing()
{
    TMainWindowFixture f;
    QSignalSpy results(f.Form.get(), &TFormMain::ResultsShown);
    // No language is chosen when the window is constructed.
    QCOMPARE(f.Form->currentLang(), NULLLang);
    f.Form->show();
    QCoreApplication::processEvents();
    // Showing the window alone gives an empty 2 by 2 grid, an empty report, no computation and no
    // pending edit.
    QCOMPARE(f.Texts(), (QList<QStringList>{{"", ""}, {"", ""}}));
    QVERIFY(f.Memo->toPlainText().isEmpty());
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 0);
    QCOMPARE(f.Form->ICCCalculation().maxcoding(), 0);
    QCOMPARE(results.count(), 0);
    QCOMPARE(f.Form->LastEdited_Col(), -1);
    QCOMPARE(f.Form->LastEdited_Row(), -1);
}

void TestICCTestMainUnit::splashWhileTheTableIsCreated()
{
    // Which waits had been asked for when the info window was shown and when it was hidden.
    struct TWatcher : QObject
    {
        QStringList Seen;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const bool show = event->type() == QEvent::Show;
            // Only show and hide events of the info window are recorded, each with the number of
            // waits asked for so far.
            if (qobject_cast<TQVInfoForm *>(watched) && (show || event->type() == QEvent::Hide))
                Seen << QStringLiteral("%1 after %2 waits")
                            .arg(show ? QStringLiteral("shown") : QStringLiteral("hidden"))
                            .arg(TModalSeam::Waits().size());
            // Returning false lets every event go on to its receiver.
            return false;
        }
    } watcher;
    // Earlier records are cleared so that only the waits asked for during construction are
    // counted.
    TModalSeam::ClearRecords();
    // The filter is installed only while the window is constructed.
    qApp->installEventFilter(&watcher);
    TMainWindowFixture f;
    qApp->removeEventFilter(&watcher);

    // The info window appears before any wait and hides after the single wait of 2000, so it stays
    // up while the table is created.
    QCOMPARE(watcher.Seen, (QStringList{"shown after 0 waits", "hidden after 1 waits"}));
    QCOMPARE(TModalSeam::Waits(), QList<int>{2000});
    auto *info = f.Form->findChild<TQVInfoForm *>();
    QVERIFY(info);
    QCOMPARE(info->findChild<QLabel *>(QStringLiteral("LabelFreeProductName"))->text(),
             QStringLiteral("Tallyvane"));
    QCOMPARE(info->findChild<QLabel *>(QStringLiteral("LabelBenchrowVersion"))->text(),
             QStringLiteral("Benchrow Version 2015"));
    QCOMPARE(info->findChild<QLabel *>(QStringLiteral("LabelProgramVersion"))->text(),
             QStringLiteral("Program Version 1.5"));
    // As a splash the info window shows its image but hides its close button.
    QVERIFY(!info->findChild<QLabel *>(QStringLiteral("ImageGeneralAboutScreen"))->isHidden());
    QVERIFY(info->findChild<QWidget *>(QStringLiteral("ButtonClose"))->isHidden());
}

void TestICCTestMainUnit::aboutShowsTheInfoWindowWithItsCloseButton()
{
    TMainWindowFixture f;
    bool closeButton = false;
    // The answer records whether the close button is visible, opens the dialog without blocking
    // and presses Escape; it returns Rejected once the dialog has closed.
    TModalSeam::SetNextAnswer([&closeButton](QDialog &dialog) -> int {
        closeButton = !dialog.findChild<QWidget *>(QStringLiteral("ButtonClose"))->isHidden();
        dialog.open();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.isVisible() ? QDialog::Accepted : QDialog::Rejected;
    });
    f.Action("ActAbout")->trigger();
    QCOMPARE(TModalSeam::Dialogs(), QStringList{"TQVInfoForm"});
    // Every dialog raised was answered.
    QCOMPARE(TModalSeam::UnansweredDialogs(), 0);
    QVERIFY(closeButton);
    QVERIFY(!f.Form->findChild<TQVInfoForm *>()->isVisible());
}

void TestICCTestMainUnit::firstStartDialogAppearsOnce()
{
    TMainWindowFixture f;
    // A fresh settings store asks for the first-start dialog.
    QVERIFY(f.Settings->showFirstTime());
    bool hidden = false;
    TModalSeam::SetNextAnswer([&hidden](QDialog &dialog) -> int {
        // Records whether the dialog was still hidden when the seam answered it.
        hidden = dialog.isHidden();
        return QDialog::Rejected;
    });
    f.Form->show();
    // Posted from the first show, so nothing is shown before the window is on screen.
    QVERIFY(TModalSeam::Dialogs().isEmpty());
    QVERIFY(f.Form->alreadyShown());
    QCoreApplication::processEvents();
    QCOMPARE(TModalSeam::Dialogs(), QStringList{"TSettingsDlg"});
    QVERIFY(hidden);

    f.Form->hide();
    // Showing the window again does not post the dialog a second time.
    f.Form->show();
    QCoreApplication::processEvents();
    QCOMPARE(TModalSeam::Dialogs(), QStringList{"TSettingsDlg"});
    QCOMPARE(TModalSeam::UnansweredDialogs(), 0);
}

void TestICCTestMainUnit::noFirstStartDialogOnceConfirmed()
{
    TMainWindowFixture f;
    TModalSeam::SetNextAnswer([](QDialog &dialog) -> int {
        // Clicking OK confirms the settings, which clears the first-start flag in the store.
        dialog.findChild<QAbstractButton *>(QStringLiteral("ButtonOK"))->click();
        return dialog.result();
    });
    f.Form->show();
    QCoreApplication::processEvents();
    QCOMPARE(TModalSeam::Dialogs().size(), 1);
    QVERIFY(!f.Settings->showFirstTime());

    // The next start, over the same store.
    TFormMain next;
    // A second window over the same settings store finds the flag cleared, so the dialog count
    // stays at 1.
    next.SetSettingsDialog(new TSettingsDlg(&next));
    next.show();
    QCoreApplication::processEvents();
    QCOMPARE(TModalSeam::Dialogs().size(), 1);
}

void TestICCTestMainUnit::showDataInGrid_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QList<QStringList>>("grid");

    // Averages: coding 1 (1 + 2) / 2 = 1.5, rater 1 (1 + 2 + 3) / 3 = 2, overall 2.5.
    QTest::newRow("2 raters x 3 codings") << ShiftedRaters
                                          << QList<QStringList>{{"", "Rater 1", "Rater 2", "Avg"},
                                                                {"Coding 1", "1", "2", "1.5"},
                                                                {"Coding 2", "2", "3", "2.5"},
                                                                {"Coding 3", "3", "4", "3.5"},
                                                                {"Avg", "2", "3", "2.5"}};
    // Rater averages divide by the scores present, coding averages by k.
    QTest::newRow("missing score") << QStringLiteral("1\t\r\n3\t4\r\n")
                                   << QList<QStringList>{{"", "Rater 1", "Rater 2", "Avg"},
                                                         {"Coding 1", "1", "", "1"},
                                                         {"Coding 2", "3", "4", "3.5"},
                                                         {"Avg", "2", "4", "3"}};
    // With no raters and no codings, only the average header and an average of 0 are shown.
    QTest::newRow("k = n = 0") << QString() << QList<QStringList>{{"", "Avg"}, {"Avg", "0"}};
}

void TestICCTestMainUnit::showDataInGrid()
{
    QFETCH(QString, pasted);
    QFETCH(QList<QStringList>, grid);
    TMainWindowFixture f;
    // An empty string cannot go through Paste, so the computation runs directly on the empty
    // table.
    if (pasted.isEmpty())
        f.Form->CalculateAndShowResults();
    else
        f.Paste(pasted);
    QCOMPARE(f.Texts(), Localized(grid));
    QVERIFY(TModalSeam::Messages().isEmpty());

    // Redrawing the same table changes nothing.
    f.Form->ShowDataInGrid();
    QCOMPARE(f.Texts(), Localized(grid));
}

void TestICCTestMainUnit::averagesLookDifferentFromScores()
{
    TMainWindowFixture f;
    f.Paste(ShiftedRaters);
    const QModelIndex score = f.Cell(1, 1);
    // Coding 1's average, rater 1's average and the overall average.
    for (const QModelIndex &average : {f.Cell(3, 1), f.Cell(1, 4), f.Cell(3, 4)}) {
        QVERIFY(average.data(Qt::BackgroundRole).isValid());
        QVERIFY(average.data(Qt::FontRole).value<QFont>().italic());
        // Averages stay editable, even though the grid edit tests show that what is typed into
        // them is not stored.
        QVERIFY(average.flags() & Qt::ItemIsEditable);
    }
    QVERIFY(!score.data(Qt::BackgroundRole).isValid());
    QVERIFY(score.flags() & Qt::ItemIsEditable);
    // Scores have no background of their own and are right-aligned.
    const auto alignment = score.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    QVERIFY(alignment & Qt::AlignRight);
}

void TestICCTestMainUnit::reportInEachLanguage_data()
{
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << 0 << QStringLiteral("en");
    QTest::newRow("Deutsch") << 1 << QStringLiteral("de");
}

// The report of a sample is its golden file for the language and the locale's separator.
void TestICCTestMainUnit::reportInEachLanguage()
{
    QFETCH(int, itemIndex);
    QFETCH(QString, language);
    TMainWindowFixture f;
    f.Form->show();
    // A long text scrolled to its end, to see the report start at its top.
    f.Memo->setPlainText(QStringLiteral("old\n").repeated(300));
    f.Memo->verticalScrollBar()->setValue(f.Memo->verticalScrollBar()->maximum());
    // Item index 0 chooses the English report and 1 the German one, as the data rows pair them.
    f.Settings->SetItemIndex(itemIndex);
    f.Paste(QString::fromStdString(golden::ReadFile(golden::TablePath("wines"))));

    // The system's decimal separator chooses which golden variant is expected.
    const bool comma = QLocale::system().decimalPoint() == QStringLiteral(",");
    const QString expected =
        QString::fromStdString(golden::Expected("wines", "report", language.toStdString(), comma));
    // The memo's text has no trailing newline, while the golden file ends with one.
    QCOMPARE(f.Memo->toPlainText() + u'\n', expected);
    QCOMPARE(f.MemoLines().last(), QString::fromUtf8(ICCReportVendorNotice));
    // The report replaces the old text and leaves both the scrollbar and the cursor at the start.
    QCOMPARE(f.Memo->verticalScrollBar()->value(), 0);
    QCOMPARE(f.Memo->textCursor().position(), 0);
}

void TestICCTestMainUnit::reportAddsLinesAndSeparators()
{
    TMainWindowFixture f;
    f.Memo->setPlainText(QStringLiteral("typed by the user"));
    // The separator and the result lines are appended after the user's own text, which stays.
    f.Form->AddSeparatorLine();
    // An empty result still adds a line of its own.
    f.Form->AddResultLine(QString());
    f.Form->AddResultLine(QStringLiteral("last"));
    QCOMPARE(f.MemoLines(), (QStringList{"typed by the user", Hyphens78, "", "last"}));
    // ICC values are formatted with three decimals: -0.25 becomes -0.250.
    QCOMPARE(TFormMain::FormatICCValue(-0.25), Localized("-0.250"));
}

void TestICCTestMainUnit::computationErrorEndsInOneMessage_data()
{
    QTest::addColumn<bool>("byPaste");
    QTest::newRow("paste") << true;
    QTest::newRow("grid edit") << false;
}

// One message tells why: a refused paste leaves the table and its report as they were, and
// nothing is computed again; a table typed into failure shows the reason in place of its report.
void TestICCTestMainUnit::computationErrorEndsInOneMessage()
{
    QFETCH(bool, byPaste);
    TMainWindowFixture f;
    // The failing table with another last score.
    f.Paste(QStringLiteral("0\t1\r\n2\t0\r\n1\t5\r\n"));
    QVERIFY(TModalSeam::Messages().isEmpty());
    QVERIFY(!f.Memo->toPlainText().isEmpty());
    // Table, grid and report are captured before the failing step so they can be compared
    // afterwards.
    const std::string table =
        f.Form->ICCCalculation().GetDataAsClipboardFormat(TFormMain::WindowNumberFormat());
    QList<QStringList> grid = f.Texts();
    const QString report = f.Memo->toPlainText();
    QSignalSpy results(f.Form.get(), &TFormMain::ResultsShown);

    if (byPaste) {
        // The refused paste must leave the stored table exactly as it was.
        f.Paste(UndefinedICC);
        QCOMPARE(f.Form->ICCCalculation().GetDataAsClipboardFormat(TFormMain::WindowNumberFormat()),
                 table);
    } else {
        // Rater 2's third score goes from 5 to 0, which gives the UndefinedICC table.
        f.Grid->model()->setData(f.Cell(2, 3), QStringLiteral("0"));
        grid[3][2] = QStringLiteral("0");
        // The average beside it is the new table's: nothing of the old one stays.
        grid[3][3] = Localized(QStringLiteral("0.5"));
        grid[4] = Localized(QList<QStringList>{{"Avg", "1", "0.3333", "0.6667"}}).first();
        f.Action("ActCalculate")->trigger();
    }

    QCOMPARE(TModalSeam::Messages().size(), 1);
    QVERIFY(TModalSeam::Messages().first().contains(QStringLiteral("undefined")));
    // A paste keeps the old report, while a grid edit replaces the report with the message text.
    QCOMPARE(f.Memo->toPlainText(), byPaste ? report : TModalSeam::Messages().first());
    QCOMPARE(f.Texts(), grid);
    // Neither way shows results.
    QCOMPARE(results.count(), 0);
}

// QTEST_MAIN supplies main(), and the moc include provides the meta-object code for the Q_OBJECT
// class defined in this file.
QTEST_MAIN(TestICCTestMainUnit)
#include "ICCTestMainUnitTest.moc"
