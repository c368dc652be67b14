#include "app/preferences.h"

#include "app/default_settings.h"
#include "platform/message.h"
#include "platform/now.h"
#include "platform/paths.h"
#include "platform/termination.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QVariant>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kelvaronde::app::PreferencesModule {
namespace {

QString KeyText(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// A member of the document as a setting. Numbers keep the kind the parser gave them
// (whole numbers in the file are integers); arrays, objects and null are no setting.
engine::SettingValue FromJson(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Bool: return engine::SettingValue(v.toBool());
        case QJsonValue::Double:
            if (v.toVariant().typeId() == QMetaType::LongLong)
                return engine::SettingValue(static_cast<std::int64_t>(v.toInteger()));
            return engine::SettingValue(v.toDouble());
        case QJsonValue::String: return engine::SettingValue(v.toString().toStdString());
        default: return {};
    }
}

// True when text spells a number as the readers take it: blanks, then a finite decimal number.
bool SpellsNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end != begin && std::isfinite(v);
}

// A member read under a key that has a default: a value that the key's type cannot use (null,
// an array or an object; for a numeric key a text that spells no number; for a switch a
// text that is neither a number nor true or false) reads as the default. The member itself
// stays in the document as it is.
engine::SettingValue Usable(engine::SettingValue v, const DefaultSetting* d) {
    using Kind = engine::SettingValue::Kind;
    if (d == nullptr) return v;
    if (v.isEmpty()) return d->Value();
    if (v.kind() != Kind::Text) return v;
    const std::string text = v.toText();
    switch (d->type) {
        case DefaultSetting::Type::Integer:
            return SpellsNumber(text) ? v : d->Value();
        case DefaultSetting::Type::Boolean:
            return SpellsNumber(text) || text == "true" || text == "True" || text == "false" ||
                           text == "False"
                       ? v
                       : d->Value();
        case DefaultSetting::Type::Text: return v;
    }
    return v;
}

QJsonValue ToJson(const engine::SettingValue& v) {
    using Kind = engine::SettingValue::Kind;
    switch (v.kind()) {
        case Kind::Empty: return QJsonValue(QJsonValue::Null);
        case Kind::Int: return QJsonValue(static_cast<qint64>(v.toInt()));
        case Kind::Bool: return QJsonValue(v.toBool());
        case Kind::Double: {
            const double d = v.toDouble();
            return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null);
        }
        case Kind::Text: return QJsonValue(QString::fromStdString(v.toText()));
    }
    return QJsonValue(QJsonValue::Null);
}

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

std::filesystem::path NativePath(const QString& path) {
#if defined(Q_OS_WIN)
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// How many letters or digits follow kSaveCopyMark in the name of a save's copy.
constexpr int kSaveCopyLetters = 6;

// count letters or digits drawn at random.
QString RandomLetters(int count) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)]);
    return letters;
}

// The file that a save of path writes: path itself, or the file its link names, followed
// through at most 40 links; nothing when the links go on further (a loop).
std::optional<QFileInfo> SavedFile(const QString& path) {
    QFileInfo target(path);
    for (int depth = 0; depth < 40 && target.isSymLink(); ++depth) target.setFile(target.symLinkTarget());
    if (target.isSymLink()) return std::nullopt;
    return target;
}

std::unique_ptr<Prefs>& Store() {
    static std::unique_ptr<Prefs> store;
    return store;
}

// SetSaveCopyTestHook's hook; empty outside tests.
std::function<void(const QString&)>& SaveCopyTestHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

}  // namespace

Prefs::Prefs(QString appName) : mAppName(std::move(appName)) { ReadValues(); }

void Prefs::ReadValues() {
    mValues.clear();
    for (const DefaultSetting& d : DefaultSettings()) mValues.emplace(std::string(d.key), d.Value());
    for (auto it = mPreferences.constBegin(); it != mPreferences.constEnd(); ++it) {
        std::string key = it.key().toStdString();
        engine::SettingValue v = Usable(FromJson(it.value()), FindDefaultSetting(key));
        mValues.insert_or_assign(std::move(key), std::move(v));
    }
}

bool Prefs::Load() {
    mUnusable = false;
    mFolder = platform::UserDataFolder() + QLatin1Char('/') + mAppName;
    // Known from here on, whatever the outcome, so that the defaults' save can create it.
    mPreferencesFile = mFolder + QLatin1Char('/') + mAppName + QStringLiteral(".pref");

    const QFileInfo folder(mFolder);
    if (!folder.isDir() && (folder.exists() || !QDir().mkpath(mFolder))) {
        return Unusable(QStringLiteral("Kelvaronde cannot create its settings folder:\n%1\n\n"
                                       "It will run on its default settings, which will not "
                                       "be saved.")
                            .arg(Shown(mFolder)));
    }

    // A folder that cannot be searched hides whether the file is there: that is no first start.
    const platform::PathLookup lookup = platform::LookUpPath(mPreferencesFile);
    if (lookup.state == platform::PathLookup::State::Refused) {
        return Unusable(QStringLiteral("Kelvaronde cannot read its settings folder:\n%1\n(%2)\n\n"
                                       "It will run on its default settings and will not "
                                       "change anything in that folder.")
                            .arg(Shown(mFolder), lookup.reason));
    }
    // Copies that saves cut short left (the program ended between writing and renaming).
    RemoveLeftoverSaveCopies(mPreferencesFile);
    if (lookup.state == platform::PathLookup::State::Missing) return false;

    const QFileInfo info(mPreferencesFile);
    QFile file(mPreferencesFile);
    QByteArray text;
    QString problem;
    if (!info.isFile()) {
        problem = QStringLiteral("It is not a file.");
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        text = file.readAll();
        if (file.error() != QFileDevice::NoError) problem = file.errorString();
        file.close();
    }
    if (!problem.isEmpty()) {
        return Unusable(QStringLiteral("Kelvaronde cannot read its settings file:\n%1\n(%2)\n\n"
                                       "It will run on its default settings and will not "
                                       "change that file.")
                            .arg(Shown(mPreferencesFile), problem));
    }

    // An empty or blank file holds no settings: it is damaged (a save cut short by the
    // system), not an older version's file, and is kept like any other damaged file.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (text.trimmed().isEmpty() || error.error != QJsonParseError::NoError || !doc.isObject()) {
        MoveAside();
        return false;
    }
    mPreferences = doc.object();
    ReadValues();
    // A file written by an older version lacks the keys added since.
    WriteDefaults(Defaults::Missing);
    return true;
}

void RemoveLeftoverSaveCopies(const QString& path) {
    // The copies are made beside the file that saves write: for a link, the file it names.
    const std::optional<QFileInfo> saved = SavedFile(path);
    if (!saved) return;
    const QFileInfo& file = *saved;
    const QString prefix = file.fileName() + QLatin1String(kSaveCopyMark);
    const QRegularExpression copy(QStringLiteral("\\A%1[A-Za-z0-9]{%2}\\z")
                                      .arg(QRegularExpression::escape(prefix))
                                      .arg(kSaveCopyLetters));
    // The names first: only a copy's name is looked at any further.
    const QStringList names = file.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!copy.match(name).hasMatch()) continue;
        const QFileInfo entry(file.dir().filePath(name));
        if (entry.isFile() && !entry.isSymLink()) QFile::remove(entry.filePath());
    }
}

bool Prefs::Unusable(const QString& message) {
    mUnusable = true;
    platform::ShowMessage(message);
    return false;
}

// Keeps a settings file that does not parse under a name of its own beside the original
// (never replacing another file) so that the defaults can be written in its place.
bool Prefs::MoveAside() {
    const std::optional<QString> target = KeepAside(mPreferencesFile);
    if (!target) {
        return Unusable(QStringLiteral("Kelvaronde cannot read its settings file and could not "
                                       "move it aside:\n%1\n\nIt will run on its default "
                                       "settings and will not change that file.")
                            .arg(Shown(mPreferencesFile)));
    }
    platform::ShowMessage(QStringLiteral("Kelvaronde could not read its settings file and has "
                                         "kept it as:\n%1\n\nIt starts again with its default "
                                         "settings.")
                              .arg(Shown(*target)));
    return true;
}

std::optional<QString> KeepAside(const QString& path) {
    namespace fs = std::filesystem;
    const auto native = NativePath;
    const QString base =
        path + QStringLiteral(".unreadable-") + platform::CurrentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    QString target = base;
    for (int n = 2; n < 1000; ++n) {
        // The item itself is renamed, whatever it is (a link is not followed), and never over
        // something that is there already.
        std::error_code error;
        const fs::file_type there = fs::symlink_status(native(target), error).type();
        if (there == fs::file_type::not_found) {
            fs::rename(native(path), native(target), error);
            if (error) return std::nullopt;
            return target;
        }
        if (there == fs::file_type::none) return std::nullopt;  // the folder cannot be searched
        target = base + QLatin1Char('-') + QString::number(n);
    }
    return std::nullopt;
}

void Prefs::WriteDefaults(Defaults which) {
    bool put = false;
    for (const DefaultSetting& d : DefaultSettings()) {
        if (which == Defaults::Missing && Contains(d.key)) continue;
        Set(d.key, d.Value());
        put = true;
    }
    if (!put) return;
    if (which == Defaults::Missing) platform::ShowMessage(QString::fromLatin1(kSettingsResetMessage));
    if (!Save() && CanSave()) platform::ShowMessage(QString::fromLatin1(kSaveDefaultsFailedMessage));
}

engine::SettingValue Prefs::Get(std::string_view key) const {
    const auto it = mValues.find(key);
    return it != mValues.end() ? it->second : engine::SettingValue();
}

void Prefs::Set(std::string_view key, const engine::SettingValue& value) {
    const auto member = mPreferences.insert(KeyText(key), ToJson(value));
    // The value reads back as the document holds it, made usable as a loaded one is.
    mValues.insert_or_assign(std::string(key), Usable(FromJson(member.value()), FindDefaultSetting(key)));
}

bool Prefs::Contains(std::string_view key) const { return mPreferences.contains(KeyText(key)); }

bool Prefs::CanSave() const { return !mPreferencesFile.isEmpty() && !mUnusable; }

bool Prefs::Save() {
    if (!CanSave()) return false;
    return SaveWhole(mPreferencesFile, QJsonDocument(mPreferences).toJson(QJsonDocument::Indented));
}

bool SaveWhole(const QString& path, const QByteArray& text) {
    // A file-size limit makes the write fail (reported below) instead of ending the program.
    platform::IgnoreFileSizeSignal();
    // A link is followed to the file it names, which the copy then replaces.
    const std::optional<QFileInfo> saved = SavedFile(path);
    if (!saved) return false;
    const QFileInfo& target = *saved;
    const bool existed = target.exists();
    if (existed && (!target.isFile() || !target.isWritable())) return false;
    const QString finalPath = target.absoluteFilePath();

    // A new copy of the copies' name (never an existing file). Where it replaces a file it is
    // made for its owner alone and then given that file's permissions, never wider ones.
    constexpr QIODevice::OpenMode kMode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    QFile copy;
    for (int attempt = 0; attempt < 100 && !copy.isOpen(); ++attempt) {
        copy.setFileName(finalPath + QLatin1String(kSaveCopyMark) + RandomLetters(kSaveCopyLetters));
        // Unbuffered, so that a short write (disk full, quota) shows in write()'s count.
        const bool opened =
            existed ? copy.open(kMode, QFileDevice::ReadOwner | QFileDevice::WriteOwner) : copy.open(kMode);
        if (opened) break;
        // Only a name that is taken is worth another try.
        if (!QFileInfo(copy.fileName()).exists() && !QFileInfo(copy.fileName()).isSymLink()) return false;
    }
    if (!copy.isOpen()) return false;
    const auto fail = [&copy] {
        copy.close();
        copy.remove();
        return false;
    };
    if (existed && !copy.setPermissions(target.permissions())) return fail();
    if (copy.write(text) != text.size() || !platform::FlushToDisk(copy)) return fail();
    copy.close();
    if (copy.error() != QFileDevice::NoError) return fail();
    if (const auto& hook = SaveCopyTestHook()) hook(copy.fileName());
    std::error_code error;
    std::filesystem::rename(NativePath(copy.fileName()), NativePath(finalPath), error);
    if (error) {
        copy.remove();
        return false;
    }
    return true;
}

void SetSaveCopyTestHook(std::function<void(const QString& copy)> hook) { SaveCopyTestHook() = std::move(hook); }

engine::SettingsSnapshot Prefs::Snapshot() const { return engine::SettingsSnapshot(mValues); }

void InitPreferences(const QString& appName) { Store() = std::make_unique<Prefs>(appName); }

Prefs& Preferences() {
    auto& store = Store();
    if (!store) store = std::make_unique<Prefs>(QStringLiteral("Kelvaronde4"));
    return *store;
}

}  // namespace kelvaronde::app::PreferencesModule
