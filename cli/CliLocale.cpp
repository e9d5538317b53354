#include "CliLocale.h"

#include <QLocale>
#include <QString>

TNumberFormat CliNumberFormat(const std::optional<std::string> &decimalSeparator)
{
    const QLocale locale = QLocale::system();
    return DistinctSeparators(decimalSeparator.value_or(locale.decimalPoint().toStdString()),
                              locale.groupSeparator().toStdString());
}
