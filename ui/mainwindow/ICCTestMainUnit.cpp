/*
 * Builds and runs the main window. The constructor creates the splash, the document, then actions,
 * menus, toolbar and client area, in an order where each step uses what the earlier ones made,
 * before restoring the saved geometry and wiring the document's signals. Actions, speed buttons
 * and grid signals all run their handlers through RunGuarded, which drops them while a calculation
 * runs and turns exceptions into messages. The document owns the table and results. The window
 * shows them through the grid model, the results memo and the tabs, and reacts to the document
 * signals connected in ConnectDocument.
 */
#include "ICCTestMainUnit.h"

#include "ICCDetailsView.h"
#include "ICCReport.h"
#include "ItemSet.h"
#include "LocaleNumberFormat.h"
#include "ModalSeam.h"
#include "NoticeBar.h"
#include "OnDemandLibrary.h"
#include "QVInfoFormUnit.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingGridView.h"
#include "RatingTableModel.h"
#include "SettingsStore.h"
#include "ToolbarIcons.h"
#include "UnitSettingsDlg.h"
#include "WebLinkLabel.h"
#include "WindowTexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace {

// Layout sizes in pixels; the splitter's starting sizes are derived from them in CreateClientArea.
constexpr int ClientWidth = 532;
constexpr int ClientHeight = 545;
constexpr int ToolBarHeight = 49;
constexpr int MemoHeight = 248;
constexpr int SplitterWidth = 5;
constexpr int PanelHeight = 41;
constexpr QSize SpeedButtonSize(63, 47);
constexpr QSize SpeedButtonIconSize(32, 32);

// Translates an engine message and ends it with a full stop when it lacks one: "value out of
// range" becomes "value out of range." An empty message stays empty.
QString MessageText(const std::string &message, TSelectedLang language)
{
    QString text = EngineMessage(QString::fromStdString(message), language);
    if (!text.isEmpty() && !text.endsWith(u'.'))
        text += u'.';
    return text;
}

QString ErrorText(const std::exception &error, TSelectedLang language)
{
    return MessageText(ErrorMessage(error, language), language);
}

} // namespace

// The construction order matters. The document exists before the client area, whose grid model
// reads its table. The actions exist before the menus and toolbar that hold them. ConnectDocument
// comes last, once every widget its slots touch exists.
TFormMain::TFormMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Quenvar International GmbH  -  Raterix"));
    setFont(QFont(QStringLiteral("Segoe UI"), 8));

    ShowSplash();
    FDocument = new TRatingDocument(this);
    // The splash stays up through this wait and is hidden only if still visible.
    TModalSeam::Wait(2000);
    if (FInfoForm->isVisible())
        FInfoForm->hide();

    CreateActions();
    CreateMenus();
    CreatePlanCommand();
    CreateToolBar();
    CreateClientArea();
    setAcceptDrops(true);

    // Sized so the client area gets ClientWidth × ClientHeight below the menu bar, then centred on
    // the screen. RestoreWindowState may override both with saved geometry.
    resize(ClientWidth, ClientHeight + MainMenu->sizeHint().height());
    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    RestoreWindowState();
    ConnectDocument();
    UpdateUndoActions();
}

TFormMain::~TFormMain()
{
    // The document's history signals while it goes, and the widgets it reaches go first.
    disconnect(FDocument, nullptr, this, nullptr);
    // The grid reads the table while it lives, so it goes before the table does.
    delete takeCentralWidget();
    // The model and document are parented to the window but are deleted here by hand. The model
    // goes before the document whose table it refers to, and both go before Qt deletes the
    // remaining children.
    delete FGridModel;
    delete FDocument;
}

// The info form doubles as splash and About box; it is made once and kept for ActAboutExecute.
void TFormMain::ShowSplash()
{
    FInfoForm = new TQVInfoForm(this);
    FInfoForm->setObjectName(QStringLiteral("InfoForm"));
    FInfoForm->SetInfoFormType(ift_FreeName);
    FInfoForm->SetProductName(QStringLiteral("Tallyvane"));
    FInfoForm->SetBenchrowVersion(QStringLiteral("2015"));
    FInfoForm->SetProgramVersion(QStringLiteral(RATERIX_VERSION_SHORT));
    FInfoForm->show();
    FInfoForm->repaint();
}

// The splash shows no close button; the About box turns it on before running modally.
void TFormMain::ActAboutExecute()
{
    FInfoForm->SetCloseButtonVisible(true);
    TModalSeam::ExecDialog(*FInfoForm);
}

void TFormMain::SetSettingsDialog(TSettingsDlg *dialog)
{
    FSettingsDlg = dialog;
}

// Number formatting always follows the system locale, not the chosen language.
TNumberFormat TFormMain::WindowNumberFormat()
{
    return NumberFormatFromLocale(QLocale::system());
}

// While a calculation runs on the worker, commands are dropped without a message, since the table
// is being read.
void TFormMain::RunGuarded(const std::function<void()> &command)
{
    if (FCalculating)
        return;
    try {
        command();
    } catch (const TCalculationCancelled &) {
        // Cancelled by the user: nothing changed, and nothing needs saying.
    } catch (const std::bad_alloc &) {
        // std::bad_alloc is caught before std::exception, from which it derives; otherwise it
        // would show as an engine error instead of the memory message.
        TModalSeam::ShowMessage(this, Text(TWindowText::wt_NotEnoughMemory));
    } catch (const std::exception &error) {
        TModalSeam::ShowMessage(this, ErrorText(error, ShownLanguage()));
    } catch (...) {
        TModalSeam::ShowMessage(this, Text(TWindowText::wt_UnknownError));
    }
}

QString TFormMain::FailureText(const TBilingual &failure) const
{
    const TSelectedLang language = ShownLanguage();
    return MessageText(failure.In(language), language);
}

// A null handler leaves the action unconnected. Otherwise each trigger runs through RunGuarded, so
// a failing handler shows a message instead of escaping into Qt's event loop.
QAction *TFormMain::NewAction(const char *name, const QString &caption,
                              void (TFormMain::*handler)())
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (handler)
        connect(action, &QAction::triggered, this,
                [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    // Added to the window as well, so that the shortcuts work wherever the menus are.
    addAction(action);
    return action;
}

void TFormMain::CreateActions()
{
    // Captions start in the default language; ApplyLanguage relabels them once the settings are
    // known.
    const auto caption = [](TCaption c) {
        return CaptionText(c, defaultLang);
    };
    ActOpenFile =
        NewAction("ActOpenFile", caption(TCaption::cp_OpenFile), &TFormMain::ActOpenFileExecute);
    ActOpenFile->setShortcut(QKeySequence::Open);
    ActSaveFile =
        NewAction("ActSaveFile", caption(TCaption::cp_SaveFile), &TFormMain::ActSaveFileExecute);
    ActSaveFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ActSaveFileAs = NewAction("ActSaveFileAs", caption(TCaption::cp_SaveFileAs),
                              &TFormMain::ActSaveFileAsExecute);
    ActSaveFileAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ActClose = NewAction("ActClose", caption(TCaption::cp_Close), &TFormMain::ActCloseExecute);
    ActCreateRandomTestData =
        NewAction("ActCreateRandomTestData", caption(TCaption::cp_CreateRandomTestData),
                  &TFormMain::ActCreateRandomTestDataExecute);
    ActCopyDataToClipboard =
        NewAction("ActCopyDataToClipboard", caption(TCaption::cp_CopyDataToClipboard),
                  &TFormMain::ActCopyDataToClipboardExecute);
    ActCopyResultsToClipboard =
        NewAction("ActCopyResultsToClipboard", caption(TCaption::cp_CopyResultsToClipboard),
                  &TFormMain::ActCopyResultsToClipboardExecute);
    ActCopyDetailsToClipboard =
        NewAction("ActCopyDetailsToClipboard", caption(TCaption::cp_CopyDetailsToClipboard),
                  &TFormMain::ActCopyDetailsToClipboardExecute);
    // Enabled later, once there are details or agreement figures to copy.
    ActCopyDetailsToClipboard->setEnabled(false);
    ActCopyAgreementToClipboard =
        NewAction("ActCopyAgreementToClipboard", Text(defaultLang, "Copy agreement to clipboard"),
                  &TFormMain::ActCopyAgreementToClipboardExecute);
    ActCopyAgreementToClipboard->setEnabled(false);
    ActCreateEqualTestData =
        NewAction("ActCreateEqualTestData", caption(TCaption::cp_CreateEqualTestData),
                  &TFormMain::ActCreateEqualTestDataExecute);
    ActCreateIndividualTable =
        NewAction("ActCreateIndividualTable", caption(TCaption::cp_CreateIndividualTable),
                  &TFormMain::ActCreateIndividualTableExecute);
    ActCalculate =
        NewAction("ActCalculate", caption(TCaption::cp_Calculate), &TFormMain::ActCalculateExecute);
    ActPasteDataValues = NewAction("ActPasteDataValues", caption(TCaption::cp_PasteDataValues),
                                   &TFormMain::ActPasteDataValuesExecute);
    ActAbout = NewAction("ActAbout", caption(TCaption::cp_About), &TFormMain::ActAboutExecute);
    ActSettings =
        NewAction("ActSettings", caption(TCaption::cp_Settings), &TFormMain::ActSettingsExecute);
    ActUndo = NewAction("ActUndo", caption(TCaption::cp_Undo), &TFormMain::ActUndoExecute);
    ActRedo = NewAction("ActRedo", caption(TCaption::cp_Redo), &TFormMain::ActRedoExecute);

    ActPasteDataValues->setShortcut(QKeySequence::Paste);
    ActCalculate->setShortcut(QKeySequence(Qt::Key_F9));
    ActCopyResultsToClipboard->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    ActClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ActUndo->setShortcut(QKeySequence::Undo);
    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y.
    ActRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

// Separators get object names so later code can find them: CreateReportTabs inserts before N1 and
// before ActSettings.
void TFormMain::CreateMenus()
{
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    const auto newMenu = [](QWidget *parent, const char *name, TCaption title) {
        auto *menu = new QMenu(CaptionText(title, defaultLang), parent);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    const auto separator = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    MnuFile = newMenu(this, "MnuFile", TCaption::cp_MnuFile);
    MnuFile->addAction(ActOpenFile);
    MnuOpenRecent = MnuFile->addMenu(CaptionText(TCaption::cp_MnuOpenRecent, defaultLang));
    MnuOpenRecent->setObjectName(QStringLiteral("MnuOpenRecent"));
    // The submenu and its menu action share one object name, so lookups by name find either.
    MnuOpenRecent->menuAction()->setObjectName(QStringLiteral("MnuOpenRecent"));
    // Fills the recent-files submenu right after it exists, before the Save actions are added
    // below it.
    RebuildRecentMenu();
    MnuFile->addAction(ActSaveFile);
    MnuFile->addAction(ActSaveFileAs);
    separator(MnuFile, "N6");
    MnuFile->addAction(ActSettings);
    separator(MnuFile, "N4");
    MnuFile->addAction(ActClose);

    MnuEdit = newMenu(this, "MnuEdit", TCaption::cp_MnuEdit);
    MnuEdit->addAction(ActUndo);
    MnuEdit->addAction(ActRedo);

    MnuData = newMenu(this, "MnuData", TCaption::cp_MnuData);
    MnuData->addAction(ActCalculate);
    separator(MnuData, "N3");
    MnuData->addAction(ActPasteDataValues);
    MnuData->addAction(ActCopyResultsToClipboard);
    MnuData->addAction(ActCopyDetailsToClipboard);
    MnuData->addAction(ActCopyAgreementToClipboard);
    separator(MnuData, "N1");
    MnuTest = newMenu(MnuData, "MnuTest", TCaption::cp_MnuTest);
    MnuTest->addAction(ActCreateEqualTestData);
    MnuTest->addAction(ActCreateRandomTestData);
    MnuData->addMenu(MnuTest);

    MnuHelp = newMenu(this, "MnuHelp", TCaption::cp_MnuHelp);
    MnuHelp->addAction(ActAbout);

    MainMenu->addMenu(MnuFile);
    MainMenu->addMenu(MnuEdit);
    MainMenu->addMenu(MnuData);
    MainMenu->addMenu(MnuHelp);

    // F10 opens the menu bar, as on the desktops where Qt does not do it by itself.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        MainMenu->setFocus(Qt::MenuBarFocusReason);
        MainMenu->setActiveAction(MnuFile->menuAction());
    });

    // The grid's context menu, opened at the click point by CreateClientArea.
    PopupMenuDataTable = new QMenu(this);
    PopupMenuDataTable->setObjectName(QStringLiteral("PopupMenuDataTable"));
    PopupMenuDataTable->addAction(ActPasteDataValues);
    PopupMenuDataTable->addAction(ActCalculate);
    separator(PopupMenuDataTable, "N2");
    PopupMenuDataTable->addAction(ActCopyDataToClipboard);
}

// Buttons call their handler directly through RunGuarded, not through the matching action, so an
// action's enabled state does not gate its button.
QToolButton *TFormMain::NewSpeedButton(const char *name, void (TFormMain::*handler)())
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(SpeedButtonSize);
    button->setIconSize(SpeedButtonIconSize);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Speed buttons never take the focus, so an open cell editor stays open while they run.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this,
            [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    ToolBar1->addWidget(button);
    return button;
}

void TFormMain::CreateToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(ToolBarHeight);
    ToolBar1->setIconSize(SpeedButtonIconSize);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    SBRecalc = NewSpeedButton("SBRecalc", &TFormMain::ActCalculateExecute);
    SBPasteToGrid = NewSpeedButton("SBPasteToGrid", &TFormMain::ActPasteDataValuesExecute);
    SBCopyResults = NewSpeedButton("SBCopyResults", &TFormMain::ActCopyResultsToClipboardExecute);
    SBIndividualGrid =
        NewSpeedButton("SBIndividualGrid", &TFormMain::ActCreateIndividualTableExecute);
    SBCopyFromGrid = NewSpeedButton("SBCopyFromGrid", &TFormMain::ActCopyDataToClipboardExecute);
    SBTestData = NewSpeedButton("SBTestData", &TFormMain::ActCreateRandomTestDataExecute);
    // A toolbar shows or hides its widgets through their actions.
    for (QAction *action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == SBCopyFromGrid)
            action->setVisible(false);
    // The icons are drawn from the current palette and redrawn by changeEvent when colours change.
    UpdateToolbarIcons();
}

void TFormMain::UpdateToolbarIcons()
{
    const QPalette colors = palette();
    SBRecalc->setIcon(ToolbarIcon(ti_Recalc, colors));
    SBPasteToGrid->setIcon(ToolbarIcon(ti_PasteToGrid, colors));
    SBCopyResults->setIcon(ToolbarIcon(ti_CopyResults, colors));
    SBIndividualGrid->setIcon(ToolbarIcon(ti_IndividualGrid, colors));
    SBCopyFromGrid->setIcon(ToolbarIcon(ti_CopyFromGrid, colors));
    SBTestData->setIcon(ToolbarIcon(ti_TestData, colors));
}

// The vertical splitter holds the grid panel (notice bar, item selector, grid) above the result
// tabs, with the link panel fixed below both.
void TFormMain::CreateClientArea()
{
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Vertical, client);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(SplitterWidth);
    Splitter1->setChildrenCollapsible(false);

    auto *gridPanel = new QWidget(Splitter1);
    gridPanel->setObjectName(QStringLiteral("PanelGrid"));
    auto *gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    FNoticeBar = new TNoticeBar(gridPanel);
    gridLayout->addWidget(FNoticeBar);
    CreateItemSelector(*gridLayout);

    // The model reads the document's table in place, which is why the destructor deletes the grid
    // before the model and document.
    FGridModel = new TRatingTableModel(FDocument->Table(), this);
    StringGridData = new TRatingGridView(gridPanel);
    gridLayout->addWidget(StringGridData, 1);
    StringGridData->setObjectName(QStringLiteral("StringGridData"));
    StringGridData->setModel(FGridModel);
    StringGridData->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGridData->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // Fitting a column reads the rows on screen only, never the whole table.
    StringGridData->verticalHeader()->setResizeContentsPrecision(0);
    // The fixed column keeps its width while it has no headers yet.
    StringGridData->verticalHeader()->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Coding 00")));
    // Columns scrolled into view are fitted as they come.
    connect(StringGridData->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { FitColumns(); });
    connect(StringGridData, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenuDataTable->popup(StringGridData->viewport()->mapToGlobal(at));
    });
    // The lambdas capture the signal arguments by reference; this holds because RunGuarded runs
    // the command before returning.
    connect(StringGridData, &TRatingGridView::EditTextChanged, this,
            [this](int col, int row, const QString &text) {
                RunGuarded([&] { StringGridDataSetEditText(col, row, text); });
            });
    connect(StringGridData, &TRatingGridView::KeyDown, this,
            [this](int key, Qt::KeyboardModifiers shift) {
                RunGuarded([&] { StringGridDataKeyDown(key, shift); });
            });
    connect(StringGridData, &TRatingGridView::ClearRequested, this,
            [this] { RunGuarded([this] { ClearSelectedCells(); }); });
    connect(StringGridData, &TRatingGridView::CopyRequested, this,
            [this] { RunGuarded([this] { CopySelectedCells(); }); });
    connect(StringGridData, &TRatingGridView::PasteRequested, this,
            [this] { RunGuarded([this] { PasteAtSelection(); }); });
    // StringGridDataSelectCell takes 1-based column and row, so model index (0, 0) arrives as cell
    // (1, 1).
    connect(StringGridData->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    RunGuarded(
                        [&] { StringGridDataSelectCell(current.column() + 1, current.row() + 1); });
            });

    TabResults = new QTabWidget(Splitter1);
    TabResults->setObjectName(QStringLiteral("TabResults"));
    TabResults->setDocumentMode(true);
    MemoMes = new QPlainTextEdit(TabResults);
    MemoMes->setObjectName(QStringLiteral("MemoMes"));
    MemoMes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoMes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoMes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough that the values after "1*: " and "2*: " line up.
    MemoMes->setTabStopDistance(MemoMes->fontMetrics().horizontalAdvance(QStringLiteral("2*:  ")) *
                                1.5);

    TabResults->addTab(MemoMes, Text(defaultLang, "Results"));
    CreateDetailsTab();
    CreateAgreementTab();
    // The details tab is created before the report tabs, which set its emphasised row.
    CreateReportTabs();
    CreateItemsTab();
    TabResults->setCurrentWidget(MemoMes);

    Splitter1->addWidget(gridPanel);
    Splitter1->addWidget(TabResults);
    // Extra height on resize goes to the grid; the results keep theirs.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // The tabs sit above the report, which keeps its own height.
    const int resultsHeight = MemoHeight + TabResults->tabBar()->sizeHint().height();
    // The grid gets what is left of the client height. With a 24-pixel tab bar the results get 248
    // + 24 = 272, and the grid gets 545 − 49 − 41 − 5 − 272 = 178.
    Splitter1->setSizes({ClientHeight - ToolBarHeight - PanelHeight - SplitterWidth - resultsHeight,
                         resultsHeight});

    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(PanelHeight);
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(10, 0, 10, 0);
    LabelWeblink = new TWebLinkLabel(WebAddress, WebAddressText, Panel1);
    LabelWeblink->setObjectName(QStringLiteral("LabelWeblink"));
    panelLayout->addWidget(LabelWeblink);

    layout->addWidget(Splitter1, 1);
    layout->addWidget(Panel1);
    setCentralWidget(client);
}

QMenu *TFormMain::createPopupMenu()
{
    // No menu for hiding the toolbar: the window has nothing to offer in its place.
    return nullptr;
}

void TFormMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    const bool colorsChanged =
        event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange;
    // SBRecalc is null until CreateToolBar has run, and palette or theme events can arrive before
    // that.
    if (colorsChanged && SBRecalc)
        UpdateToolbarIcons();
}

// The first-show work runs once; later shows, such as after minimising, only do the base handling.
void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FAlreadyShown)
        return;
    FAlreadyShown = true;
    // Without a settings dialog, or when showFirstTime returns false, the language is applied now
    // and the start file is opened from the event loop. Otherwise the settings dialog runs first.
    if (!FSettingsDlg || !FSettingsDlg->showFirstTime()) {
        RunGuarded([this] { ApplyLanguage(); });
        // From the event loop, so that a message about the file appears over the drawn window.
        QMetaObject::invokeMethod(this, &TFormMain::OpenStartFile, Qt::QueuedConnection);
        return;
    }
    // Shown from the event loop, so that the dialog appears over the window already on screen.
    QMetaObject::invokeMethod(
        this, [this] { RunGuarded([this] { FormShowFirstTime(); }); }, Qt::QueuedConnection);
}

// The dialog's result is ignored: its settings choose the language either way, and the start file
// then opens in that language.
void TFormMain::FormShowFirstTime()
{
    TModalSeam::ExecDialog(*FSettingsDlg);
    ApplyLanguage();
    OpenStartFile();
}

TSelectedLang TFormMain::SettingsLanguage() const
{
    return TSettingsStore::Instance().Language();
}

TSelectedLang TFormMain::ShownLanguage() const
{
    // FCurrentLang is NULLLang until ApplyLanguage has set it, so messages shown earlier use the
    // settings' language.
    return FCurrentLang == NULLLang ? SettingsLanguage() : FCurrentLang;
}

QString TFormMain::Text(TWindowText text) const
{
    return WindowText(text, ShownLanguage());
}

// Empty stored data leaves the constructor's size and splitter sizes in place. A stored tab index
// outside the present tab count is ignored.
void TFormMain::RestoreWindowState()
{
    TSettingsStore &store = TSettingsStore::Instance();
    const QByteArray geometry = store.ReadWindowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray splitter = store.ReadSplitterState();
    if (!splitter.isEmpty())
        Splitter1->restoreState(splitter);
    const int tab = store.ReadResultsTab();
    if (tab >= 0 && tab < TabResults->count())
        TabResults->setCurrentIndex(tab);
}

void TFormMain::SaveWindowState()
{
    TSettingsStore::Instance().WriteWindowState(saveGeometry(), Splitter1->saveState(),
                                                TabResults->currentIndex());
}

void TFormMain::AddResultLine(const QString &text)
{
    MemoMes->appendPlainText(text);
}

void TFormMain::AddSeparatorLine()
{
    // A rule of 78 dashes between blocks of results.
    AddResultLine(QString(78, u'-'));
}

QString TFormMain::FormatICCValue(double value)
{
    return QString::fromStdString(::FormatICCValue(value, WindowNumberFormat()));
}

// The model is pointed at the document's table again before showing it, since the document may
// hold a different table after loading or undo.
void TFormMain::ShowDataInGrid()
{
    const QModelIndex current = StringGridData->currentIndex();
    FGridModel->SetTable(FDocument->Table());
    const bool resized = FGridModel->ShowTable(FDocument->Table(), WindowNumberFormat());
    UpdateUndoActions();
    // Every cell now shows the table, so no edit is pending any more.
    FLastEdited_Col = -1;
    FLastEdited_Row = -1;
    // When the shape changed, the current cell is clamped into the new table. Row 7 in a table cut
    // to 4 rows becomes row 3; the column is clamped the same way.
    if (resized && current.isValid())
        StringGridData->setCurrentIndex(
            FGridModel->index(std::min(current.row(), FGridModel->rowCount() - 1),
                              std::min(current.column(), FGridModel->columnCount() - 1)));
    FitColumns();
}

// Fits the columns that can be on screen to the rows on screen, measured with the font: asking
// the style for each cell's size lays out its text, which on a table of a thousand raters took
// longer than computing the table. Columns beyond keep their width until fitted again.
void TFormMain::FitColumns()
{
    const int columns = FGridModel->columnCount();
    const int rows = FGridModel->rowCount();
    if (columns == 0)
        return;
    const QFontMetrics metrics(StringGridData->font());
    // Column widths are clamped between five digits plus margin and twice the grid's default
    // column width.
    const int margin = 12;
    const int narrowest = metrics.horizontalAdvance(QStringLiteral("00000")) + margin;
    const int widest = StringGridData->DefaultColumnWidth() * 2;
    const int rowHeight = std::max(1, StringGridData->verticalHeader()->defaultSectionSize());
    const QSize viewport = StringGridData->viewport()->size();
    const int firstRow = std::max(0, StringGridData->rowAt(0));
    // Only the rows and columns that fit in the viewport, plus two to cover partly shown ones, are
    // measured. With a 300-pixel-high viewport and 22-pixel rows, 13 + 2 = 15 rows are read per
    // column.
    const int lastRow = std::min(rows, firstRow + viewport.height() / rowHeight + 2);
    const int firstColumn = std::max(0, StringGridData->columnAt(0));
    // Column count uses the narrowest width, so it may overshoot what is visible but never falls
    // short. With a 500-pixel viewport and a 47-pixel minimum, 10 + 2 = 12 columns are fitted.
    const int lastColumn = std::min(columns, firstColumn + viewport.width() / narrowest + 2);
    const auto fit = [&](int column) {
        const QVariant header = FGridModel->headerData(column, Qt::Horizontal, Qt::DisplayRole);
        int width = metrics.horizontalAdvance(header.toString()) + margin;
        for (int row = firstRow; row < lastRow; ++row) {
            const QModelIndex index = FGridModel->index(row, column);
            width = std::max(width, metrics.horizontalAdvance(
                                        FGridModel->data(index, Qt::DisplayRole).toString()) +
                                        margin);
        }
        // The header text counts too, so a column is never narrower than its title, unless that
        // title exceeds the widest limit.
        StringGridData->setColumnWidth(column, std::clamp(width, narrowest, widest));
    };
    for (int column = firstColumn; column < lastColumn; ++column)
        fit(column);
    // The averages, where a user looks first after a change.
    if (lastColumn < columns)
        fit(columns - 1);
}

// Recompute reports back through the document's signals, which ConnectDocument routes to the
// views.
void TFormMain::CalculateAndShowResults()
{
    FDocument->Recompute();
}

// Scrolled back to the top so the start of the report is in view. RefreshDetails runs before
// ResultsShown is emitted, so listeners see the details updated.
void TFormMain::ShowResults()
{
    for (const QString &line : ReportLines())
        AddResultLine(line);
    MemoMes->moveCursor(QTextCursor::Start);
    MemoMes->verticalScrollBar()->setValue(MemoMes->verticalScrollBar()->minimum());
    RefreshDetails();
    emit ResultsShown();
}

void TFormMain::ConnectDocument()
{
    // The document runs its long jobs through this runner. RunOnWorker rethrows the job's failure
    // or cancellation, so it reaches the RunGuarded that started the command.
    FDocument->SetRunner([this](TRatingDocument::TWork work, const std::string &subject,
                                const std::function<void(const std::atomic<bool> &)> &job) {
        if (work == TRatingDocument::TWork::wk_ReadFile)
            RunOnWorker(Text(TWindowText::wt_ReadingFile).arg(QString::fromStdString(subject)),
                        QStringLiteral("ProgressReadFile"), job);
        else
            RunOnWorker(Text(TWindowText::wt_ComputingICCs), QStringLiteral("ProgressCalculation"),
                        job);
    });
    // Asked when the history would grow too large; a Yes answer lets the document drop its undo
    // history.
    FDocument->SetDropHistoryQuestion([this] {
        QMessageBox question(QMessageBox::Question, windowTitle(),
                             Text(TWindowText::wt_TooLargeToKeep),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setObjectName(QStringLiteral("MessageTooLargeToKeep"));
        return TModalSeam::ExecDialog(question) == QMessageBox::Yes;
    });
    connect(FDocument, &TRatingDocument::ResultsChanged, this, [this] { ShowResultsState(); });
    connect(FDocument, &TRatingDocument::AnalysisChanged, this, [this] { RefreshDetails(); });
    connect(FDocument, &TRatingDocument::NoticeChanged, this, [this] { ShowDocumentNotice(); });
    connect(FDocument, &TRatingDocument::FileChanged, this, [this] { UpdateTitle(); });
    connect(FDocument, &TRatingDocument::HistoryChanged, this, [this] {
        UpdateUndoActions();
        UpdateTitle();
    });
    connect(FDocument, &TRatingDocument::ItemsChanged, this, [this] { ShowItemSelector(); });
    // A new form choice moves the emphasised detail row, rewrites the form label in the current
    // language, and rebuilds the report views and item results in that order.
    connect(FDocument, &TRatingDocument::FormChoiceChanged, this, [this] {
        TabSheetDetails->SetEmphasisedRow(ICCFormName(FDocument->FormChoice().Form));
        ApplyReportLanguage(SettingsLanguage());
        RefreshReportViews();
        ShowItemResults();
    });
}
