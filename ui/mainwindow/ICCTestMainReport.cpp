/*
 * Builds the Plots and Methods result tabs and the commands that copy, export and print a report
 * of the current analysis. Each report form draws on ReportInput, which gathers the document's
 * table, results, form choice and, where it can be computed, the agreement. MethodsParagraph,
 * BuildReportHtml and BuildReportMarkdown turn that input into text, while PaintReport paints it
 * for printers and PDF. Each public entry point first checks that an analysis exists. The
 * measurement-error checkbox is persisted in the settings store, and toggling it rebuilds the
 * views.
 */
#include "ICCTestMainUnit.h"

#include "FormGuideDlg.h"
#include "ICCDetailsView.h"
#include "ICCPlotsView.h"
#include "ICCReportDocument.h"
#include "ModalSeam.h"
#include "QV_ICCCalculationUnit.h"
#include "ReportPrinter.h"
#include "SettingsStore.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Plots in an HTML report, in CSS pixels; they scale down with the page.
constexpr QSize ReportPlotSize(760, 430);

// Output format for an exported report, chosen from the file name's suffix.
enum class TReportKind
{
    rk_Html,
    rk_Pdf,
    rk_Markdown
};

// The suffix is compared in lower case, and anything unknown falls back to HTML: "Results.MD"
// gives Markdown, "results.txt" or a name with no suffix gives HTML.
TReportKind ReportKindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"pdf")
        return TReportKind::rk_Pdf;
    if (suffix == u"md" || suffix == u"markdown")
        return TReportKind::rk_Markdown;
    return TReportKind::rk_Html;
}

// Whether the methods paragraph reports the measurement error too.
const QString MeasurementErrorKey = QStringLiteral("Report/MeasurementError");

// Writes through QSaveFile, so the target is replaced only when every byte was written and the
// commit succeeded; on any failure the old file stays and false is returned.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

// Runs inside CreateClientArea, so the menus, ActSettings and the N1 separator from CreateMenus
// must already exist. TabSheetDetails must exist too, and CreateDetailsTab makes it before this
// call.
void TFormMain::CreateReportTabs()
{
    ActFormGuide = NewAction("ActFormGuide", Text(defaultLang, "Form guide..."),
                             &TFormMain::ActFormGuideExecute);
    ActCopyMethods = NewAction("ActCopyMethods", Text(defaultLang, "Copy methods paragraph"),
                               &TFormMain::ActCopyMethodsExecute);
    ActExportReport = NewAction("ActExportReport", Text(defaultLang, "Export report..."),
                                &TFormMain::ActExportReportExecute);
    ActPrint = NewAction("ActPrint", Text(defaultLang, "Print..."), &TFormMain::ActPrintExecute);
    ActPrint->setShortcut(QKeySequence::Print);
    // Both go before Settings, followed by the separator N5, so the File menu reads: open, recent,
    // save, save as, N6, export, print, N5, settings, N4, close.
    MnuFile->insertAction(ActSettings, ActExportReport);
    MnuFile->insertAction(ActSettings, ActPrint);
    MnuFile->insertSeparator(ActSettings)->setObjectName(QStringLiteral("N5"));
    // Beside the other copy commands, above the Test submenu, which stays last.
    QAction *testSeparator = MnuData->findChild<QAction *>(QStringLiteral("N1"));
    // If no N1 separator is found, insertAction with a null position appends at the end of the
    // Data menu.
    MnuData->insertAction(testSeparator, ActCopyMethods);
    MnuData->insertAction(testSeparator, ActFormGuide);

    TabSheetPlots = new TICCPlotsView(TabResults);
    TabSheetPlots->setObjectName(QStringLiteral("TabSheetPlots"));
    TabResults->addTab(TabSheetPlots, Text(defaultLang, "Plots"));

    TabSheetMethods = new QWidget(TabResults);
    TabSheetMethods->setObjectName(QStringLiteral("TabSheetMethods"));
    LabelFormChoice = new QLabel(TabSheetMethods);
    LabelFormChoice->setObjectName(QStringLiteral("LabelFormChoice"));
    LabelFormChoice->setWordWrap(true);
    ButtonFormGuide = new QPushButton(TabSheetMethods);
    ButtonFormGuide->setObjectName(QStringLiteral("ButtonFormGuide"));
    MemoMethods = new QPlainTextEdit(TabSheetMethods);
    MemoMethods->setObjectName(QStringLiteral("MemoMethods"));
    MemoMethods->setReadOnly(true);
    ButtonCopyMethods = new QPushButton(TabSheetMethods);
    ButtonCopyMethods->setObjectName(QStringLiteral("ButtonCopyMethods"));
    CheckMeasurementError = new QCheckBox(TabSheetMethods);
    CheckMeasurementError->setObjectName(QStringLiteral("CheckMeasurementError"));
    // Starts from the stored setting, off when none is stored.
    CheckMeasurementError->setChecked(
        TSettingsStore::Instance().Settings().value(MeasurementErrorKey, false).toBool());
    auto *top = new QHBoxLayout;
    top->addWidget(LabelFormChoice, 1);
    top->addWidget(ButtonFormGuide);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckMeasurementError);
    bottom->addStretch(1);
    bottom->addWidget(ButtonCopyMethods);
    auto *layout = new QVBoxLayout(TabSheetMethods);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(MemoMethods, 1);
    layout->addLayout(bottom);
    TabResults->addTab(TabSheetMethods, Text(defaultLang, "Methods"));
    connect(ButtonFormGuide, &QPushButton::clicked, ActFormGuide, &QAction::trigger);
    connect(ButtonCopyMethods, &QPushButton::clicked, ActCopyMethods, &QAction::trigger);
    // Each toggle is stored at once and rebuilds the paragraph and plots, so the choice survives a
    // restart.
    connect(CheckMeasurementError, &QCheckBox::toggled, this, [this](bool checked) {
        TSettingsStore::Instance().Settings().setValue(MeasurementErrorKey, checked);
        RefreshReportViews();
    });

    // The form choice comes from the stored guide answers. This runs before ConnectDocument, so
    // any signal it raises reaches no slot yet, and the emphasised row is therefore set by hand on
    // the next line.
    FDocument->SetFormChoice(GuideFormChoice(ReadFormGuideAnswers()));
    TabSheetDetails->SetEmphasisedRow(ICCFormName(FDocument->FormChoice().Form));
    // The report commands start disabled until a computed analysis exists.
    ClearReportViews();
}

void TFormMain::ApplyReportLanguage(TSelectedLang language)
{
    TabResults->setTabText(TabResults->indexOf(TabSheetPlots), Text(language, "Plots"));
    TabResults->setTabText(TabResults->indexOf(TabSheetMethods), Text(language, "Methods"));
    ActFormGuide->setText(Text(language, "Form guide..."));
    ActCopyMethods->setText(Text(language, "Copy methods paragraph"));
    ActExportReport->setText(Text(language, "Export report..."));
    ActPrint->setText(Text(language, "Print..."));
    ButtonFormGuide->setText(ActFormGuide->text());
    ButtonCopyMethods->setText(Text(language, "Copy"));
    CheckMeasurementError->setText(Text(language, "With the measurement error (SEM, MDC95)"));
    // The form name is Latin-1 text from the engine, and the description follows the language.
    // This is rebuilt on every language or form-choice change.
    LabelFormChoice->setText(
        Text(language, "Form: <b>%1</b> \u2013 %2")
            .arg(QString::fromLatin1(ICCFormName(FDocument->FormChoice().Form)),
                 FormChoiceText(FDocument->FormChoice(), language)));
    TabSheetPlots->ApplyLanguage(language);
}

// Both branches keep the copy, export and print commands and the copy button enabled exactly when
// an analysis exists.
void TFormMain::RefreshReportViews()
{
    const std::optional<TICCAnalysis> &analysis = FDocument->Results().Analysis;
    if (!analysis) {
        ClearReportViews();
        return;
    }
    const TSelectedLang language = SettingsLanguage();
    MemoMethods->setPlainText(MethodsParagraph());
    TabSheetPlots->ShowTable(FDocument->Table(), *analysis, FDocument->FormChoice().Form, language,
                             WindowNumberFormat());
    for (QAction *action : {ActCopyMethods, ActExportReport, ActPrint})
        action->setEnabled(true);
    ButtonCopyMethods->setEnabled(true);
}

void TFormMain::ClearReportViews()
{
    MemoMethods->clear();
    TabSheetPlots->Clear();
    for (QAction *action : {ActCopyMethods, ActExportReport, ActPrint})
        action->setEnabled(false);
    ButtonCopyMethods->setEnabled(false);
}

void TFormMain::SetFormChoice(const TICCFormChoice &choice)
{
    FDocument->SetFormChoice(choice);
}

// Empty when there is no analysis, which also keeps ReportInput from dereferencing an empty
// result.
QString TFormMain::MethodsParagraph() const
{
    if (!FDocument->Results().Analysis)
        return {};
    return QString::fromStdString(ReportParagraph(ReportInput(SettingsLanguage())));
}

void TFormMain::ActFormGuideExecute()
{
    TFormGuideDlg dialog(SettingsLanguage(), this);
    dialog.SetAnswers(ReadFormGuideAnswers());
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted)
        return;
    WriteFormGuideAnswers(dialog.Answers());
    SetFormChoice(dialog.Choice());
}

void TFormMain::ActCopyMethodsExecute()
{
    // An empty paragraph, as given without an analysis, leaves the clipboard untouched.
    if (!MethodsParagraph().isEmpty())
        PutOnClipboard(MethodsParagraph());
}

// The document's table and results; a report travels, so of the file only its name.
TReportInput TFormMain::ReportInput(TSelectedLang language) const
{
    // The input holds pointers into the document and into FReportAgreement. They stay valid only
    // until the table or results change or ReportInput runs again.
    TReportInput input;
    input.MeasurementError = CheckMeasurementError->isChecked();
    if (!FDocument->File().Untitled())
        input.FileName = QFileInfo(FDocument->File().Path).fileName().toStdString();
    input.Calculation = &FDocument->Table();
    // Dereferences the optional analysis, so callers must check that it exists first; each caller
    // in this file does.
    input.Analysis = &*FDocument->Results().Analysis;
    input.Choice = FDocument->FormChoice();
    input.Language = language;
    input.Format = WindowNumberFormat();
    // The agreement at the tab's choices; a population smaller than the codings leaves it out,
    // as the tab itself says.
    FReportAgreement.reset();
    // The reset above runs first, so a failed computation leaves no agreement from an earlier call
    // behind. Only std::invalid_argument is swallowed; any other error reaches the caller's
    // RunGuarded.
    try {
        FReportAgreement = ComputeAgreementStatistics(FDocument->Table(), AgreementOptions());
        input.Agreement = &*FReportAgreement;
    } catch (const std::invalid_argument &) {
    }
    return input;
}

QString TFormMain::ReportHtml(bool withPlots)
{
    TReportInput input = ReportInput(SettingsLanguage());
    // Only the HTML export embeds the plots as SVG at ReportPlotSize. Printing passes false, and
    // PaintReport draws the plot tab's ReportContents itself.
    if (withPlots) {
        for (const auto &[title, svg] : TabSheetPlots->ReportSvgs(ReportPlotSize))
            input.Plots.push_back({title.toStdString(), svg.toStdString()});
    }
    return QString::fromStdString(BuildReportHtml(input));
}

bool TFormMain::ExportReport(const QString &path)
{
    if (!FDocument->Results().Analysis)
        return false;
    // Markdown and HTML return straight from the switch; PDF breaks out to the paged writer below.
    switch (ReportKindOf(path)) {
    case TReportKind::rk_Markdown:
        return WriteFile(
            path, QByteArray::fromStdString(BuildReportMarkdown(ReportInput(SettingsLanguage()))));
    case TReportKind::rk_Html:
        return WriteFile(path, ReportHtml(true).toUtf8());
    case TReportKind::rk_Pdf:
        break;
    }
    // A4 portrait with 18 mm margins, painted through the same path as printing.
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(ReportTitle(SettingsLanguage())));
    writer.setCreator(QStringLiteral("Raterix " RATERIX_VERSION));
    PrintReport(writer);
    // Painting reports no failure, so success is judged by the file having content afterwards.
    return QFileInfo(path).size() > 0;
}

void TFormMain::PrintReport(QPagedPaintDevice &device)
{
    if (FDocument->Results().Analysis)
        PaintReport(device, ReportHtml(false), TabSheetPlots->ReportContents());
}

void TFormMain::ActExportReportExecute()
{
    if (!FDocument->Results().Analysis)
        return;
    const TSelectedLang language = SettingsLanguage();
    QFileDialog dialog(this, Text(language, "Export report"));
    dialog.setObjectName(QStringLiteral("ExportReportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The filters and suffixes are parallel lists. Picking "PDF (*.pdf)" (index 1) makes "pdf" the
    // default suffix, so a typed name "report" is saved as report.pdf and ReportKindOf then
    // selects PDF; an unmatched filter gives index -1 and falls back to html.
    const QStringList filters{QStringLiteral("HTML (*.html)"), QStringLiteral("PDF (*.pdf)"),
                              QStringLiteral("Markdown (*.md)")};
    const QStringList suffixes{QStringLiteral("html"), QStringLiteral("pdf"), QStringLiteral("md")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes.front());
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
        dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes.front()));
    });
    // Cancelling, or accepting with no file, does nothing.
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (!ExportReport(dialog.selectedFiles().front()))
        TModalSeam::ShowMessage(this, Text(language, "The report could not be written."));
}

void TFormMain::ActPrintExecute()
{
    if (!FDocument->Results().Analysis)
        return;
    // The print dialog may change the printer's settings; the report is painted only after it is
    // accepted.
    QPrinter printer;
    printer.setDocName(QString::fromStdString(ReportTitle(SettingsLanguage())));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (TModalSeam::ExecDialog(dialog) == QDialog::Accepted)
        PrintReport(printer);
}
