/*
 * Adds a Data-menu command that opens the study-planning dialog with the current language and
 * number format; its caption is set in the default language at creation and re-translated by
 * ApplyPlanLanguage.
 */
#include "ICCTestMainUnit.h"

#include "ModalSeam.h"
#include "StudyPlanDlg.h"

#include <QAction>
#include <QMenu>

void TFormMain::CreatePlanCommand()
{
    ActPlanStudy = NewAction("ActPlanStudy", Text(defaultLang, "Plan a study..."),
                             &TFormMain::ActPlanStudyExecute);
    MnuData->addAction(ActPlanStudy);
}

void TFormMain::ApplyPlanLanguage(TSelectedLang language)
{
    ActPlanStudy->setText(Text(language, "Plan a study..."));
}

void TFormMain::ActPlanStudyExecute()
{
    TStudyPlanDlg dialog(FCurrentLang, WindowNumberFormat(), this);
    TModalSeam::ExecDialog(dialog);
}
