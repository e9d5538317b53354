#pragma once

#include "AgreementStatistics.h"
#include "ICCMethods.h"
#include "ICCReportDocument.h"
#include "ICCStatistics.h"
#include "NumberFormat.h"
#include "RandomSource.h"
#include "RaterixConfig.h"
#include "RatingDocument.h"
#include "SelectedLang.h"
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
class QUndoStack;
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
class TNumberSpinBox;
class TICCPlotsView;
class QComboBox;
class QVBoxLayout;
class TItemsView;
class TQVInfoForm;
class TRatingGridView;
class TRatingTableModel;
class TCatalogueTranslator;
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

    // What the window shows and edits.
    TRatingDocument &Document() const { return *FDocument; }
    const TICCCalculation &ICCCalculation() const { return FDocument->Table(); }
    QUndoStack &UndoStack() const { return FDocument->UndoStack(); }
    TNoticeBar &NoticeBar() const { return *FNoticeBar; }
    void SetUndoBudget(size_t bytes) { FDocument->SetUndoBudget(bytes); }
    // Whether the table has a report (none after "Create table").
    bool ReportShown() const { return FDocument->ReportShown(); }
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
    void ShowDataInGrid();
    void CalculateAndShowResults();

    void UseValuesFromTable();
    void StringGridDataSetEditText(int col, int row, const QString &value);
    void StringGridDataSelectCell(int col, int row);
    void StringGridDataKeyDown(int key, Qt::KeyboardModifiers shift);

    // Puts the captions of the settings dialog's language on the commands, menus and tooltips.
    void ApplyLanguage();
    // The main window's own text in the language.
    static QString Text(TSelectedLang language, const char *english);

    // Reads the file into a new table (or items) that replaces the shown one only when it was
    // read; a file that cannot be read leaves everything as it was and says why. As without
    // the import dialog: a long file naming an item column opens as items.
    bool OpenFile(const QString &path);
    // Shows the file in the import dialog, which lets the user change how it is read; OK opens
    // it as one undo step, Cancel changes nothing.
    bool ImportFile(const QString &path);
    // Writes the table (and for a workbook the results) to path; false when it failed.
    bool SaveFile(const QString &path);
    QString CurrentFile() const { return FDocument->File().Path; }
    // Asks Save / Discard / Cancel when the table changed since it was opened or saved; false
    // when the user cancels or saving fails.
    bool MaybeSaveChanges();
    bool IsModified() const { return FDocument->IsModified(); }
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

    void ActFormGuideExecute();
    void ActCopyMethodsExecute();
    void ActExportReportExecute();
    void ActPrintExecute();

    // The form the guide chose, emphasised in the details and the forest plot.
    TICCFormChoice FormChoice() const { return FDocument->FormChoice(); }
    void SetFormChoice(const TICCFormChoice &choice);
    // The paragraph on screen, empty without results.
    QString MethodsParagraph() const;
    // Writes the report as HTML, PDF or Markdown, after the file's suffix; false on failure.
    bool ExportReport(const QString &path);
    void PrintReport(QPagedPaintDevice &device);

    // Items: a long file cut by its item column, or every sheet of a workbook, gives one table
    // per item; the selector switches the table and undo history the window works on.
    bool HasItems() const { return FDocument->HasItems(); }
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
    void ApplyDetailsLanguage(TSelectedLang language);
    void CreatePlanCommand();
    void CreateItemSelector(QVBoxLayout &layout);
    void CreateItemsTab();
    void ApplyItemsLanguage(TSelectedLang language);
    // The selector and the Items tab for the document's items, or hidden without.
    void ShowItemSelector();
    void RefreshItems();
    void ShowItemResults();
    void ApplyPlanLanguage(TSelectedLang language);
    // The details of the table in force at the level set in their tab; never throws.
    void RefreshDetails();
    void ClearDetails();
    void CreateAgreementTab();
    void ApplyAgreementLanguage(TSelectedLang language);
    // Computes the agreement when its tab is the current one and its table changed; the
    // computation's errors reach the caller.
    void RefreshAgreementIfShown();
    void ClearAgreement();
    // The weights and population chosen in the Agreement tab, at its level.
    TAgreementOptions AgreementOptions() const;
    void AgreementChoiceChanged();
    void CreateReportTabs();
    void ApplyReportLanguage(TSelectedLang language);
    // The methods paragraph and the plots of the statistics in force.
    void RefreshReportViews();
    void ClearReportViews();
    // The input of every report: callers make sure the results hold the details.
    TReportInput ReportInput(TSelectedLang language) const;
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
    // Why something failed, as the message boxes word it.
    QString FailureText(const TBilingual &failure) const;
    void ConnectDocument();
    // The document's results on screen: its report, or none after "Create table".
    void ShowResultsState();
    // The notice of how the table shown was read, with the answers that read it otherwise.
    void ShowDocumentNotice();
    void PasteText(const QByteArray &text, const TInterpretOptions &options, TWindowText name);
    void Reread(const TInterpretOptions &options, TWindowText name);
    void UpdateUndoActions();
    void RestoreWindowState();
    void SaveWindowState();
    void FitColumns();
    // Runs work on a worker thread; past ProgressDelay a progress dialog named objectName shows
    // label and offers Cancel, which raises the flag work is given. Rethrows what work throws,
    // TCalculationCancelled when work stopped on the flag.
    void RunOnWorker(const QString &label, const QString &objectName,
                     const std::function<void(const std::atomic<bool> &)> &work);
    void ShowResults();
    // The Results tab's lines for the document's results: the report, or why there is none.
    QStringList ReportLines() const;
    void UpdateTitle();
    void RememberRecentFile(const QString &path);
    void RebuildRecentMenu();
    // Opens the file as options say (the import dialog's choices), items or one table; bytes,
    // when given, are the file's content read already.
    bool OpenFileWith(const QString &path, const TReadOptions &options, bool detectItems,
                      std::optional<std::string> bytes);
    // The file's bytes, read on a worker thread; none when cancelled or unreadable (said why).
    std::optional<std::string> ReadFileBytes(const QString &path);
    void OpenStartFile();

    TRatingDocument *FDocument = nullptr;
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
    // What the last report input points to for its agreement section.
    mutable std::optional<TAgreementStatistics> FReportAgreement;
    TSettingsDlg *FSettingsDlg = nullptr;
    // Serves tr() in the language applied last.
    TCatalogueTranslator *FTranslator = nullptr;
    QString FStartFile;
    TQVInfoForm *FInfoForm = nullptr;
    TRatingTableModel *FGridModel = nullptr;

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
    QLabel *LabelAgreementWeights = nullptr;
    QComboBox *ComboAgreementWeights = nullptr;
    QComboBox *ComboAgreementWeightsBy = nullptr;
    QLabel *LabelAgreementPopulation = nullptr;
    TNumberSpinBox *SpinEditAgreementPopulation = nullptr;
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
