#pragma once

#include "ICCMethods.h"
#include "ICCStatistics.h"
#include "NumberFormat.h"
#include "RandomSource.h"
#include "RaterixConfig.h"
#include "SelectedLang.h"
#include "TableSteps.h"
#include "TextInterpretation.h"

#include <QByteArray>
#include <QMainWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
struct TReadOptions;
struct TNamedItemTable;
struct TFileContent;
class QMenu;
class QLabel;
class QMenuBar;
class QPagedPaintDevice;
class QCheckBox;
class QPushButton;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class TICCCalculation;
class TICCDetailsView;
class TNoticeBar;
class QUndoStack;
class TICCPlotsView;
class QComboBox;
class QVBoxLayout;
class TItemSet;
class TItemsRunner;
class TItemsView;
class TQVInfoForm;
class TRatingGridView;
class TRatingTableModel;
class TSettingsDlg;
class TWebLinkLabel;

// The main window: the score grid, the report with the details beside it and every command.
class TFormMain : public QMainWindow
{
    Q_OBJECT

public:
    static inline const QString WebAddress = QStringLiteral(RATERIX_WEB_ADDRESS);
    static inline const QString WebAddressText = QStringLiteral(RATERIX_WEB_ADDRESS_TEXT);

    // How long a calculation runs before it shows its progress; tests set 0.
    static inline int ProgressDelay = 500;

    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // The dialog that holds the language in force; the window asks it whenever it needs to.
    void SetSettingsDialog(TSettingsDlg *dialog);
    TSettingsDlg *SettingsDialog() const { return FSettingsDlg; }

    TICCCalculation &ICCCalculation() const { return *FICCCalculation; }
    QUndoStack &UndoStack() const { return *FUndoStack; }
    TNoticeBar &NoticeBar() const { return *FNoticeBar; }
    // The memory the undo history may keep; a quarter of the physical memory unless set.
    void SetUndoBudget(size_t bytes) { FUndoBudget = bytes; }
    // Whether the report on screen belongs to the table (false after "Create table").
    bool ReportShown() const { return FReportShown; }
    TSelectedLang currentLang() const { return FCurrentLang; }
    bool alreadyShown() const { return FAlreadyShown; }
    int LastEdited_Col() const { return FLastEdited_Col; }
    int LastEdited_Row() const { return FLastEdited_Row; }
    TRandomSource &RandomSource() { return FRandomSource; }

    // The locale's separators as the grid, the report and the clipboard text use them.
    static TNumberFormat WindowNumberFormat();

    // The general error handler: runs a command and turns whatever it throws into one message.
    // While a calculation runs, commands are dropped: the table must not change under it.
    void RunGuarded(const std::function<void()> &command);
    bool Calculating() const { return FCalculating; }

    void AddResultLine(const QString &text);
    void AddSeparatorLine();
    static QString FormatICCValue(double value);
    void InitDataTable(int raters, int codings);
    void ShowDataInGrid();
    void CalculateAndShowResults();

    void UseValuesFromTable();
    void StringGridDataSetEditText(int col, int row, const QString &value);
    void StringGridDataSelectCell(int col, int row);
    void StringGridDataKeyDown(int key, Qt::KeyboardModifiers shift);

    // Puts the captions of the settings dialog's language on the commands, menus and tooltips.
    void ApplyLanguage();

    // Reads the file into a new table that replaces the shown one only when it was read; a
    // file that cannot be read leaves everything as it was and says why.
    bool OpenFile(const QString &path);
    // Shows the file in the import dialog, which lets the user change how it is read; OK opens
    // it as one undo step, Cancel changes nothing.
    bool ImportFile(const QString &path);
    // Writes the table (and for a workbook the results) to path; false when it failed.
    bool SaveFile(const QString &path);
    QString CurrentFile() const { return FCurrentFile; }
    // Asks Save / Discard / Cancel when the table changed since it was opened or saved; false
    // when the user cancels or saving fails.
    bool MaybeSaveChanges();
    void MarkModified();
    void MarkSaved();
    void StartUntitled();
    bool IsModified() const { return FModified; }
    QStringList RecentFiles() const;

    void ActOpenFileExecute();
    void ActSaveFileExecute();
    void ActSaveFileAsExecute();
    void ActSettingsExecute();
    void ActAboutExecute();
    void ActCalculateExecute();
    void ActPasteDataValuesExecute();
    void ActCopyDataToClipboardExecute();
    void ActCopyResultsToClipboardExecute();
    void ActCopyDetailsToClipboardExecute();
    void ActCopyAgreementToClipboardExecute();
    void ActCloseExecute();
    void ActCreateIndividualTableExecute();
    void ActCreateEqualTestDataExecute();
    void ActPlanStudyExecute();
    void ActCreateRandomTestDataExecute();
    void CreateTestData(bool random);
    void ActUndoExecute();
    void ActRedoExecute();

    // Spreadsheet editing of the grid, each one undo step.
    void ClearSelectedCells();
    void CopySelectedCells();
    void PasteAtSelection();

    // Used by the undo steps: puts `table` on screen and keeps the one it replaces there.
    void ExchangeTable(std::unique_ptr<TICCCalculation> &table, bool &reportShown);
    // The file the table shown belongs to, as an undone or redone open leaves it.
    void RestoreFile(const QString &path);
    // Writes the changes' values (after or before) into the table on screen and shows it.
    void WriteCells(const std::vector<TCellChange> &changes, bool after, bool reportShown);
    void ActFormGuideExecute();
    void ActCopyMethodsExecute();
    void ActExportReportExecute();
    void ActPrintExecute();

    // The form the guide chose, emphasised in the details and the forest plot.
    TICCFormChoice FormChoice() const { return FFormChoice; }
    void SetFormChoice(const TICCFormChoice &choice);
    // The paragraph on screen, empty without results.
    QString MethodsParagraph() const;
    // Writes the report as HTML, PDF or Markdown, after the file's suffix; false on failure.
    bool ExportReport(const QString &path);
    void PrintReport(QPagedPaintDevice &device);

    // Items: a long file cut by its item column, or every sheet of a workbook, gives one table
    // per item; the selector switches the table and undo history the window works on.
    bool HasItems() const { return FItems != nullptr; }
    void SelectItem(int index);
    // Whether the Items tab waits for figures being computed.
    bool ItemsComputing() const;
    bool ExportItems(const QString &path);
    void ActCopyItemsExecute();
    void ActExportItemsExecute();

    // Opened once the window is on screen and its language is set; empty opens nothing.
    void SetStartFile(const QString &path) { FStartFile = path; }
    // Reads a table of scores from a file; a file that cannot be read changes nothing and
    // gives one message.
    void OpenDataFile(const QString &path);

signals:
    // After every report written by CalculateAndShowResults.
    void ResultsShown();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateClientArea();
    void CreateDetailsTab();
    void ApplyDetailsLanguage(bool german);
    void CreatePlanCommand();
    void CreateItemSelector(QVBoxLayout &layout);
    void CreateItemsTab();
    void ApplyItemsLanguage(bool german);
    enum class TItemsOpen
    {
        io_NotItems,
        io_Opened,
        io_Failed
    };
    // A long file naming an "item" and a rater column, recognised without the import dialog;
    // cells receives what any other file read into, for the plain table.
    TItemsOpen OpenItemFile(const QString &path, const std::string &bytes,
                            std::shared_ptr<const TFileContent> &cells);
    // The file cut into items as the import dialog's options say; false when nothing opened.
    bool OpenItemsWith(const QString &path, const TReadOptions &options,
                       std::optional<std::string> bytes);
    void ShowItems(std::vector<TNamedItemTable> &&items);
    void ShowItemFailure();
    // Back to one table: the shown item's, with its history.
    void LeaveItems();
    void ItemStackIndexChanged();
    void ItemStackCleanChanged(bool clean);
    void MarkItemsStale();
    void RefreshItems();
    void ShowItemResults();
    void ApplyPlanLanguage(bool german);
    // The details of the table in force at the level set in their tab; never throws.
    void RefreshDetails();
    void ClearDetails();
    void CreateAgreementTab();
    void ApplyAgreementLanguage(bool german);
    // Computes the agreement when its tab is the current one and its table changed; the
    // computation's errors reach the caller.
    void RefreshAgreementIfShown();
    void ClearAgreement();
    void CreateReportTabs();
    void ApplyReportLanguage(bool german);
    // The methods paragraph and the plots of the statistics in force.
    void RefreshReportViews();
    void ClearReportViews();
    QString ReportHtml(bool withPlots);
    void UpdateToolbarIcons();
    QAction *NewAction(const char *name, const QString &caption, void (TFormMain::*handler)());
    QToolButton *NewSpeedButton(const char *name, void (TFormMain::*handler)());
    void FormShowFirstTime();
    void ShowSplash();
    // The language in force, as the settings dialog holds it at this moment.
    TSelectedLang SettingsLanguage() const;
    void RequestUseValuesFromTable();
    void PutOnClipboard(const QString &text);
    TSelectedLang ShownLanguage() const;
    QString Text(TWindowText text) const;
    // Puts the table in force on screen: its report, or none after "Create table".
    void ShowTableState();
    // Replaces the table as one undo step; asks first when the old table is too large to keep.
    void ReplaceTable(std::unique_ptr<TICCCalculation> table, bool reportShown, TWindowText name);
    void PushStep(TTableStep *step);
    void TrimHistory();
    void PasteText(const QByteArray &text, const TInterpretOptions &options, TWindowText name);
    // Reads the last paste or file again under other choices, as the step named.
    using TReread = std::function<void(const TInterpretOptions &, TWindowText)>;
    void ShowInterpretation(const TTextInterpretation &result, TReread reread);
    void UpdateUndoActions();
    void RestoreWindowState();
    void SaveWindowState();
    void FitColumns();
    // Runs work on a worker thread; past ProgressDelay a progress dialog named objectName shows
    // label and offers Cancel, which raises the flag work is given. Rethrows what work throws,
    // TCalculationCancelled when work stopped on the flag.
    void RunOnWorker(const QString &label, const QString &objectName,
                     const std::function<void(const std::atomic<bool> &)> &work);
    // DoCalculation on a worker thread, through RunOnWorker.
    void RunCalculation(TICCCalculation &table);
    // The grid, the report and the details of the table just computed.
    void ShowResults();
    void ShowCancelledReport();
    void UpdateTitle();
    void RememberRecentFile(const QString &path);
    void RebuildRecentMenu();
    // bytes, when given, are the file's content read already (by the import dialog); cells,
    // when given, are those bytes read as options say.
    bool LoadFile(const QString &path, const TReadOptions &options, TWindowText name,
                  std::optional<std::string> bytes = std::nullopt,
                  std::shared_ptr<const TFileContent> cells = nullptr);
    // Opens the file as options say (the import dialog's choices), items or one table.
    bool OpenFileWith(const QString &path, const TReadOptions &options,
                      std::optional<std::string> bytes,
                      std::shared_ptr<const TFileContent> cells = nullptr);
    // The file's name in the title, its table saved as read, and a place in Open Recent.
    void TakeFile(const QString &path);
    // The file's bytes, read on a worker thread; none when cancelled or unreadable (said why).
    std::optional<std::string> ReadFileBytes(const QString &path);
    void OpenStartFile();

    std::unique_ptr<TICCCalculation> FICCCalculation;
    TSelectedLang FCurrentLang = NULLLang;
    bool FAlreadyShown = false;
    int FLastEdited_Col = -1;
    int FLastEdited_Row = -1;
    bool FReadBackQueued = false;
    bool FCalculating = false;
    bool FCloseRequested = false;
    TRandomSource FRandomSource;
    // No results to compute the agreement of; results not yet computed; computed and shown.
    enum class TAgreementState
    {
        as_None,
        as_Stale,
        as_Shown
    };
    TAgreementState FAgreementState = TAgreementState::as_None;
    TSettingsDlg *FSettingsDlg = nullptr;
    QString FStartFile;
    TQVInfoForm *FInfoForm = nullptr;
    QString FCurrentFile;
    // The table differs from the file it was read from or written to, or holds unsaved work.
    bool FModified = false;
    TRatingTableModel *FGridModel = nullptr;
    QUndoStack *FUndoStack = nullptr;
    size_t FUndoBudget = 0;
    bool FReportShown = false;
    // The text of the last paste, read again when the user answers its notice.
    QByteArray FLastPaste;
    TICCFormChoice FFormChoice;
    // The figures the details show; the methods paragraph, the plots and the report use them.
    std::optional<TICCAnalysis> FAnalysis;

    std::unique_ptr<TItemSet> FItems;
    TItemsRunner *FItemsRunner = nullptr;
    bool FItemsStale = false;
    bool FItemsRefreshQueued = false;

    QAction *ActClose = nullptr;
    QAction *ActCreateRandomTestData = nullptr;
    QAction *ActCopyDataToClipboard = nullptr;
    QAction *ActCopyResultsToClipboard = nullptr;
    QAction *ActCopyDetailsToClipboard = nullptr;
    QAction *ActCopyAgreementToClipboard = nullptr;
    QAction *ActCreateEqualTestData = nullptr;
    QAction *ActCreateIndividualTable = nullptr;
    QAction *ActCalculate = nullptr;
    QAction *ActPasteDataValues = nullptr;
    QAction *ActAbout = nullptr;
    QAction *ActSettings = nullptr;
    QAction *ActUndo = nullptr;
    QAction *ActRedo = nullptr;
    QAction *ActFormGuide = nullptr;
    QAction *ActCopyMethods = nullptr;
    QAction *ActExportReport = nullptr;
    QAction *ActPrint = nullptr;
    QAction *ActPlanStudy = nullptr;

    QMenuBar *MainMenu = nullptr;
    QMenu *MnuFile = nullptr;
    QMenu *MnuEdit = nullptr;
    QAction *ActOpenFile = nullptr;
    QAction *ActSaveFile = nullptr;
    QAction *ActSaveFileAs = nullptr;
    QMenu *MnuOpenRecent = nullptr;
    QMenu *MnuData = nullptr;
    QMenu *MnuTest = nullptr;
    QMenu *MnuHelp = nullptr;
    QMenu *PopupMenuDataTable = nullptr;
    QMenu *PopupMenuDetails = nullptr;
    QMenu *PopupMenuAgreement = nullptr;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *SBRecalc = nullptr;
    QToolButton *SBPasteToGrid = nullptr;
    QToolButton *SBCopyResults = nullptr;
    QToolButton *SBIndividualGrid = nullptr;
    QToolButton *SBCopyFromGrid = nullptr;
    QToolButton *SBTestData = nullptr;

    QSplitter *Splitter1 = nullptr;
    TNoticeBar *FNoticeBar = nullptr;
    TRatingGridView *StringGridData = nullptr;
    QTabWidget *TabResults = nullptr;
    QPlainTextEdit *MemoMes = nullptr;
    TICCDetailsView *TabSheetDetails = nullptr;
    TICCDetailsView *TabSheetAgreement = nullptr;
    TICCPlotsView *TabSheetPlots = nullptr;
    QWidget *PanelItems = nullptr;
    QLabel *LabelItems = nullptr;
    QComboBox *ComboItems = nullptr;
    TItemsView *TabSheetItems = nullptr;
    QWidget *TabSheetMethods = nullptr;
    QLabel *LabelFormChoice = nullptr;
    QPushButton *ButtonFormGuide = nullptr;
    QPlainTextEdit *MemoMethods = nullptr;
    QPushButton *ButtonCopyMethods = nullptr;
    QCheckBox *CheckMeasurementError = nullptr;
    QWidget *Panel1 = nullptr;
    TWebLinkLabel *LabelWeblink = nullptr;
};
