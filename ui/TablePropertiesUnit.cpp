/*
 * A dialog that asks for the number of raters and codings of a new table. Each count sits in a
 * spin box that accepts any whole number while it is typed and pulls it into
 * MinimumCount..MaximumCount later: when the box is left, when OK is pressed, or when Raters() or
 * Codings() reads it. OK goes through Button3Click so both boxes interpret their pending text
 * before the dialog accepts, and Cancel rejects directly.
 */
#include "TablePropertiesUnit.h"

#include "NumberSpinBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the user type any whole number and pulls it into the bounds when the box is left;
// a plain QSpinBox refuses the keystrokes of a number beyond its maximum instead.
class TWholeNumberSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

    // Only text that is not an optional sign and digits is refused outright; empty, sign-only or
    // out-of-range text is Intermediate, so it stays in the box and is corrected later instead of
    // the keystroke being lost.
    QValidator::State validate(QString &input, int & /*pos*/) const override
    {
        static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?[0-9]*\\s*$"));
        if (!wholeNumber.match(input).hasMatch()) {
            ShowRefusedEntry(*this, input);
            return QValidator::Invalid;
        }
        bool ok = false;
        // toInt fails on empty text, a lone sign or a number beyond int, so each of these stays
        // Intermediate; "20000" parses but lies above 10000 and is Intermediate too.
        const int number = input.trimmed().toInt(&ok);
        return ok && number >= minimum() && number <= maximum() ? QValidator::Acceptable
                                                                : QValidator::Intermediate;
    }

    // Replaces the typed text with the text of its clamped value, so "20000" becomes "10000" and
    // "0" becomes "1".
    void fixup(QString &input) const override { input = textFromValue(Clamped(input)); }

protected:
    // Using the same clamp here means interpretText gives an in-range value even when the text was
    // never fixed up.
    int valueFromText(const QString &text) const override { return Clamped(text); }

private:
    // Text that is no whole number reads as the minimum.
    int Clamped(const QString &text) const
    {
        const QString trimmed = text.trimmed();
        bool ok = false;
        // toLongLong reaches far beyond int, so the clamp sees the real size: "-5" gives 1 and
        // "20000" gives 10000.
        const qlonglong number = trimmed.toLongLong(&ok);
        if (ok) {
            return int(std::clamp<qlonglong>(number, minimum(), maximum()));
        }
        // Digits too long even for a long long still mean a large number and read as the maximum;
        // an overlong negative, an empty text or a lone sign falls to the minimum.
        static const QRegularExpression digits(QStringLiteral("^[+]?[0-9]+$"));
        return digits.match(trimmed).hasMatch() ? maximum() : minimum();
    }
};

QSpinBox *CreateCountBox(const QString &name, QWidget *parent)
{
    // The count starts at the minimum, and CorrectToNearestValue makes a box left with unusable
    // text go back to the nearest valid value.
    auto *box = new TWholeNumberSpinBox(parent);
    box->setObjectName(name);
    box->setRange(TFormCreateTable::MinimumCount, TFormCreateTable::MaximumCount);
    box->setValue(TFormCreateTable::MinimumCount);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

QLabel *CreateLabel(const QString &name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// CustomizeWindowHint drops the default title-bar buttons, so only the title and the close button
// remain.
TFormCreateTable::TFormCreateTable(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    CreateControls();
}

void TFormCreateTable::CreateControls()
{
    // tr(): the window serves it from the catalogue in the language in force.
    setWindowTitle(tr("Create Table"));

    // Each box is made before its label so that it can be passed to the label as its buddy.
    SpinEditNumRater = CreateCountBox(QStringLiteral("SpinEditNumRater"), this);
    LabelNumRater =
        CreateLabel(QStringLiteral("LabelNumRater"), tr("#Rater"), SpinEditNumRater, this);
    SpinEditNumCases = CreateCountBox(QStringLiteral("SpinEditNumCases"), this);
    LabelNumCases =
        CreateLabel(QStringLiteral("LabelNumCases"), tr("#Coding"), SpinEditNumCases, this);

    Button3 = new QPushButton(tr("OK"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    // As the default button, OK also answers Enter pressed inside a box.
    Button3->setDefault(true);
    Button1 = new QPushButton(tr("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto *fields = new QGridLayout;
    fields->addWidget(LabelNumRater, 0, 0);
    fields->addWidget(SpinEditNumRater, 0, 1);
    fields->addWidget(LabelNumCases, 1, 0);
    fields->addWidget(SpinEditNumCases, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(182, 113);

    // OK is routed through Button3Click rather than straight to accept, so that uncommitted text
    // is interpreted first.
    connect(Button3, &QPushButton::clicked, this, &TFormCreateTable::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCreateTable::Button3Click()
{
    // The box being typed into may still hold the focus, so it has not corrected itself yet.
    SpinEditNumRater->interpretText();
    SpinEditNumCases->interpretText();
    accept();
}

int TFormCreateTable::Raters() const
{
    // Interpreting here too means a caller reading after the dialog closed still gets the clamped
    // value of whatever was left in the box.
    SpinEditNumRater->interpretText();
    return SpinEditNumRater->value();
}

int TFormCreateTable::Codings() const
{
    SpinEditNumCases->interpretText();
    return SpinEditNumCases->value();
}
