#include "FormGuideDlg.h"

#include "SettingsStore.h"
#include "WindowTexts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Four characters '1' or '0', one per question in the order of TFormGuideAnswers.
const QString FormGuideKey = QStringLiteral("Report/FormGuide");

struct TQuestion
{
    const char *Question;
    const char *Yes;
    const char *No;
};

const TQuestion Questions[4] = {
    {"1. Did the same raters score every coding?", "Yes, the same raters",
     "No, different raters for different codings"},
    {"2. Are the raters a random sample, or the only raters of interest?",
     "A random sample: results should hold for other raters", "The only raters of interest"},
    {"3. Will one rating be used, or the mean of k ratings?", "The mean of k ratings",
     "One rating"},
    {"4. Must the raters agree absolutely, or only be consistent?", "Absolute agreement",
     "Consistency (a constant offset between raters does not matter)"},
};

QString Text(TSelectedLang language, const char *english)
{
    return Tr(language, "FormGuideDlg", english);
}

bool &Answer(TFormGuideAnswers &answers, int question)
{
    switch (question) {
    case 0:
        return answers.SameRaters;
    case 1:
        return answers.RandomRaters;
    case 2:
        return answers.MeanOfRaters;
    default:
        return answers.Agreement;
    }
}

} // namespace

TFormGuideDlg::TFormGuideDlg(TSelectedLang language, QWidget *parent)
    : QDialog(parent)
    , FLanguage(language)
{
    setObjectName(QStringLiteral("FormGuideDlg"));
    setWindowTitle(Text(language, "Which ICC? (after Koo and Li 2016)"));
    auto *layout = new QVBoxLayout(this);
    for (int q = 0; q < 4; ++q) {
        FQuestions[q] = new QGroupBox(Text(language, Questions[q].Question), this);
        FQuestions[q]->setObjectName(QStringLiteral("GroupQuestion%1").arg(q + 1));
        FAnswers[q] = new QButtonGroup(this);
        auto *box = new QVBoxLayout(FQuestions[q]);
        auto *yes = new QRadioButton(Text(language, Questions[q].Yes));
        auto *no = new QRadioButton(Text(language, Questions[q].No));
        yes->setObjectName(QStringLiteral("RadioQuestion%1Yes").arg(q + 1));
        no->setObjectName(QStringLiteral("RadioQuestion%1No").arg(q + 1));
        FAnswers[q]->addButton(yes, 1);
        FAnswers[q]->addButton(no, 0);
        box->addWidget(yes);
        box->addWidget(no);
        layout->addWidget(FQuestions[q]);
        connect(FAnswers[q], &QButtonGroup::idClicked, this, [this] { ShowChoice(); });
    }
    LabelChoice = new QLabel(this);
    LabelChoice->setObjectName(QStringLiteral("LabelChoice"));
    LabelChoice->setWordWrap(true);
    layout->addWidget(LabelChoice);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Text(language, "OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(language, "Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    SetAnswers({});
}

TFormGuideAnswers TFormGuideDlg::Answers() const
{
    TFormGuideAnswers answers;
    for (int q = 0; q < 4; ++q)
        Answer(answers, q) = FAnswers[q]->checkedId() == 1;
    return answers;
}

void TFormGuideDlg::SetAnswers(const TFormGuideAnswers &answers)
{
    TFormGuideAnswers copy = answers;
    for (int q = 0; q < 4; ++q)
        FAnswers[q]->button(Answer(copy, q) ? 1 : 0)->setChecked(true);
    ShowChoice();
}

void TFormGuideDlg::ShowChoice()
{
    const TFormGuideAnswers answers = Answers();
    // Raters that differ per coding leave no rater effect to be random or fixed.
    FQuestions[1]->setEnabled(answers.SameRaters);
    FQuestions[3]->setEnabled(answers.SameRaters);
    const TICCFormChoice choice = GuideFormChoice(answers);
    LabelChoice->setText(
        Text(FLanguage, "Form: <b>%1</b> \u2013 %2")
            .arg(QString::fromLatin1(ICCFormName(choice.Form)), FormChoiceText(choice, FLanguage)));
}

TFormGuideAnswers ReadFormGuideAnswers()
{
    const QString stored = TSettingsStore::Instance().Settings().value(FormGuideKey).toString();
    TFormGuideAnswers answers;
    if (stored.size() != 4)
        return answers;
    for (int q = 0; q < 4; ++q) {
        if (stored[q] != u'0' && stored[q] != u'1')
            return {};
        Answer(answers, q) = stored[q] == u'1';
    }
    return answers;
}

void WriteFormGuideAnswers(const TFormGuideAnswers &answers)
{
    TFormGuideAnswers copy = answers;
    QString value;
    for (int q = 0; q < 4; ++q)
        value += Answer(copy, q) ? u'1' : u'0';
    QSettings &settings = TSettingsStore::Instance().Settings();
    settings.setValue(FormGuideKey, value);
    settings.sync();
}

QString FormChoiceText(const TICCFormChoice &choice, TSelectedLang language)
{
    const TICCFormKind form = choice.Form;
    const bool consistency = form == TICCFormKind::fk_ICCC1 || form == TICCFormKind::fk_ICCCk;
    const bool average = form == TICCFormKind::fk_ICCk || form == TICCFormKind::fk_ICCAk ||
                         form == TICCFormKind::fk_ICCCk;
    QString model;
    switch (choice.Model) {
    case TICCModel::im_OneWayRandom:
        model = Text(language, "one-way random effects");
        break;
    case TICCModel::im_TwoWayRandom:
        model = Text(language, "two-way random effects");
        break;
    case TICCModel::im_TwoWayMixed:
        model = Text(language, "two-way mixed effects");
        break;
    }
    return model + QStringLiteral(", ") +
           (consistency ? Text(language, "consistency") : Text(language, "absolute agreement")) +
           QStringLiteral(", ") +
           (average ? Text(language, "mean of k raters") : Text(language, "single rater"));
}
