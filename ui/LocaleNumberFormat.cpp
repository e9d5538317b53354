#include "LocaleNumberFormat.h"

#include <QLocale>

TNumberFormat NumberFormatFromLocale(const QLocale &locale)
{
    return DistinctSeparators(locale.decimalPoint().toStdString(),
                              locale.groupSeparator().toStdString());
}
