// File > Open, Save and Save As, the title, the recent files and the question before a
// modified table is replaced or closed.
#include "MainWindowFixture.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

const QString Fixtures = QStringLiteral(RATERIX_IO_FIXTURES);
const QString Caption = QStringLiteral("Quenvar International GmbH  -  Raterix");

std::string TableText(const TMainWindowFixture &f)
{
    return f.Form->ICCCalculation().GetDataAsClipboardFormat(TNumberFormat{".", ","});
}

// Picks path in the file dialog, as the user would.
TModalSeam::TAnswer PickFile(const QString &path)
{
    return [path](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(path);
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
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
        TModalSeam::SetNextAnswer(PickFile(Fixtures + QStringLiteral("/workbook.xlsx")));
        f.Action("ActOpenFile")->trigger();
        QCOMPARE(TableText(f),
                 std::string("1\t2\t3\r\n\t\t\r\n2.5\t4\t0.1\r\n-1E-300\t\t123456789012345\r\n"));
        QCOMPARE(f.Form->ICCCalculation().GetRaterName(1), std::string("Ben"));
        QCOMPARE(f.Form->windowTitle(), QStringLiteral("workbook.xlsx[*] - ") + Caption);
        QVERIFY(!f.Form->isWindowModified());
        QCOMPARE(f.Form->RecentFiles().value(0), Fixtures + QStringLiteral("/workbook.xlsx"));
        QCOMPARE(f.Form->findChild<QMenu *>(QStringLiteral("MnuOpenRecent"))->actions().size(), 1);
    }

    void UnreadableFileLeavesTheTable()
    {
        TMainWindowFixture f;
        f.Paste(QStringLiteral("1\t2\r\n3\t4\r\n"));
        const std::string before = TableText(f);
        QVERIFY(!f.Form->OpenFile(Fixtures + QStringLiteral("/bomb.xlsx")));
        QCOMPARE(TableText(f), before);
        QCOMPARE(TModalSeam::Messages().size(), 1);
        QVERIFY(TModalSeam::Messages().constFirst().startsWith(QStringLiteral("bomb.xlsx: ")));
    }

    // An edit marks the table; Save writes it to the file it came from, in its format.
    void EditThenSaveWritesTheFile()
    {
        TMainWindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wines.csv"));
        QVERIFY(QFile::copy(Fixtures + QStringLiteral("/wines.csv"), path));
        QVERIFY(f.Form->OpenFile(path));
        f.Grid->model()->setData(f.Cell(1, 1), Localized(QStringLiteral("7.5")));
        f.Form->StringGridDataSetEditText(1, 1, Localized(QStringLiteral("7.5")));
        QVERIFY(f.Form->isWindowModified());
        f.Action("ActSaveFile")->trigger();
        QVERIFY(!f.Form->isWindowModified());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("Coding,,,,\r\n1,7.5,2,0,1\r\n"));
    }

    // The mark follows the history: undoing every change since the open clears it, and a
    // table created anew belongs to no file.
    void UndoBackToTheFileClearsTheMark()
    {
        TMainWindowFixture f;
        QVERIFY(f.Form->OpenFile(Fixtures + QStringLiteral("/wines.csv")));
        f.Grid->model()->setData(f.Cell(1, 1), Localized(QStringLiteral("7.5")));
        f.Action("ActCalculate")->trigger();
        QVERIFY(f.Form->isWindowModified());
        f.Action("ActUndo")->trigger();
        QVERIFY(!f.Form->isWindowModified());
        f.Action("ActRedo")->trigger();
        QVERIFY(f.Form->isWindowModified());

        TModalSeam::SetNextAnswer(int(QMessageBox::Discard));
        f.Action("ActCreateRandomTestData")->trigger();
        QCOMPARE(f.Form->windowTitle(), Caption);
        QVERIFY(f.Form->CurrentFile().isEmpty());
        QVERIFY(!f.Form->IsModified());
    }

    void SaveAsWritesAWorkbook()
    {
        TMainWindowFixture f;
        f.Paste(QStringLiteral("1\t2\r\n3\t4\r\n"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        TModalSeam::SetNextAnswer(PickFile(path));
        f.Action("ActSaveFileAs")->trigger();
        QCOMPARE(f.Form->CurrentFile(), path);
        TMainWindowFixture g;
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
        TModalSeam::SetNextAnswer(int(QMessageBox::Cancel));
        f.Action("ActCreateRandomTestData")->trigger();
        QCOMPARE(TableText(f), pasted);
        QVERIFY(!f.Form->close());
        TModalSeam::SetNextAnswer(int(QMessageBox::Discard));
        TModalSeam::SetNextAnswer(PickFile(Fixtures + QStringLiteral("/bom.csv")));
        f.Action("ActOpenFile")->trigger();
        QCOMPARE(TableText(f), std::string("1\t2\r\n3\t4\r\n"));
        QCOMPARE(f.Form->ICCCalculation().GetRaterName(0), std::string("Rater A"));
        QCOMPARE(TModalSeam::Dialogs().count(QStringLiteral("QMessageBox")), 3);
    }

    // The grid's headers carry the names the file gave its raters and codings.
    void OpenedNamesAppearInTheHeaders()
    {
        TMainWindowFixture f;
        QVERIFY(f.Form->OpenFile(Fixtures + QStringLiteral("/workbook.xlsx")));
        const QList<QStringList> texts = f.Texts();
        QCOMPARE(texts.at(0).mid(1, 3), (QStringList{QStringLiteral("Anna"), QStringLiteral("Ben"),
                                                     QStringLiteral("Carl")}));
        QCOMPARE(texts.at(1).at(0), QStringLiteral("Merlot"));
    }

    // An exported report names the file the table came from, without its folders.
    void ReportNamesTheOpenedFile()
    {
        TMainWindowFixture f;
        QTemporaryDir dir;
        QVERIFY(f.Form->OpenFile(Fixtures + QStringLiteral("/wines.csv")));
        const QString markdown = dir.filePath(QStringLiteral("report.md"));
        const auto exported = [&markdown, &f] {
            if (!f.Form->ExportReport(markdown))
                return QString();
            QFile file(markdown);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const QString named = exported();
        QVERIFY2(named.contains(QStringLiteral(": wines.csv\n")), qPrintable(named));
        QVERIFY(!named.contains(Fixtures));
        QVERIFY(f.Form->ExportReport(dir.filePath(QStringLiteral("report.html"))));
        QFile html(dir.filePath(QStringLiteral("report.html")));
        QVERIFY(html.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(html.readAll()).contains(QStringLiteral("wines.csv")));

        TModalSeam::SetNextAnswer(int(QMessageBox::Discard));
        f.Action("ActCreateEqualTestData")->trigger();
        QVERIFY(!exported().contains(QStringLiteral("wines.csv")));
    }
};

QTEST_MAIN(TestFileCommands)
#include "FileCommandsTest.moc"
