#pragma once
// Update records: the base of every record of the update data, and one download entry.
//
// Zelk::Information     the base: IsValid with a reason, a JSON form.
// Zelk::BinaryInformation  one build of an update for one system: the zip archive's address,
//                       its MD5 digest (hex), the executable's name inside it; the safe file
//                       name to save the archive under.
//
// The records are filled from the update data with LoadPropertiesFromJSON, which sets only the
// public members the update data names; nothing private is ever set from outside data.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <span>

namespace kelvaronde::update::Zelk {

class Information {
public:
    virtual ~Information() = default;

    // Runs the record's validity test; afterwards InvalidReason() tells why it failed ("" when
    // the record is valid).
    bool IsValid();
    virtual QString InvalidReason() const { return mInvalidReason; }
    // The record's JSON form, the form the JSON constructors read.
    virtual QJsonObject ToJSON() const = 0;

protected:
    Information() = default;
    Information(const Information&) = default;
    Information& operator=(const Information&) = default;
    // The validity test of the record's class: true when the record is invalid, with reason
    // set to why. The base counts every record valid.
    virtual bool Event_IsInvalid(QString& reason) const;

private:
    QString mInvalidReason;
};

// One member of a record that the update data can set: its JSON name, its kind, and how to
// read and write it. Only the public members the update data names are listed.
template <class Record>
struct RecordProperty {
    enum class Kind { Text, Boolean };
    const char* name;
    Kind kind;
    QJsonValue (*get)(const Record&);
    void (*set)(Record&, const QJsonValue&);
};

// Raises ZelkException naming the member whose value does not fit its property.
[[noreturn]] void RaiseBadMember(const char* name);

// Sets each of target's listed properties from the member of data with the same name (names
// match exactly). A member holding an object or an array is left to the record's constructor;
// a member whose value does not fit its property (a text for a Boolean, a number or a null for
// a text) raises ZelkException. Members without a property, and properties without a member,
// are left alone.
template <class Record>
void LoadPropertiesFromJSON(const QJsonObject& data, Record& target) {
    for (const RecordProperty<Record>& p : Record::Properties()) {
        const auto member = data.constFind(QLatin1String(p.name));
        if (member == data.constEnd()) continue;
        const QJsonValue value = *member;
        if (value.isObject() || value.isArray()) continue;
        const bool fits = p.kind == RecordProperty<Record>::Kind::Text ? value.isString() : value.isBool();
        if (!fits) RaiseBadMember(p.name);
        p.set(target, value);
    }
}

class BinaryInformation final : public Information {
public:
    // The name a download is saved under when the address gives no safe one.
    static constexpr const char* kFallbackFileName = "update.zip";

    explicit BinaryInformation(bool isExecutableNameRequired);
    // Reads "URL", "Hash" and "ExecutableName" (texts) from data; raises ZelkException when
    // one of them is not a text.
    BinaryInformation(bool isExecutableNameRequired, const QJsonObject& data);

    QString ExecutableName;  // the new executable inside the archive's application folder
    QString Hash;            // MD5 digest of the archive, hex (either case)
    QString URL;             // address of the zip archive

    bool IsExecutableNameRequired() const { return mIsExecutableNameRequired; }

    // {"Hash", "URL"} always, "ExecutableName" when not empty; the flag is never written.
    QJsonObject ToJSON() const override;

    // The archive's file name: the last "/"-separated field of URL, percent-decoded. A name
    // that is empty, "." or "..", or holds a separator or a control character, gives
    // kFallbackFileName instead, so the name is always one safe path component.
    QString FileName() const;

    static std::span<const RecordProperty<BinaryInformation>> Properties();

protected:
    bool Event_IsInvalid(QString& reason) const override;

private:
    bool mIsExecutableNameRequired;
};

}  // namespace kelvaronde::update::Zelk
