#include "ICCTestMainUnit.h"

#include "WindowTexts.h"

#include "ICCDetails.h"
#include "ICCDetailsView.h"
#include "ICCStatistics.h"
#include "OnDemandLibrary.h"
#include "QV_ICCCalculationUnit.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <new>

void TFormMain::CreateDetailsTab()
{
    TabSheetDetails = new TICCDetailsView(TabResults);
    TabSheetDetails->setObjectName(QStringLiteral("TabSheetDetails"));
    TabResults->addTab(TabSheetDetails, QStringLiteral("Details"));

    PopupMenuDetails = new QMenu(this);
    PopupMenuDetails->setObjectName(QStringLiteral("PopupMenuDetails"));
    PopupMenuDetails->addAction(ActCopyDetailsToClipboard);
    TabSheetDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabSheetDetails, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenuDetails->popup(TabSheetDetails->mapToGlobal(at));
    });

    connect(TabSheetDetails, &TICCDetailsView::ConfidenceChanged, this, [this] {
        // Without details there is no report either, and nothing to recompute.
        if (TabSheetDetails->HasDetails())
            RunGuarded([this] { RefreshDetails(); });
    });
}

void TFormMain::ApplyDetailsLanguage(bool german)
{
    const auto pick = [german](const char16_t *english, const char16_t *deutsch) {
        return QString::fromUtf16(german ? deutsch : english);
    };
    TabResults->setTabText(TabResults->indexOf(MemoMes), pick(u"Results", u"Ergebnisse"));
    TabResults->setTabText(TabResults->indexOf(TabSheetDetails), pick(u"Details", u"Details"));
    TabSheetDetails->SetConfidenceCaption(pick(u"Confidence level:", u"Konfidenzniveau:"));
    ActCopyDetailsToClipboard->setText(
        CaptionText(TCaption::cp_CopyDetailsToClipboard, german ? deutschLang : defaultLang));
    ApplyAgreementLanguage(german);
    ApplyReportLanguage(german);
    ApplyItemsLanguage(german);
}

void TFormMain::RefreshDetails()
{
    // The report is on screen by now; a failure here must not take it away in a message box.
    try {
        FAnalysis = ComputeICCAnalysis(*FICCCalculation, TabSheetDetails->Confidence());
        TabSheetDetails->ShowDetails(
            BuildICCDetails(*FAnalysis, SettingsLanguage(), WindowNumberFormat()));
        RefreshReportViews();
    } catch (const std::bad_alloc &) {
        TabSheetDetails->ShowMessage(
            SettingsLanguage() == deutschLang
                ? QString::fromUtf16(u"F\u00fcr die Details reicht der Speicher nicht.")
                : QStringLiteral("There is not enough memory for the details."));
    } catch (const std::exception &error) {
        TabSheetDetails->ShowMessage(
            QString::fromStdString(ErrorMessage(error, SettingsLanguage())));
    }
    ActCopyDetailsToClipboard->setEnabled(TabSheetDetails->HasDetails());
}

void TFormMain::ClearDetails()
{
    TabSheetDetails->Clear();
    ActCopyDetailsToClipboard->setEnabled(false);
    ClearAgreement();
    FAnalysis.reset();
    ClearReportViews();
}

void TFormMain::ActCopyDetailsToClipboardExecute()
{
    if (TabSheetDetails->HasDetails())
        PutOnClipboard(QString::fromStdString(DetailsAsTabText(TabSheetDetails->Table())));
}
