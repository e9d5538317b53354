/*
 * Puts the window's texts into the language chosen in the settings, and handles the settings
 * command. ApplyLanguage installs a catalogue translator for that language. It then relabels the
 * actions, menus and toolbar tooltips from caption tables, refreshes the undo captions and the
 * notice bar, and passes the language on to the details and plan parts. ActSettingsExecute calls
 * it after the settings dialog is accepted.
 */
#include "ICCTestMainUnit.h"

#include "ModalSeam.h"
#include "NoticeBar.h"
#include "UnitSettingsDlg.h"
#include "WindowTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

#include <utility>

void TFormMain::ApplyLanguage()
{
    const TSelectedLang language = SettingsLanguage();
    // Returns early when the settings name the language already applied, so an accepted settings
    // dialog that kept the language relabels nothing.
    if (language == FCurrentLang)
        return;
    FCurrentLang = language;
    // The translator is made on the first switch, owned by the window, and reused for every later
    // language.
    if (!FTranslator)
        FTranslator = new TCatalogueTranslator(this);
    FTranslator->SetLanguage(language);
    // Installed anew: it comes first, and every window hears of the change.
    QCoreApplication::installTranslator(FTranslator);
    UpdateTitle();
    // An action left out of this table keeps the text it had before the switch.
    const std::pair<QAction *, TCaption> actions[] = {
        {ActSettings, TCaption::cp_Settings},
        {ActCalculate, TCaption::cp_Calculate},
        {ActClose, TCaption::cp_Close},
        {ActCreateEqualTestData, TCaption::cp_CreateEqualTestData},
        {ActCreateRandomTestData, TCaption::cp_CreateRandomTestData},
        {ActCreateIndividualTable, TCaption::cp_CreateIndividualTable},
        {ActPasteDataValues, TCaption::cp_PasteDataValues},
        {ActCopyDataToClipboard, TCaption::cp_CopyDataToClipboard},
        {ActCopyResultsToClipboard, TCaption::cp_CopyResultsToClipboard},
        {ActAbout, TCaption::cp_About},
        {ActOpenFile, TCaption::cp_OpenFile},
        {ActSaveFile, TCaption::cp_SaveFile},
        {ActSaveFileAs, TCaption::cp_SaveFileAs},
    };
    for (const auto &[action, caption] : actions)
        action->setText(CaptionText(caption, language));

    const std::pair<QMenu *, TCaption> menus[] = {
        {MnuFile, TCaption::cp_MnuFile}, {MnuEdit, TCaption::cp_MnuEdit},
        {MnuData, TCaption::cp_MnuData}, {MnuTest, TCaption::cp_MnuTest},
        {MnuHelp, TCaption::cp_MnuHelp}, {MnuOpenRecent, TCaption::cp_MnuOpenRecent},
    };
    for (const auto &[menu, title] : menus)
        menu->setTitle(CaptionText(title, language));

    // The speed buttons show icons only, so they get tooltips instead, in the plain form of the
    // captions their matching actions use.
    const std::pair<QToolButton *, TCaption> tooltips[] = {
        {SBRecalc, TCaption::cp_Calculate},
        {SBTestData, TCaption::cp_CreateRandomTestData},
        {SBIndividualGrid, TCaption::cp_CreateIndividualTable},
        {SBPasteToGrid, TCaption::cp_PasteDataValues},
        {SBCopyFromGrid, TCaption::cp_CopyDataToClipboard},
        {SBCopyResults, TCaption::cp_CopyResultsToClipboard},
    };
    for (const auto &[button, caption] : tooltips)
        button->setToolTip(PlainCaption(caption, language));
    UpdateUndoActions();
    FNoticeBar->SetCloseCaption(WindowText(TWindowText::wt_DismissNotice, language));
    ApplyDetailsLanguage(language);
    ApplyPlanLanguage(language);
}

// Looks up an English source text under the TFormMain context, so helpers outside the class share
// the window's translations.
QString TFormMain::Text(TSelectedLang language, const char *english)
{
    return Tr(language, "TFormMain", english);
}

void TFormMain::ActSettingsExecute()
{
    // With no settings dialog set, or when it is cancelled, the language, results and notice stay
    // as they were.
    if (!FSettingsDlg || TModalSeam::ExecDialog(*FSettingsDlg) != QDialog::Accepted)
        return;
    ApplyLanguage();
    ShowResultsState();
    ShowDocumentNotice();
}
