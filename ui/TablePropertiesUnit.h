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
    static constexpr int MinimumCount = 1;
    static constexpr int MaximumCount = 10000;

    explicit TFormCreateTable(QWidget *parent = nullptr);

    // Both take the text still being typed into account, clamped into the bounds.
    int Raters() const;
    int Codings() const;

    QLabel *LabelNumRater = nullptr;
    QSpinBox *SpinEditNumRater = nullptr;
    QLabel *LabelNumCases = nullptr;
    QSpinBox *SpinEditNumCases = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;

private:
    void CreateControls();
    void Button3Click();
};
