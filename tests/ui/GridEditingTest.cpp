/*
 * Drives the main window's data grid with simulated keys and mouse clicks and checks how each edit
 * reaches the calculation object behind it. Before every test, init builds a fresh
 * TMainWindowFixture, shows it and waits until it is active, and cleanup destroys it, so no table
 * or edit state carries over between tests. The helpers open a cell's editor by typing its first
 * character, find that editor among the viewport's children, and read the stored table back in
 * clipboard form so it can be compared with the pasted text. QSignalSpy on ResultsShown counts
 * recomputations, which lets a test assert that a committed edit recomputes exactly once.
 */
#include "MainWindowFixture.h"
#include "NoticeBar.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>

namespace {

// Tab-separated, CRLF-terminated block of 2 raters by 2 codings; TableText of a table that was
// pasted from it and left unchanged equals it character for character.
const QString TwoByTwo = QStringLiteral("1\t2\r\n3\t4\r\n");

QLineEdit *OpenEditor(const TMainWindowFixture &f)
{
    // Returns null when no editor is open; the view's QLineEdit editor is looked up as a child of
    // the viewport.
    return f.Grid->viewport()->findChild<QLineEdit *>();
}

// Types the way a user does: the first key opens the cell's editor, the rest go into it.
QLineEdit *TypeInto(const TMainWindowFixture &f, int col, int row, const QString &text)
{
    // Without focus the key clicks would not reach the grid, and no editor would open.
    f.Grid->setFocus();
    f.Grid->setCurrentIndex(f.Cell(col, row));
    QTest::keyClicks(f.Grid, text.left(1));
    QLineEdit *editor = OpenEditor(f);
    // If no editor opened, the rest of the text is dropped and null is returned, which each caller
    // checks with QVERIFY.
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

std::string TableText(const TMainWindowFixture &f)
{
    // Reads the calculation's stored scores rather than the grid's text, so it shows what was kept
    // and not only what is displayed.
    return f.Form->ICCCalculation().GetDataAsClipboardFormat(TFormMain::WindowNumberFormat());
}

} // namespace

class TestGridEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typeFiveIntoFirstGridAndPressEnter();
    void movingAwayRecomputesOnce_data();
    void movingAwayRecomputesOnce();
    void lettersAreRefusedAndTheScoreStays();
    void tabMovesAndTypingReplaces();
    void editedAverageHasNoEffect();
    void numberTooLargeChangesNothing_data();
    void numberTooLargeChangesNothing();
    void pasteShortcutInAndOutsideTheEditor();
    void shortcutsRunTheirCommands();

private:
    // Created in init and released in cleanup, so every test starts from an empty window.
    std::unique_ptr<TMainWindowFixture> F;
};

void TestGridEditing::init()
{
    F = std::make_unique<TMainWindowFixture>();
    // A dialog raised while the window is shown gets Accepted from the modal seam instead of
    // waiting for input.
    TModalSeam::SetNextAnswer(QDialog::Accepted);
    F->Form->show();
    QVERIFY(QTest::qWaitForWindowActive(F->Form.get()));
    // Lets events posted by the first show run before the test body starts.
    QCoreApplication::processEvents();
}

void TestGridEditing::cleanup()
{
    F.reset();
}

void TestGridEditing::typeFiveIntoFirstGridAndPressEnter()
{
    TMainWindowFixture &f = *F;
    QSignalSpy results(f.Form.get(), &TFormMain::ResultsShown);
    QLineEdit *editor = TypeInto(f, 1, 1, QStringLiteral("5"));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("5"));
    QCOMPARE(f.Form->LastEdited_Col(), 1);
    QCOMPARE(f.Form->LastEdited_Row(), 1);
    // Typing alone records the edited cell but triggers no recompute.
    QCOMPARE(results.count(), 0);

    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY waits in case the read-back is queued; the processEvents and second compare then show
    // that no second recompute follows.
    QTRY_COMPARE(results.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(results.count(), 1);
    // One typed cell in an empty table gives 1 rater and 1 coding; GetEventData takes (col - 1,
    // row - 1), so grid cell (1, 1) is (0, 0).
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 1);
    QCOMPARE(f.Form->ICCCalculation().maxcoding(), 1);
    QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 5.0);
    // Row 0 and column 0 are headers, and the last row and column hold averages, here 5 each.
    QCOMPARE(f.Texts(), (QList<QStringList>{
                            {"", "Rater 1", "Avg"}, {"Coding 1", "5", "5"}, {"Avg", "5", "5"}}));
    // Committing resets the last-edited column to -1.
    QCOMPARE(f.Form->LastEdited_Col(), -1);
    QVERIFY(!OpenEditor(f));

    // Enter outside the editor reads the grid back at once as well.
    QTest::keyClick(f.Grid, Qt::Key_Return);
    QTRY_COMPARE(results.count(), 2);
}

void TestGridEditing::movingAwayRecomputesOnce_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("click on another cell") << true;
    QTest::newRow("Tab to the next cell") << false;
}

void TestGridEditing::movingAwayRecomputesOnce()
{
    QFETCH(bool, byMouse);
    TMainWindowFixture &f = *F;
    f.Paste(TwoByTwo);
    QSignalSpy results(f.Form.get(), &TFormMain::ResultsShown);
    QLineEdit *editor = TypeInto(f, 1, 1, QStringLiteral("7"));
    QVERIFY(editor);
    if (byMouse)
        QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, {},
                          f.Grid->visualRect(f.Cell(2, 2)).center());
    else
        QTest::keyClick(editor, Qt::Key_Tab);

    QTRY_COMPARE(results.count(), 1);
    QCoreApplication::processEvents();
    // Two rounds of events give any queued second recompute a chance to show up before the count
    // is checked.
    QCoreApplication::processEvents();
    QCOMPARE(results.count(), 1);
    QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 7.0);
    // Column 3 holds coding 1's average: (7 + 2) / 2 = 4.5, written with the locale's decimal
    // separator.
    QCOMPARE(f.Cell(3, 1).data().toString(), Localized("4.5"));
    QCOMPARE(f.Form->LastEdited_Col(), -1);
    // Tab moves sideways to (2, 1); the click lands on (2, 2).
    QCOMPARE(f.Grid->currentIndex(), byMouse ? f.Cell(2, 2) : f.Cell(2, 1));
}

void TestGridEditing::lettersAreRefusedAndTheScoreStays()
{
    TMainWindowFixture &f = *F;
    f.Paste(TwoByTwo);
    const QList<QStringList> grid = f.Texts();
    QLineEdit *editor = TypeInto(f, 1, 1, QStringLiteral("abc"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(f.Form->NoticeBar().isVisible());
    QVERIFY(f.Form->NoticeBar().Text().contains(QStringLiteral("abc")));
    // The refusal goes to the notice bar and not to a modal message; table and grid keep their
    // earlier values.
    QCOMPARE(TableText(f), TwoByTwo.toStdString());
    QCOMPARE(f.Texts(), grid);
    QVERIFY(TModalSeam::Messages().isEmpty());
}

// Tab leaves the cell as Enter does, sideways; what is typed next replaces the next score.
void TestGridEditing::tabMovesAndTypingReplaces()
{
    TMainWindowFixture &f = *F;
    f.Paste(TwoByTwo);
    QLineEdit *editor = TypeInto(f, 1, 1, QStringLiteral("7"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    // The current cell moves at once; the editor closes afterwards, hence the QTRY.
    QCOMPARE(f.Grid->currentIndex(), f.Cell(2, 1));
    QTRY_VERIFY(!OpenEditor(f));
    // A new key on the grid opens a fresh editor holding only 9, so it replaces the 2 instead of
    // being appended to it.
    QTest::keyClicks(f.Grid, QStringLiteral("9"));
    editor = OpenEditor(f);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("9"));
    QTest::keyClick(editor, Qt::Key_Backtab);
    QCOMPARE(f.Grid->currentIndex(), f.Cell(1, 1));
    // Backtab commits 9 as rater 2, coding 1, and the 7 committed by the earlier Tab stays in
    // place.
    QTRY_COMPARE(f.Form->ICCCalculation().GetEventData(1, 0), 9.0);
    QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 7.0);
}

void TestGridEditing::editedAverageHasNoEffect()
{
    TMainWindowFixture &f = *F;
    f.Paste(TwoByTwo);
    const QList<QStringList> grid = f.Texts();
    const QString report = f.Memo->toPlainText();
    // Coding 1's average, rater 1's average and the overall average.
    for (const auto &[col, row] : {std::pair{3, 1}, std::pair{1, 3}, std::pair{3, 3}}) {
        QLineEdit *editor = TypeInto(f, col, row, QStringLiteral("100"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!OpenEditor(f));
        // After each commit the grid shows the computed averages again.
        QTRY_COMPARE(f.Texts(), grid);
    }
    QCOMPARE(f.Memo->toPlainText(), report);
    QCOMPARE(TableText(f), TwoByTwo.toStdString());
    // Nothing was stored beside the table either.
    QCOMPARE(f.Form->ICCCalculation().RaterList.size(), size_t{2});
    for (const std::vector<double> &column : f.Form->ICCCalculation().RaterList)
        QVERIFY(column.size() <= 2);
}

void TestGridEditing::numberTooLargeChangesNothing_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    // Cell (2, 2) is rater 2, coding 2; the message names it in that form and quotes the typed
    // text.
    QTest::newRow("score cell") << 2 << 2 << QStringLiteral("Rater 2, coding 2: \"1e400\"");
    // An empty message means no message box is expected.
    QTest::newRow("average cell") << 3 << 2 << QString();
}

// A number beyond the range of a double stops the read-back before it stores anything.
void TestGridEditing::numberTooLargeChangesNothing()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, message);
    TMainWindowFixture &f = *F;
    f.Paste(TwoByTwo);
    const QString report = f.Memo->toPlainText();
    // A valid edit of another cell shows whether anything was stored: it lands only if the
    // read-back gets through the whole grid.
    f.Grid->model()->setData(f.Cell(1, 1), QStringLiteral("9"));
    // setData writes the text straight into the model, with no editor involved.
    f.Grid->model()->setData(f.Cell(col, row), QStringLiteral("1e400"));
    const QList<QStringList> grid = f.Texts();
    QSignalSpy results(f.Form.get(), &TFormMain::ResultsShown);

    f.Action("ActCalculate")->trigger();

    if (message.isEmpty()) {
        // An average takes no part in the table, so it is simply overwritten.
        QVERIFY(TModalSeam::Messages().isEmpty());
        QCOMPARE(results.count(), 1);
        // The 9 typed at (1, 1) was stored, so the read-back ran to the end.
        QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 9.0);
        return;
    }
    QCOMPARE(TModalSeam::Messages().size(), 1);
    QVERIFY2(TModalSeam::Messages().first().startsWith(message),
             qPrintable(TModalSeam::Messages().first()));
    QCOMPARE(results.count(), 0);
    // Neither the 9 nor the overflowing value reached the table, and the report is left as it was.
    QCOMPARE(TableText(f), TwoByTwo.toStdString());
    // The grid keeps the typed text, since the grid snapshot was taken after both setData calls.
    QCOMPARE(f.Texts(), grid);
    QCOMPARE(f.Memo->toPlainText(), report);
}

void TestGridEditing::pasteShortcutInAndOutsideTheEditor()
{
    TMainWindowFixture &f = *F;
    f.Paste(TwoByTwo);
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    f.Grid->setCurrentIndex(f.Cell(1, 1));
    f.Grid->edit(f.Cell(1, 1));
    QLineEdit *editor = OpenEditor(f);
    QVERIFY(editor);
    // Selecting all makes the paste replace the editor's text instead of inserting into it.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("42"));
    // Inside the editor Ctrl+V pastes text only; the table still has 2 raters.
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 2);

    // Escape drops the editor's text without storing it.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!OpenEditor(f));
    // Outside the editor, with a cell selected, the block goes into the table at that cell.
    QTest::keyClick(f.Grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Form->ICCCalculation().maxrater(), 2);
    // The one-value block at (1, 1) replaces only rater 1, coding 1; rater 2, coding 2 keeps its
    // 4.
    QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 42.0);
    QCOMPARE(f.Form->ICCCalculation().GetEventData(1, 1), 4.0);
}

void TestGridEditing::shortcutsRunTheirCommands()
{
    TMainWindowFixture &f = *F;
    const QList<std::pair<const char *, QKeySequence>> shortcuts{
        {"ActPasteDataValues", QKeySequence(QStringLiteral("Ctrl+V"))},
        {"ActCalculate", QKeySequence(QStringLiteral("F9"))},
        {"ActCopyResultsToClipboard", QKeySequence(QStringLiteral("Ctrl+Shift+C"))},
        {"ActClose", QKeySequence(QStringLiteral("Ctrl+Q"))},
    };
    // Each action must carry exactly its listed key sequence.
    for (const auto &[name, keys] : shortcuts)
        QCOMPARE(f.Action(name)->shortcut(), keys);

    f.Paste(TwoByTwo);
    f.Grid->model()->setData(f.Cell(1, 1), QStringLiteral("8"));
    // F9 reads the grid back, so the 8 written by setData reaches the table.
    QTest::keyClick(f.Grid, Qt::Key_F9);
    QCOMPARE(f.Form->ICCCalculation().GetEventData(0, 0), 8.0);

    // Clearing first makes the endsWith check prove that the copy happened.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(f.Grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(f.MemoLines().last()));

    // The close prompt gets Discard, so closing is not held up by unsaved data.
    TModalSeam::SetNextAnswer(QMessageBox::Discard);
    QTest::keyClick(f.Grid, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!f.Form->isVisible());
}

// QTEST_MAIN supplies main(), and the moc include provides the meta-object code for the Q_OBJECT
// class defined in this file.
QTEST_MAIN(TestGridEditing)
#include "GridEditingTest.moc"
