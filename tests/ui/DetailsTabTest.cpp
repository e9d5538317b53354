/*
 * Checks the Details tab against the engine: ShownTable walks the tab's scroll box layout and
 * rebuilds a TDetailsTable from its labels, grids and spacers, and EngineTable builds the same
 * table from the form's ICCCalculation with BuildICCDetails. Each test compares the two after
 * pasting, changing the confidence level, switching the language through the settings dialog or
 * refusing a table. Dialogs are answered in advance through TModalSeam, and messages it records
 * are counted. The helpers find widgets by object name, so a renamed widget makes them dereference
 * null.
 */
#include "MainWindowFixture.h"

#include "ICCDetails.h"
#include "ICCDetailsView.h"
#include "ICCReport.h"
#include "ICCStatistics.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Shrout & Fleiss (1979): 6 codings x 4 raters.
const QString ShroutFleiss = QStringLiteral("9\t2\t5\t8\r\n6\t1\t3\t2\r\n8\t4\t6\t8\r\n"
                                            "7\t1\t2\t6\r\n10\t5\t6\t9\r\n6\t2\t4\t7\r\n");

// Three raters whose missing scores make the error variance negative: no report exists.
// Two raters whose single-measure ICC is exactly -1: the average-measure ICC is undefined.
const QString UndefinedICC = QStringLiteral("0\t1\r\n2\t0\r\n1\t0\r\n");

TICCDetailsView *DetailsView(const TMainWindowFixture &f)
{
    return f.Form->findChild<TICCDetailsView *>(QStringLiteral("TabSheetDetails"));
}

QDoubleSpinBox *ConfidenceBox(const TMainWindowFixture &f)
{
    return f.Form->findChild<QDoubleSpinBox *>(QStringLiteral("SpinEditConfidence"));
}

// Only items that hold a widget are kept; spacers and nested layouts are dropped, so an empty list
// means the tab shows no labels and no grids.
QList<QWidget *> DetailsWidgets(const TMainWindowFixture &f)
{
    const QLayout *layout = DetailsView(f)
                                ->findChild<QScrollArea *>(QStringLiteral("ScrollBoxDetails"))
                                ->widget()
                                ->layout();
    QList<QWidget *> widgets;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *widget = layout->itemAt(i)->widget())
            widgets << widget;
    return widgets;
}

// A grid's rows as cell texts, its header first; a row ends with its last cell.
void AppendGrid(TDetailsTable &table, const QTableWidget &grid)
{
    // Header cells are read by column index, so every column is expected to have a header item.
    TDetailsRow header;
    for (int c = 0; c < grid.columnCount(); ++c)
        header.push_back(grid.horizontalHeaderItem(c)->text().toStdString());
    // Trailing empty headers are dropped, so a header row ends with its last named column, like
    // the engine's rows.
    while (!header.empty() && header.back().empty())
        header.pop_back();
    table.push_back(header);
    for (int r = 0; r < grid.rowCount(); ++r) {
        TDetailsRow row;
        for (int c = 0; c < grid.columnCount(); ++c)
            if (const QTableWidgetItem *item = grid.item(r, c)) {
                // Pads the row with empty strings up to column c before adding the cell; items at
                // columns 0 and 3 give {a, "", "", d}. Absent trailing items leave the row short.
                row.resize(static_cast<std::size_t>(c));
                row.push_back(item->text().toStdString());
            }
        table.push_back(row);
    }
}

// What the tab shows, read back into the engine's form: labels are one-cell rows, the gaps
// between blocks empty rows.
TDetailsTable ShownTable(const TMainWindowFixture &f)
{
    // Layout order is reading order, so the rebuilt table lists blocks as the tab stacks them.
    const QLayout *layout = DetailsView(f)
                                ->findChild<QScrollArea *>(QStringLiteral("ScrollBoxDetails"))
                                ->widget()
                                ->layout();
    TDetailsTable shown;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (const auto *label = qobject_cast<QLabel *>(item->widget()))
            shown.push_back({label->text().toStdString()});
        else if (const auto *grid = qobject_cast<QTableWidget *>(item->widget()))
            AppendGrid(shown, *grid);
        else if (item->spacerItem() && item->spacerItem()->sizeHint().height() > 0)
            shown.emplace_back();
    }
    return shown;
}

// Uses the window's number format, so decimal separators match what the tab shows and the cells
// compare as equal strings.
TDetailsTable EngineTable(const TMainWindowFixture &f, double confidence, TSelectedLang language)
{
    return BuildICCDetails(ComputeICCAnalysis(f.Form->ICCCalculation(), confidence), language,
                           TFormMain::WindowNumberFormat());
}

// Returns the first row whose first cell is the given form, or an empty row when none is.
TDetailsRow FormRow(const TDetailsTable &table, const char *form)
{
    for (const TDetailsRow &row : table)
        if (!row.empty() && row.front() == form)
            return row;
    return {};
}

// Joined with \n to match the memo's plain text, line for line.
QString ReportText(const TMainWindowFixture &f, TSelectedLang language)
{
    QStringList lines;
    for (const std::string &line :
         BuildICCReport(f.Form->ICCCalculation(), language, TFormMain::WindowNumberFormat()))
        lines << QString::fromStdString(line);
    return lines.join(u'\n');
}

// Picks a language in the settings dialog and leaves it with OK.
TModalSeam::TAnswer SettingsAnswer(const QString &radioButton)
{
    // Captures the radio button's name by value, because the answer runs later when the settings
    // dialog opens; it returns the result OK left on the dialog.
    return [=](QDialog &dialog) -> int {
        dialog.findChild<QRadioButton *>(radioButton)->click();
        dialog.findChild<QAbstractButton *>(QStringLiteral("ButtonOK"))->click();
        return dialog.result();
    };
}

// A number as the current locale writes it, ready to compare with engine cells.
std::string Local(const char *number)
{
    return Localized(QString::fromLatin1(number)).toStdString();
}

} // namespace

class TestDetailsTab : public QObject
{
    Q_OBJECT

private slots:
    void detailsBesideTheReport();
    void gridsShowEveryCellWhole();
    void levelRecomputesTheDetailsOnly();
    void copyDetailsPutsTabText();
    void detailsFollowTheLanguage();
    // QtTest runs leftOutDataAreNoted once for each row this adds.
    void leftOutDataAreNoted_data();
    void leftOutDataAreNoted();
    void noReportNoDetails();
};

void TestDetailsTab::detailsBesideTheReport()
{
    TMainWindowFixture f;
    auto *tabs = f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
    // Agreement, Plots, Methods and Items follow.
    QCOMPARE(tabs->count(), 6);
    // The report is tab 0 and the Details view is tab 1; the tests below reach the Details tab by
    // index 1.
    QCOMPARE(tabs->widget(0), f.Memo);
    QCOMPARE(tabs->widget(1), DetailsView(f));
    QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("TabSheetAgreement"));
    QCOMPARE(tabs->currentWidget(), f.Memo);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Results"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Details"));
    // Before any table exists, copying is disabled and the tab holds no block.
    QVERIFY(!f.Action("ActCopyDetailsToClipboard")->isEnabled());
    QVERIFY(ShownTable(f).empty());

    f.Paste(ShroutFleiss);
    QCOMPARE(f.Memo->toPlainText(), ReportText(f, defaultLang));
    // Computing the details does not switch the current tab away from the report.
    QCOMPARE(tabs->currentWidget(), f.Memo);
    const TDetailsTable shown = ShownTable(f);
    QCOMPARE(shown, EngineTable(f, 0.95, defaultLang));
    const TDetailsRow consistency = FormRow(shown, "ICC(C,1)");
    // The ICC(C,1) row has 10 cells; the compared cells 2 to 8 include df 5 and 15, which fit 6
    // codings and 4 raters: 6 - 1 = 5 and (6 - 1)(4 - 1) = 15.
    QCOMPARE(consistency.size(), std::size_t(10));
    QCOMPARE(TDetailsRow(consistency.begin() + 2, consistency.begin() + 9),
             (TDetailsRow{Local("0.715"), Local("0.342"), Local("0.946"), Local("11.027"), "5",
                          "15", "< " + Local("0.001")}));
    QVERIFY(f.Action("ActCopyDetailsToClipboard")->isEnabled());
    QVERIFY(TModalSeam::Messages().isEmpty());
}

// Each grid is as large as its cells, which are as wide as their texts: nothing is cut, and the
// scroll box around the grids is the only thing that scrolls.
void TestDetailsTab::gridsShowEveryCellWhole()
{
    TMainWindowFixture f;
    // Shown and exposed so widths and heights below come from a real layout.
    f.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
    f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"))->setCurrentIndex(1);
    f.Paste(ShroutFleiss);
    // Lets the layout settle after the paste before geometry is read.
    QCoreApplication::processEvents();

    const QList<QTableWidget *> grids = DetailsView(f)->findChildren<QTableWidget *>();
    // ANOVA, forms, McGraw and Wong's interval, raters needed and measurement error.
    QCOMPARE(grids.size(), 5);
    for (const QTableWidget *grid : grids) {
        QVERIFY(grid->isVisible());
        // A viewport as large as its headers' total length leaves no inner scrolling in the grid.
        QCOMPARE(grid->viewport()->width(), grid->horizontalHeader()->length());
        QCOMPARE(grid->viewport()->height(), grid->verticalHeader()->length());
        const QFontMetrics metrics = grid->fontMetrics();
        for (int c = 0; c < grid->columnCount(); ++c) {
            int widest = metrics.horizontalAdvance(grid->horizontalHeaderItem(c)->text());
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->item(r, c))
                    widest = std::max(widest, metrics.horizontalAdvance(grid->item(r, c)->text()));
            // Strictly wider than the widest text, header included, so no cell text is cut.
            QVERIFY2(grid->columnWidth(c) > widest,
                     qPrintable(grid->horizontalHeaderItem(c)->text()));
        }
    }
    // The prose wraps within the visible width.
    const int visible = DetailsView(f)
                            ->findChild<QScrollArea *>(QStringLiteral("ScrollBoxDetails"))
                            ->viewport()
                            ->width();
    // Every label except LabelConfidence must end left of the scroll box's visible right edge.
    for (const QLabel *label : DetailsView(f)->findChildren<QLabel *>())
        if (label->objectName() != QStringLiteral("LabelConfidence"))
            QVERIFY2(label->geometry().right() < visible, qPrintable(label->text()));
}

void TestDetailsTab::levelRecomputesTheDetailsOnly()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    const QString report = f.Memo->toPlainText();
    const TDetailsTable at95 = ShownTable(f);
    // ResultsShown must not fire while the level changes, showing the report is not redone.
    QSignalSpy results(f.Form.get(), &TFormMain::ResultsShown);
    QDoubleSpinBox *level = ConfidenceBox(f);
    QCOMPARE(level->value(), 95.0);

    level->setValue(90.0);
    // The spin box works in percent; the view holds the level as a fraction, 90 becoming 0.90.
    QCOMPARE(DetailsView(f)->Confidence(), 0.90);
    const TDetailsTable at90 = ShownTable(f);
    QCOMPARE(at90, EngineTable(f, 0.90, defaultLang));
    // The estimate in cell 2 stays the same across levels, while cells 3 and 4 change with the
    // level.
    QCOMPARE(FormRow(at90, "ICC(C,1)")[2], FormRow(at95, "ICC(C,1)")[2]);
    QVERIFY(FormRow(at90, "ICC(C,1)")[3] != FormRow(at95, "ICC(C,1)")[3]);
    QVERIFY(FormRow(at90, "ICC(C,1)")[4] != FormRow(at95, "ICC(C,1)")[4]);

    // Typed in the locale's own way, taken on Enter.
    QLineEdit *edit = level->findChild<QLineEdit *>();
    // Typed through the spin box's line edit, so the locale's decimal separator must be accepted.
    edit->selectAll();
    QTest::keyClicks(edit, Localized(QStringLiteral("99.5")));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(DetailsView(f)->Confidence(), 0.995);
    QCOMPARE(ShownTable(f), EngineTable(f, 0.995, defaultLang));
    // The first cell of the first row ends with the level, 99.5%.
    QVERIFY(ShownTable(f).front().front().ends_with(Local("99.5") + "%"));

    // The report text is unchanged by all three level changes.
    QCOMPARE(f.Memo->toPlainText(), report);
    QCOMPARE(results.count(), 0);

    // A new table keeps the level.
    f.Paste(QStringLiteral("1\t2\r\n2\t2\r\n3\t5\r\n"));
    // After the new paste the details are still built at 0.995.
    QCOMPARE(ShownTable(f), EngineTable(f, 0.995, defaultLang));
}

void TestDetailsTab::copyDetailsPutsTabText()
{
    TMainWindowFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    f.Action("ActCopyDetailsToClipboard")->trigger();
    // With no table the command leaves the clipboard as it was.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("old"));

    f.Paste(ShroutFleiss);
    ConfidenceBox(f)->setValue(99.0);
    f.Action("ActCopyDetailsToClipboard")->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text, QString::fromStdString(DetailsAsTabText(EngineTable(f, 0.99, defaultLang))));
    QVERIFY(text.contains(QStringLiteral("ICC(C,1)\tconsistency, single\t") + Localized("0.715")));
    // Every line break is a \r\n pair, none a bare \n.
    QCOMPARE(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QVERIFY(TModalSeam::Messages().isEmpty());

    // The same command from the tab's context menu, wherever in the tab it is asked for.
    auto *menu = f.Form->findChild<QMenu *>(QStringLiteral("PopupMenuDetails"));
    // The window must be shown for the context menu to become visible.
    f.Form->show();
    f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"))->setCurrentIndex(1);
    QWidget *grid = DetailsView(f)->findChildren<QTableWidget *>().first()->viewport();
    // A mouse context-menu request at (5, 5) inside the first grid's viewport, sent straight to
    // that widget.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              grid->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(grid, &request);
    QVERIFY(menu->isVisible());
    QVERIFY(menu->actions().contains(f.Action("ActCopyDetailsToClipboard")));
    menu->hide();
}

void TestDetailsTab::detailsFollowTheLanguage()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    auto *tabs = f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
    const auto *caption = DetailsView(f)->findChild<QLabel *>(QStringLiteral("LabelConfidence"));

    // German first, then English, so the second pass also checks switching back.
    for (const bool german : {true, false}) {
        // Queued before the trigger, since the settings dialog opens modally inside it.
        TModalSeam::SetNextAnswer(
            SettingsAnswer(QLatin1String(german ? "RadioButtonDeutsch" : "RadioButtonEnglish")));
        f.Action("ActSettings")->trigger();
        const TSelectedLang language = german ? deutschLang : defaultLang;
        QCOMPARE(f.Memo->toPlainText(), ReportText(f, language));
        const TDetailsTable shown = ShownTable(f);
        QCOMPARE(shown, EngineTable(f, 0.95, language));
        // The ANOVA header row starts with the language's word for source and has 6 cells in both
        // languages.
        QCOMPARE(FormRow(shown, german ? "Quelle" : "Source").size(), std::size_t(6));
        QCOMPARE(tabs->tabText(0),
                 german ? QStringLiteral("Ergebnisse") : QStringLiteral("Results"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Details"));
        QCOMPARE(caption->text(),
                 german ? QStringLiteral("Konfidenzniveau:") : QStringLiteral("Confidence level:"));
        // The & mnemonic marker is removed before comparing the action's text.
        QCOMPARE(QString(f.Action("ActCopyDetailsToClipboard")->text()).remove(QLatin1Char('&')),
                 german ? QStringLiteral("Details in Zwischenablage kopieren")
                        : QStringLiteral("Copy details to clipboard"));
    }
}

void TestDetailsTab::leftOutDataAreNoted_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("notice");
    // The middle column is empty in every row, so rater 2 has no score.
    QTest::newRow("empty rater") << QStringLiteral("1\t\t2\r\n2\t\t4\r\n4\t\t5\r\n")
                                 << QStringLiteral("Note: raters without any score left out: 2. "
                                                   "The ICC report sets them aside as well.");
    // The second row lacks its second score, so 1 of the 4 codings is left out.
    QTest::newRow("missing score") << QStringLiteral("1\t2\r\n2\t\r\n4\t5\r\n3\t3\r\n")
                                   << QStringLiteral("Note: 1 of 4 codings left out because of a "
                                                     "missing score.");
}

void TestDetailsTab::leftOutDataAreNoted()
{
    QFETCH(QString, pasted);
    QFETCH(QString, notice);
    TMainWindowFixture f;
    f.Paste(pasted);
    // The report opens with the line on what was set aside or is missing.
    QCOMPARE(f.MemoLines().size(), 20);
    const TDetailsTable shown = ShownTable(f);
    QCOMPARE(shown, EngineTable(f, 0.95, defaultLang));
    // The note on left-out data is the last row of the details.
    QCOMPARE(shown.back(), TDetailsRow{notice.toStdString()});
    QVERIFY(FormRow(shown, "ICC(C,1)").size() == 10);
}

// A refused paste keeps the report and details of the table in force; where the report was not
// rewritten for a new table, the tab is empty and a new level computes nothing.
void TestDetailsTab::noReportNoDetails()
{
    TMainWindowFixture f;
    f.Paste(ShroutFleiss);
    const QString report = f.Memo->toPlainText();
    // One message, and the report of the table in force stays unchanged.
    f.Paste(UndefinedICC);
    QCOMPARE(TModalSeam::Messages().size(), 1);
    QCOMPARE(f.Memo->toPlainText(), report);
    QVERIFY(!DetailsWidgets(f).isEmpty());
    QVERIFY(f.Action("ActCopyDetailsToClipboard")->isEnabled());
    // A new level with the refused table kept still shows details and adds no message.
    ConfidenceBox(f)->setValue(90.0);
    QVERIFY(!DetailsWidgets(f).isEmpty());
    QCOMPARE(TModalSeam::Messages().size(), 1);

    f.Action("ActCalculate")->trigger();
    QVERIFY(!DetailsWidgets(f).isEmpty());
    // Two answers in order: Discard for the question on the changed table, then acceptance of the
    // table dialog.
    TModalSeam::SetNextAnswer(QMessageBox::Discard);
    TModalSeam::SetNextAnswer([](QDialog &dialog) -> int {
        dialog.accept();
        return dialog.result();
    });
    f.Action("ActCreateIndividualTable")->trigger();
    // The new table has no report, so nothing of the old one stays beside it.
    QVERIFY(f.Memo->toPlainText().isEmpty());
    QVERIFY(DetailsWidgets(f).isEmpty());
    QVERIFY(!f.Action("ActCopyDetailsToClipboard")->isEnabled());
}

// QTEST_MAIN supplies main with an application object, which the widgets need.
QTEST_MAIN(TestDetailsTab)
#include "DetailsTabTest.moc"
