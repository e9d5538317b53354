#pragma once

#include "SelectedLang.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Edits the language and the first-start flag, and holds the language choice in force.
class TSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSettingsDlg(QWidget *parent = nullptr);

    // The radio group's current choice, stored or not.
    TSelectedLang language() const;
    // True while the settings dialog still has to be shown at the first start.
    bool showFirstTime() const;

    void LoadSettings();
    void SaveSettings();

    // -1 (none), 0 (English) or 1 (Deutsch); other values are clamped into that range.
    int ItemIndex() const;
    void SetItemIndex(int index);

protected:
    void showEvent(QShowEvent *event) override;
    // The window applied another language.
    void changeEvent(QEvent *event) override;
    // Escape does nothing while Cancel is hidden: on the first start OK is the way out.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    void ApplyTexts();
    void FormCreate();
    void FormShow();
    void ButtonOKClick();
    void ButtonCancelClick();

    QGroupBox *RadioGroupLanguage = nullptr;
    QButtonGroup *FLanguageButtons = nullptr;
    QRadioButton *RadioButtonEnglish = nullptr;
    QRadioButton *RadioButtonDeutsch = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;
};
