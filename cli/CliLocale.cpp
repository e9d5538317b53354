#include "CliLocale.h"

#include <QLocale>
#include <QString>

TNumberFormat CliNumberFormat(const std::optional<std::string> &decimalSeparator)
{
    const QLocale locale = QLocale::system();
    return DistinctSeparators(decimalSeparator.value_or(locale.decimalPoint().toStdString()),
                              locale.groupSeparator().toStdString());
}

TNumberFormat DistinctSeparators(std::string decimalSeparator, std::string thousandsSeparator)
{
    if (thousandsSeparator == decimalSeparator)
        thousandsSeparator.assign(1, decimalSeparator == "." ? ',' : '.');
    return TNumberFormat{std::move(decimalSeparator), std::move(thousandsSeparator)};
}
