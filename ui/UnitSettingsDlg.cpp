#include "UnitSettingsDlg.h"

#include "Catalogue.h"
#include "SettingsStore.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

TSettingsDlg::TSettingsDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    CreateControls();
    FormCreate();
}

void TSettingsDlg::CreateControls()
{
    RadioGroupLanguage = new QGroupBox(this);
    RadioGroupLanguage->setObjectName(QStringLiteral("RadioGroupLanguage"));
    // One button per language offered, in the catalogue's order; its index is what is stored.
    FLanguageButtons = new QButtonGroup(this);
    auto *radioLayout = new QVBoxLayout(RadioGroupLanguage);
    int listed = 0;
    for (const TLanguageInfo &info : Languages()) {
        if (!LanguageOffered(info))
            continue;
        auto *button = new QRadioButton(QString::fromUtf8(info.Name), RadioGroupLanguage);
        FLanguageButtons->addButton(button, int(LanguageIndex(info.Language)));
        radioLayout->addWidget(button);
        ++listed;
    }
    RadioButtonEnglish = qobject_cast<QRadioButton *>(FLanguageButtons->button(0));
    RadioButtonEnglish->setObjectName(QStringLiteral("RadioButtonEnglish"));
    RadioButtonDeutsch = qobject_cast<QRadioButton *>(FLanguageButtons->button(1));
    RadioButtonDeutsch->setObjectName(QStringLiteral("RadioButtonDeutsch"));
    radioLayout->addStretch();

    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton *button : {ButtonOK, ButtonCancel}) {
        button->setFixedWidth(72);
    }
    auto *buttonLayout = new QVBoxLayout;
    buttonLayout->addWidget(ButtonOK);
    buttonLayout->addWidget(ButtonCancel);
    buttonLayout->addStretch();

    // The fixed client area leaves little room: tighter margins keep "Deutsch" whole.
    radioLayout->setContentsMargins(6, 6, 6, 6);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(RadioGroupLanguage, 1);
    layout->addLayout(buttonLayout);
    // Each language beyond the first two takes a line more.
    setFixedSize(199, 131 + 23 * std::max(0, listed - 2));

    // The store holds the choice in force; the radio group is where the user makes it.
    connect(FLanguageButtons, &QButtonGroup::idToggled, this,
            [this] { TSettingsStore::Instance().SetLanguage(language()); });
    connect(ButtonOK, &QPushButton::clicked, this, &TSettingsDlg::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TSettingsDlg::ButtonCancelClick);
    ApplyTexts();
}

// tr(): the window serves it from the catalogue of the language it applied last. Each language
// keeps its own name on its button.
void TSettingsDlg::ApplyTexts()
{
    setWindowTitle(tr("Settings"));
    RadioGroupLanguage->setTitle(tr("Language"));
    ButtonOK->setText(tr("OK"));
    ButtonCancel->setText(tr("Cancel"));
}

void TSettingsDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ApplyTexts();
    QDialog::changeEvent(event);
}

void TSettingsDlg::FormCreate()
{
    SetItemIndex(0);
    LoadSettings();
}

void TSettingsDlg::FormShow()
{
    ButtonCancel->setVisible(!showFirstTime());
}

void TSettingsDlg::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

TSelectedLang TSettingsDlg::language() const
{
    // No item chosen (a stored index below 0) falls back to English, the program's default.
    const int index = ItemIndex();
    return index >= 0 && index < int(Languages().size()) ? Languages()[size_t(index)].Language
                                                         : defaultLang;
}

bool TSettingsDlg::showFirstTime() const
{
    return TSettingsStore::Instance().ReadShowFirstTime();
}

void TSettingsDlg::LoadSettings()
{
    SetItemIndex(TSettingsStore::Instance().ReadLang(ItemIndex()));
}

void TSettingsDlg::SaveSettings()
{
    TSettingsStore::Instance().WriteSettings(ItemIndex());
}

int TSettingsDlg::ItemIndex() const
{
    return FLanguageButtons->checkedId();
}

void TSettingsDlg::SetItemIndex(int index)
{
    const int item = TSettingsStore::ClampLangIndex(index);
    if (item >= 0) {
        FLanguageButtons->button(item)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    if (QAbstractButton *checked = FLanguageButtons->checkedButton()) {
        FLanguageButtons->setExclusive(false);
        checked->setChecked(false);
        FLanguageButtons->setExclusive(true);
    }
    TSettingsStore::Instance().SetLanguage(language());
}

void TSettingsDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        ButtonCancel->isHidden()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSettingsDlg::ButtonOKClick()
{
    SaveSettings();
    accept();
}

void TSettingsDlg::ButtonCancelClick()
{
    LoadSettings();
    reject();
}
