#include "Catalogue.h"
#include "ICCTestMainUnit.h"
#include "RaterixConfig.h"
#include "SettingsStore.h"
#include "UnitSettingsDlg.h"
#include "WindowTexts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Help and version need no window system, so they are answered before one is opened; a
// terminal without a display can still ask.
bool AsksForHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--")
            return false;
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
            arg == "--version")
            return true;
    }
    return false;
}

void NameApplication()
{
    QCoreApplication::setOrganizationName(TSettingsStore::OrganizationName);
    QCoreApplication::setApplicationName(TSettingsStore::ApplicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(RATERIX_VERSION));
}

// The terminal's language where the catalogue has it; the window asks for its own.
const TLanguageInfo &TerminalLanguage()
{
    const QString code = QLocale::system().name().section(u'_', 0, 0);
    for (const TLanguageInfo &info : Languages()) {
        if (!info.Pseudo && code == QLatin1String(info.Code))
            return info;
    }
    return Languages()[LanguageIndex(defaultLang)];
}

QString Text(TSelectedLang language, const char *english)
{
    return Tr(language, "CommandLine", english);
}

// The data file to open, if any; --help, --version and bad arguments end the program here.
QString ParseCommandLine(const QCoreApplication &application)
{
    const TSelectedLang language = TerminalLanguage().Language;
    QCommandLineParser parser;
    parser.setApplicationDescription(Text(
        language, "Computes the intraclass correlation (ICC) of the scores that several raters "
                  "gave."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        Text(language, "Table to open at start: a CSV, TSV, text, XLSX or ODS file."),
        QStringLiteral("[FILE]"));
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        const QString message = Text(language, "Only one FILE can be opened.");
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::exit(EXIT_FAILURE);
    }
    return files.value(0);
}

// Qt's own words in the help (Usage, Options) in the terminal's language where Qt ships them.
void TranslateHelpHeadings(QCoreApplication &application, QTranslator &translator)
{
    const TLanguageInfo &language = TerminalLanguage();
    if (language.Language != defaultLang &&
        translator.load(QLocale(QString::fromLatin1(language.Code)), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&translator);
}

} // namespace

int main(int argc, char *argv[])
{
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication application(argc, argv);
        NameApplication();
        QTranslator translator;
        TranslateHelpHeadings(application, translator);
        ParseCommandLine(application);
        return EXIT_SUCCESS;
    }

    QApplication application(argc, argv);
    NameApplication();
    // The installed desktop entry and icon; Wayland matches the window to the entry by name.
    QGuiApplication::setDesktopFileName(QStringLiteral("raterix"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("raterix")));
    const QString startFile = ParseCommandLine(application);

    TFormMain formMain;
    auto *settingsDlg = new TSettingsDlg(&formMain);
    formMain.SetSettingsDialog(settingsDlg);
    formMain.SetStartFile(startFile);
    formMain.show();
    return QApplication::exec();
}
