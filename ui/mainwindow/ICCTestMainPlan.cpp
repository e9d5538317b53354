#include "ICCTestMainUnit.h"

#include "ModalSeam.h"
#include "StudyPlanDlg.h"

#include <QAction>
#include <QMenu>

void TFormMain::CreatePlanCommand()
{
    ActPlanStudy = NewAction("ActPlanStudy", QStringLiteral("Plan a study..."),
                             &TFormMain::ActPlanStudyExecute);
    MnuData->addAction(ActPlanStudy);
}

void TFormMain::ApplyPlanLanguage(bool german)
{
    ActPlanStudy->setText(german ? QString::fromUtf16(u"Studie planen...")
                                 : QStringLiteral("Plan a study..."));
}

void TFormMain::ActPlanStudyExecute()
{
    TStudyPlanDlg dialog(FCurrentLang, WindowNumberFormat(), this);
    TModalSeam::ExecDialog(dialog);
}
