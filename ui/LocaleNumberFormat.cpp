#include "LocaleNumberFormat.h"

#include <QLocale>

TNumberFormat NumberFormatFromLocale(const QLocale &locale)
{
    TNumberFormat format;
    format.DecimalSeparator = locale.decimalPoint().toStdString();
    format.ThousandsSeparator = locale.groupSeparator().toStdString();
    if (format.DecimalSeparator.empty())
        format.DecimalSeparator = ".";
    if (format.DecimalSeparator == format.ThousandsSeparator)
        format.ThousandsSeparator = format.DecimalSeparator == "," ? "." : ",";
    return format;
}
