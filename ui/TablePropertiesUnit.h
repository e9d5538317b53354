#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// Asks for the size of a new, empty table.
class TFormCreateTable : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCreateTable(QWidget *parent = nullptr);

    int Raters() const;
    int Codings() const;

    QLabel *LabelNumRater = nullptr;
    QSpinBox *SpinEditNumRater = nullptr;
    QLabel *LabelNumCases = nullptr;
    QSpinBox *SpinEditNumCases = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;
};
