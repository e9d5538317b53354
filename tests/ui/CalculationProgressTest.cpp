// The window's calculation runs off the interface thread: an incomplete table's report opens with
// its line, a long fit can be cancelled, and no command changes the table while it runs.
#include "MainWindowFixture.h"

#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>

namespace {

// Coding effects + rater effects + noise, 30% of the cells empty; reproducible.
void FillLargeIncompleteTable(TICCCalculation &table, int32_t raters, int32_t codings)
{
    // Fixed seed, so every run fills the same cells; the three xorshift steps update the state in
    // place on each call.
    uint64_t state = 88172645463325252ull;
    const auto uniform = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Gives one of 1000 values 0.000 to 0.999. The first call decides whether the cell is
        // empty, below 0.3; only a kept cell draws again for noise, so rater 1, coding 9 gets 2 +
        // 1 plus a draw.
        return static_cast<double>(state % 1000) / 1000.0;
    };
    // The table is sized before filling, so every (r, i) set lies inside it.
    table.InitTable(raters, codings);
    for (int32_t r = 0; r < raters; ++r)
        for (int32_t i = 0; i < codings; ++i)
            table.SetEventData(r, i, uniform() < 0.3 ? MissingValue : i % 7 + r % 3 + uniform());
}

} // namespace

class TestCalculationProgress : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs with ProgressDelay 0; cleanup puts 500 back for the tests that follow.
    void init() { TFormMain::ProgressDelay = 0; }
    void cleanup() { TFormMain::ProgressDelay = 500; }

    void IncompleteTableOpensItsReportWithTheSetAsideLine()
    {
        TMainWindowFixture fixture;
        // A first line of empty cells, then 5 codings of 3 scores with 2 empty: 15 scores, 13
        // present, as the expected line states.
        fixture.Paste(
            Localized(QStringLiteral("\t\t\n1\t2\t3\n2\t\t4\n3\t5\t7\n4\t4\t\n5\t6\t7\n")));
        const QStringList lines = fixture.MemoLines();
        QCOMPARE(lines.first(),
                 QStringLiteral("Incomplete table: 1 empty coding set aside; 2 of 15 "
                                "scores missing; ICCs estimated by REML from all 13 "
                                "scores."));
        QCOMPARE(lines.at(4), Localized(QStringLiteral("1*: \t0.597")));
        // The header row keeps its place and has no average.
        QCOMPARE(fixture.Texts().at(1).last(), QString());
        // The incomplete table moves the window to REML.
        QCOMPARE(fixture.Form->ICCCalculation().Method(), TICCMethod::im_Reml);
        QVERIFY(!fixture.Form->Calculating());
    }

    void CancelStopsTheFitAndNoCommandRunsMeanwhile()
    {
        TMainWindowFixture fixture;
        auto large = std::make_unique<TICCCalculation>();
        // 200 raters by 20000 codings, about 30% of them empty.
        FillLargeIncompleteTable(*large, 200, 20000);
        fixture.Form->Document().ReplaceTable(std::move(large),
                                              TRatingDocument::TReplaceKind::rk_New,
                                              TWindowText::wt_StepCreateTable, {}, false);
        const TICCCalculation &table = fixture.Form->ICCCalculation();
        fixture.Form->ShowDataInGrid();
        // A 1 by 2 table on the clipboard: if the paste below ran, the table would no longer be
        // 200 by 20000.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n"));

        bool sawProgress = false;
        bool tableKept = false;
        QTimer poll;
        // Runs from the event loop turned while ActCalculate's trigger has not returned;
        // sawProgress makes it act only on the first tick that finds the progress dialog.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *progress =
                fixture.Form->findChild<QProgressDialog *>(QStringLiteral("ProgressCalculation"));
            if (progress == nullptr || sawProgress)
                return;
            sawProgress = true;
            fixture.Action("ActPasteDataValues")->trigger();
            tableKept = table.maxcoding() == 20000 && table.maxrater() == 200;
            // Emits canceled as the dialog's Cancel button would.
            emit progress->canceled();
        });
        poll.start(1);
        // Returns only when the calculation has ended, here cancelled, and only then stops the
        // poll.
        fixture.Action("ActCalculate")->trigger();
        poll.stop();

        QVERIFY(sawProgress);
        QVERIFY(tableKept);
        QVERIFY(!fixture.Form->Calculating());
        QCOMPARE(fixture.MemoLines().first(),
                 QStringLiteral("The calculation was cancelled. Press F9 to compute again."));
        QVERIFY(TModalSeam::Messages().isEmpty());
    }

    // While a large file is read and computed, the grid shows the table in force, whole; the
    // new one replaces it at once when complete.
    void OpenedFileNeverMixesWithTheTableShown()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.csv"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray text;
            // 50000 lines of three values; i = 8 writes 1,4,2.
            for (int i = 0; i < 50000; ++i)
                text += QByteArray::number(i % 7) + ',' + QByteArray::number(i % 5 + 1) + ',' +
                        QByteArray::number(i % 3) + "\r\n";
            // The file is closed at the end of the block, before OpenFile reads it.
            QVERIFY(file.write(text) == text.size());
        }
        TMainWindowFixture fixture;
        fixture.Paste(QStringLiteral("1\t2\r\n2\t3\r\n3\t3\r\n"));
        const QList<QStringList> before = fixture.Texts();

        QStringList progressSeen;
        bool mixed = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            for (auto *progress : fixture.Form->findChildren<QProgressDialog *>()) {
                if (!progressSeen.contains(progress->objectName()))
                    progressSeen << progress->objectName();
                // Once set, mixed stays true, so one tick showing a grid unlike the snapshot fails
                // the test.
                mixed = mixed || fixture.Texts() != before;
            }
        });
        poll.start(1);
        QVERIFY(fixture.Form->OpenFile(path));
        poll.stop();

        // A progress dialog was seen, so the grid checks ran while the file was being read or
        // computed.
        QVERIFY(!progressSeen.isEmpty());
        QVERIFY(!mixed);
        QCOMPARE(fixture.Form->ICCCalculation().maxcoding(), 50000);
        // The first line, i = 0, is 0,1,0; its first value shows in row 1, column 1.
        QCOMPARE(fixture.Texts().at(1).at(1), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestCalculationProgress)
#include "CalculationProgressTest.moc"
