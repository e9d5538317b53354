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
    const char16_t *English;
    const char16_t *German;
    const char16_t *Yes[2];
    const char16_t *No[2];
};

const TQuestion Questions[4] = {
    {u"1. Did the same raters score every coding?",
     u"1. Haben dieselben Rater jede Kodierung bewertet?",
     {u"Yes, the same raters", u"Ja, dieselben Rater"},
     {u"No, different raters for different codings",
      u"Nein, verschiedene Rater f\u00fcr verschiedene Kodierungen"}},
    {u"2. Are the raters a random sample, or the only raters of interest?",
     u"2. Sind die Rater eine Zufallsstichprobe oder die einzigen Rater von Interesse?",
     {u"A random sample: results should hold for other raters",
      u"Zufallsstichprobe: Ergebnisse sollen f\u00fcr andere Rater gelten"},
     {u"The only raters of interest", u"Die einzigen Rater von Interesse"}},
    {u"3. Will one rating be used, or the mean of k ratings?",
     u"3. Wird eine Bewertung verwendet oder der Mittelwert von k Bewertungen?",
     {u"The mean of k ratings", u"Der Mittelwert von k Bewertungen"},
     {u"One rating", u"Eine Bewertung"}},
    {u"4. Must the raters agree absolutely, or only be consistent?",
     u"4. M\u00fcssen die Rater absolut \u00fcbereinstimmen oder nur konsistent sein?",
     {u"Absolute agreement", u"Absolute \u00dcbereinstimmung"},
     {u"Consistency (a constant offset between raters does not matter)",
      u"Konsistenz (ein konstanter Abstand zwischen Ratern z\u00e4hlt nicht)"}},
};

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

TFormGuideDlg::TFormGuideDlg(bool german, QWidget *parent)
    : QDialog(parent)
    , FGerman(german)
{
    setObjectName(QStringLiteral("FormGuideDlg"));
    setWindowTitle(Pick(german, u"Which ICC? (after Koo and Li 2016)",
                        u"Welcher ICC? (nach Koo und Li 2016)"));
    auto *layout = new QVBoxLayout(this);
    for (int q = 0; q < 4; ++q) {
        FQuestions[q] =
            new QGroupBox(Pick(german, Questions[q].English, Questions[q].German), this);
        FQuestions[q]->setObjectName(QStringLiteral("GroupQuestion%1").arg(q + 1));
        FAnswers[q] = new QButtonGroup(this);
        auto *box = new QVBoxLayout(FQuestions[q]);
        auto *yes = new QRadioButton(Pick(german, Questions[q].Yes[0], Questions[q].Yes[1]));
        auto *no = new QRadioButton(Pick(german, Questions[q].No[0], Questions[q].No[1]));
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
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Pick(german, u"Cancel", u"Abbrechen"));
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
        Pick(FGerman, u"Form: <b>%1</b> \u2013 %2", u"Form: <b>%1</b> \u2013 %2")
            .arg(QString::fromLatin1(ICCFormName(choice.Form)), FormChoiceText(choice, FGerman)));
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

QString FormChoiceText(const TICCFormChoice &choice, bool german)
{
    const TICCFormKind form = choice.Form;
    const bool consistency = form == TICCFormKind::fk_ICCC1 || form == TICCFormKind::fk_ICCCk;
    const bool average = form == TICCFormKind::fk_ICCk || form == TICCFormKind::fk_ICCAk ||
                         form == TICCFormKind::fk_ICCCk;
    QString model;
    switch (choice.Model) {
    case TICCModel::im_OneWayRandom:
        model = Pick(german, u"one-way random effects", u"einfaktoriell, zuf\u00e4llige Effekte");
        break;
    case TICCModel::im_TwoWayRandom:
        model = Pick(german, u"two-way random effects", u"zweifaktoriell, zuf\u00e4llige Effekte");
        break;
    case TICCModel::im_TwoWayMixed:
        model = Pick(german, u"two-way mixed effects", u"zweifaktoriell, gemischt");
        break;
    }
    return model + QStringLiteral(", ") +
           (consistency ? Pick(german, u"consistency", u"Konsistenz")
                        : Pick(german, u"absolute agreement", u"absolute \u00dcbereinstimmung")) +
           QStringLiteral(", ") +
           (average ? Pick(german, u"mean of k raters", u"Mittelwert von k Ratern")
                    : Pick(german, u"single rater", u"einzelner Rater"));
}
