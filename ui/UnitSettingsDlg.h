#pragma once

#include "SelectedLang.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSettings;

// The per-user store of the two settings, with its key, value names and defaults in one place.
// Tests swap in a temporary store so that they never touch the user's real settings.
class TSettingsStore
{
public:
    static TSettingsStore &Instance();
    // Points every later Instance() at a fresh store in a temporary file (for tests).
    static void CreateTempFileInstance();

    QSettings &Settings();

private:
    explicit TSettingsStore(QSettings *settings);
    QSettings *FSettings;
};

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

private:
    void ButtonOKClick();
    void ButtonCancelClick();

    QGroupBox *RadioGroupLanguage = nullptr;
    QButtonGroup *FLanguageButtons = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;
};
