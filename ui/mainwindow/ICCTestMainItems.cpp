/*
 * Supports tables with several items: an item selector above the grid, an Items results tab hidden
 * until needed, and copying or exporting the results per item. ShowItemSelector matches both to
 * the document's item set. SelectItem switches items after taking in text still pending in the
 * grid. Item results are shown when the document holds them for the current language, and
 * otherwise are computed only while the Items tab is on screen. RefreshItems folds repeated
 * requests into one deferred ShowItemResults through FItemsRefreshQueued.
 */
#include "ICCTestMainUnit.h"

#include "CrossedReml.h"
#include "FileInput.h"
#include "ICCDetailsView.h"
#include "ItemSet.h"
#include "ItemSources.h"
#include "ItemsView.h"
#include "ModalSeam.h"
#include "NoticeBar.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingGridView.h"
#include "RatingTableModel.h"
#include "WindowTexts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

void TFormMain::CreateItemSelector(QVBoxLayout &layout)
{
    PanelItems = new QWidget(this);
    PanelItems->setObjectName(QStringLiteral("PanelItems"));
    auto *row = new QHBoxLayout(PanelItems);
    row->setContentsMargins(6, 3, 6, 3);
    LabelItems = new QLabel(PanelItems);
    LabelItems->setObjectName(QStringLiteral("LabelItems"));
    ComboItems = new QComboBox(PanelItems);
    ComboItems->setObjectName(QStringLiteral("ComboItems"));
    ComboItems->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LabelItems->setBuddy(ComboItems);
    row->addWidget(LabelItems);
    row->addWidget(ComboItems);
    row->addStretch(1);
    layout.addWidget(PanelItems);
    PanelItems->hide();
    // QComboBox emits activated only for user choices, not for setCurrentIndex, so syncing the
    // combo does not switch items.
    connect(ComboItems, &QComboBox::activated, this, &TFormMain::SelectItem);
}

void TFormMain::CreateItemsTab()
{
    TabSheetItems = new TItemsView(TabResults);
    TabSheetItems->setObjectName(QStringLiteral("TabSheetItems"));
    TabResults->addTab(TabSheetItems, Text(defaultLang, "Items"));
    // The tab stays hidden until a table with items is shown.
    TabResults->setTabVisible(TabResults->indexOf(TabSheetItems), false);
    connect(TabSheetItems, &TItemsView::CopyRequested, this,
            [this] { RunGuarded([this] { ActCopyItemsExecute(); }); });
    connect(TabSheetItems, &TItemsView::ExportRequested, this,
            [this] { RunGuarded([this] { ActExportItemsExecute(); }); });
    // Refreshing when the tab changes lets a postponed computation start once the Items tab is
    // opened.
    connect(TabResults, &QTabWidget::currentChanged, this, [this] { RefreshItems(); });
    connect(FDocument, &TRatingDocument::ItemResultsChanged, this, [this] { RefreshItems(); });
}

void TFormMain::ApplyItemsLanguage(TSelectedLang language)
{
    LabelItems->setText(Text(language, "&Item:"));
    TabResults->setTabText(TabResults->indexOf(TabSheetItems), Text(language, "Items"));
    TabSheetItems->SetLanguage(language);
    // The reasons an item has no ICC are worded in the language in force.
    RefreshItems();
}

void TFormMain::ShowItemSelector()
{
    const TItemSet *items = FDocument->Items();
    const QSignalBlocker blocker(ComboItems);
    ComboItems->clear();
    PanelItems->setVisible(items != nullptr);
    TabResults->setTabVisible(TabResults->indexOf(TabSheetItems), items != nullptr);
    // Without items, the selector and the tab are hidden and the tab is emptied.
    if (items == nullptr) {
        TabSheetItems->Clear();
        return;
    }
    for (int i = 0; i < items->Count(); ++i)
        ComboItems->addItem(items->Name(i));
    ComboItems->setCurrentIndex(items->Current());
    RefreshItems();
}

void TFormMain::SelectItem(int index)
{
    if (!HasItems())
        return;
    RunGuarded([this, index] {
        // Choosing the current item or an index out of range changes nothing.
        if (index == FDocument->Items()->Current() || index < 0 ||
            index >= FDocument->Items()->Count())
            return;
        // Text still in the grid belongs to the item it was typed into.
        StringGridData->CommitOpenEditor();
        if (FGridModel->ShowsTableOf(FDocument->Table()) && !FGridModel->PendingCells().empty())
            UseValuesFromTable();
        FDocument->SelectItem(index);
    });
    // A switch dropped while a calculation runs leaves the selector where the table is.
    ComboItems->setCurrentIndex(FDocument->Items()->Current());
}

bool TFormMain::ItemsComputing() const
{
    // A refresh that is queued but has not run yet counts as computing, as does a computation in
    // the document.
    return FItemsRefreshQueued || FDocument->ItemResultsComputing();
}

void TFormMain::RefreshItems()
{
    if (!HasItems() || FItemsRefreshQueued)
        return;
    // Several steps of one command compute the items once.
    FItemsRefreshQueued = true;
    // A zero-time timer runs after the current event, so several calls in one command give one
    // ShowItemResults. The flag is cleared first so that calls made during it can queue again.
    QTimer::singleShot(0, this, [this] {
        FItemsRefreshQueued = false;
        ShowItemResults();
    });
}

void TFormMain::ShowItemResults()
{
    const TItemSet *items = FDocument->Items();
    if (items == nullptr)
        return;
    // A null pointer means the document holds no results for this language.
    if (const std::vector<TItemResult> *results = FDocument->ItemResults(SettingsLanguage())) {
        TabSheetItems->ShowItems(items->Names(), *results, FDocument->FormChoice().Form,
                                 WindowNumberFormat());
        return;
    }
    // Figures no longer true are not shown, nor copied.
    TabSheetItems->Clear();
    // Computed while the tab is shown: a change elsewhere costs nothing.
    if (TabResults->currentWidget() != TabSheetItems)
        return;
    const TSelectedLang language = SettingsLanguage();
    TabSheetItems->ShowMessage(Text(language, "Computing the items..."));
    // While the document computes for this language, the view shows a waiting message.
    FDocument->ComputeItemResults(language);
}

void TFormMain::ActCopyItemsExecute()
{
    const std::vector<TItemResult> *results = FDocument->ItemResults(SettingsLanguage());
    // Nothing is copied without current results. Columns are separated by tabs and follow the
    // chosen form.
    if (!HasItems() || results == nullptr)
        return;
    PutOnClipboard(QString::fromStdString(ItemsDelimitedText(FDocument->Items()->Names(), *results,
                                                             '\t', FDocument->FormChoice().Form)));
}

bool TFormMain::ExportItems(const QString &path)
{
    const TSelectedLang language = SettingsLanguage();
    const std::vector<TItemResult> *results = FDocument->ItemResults(language);
    if (!HasItems() || results == nullptr)
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    const std::string text = ItemsDelimitedText(FDocument->Items()->Names(), *results, ',',
                                                FDocument->FormChoice().Form);
    // A short write counts as a failure, as do open and commit errors. The message names the path
    // and Qt's error string.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        TModalSeam::ShowMessage(
            this, (Text(language, "%1 could not be written: %2")).arg(path, file.errorString()));
        return false;
    }
    return true;
}

void TFormMain::ActExportItemsExecute()
{
    const TSelectedLang language = SettingsLanguage();
    QFileDialog dialog(this, Text(language, "Export the items as CSV"));
    dialog.setObjectName(QStringLiteral("ExportItemsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setNameFilter(FileFilter(Text(language, "CSV file"), "*.csv"));
    // A cancelled dialog, or one with no file selected, exports nothing.
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ExportItems(dialog.selectedFiles().constFirst());
}
