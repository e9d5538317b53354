#include "StudyPlanDlg.h"
#include "MainWindowFixture.h"
#include "WindowTexts.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <utility>

class TestStudyPlanDlg : public QObject
{
    Q_OBJECT

private slots:
    void ShowsBonettsExampleAndTheTable();
    void SpeaksGerman();
    void OpensFromTheDataMenu();
    void NumberFieldsReadEitherSeparator();
    void UnreadableEntryIsRefusedAndSaid();
};

void TestStudyPlanDlg::ShowsBonettsExampleAndTheTable()
{
    TStudyPlanDlg dialog(defaultLang, TNumberFormat{".", ","});
    dialog.EditExpectedIcc->setValue(0.85);
    dialog.EditRaters->setValue(4);
    dialog.EditCiWidth->setValue(0.2);
    dialog.EditCodings->setValue(20);
    QCOMPARE(dialog.LabelResult->text(),
             QStringLiteral("Codings needed for a CI width of 0.200: 20\n"
                            "Expected CI width with 20 codings: 0.195"));
    QCOMPARE(dialog.GridPlan->rowCount(), 9);
    QCOMPARE(dialog.GridPlan->horizontalHeaderItem(1)->text(), QStringLiteral("Codings needed"));
    QCOMPARE(dialog.GridPlan->item(2, 0)->text(), QStringLiteral("4"));
    QCOMPARE(dialog.GridPlan->item(2, 1)->text(), QStringLiteral("20"));
    QCOMPARE(dialog.GridPlan->item(2, 2)->text(), QStringLiteral("80"));
    // A wider interval needs fewer codings, at once.
    dialog.EditCiWidth->setValue(0.3);
    QVERIFY(dialog.GridPlan->item(2, 1)->text().toInt() < 20);
    dialog.EditCodings->setValue(0);
    QVERIFY(!dialog.LabelResult->text().contains(QStringLiteral("Expected CI width")));
}

void TestStudyPlanDlg::SpeaksGerman()
{
    TStudyPlanDlg dialog(deutschLang, TNumberFormat{",", "."});
    dialog.EditExpectedIcc->setValue(0.8);
    dialog.EditRaters->setValue(2);
    dialog.EditCiWidth->setValue(0.2);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Studie planen"));
    QCOMPARE(dialog.LabelResult->text(),
             QString::fromUtf8("Benötigte Kodierungen für eine KI-Breite von 0,200: 55"));
    QCOMPARE(dialog.GridPlan->horizontalHeaderItem(0)->text(), QStringLiteral("Rater"));
    QVERIFY(dialog.LabelSource->text().startsWith(QStringLiteral("Nach Bonett (2002)")));
}

// "0.85" typed in a German window is 0.85, not 0 or 85; so is "0,85" in an English one.
void TestStudyPlanDlg::NumberFieldsReadEitherSeparator()
{
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        TStudyPlanDlg dialog(defaultLang, TNumberFormat{".", ","});
        QDoubleSpinBox *box = dialog.EditExpectedIcc;
        box->setLocale(locale);
        auto *edit = box->findChild<QLineEdit *>();
        QVERIFY(edit);
        for (const QString &typed : {QStringLiteral("0.85"), QStringLiteral("0,85")}) {
            box->setValue(0.5);
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            box->interpretText();
            QCOMPARE(box->value(), 0.85);
        }
    }
}

// Neither a word nor a number beyond the field's range changes the value; the field says so in
// the window's language.
void TestStudyPlanDlg::UnreadableEntryIsRefusedAndSaid()
{
    for (const auto &[language, format] : {std::pair{defaultLang, TNumberFormat{".", ","}},
                                           std::pair{deutschLang, TNumberFormat{",", "."}}}) {
        TSettingsStore::Instance().SetLanguage(language);
        TStudyPlanDlg dialog(language, format);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QDoubleSpinBox *box = dialog.EditExpectedIcc;
        box->setValue(0.5);
        box->setFocus();
        auto *edit = box->findChild<QLineEdit *>();
        for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("3")}) {
            QToolTip::hideText();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(box->value(), 0.5);
            // The field names what it refused as typed so far, then the value it keeps.
            const QString said = WindowText(TWindowText::wt_FieldRefused, language);
            const QString before = said.left(said.indexOf(QStringLiteral("%1")));
            const QString after = said.mid(said.indexOf(QStringLiteral("%2"))).arg(box->text());
            QTRY_VERIFY2(QToolTip::text().startsWith(before) && QToolTip::text().endsWith(after),
                         qPrintable(QToolTip::text()));
        }
    }
    TSettingsStore::Instance().SetLanguage(defaultLang);
}

void TestStudyPlanDlg::OpensFromTheDataMenu()
{
    TMainWindowFixture fixture;
    QAction *action = fixture.Action("ActPlanStudy");
    QVERIFY(action);
    QString seen;
    TModalSeam::SetNextAnswer([&seen](QDialog &dialog) {
        seen = dialog.findChild<QLabel *>(QStringLiteral("LabelResult"))->text();
        return int(QDialog::Accepted);
    });
    action->trigger();
    QVERIFY(seen.contains(QStringLiteral("55")));
    QCOMPARE(TModalSeam::Dialogs(), QStringList{QStringLiteral("TStudyPlanDlg")});
}

QTEST_MAIN(TestStudyPlanDlg)
#include "StudyPlanDlgTest.moc"
