#pragma once

#include <QDoubleSpinBox>

class QAbstractSpinBox;

// A number field that reads the window's decimal separator and also the other one where only
// that one is typed ("0.85" in a German window), rather than refusing or misreading it. What it
// cannot take is refused with a word under the field, never turned into another number.
class TNumberSpinBox : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;

private:
    QString InLocale(const QString &text) const;
};

// Says under box that typed was not taken and the field keeps its value. Queued, so that a
// validator may call it while the field is still handling the keystroke.
void ShowRefusedEntry(const QAbstractSpinBox &box, const QString &typed);
