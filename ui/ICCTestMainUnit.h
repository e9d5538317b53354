#pragma once

#include "NumberFormat.h"
#include "RandomSource.h"
#include "RaterixConfig.h"
#include "SelectedLang.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class TICCCalculation;
class TICCDetailsView;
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

    void ActSettingsExecute();
    void ActAboutExecute();
    void ActCalculateExecute();
    void ActPasteDataValuesExecute();
    void ActCopyDataToClipboardExecute();
    void ActCopyResultsToClipboardExecute();
    void ActCopyDetailsToClipboardExecute();
    void ActCloseExecute();
    void ActCreateIndividualTableExecute();
    void ActCreateEqualTestDataExecute();
    void ActPlanStudyExecute();
    void ActCreateRandomTestDataExecute();
    void CreateTestData(bool random);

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
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateClientArea();
    void CreateDetailsTab();
    void ApplyDetailsLanguage(bool german);
    void CreatePlanCommand();
    void ApplyPlanLanguage(bool german);
    // The details of the table in force at the level set in their tab; never throws.
    void RefreshDetails();
    void ClearDetails();
    void UpdateToolbarIcons();
    QAction *NewAction(const char *name, const QString &caption, void (TFormMain::*handler)());
    QToolButton *NewSpeedButton(const char *name, void (TFormMain::*handler)());
    void FormShowFirstTime();
    void ShowSplash();
    // The language in force, as the settings dialog holds it at this moment.
    TSelectedLang SettingsLanguage() const;
    void RequestUseValuesFromTable();
    void PutOnClipboard(const QString &text);
    // DoCalculation on a worker thread; past ProgressDelay a progress dialog offers Cancel.
    // Rethrows what the calculation throws, TCalculationCancelled on Cancel.
    void RunCalculation(TICCCalculation &table);
    // The grid, the report and the details of the table just computed.
    void ShowResults();
    void ShowCancelledReport();
    // Replaces the table with UTF-8 text in the clipboard's layout and computes; the old table
    // stays when this throws.
    void ReplaceTableWithText(const QByteArray &utf8);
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
    TSettingsDlg *FSettingsDlg = nullptr;
    QString FStartFile;
    TQVInfoForm *FInfoForm = nullptr;
    TRatingTableModel *FGridModel = nullptr;

    QAction *ActClose = nullptr;
    QAction *ActCreateRandomTestData = nullptr;
    QAction *ActCopyDataToClipboard = nullptr;
    QAction *ActCopyResultsToClipboard = nullptr;
    QAction *ActCopyDetailsToClipboard = nullptr;
    QAction *ActCreateEqualTestData = nullptr;
    QAction *ActCreateIndividualTable = nullptr;
    QAction *ActCalculate = nullptr;
    QAction *ActPasteDataValues = nullptr;
    QAction *ActAbout = nullptr;
    QAction *ActSettings = nullptr;
    QAction *ActPlanStudy = nullptr;

    QMenuBar *MainMenu = nullptr;
    QMenu *MnuFile = nullptr;
    QMenu *MnuData = nullptr;
    QMenu *MnuTest = nullptr;
    QMenu *MnuHelp = nullptr;
    QMenu *PopupMenuDataTable = nullptr;
    QMenu *PopupMenuDetails = nullptr;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *SBRecalc = nullptr;
    QToolButton *SBPasteToGrid = nullptr;
    QToolButton *SBCopyResults = nullptr;
    QToolButton *SBIndividualGrid = nullptr;
    QToolButton *SBCopyFromGrid = nullptr;
    QToolButton *SBTestData = nullptr;

    QSplitter *Splitter1 = nullptr;
    TRatingGridView *StringGridData = nullptr;
    QTabWidget *TabResults = nullptr;
    QPlainTextEdit *MemoMes = nullptr;
    TICCDetailsView *TabSheetDetails = nullptr;
    QWidget *Panel1 = nullptr;
    TWebLinkLabel *LabelWeblink = nullptr;
};
