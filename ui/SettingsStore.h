#pragma once

#include "AgreementStatistics.h"
#include "Catalogue.h"
#include "RatingFileReader.h"
#include "SelectedLang.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;
class QTemporaryDir;

// The per-user store of the two settings, with its key, value names and defaults in one place.
// Tests swap in a temporary store so that they never touch the user's real settings.
class TSettingsStore
{
public:
    static inline const QString OrganizationName = QStringLiteral("Quenvar");
    static inline const QString ApplicationName = QStringLiteral("Raterix");
    static inline const QString LangKey = QStringLiteral("General/Lang");
    static inline const QString ShowFirstTimeKey = QStringLiteral("General/showFirstTime");
    // The only form in which the first-start flag is ever written.
    static inline const QString ShowFirstTimeDone = QStringLiteral("0");
    static constexpr bool DefaultShowFirstTime = true;
    // The window's own values beside them.
    static inline const QString WindowGeometryKey = QStringLiteral("General/WindowGeometry");
    static inline const QString SplitterStateKey = QStringLiteral("General/SplitterState");
    static inline const QString ResultsTabKey = QStringLiteral("General/ResultsTab");
    static inline const QString RecentFilesKey = QStringLiteral("Files/Recent");
    static constexpr int MaxRecentFiles = 8;
    static inline const QString ImportChoicesKey = QStringLiteral("Files/ImportChoices");
    static constexpr int MaxImportChoices = 32;
    static inline const QString AgreementWeightsKey = QStringLiteral("Agreement/Weights");
    static inline const QString AgreementWeightsByKey = QStringLiteral("Agreement/WeightsBy");
    static inline const QString AgreementPopulationKey = QStringLiteral("Agreement/Population");
    static constexpr int FirstLangIndex = -1;

    static TSettingsStore &Instance();
    // Points every later Instance() at a fresh store in a temporary file (for tests).
    static void CreateTempFileInstance();

    ~TSettingsStore();
    TSettingsStore(const TSettingsStore &) = delete;
    TSettingsStore &operator=(const TSettingsStore &) = delete;

    QSettings &Settings();

    // Reads "Lang"; keeps `current` when the store cannot be read or the value is no number.
    int ReadLang(int current);
    // Writes "Lang" and the first-start flag; failures are dropped.
    void WriteSettings(int langIndex);
    // True when "showFirstTime" is absent or a non-zero number.
    bool ReadShowFirstTime();

    // The language in force: the settings dialog sets it, the window reads it.
    TSelectedLang Language() const { return FLanguage; }
    void SetLanguage(TSelectedLang language) { FLanguage = language; }

    // Empty where nothing is stored, or the store cannot be read.
    QByteArray ReadWindowGeometry();
    QByteArray ReadSplitterState();
    int ReadResultsTab();
    void WriteWindowState(const QByteArray &geometry, const QByteArray &splitter, int resultsTab);
    // The files opened or saved last, newest first, at most MaxRecentFiles.
    QStringList ReadRecentFiles();
    void WriteRecentFiles(const QStringList &files);
    // The import dialog's choices last made for the file at path; none where it was last read
    // without them, or written since. Files are told apart by their absolute paths.
    std::optional<TReadOptions> ReadImportChoices(const QString &path);
    // No choices forget those stored for path; the files chosen for last are kept.
    void WriteImportChoices(const QString &path, const std::optional<TReadOptions> &choices);

    // The Agreement tab's weights and population into options; what is absent or cannot be read
    // stays as options has it.
    void ReadAgreementChoices(TAgreementOptions &options);
    void WriteAgreementChoices(const TAgreementOptions &options);

    // -1 (none), 0 (English) or 1 (Deutsch); other values are clamped into that range.
    static int ClampLangIndex(qlonglong index);
    // The value conversions, apart from the store so that every value type can be checked.
    static int LangFromValue(const QVariant &value, int current);
    static QVariant LangValueFor(const QVariant &stored, int langIndex);
    static bool ShowFirstTimeFromValue(const QVariant &value);

private:
    TSettingsStore(std::unique_ptr<QSettings> settings, std::unique_ptr<QTemporaryDir> tempDir);
    bool Readable();
    QByteArray ReadBytes(const QString &key);

    // Declared first so that it outlives the settings file inside it.
    std::unique_ptr<QTemporaryDir> FTempDir;
    std::unique_ptr<QSettings> FSettings;
    TSelectedLang FLanguage = defaultLang;
};
