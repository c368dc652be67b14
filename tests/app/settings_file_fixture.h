#pragma once
// Reading and writing settings files in tests.

#include "app/default_settings.h"
#include "support/data_folder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace kelvaronde::test {

// The settings file parsed as a JSON object (empty when missing or not an object).
inline QJsonObject ReadSettingsObject(const QString& path) {
    return QJsonDocument::fromJson(ReadFile(path)).object();
}

// Every default as JSON, as a first start writes it.
inline QJsonObject DefaultsObject() {
    QJsonObject o;
    for (const app::DefaultSetting& d : app::DefaultSettings()) {
        const QString key = QString::fromLatin1(d.key.data(), static_cast<qsizetype>(d.key.size()));
        switch (d.type) {
            case app::DefaultSetting::Type::Integer: o.insert(key, static_cast<qint64>(d.number)); break;
            case app::DefaultSetting::Type::Boolean: o.insert(key, d.number != 0); break;
            case app::DefaultSetting::Type::Text:
                o.insert(key, QString::fromLatin1(d.text.data(), static_cast<qsizetype>(d.text.size())));
                break;
        }
    }
    return o;
}

inline bool WriteSettingsObject(const QString& path, const QJsonObject& o) {
    return WriteFile(path, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

}  // namespace kelvaronde::test
