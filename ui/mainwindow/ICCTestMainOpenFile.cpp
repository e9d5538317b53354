#include "ICCTestMainUnit.h"

#include "ModalSeam.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

QString CannotOpenMessage(const QString &path, TSelectedLang language)
{
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return TFormMain::Text(language, "Raterix cannot open \"%1\": the file does not exist.")
            .arg(name);
    if (info.isDir())
        return TFormMain::Text(language, "Raterix cannot open \"%1\": it is a folder, not a file.")
            .arg(name);
    return TFormMain::Text(language, "Raterix cannot open \"%1\": the file cannot be read.")
        .arg(name);
}

} // namespace

// A path that is no file gets its own words; anything else goes to the file readers, which
// name the place of whatever they cannot read.
void TFormMain::OpenDataFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        TModalSeam::ShowMessage(this, CannotOpenMessage(path, SettingsLanguage()));
        return;
    }
    OpenFile(path);
}

void TFormMain::OpenStartFile()
{
    const QString path = std::exchange(FStartFile, QString());
    if (!path.isEmpty())
        RunGuarded([this, &path] { OpenDataFile(path); });
}
