/*
 * Drives the main window's agreement tab through TMainWindowFixture. Each tab table is compared
 * with EngineTable, which computes the statistics straight from the window's ICCCalculation, so
 * the tab must show exactly the engine's result for the same options and language. The tests cover
 * computing only when the tab is shown, following new tables, sharing the confidence level with
 * the details spin box, the copy action, switching language, and weight and population choices
 * that the next window keeps. TModalSeam answers dialogs and records messages, and most tests
 * check that none appeared.
 */
#include "MainWindowFixture.h"

#include "AgreementDetails.h"
#include "AgreementStatistics.h"
#include "ICCDetails.h"
#include "ICCDetailsView.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Two raters grading 8 cases from 1 to 3; the last case misses a score.
const QString Grades =
    QStringLiteral("1\t1\r\n2\t2\r\n3\t3\r\n1\t2\r\n2\t2\r\n3\t2\r\n1\t1\r\n2\t\r\n");

// The view and the tab widget are found by object name, so these tests depend on those names in
// the form.
TICCDetailsView *AgreementView(const TMainWindowFixture &f)
{
    return f.Form->findChild<TICCDetailsView *>(QStringLiteral("TabSheetAgreement"));
}

QTabWidget *Tabs(const TMainWindowFixture &f)
{
    return f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
}

void ShowAgreement(const TMainWindowFixture &f)
{
    Tabs(f)->setCurrentWidget(AgreementView(f));
}

TDetailsTable EngineTable(const TMainWindowFixture &f, TAgreementOptions options,
                          TSelectedLang language = defaultLang)
{
    return BuildAgreementDetails(ComputeAgreementStatistics(f.Form->ICCCalculation(), options),
                                 language, TFormMain::WindowNumberFormat());
}

// Sets only the confidence; the tests pass 0.95 for the level the window starts with, and 0.90 or
// 0.99 after the spin box is set to 90 or 99 percent.
TDetailsTable EngineTable(const TMainWindowFixture &f, double confidence, TSelectedLang language)
{
    TAgreementOptions options;
    options.Confidence = confidence;
    return BuildAgreementDetails(ComputeAgreementStatistics(f.Form->ICCCalculation(), options),
                                 language, TFormMain::WindowNumberFormat());
}

// The modal seam runs this instead of showing the settings dialog: it picks the language button
// and presses OK, and the dialog's result becomes the value the modal call returns.
TModalSeam::TAnswer SettingsAnswer(const QString &radioButton)
{
    return [=](QDialog &dialog) -> int {
        dialog.findChild<QRadioButton *>(radioButton)->click();
        dialog.findChild<QAbstractButton *>(QStringLiteral("ButtonOK"))->click();
        return dialog.result();
    };
}

} // namespace

class TestAgreementTab : public QObject
{
    Q_OBJECT

private slots:
    void computedOnlyWhenShown();
    void followsNewTablesWhileShown();
    void levelIsSharedWithTheDetails();
    void copyAgreementPutsTabText();
    void followsTheLanguage();
    void weightsAndPopulationAreChosenAndRemembered();
};

void TestAgreementTab::computedOnlyWhenShown()
{
    TMainWindowFixture f;
    const int index = Tabs(f)->indexOf(AgreementView(f));
    QVERIFY(index >= 0);
    QCOMPARE(Tabs(f)->tabText(index), QStringLiteral("Agreement"));
    ShowAgreement(f);
    QVERIFY(!AgreementView(f)->HasDetails()); // nothing pasted yet
    // The memo is shown again before pasting, so the paste cannot compute the agreement; only
    // showing the tab does.
    Tabs(f)->setCurrentWidget(f.Memo);

    f.Paste(Grades);
    QVERIFY(!AgreementView(f)->HasDetails());
    // The copy action stays disabled while the tab has no details.
    QVERIFY(!f.Action("ActCopyAgreementToClipboard")->isEnabled());

    ShowAgreement(f);
    QVERIFY(AgreementView(f)->HasDetails());
    QCOMPARE(AgreementView(f)->Table(), EngineTable(f, 0.95, defaultLang));
    QVERIFY(f.Action("ActCopyAgreementToClipboard")->isEnabled());
    QVERIFY(TModalSeam::Messages().isEmpty());
}

void TestAgreementTab::followsNewTablesWhileShown()
{
    TMainWindowFixture f;
    ShowAgreement(f);
    f.Paste(Grades);
    const TDetailsTable first = AgreementView(f)->Table();
    QCOMPARE(first, EngineTable(f, 0.95, defaultLang));

    f.Paste(QStringLiteral("1\t2\t2\r\n2\t2\t2\r\n1\t1\t1\r\n"));
    QCOMPARE(AgreementView(f)->Table(), EngineTable(f, 0.95, defaultLang));
    QVERIFY(AgreementView(f)->Table() != first);

    // Test data are computed like a pasted table.
    f.Action("ActCreateEqualTestData")->trigger();
    QCOMPARE(AgreementView(f)->Table(), EngineTable(f, 0.95, defaultLang));
    QVERIFY(TModalSeam::Messages().isEmpty());
}

void TestAgreementTab::levelIsSharedWithTheDetails()
{
    TMainWindowFixture f;
    f.Paste(Grades);
    ShowAgreement(f);
    auto *agreementLevel =
        f.Form->findChild<QDoubleSpinBox *>(QStringLiteral("SpinEditAgreementConfidence"));
    auto *detailsLevel = f.Form->findChild<QDoubleSpinBox *>(QStringLiteral("SpinEditConfidence"));
    // Two different spin boxes that must stay in step both ways.
    QVERIFY(agreementLevel != detailsLevel);

    agreementLevel->setValue(90.0);
    QCOMPARE(detailsLevel->value(), 90.0);
    QCOMPARE(AgreementView(f)->Table(), EngineTable(f, 0.90, defaultLang));
    // The first cell of the table carries the level, so it ends in "90%".
    QVERIFY(AgreementView(f)->Table().front().front().ends_with("90%"));

    detailsLevel->setValue(99.0);
    QCOMPARE(agreementLevel->value(), 99.0);
    QCOMPARE(AgreementView(f)->Table(), EngineTable(f, 0.99, defaultLang));
}

void TestAgreementTab::copyAgreementPutsTabText()
{
    TMainWindowFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    f.Action("ActCopyAgreementToClipboard")->trigger();
    // Copying before there is any table leaves the clipboard as it was.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("old"));

    f.Paste(Grades);
    ShowAgreement(f);
    f.Action("ActCopyAgreementToClipboard")->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text, QString::fromStdString(DetailsAsTabText(EngineTable(f, 0.95, defaultLang))));
    // The copied text holds the category table with one column per rater plus "All", and ends in
    // CRLF.
    QVERIFY(text.contains(QStringLiteral("\r\nCategory\tRater 1\tRater 2\tAll\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QVERIFY(TModalSeam::Messages().isEmpty());
}

void TestAgreementTab::followsTheLanguage()
{
    TMainWindowFixture f;
    f.Paste(Grades);
    ShowAgreement(f);
    // Switching to German and then back to English checks both directions. Tab 2 is the agreement
    // tab, and item 3 of the weights box is the quadratic weighting.
    for (const bool german : {true, false}) {
        TModalSeam::SetNextAnswer(
            SettingsAnswer(QLatin1String(german ? "RadioButtonDeutsch" : "RadioButtonEnglish")));
        f.Action("ActSettings")->trigger();
        const TSelectedLang language = german ? deutschLang : defaultLang;
        QCOMPARE(AgreementView(f)->Table(), EngineTable(f, 0.95, language));
        QCOMPARE(Tabs(f)->tabText(2),
                 german ? QStringLiteral("\u00dcbereinstimmung") : QStringLiteral("Agreement"));
        QCOMPARE(
            f.Form->findChild<QComboBox *>(QStringLiteral("ComboAgreementWeights"))->itemText(3),
            german ? QStringLiteral("quadratisch") : QStringLiteral("quadratic"));
        QCOMPARE(f.Action("ActCopyAgreementToClipboard")->text(),
                 german ? QStringLiteral("\u00dcbereinstimmung in Zwischenablage kopieren")
                        : QStringLiteral("Copy agreement to clipboard"));
    }
}

void TestAgreementTab::weightsAndPopulationAreChosenAndRemembered()
{
    TMainWindowFixture f;
    f.Paste(Grades);
    ShowAgreement(f);
    auto *weights = f.Form->findChild<QComboBox *>(QStringLiteral("ComboAgreementWeights"));
    auto *by = f.Form->findChild<QComboBox *>(QStringLiteral("ComboAgreementWeightsBy"));
    auto *population =
        f.Form->findChild<QDoubleSpinBox *>(QStringLiteral("SpinEditAgreementPopulation"));
    QVERIFY(weights && by && population);
    QCOMPARE(weights->currentIndex(), 0);
    QVERIFY(!by->isEnabled());
    QCOMPARE(population->text(), QStringLiteral("infinite"));

    TAgreementOptions options;
    options.Weights = TWeightKind::wk_Ordinal;
    options.WeightsBy = TWeightBasis::wb_Rank;
    // The weights box is offset by one from TWeightKind, because its item 0 is the starting
    // choice, under which the basis box is disabled. The basis box follows TWeightBasis directly.
    weights->setCurrentIndex(static_cast<int>(TWeightKind::wk_Ordinal) + 1);
    by->setCurrentIndex(static_cast<int>(TWeightBasis::wb_Rank));
    QVERIFY(by->isEnabled());
    QCOMPARE(AgreementView(f)->Table(), EngineTable(f, options));
    options.Population = 100;
    population->setValue(100);
    QCOMPARE(AgreementView(f)->Table(), EngineTable(f, options));

    // Fewer than the 8 codings with a score: said in the tab, no figures.
    population->setValue(3);
    QVERIFY(!AgreementView(f)->HasDetails());
    QVERIFY(!f.Action("ActCopyAgreementToClipboard")->isEnabled());
    QVERIFY(TModalSeam::Messages().isEmpty());

    // The next window starts on the same choices.
    TFormMain next;
    // Weights, basis and population, even a population of 3 that gives no figures, carry over to a
    // newly created window.
    QCOMPARE(next.findChild<QComboBox *>(QStringLiteral("ComboAgreementWeights"))->currentIndex(),
             weights->currentIndex());
    QCOMPARE(next.findChild<QComboBox *>(QStringLiteral("ComboAgreementWeightsBy"))->currentIndex(),
             by->currentIndex());
    QCOMPARE(
        next.findChild<QDoubleSpinBox *>(QStringLiteral("SpinEditAgreementPopulation"))->value(),
        3.0);
}

QTEST_MAIN(TestAgreementTab)
#include "AgreementTabTest.moc"
