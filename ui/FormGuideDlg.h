#pragma once

#include "ICCMethods.h"
#include "SelectedLang.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;

// Koo and Li's four questions, answered with two choices each, lead to one ICC form.
class TFormGuideDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TFormGuideDlg(TSelectedLang language, QWidget *parent = nullptr);

    TFormGuideAnswers Answers() const;
    void SetAnswers(const TFormGuideAnswers &answers);
    TICCFormChoice Choice() const { return GuideFormChoice(Answers()); }

private:
    void ShowChoice();

    TSelectedLang FLanguage = defaultLang;
    QGroupBox *FQuestions[4] = {};
    QButtonGroup *FAnswers[4] = {};
    QLabel *LabelChoice = nullptr;
};

// The guide's answers in the settings store; the defaults where none are stored.
TFormGuideAnswers ReadFormGuideAnswers();
void WriteFormGuideAnswers(const TFormGuideAnswers &answers);

// "two-way random-effects, absolute agreement, single rater" in the window's language.
QString FormChoiceText(const TICCFormChoice &choice, TSelectedLang language);
