#pragma once

#include "NumberFormat.h"
#include "SelectedLang.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The planner: codings needed for a confidence interval of a chosen width around an expected
// ICC (Bonett 2002), the width a given number of codings can expect, and the trade-off between
// raters and codings over 2 to 10 raters. Recomputes on every change; the engine holds the text.
class TStudyPlanDlg : public QDialog
{
    Q_OBJECT

public:
    TStudyPlanDlg(TSelectedLang language, TNumberFormat format, QWidget *parent = nullptr);

    QLabel *LabelExpectedIcc = nullptr;
    QDoubleSpinBox *EditExpectedIcc = nullptr;
    QLabel *LabelRaters = nullptr;
    QSpinBox *EditRaters = nullptr;
    QLabel *LabelCiWidth = nullptr;
    QDoubleSpinBox *EditCiWidth = nullptr;
    QLabel *LabelConfidence = nullptr;
    QDoubleSpinBox *EditConfidence = nullptr;
    QLabel *LabelCodings = nullptr;
    QSpinBox *EditCodings = nullptr;
    QLabel *LabelResult = nullptr;
    QTableWidget *GridPlan = nullptr;
    QLabel *LabelSource = nullptr;
    QPushButton *ButtonClose = nullptr;

    void Recompute();

private:
    void CreateControls();
    void ApplyLanguage();

    TSelectedLang FLanguage;
    TNumberFormat FFormat;
};
