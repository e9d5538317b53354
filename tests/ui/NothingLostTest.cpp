#include "MainWindowFixture.h"

#include "NoticeBar.h"
#include "SettingsStore.h"
#include "WayCases.h"
#include "WindowTexts.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QUndoStack>

namespace {

// The five-coding example of the issue: an ID column before three raters, under a header.
const QString ScoresOnly =
    QStringLiteral("4\t5\t4\r\n2\t2\t3\r\n5\t4\t5\r\n1\t2\t1\r\n3\t3\t4\r\n");
const QString WithIds =
    QStringLiteral("1\t4\t5\t4\r\n2\t2\t2\t3\r\n3\t5\t4\t5\r\n4\t1\t2\t1\r\n5\t3\t3\t4\r\n");
const QString WithHeader = QStringLiteral("Anna\tBen\tCleo\r\n") + ScoresOnly;

std::string TableText(const TMainWindowFixture &f)
{
    return f.Form->ICCCalculation().GetDataAsClipboardFormat(TFormMain::WindowNumberFormat());
}

QString LocaleDecimal()
{
    return QString::fromStdString(TFormMain::WindowNumberFormat().DecimalSeparator);
}

QString OtherDecimal()
{
    return LocaleDecimal() == QStringLiteral(".") ? QStringLiteral(",") : QStringLiteral(".");
}

QString Notice(const TMainWindowFixture &f)
{
    return f.Form->NoticeBar().Text();
}

QLineEdit *TypeInto(const TMainWindowFixture &f, int col, int row, const QString &text)
{
    f.Grid->setFocus();
    f.Grid->setCurrentIndex(f.Cell(col, row));
    QTest::keyClicks(f.Grid, text.left(1));
    QLineEdit *editor = f.Grid->viewport()->findChild<QLineEdit *>();
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

void SelectBlock(const TMainWindowFixture &f, int col1, int row1, int col2, int row2)
{
    f.Grid->setFocus();
    f.Grid->setCurrentIndex(f.Cell(col1, row1));
    f.Grid->selectionModel()->select(QItemSelection(f.Cell(col1, row1), f.Cell(col2, row2)),
                                     QItemSelectionModel::ClearAndSelect);
}

QString Shown(TSelectedLang language, TWindowText text)
{
    return WindowText(text, language);
}

} // namespace

class TestNothingLost : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void headerRowNamesTheRaters();
    void incompleteTableIsSummedUpInTheNotice();
    void idColumnIsOfferedAsLabelsInOneClick();
    void otherDecimalSeparatorIsReadAndSaid();
    void readingPlainlyUndoesTheInterpretation();
    void countedColumnUnderAHeaderCanStayScores();
    void longPasteIsSaidSo();
    void pasteWithoutScoresLeavesTheTable_data();
    void pasteWithoutScoresLeavesTheTable();
    void undoAndRedoNameAndRestoreEverything();
    void createTableClearsTheReportAndIsUndone();
    void enterMovesDownSoTypingFillsAColumn();
    void typedNumberInTheOtherConventionIsRead();
    void deleteClearsTheSelectionInOneStep();
    void ctrlCCopiesTheSelectedBlock();
    void selectAllCopiesNamesAndNoAverages();
    void ctrlVPastesAtTheSelectionAndGrows();
    void ctrlVReadsNamesAsThePasteCommandDoes();
    void ctrlVOnTheWholeTableReadsAsEveryWayIn_data();
    void ctrlVOnTheWholeTableReadsAsEveryWayIn();
    void historyKeepsWithinItsBudget();
    void tableTooLargeToKeepAsksFirst();
    void averagesAreRoundedWithTheFullValueInTheTooltip();
    void menusCarryMnemonicsInBothLanguages();
    void messagesFollowTheLanguage();
    void geometrySplitterAndTabAreRemembered();

private:
    std::unique_ptr<TMainWindowFixture> F;
};

void TestNothingLost::init()
{
    F = std::make_unique<TMainWindowFixture>();
    TModalSeam::SetNextAnswer(QDialog::Accepted);
    F->Form->show();
    QVERIFY(QTest::qWaitForWindowActive(F->Form.get()));
    QCoreApplication::processEvents();
}

void TestNothingLost::cleanup()
{
    F.reset();
}

void TestNothingLost::headerRowNamesTheRaters()
{
    TMainWindowFixture &f = *F;
    f.Paste(WithHeader);
    const TICCCalculation &table = f.Form->ICCCalculation();
    QCOMPARE(table.maxrater(), 3);
    QCOMPARE(table.maxcoding(), 5);
    QCOMPARE(f.Texts()[0].mid(1, 3), (QStringList{"Anna", "Ben", "Cleo"}));
    QCOMPARE(f.Texts()[1][0], QStringLiteral("Coding 1"));
    QVERIFY(Notice(f).contains(Shown(defaultLang, TWindowText::wt_HeaderUsed)));

    // The ICC is that of the scores without the header.
    TMainWindowFixture plain;
    plain.Paste(ScoresOnly);
    QCOMPARE(table.ICCNotAdjusted(), plain.Form->ICCCalculation().ICCNotAdjusted());
    QCOMPARE(TableText(f), TableText(plain));
}

void TestNothingLost::incompleteTableIsSummedUpInTheNotice()
{
    TMainWindowFixture &f = *F;
    f.Paste(QStringLiteral("1\t2\t3\n\n2\t\t4\n3\t5\t7\n4\t4\t6\n"));
    const QString opening = f.MemoLines().first();
    QVERIFY(opening.contains(QStringLiteral("REML")));
    QVERIFY(Notice(f).contains(opening));
}

void TestNothingLost::idColumnIsOfferedAsLabelsInOneClick()
{
    TMainWindowFixture &f = *F;
    f.Paste(WithIds);
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 4);
    QVERIFY(Notice(f).contains(Shown(defaultLang, TWindowText::wt_LabelsOffered)));
    auto *useLabels = f.Form->findChild<QPushButton *>(QStringLiteral("NoticeUseLabels"));
    QVERIFY(useLabels);
    QTest::mouseClick(useLabels, Qt::LeftButton);
    QCoreApplication::processEvents();

    const TICCCalculation &table = f.Form->ICCCalculation();
    QCOMPARE(table.maxrater(), 3);
    QCOMPARE(f.Texts()[5][0], QStringLiteral("5"));
    TMainWindowFixture plain;
    plain.Paste(ScoresOnly);
    QCOMPARE(table.ICCNotAdjusted(), plain.Form->ICCCalculation().ICCNotAdjusted());
    QVERIFY(Notice(f).contains(Shown(defaultLang, TWindowText::wt_LabelsUsed)));
    // Taking the labels was a step of its own: undo brings the ID column back.
    f.Action("ActUndo")->trigger();
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 4);
}

void TestNothingLost::otherDecimalSeparatorIsReadAndSaid()
{
    TMainWindowFixture &f = *F;
    QString text = QStringLiteral("2.5\t3\r\n1.5\t4.25\r\n");
    text.replace(u'.', OtherDecimal());
    f.Paste(text);
    const TICCCalculation &table = f.Form->ICCCalculation();
    QCOMPARE(table.GetEventData(0, 0), 2.5);
    QCOMPARE(table.GetEventData(1, 1), 4.25);
    QCOMPARE(Notice(f), Shown(defaultLang, TWindowText::wt_SeparatorSwitched).arg(OtherDecimal()));
}

void TestNothingLost::readingPlainlyUndoesTheInterpretation()
{
    TMainWindowFixture &f = *F;
    f.Paste(WithHeader);
    auto *plainly = f.Form->findChild<QPushButton *>(QStringLiteral("NoticeReadPlainly"));
    QVERIFY(plainly);
    QTest::mouseClick(plainly, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(f.Form->ICCCalculation().maxcoding(), 6);
    QVERIFY(!f.Form->ICCCalculation().HasRaterNames());
    QCOMPARE(f.Texts()[0][1], QStringLiteral("Rater 1"));
}

void TestNothingLost::countedColumnUnderAHeaderCanStayScores()
{
    TMainWindowFixture &f = *F;
    f.Paste(QStringLiteral("id\tAnna\tBen\r\n1\t4\t5\r\n2\t3\t3\r\n3\t5\t4\r\n"));
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 2);
    QVERIFY2(Notice(f).contains(Shown(f.Form->currentLang(), TWindowText::wt_LabelsCounted)),
             qPrintable(Notice(f)));
    auto *keep = f.Form->findChild<QPushButton *>(QStringLiteral("NoticeKeepFirstColumn"));
    QVERIFY(keep);
    QCOMPARE(keep->text(), Shown(f.Form->currentLang(), TWindowText::wt_KeepFirstColumn));
    QTest::mouseClick(keep, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The header still names the raters; the counting column is a rater of its own.
    const TICCCalculation &table = f.Form->ICCCalculation();
    QCOMPARE(table.maxrater(), 3);
    QCOMPARE(table.GetRaterName(0), std::string("id"));
    QCOMPARE(table.GetEventData(0, 2), 3.0);
    QVERIFY(!Notice(f).contains(Shown(f.Form->currentLang(), TWindowText::wt_LabelsCounted)));
    f.Action("ActUndo")->trigger();
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 2);
}

void TestNothingLost::longPasteIsSaidSo()
{
    TMainWindowFixture &f = *F;
    f.Paste(QStringLiteral("coding\trater\tscore\r\n1\tA\t4\r\n1\tB\t5\r\n2\tA\t3\r\n"
                           "2\tB\t3\r\n"));
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 2);
    QCOMPARE(f.Form->ICCCalculation().maxcoding(), 2);
    QVERIFY2(Notice(f).contains(Shown(f.Form->currentLang(), TWindowText::wt_LongRead)),
             qPrintable(Notice(f)));
    QVERIFY(!Notice(f).contains(Shown(f.Form->currentLang(), TWindowText::wt_HeaderUsed)));
}

void TestNothingLost::pasteWithoutScoresLeavesTheTable_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("empty") << QString();
    QTest::newRow("sentence") << QStringLiteral("Dear colleagues, the data follow.");
    QTest::newRow("header only") << QStringLiteral("Anna\tBen\r\n");
}

void TestNothingLost::pasteWithoutScoresLeavesTheTable()
{
    QFETCH(QString, clipboard);
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    const std::string before = TableText(f);
    const QString report = f.Memo->toPlainText();
    const int steps = f.Form->UndoStack().count();
    f.Paste(clipboard);
    QCOMPARE(TableText(f), before);
    QCOMPARE(f.Memo->toPlainText(), report);
    QCOMPARE(f.Form->UndoStack().count(), steps);
    QCOMPARE(Notice(f), Shown(defaultLang, TWindowText::wt_NoScores));
    QVERIFY(TModalSeam::Messages().isEmpty());
}

void TestNothingLost::undoAndRedoNameAndRestoreEverything()
{
    TMainWindowFixture &f = *F;
    f.Paste(WithHeader);
    const std::string first = TableText(f);
    const QString firstReport = f.Memo->toPlainText();
    f.Paste(QStringLiteral("9\t8\r\n7\t1\r\n"));
    QCOMPARE(f.Action("ActUndo")->text(), QStringLiteral("&Undo Paste"));

    QTest::keySequence(f.Form.get(), QKeySequence::Undo);
    QCOMPARE(TableText(f), first);
    QCOMPARE(f.Memo->toPlainText(), firstReport);
    QCOMPARE(f.Texts()[0][1], QStringLiteral("Anna"));
    QCOMPARE(f.Action("ActRedo")->text(), QStringLiteral("Re&do Paste"));

    QTest::keyClick(f.Form.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 2);
    QTest::keyClick(f.Form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!f.Action("ActRedo")->isEnabled());
    QTest::keySequence(f.Form.get(), QKeySequence::Undo);
    QTest::keySequence(f.Form.get(), QKeySequence::Undo);
    // Back at the start: no table, no report.
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 0);
    QVERIFY(f.Memo->toPlainText().isEmpty());
    QVERIFY(!f.Action("ActUndo")->isEnabled());
}

void TestNothingLost::createTableClearsTheReportAndIsUndone()
{
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    const QString report = f.Memo->toPlainText();
    TModalSeam::SetNextAnswer(QMessageBox::Discard);
    TModalSeam::SetNextAnswer([](QDialog &dialog) {
        dialog.findChild<QSpinBox *>(QStringLiteral("SpinEditNumRater"))->setValue(3);
        dialog.findChild<QSpinBox *>(QStringLiteral("SpinEditNumCases"))->setValue(4);
        return int(QDialog::Accepted);
    });
    f.Action("ActCreateIndividualTable")->trigger();
    QCOMPARE(f.Form->ICCCalculation().maxcoding(), 4);
    QVERIFY(f.Memo->toPlainText().isEmpty());
    QVERIFY(!f.Form->ReportShown());
    // Copy results can no longer pair the empty table with the old ICC.
    f.Action("ActCopyResultsToClipboard")->trigger();
    QVERIFY(!QGuiApplication::clipboard()->text().contains(QStringLiteral("ICC")));

    f.Action("ActUndo")->trigger();
    QCOMPARE(f.Memo->toPlainText(), report);
    QCOMPARE(f.Form->ICCCalculation().maxcoding(), 5);
}

void TestNothingLost::enterMovesDownSoTypingFillsAColumn()
{
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    QLineEdit *editor = TypeInto(f, 1, 1, QStringLiteral("7"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.Grid->currentIndex(), f.Cell(1, 2));
    QTRY_COMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 7.0);
    QTest::keyClicks(f.Grid, QStringLiteral("8"));
    editor = f.Grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.Form->ICCCalculation().GetEventData(0, 1), 8.0);
    QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 7.0);
    QCOMPARE(f.Grid->currentIndex(), f.Cell(1, 3));
    // Shift+Enter goes back up; each typed cell was its own step.
    QTest::keyClick(f.Grid, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(f.Grid->currentIndex(), f.Cell(1, 2));
    QCOMPARE(f.Action("ActUndo")->text(), QStringLiteral("&Undo Edit cells"));
    f.Action("ActUndo")->trigger();
    QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 1), 2.0);
    QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 7.0);
}

void TestNothingLost::typedNumberInTheOtherConventionIsRead()
{
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    QLineEdit *editor = TypeInto(f, 2, 2, QStringLiteral("2") + OtherDecimal() + "5");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.Form->ICCCalculation().GetEventData(1, 1), 2.5);
}

void TestNothingLost::deleteClearsTheSelectionInOneStep()
{
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    const std::string before = TableText(f);
    SelectBlock(f, 1, 1, 2, 2);
    QTest::keyClick(f.Grid, Qt::Key_Delete);
    const TICCCalculation &table = f.Form->ICCCalculation();
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 2; ++i)
            QVERIFY(!table.HasEventData(r, i));
    QCOMPARE(table.GetEventData(2, 0), 4.0);
    SelectBlock(f, 3, 5, 3, 5);
    QTest::keyClick(f.Grid, Qt::Key_Backspace);
    QVERIFY(!table.HasEventData(2, 4));
    f.Action("ActUndo")->trigger();
    f.Action("ActUndo")->trigger();
    QCOMPARE(TableText(f), before);
}

void TestNothingLost::ctrlCCopiesTheSelectedBlock()
{
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    SelectBlock(f, 2, 2, 3, 3);
    QTest::keySequence(f.Grid, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2\t3\r\n4\t5\r\n"));
}

void TestNothingLost::selectAllCopiesNamesAndNoAverages()
{
    TMainWindowFixture &f = *F;
    const TSelectedLang language = f.Form->currentLang();
    f.Paste(WithHeader);
    const std::string table = TableText(f);
    f.Grid->selectAll();
    QTest::keySequence(f.Grid, QKeySequence::Copy);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied.section(QStringLiteral("\r\n"), 0, 1),
             QStringLiteral("\tAnna\tBen\tCleo\r\n1\t4\t5\t4"));
    QCOMPARE(copied.count(QStringLiteral("\r\n")), 6);
    TMainWindowFixture back;
    back.Paste(copied);
    QCOMPARE(TableText(back), table);
    QCOMPARE(back.Form->ICCCalculation().GetRaterName(2), std::string("Cleo"));

    // An older copy held the averages too: they are set aside, and kept in one click.
    QString withAverages;
    const QAbstractItemModel *model = f.Grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList fields;
        for (int col = 0; col < model->columnCount(); ++col)
            fields << model->index(row, col).data(Qt::EditRole).toString();
        withAverages += fields.join(u'\t') + QStringLiteral("\r\n");
    }
    TMainWindowFixture old;
    old.Paste(withAverages);
    QCOMPARE(TableText(old), table);
    QVERIFY2(Notice(old).contains(Shown(language, TWindowText::wt_AverageColumnSetAside)) &&
                 Notice(old).contains(Shown(language, TWindowText::wt_AverageRowSetAside)),
             qPrintable(withAverages + Notice(old)));
    auto *keep = old.Form->findChild<QPushButton *>(QStringLiteral("NoticeKeepAverages"));
    QVERIFY(keep);
    QTest::mouseClick(keep, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(old.Form->ICCCalculation().maxrater(), 4);
    QCOMPARE(old.Form->ICCCalculation().maxcoding(), 6);
}

void TestNothingLost::ctrlVPastesAtTheSelectionAndGrows()
{
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    QGuiApplication::clipboard()->setText(QStringLiteral("9\t9\r\n"));
    SelectBlock(f, 2, 1, 2, 1);
    QTest::keySequence(f.Grid, QKeySequence::Paste);
    const TICCCalculation *table = &f.Form->ICCCalculation();
    QCOMPARE(table->maxrater(), 3);
    QCOMPARE(table->maxcoding(), 5);
    QCOMPARE(table->GetEventData(1, 0), 9.0);
    QCOMPARE(table->GetEventData(2, 0), 9.0);
    QCOMPARE(table->GetEventData(0, 0), 4.0);

    // At the last rater the block needs a fourth one; the table grows.
    SelectBlock(f, 3, 5, 3, 5);
    QTest::keySequence(f.Grid, QKeySequence::Paste);
    table = &f.Form->ICCCalculation();
    QCOMPARE(table->maxrater(), 4);
    QCOMPARE(table->GetEventData(3, 4), 9.0);
    QVERIFY(!table->HasEventData(3, 0));
    f.Action("ActUndo")->trigger();
    f.Action("ActUndo")->trigger();
    QCOMPARE(TableText(f), ScoresOnly.toStdString());
}

void TestNothingLost::ctrlVReadsNamesAsThePasteCommandDoes()
{
    TMainWindowFixture &f = *F;
    const TSelectedLang language = f.Form->currentLang();
    f.Paste(ScoresOnly);
    // Into a block: the names are left out and said to be, never an empty coding.
    QGuiApplication::clipboard()->setText(QStringLiteral("X\tY\r\n7\t8\r\n"));
    SelectBlock(f, 2, 2, 2, 2);
    QTest::keySequence(f.Grid, QKeySequence::Paste);
    const TICCCalculation *table = &f.Form->ICCCalculation();
    QCOMPARE(table->maxcoding(), 5);
    QCOMPARE(table->GetEventData(1, 1), 7.0);
    QCOMPARE(table->GetEventData(2, 1), 8.0);
    QVERIFY(!table->HasRaterNames());
    QVERIFY2(Notice(f).contains(Shown(language, TWindowText::wt_NamesLeftOut)),
             qPrintable(Notice(f)));

    // The whole table selected: the block replaces it with its names, as the paste command.
    QGuiApplication::clipboard()->setText(WithHeader);
    f.Grid->selectAll();
    QTest::keySequence(f.Grid, QKeySequence::Paste);
    table = &f.Form->ICCCalculation();
    TMainWindowFixture command;
    command.Paste(WithHeader);
    QCOMPARE(TableText(f), TableText(command));
    QCOMPARE(table->GetRaterName(0), std::string("Anna"));
    QVERIFY(Notice(f).contains(Shown(language, TWindowText::wt_HeaderUsed)));
}

void TestNothingLost::ctrlVOnTheWholeTableReadsAsEveryWayIn_data()
{
    QTest::addColumn<int>("index");
    const bool comma = TFormMain::WindowNumberFormat().DecimalSeparator == ",";
    const std::vector<TWayCase> cases = WayCases();
    // The window reads decimals as its desktop does; each case names the desktop it reads on.
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].Pasted == TOutcome::oc_Table && cases[i].Comma == comma)
            QTest::newRow(cases[i].Name) << static_cast<int>(i);
}

void TestNothingLost::ctrlVOnTheWholeTableReadsAsEveryWayIn()
{
    QFETCH(int, index);
    const TWayCase c = WayCases()[static_cast<std::size_t>(index)];
    TMainWindowFixture &f = *F;
    QGuiApplication::clipboard()->setText(QString::fromStdString(c.Text));
    f.Grid->selectAll();
    QTest::keySequence(f.Grid, QKeySequence::Paste);

    const TNumberFormat point{".", ","};
    TICCCalculation expected;
    expected.ReadDataValues(c.Scores, point);
    const TICCCalculation &table = f.Form->ICCCalculation();
    QCOMPARE(table.GetDataAsClipboardFormat(point), expected.GetDataAsClipboardFormat(point));
    TNames raters;
    for (int32_t r = 0; table.HasRaterNames() && r < table.maxrater(); ++r)
        raters.push_back(table.GetRaterName(r));
    TNames codings;
    for (int32_t i = 0; table.HasCodingNames() && i < table.maxcoding(); ++i)
        codings.push_back(table.GetCodingName(i));
    QCOMPARE(raters, c.Raters);
    QCOMPARE(codings, c.Codings);
}

void TestNothingLost::historyKeepsWithinItsBudget()
{
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    f.Paste(WithIds);
    f.Paste(WithHeader);
    TICCCalculation probe;
    probe.PasteDataValues(ScoresOnly.toStdString(), TFormMain::WindowNumberFormat());
    // Room for about one table: the steps before the newest give theirs up.
    f.Form->SetUndoBudget(probe.MemoryBytes() * 3 / 2);
    f.Paste(QStringLiteral("1\t2\r\n3\t5\r\n"));
    f.Action("ActUndo")->trigger();
    QCOMPARE(TableText(f), WithHeader.mid(WithHeader.indexOf(u'\n') + 1).toStdString());
    // The oldest steps kept nothing; undoing them leaves the table as it is.
    while (f.Form->UndoStack().canUndo())
        f.Action("ActUndo")->trigger();
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 3);
}

void TestNothingLost::tableTooLargeToKeepAsksFirst()
{
    TMainWindowFixture &f = *F;
    f.Paste(ScoresOnly);
    f.Form->SetUndoBudget(1);
    TModalSeam::SetNextAnswer(QMessageBox::No);
    f.Paste(WithHeader);
    QCOMPARE(TModalSeam::Dialogs(), (QStringList{"TSettingsDlg", "QMessageBox"}));
    QVERIFY(!f.Form->ICCCalculation().HasRaterNames());
    TModalSeam::SetNextAnswer(QMessageBox::Yes);
    f.Paste(WithHeader);
    QVERIFY(f.Form->ICCCalculation().HasRaterNames());
    QVERIFY(!f.Form->UndoStack().canUndo());
}

void TestNothingLost::averagesAreRoundedWithTheFullValueInTheTooltip()
{
    TMainWindowFixture &f = *F;
    f.Paste(QStringLiteral("1\t2\r\n3\t2\r\n3\t3\r\n"));
    const QModelIndex average = f.Cell(1, 4); // rater 1: 7/3
    QString rounded = QStringLiteral("2.3333");
    rounded.replace(u'.', LocaleDecimal());
    QCOMPARE(average.data(Qt::DisplayRole).toString(), rounded);
    QVERIFY(average.data(Qt::ToolTipRole).toString().startsWith(rounded + "33333333"));
    QVERIFY(average.data(Qt::EditRole).toString().startsWith(rounded + "33333333"));
    // Every column fits its numbers: the averages stay on screen at the first size.
    const int lastColumn = f.Grid->columnViewportPosition(2) + f.Grid->columnWidth(2);
    QVERIFY(lastColumn <= f.Grid->viewport()->width());
}

void TestNothingLost::menusCarryMnemonicsInBothLanguages()
{
    for (TSelectedLang language : {defaultLang, deutschLang}) {
        QSet<QChar> menuKeys;
        for (TCaption menu : {TCaption::cp_MnuFile, TCaption::cp_MnuEdit, TCaption::cp_MnuData,
                              TCaption::cp_MnuHelp}) {
            const QString title = CaptionText(menu, language);
            const qsizetype marker = title.indexOf(u'&');
            QVERIFY2(marker >= 0, qPrintable(title));
            menuKeys.insert(title.at(marker + 1).toLower());
        }
        QCOMPARE(menuKeys.size(), 4); // every menu has a key of its own
        for (int c = 0; c < int(TCaption::cp_Count); ++c)
            QVERIFY(CaptionText(TCaption(c), language).contains(u'&'));
    }
    TMainWindowFixture &f = *F;
    QCOMPARE(f.Form->findChild<QMenu *>(QStringLiteral("MnuData"))->title(),
             QStringLiteral("&Data"));
    QCOMPARE(PlainCaption(TCaption::cp_Calculate, defaultLang), QStringLiteral("Recalcuate"));
}

void TestNothingLost::messagesFollowTheLanguage()
{
    TMainWindowFixture &f = *F;
    f.Settings->SetItemIndex(1);
    f.Form->ApplyLanguage();
    f.Paste(QStringLiteral("nothing"));
    QCOMPARE(Notice(f), QStringLiteral("Die Zwischenablage enth\u00e4lt keine Werte."));
    f.Paste(ScoresOnly);
    TypeInto(f, 1, 1, QStringLiteral("1e400"));
    f.Action("ActCalculate")->trigger();
    QCOMPARE(TModalSeam::Messages().size(), 1);
    QVERIFY(TModalSeam::Messages().constFirst().startsWith(QStringLiteral("Rater 1, Kodierung 1")));
    QCOMPARE(f.Action("ActUndo")->text(), QStringLiteral("&R\u00fcckg\u00e4ngig Einf\u00fcgen"));
    QCOMPARE(EngineMessage(QStringLiteral("The ICC is undefined for this table: its value exceeds "
                                          "the range of floating-point numbers."),
                           deutschLang)
                 .left(10),
             QStringLiteral("Der ICC is"));
}

void TestNothingLost::geometrySplitterAndTabAreRemembered()
{
    TMainWindowFixture &f = *F;
    auto *splitter = f.Form->findChild<QSplitter *>(QStringLiteral("Splitter1"));
    auto *tabs = f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
    f.Form->resize(700, 650);
    splitter->setSizes({200, 300});
    tabs->setCurrentIndex(1);
    const QList<int> sizes = splitter->sizes();
    f.Form->close();

    TFormMain next;
    auto *nextSplitter = next.findChild<QSplitter *>(QStringLiteral("Splitter1"));
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.size(), QSize(700, 650));
    QCOMPARE(nextSplitter->sizes(), sizes);
    QCOMPARE(next.findChild<QTabWidget *>(QStringLiteral("TabResults"))->currentIndex(), 1);
    // Beside, not instead of, the two stored settings.
    QSettings &store = TSettingsStore::Instance().Settings();
    QVERIFY(store.contains(TSettingsStore::WindowGeometryKey));
    QVERIFY(store.contains(TSettingsStore::SplitterStateKey));
    QCOMPARE(store.value(TSettingsStore::ResultsTabKey).toInt(), 1);
}

QTEST_MAIN(TestNothingLost)
#include "NothingLostTest.moc"
