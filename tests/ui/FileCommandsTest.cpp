// File > Open, Save and Save As, the title, the recent files and the question before a
// modified table is replaced or closed.
#include "CrossedReml.h"
#include "ImportDlg.h"
#include "MainWindowFixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

namespace {

// Folder of the fixture files, fixed when the test is built. Tests that write a file first copy
// the fixture into a temporary folder, so the fixtures themselves stay unchanged.
const QString Fixtures = QStringLiteral(RATERIX_FIXTURES);
// The window title while the table belongs to no file. With a file, the title is the file's name,
// then "[*] - ", then this caption.
const QString Caption = QStringLiteral("Quenvar International GmbH  -  Raterix");

std::string TableText(const TMainWindowFixture &f)
{
    // Tab-separated cells, each row ending in \r\n, an empty cell as nothing between its tabs, so
    // "1\t\t3\r\n" is a row with its middle score missing.
    return f.Form->ICCCalculation().GetDataAsClipboardFormat(TNumberFormat{".", ","});
}

// Picks path in the file dialog, as the user would.
TModalSeam::TAnswer PickFile(const QString &path)
{
    // The answer is queued before the command that opens the file dialog. The cast below holds
    // only if the next modal dialog shown is a QFileDialog, so answers must be queued in the order
    // the command shows its dialogs.
    return [path](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(path);
        // done() closes the dialog as if OK had been pressed; the returned value is what the seam
        // reports as the dialog's result.
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
}

// Answers the import dialog: choose sets the choices and may look at the preview, then OK.
TModalSeam::TAnswer AcceptImport(std::function<void(TImportDlg &)> choose = {})
{
    // choose runs while the dialog is still open, so what it reads from the preview or summary
    // reflects the choices made so far.
    return [choose](QDialog &dialog) {
        auto &import = static_cast<TImportDlg &>(dialog);
        if (choose)
            choose(import);
        // Accepting after choose makes the document read the file with the choices as they stand
        // at that moment.
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
}

void Choose(TImportDlg &dialog, const char *combo, int index)
{
    // The name must match a combo's object name, because the found pointer is used unchecked.
    // setCurrentIndex emits the change as a user's pick would, so the dialog redraws its preview
    // and summary at once.
    dialog.findChild<QComboBox *>(QString::fromLatin1(combo))->setCurrentIndex(index);
}

// The preview's cells, headers included as in TMainWindowFixture::Texts.
QList<QStringList> PreviewTexts(const TImportDlg &dialog)
{
    const auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("TablePreview"));
    const QAbstractItemModel *model = table->model();
    QList<QStringList> rows;
    // The first row starts with an empty corner cell, then the column headers, e.g. {"", "Anna",
    // "Ben"} for the long layout's preview below.
    QStringList header{QString()};
    for (int c = 0; c < model->columnCount(); ++c)
        header << model->headerData(c, Qt::Horizontal).toString();
    rows << header;
    for (int r = 0; r < model->rowCount(); ++r) {
        // Each later row starts with its vertical header, e.g. "Coding 20", then that row's cells
        // as shown text.
        QStringList row{model->headerData(r, Qt::Vertical).toString()};
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

std::string ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty string, so a comparison with it fails instead
    // of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

QString SummaryText(const TImportDlg &dialog)
{
    // The label holds counts such as "Codings: 30, raters: 2", or the reason a read gave no table.
    return dialog.findChild<QLabel *>(QStringLiteral("LabelSummary"))->text();
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void OpenShowsTheFileAndItsName()
    {
        TMainWindowFixture f;
        QCOMPARE(f.Form->windowTitle(), Caption);
        // Two answers for one command: first the file dialog picks the workbook, then the import
        // dialog accepts its proposed choices.
        TModalSeam::SetNextAnswer(PickFile(Fixtures + QStringLiteral("/workbook.xlsx")));
        TModalSeam::SetNextAnswer(AcceptImport());
        f.Action("ActOpenFile")->trigger();
        QCOMPARE(TableText(f),
                 std::string("1\t2\t3\r\n\t\t\r\n2.5\t4\t0.1\r\n-1E-300\t\t123456789012345\r\n"));
        QCOMPARE(f.Form->ICCCalculation().GetRaterName(1), std::string("Ben"));
        // The title carries the "[*]" placeholder even while unmodified; Qt shows the star only
        // when the window is marked modified.
        QCOMPARE(f.Form->windowTitle(), QStringLiteral("workbook.xlsx[*] - ") + Caption);
        QVERIFY(!f.Form->isWindowModified());
        QCOMPARE(f.Form->RecentFiles().value(0), Fixtures + QStringLiteral("/workbook.xlsx"));
        // One open gives exactly one recent entry in the menu.
        QCOMPARE(f.Form->findChild<QMenu *>(QStringLiteral("MnuOpenRecent"))->actions().size(), 1);
    }

    void UnreadableFileLeavesTheTable()
    {
        TMainWindowFixture f;
        f.Paste(QStringLiteral("1\t2\r\n3\t4\r\n"));
        const std::string before = TableText(f);
        // OpenFile returns false for a file it refuses; the table pasted before must stay as it
        // was.
        QVERIFY(!f.Form->OpenFile(Fixtures + QStringLiteral("/bomb.xlsx")));
        QCOMPARE(TableText(f), before);
        QCOMPARE(TModalSeam::Messages().size(), 1);
        // Exactly one message, prefixed with the file's name and a colon.
        QVERIFY(TModalSeam::Messages().constFirst().startsWith(QStringLiteral("bomb.xlsx: ")));
    }

    // An edit marks the table; Save writes it to the file it came from, in its format.
    void EditThenSaveWritesTheFile()
    {
        TMainWindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wines.csv"));
        // The copy is edited and saved, so the fixture itself is never written over.
        QVERIFY(QFile::copy(Fixtures + QStringLiteral("/wines.csv"), path));
        QVERIFY(f.Form->OpenFile(path));
        f.Grid->model()->setData(f.Cell(1, 1), Localized(QStringLiteral("7.5")));
        // The edit handler is called directly after the model's setData, as the grid's editor
        // would call it when the cell is left.
        f.Form->StringGridDataSetEditText(1, 1, Localized(QStringLiteral("7.5")));
        QVERIFY(f.Form->isWindowModified());
        f.Action("ActSaveFile")->trigger();
        QVERIFY(!f.Form->isWindowModified());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // A .csv is written with commas: a header row starting with "Coding", empty rater names,
        // then coding 1 holding the new 7.5.
        QVERIFY(saved.readAll().startsWith("Coding,,,,\r\n1,7.5,2,0,1\r\n"));
    }

    // The mark follows the history: undoing every change since the open clears it, and a
    // table created anew belongs to no file.
    void UndoBackToTheFileClearsTheMark()
    {
        TMainWindowFixture f;
        QVERIFY(f.Form->OpenFile(Fixtures + QStringLiteral("/wines.csv")));
        f.Grid->model()->setData(f.Cell(1, 1), Localized(QStringLiteral("7.5")));
        // Calculate between the edit and the undo checks that a recomputation alone does not leave
        // the mark after the edit is undone.
        f.Action("ActCalculate")->trigger();
        QVERIFY(f.Form->isWindowModified());
        f.Action("ActUndo")->trigger();
        QVERIFY(!f.Form->isWindowModified());
        f.Action("ActRedo")->trigger();
        QVERIFY(f.Form->isWindowModified());

        // The table is modified after the redo, so replacing it asks first; Discard lets the
        // random test data replace it.
        TModalSeam::SetNextAnswer(int(QMessageBox::Discard));
        f.Action("ActCreateRandomTestData")->trigger();
        // Test data belongs to no file: the bare caption, an empty current file and no mark.
        QCOMPARE(f.Form->windowTitle(), Caption);
        QVERIFY(f.Form->CurrentFile().isEmpty());
        QVERIFY(!f.Form->IsModified());
    }

    // Saved as a.csv, then b.csv opened and the open undone: the table shown is a.csv's again,
    // so Save writes a.csv and leaves b.csv as it was.
    void SaveAfterUndoingAnOpenKeepsTheOpenedFile()
    {
        TMainWindowFixture f;
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.csv"));
        const QString b = dir.filePath(QStringLiteral("b.csv"));
        QVERIFY(QFile::copy(Fixtures + QStringLiteral("/wines.csv"), b));
        f.Paste(QStringLiteral("1\t2\r\n3\t5\r\n4\t4\r\n"));
        // Save As on the pasted table names it a.csv, so the undo below has a file to return to.
        TModalSeam::SetNextAnswer(PickFile(a));
        f.Action("ActSaveFileAs")->trigger();
        const std::string tableA = TableText(f);
        QFile original(b);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // b.csv's bytes, kept to prove the later Save leaves that file untouched.
        const QByteArray bytesB = original.readAll();
        original.close();

        QVERIFY(f.Form->OpenFile(b));
        QCOMPARE(f.Form->CurrentFile(), b);
        f.Action("ActUndo")->trigger();
        QCOMPARE(TableText(f), tableA);
        // Undoing the open restores the file name along with the table, not just the scores.
        QCOMPARE(f.Form->CurrentFile(), a);
        QVERIFY(!f.Form->windowTitle().startsWith(QStringLiteral("b.csv")));
        f.Action("ActSaveFile")->trigger();
        QVERIFY(original.open(QIODevice::ReadOnly));
        // The Save after the undo wrote a.csv; b.csv still holds its first bytes.
        QCOMPARE(original.readAll(), bytesB);
        // A second window reads a.csv with no state shared with the first.
        TMainWindowFixture g;
        QVERIFY(g.Form->OpenFile(a));
        QCOMPARE(TableText(g), tableA);

        // Redo brings the opened file back, with its name.
        f.Action("ActRedo")->trigger();
        QCOMPARE(f.Form->CurrentFile(), b);
    }

    void SaveAsWritesAWorkbook()
    {
        TMainWindowFixture f;
        f.Paste(QStringLiteral("1\t2\r\n3\t4\r\n"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        // The .xlsx name alone chooses the workbook format.
        TModalSeam::SetNextAnswer(PickFile(path));
        f.Action("ActSaveFileAs")->trigger();
        QCOMPARE(f.Form->CurrentFile(), path);
        TMainWindowFixture g;
        // Reading the workbook back in a fresh window gives the same scores as the table that was
        // saved.
        QVERIFY(g.Form->OpenFile(path));
        QCOMPARE(TableText(g), TableText(f));
    }

    // Cancel keeps the modified table; Discard lets the next table replace it.
    void ModifiedTableAsksBeforeItIsReplaced()
    {
        TMainWindowFixture f;
        f.Paste(QStringLiteral("1\t2\r\n3\t4\r\n"));
        QVERIFY(f.Form->IsModified());
        const std::string pasted = TableText(f);
        // Cancel to the question before the test data: the pasted table stays.
        TModalSeam::SetNextAnswer(int(QMessageBox::Cancel));
        f.Action("ActCreateRandomTestData")->trigger();
        QCOMPARE(TableText(f), pasted);
        // Closing asks too, and the table is still modified, so close() is refused.
        QVERIFY(!f.Form->close());
        TModalSeam::SetNextAnswer(int(QMessageBox::Discard));
        // Three answers in order: Discard to the question, the file to open, then OK in the import
        // dialog.
        TModalSeam::SetNextAnswer(PickFile(Fixtures + QStringLiteral("/bom.csv")));
        TModalSeam::SetNextAnswer(AcceptImport());
        f.Action("ActOpenFile")->trigger();
        QCOMPARE(TableText(f), std::string("1\t2\r\n3\t4\r\n"));
        QCOMPARE(f.Form->ICCCalculation().GetRaterName(0), std::string("Rater A"));
        // Three questions in all: the cancelled replacement, the close, and the discarded
        // replacement.
        QCOMPARE(TModalSeam::Dialogs().count(QStringLiteral("QMessageBox")), 3);
    }

    // The grid's headers carry the names the file gave its raters and codings.
    void OpenedNamesAppearInTheHeaders()
    {
        TMainWindowFixture f;
        QVERIFY(f.Form->OpenFile(Fixtures + QStringLiteral("/workbook.xlsx")));
        const QList<QStringList> texts = f.Texts();
        // mid(1, 3) skips the corner cell and takes the first three rater names.
        QCOMPARE(texts.at(0).mid(1, 3), (QStringList{QStringLiteral("Anna"), QStringLiteral("Ben"),
                                                     QStringLiteral("Carl")}));
        // The first coding's vertical header is the name from the file, not its number.
        QCOMPARE(texts.at(1).at(0), QStringLiteral("Merlot"));
    }

    // An exported report names the file the table came from, without its folders.
    void ReportNamesTheOpenedFile()
    {
        TMainWindowFixture f;
        QTemporaryDir dir;
        QVERIFY(f.Form->OpenFile(Fixtures + QStringLiteral("/wines.csv")));
        const QString markdown = dir.filePath(QStringLiteral("report.md"));
        // Returns an empty string when the export fails or the report cannot be read back, so each
        // check on it fails as well.
        const auto exported = [&markdown, &f] {
            if (!f.Form->ExportReport(markdown))
                return QString();
            QFile file(markdown);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const QString named = exported();
        QVERIFY2(named.contains(QStringLiteral(": wines.csv\n")), qPrintable(named));
        // Only the file's name appears; the fixture folder must not.
        QVERIFY(!named.contains(Fixtures));
        QVERIFY(f.Form->ExportReport(dir.filePath(QStringLiteral("report.html"))));
        QFile html(dir.filePath(QStringLiteral("report.html")));
        QVERIFY(html.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(html.readAll()).contains(QStringLiteral("wines.csv")));

        TModalSeam::SetNextAnswer(int(QMessageBox::Discard));
        // After the table is replaced by test data, the report no longer names the old file.
        f.Action("ActCreateEqualTestData")->trigger();
        QVERIFY(!exported().contains(QStringLiteral("wines.csv")));
    }

    // The long layout chosen in the dialog shows in the preview before OK, and OK opens the
    // file as one undo step.
    void ImportDialogReadsTheLongLayout()
    {
        TMainWindowFixture f;
        f.Paste(QStringLiteral("1\t2\r\n3\t4\r\n"));
        const std::string pasted = TableText(f);
        QList<QStringList> wide;
        QList<QStringList> preview;
        QString summary;
        // Discard for the pasted table's question, then the file, then the import answer below.
        TModalSeam::SetNextAnswer(int(QMessageBox::Discard));
        TModalSeam::SetNextAnswer(PickFile(Fixtures + QStringLiteral("/long-missing.csv")));
        int start = -1;
        TModalSeam::SetNextAnswer(AcceptImport([&](TImportDlg &dialog) {
            // The first row names the columns: the dialog starts on the long layout.
            start = dialog.findChild<QComboBox *>(QStringLiteral("ComboLayout"))->currentIndex();
            preview = PreviewTexts(dialog);
            summary = SummaryText(dialog);
            // Switching to wide and back to long lets the preview be seen in both layouts before
            // OK.
            Choose(dialog, "ComboLayout", 0);
            wide = PreviewTexts(dialog);
            Choose(dialog, "ComboLayout", 2);
        }));
        f.Action("ActOpenFile")->trigger();
        QCOMPARE(start, 2);
        // Read wide, the file's three columns are raters.
        QCOMPARE(wide.at(0).size(), 4);
        QCOMPARE(preview,
                 (QList<QStringList>{
                     {"", "Anna", "Ben"}, {"1", "4", "5"}, {"2", "3", ""}, {"3", "", "2"}}));
        // The summary names 3 codings before 2 raters.
        QVERIFY2(summary.contains(QRegularExpression(QStringLiteral("\\b3\\b.*\\b2\\b"))),
                 qPrintable(summary));
        // The long file gives a table of three codings by two raters with two scores missing,
        // matching the preview.
        QCOMPARE(TableText(f), std::string("4\t5\r\n3\t\r\n\t2\r\n"));
        QCOMPARE(f.Form->ICCCalculation().GetRaterName(1), std::string("Ben"));
        QCOMPARE(f.Form->CurrentFile(), Fixtures + QStringLiteral("/long-missing.csv"));
        // One undo returns to the pasted table, so the open was a single step.
        f.Action("ActUndo")->trigger();
        QCOMPARE(TableText(f), pasted);
    }

    // Open Recent and Open read a file with the choices last made for it in the dialog, until
    // Raterix writes the file itself.
    void ImportChoicesStayWithTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1,2\n3,4\n5,7\n");
        file.close();
        TMainWindowFixture f;
        TModalSeam::SetNextAnswer(PickFile(path));
        TModalSeam::SetNextAnswer(
            AcceptImport([](TImportDlg &dialog) { Choose(dialog, "ComboLayout", 1); }));
        f.Action("ActOpenFile")->trigger();
        const std::string transposed = TableText(f);
        QCOMPARE(transposed, std::string("1\t3\t5\r\n2\t4\t7\r\n"));

        QVERIFY(f.Form->OpenFile(Fixtures + QStringLiteral("/wines.csv")));
        // The second recent entry is rows.csv, since wines.csv was opened after it.
        f.Action("ActOpenRecent2")->trigger();
        QCOMPARE(f.Form->CurrentFile(), path);
        QCOMPARE(TableText(f), transposed);

        int shown = -1;
        TModalSeam::SetNextAnswer(PickFile(path));
        TModalSeam::SetNextAnswer(AcceptImport([&shown](TImportDlg &dialog) {
            // Records the layout the dialog starts on, to show it remembers the earlier choice for
            // this file.
            shown = dialog.findChild<QComboBox *>(QStringLiteral("ComboLayout"))->currentIndex();
        }));
        f.Action("ActOpenFile")->trigger();
        QCOMPARE(shown, 1);
        QCOMPARE(TableText(f), transposed);

        // Written as a wide table, the file no longer reads transposed.
        QVERIFY(f.Form->SaveFile(path));
        QVERIFY(f.Form->OpenFile(path));
        QCOMPARE(TableText(f), transposed);
        // The reread table equals the saved one, so no mark.
        QVERIFY(!f.Form->isWindowModified());
    }

    // Cancel in the dialog leaves the table, its file and its history as they were.
    void ImportDialogCancelChangesNothing()
    {
        TMainWindowFixture f;
        QVERIFY(f.Form->OpenFile(Fixtures + QStringLiteral("/wines.csv")));
        const std::string before = TableText(f);
        const int steps = f.Form->UndoStack().count();
        TModalSeam::SetNextAnswer(PickFile(Fixtures + QStringLiteral("/workbook.xlsx")));
        TModalSeam::SetNextAnswer(int(QDialog::Rejected));
        f.Action("ActOpenFile")->trigger();
        QCOMPARE(TableText(f), before);
        QCOMPARE(f.Form->UndoStack().count(), steps);
        QCOMPARE(f.Form->CurrentFile(), Fixtures + QStringLiteral("/wines.csv"));
        QVERIFY(TModalSeam::Messages().isEmpty());
        QCOMPARE(TModalSeam::Dialogs(),
                 (QStringList{QStringLiteral("QFileDialog"), QStringLiteral("TImportDlg")}));
    }

    // The preview holds the first rows only; sheet, header, delimiter and decimal choices
    // change it, and an error in it disables OK.
    void ImportDialogPreviewFollowsTheChoices()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("thirty.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a;b\n");
        for (int i = 1; i <= 30; ++i)
            file.write(QByteArray::number(2 * i) + ";" + QByteArray::number(i) + ",5\n");
        file.close();
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        TImportDlg thirty(again.readAll().toStdString(), QStringLiteral("thirty.csv"),
                          TNumberFormat{".", ","}, defaultLang);
        QList<QStringList> rows = PreviewTexts(thirty);
        // The extra row is the header row.
        QCOMPARE(rows.size(), TImportDlg::PreviewRows + 1);
        QCOMPARE(rows.at(0), (QStringList{"", "a", "b"}));
        QCOMPARE(rows.at(20), (QStringList{"Coding 20", "40", "20.5"}));
        QVERIFY(SummaryText(thirty).startsWith(QStringLiteral("Codings: 30, raters: 2")));
        Choose(thirty, "ComboDecimal", 1); // '.': "20,5" is no number then
        // With '.' as the decimal sign, "20,5" is no number and the cell shows empty.
        QCOMPARE(PreviewTexts(thirty).at(20), (QStringList{"Coding 20", "40", ""}));
        Choose(thirty, "ComboHeader", 2);
        // Header choice 2 reads the first row as data, so the raters get numbered names.
        QCOMPARE(PreviewTexts(thirty).at(0), (QStringList{"", "Rater 1", "Rater 2"}));
        const QList<QStringList> semicolon = PreviewTexts(thirty);
        // With commas as delimiters, "a;b" is a single column of text, so the preview must change.
        Choose(thirty, "ComboDelimiter", 1); // comma: the first line declares one column of text
        QVERIFY(PreviewTexts(thirty) != semicolon);

        // A long file is previewed from its first lines; OK still reads it whole.
        TImportDlg::PreviewBytes = 40;
        TImportDlg head(ReadAll(path), QStringLiteral("thirty.csv"), TNumberFormat{".", ","},
                        defaultLang);
        // PreviewBytes is static, so it is restored right after construction; later dialogs would
        // otherwise preview only 40 bytes.
        TImportDlg::PreviewBytes = std::size_t{1} << 20;
        // Six rows: the header row and the five codings read.
        QCOMPARE(PreviewTexts(head).size(), 6);
        QVERIFY(SummaryText(head).startsWith(
            QStringLiteral("In the first 6 lines (the preview reads no further): codings: 5, "
                           "raters: 2\n")));
        // TakeBytes hands back the whole file, not the previewed head.
        QCOMPARE(head.TakeBytes(), ReadAll(path));

        // A repeated coding-rater pair of the long layout is an error: shown, OK disabled.
        QFile repeatFile(Fixtures + QStringLiteral("/long-repeat.csv"));
        QVERIFY(repeatFile.open(QIODevice::ReadOnly));
        TImportDlg repeat(repeatFile.readAll().toStdString(), QStringLiteral("long-repeat.csv"),
                          TNumberFormat{".", ","}, defaultLang);
        QPushButton *ok = repeat.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
        QVERIFY2(SummaryText(repeat).startsWith(QStringLiteral("long-repeat.csv")),
                 qPrintable(SummaryText(repeat)));
        // Only the header row remains, since the long layout's error leaves no table to show.
        QCOMPARE(PreviewTexts(repeat).size(), 1);
        Choose(repeat, "ComboLayout", 0);
        // The wide layout has no coding-rater pairs, so the same file reads without error.
        QVERIFY(ok->isEnabled());
        Choose(repeat, "ComboLayout", 2);
        QVERIFY(!ok->isEnabled());

        QFile workbookFile(Fixtures + QStringLiteral("/workbook.xlsx"));
        QVERIFY(workbookFile.open(QIODevice::ReadOnly));
        // Built with the German language to check the dialog's texts follow it.
        TImportDlg workbook(workbookFile.readAll().toStdString(), QStringLiteral("workbook.xlsx"),
                            TNumberFormat{".", ","}, deutschLang);
        auto *sheets = workbook.findChild<QComboBox *>(QStringLiteral("ComboSheet"));
        // The three sheets, then every sheet as an item.
        QCOMPARE(sheets->count(), 4);
        QCOMPARE(sheets->itemText(3), QStringLiteral("Alle Bl\u00e4tter als Items"));
        // A workbook has no delimiter to choose.
        QVERIFY(!workbook.findChild<QComboBox *>(QStringLiteral("ComboDelimiter"))->isEnabled());
        Choose(workbook, "ComboSheet", 2);
        Choose(workbook, "ComboLayout", 1);
        QCOMPARE(PreviewTexts(workbook), (QList<QStringList>{{"", "Rater 1", "Rater 2"},
                                                             {"Coding 1", "1", "4"},
                                                             {"Coding 2", "2", "5"},
                                                             {"Coding 3", "3", "6"}}));
        // The chosen sheet is kept by the text shown for it.
        QCOMPARE(workbook.Options().Sheet.NameOrNumber, sheets->itemText(2).toStdString());
        QVERIFY(SummaryText(workbook).startsWith(QStringLiteral("Kodierungen: 3, Rater: 2")));
    }

    // The bytes are read again only for the choices that change how cells read; a cancelled
    // read shows why the preview is empty and disables OK.
    void ImportDialogReadsThroughItsRunner()
    {
        QFile file(Fixtures + QStringLiteral("/wines.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int reads = 0;
        bool cancel = false;
        // The runner counts each read and passes it a flag holding the current cancel value; when
        // cancel is set it throws TCalculationCancelled after the read, as a cancelled read would.
        TImportDlg dialog(file.readAll().toStdString(), QStringLiteral("wines.csv"),
                          TNumberFormat{".", ","}, defaultLang, nullptr,
                          [&](const std::function<void(const std::atomic<bool> &)> &read) {
                              ++reads;
                              const std::atomic<bool> flag{cancel};
                              read(flag);
                              if (cancel)
                                  throw TCalculationCancelled();
                          });
        // Building the dialog reads the bytes once.
        QCOMPARE(reads, 1);
        Choose(dialog, "ComboLayout", 1);
        Choose(dialog, "ComboHeader", 2);
        Choose(dialog, "ComboLabels", 1);
        // Layout, header and labels work on cells already read: still one read.
        QCOMPARE(reads, 1);
        Choose(dialog, "ComboDelimiter", 2);
        // The delimiter changes how cells split, so the bytes are read again.
        QCOMPARE(reads, 2);
        cancel = true;
        Choose(dialog, "ComboDecimal", 1);
        QCOMPARE(reads, 3);
        QCOMPARE(SummaryText(dialog),
                 QStringLiteral("Reading the file was cancelled. Choose again to read it."));
        QVERIFY(!dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
        // Only OK is disabled; the dialog stays usable so another choice can be made.
        QVERIFY(dialog.isEnabled());
        cancel = false;
        // A new choice with cancel cleared reads again and enables OK.
        Choose(dialog, "ComboDecimal", 0);
        QVERIFY(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    }

    // A slow read shows its progress; Cancel stops it and keeps the table.
    void SlowReadCanBeCancelled()
    {
        // Zero delay shows the progress dialog at once; it is put back to 500 below so later tests
        // see the usual delay.
        TFormMain::ProgressDelay = 0;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray row;
        for (int r = 0; r < 20; ++r)
            row += QByteArray::number(r % 7) + (r < 19 ? "," : "\n");
        // 200000 rows of 20 scores, large enough for the read to still be running when the
        // progress dialog appears.
        for (int i = 0; i < 200000; ++i)
            file.write(row);
        file.close();

        TMainWindowFixture f;
        f.Paste(QStringLiteral("1\t2\r\n3\t4\r\n"));
        const std::string before = TableText(f);
        bool sawProgress = false;
        QTimer poll;
        // Fires while OpenFile runs, so the read must keep the event loop running. sawProgress
        // makes the cancel be emitted only once.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *progress =
                f.Form->findChild<QProgressDialog *>(QStringLiteral("ProgressReadFile"));
            if (progress == nullptr || sawProgress)
                return;
            sawProgress = true;
            // The window reports itself busy while the read runs.
            QVERIFY(f.Form->Calculating());
            emit progress->canceled();
        });
        poll.start(1);
        const bool opened = f.Form->OpenFile(path);
        poll.stop();
        TFormMain::ProgressDelay = 500;
        QVERIFY(sawProgress);
        QVERIFY(!opened);
        QCOMPARE(TableText(f), before);
        QVERIFY(f.Form->CurrentFile().isEmpty());
        QVERIFY(TModalSeam::Messages().isEmpty());
        // After the cancel the window is no longer busy, and no message was shown.
        QVERIFY(!f.Form->Calculating());
    }
};

QTEST_MAIN(TestFileCommands)
#include "FileCommandsTest.moc"
