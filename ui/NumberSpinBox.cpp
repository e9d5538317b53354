#include "NumberSpinBox.h"

#include "SettingsStore.h"
#include "WindowTexts.h"

#include <QPointer>
#include <QTimer>
#include <QToolTip>

void ShowRefusedEntry(const QAbstractSpinBox &box, const QString &typed)
{
    if (!box.hasFocus())
        return;
    QPointer<QAbstractSpinBox> field = const_cast<QAbstractSpinBox *>(&box);
    QTimer::singleShot(0, field, [field, typed] {
        const QString message =
            WindowText(TWindowText::wt_FieldRefused, TSettingsStore::Instance().Language())
                .arg(typed, field->text());
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), message, field);
    });
}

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
    const QValidator::State state = QDoubleSpinBox::validate(converted, pos);
    if (state == QValidator::Invalid)
        ShowRefusedEntry(*this, text);
    return state;
}

double TNumberSpinBox::valueFromText(const QString &text) const
{
    return QDoubleSpinBox::valueFromText(InLocale(text));
}

// Left with a number out of range: the field goes back to its value, and says so.
void TNumberSpinBox::fixup(QString &input) const
{
    ShowRefusedEntry(*this, input);
    QDoubleSpinBox::fixup(input);
}
