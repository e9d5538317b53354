// The window in the pseudo language, which brackets every text of the catalogue: whatever it
// shows unbracketed, beyond the data it shows, bypassed the catalogue and stays English for a
// translator's language too.
#include "Catalogue.h"
#include "ICCPlotsView.h"
#include "MainWindowFixture.h"
#include "NoticeBar.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

namespace {

const QString Fixtures = QStringLiteral(RATERIX_FIXTURES);
// The company's and the program's names: the same in every language.
const QString ProgramCaption = QStringLiteral("Quenvar International GmbH  -  Raterix");

// Rater names in the first line, coding names in the first column: the notice and its answers.
const QStringList RaterNames{"Anna", "Ben", "Cleo"};
const QString NamedTable =
    QStringLiteral("\t") + RaterNames.join(u'\t') +
    QStringLiteral(
        "\r\nc1\t1\t2\t3\r\nc2\t2\t2\t4\r\nc3\t3\t5\t6\r\nc4\t4\t4\t4\r\nc5\t5\t6\t5\r\n");

// The text outside the brackets, nested ones included.
QString Unbracketed(const QString &text)
{
    QString outside;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'[') {
            ++depth;
        } else if (c == u']' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            outside += c;
        }
    }
    return outside;
}

// Numbers, signs and punctuation may stand outside; a word may not.
bool FromCatalogue(const QString &text)
{
    const QString outside = Unbracketed(text);
    return std::none_of(outside.begin(), outside.end(), [](QChar c) { return c.isLetter(); });
}

// Collects every text shown outside the catalogue, with where it was shown.
class TCoverage
{
public:
    void Check(const QObject &where, const QString &text)
    {
        if (!text.isEmpty() && !FromCatalogue(text) && !RaterNames.contains(text) &&
            !Symbols.contains(text))
            FOutside << where.objectName() + QStringLiteral(" (") +
                            QString::fromLatin1(where.metaObject()->className()) +
                            QStringLiteral("): ") + text;
    }

    void CheckWindow(QWidget &window)
    {
        if (window.windowTitle() != ProgramCaption &&
            !window.windowTitle().endsWith(ProgramCaption))
            Check(window, window.windowTitle());
        for (QWidget *widget : window.findChildren<QWidget *>()) {
            if (widget->isVisibleTo(&window) && !Data(*widget))
                CheckWidget(*widget);
        }
        for (const QMenu *menu : window.findChildren<QMenu *>())
            Check(*menu, menu->title());
        for (const QAction *action : window.findChildren<QAction *>()) {
            // The recent files are the user's paths.
            if (action->objectName().startsWith(QStringLiteral("ActOpenRecent")))
                continue;
            Check(*action, action->text());
            Check(*action, action->toolTip());
        }
    }

    void CheckFileDialog(const QFileDialog &dialog)
    {
        Check(dialog, dialog.windowTitle());
        for (const QString &filter : dialog.nameFilters()) {
            const QRegularExpressionMatch described = Described.match(filter);
            QVERIFY2(described.hasMatch(), qPrintable(filter));
            if (!FormatNames.contains(described.captured(1)))
                Check(dialog, described.captured(1));
        }
    }

    QStringList Outside() const { return FOutside; }

private:
    // Widgets that show the user's data or names only: the grid and the preview of a file (its
    // raters' and codings' names), the items of a file, the web address, the product's name.
    static bool Data(const QWidget &widget)
    {
        static const QStringList names{"StringGridData", "TablePreview", "ComboItems",
                                       "ComboSheet",     "LabelWeblink", "LabelFreeProductName"};
        return names.contains(widget.objectName()) ||
               (widget.parentWidget() && Data(*widget.parentWidget()));
    }

    // A filter reads "description (patterns)", as the file dialog parses it; the patterns are
    // no text.
    static inline const QRegularExpression Described{QStringLiteral("^(.*) \\(([^()]*)\\)$")};
    // Statistical symbols in the details' column headers, written alike in every language.
    static inline const QStringList Symbols{"F", "df", "df1", "df2", "p", "z", "chi\u00b2", "SE"};
    // The names of file formats, the same in every language.
    static inline const QStringList FormatNames{"HTML", "PDF", "Markdown", "SVG", "PNG"};

    // Each language keeps its own name on its settings button.
    static bool LanguageName(const QString &text)
    {
        return std::any_of(Languages().begin(), Languages().end(), [&](const TLanguageInfo &info) {
            return text == QString::fromUtf8(info.Name);
        });
    }

    void CheckWidget(const QWidget &widget)
    {
        Check(widget, widget.toolTip());
        if (const auto *label = qobject_cast<const QLabel *>(&widget)) {
            Check(widget, label->text());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(&widget)) {
            if (!LanguageName(button->text()))
                Check(widget, button->text());
        } else if (const auto *group = qobject_cast<const QGroupBox *>(&widget)) {
            Check(widget, group->title());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(&widget)) {
            CheckCombo(*combo);
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(&widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i)) {
                    Check(widget, tabs->tabText(i));
                    Check(widget, tabs->tabToolTip(i));
                }
            }
        } else if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(&widget)) {
            Check(widget, spin->specialValueText());
        } else if (const auto *table = qobject_cast<const QTableView *>(&widget)) {
            CheckHeaders(*table);
        }
    }

    void CheckCombo(const QComboBox &combo)
    {
        // A long file's columns are offered under their own headers; only the first choice,
        // the automatic one or none, is the program's.
        const bool columns = combo.objectName().endsWith(QStringLiteral("Column"));
        for (int i = 0; i < (columns ? std::min(combo.count(), 1) : combo.count()); ++i)
            Check(combo, combo.itemText(i));
    }

    void CheckHeaders(const QTableView &table)
    {
        const QAbstractItemModel *model = table.model();
        if (model == nullptr)
            return;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!table.isColumnHidden(c) && !table.horizontalHeader()->isHidden())
                Check(table, model->headerData(c, Qt::Horizontal).toString());
        }
    }

    QStringList FOutside;
};

QTabWidget *Tabs(const TMainWindowFixture &f)
{
    return f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
}

// Visits every tab the window shows, and every plot of the Plots tab.
void CheckEveryTab(TCoverage &coverage, TMainWindowFixture &f)
{
    QTabWidget *tabs = Tabs(f);
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        QTRY_VERIFY(!f.Form->ItemsComputing());
        QCoreApplication::processEvents();
        coverage.CheckWindow(*f.Form);
    }
    auto *kind = f.Form->findChild<QComboBox *>(QStringLiteral("ComboPlotKind"));
    auto *canvas = f.Form->findChild<TICCPlotCanvas *>(QStringLiteral("PlotCanvas"));
    tabs->setCurrentWidget(f.Form->findChild<QWidget *>(QStringLiteral("TabSheetPlots")));
    for (int i = 0; i < kind->count(); ++i) {
        kind->setCurrentIndex(i);
        coverage.CheckWindow(*f.Form);
        coverage.Check(*canvas, PlotTitle(canvas->Content()));
        // Painted, so that every text of the plot is looked up.
        QVERIFY(!canvas->grab().isNull());
        QVERIFY(!canvas->Hits().empty());
    }
}

// Looks at the dialog, then closes it as Cancel would.
TModalSeam::TAnswer Inspect(TCoverage &coverage)
{
    return [&coverage](QDialog &dialog) {
        QCoreApplication::processEvents();
        if (auto *files = qobject_cast<QFileDialog *>(&dialog))
            coverage.CheckFileDialog(*files);
        else
            coverage.CheckWindow(dialog);
        dialog.done(QDialog::Rejected);
        return int(QDialog::Rejected);
    };
}

// Lists each text on its own line, since a failure's message is cut short.
void VerifyNothingOutside(const TCoverage &coverage)
{
    const QStringList outside = coverage.Outside();
    for (const QString &text : outside)
        qWarning().noquote() << "shown outside the catalogue:" << text;
    QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("%1 texts").arg(outside.size())));
}

} // namespace

class TestCatalogueCoverage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theCheckFindsEnglish();
    void mainWindowAndItsTabs();
    void dialogsOfTheCommands();
    void importDialogAndItems();
    void messagesAndNotices();
    // Last: every text looked up in the runs above is in the catalogue.
    void noTextIsMissingFromTheCatalogue();

private:
    std::unique_ptr<TMainWindowFixture> F;
};

void TestCatalogueCoverage::init()
{
    F = std::make_unique<TMainWindowFixture>();
    TSettingsStore::Instance().SetLanguage(pseudoLang);
    F->Form->ApplyLanguage();
    // The dialogs that outlive a change of language hear of it from the event loop.
    QCoreApplication::processEvents();
}

void TestCatalogueCoverage::cleanup()
{
    F.reset();
    TSettingsStore::Instance().SetLanguage(defaultLang);
}

void TestCatalogueCoverage::theCheckFindsEnglish()
{
    QVERIFY(FromCatalogue(QStringLiteral("[&Undo] [Paste]")));
    QVERIFY(FromCatalogue(QStringLiteral("[Form: <b>ICC(A,1)</b> \u2013 [consistency]] 95.0%")));
    QVERIFY(!FromCatalogue(QStringLiteral("Results")));
    QVERIFY(!FromCatalogue(QStringLiteral("[Rater] 1 of 2")));
    QCOMPARE(Tabs(*F)->tabText(0), QStringLiteral("[Results]"));
}

void TestCatalogueCoverage::mainWindowAndItsTabs()
{
    TMainWindowFixture &f = *F;
    TCoverage coverage;
    coverage.CheckWindow(*f.Form);
    f.Paste(NamedTable);
    QVERIFY(!f.Form->NoticeBar().Text().isEmpty());
    QVERIFY(f.Form->ReportShown());
    CheckEveryTab(coverage, f);
    // The settings dialog follows the language the window applied.
    coverage.CheckWindow(*f.Settings);
    VerifyNothingOutside(coverage);
}

void TestCatalogueCoverage::dialogsOfTheCommands()
{
    TMainWindowFixture &f = *F;
    TCoverage coverage;
    f.Paste(NamedTable);
    TModalSeam::ClearRecords();
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Action("ActFormGuide")->trigger();
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Action("ActPlanStudy")->trigger();
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Action("ActSettings")->trigger();
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Action("ActAbout")->trigger();
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Action("ActExportReport")->trigger();
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Action("ActSaveFileAs")->trigger();
    // A changed table asks first; Discard leads on to the next dialog.
    TModalSeam::SetNextAnswer([&coverage](QDialog &dialog) {
        coverage.CheckWindow(dialog);
        return int(QMessageBox::Discard);
    });
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Action("ActCreateIndividualTable")->trigger();
    TModalSeam::SetNextAnswer(int(QMessageBox::Discard));
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Action("ActOpenFile")->trigger();
    QCOMPARE(TModalSeam::Dialogs(),
             (QStringList{"TFormGuideDlg", "TStudyPlanDlg", "TSettingsDlg", "TQVInfoForm",
                          "QFileDialog", "QFileDialog", "QMessageBox", "TFormCreateTable",
                          "QMessageBox", "QFileDialog"}));
    QCOMPARE(TModalSeam::UnansweredDialogs(), 0);
    VerifyNothingOutside(coverage);
}

void TestCatalogueCoverage::importDialogAndItems()
{
    TMainWindowFixture &f = *F;
    TCoverage coverage;
    TModalSeam::SetNextAnswer([](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(Fixtures + QStringLiteral("/items3.csv"));
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    TModalSeam::SetNextAnswer([&coverage](QDialog &dialog) {
        coverage.CheckWindow(dialog);
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    f.Action("ActOpenFile")->trigger();
    QVERIFY(f.Form->HasItems());
    CheckEveryTab(coverage, f);
    TModalSeam::SetNextAnswer(Inspect(coverage));
    f.Form->ActExportItemsExecute();
    QCOMPARE(TModalSeam::Dialogs().size(), 3);
    VerifyNothingOutside(coverage);
}

void TestCatalogueCoverage::messagesAndNotices()
{
    TMainWindowFixture &f = *F;
    TCoverage coverage;
    f.Paste(QStringLiteral("no scores here"));
    coverage.Check(f.Form->NoticeBar(), f.Form->NoticeBar().Text());
    f.Paste(QStringLiteral("1\t2\r\n3\t4\r\n5\t7\r\n"));
    f.Grid->model()->setData(f.Cell(1, 1), QStringLiteral("1e400"));
    f.Action("ActCalculate")->trigger();
    f.Grid->model()->setData(f.Cell(1, 1), QStringLiteral("many"));
    f.Action("ActCalculate")->trigger();
    coverage.Check(f.Form->NoticeBar(), f.Form->NoticeBar().Text());
    QCOMPARE(TModalSeam::Messages().size(), 1);
    for (const QString &message : TModalSeam::Messages())
        coverage.Check(*f.Form, message);
    coverage.CheckWindow(*f.Form);
    VerifyNothingOutside(coverage);
}

void TestCatalogueCoverage::noTextIsMissingFromTheCatalogue()
{
    QStringList missing;
    for (const std::string &text : MissingTexts())
        missing << QString::fromStdString(text);
    for (const QString &text : missing)
        qWarning().noquote() << "not in the catalogue:" << text;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts").arg(missing.size())));
}

QTEST_MAIN(TestCatalogueCoverage)
#include "CatalogueCoverageTest.moc"
