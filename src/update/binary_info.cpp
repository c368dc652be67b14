/*
 * Implements the update records' validity test and the download entry's JSON loading, JSON writing
 * and archive file name. IsValid calls the virtual Event_IsInvalid and keeps the reason it fills,
 * so a subclass only supplies the test. The JSON constructor first runs the flag-only constructor,
 * then LoadPropertiesFromJSON walks the table from Properties and writes each member through its
 * setter. ToJSON writes the same names back.
 */
#include "update/binary_info.h"

#include "update/updater_exception.h"
#include "update/updater_texts.h"

#include <QUrl>

#include <array>

namespace kelvaronde::update::Zelk {

// reason starts empty and is stored whatever the outcome, so a valid record clears the reason left
// by an earlier failed call.
bool Information::IsValid() {
    QString reason;
    const bool invalid = Event_IsInvalid(reason);
    mInvalidReason = reason;
    return !invalid;
}

bool Information::Event_IsInvalid(QString& /*reason*/) const { return false; }

// The second text names the loader as the place of the failure.
void RaiseBadMember(const char* name) {
    throw ZelkException(QStringLiteral("The update data member \"%1\" has a value of the wrong kind.")
                            .arg(QLatin1String(name)),
                        QStringLiteral("Zelk.LoadPropertiesFromJSON"));
}

BinaryInformation::BinaryInformation(bool isExecutableNameRequired)
    : mIsExecutableNameRequired(isExecutableNameRequired) {}

BinaryInformation::BinaryInformation(bool isExecutableNameRequired, const QJsonObject& data)
    : BinaryInformation(isExecutableNameRequired) {
    LoadPropertiesFromJSON(data, *this);
}

std::span<const RecordProperty<BinaryInformation>> BinaryInformation::Properties() {
    using P = RecordProperty<BinaryInformation>;
    // Built once, on the first call, as a function-local static, so the returned span stays valid
    // after the call. The loader visits the entries in this order: a bad value raises before the
    // members of later entries are set.
    static const std::array<P, 3> kProperties = {
        P{"ExecutableName", P::Kind::Text, [](const BinaryInformation& r) { return QJsonValue(r.ExecutableName); },
          [](BinaryInformation& r, const QJsonValue& v) { r.ExecutableName = v.toString(); }},
        P{"Hash", P::Kind::Text, [](const BinaryInformation& r) { return QJsonValue(r.Hash); },
          [](BinaryInformation& r, const QJsonValue& v) { r.Hash = v.toString(); }},
        P{"URL", P::Kind::Text, [](const BinaryInformation& r) { return QJsonValue(r.URL); },
          [](BinaryInformation& r, const QJsonValue& v) { r.URL = v.toString(); }},
    };
    return kProperties;
}

QJsonObject BinaryInformation::ToJSON() const {
    QJsonObject o;
    o.insert(QStringLiteral("Hash"), Hash);
    o.insert(QStringLiteral("URL"), URL);
    if (!ExecutableName.isEmpty()) o.insert(QStringLiteral("ExecutableName"), ExecutableName);
    return o;
}

QString BinaryInformation::FileName() const {
    // Example: ".../dl/My%20App.zip" gives the field "My%20App.zip", decoded to "My App.zip". A
    // URL ending in "/" gives an empty field, and so the fallback.
    const QString last = URL.section(QLatin1Char('/'), -1);
    const QString name = QUrl::fromPercentEncoding(last.toUtf8());
    const QString fallback = QString::fromLatin1(kFallbackFileName);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return fallback;
    // Decoding comes after the split, so a "%2F" in the last field turns into "/" and is caught
    // here.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return fallback;
    }
    return name;
}

bool BinaryInformation::Event_IsInvalid(QString& reason) const {
    // Tests run as Hash, URL, then ExecutableName, and only the first missing one is reported.
    // Text of only whitespace counts as missing.
    const QString missing = ZelkLocale::kMissingReason();
    if (Hash.trimmed().isEmpty()) {
        reason = missing + QStringLiteral(" Hash");
        return true;
    }
    if (URL.trimmed().isEmpty()) {
        reason = missing + QStringLiteral(" URL");
        return true;
    }
    if (mIsExecutableNameRequired && ExecutableName.trimmed().isEmpty()) {
        reason = missing + QStringLiteral(" Executable Name");
        return true;
    }
    return false;
}

}  // namespace kelvaronde::update::Zelk
