#pragma once

#include <QDoubleSpinBox>

// A number field that reads the window's decimal separator and also the other one where only
// that one is typed ("0.85" in a German window), rather than refusing or misreading it.
class TNumberSpinBox : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;

private:
    QString InLocale(const QString &text) const;
};
