/*
 * Builds and keeps the Details results tab: it creates the tab with its context menu, rewords it
 * when the language changes, fills it from the document's results and copies them to the
 * clipboard. The confidence level chosen in the view goes back to the document inside RunGuarded.
 * ClearDetails empties the tab along with the agreement and report views.
 */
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
    TabResults->addTab(TabSheetDetails, Text(defaultLang, "Details"));
    TabSheetDetails->SetConfidenceCaption(Text(defaultLang, "Confidence level:"));

    PopupMenuDetails = new QMenu(this);
    PopupMenuDetails->setObjectName(QStringLiteral("PopupMenuDetails"));
    PopupMenuDetails->addAction(ActCopyDetailsToClipboard);
    TabSheetDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    // Popup takes screen positions, so the click point is mapped from the view's own coordinates
    // first.
    connect(TabSheetDetails, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenuDetails->popup(TabSheetDetails->mapToGlobal(at));
    });

    connect(TabSheetDetails, &TICCDetailsView::ConfidenceChanged, this, [this] {
        RunGuarded([this] { FDocument->SetConfidence(TabSheetDetails->Confidence()); });
    });
}

void TFormMain::ApplyDetailsLanguage(TSelectedLang language)
{
    TabResults->setTabText(TabResults->indexOf(MemoMes), Text(language, "Results"));
    TabResults->setTabText(TabResults->indexOf(TabSheetDetails), Text(language, "Details"));
    TabSheetDetails->SetConfidenceCaption(Text(language, "Confidence level:"));
    ActCopyDetailsToClipboard->setText(CaptionText(TCaption::cp_CopyDetailsToClipboard, language));
    ApplyAgreementLanguage(language);
    ApplyReportLanguage(language);
    ApplyItemsLanguage(language);
}

void TFormMain::RefreshDetails()
{
    const TDocumentResults &results = FDocument->Results();
    const TSelectedLang language = SettingsLanguage();
    // An analysis comes before a failure. When neither is set, the view keeps what it showed, and
    // the copy action follows whatever the view now holds.
    if (results.Analysis) {
        TabSheetDetails->ShowDetails(
            BuildICCDetails(*results.Analysis, language, WindowNumberFormat()));
        RefreshReportViews();
    } else if (results.Failure) {
        TabSheetDetails->ShowMessage(FailureText(*results.Failure));
    }
    ActCopyDetailsToClipboard->setEnabled(TabSheetDetails->HasDetails());
}

void TFormMain::ClearDetails()
{
    TabSheetDetails->Clear();
    ActCopyDetailsToClipboard->setEnabled(false);
    ClearAgreement();
    ClearReportViews();
}

void TFormMain::ActCopyDetailsToClipboardExecute()
{
    // The details are rebuilt from the analysis rather than read from the view, in the current
    // language and number format.
    if (FDocument->Results().Analysis)
        PutOnClipboard(QString::fromStdString(DetailsAsTabText(BuildICCDetails(
            *FDocument->Results().Analysis, SettingsLanguage(), WindowNumberFormat()))));
}
