#include "MainWindowFixture.h"
#include "NoticeBar.h"

#include "ICCReport.h"
#include "TablePropertiesUnit.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <random>
#include <set>

namespace {

const QString TwoByTwo = QStringLiteral("1\t2\r\n3\t4\r\n");

std::string TableText(const TMainWindowFixture &f)
{
    return f.Form->ICCCalculation().GetDataAsClipboardFormat(TFormMain::WindowNumberFormat());
}

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// Answers the "Create table" dialog with the given texts typed into its boxes; records the
// values the boxes started with.
TModalSeam::TAnswer CreateTableAnswer(const QString &raters, const QString &codings, bool ok,
                                      QList<int> *initial = nullptr)
{
    return [=](QDialog &dialog) -> int {
        auto &create = static_cast<TFormCreateTable &>(dialog);
        if (initial)
            *initial = {create.SpinEditNumRater->value(), create.SpinEditNumCases->value()};
        create.SpinEditNumRater->findChild<QLineEdit *>()->setText(raters);
        create.SpinEditNumCases->findChild<QLineEdit *>()->setText(codings);
        (ok ? create.Button3 : create.Button1)->click();
        return dialog.result();
    };
}

} // namespace

class TestMainCommands : public QObject
{
    Q_OBJECT

private slots:
    void refusedPasteKeepsTableAndReport();
    void pasteReplacesTheTable_data();
    void pasteReplacesTheTable();
    void copyDataTakesTheTableNotTheGrid();
    void copyResultsJoinsDataAndReport();
    void copyResultsBeforeAnyCommand();
    void createTable_data();
    void createTable();
    void createdTableStoresNothingPerCell();
    void testData_data();
    void testData();
    void testDataDrawsInOrder();
    void speedButtonsRunTheirCommands_data();
    void speedButtonsRunTheirCommands();
    void exitClosesTheWindow();
};

void TestMainCommands::pasteReplacesTheTable_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("raters");
    QTest::addColumn<int>("codings");
    QString block;
    for (int i = 0; i < 10; ++i)
        block += QStringLiteral("%1\t%2\t%3\r\n").arg(i % 4).arg(i % 5).arg(i % 3);
    QTest::newRow("3 columns x 10 rows") << block << 3 << 10;
    // A clipboard without a score keeps the table it would have replaced.
    QTest::newRow("empty clipboard") << QString() << 5 << 12;
    QTest::newRow("lone LF line ends") << QStringLiteral("1\t2\n3\t4\n5\t6") << 2 << 3;
}

void TestMainCommands::pasteReplacesTheTable()
{
    QFETCH(QString, clipboard);
    QFETCH(int, raters);
    QFETCH(int, codings);
    TMainWindowFixture f;
    // Whatever the grid showed before, the size comes from the text.
    f.Paste(QStringLiteral("1\t2\t3\t4\t5\r\n").repeated(12));
    f.Grid->model()->setData(f.Cell(1, 1), QStringLiteral("7"));
    f.Paste(clipboard);

    QCOMPARE(f.Form->ICCCalculation().maxrater(), raters);
    QCOMPARE(f.Form->ICCCalculation().maxcoding(), codings);
    QCOMPARE(f.Grid->model()->columnCount(), raters + 1);
    QCOMPARE(f.Grid->model()->rowCount(), codings + 1);
    QCOMPARE(f.Texts()[0].last(), QStringLiteral("Avg"));
    QCOMPARE(f.Texts().last()[0], QStringLiteral("Avg"));
    QVERIFY(TModalSeam::Messages().isEmpty());
    QCOMPARE(f.MemoLines().size(), 19);
    if (clipboard.isEmpty()) {
        QCOMPARE(f.Cell(1, 1).data().toString(), QStringLiteral("7"));
        QCOMPARE(f.Form->NoticeBar().Text(), QStringLiteral("The clipboard holds no scores."));
    }
}

void TestMainCommands::copyDataTakesTheTableNotTheGrid()
{
    TMainWindowFixture f;
    f.Paste(Localized("2.50\t1\r\n\t3\r\n"));
    // A pending edit and the averages are not part of the data.
    f.Grid->model()->setData(f.Cell(2, 2), QStringLiteral("9"));
    f.Action("ActCopyDataToClipboard")->trigger();
    QCOMPARE(ClipboardText(), Localized("2.5\t1\r\n\t3\r\n"));
}

void TestMainCommands::copyResultsJoinsDataAndReport()
{
    TMainWindowFixture f;
    f.Paste(TwoByTwo);
    f.Action("ActCopyResultsToClipboard")->trigger();
    const QString text = ClipboardText();
    const QStringList report = f.MemoLines();
    QCOMPARE(text, TwoByTwo + QStringLiteral("\r\n") + report.join(QStringLiteral("\r\n")));
    QVERIFY(text.endsWith(QString::fromUtf8(ICCReportVendorNotice)));
    QCOMPARE(text.count(u'\n'), text.count(QStringLiteral("\r\n")));

    // What the user typed into the report goes along.
    f.Memo->appendPlainText(QStringLiteral("my note"));
    f.Action("ActCopyResultsToClipboard")->trigger();
    QVERIFY(ClipboardText().endsWith(QStringLiteral("\r\nmy note")));
}

void TestMainCommands::copyResultsBeforeAnyCommand()
{
    TMainWindowFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    f.Action("ActCopyResultsToClipboard")->trigger();
    QCOMPARE(ClipboardText(), QStringLiteral("\r\n"));
}

void TestMainCommands::createTable_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("raters");
    QTest::addColumn<QList<QStringList>>("grid");
    QTest::newRow("OK, 3 x 4") << true << QStringLiteral("3")
                               << QList<QStringList>{{"", "Rater 1", "Rater 2", "Rater 3", "Avg"},
                                                     {"Coding 1", "", "", "", "0"},
                                                     {"Coding 2", "", "", "", "0"},
                                                     {"Coding 3", "", "", "", "0"},
                                                     {"Coding 4", "", "", "", "0"},
                                                     {"Avg", "0", "0", "0", "0"}};
    QTest::newRow("Cancel") << false << QStringLiteral("3") << QList<QStringList>{};
}

void TestMainCommands::createTable()
{
    QFETCH(bool, ok);
    QFETCH(QString, raters);
    QFETCH(QList<QStringList>, grid);
    TMainWindowFixture f;
    f.Paste(TwoByTwo);
    f.Grid->model()->setData(f.Cell(1, 1), QStringLiteral("5"));
    f.Form->StringGridDataSetEditText(1, 1, QStringLiteral("5"));
    // The typed score is read back into the table, which now differs from the paste.
    QCoreApplication::processEvents();
    const std::string typed = TableText(f);
    QVERIFY(typed != TwoByTwo.toStdString());
    const QString report = f.Memo->toPlainText();
    const QList<QStringList> before = f.Texts();
    QSignalSpy results(f.Form.get(), &TFormMain::ResultsShown);

    QStringList dialogs;
    for (int use = 0; use < 2; ++use) {
        // The edited table is not thrown away unasked.
        if (f.Form->IsModified()) {
            TModalSeam::SetNextAnswer(QMessageBox::Discard);
            dialogs << "QMessageBox";
        }
        QList<int> initial;
        TModalSeam::SetNextAnswer(CreateTableAnswer(raters, QStringLiteral("4"), ok, &initial));
        f.Action("ActCreateIndividualTable")->trigger();
        dialogs << "TFormCreateTable";
        // A fresh dialog each time, freed afterwards.
        QCOMPARE(initial, (QList<int>{1, 1}));
        QVERIFY(f.Form->findChildren<TFormCreateTable *>().isEmpty());
    }
    QCOMPARE(TModalSeam::Dialogs(), dialogs);
    QCOMPARE(dialogs.count(u"QMessageBox"), ok ? 1 : 2);
    QCOMPARE(f.Texts(), ok ? grid : before);
    // A new table clears the report: Copy results must not pair it with the old ICC.
    QCOMPARE(f.Memo->toPlainText(), ok ? QString() : report);
    QCOMPARE(results.count(), 0);
    if (!ok)
        QCOMPARE(TableText(f), typed);
}

// A large empty table and its recalculation keep every column empty: nothing is stored for
// empty cells or for the averages.
void TestMainCommands::createdTableStoresNothingPerCell()
{
    TMainWindowFixture f;
    TModalSeam::SetNextAnswer(
        CreateTableAnswer(QStringLiteral("20000"), QStringLiteral("3"), true));
    f.Action("ActCreateIndividualTable")->trigger();
    const TICCCalculation &table = f.Form->ICCCalculation();
    QCOMPARE(table.maxrater(), 10000);
    QCOMPARE(table.maxcoding(), 3);
    f.Grid->model()->setData(f.Cell(10001, 3), QStringLiteral("100"));
    f.Grid->model()->setData(f.Cell(5000, 2), QString());
    f.Action("ActCalculate")->trigger();
    size_t stored = 0;
    for (const std::vector<double> &column : table.RaterList)
        stored += column.size();
    QCOMPARE(stored, size_t{0});
    QCOMPARE(f.Cell(10001, 4).data().toString(), QStringLiteral("0"));
}

void TestMainCommands::testData_data()
{
    QTest::addColumn<bool>("random");
    QTest::newRow("equal") << false;
    QTest::newRow("random") << true;
}

void TestMainCommands::testData()
{
    QFETCH(bool, random);
    TMainWindowFixture f;
    std::set<int> raterCounts;
    std::set<int> codingCounts;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        f.Form->RandomSource().Seed(seed);
        f.Action(random ? "ActCreateRandomTestData" : "ActCreateEqualTestData")->trigger();
        const TICCCalculation &table = f.Form->ICCCalculation();
        const int k = table.maxrater();
        const int n = table.maxcoding();
        QVERIFY(k >= 1 && k <= 4);
        QVERIFY(n >= 5 && n <= 9);
        raterCounts.insert(k);
        codingCounts.insert(n);
        std::set<double> codingScores;
        for (int i = 0; i < n; ++i) {
            const double first = table.GetEventData(0, i);
            QVERIFY(first >= 0 && first <= 9 && first == std::floor(first));
            codingScores.insert(first);
            for (int r = 1; r < k; ++r) {
                const double score = table.GetEventData(r, i);
                const double previous = table.GetEventData(r - 1, i);
                if (random)
                    QVERIFY(score == previous || score == previous - 1);
                else
                    QCOMPARE(score, first);
            }
        }
        // Equal scores agree perfectly, but one rater or one distinct score gives no ICC.
        if (!random) {
            const bool defined = codingScores.size() > 1 && k > 1;
            QCOMPARE(table.ICCsDefined(), defined);
            QCOMPARE(table.ICCNotAdjusted(), defined ? 1.0 : 0.0);
        }
        QCOMPARE(f.Grid->model()->columnCount(), k + 1);
        QCOMPARE(f.MemoLines().size(), 19);
    }
    QCOMPARE(raterCounts, (std::set<int>{1, 2, 3, 4}));
    QCOMPARE(codingCounts, (std::set<int>{5, 6, 7, 8, 9}));
}

// codings first, raters second, then per coding and rater the draws in their given order.
void TestMainCommands::testDataDrawsInOrder()
{
    TMainWindowFixture f;
    for (uint64_t seed : {3U, 17U, 2024U}) {
        std::mt19937_64 engine(seed);
        const auto u = [&engine](int m) {
            return std::uniform_int_distribution(0, m - 1)(engine);
        };
        const int n = 5 + u(5);
        const int k = 1 + u(4);
        std::vector<std::vector<double>> expected(k, std::vector<double>(n));
        for (int i = 0; i < n; ++i) {
            expected[0][i] = u(10);
            for (int r = 1; r < k; ++r) {
                const int a = -u(2);
                const int b = u(2);
                expected[r][i] = expected[r - 1][i] + a * b;
            }
        }
        f.Form->RandomSource().Seed(seed);
        f.Form->CreateTestData(true);
        QCOMPARE(f.Form->ICCCalculation().RaterList, expected);
    }
}

void TestMainCommands::speedButtonsRunTheirCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("effect");
    QTest::newRow("SBRecalc") << "SBRecalc"
                              << "recalculated";
    QTest::newRow("SBPasteToGrid") << "SBPasteToGrid"
                                   << "pasted";
    QTest::newRow("SBCopyResults") << "SBCopyResults"
                                   << "results copied";
    QTest::newRow("SBIndividualGrid") << "SBIndividualGrid"
                                      << "dialog";
    QTest::newRow("SBCopyFromGrid") << "SBCopyFromGrid"
                                    << "data copied";
    QTest::newRow("SBTestData") << "SBTestData"
                                << "test data";
}

void TestMainCommands::speedButtonsRunTheirCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, effect);
    TMainWindowFixture f;
    f.Paste(TwoByTwo);
    f.Grid->model()->setData(f.Cell(1, 1), QStringLiteral("6"));
    QGuiApplication::clipboard()->setText(QStringLiteral("8\t9\r\n"));

    // A new table asks first what becomes of the edited one.
    const bool replaces = effect == QLatin1String("dialog") || effect == QLatin1String("test data");
    if (replaces)
        TModalSeam::SetNextAnswer(QMessageBox::Discard);
    auto *speedButton = f.Form->findChild<QToolButton *>(button);
    // The toolbar disables the hidden one, which is still wired to its command.
    if (speedButton->isEnabled())
        speedButton->click();
    else
        emit speedButton->clicked();

    const TICCCalculation &table = f.Form->ICCCalculation();
    if (effect == QLatin1String("recalculated"))
        QCOMPARE(table.GetEventData(0, 0), 6.0);
    else if (effect == QLatin1String("pasted"))
        QCOMPARE(TableText(f), std::string("8\t9\r\n"));
    else if (effect == QLatin1String("results copied"))
        QVERIFY(ClipboardText().startsWith(TwoByTwo + QStringLiteral("\r\nICC")));
    else if (effect == QLatin1String("dialog"))
        QCOMPARE(TModalSeam::Dialogs(), (QStringList{"QMessageBox", "TFormCreateTable"}));
    else if (effect == QLatin1String("data copied"))
        QCOMPARE(ClipboardText(), TwoByTwo);
    else
        QVERIFY(table.maxcoding() >= 5);
    QVERIFY(TModalSeam::Messages().isEmpty());
}

void TestMainCommands::exitClosesTheWindow()
{
    TMainWindowFixture f;
    TModalSeam::SetNextAnswer(QDialog::Accepted);
    f.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
    f.Action("ActClose")->trigger();
    QVERIFY(!f.Form->isVisible());
}

// Scores whose sums overflow are refused with a message; the table in force keeps its report
// and its details rather than leaving them blank.
void TestMainCommands::refusedPasteKeepsTableAndReport()
{
    TMainWindowFixture f;
    f.Paste(QStringLiteral("9\t2\t5\r\n6\t1\t3\r\n8\t4\t6\r\n"));
    const QList<QStringList> grid = f.Texts();
    const QStringList report = f.MemoLines();
    QCOMPARE(report.size(), 19);
    f.Paste(QStringLiteral("1e300\t-1e300\r\n-1e300\t1e300\r\n"));
    QCOMPARE(TModalSeam::Messages().size(), 1);
    QCOMPARE(f.Texts(), grid);
    QCOMPARE(f.MemoLines(), report);
    const QWidget *details = f.Form->findChild<QWidget *>(QStringLiteral("TabSheetDetails"));
    QVERIFY(details != nullptr);
    QVERIFY(!details->findChildren<QTableWidget *>().isEmpty());
}

QTEST_MAIN(TestMainCommands)
#include "MainCommandsTest.moc"
