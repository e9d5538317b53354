#include "NumberSpinBox.h"

QString TNumberSpinBox::InLocale(const QString &text) const
{
    const QString decimal = locale().decimalPoint();
    const QString other = decimal == u"," ? QStringLiteral(".") : QStringLiteral(",");
    // Group separators are not shown, so a lone separator of the other kind is the decimal one.
    if (text.contains(decimal) || text.count(other) != 1)
        return text;
    QString converted = text;
    converted.replace(other, decimal);
    return converted;
}

QValidator::State TNumberSpinBox::validate(QString &text, int &pos) const
{
    QString converted = InLocale(text);
    return QDoubleSpinBox::validate(converted, pos);
}

double TNumberSpinBox::valueFromText(const QString &text) const
{
    return QDoubleSpinBox::valueFromText(InLocale(text));
}
