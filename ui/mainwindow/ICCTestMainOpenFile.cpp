#include "ICCTestMainUnit.h"

#include "ModalSeam.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

QString CannotOpenMessage(const QString &path, bool german)
{
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return german ? QStringLiteral("Raterix kann \u201e%1\u201c nicht \u00f6ffnen: Die Datei "
                                       "existiert nicht.")
                            .arg(name)
                      : QStringLiteral("Raterix cannot open \"%1\": the file does not exist.")
                            .arg(name);
    if (info.isDir())
        return german ? QStringLiteral("Raterix kann \u201e%1\u201c nicht \u00f6ffnen: Das ist "
                                       "ein Ordner, keine Datei.")
                            .arg(name)
                      : QStringLiteral("Raterix cannot open \"%1\": it is a folder, not a file.")
                            .arg(name);
    return german
               ? QStringLiteral("Raterix kann \u201e%1\u201c nicht \u00f6ffnen: Die Datei "
                                "kann nicht gelesen werden.")
                     .arg(name)
               : QStringLiteral("Raterix cannot open \"%1\": the file cannot be read.").arg(name);
}

} // namespace

// A path that is no file gets its own words; anything else goes to the file readers, which
// name the place of whatever they cannot read.
void TFormMain::OpenDataFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        TModalSeam::ShowMessage(this, CannotOpenMessage(path, SettingsLanguage() == deutschLang));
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
