#include "SettingsStore.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

std::unique_ptr<TSettingsStore> &CurrentStore()
{
    static std::unique_ptr<TSettingsStore> store;
    return store;
}

bool IsInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Saturates at the qlonglong range: only the sign of a huge index matters once it is clamped.
std::optional<qlonglong> ParseDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok, 10);
    if (ok) {
        return number;
    }
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    return trimmed.startsWith(u'-') ? std::numeric_limits<qlonglong>::min()
                                    : std::numeric_limits<qlonglong>::max();
}

std::optional<qlonglong> NumberFromValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        return ParseDecimal(value.toString());
    }
    if (value.typeId() == QMetaType::ULongLong) {
        const qulonglong number = value.toULongLong();
        return number > qulonglong(std::numeric_limits<qlonglong>::max())
                   ? std::numeric_limits<qlonglong>::max()
                   : qlonglong(number);
    }
    if (IsInteger(value)) {
        return value.toLongLong();
    }
    return std::nullopt;
}

} // namespace

TSettingsStore::TSettingsStore(std::unique_ptr<QSettings> settings,
                               std::unique_ptr<QTemporaryDir> tempDir)
    : FTempDir(std::move(tempDir))
    , FSettings(std::move(settings))
{
}

TSettingsStore::~TSettingsStore() = default;

TSettingsStore &TSettingsStore::Instance()
{
    auto &store = CurrentStore();
    if (!store) {
        auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    OrganizationName, ApplicationName);
        store.reset(new TSettingsStore(std::move(settings), nullptr));
    }
    return *store;
}

void TSettingsStore::CreateTempFileInstance()
{
    auto tempDir = std::make_unique<QTemporaryDir>();
    auto settings = std::make_unique<QSettings>(tempDir->filePath(QStringLiteral("raterix.ini")),
                                                QSettings::IniFormat);
    CurrentStore().reset(new TSettingsStore(std::move(settings), std::move(tempDir)));
}

QSettings &TSettingsStore::Settings()
{
    return *FSettings;
}

bool TSettingsStore::Readable()
{
    return FSettings->status() == QSettings::NoError;
}

int TSettingsStore::ReadLang(int current)
{
    if (!Readable()) {
        return current;
    }
    return LangFromValue(FSettings->value(LangKey), current);
}

void TSettingsStore::WriteSettings(int langIndex)
{
    if (!Readable()) {
        return;
    }
    FSettings->setValue(LangKey, LangValueFor(FSettings->value(LangKey), langIndex));
    FSettings->setValue(ShowFirstTimeKey, ShowFirstTimeDone);
    FSettings->sync();
}

bool TSettingsStore::ReadShowFirstTime()
{
    if (!Readable()) {
        return false;
    }
    return ShowFirstTimeFromValue(FSettings->value(ShowFirstTimeKey));
}

int TSettingsStore::LangFromValue(const QVariant &value, int current)
{
    const auto number = NumberFromValue(value);
    return number ? ClampLangIndex(*number) : current;
}

QVariant TSettingsStore::LangValueFor(const QVariant &stored, int langIndex)
{
    // A text value keeps its form; anything else is replaced by a number.
    if (stored.typeId() == QMetaType::QString) {
        return QString::number(langIndex);
    }
    return langIndex;
}

bool TSettingsStore::ShowFirstTimeFromValue(const QVariant &value)
{
    if (!value.isValid()) {
        return DefaultShowFirstTime;
    }
    const auto number = NumberFromValue(value);
    return number && *number != 0;
}

int TSettingsStore::ClampLangIndex(qlonglong index)
{
    // Only a language the settings offer can be chosen; the offered ones come first.
    qlonglong last = 0;
    for (size_t i = 0; i < Languages().size(); ++i) {
        if (LanguageOffered(Languages()[i]))
            last = qlonglong(i);
    }
    return int(std::clamp<qlonglong>(index, FirstLangIndex, last));
}

QByteArray TSettingsStore::ReadBytes(const QString &key)
{
    if (!Readable())
        return {};
    const QVariant value = FSettings->value(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QByteArray TSettingsStore::ReadWindowGeometry()
{
    return ReadBytes(WindowGeometryKey);
}

QByteArray TSettingsStore::ReadSplitterState()
{
    return ReadBytes(SplitterStateKey);
}

int TSettingsStore::ReadResultsTab()
{
    if (!Readable())
        return 0;
    const auto number = NumberFromValue(FSettings->value(ResultsTabKey));
    return number && *number >= 0 && *number <= 1 ? int(*number) : 0;
}

void TSettingsStore::WriteWindowState(const QByteArray &geometry, const QByteArray &splitter,
                                      int resultsTab)
{
    if (!Readable())
        return;
    FSettings->setValue(WindowGeometryKey, geometry);
    FSettings->setValue(SplitterStateKey, splitter);
    FSettings->setValue(ResultsTabKey, resultsTab);
    FSettings->sync();
}

QStringList TSettingsStore::ReadRecentFiles()
{
    QStringList files = FSettings->value(RecentFilesKey).toStringList();
    files.removeAll(QString());
    return files.mid(0, MaxRecentFiles);
}

void TSettingsStore::WriteRecentFiles(const QStringList &files)
{
    FSettings->setValue(RecentFilesKey, files.mid(0, MaxRecentFiles));
    FSettings->sync();
}

namespace {

QJsonObject ChoicesObject(const QString &path, const TReadOptions &choices)
{
    QJsonObject object{
        {QStringLiteral("path"), path},
        {QStringLiteral("sheet"), QString::fromStdString(choices.Sheet.NameOrNumber)},
        {QStringLiteral("layout"), static_cast<int>(choices.Layout)},
        {QStringLiteral("header"), static_cast<int>(choices.Header)},
        {QStringLiteral("labels"), static_cast<int>(choices.Labels)},
        {QStringLiteral("coding"), QString::fromStdString(choices.LongColumns.Coding)},
        {QStringLiteral("rater"), QString::fromStdString(choices.LongColumns.Rater)},
        {QStringLiteral("score"), QString::fromStdString(choices.LongColumns.Score)},
        {QStringLiteral("item"), QString::fromStdString(choices.ItemColumn)}};
    if (choices.Delimiter)
        object.insert(QStringLiteral("delimiter"), QString(QLatin1Char(*choices.Delimiter)));
    if (choices.DecimalSeparator)
        object.insert(QStringLiteral("decimal"), QString::fromStdString(*choices.DecimalSeparator));
    return object;
}

// A stored value out of range (another version's, or edited by hand) reads as no choices.
std::optional<TReadOptions> ChoicesFrom(const QJsonObject &object)
{
    const auto inRange = [&object](const char *key, int last) -> std::optional<int> {
        const int value = object.value(QLatin1String(key)).toInt(-1);
        return value >= 0 && value <= last ? std::optional<int>(value) : std::nullopt;
    };
    const auto text = [&object](const char *key) {
        return object.value(QLatin1String(key)).toString().toStdString();
    };
    const std::optional<int> layout = inRange("layout", int(TTableLayout::tl_Long));
    const std::optional<int> header = inRange("header", int(TInterpretChoice::ic_No));
    const std::optional<int> labels = inRange("labels", int(TInterpretChoice::ic_No));
    if (!layout || !header || !labels)
        return std::nullopt;
    TReadOptions choices;
    choices.Sheet.NameOrNumber = text("sheet");
    choices.Layout = static_cast<TTableLayout>(*layout);
    choices.Header = static_cast<TInterpretChoice>(*header);
    choices.Labels = static_cast<TInterpretChoice>(*labels);
    choices.LongColumns = {text("coding"), text("rater"), text("score")};
    choices.ItemColumn = text("item");
    if (const QString delimiter = object.value(QStringLiteral("delimiter")).toString();
        delimiter.size() == 1 && QStringLiteral(",;\t").contains(delimiter))
        choices.Delimiter = delimiter.at(0).toLatin1();
    if (const QString decimal = object.value(QStringLiteral("decimal")).toString();
        decimal == QStringLiteral(".") || decimal == QStringLiteral(","))
        choices.DecimalSeparator = decimal.toStdString();
    return choices;
}

} // namespace

std::optional<TReadOptions> TSettingsStore::ReadImportChoices(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const QString &entry : FSettings->value(ImportChoicesKey).toStringList()) {
        const QJsonObject object = QJsonDocument::fromJson(entry.toUtf8()).object();
        if (object.value(QStringLiteral("path")).toString() == absolute)
            return ChoicesFrom(object);
    }
    return std::nullopt;
}

void TSettingsStore::WriteImportChoices(const QString &path,
                                        const std::optional<TReadOptions> &choices)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList entries;
    if (choices)
        entries << QString::fromUtf8(
            QJsonDocument(ChoicesObject(absolute, *choices)).toJson(QJsonDocument::Compact));
    for (const QString &entry : FSettings->value(ImportChoicesKey).toStringList())
        if (QJsonDocument::fromJson(entry.toUtf8())
                .object()
                .value(QStringLiteral("path"))
                .toString() != absolute)
            entries << entry;
    FSettings->setValue(ImportChoicesKey, entries.mid(0, MaxImportChoices));
    FSettings->sync();
}

void TSettingsStore::ReadAgreementChoices(TAgreementOptions &options)
{
    if (!Readable())
        return;
    const QByteArray weights = FSettings->value(AgreementWeightsKey).toString().toUtf8();
    if (const auto kind = WeightKindFromName(std::string_view(weights.data(), weights.size())))
        options.Weights = kind;
    const QByteArray by = FSettings->value(AgreementWeightsByKey).toString().toUtf8();
    if (const auto basis = WeightBasisFromName(std::string_view(by.data(), by.size())))
        options.WeightsBy = basis;
    const auto population = NumberFromValue(FSettings->value(AgreementPopulationKey));
    if (population && *population >= 1 && static_cast<double>(*population) <= LargestPopulation)
        options.Population = static_cast<double>(*population);
}

void TSettingsStore::WriteAgreementChoices(const TAgreementOptions &options)
{
    if (!Readable())
        return;
    const auto name = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    FSettings->setValue(AgreementWeightsKey,
                        options.Weights ? name(WeightKindName(*options.Weights)) : QString());
    FSettings->setValue(AgreementWeightsByKey,
                        options.WeightsBy ? name(WeightBasisName(*options.WeightsBy)) : QString());
    FSettings->setValue(AgreementPopulationKey,
                        options.Population ? static_cast<qlonglong>(*options.Population) : 0);
    FSettings->sync();
}
