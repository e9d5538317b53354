// A file of several items: the item selector, each item's own table and undo history, and the
// Items tab's figures, sorting, copy and export.
#include "ItemsTestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

namespace {

const QString ItemsFile = QStringLiteral(RATERIX_FIXTURES "/items3.csv");

std::string TableText(const TMainWindowFixture &f)
{
    return f.Form->ICCCalculation().GetDataAsClipboardFormat(TNumberFormat{".", ","});
}

// What raterix-cli prints for the file with the given --format.
QByteArray CliItems(const char *format)
{
    return RunCli({QStringLiteral("--layout"), QStringLiteral("long"),
                   QStringLiteral("--item-column"), QStringLiteral("item"),
                   QStringLiteral("--format"), QString::fromLatin1(format), ItemsFile});
}

} // namespace

class TestItemsTab : public QObject
{
    Q_OBJECT

private:
    // Opens the fixture, shows the Items tab and waits for its figures.
    void OpenAndShowItems(TMainWindowFixture &f)
    {
        QVERIFY(f.Form->OpenFile(ItemsFile));
        ShowItemsTab(f);
        QCOMPARE(ItemsTabOf(f)->View()->model()->rowCount(), 3);
    }

private slots:
    void SelectorListsTheItemsAndSwitchesTables()
    {
        TMainWindowFixture f;
        f.Form->show();
        QVERIFY(f.Form->OpenFile(ItemsFile));
        QVERIFY(f.Form->HasItems());
        QComboBox *selector = ItemSelector(f);
        QVERIFY(selector->isVisible());
        QCOMPARE(selector->count(), 3);
        const QStringList names{QStringLiteral("posture"), QStringLiteral("gait"),
                                QStringLiteral("balance")};
        const std::string tables[] = {
            "9\t2\t5\t8\r\n6\t1\t3\t2\r\n8\t4\t6\t8\r\n7\t1\t2\t6\r\n10\t5\t6\t9\r\n6\t2\t4\t7\r\n",
            "7\t6\t8\r\n3\t4\t3\r\n9\t8\t9\r\n5\t5\t6\r\n2\t3\t2\r\n",
            "4\t5\t4\r\n8\t7\t\r\n6\t6\t7\r\n2\t3\t2\r\n9\t9\t8\r\n"};
        QCOMPARE(TableText(f), tables[0]);
        for (const int item : {1, 2, 0, 2}) {
            QCOMPARE(selector->itemText(item), names[item]);
            f.Form->SelectItem(item);
            QCOMPARE(selector->currentIndex(), item);
            QCOMPARE(TableText(f), tables[item]);
            // The report belongs to the item on screen.
            QVERIFY(f.Memo->toPlainText().contains(QStringLiteral("ICC")));
        }
        QCOMPARE(f.Form->ICCCalculation().Method(), TICCMethod::im_Reml);
    }

    void UndoUndoesOnlyTheShownItemsEdits()
    {
        TMainWindowFixture f;
        QVERIFY(f.Form->OpenFile(ItemsFile));
        f.Form->SelectItem(1);
        const std::string gait = TableText(f);
        f.Grid->setCurrentIndex(f.Cell(1, 1));
        f.Form->ClearSelectedCells();
        QVERIFY(TableText(f) != gait);
        QVERIFY(f.Form->isWindowModified());

        f.Form->SelectItem(0);
        const std::string posture = TableText(f);
        QVERIFY(!f.Form->UndoStack().canUndo());
        QVERIFY(!f.Action("ActUndo")->isEnabled());
        f.Action("ActUndo")->trigger();
        QCOMPARE(TableText(f), posture);

        f.Form->SelectItem(1);
        QVERIFY(f.Action("ActUndo")->isEnabled());
        f.Action("ActUndo")->trigger();
        QCOMPARE(TableText(f), gait);
        QVERIFY(!f.Form->isWindowModified());
        f.Form->SelectItem(0);
        QCOMPARE(TableText(f), posture);
    }

    void ItemsTabEqualsRaterixCli()
    {
        TMainWindowFixture f;
        OpenAndShowItems(f);
        const QByteArray csv = CliItems("csv");
        QVERIFY(!csv.isEmpty());
        QCOMPARE(QByteArray::fromStdString(ItemsTabOf(f)->DelimitedText(',')), csv);
        // The shown ICC(A,1) is the cli's, rounded for the screen.
        const QAbstractItemModel *model = ItemsTabOf(f)->View()->model();
        for (int row = 0; row < 3; ++row) {
            const QString name = model->index(row, TItemsView::ic_Item).data().toString();
            const QList<QByteArray> fields = [&] {
                for (const QByteArray &line : csv.split('\n'))
                    if (line.startsWith(name.toUtf8() + ','))
                        return line.split(',');
                return QList<QByteArray>{};
            }();
            QVERIFY(fields.size() > 11);
            const double icc =
                model->index(row, TItemsView::ic_Icc).data(TItemsView::SortRole).toDouble();
            QCOMPARE(icc, fields[11].toDouble());
            QCOMPARE(model->index(row, TItemsView::ic_Codings).data().toString(),
                     QString::fromUtf8(fields[1]));
        }
        QCOMPARE(model->index(2, TItemsView::ic_Method).data().toString(), QStringLiteral("reml"));
        QCOMPARE(model->index(2, TItemsView::ic_Missing).data().toString(), QStringLiteral("1"));
    }

    void SortingByIccOrdersTheRows()
    {
        TMainWindowFixture f;
        OpenAndShowItems(f);
        QTableView *view = ItemsTabOf(f)->View();
        const QAbstractItemModel *model = view->model();
        const auto column = [&](int col) {
            QStringList names;
            for (int row = 0; row < model->rowCount(); ++row)
                names << model->index(row, col).data().toString();
            return names;
        };
        QCOMPARE(column(TItemsView::ic_Item),
                 (QStringList{QStringLiteral("posture"), QStringLiteral("gait"),
                              QStringLiteral("balance")}));
        view->sortByColumn(TItemsView::ic_Icc, Qt::AscendingOrder);
        QCOMPARE(column(TItemsView::ic_Item),
                 (QStringList{QStringLiteral("posture"), QStringLiteral("gait"),
                              QStringLiteral("balance")}));
        view->sortByColumn(TItemsView::ic_Icc, Qt::DescendingOrder);
        QCOMPARE(column(TItemsView::ic_Item),
                 (QStringList{QStringLiteral("balance"), QStringLiteral("gait"),
                              QStringLiteral("posture")}));
        // Numbers sort as numbers, not as text.
        view->sortByColumn(TItemsView::ic_Raters, Qt::DescendingOrder);
        QCOMPARE(column(TItemsView::ic_Raters).value(0), QStringLiteral("4"));
        view->sortByColumn(TItemsView::ic_Item, Qt::AscendingOrder);
        QCOMPARE(column(TItemsView::ic_Item),
                 (QStringList{QStringLiteral("balance"), QStringLiteral("gait"),
                              QStringLiteral("posture")}));
    }

    void EditsReachTheItemsTab()
    {
        TMainWindowFixture f;
        OpenAndShowItems(f);
        const QAbstractItemModel *model = ItemsTabOf(f)->View()->model();
        const QString before = model->index(0, TItemsView::ic_Icc).data().toString();
        f.Grid->setCurrentIndex(f.Cell(1, 1));
        f.Form->ClearSelectedCells();
        QTRY_VERIFY(!f.Form->ItemsComputing() &&
                    model->index(0, TItemsView::ic_Missing).data().toString() ==
                        QStringLiteral("1"));
        QVERIFY(model->index(0, TItemsView::ic_Icc).data().toString() != before);
    }

    void CopyAndExportWriteTheCliColumns()
    {
        TMainWindowFixture f;
        OpenAndShowItems(f);
        ItemsTabOf(f)->findChild<QPushButton *>(QStringLiteral("ButtonCopyItems"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), CliItems("tsv"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("items.csv"));
        TModalSeam::SetNextAnswer([path](QDialog &dialog) {
            static_cast<QFileDialog &>(dialog).selectFile(path);
            dialog.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        ItemsTabOf(f)->findChild<QPushButton *>(QStringLiteral("ButtonExportItems"))->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), CliItems("csv"));
        QVERIFY(!f.Form->ExportItems(dir.filePath(QStringLiteral("missing/items.csv"))));
        QCOMPARE(TModalSeam::Messages().size(), 1);
    }

    void PlainFileLeavesTheItems()
    {
        TMainWindowFixture f;
        f.Form->show();
        QVERIFY(f.Form->OpenFile(ItemsFile));
        QVERIFY(f.Form->OpenFile(QStringLiteral(RATERIX_FIXTURES "/wines.csv")));
        QVERIFY(!f.Form->HasItems());
        QVERIFY(!ItemSelector(f)->isVisible());
        auto *tabs = f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(ItemsTabOf(f))));
    }
};

QTEST_MAIN(TestItemsTab)
#include "ItemsTabTest.moc"
