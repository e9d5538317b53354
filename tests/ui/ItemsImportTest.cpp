// Items chosen in the import dialog: every sheet of a workbook, or an item column of the long
// layout other than "item"; and the wide layout chosen for a file of items.
#include "ImportDlg.h"
#include "ItemResults.h"
#include "ItemWorkbook.h"
#include "ItemsTestSupport.h"
#include "WindowTexts.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QString ItemsFile = QStringLiteral(RATERIX_FIXTURES "/items3.csv");

std::string TableText(const TICCCalculation &table)
{
    return table.GetDataAsClipboardFormat(TNumberFormat{".", ","});
}

TModalSeam::TAnswer PickFile(const QString &path)
{
    return [path](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(path);
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
}

// Answers the import dialog: choose sets the choices and may look at them, then OK.
TModalSeam::TAnswer AcceptImport(std::function<void(TImportDlg &)> choose)
{
    return [choose](QDialog &dialog) {
        choose(static_cast<TImportDlg &>(dialog));
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
}

QComboBox *Combo(const QObject &dialog, const char *name)
{
    return dialog.findChild<QComboBox *>(QString::fromLatin1(name));
}

QStringList Entries(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The item line raterix-cli and the Items tab write for a table read on its own.
std::string OwnLine(const std::string &name, const std::string &path, const TReadOptions &options,
                    TSelectedLang language)
{
    TICCCalculation table;
    StoreInCalculation(ReadRatingFile(path, options, TNumberFormat{".", ","}), table);
    return ItemDelimitedLine(name, ComputeItemResult(table, DefaultConfidence, language), ',',
                             TICCFormKind::fk_ICCA1);
}

} // namespace

class TestItemsImport : public QObject
{
    Q_OBJECT

private:
    // Opens path through File > Open with the dialog's choices made by choose.
    void OpenThroughDialog(TMainWindowFixture &f, const QString &path,
                           std::function<void(TImportDlg &)> choose)
    {
        TModalSeam::SetNextAnswer(PickFile(path));
        TModalSeam::SetNextAnswer(AcceptImport(std::move(choose)));
        f.Action("ActOpenFile")->trigger();
    }

private slots:
    // "All sheets as items" lists the sheets of scores, not the Results sheet Raterix wrote;
    // each item is the table of its sheet alone, and raterix-cli's --sheet all agrees.
    void EverySheetOfAWorkbookIsAnItem()
    {
        TMainWindowFixture f;
        const TSelectedLang language = f.Form->currentLang();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sheets.xlsx"));
        WriteItemWorkbook(path.toStdString(), ItemFixtureSheets(), language);
        QStringList sheets;
        QString summary;
        OpenThroughDialog(f, path, [&](TImportDlg &dialog) {
            QComboBox *combo = Combo(dialog, "ComboSheet");
            sheets = Entries(combo);
            combo->setCurrentIndex(combo->count() - 1);
            summary = dialog.findChild<QLabel *>(QStringLiteral("LabelSummary"))->text();
        });
        QCOMPARE(sheets.size(), 5);
        QCOMPARE(sheets.at(3), QString::fromUtf8(ResultsSheetName(language).data()));
        QCOMPARE(sheets.at(4), WindowText(TWindowText::wt_SheetsAsItems, language));
        QCOMPARE(sheets.at(4), language == deutschLang
                                   ? QStringLiteral("Alle Bl\u00e4tter als Items")
                                   : QStringLiteral("All sheets as items"));
        QVERIFY2(summary.contains(
                     WindowText(TWindowText::wt_ImportItems, language).arg(3).arg("posture")),
                 qPrintable(summary));

        QVERIFY(f.Form->HasItems());
        QCOMPARE(Entries(ItemSelector(f)),
                 (QStringList{QStringLiteral("posture"), QStringLiteral("gait"),
                              QStringLiteral("balance")}));
        QCOMPARE(f.Form->CurrentFile(), path);
        QVERIFY(!f.Form->isWindowModified());
        ShowItemsTab(f);
        const std::string shown = ItemsTabOf(f)->DelimitedText(',');
        for (int item = 0; item < 3; ++item) {
            const std::string name = ItemSelector(f)->itemText(item).toStdString();
            TReadOptions alone;
            alone.Sheet.NameOrNumber = name;
            f.Form->SelectItem(item);
            TICCCalculation sheet;
            StoreInCalculation(ReadRatingFile(path.toStdString(), alone, TNumberFormat{".", ","}),
                               sheet);
            QCOMPARE(TableText(f.Form->ICCCalculation()), TableText(sheet));
            const std::string own = OwnLine(name, path.toStdString(), alone, language);
            QVERIFY2(shown.find(own) != std::string::npos, own.c_str());
        }
        const QByteArray cli = RunCli({QStringLiteral("--sheet"), QStringLiteral("all"),
                                       QStringLiteral("--format"), QStringLiteral("csv"), path});
        QVERIFY(!cli.isEmpty());
        QCOMPARE(QByteArray::fromStdString(shown), cli);
    }

    // A sheet that cannot be read is an item naming why, in the window's language; the
    // others open as ever.
    void UnreadableSheetNamesItsReason()
    {
        TMainWindowFixture f;
        const TSelectedLang language = f.Form->currentLang();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
        std::vector<TFixtureSheet> sheets = ItemFixtureSheets();
        sheets.push_back({"broken", {}, "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></row>"});
        WriteItemWorkbook(path.toStdString(), sheets, language);
        OpenThroughDialog(f, path, [](TImportDlg &dialog) {
            QComboBox *combo = Combo(dialog, "ComboSheet");
            combo->setCurrentIndex(combo->count() - 1);
        });
        QCOMPARE(ItemSelector(f)->count(), 4);
        ShowItemsTab(f);
        const QAbstractItemModel *model = ItemsTabOf(f)->View()->model();
        QCOMPARE(model->rowCount(), 4);
        const QString note = model->index(3, TItemsView::ic_Note).data().toString();
        QVERIFY2(note.contains(QStringLiteral("XML")), qPrintable(note));
        QVERIFY2(note.contains(language == deutschLang ? QStringLiteral("Zeile")
                                                       : QStringLiteral("line")),
                 qPrintable(note));
        QVERIFY(model->index(0, TItemsView::ic_Note).data().toString().isEmpty());
        const QByteArray cli =
            RunCli({QStringLiteral("--sheet"), QStringLiteral("all"), QStringLiteral("--format"),
                    QStringLiteral("csv"), QStringLiteral("--lang"),
                    language == deutschLang ? QStringLiteral("de") : QStringLiteral("en"),
                    QStringLiteral("broken.xlsx")},
                   dir.path());
        // The reason names the file as the window names it: the CLI was given its name alone.
        QCOMPARE(QByteArray::fromStdString(ItemsTabOf(f)->DelimitedText(',')), cli);
        // The item without a table shows an empty grid and, above it, why.
        f.Form->show();
        auto *notice = f.Form->findChild<QWidget *>(QStringLiteral("NoticeBar"));
        QVERIFY(notice != nullptr);
        QVERIFY(!notice->isVisible());
        f.Form->SelectItem(3);
        QCOMPARE(TableText(f.Form->ICCCalculation()).find_first_of("0123456789"),
                 std::string::npos);
        QVERIFY(notice->isVisible());
        const QStringList texts = [&] {
            QStringList all;
            for (const QLabel *label : notice->findChildren<QLabel *>())
                all << label->text();
            return all;
        }();
        QVERIFY2(texts.join(u' ').contains(note), qPrintable(texts.join(u' ')));
        f.Form->SelectItem(0);
        QCOMPARE(f.Form->ICCCalculation().maxrater(), 4);
        QVERIFY(!notice->isVisible());
    }

    // The long layout with a column named other than "item" chosen as the item column.
    void ChosenItemColumnCutsTheFile()
    {
        TMainWindowFixture f;
        const TSelectedLang language = f.Form->currentLang();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("muscles.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("muscle,coding,rater,score\n"
                   "biceps,1,x,9\nbiceps,1,y,8\nbiceps,2,x,4\nbiceps,2,y,5\nbiceps,3,x,7\n"
                   "biceps,3,y,7\ndeltoid,1,x,2\ndeltoid,1,y,3\ndeltoid,2,x,6\ndeltoid,2,y,6\n"
                   "deltoid,3,x,9\ndeltoid,3,y,7\ntrapezius,1,x,5\ntrapezius,1,y,1\n"
                   "trapezius,2,x,3\ntrapezius,2,y,4\n");
        file.close();
        QStringList columns;
        QString startItem;
        QString caption;
        int startLayout = -1;
        OpenThroughDialog(f, path, [&](TImportDlg &dialog) {
            QComboBox *items = Combo(dialog, "ComboItemColumn");
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                if (label->buddy() == items)
                    caption = label->text();
            // The first row names coding, rater and score but no item column.
            startLayout = Combo(dialog, "ComboLayout")->currentIndex();
            startItem = items->currentText();
            columns = Entries(items);
            items->setCurrentIndex(1);
            QCOMPARE(dialog.Options().ItemColumn, std::string("1"));
        });
        QCOMPARE(startItem,
                 language == deutschLang ? QStringLiteral("(keine)") : QStringLiteral("(none)"));
        QCOMPARE(startLayout, 2);
        QCOMPARE(caption, language == deutschLang ? QStringLiteral("Spalte der &Items:")
                                                  : QStringLiteral("&Item column:"));
        QCOMPARE(columns.size(), 5);
        QVERIFY(columns.at(1).endsWith(QStringLiteral("muscle")));
        QVERIFY(f.Form->HasItems());
        QCOMPARE(Entries(ItemSelector(f)),
                 (QStringList{QStringLiteral("biceps"), QStringLiteral("deltoid"),
                              QStringLiteral("trapezius")}));
        QCOMPARE(TableText(f.Form->ICCCalculation()), std::string("9\t8\r\n4\t5\r\n7\t7\r\n"));
        f.Form->SelectItem(2);
        QCOMPARE(TableText(f.Form->ICCCalculation()), std::string("5\t1\r\n3\t4\r\n"));
        ShowItemsTab(f);
        const QByteArray cli = RunCli({QStringLiteral("--layout"), QStringLiteral("long"),
                                       QStringLiteral("--item-column"), QStringLiteral("muscle"),
                                       QStringLiteral("--format"), QStringLiteral("csv"), path});
        QCOMPARE(QByteArray::fromStdString(ItemsTabOf(f)->DelimitedText(',')), cli);
    }

    // The dialog offers a file of items as items; the wide layout chosen gives one plain table.
    void WideLayoutChosenGivesOneTable()
    {
        TMainWindowFixture f;
        int layout = -1;
        QString itemColumn;
        OpenThroughDialog(f, ItemsFile, [&](TImportDlg &dialog) {
            layout = Combo(dialog, "ComboLayout")->currentIndex();
            itemColumn = Combo(dialog, "ComboItemColumn")->currentText();
        });
        QCOMPARE(layout, 2);
        QVERIFY2(itemColumn.endsWith(QStringLiteral(": item")), qPrintable(itemColumn));
        QVERIFY(f.Form->HasItems());
        QCOMPARE(ItemSelector(f)->count(), 3);

        OpenThroughDialog(f, ItemsFile, [](TImportDlg &dialog) {
            Combo(dialog, "ComboLayout")->setCurrentIndex(0);
            QVERIFY(dialog.Options().ItemColumn.empty());
        });
        QVERIFY(!f.Form->HasItems());
        QVERIFY(!ItemSelector(f)->isVisible());
        // Every line after the header is a coding of the wide table.
        QCOMPARE(f.Form->ICCCalculation().maxcoding(), 53);
        QCOMPARE(f.Form->CurrentFile(), ItemsFile);

        // Opened again without the dialog, the file reads as it was last chosen.
        QVERIFY(f.Form->OpenFile(ItemsFile));
        QVERIFY(!f.Form->HasItems());
        QCOMPARE(f.Form->ICCCalculation().maxcoding(), 53);
    }
};

QTEST_MAIN(TestItemsImport)
#include "ItemsImportTest.moc"
