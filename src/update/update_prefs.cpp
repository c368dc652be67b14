#include "update/update_prefs.h"

#include "app/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace kelvaronde::update {
namespace {

constexpr qint64 kMaxFileBytes = 1 << 20;

// An element of the list as text: texts as they are, numbers and Booleans as JSON writes them.
bool ElementText(const QJsonValue& v, QString& text) {
    if (v.isString()) {
        text = v.toString();
    } else if (v.isDouble()) {
        text = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    } else if (v.isBool()) {
        text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else {
        return false;
    }
    return true;
}

// JSON text indented by two blanks a level. Qt indents by four; a JSON text holds no line
// break inside a string, so every line's leading blanks are its indentation.
QByteArray TwoBlankIndented(const QJsonObject& object) {
    const QList<QByteArray> lines = QJsonDocument(object).toJson(QJsonDocument::Indented).split('\n');
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        qsizetype blanks = 0;
        while (blanks < line.size() && line[blanks] == ' ') ++blanks;
        out += QByteArray(blanks / 2, ' ') + line.mid(blanks);
        if (i + 1 < lines.size()) out += '\n';
    }
    return out;
}

}  // namespace

UpdatePrefsFile::UpdatePrefsFile(QString folder) {
    if (!folder.isEmpty()) mFile = QDir(folder).filePath(QString::fromLatin1(kFileName));
}

UpdatePrefsFile::LoadStatus UpdatePrefsFile::Load() {
    if (mFile.isEmpty()) {
        mWritable = false;
        return LoadStatus::NoFolder;
    }
    // Copies that its own saves, cut short, left (the program ended between writing and renaming).
    app::PreferencesModule::RemoveLeftoverSaveCopies(mFile);

    const QFileInfo info(mFile);
    if (!info.exists() && !info.isSymLink()) return LoadStatus::Missing;

    // Only a plain file is read (a pipe would block, a link may lead anywhere); anything else
    // in its place, and a file that cannot be opened, is set aside like a damaged file.
    QFile file(mFile);
    if (info.isSymLink() || !info.isFile() || !file.open(QIODevice::ReadOnly)) return SetAside();
    const QByteArray text = file.read(kMaxFileBytes + 1);
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed) return SetAside();

    bool damaged = text.size() > kMaxFileBytes;
    QJsonObject object;
    if (!damaged && !text.trimmed().isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        damaged = error.error != QJsonParseError::NoError || !doc.isObject();
        object = doc.object();
    }
    const QJsonValue list = object.value(QLatin1String(kIgnoreVersionsKey));
    if (!damaged && !list.isUndefined() && !list.isArray()) damaged = true;

    if (damaged) return SetAside();
    if (list.isArray()) {
        QStringList versions;
        for (const QJsonValue& v : list.toArray()) {
            QString version;
            if (ElementText(v, version)) versions.append(version);
        }
        versions.removeDuplicates();
        IgnoreVersionsPref = versions;
    }
    return LoadStatus::Loaded;
}

UpdatePrefsFile::LoadStatus UpdatePrefsFile::SetAside() {
    if (!app::PreferencesModule::KeepAside(mFile)) {
        mWritable = false;
        return LoadStatus::Unreadable;
    }
    return LoadStatus::SetAside;
}

bool UpdatePrefsFile::Save() const {
    if (mFile.isEmpty() || !mWritable) return false;
    QJsonArray list;
    for (const QString& version : IgnoreVersionsPref) list.append(version);
    QJsonObject object;
    object.insert(QLatin1String(kIgnoreVersionsKey), list);

    return app::PreferencesModule::SaveWhole(mFile, TwoBlankIndented(object));
}

void UpdatePrefsFile::IgnoreVersion(const QString& version) {
    if (version.isEmpty() || IgnoreVersionsPref.contains(version)) return;
    IgnoreVersionsPref.append(version);
}

}  // namespace kelvaronde::update
