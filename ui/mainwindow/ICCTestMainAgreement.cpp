#include "ICCTestMainUnit.h"

#include "AgreementDetails.h"
#include "AgreementStatistics.h"
#include "ICCDetailsView.h"
#include "QV_ICCCalculationUnit.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>

#include <new>
#include <utility>

// The agreement beside the details: computed only when its tab is shown, so that a table of
// millions of scores costs nothing more until someone asks for it.
void TFormMain::CreateAgreementTab()
{
    TabSheetAgreement = new TICCDetailsView(TabResults);
    TabSheetAgreement->setObjectName(QStringLiteral("TabSheetAgreement"));
    // Names of its own, so that the details' controls stay the only ones of theirs.
    const std::pair<const char *, QString> names[] = {
        {"LabelConfidence", QStringLiteral("LabelAgreementConfidence")},
        {"SpinEditConfidence", QStringLiteral("SpinEditAgreementConfidence")},
        {"ScrollBoxDetails", QStringLiteral("ScrollBoxAgreement")}};
    for (const auto &[name, rename] : names)
        TabSheetAgreement->findChild<QWidget *>(QLatin1String(name))->setObjectName(rename);
    TabResults->addTab(TabSheetAgreement, QStringLiteral("Agreement"));

    PopupMenuAgreement = new QMenu(this);
    PopupMenuAgreement->setObjectName(QStringLiteral("PopupMenuAgreement"));
    PopupMenuAgreement->addAction(ActCopyAgreementToClipboard);
    TabSheetAgreement->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabSheetAgreement, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) {
                PopupMenuAgreement->popup(TabSheetAgreement->mapToGlobal(at));
            });

    connect(TabResults, &QTabWidget::currentChanged, this,
            [this] { RunGuarded([this] { RefreshAgreementIfShown(); }); });
    connect(this, &TFormMain::ResultsShown, this, [this] {
        FAgreementState = TAgreementState::as_Stale;
        RunGuarded([this] { RefreshAgreementIfShown(); });
    });
    // One level for the details and the agreement, set in either tab.
    connect(TabSheetAgreement, &TICCDetailsView::ConfidenceChanged, this,
            [this] { TabSheetDetails->SetConfidence(TabSheetAgreement->Confidence()); });
    connect(TabSheetDetails, &TICCDetailsView::ConfidenceChanged, this, [this] {
        const QSignalBlocker blocker(TabSheetAgreement);
        TabSheetAgreement->SetConfidence(TabSheetDetails->Confidence());
        if (FAgreementState == TAgreementState::as_Shown)
            FAgreementState = TAgreementState::as_Stale;
        RunGuarded([this] { RefreshAgreementIfShown(); });
    });
}

void TFormMain::ApplyAgreementLanguage(bool german)
{
    TabResults->setTabText(TabResults->indexOf(TabSheetAgreement),
                           Pick(german, u"Agreement", u"\u00dcbereinstimmung"));
    TabSheetAgreement->SetConfidenceCaption(
        Pick(german, u"Confidence level:", u"Konfidenzniveau:"));
    ActCopyAgreementToClipboard->setText(Pick(german, u"Copy agreement to clipboard",
                                              u"\u00dcbereinstimmung in Zwischenablage kopieren"));
}

void TFormMain::RefreshAgreementIfShown()
{
    if (TabResults->currentWidget() != TabSheetAgreement ||
        FAgreementState != TAgreementState::as_Stale)
        return;
    // Shown before computing, so that a failure is not retried on every change of tab.
    FAgreementState = TAgreementState::as_Shown;
    TAgreementOptions options;
    options.Confidence = TabSheetAgreement->Confidence();
    try {
        TabSheetAgreement->ShowDetails(
            BuildAgreementDetails(ComputeAgreementStatistics(FDocument->Table(), options),
                                  SettingsLanguage(), WindowNumberFormat()));
    } catch (const std::bad_alloc &) {
        TabSheetAgreement->ShowMessage(SettingsLanguage() == deutschLang
                                           ? QStringLiteral("F\u00fcr die \u00dcbereinstimmung "
                                                            "reicht der Speicher nicht.")
                                           : QStringLiteral("There is not enough memory for the "
                                                            "agreement."));
    }
    ActCopyAgreementToClipboard->setEnabled(TabSheetAgreement->HasDetails());
}

void TFormMain::ClearAgreement()
{
    FAgreementState = TAgreementState::as_None;
    TabSheetAgreement->Clear();
    ActCopyAgreementToClipboard->setEnabled(false);
}

void TFormMain::ActCopyAgreementToClipboardExecute()
{
    if (TabSheetAgreement->HasDetails())
        PutOnClipboard(QString::fromStdString(DetailsAsTabText(TabSheetAgreement->Table())));
}
