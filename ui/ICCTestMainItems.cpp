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
    connect(ComboItems, &QComboBox::activated, this, &TFormMain::SelectItem);
}

void TFormMain::CreateItemsTab()
{
    TabSheetItems = new TItemsView(TabResults);
    TabSheetItems->setObjectName(QStringLiteral("TabSheetItems"));
    TabResults->addTab(TabSheetItems, QStringLiteral("Items"));
    TabResults->setTabVisible(TabResults->indexOf(TabSheetItems), false);
    FItemsRunner = new TItemsRunner(this);
    connect(FItemsRunner, &TItemsRunner::Finished, this, [this] { ShowItemResults(); });
    connect(TabSheetItems, &TItemsView::CopyRequested, this,
            [this] { RunGuarded([this] { ActCopyItemsExecute(); }); });
    connect(TabSheetItems, &TItemsView::ExportRequested, this,
            [this] { RunGuarded([this] { ActExportItemsExecute(); }); });
    connect(TabResults, &QTabWidget::currentChanged, this, [this] {
        if (TabResults->currentWidget() == TabSheetItems)
            RefreshItems();
    });
    connect(TabSheetDetails, &TICCDetailsView::ConfidenceChanged, this,
            [this] { MarkItemsStale(); });
}

void TFormMain::ApplyItemsLanguage(bool german)
{
    LabelItems->setText(german ? QStringLiteral("&Item:") : QStringLiteral("&Item:"));
    TabResults->setTabText(TabResults->indexOf(TabSheetItems),
                           german ? QStringLiteral("Items") : QStringLiteral("Items"));
    TabSheetItems->SetLanguage(german);
    // The reasons an item has no ICC are worded in the language in force.
    MarkItemsStale();
}

TFormMain::TItemsOpen TFormMain::OpenItemFile(const QString &path, const std::string &bytes,
                                              std::shared_ptr<const TFileContent> &cells)
{
    const std::string fileName = FileDisplayName(path.toStdString());
    const TNumberFormat locale = WindowNumberFormat();
    TItemFileRead read;
    try {
        RunOnWorker(Text(TWindowText::wt_ReadingFile).arg(QString::fromStdString(fileName)),
                    QStringLiteral("ProgressReadFile"), [&](const std::atomic<bool> &cancel) {
                        read = ReadItemTables(bytes, fileName, locale, &cancel);
                        if (cancel)
                            throw TCalculationCancelled();
                    });
    } catch (const TRatingFileError &error) {
        TModalSeam::ShowMessage(this, QString::fromStdString(error.Message(SettingsLanguage())));
        return TItemsOpen::io_Failed;
    } catch (const TCalculationCancelled &) {
        return TItemsOpen::io_Failed;
    }
    if (read.Items.empty()) {
        cells = std::move(read.Cells);
        return TItemsOpen::io_NotItems;
    }
    ShowItems(std::move(read.Items));
    return TItemsOpen::io_Opened;
}

bool TFormMain::OpenItemsWith(const QString &path, const TReadOptions &options,
                              std::optional<std::string> bytes)
{
    const std::string file = path.toStdString();
    const std::string fileName = FileDisplayName(file);
    const TNumberFormat locale = WindowNumberFormat();
    std::vector<TNamedItemTable> items;
    try {
        RunOnWorker(Text(TWindowText::wt_ReadingFile).arg(QString::fromStdString(fileName)),
                    QStringLiteral("ProgressReadFile"), [&](const std::atomic<bool> &cancel) {
                        const std::string content =
                            bytes ? std::move(*bytes) : ReadFileBounded(file, fileName);
                        const std::size_t threads =
                            std::max(1u, std::thread::hardware_concurrency());
                        const std::vector<TItemSheet> sheets =
                            ReadItemSheets(content, fileName, options, locale, threads, &cancel);
                        items = ArrangeItems(CutIntoItems(sheets, options, threads), options);
                        if (cancel)
                            throw TCalculationCancelled();
                    });
    } catch (const TRatingFileError &error) {
        TModalSeam::ShowMessage(this, QString::fromStdString(error.Message(SettingsLanguage())));
        return false;
    } catch (const TCalculationCancelled &) {
        return false;
    }
    if (items.empty()) {
        FNoticeBar->ShowNotice({Text(TWindowText::wt_FileNoScores)});
        return false;
    }
    ShowItems(std::move(items));
    return true;
}

void TFormMain::ShowItems(std::vector<TNamedItemTable> &&items)
{
    StringGridData->CloseOpenEditor();
    FNoticeBar->Dismiss();
    LeaveItems();
    // Each item starts its own history; the table replaced is not kept.
    FUndoStack->clear();
    std::unique_ptr<TICCCalculation> first;
    FItems = std::make_unique<TItemSet>(std::move(items), first, FUndoStack, [this] {
        auto *stack = new QUndoStack(this);
        connect(stack, &QUndoStack::indexChanged, this, &TFormMain::ItemStackIndexChanged);
        connect(stack, &QUndoStack::cleanChanged, this, &TFormMain::ItemStackCleanChanged);
        return stack;
    });
    connect(FUndoStack, &QUndoStack::indexChanged, this, &TFormMain::ItemStackIndexChanged,
            Qt::UniqueConnection);
    connect(FUndoStack, &QUndoStack::cleanChanged, this, &TFormMain::ItemStackCleanChanged,
            Qt::UniqueConnection);
    FICCCalculation.swap(first);
    FGridModel->SetTable(*FICCCalculation);
    first.reset();
    ComboItems->clear();
    for (int i = 0; i < FItems->Count(); ++i)
        ComboItems->addItem(FItems->Name(i));
    ComboItems->setCurrentIndex(0);
    PanelItems->show();
    TabResults->setTabVisible(TabResults->indexOf(TabSheetItems), true);
    TabSheetItems->Clear();
    FItems->SetClean();
    FItemsStale = true;
    RefreshItems();
    FReportShown = true;
    ShowItemFailure();
    ShowTableState();
    UpdateUndoActions();
}

// An item whose sheet could not be read says why above its empty grid.
void TFormMain::ShowItemFailure()
{
    if (const std::optional<TBilingual> failure = FItems->ReadFailure(FItems->Current()))
        FNoticeBar->ShowNotice({QString::fromStdString(
            SettingsLanguage() == deutschLang ? failure->German : failure->English)});
}

void TFormMain::LeaveItems()
{
    if (!FItems)
        return;
    FItems->DeleteOtherStacks();
    FItems.reset();
    PanelItems->hide();
    ComboItems->clear();
    TabSheetItems->Clear();
    TabResults->setTabVisible(TabResults->indexOf(TabSheetItems), false);
}

void TFormMain::SelectItem(int index)
{
    if (!FItems)
        return;
    RunGuarded([this, index] {
        if (index == FItems->Current() || index < 0 || index >= FItems->Count())
            return;
        // Text still in the grid belongs to the item it was typed into.
        StringGridData->CommitOpenEditor();
        if (!FGridModel->PendingCells().empty())
            UseValuesFromTable();
        FItems->Switch(index, FICCCalculation, FUndoStack, FReportShown);
        FGridModel->SetTable(*FICCCalculation);
        FNoticeBar->Dismiss();
        ShowItemFailure();
        UpdateUndoActions();
        ShowTableState();
    });
    // A switch dropped while a calculation runs leaves the selector where the table is.
    ComboItems->setCurrentIndex(FItems->Current());
}

void TFormMain::ItemStackIndexChanged()
{
    UpdateUndoActions();
    MarkItemsStale();
}

void TFormMain::ItemStackCleanChanged(bool clean)
{
    FModified = FItems ? FItems->AnyModified() : !clean;
    UpdateTitle();
}

void TFormMain::MarkItemsStale()
{
    if (!FItems)
        return;
    FItemsStale = true;
    if (TabResults->currentWidget() != TabSheetItems || FItemsRefreshQueued)
        return;
    // Several steps of one command compute the items once.
    FItemsRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        FItemsRefreshQueued = false;
        RefreshItems();
    });
}

bool TFormMain::ItemsComputing() const
{
    return FItemsRunner->Running();
}

void TFormMain::RefreshItems()
{
    if (!FItems || !FItemsStale)
        return;
    FItemsStale = false;
    const bool german = SettingsLanguage() == deutschLang;
    TabSheetItems->ShowMessage(german ? QStringLiteral("Die Items werden berechnet...")
                                      : QStringLiteral("Computing the items..."));
    FItemsRunner->Start(FItems->Snapshot(*FICCCalculation), FItems->ReadFailures(),
                        TabSheetDetails->Confidence(), SettingsLanguage());
}

void TFormMain::ShowItemResults()
{
    if (!FItems || FItemsRunner->Results().size() != static_cast<size_t>(FItems->Count()))
        return;
    TabSheetItems->ShowItems(FItems->Names(), FItemsRunner->Results(), FFormChoice.Form,
                             WindowNumberFormat());
}

void TFormMain::ActCopyItemsExecute()
{
    PutOnClipboard(QString::fromStdString(TabSheetItems->DelimitedText('\t')));
}

bool TFormMain::ExportItems(const QString &path)
{
    const bool german = SettingsLanguage() == deutschLang;
    QSaveFile file(path);
    const std::string text = TabSheetItems->DelimitedText(',');
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        TModalSeam::ShowMessage(this, (german ? QStringLiteral("%1 konnte nicht geschrieben "
                                                               "werden: %2")
                                              : QStringLiteral("%1 could not be written: %2"))
                                          .arg(path, file.errorString()));
        return false;
    }
    return true;
}

void TFormMain::ActExportItemsExecute()
{
    const bool german = SettingsLanguage() == deutschLang;
    QFileDialog dialog(this, german ? QStringLiteral("Items als CSV exportieren")
                                    : QStringLiteral("Export the items as CSV"));
    dialog.setObjectName(QStringLiteral("ExportItemsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setNameFilter(german ? QStringLiteral("CSV-Datei (*.csv)")
                                : QStringLiteral("CSV file (*.csv)"));
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ExportItems(dialog.selectedFiles().constFirst());
}
