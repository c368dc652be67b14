/*
 * Builds UpdateInformation records from one JSON object of the update data and writes them back.
 * The plain members go through the Properties table, whose get and set lambdas serve construction,
 * ToJSON, GetByName and SetByName alike. The three download entries are read separately as nested
 * objects. Event_IsInvalid checks the version form, the app name and each present entry in turn.
 * FetchImage loads the update's picture once per record, queueing callers while a fetch runs and
 * decoding only PNG or JPEG bytes.
 */
#include "update/update_info.h"

#include "update/update_check_fetch.h"
#include "update/updater_exception.h"
#include "update/updater_texts.h"

#include <QBuffer>
#include <QImageReader>

#include <array>
#include <utility>

namespace kelvaronde::update::Zelk {
namespace {

using P = RecordProperty<UpdateInformation>;

std::shared_ptr<BinaryInformation> ReadBinary(const QJsonObject& data, const char* name, bool nameRequired) {
    const auto member = data.constFind(QLatin1String(name));
    // An absent entry leaves a null pointer, which BinaryFor, ToJSON and Event_IsInvalid treat as
    // no build for that system.
    if (member == data.constEnd()) return nullptr;
    if (!member->isObject()) RaiseBadMember(name);
    // nameRequired is false only for the Mac entry.
    return std::make_shared<BinaryInformation>(nameRequired, member->toObject());
}

}  // namespace

Platform CurrentPlatform() {
#if defined(Q_OS_WIN)
    return Platform::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::Mac;
#else
    // Any system other than Windows and macOS counts as Linux.
    return Platform::Linux;
#endif
}

QString PlatformEntryName(Platform platform) {
    switch (platform) {
    case Platform::Mac: return QStringLiteral("MacBinary");
    case Platform::Windows: return QStringLiteral("WindowsBinary");
    case Platform::Linux: break;
    }
    return QStringLiteral("LinuxBinary");
}

UpdateInformation::UpdateInformation() = default;

UpdateInformation::UpdateInformation(const QJsonObject& data) {
    // The listed properties are read through the table; each entry then raises through
    // RaiseBadMember when it is present but not an object.
    LoadPropertiesFromJSON(data, *this);
    MacBinary = ReadBinary(data, "MacBinary", false);
    WindowsBinary = ReadBinary(data, "WindowsBinary", true);
    LinuxBinary = ReadBinary(data, "LinuxBinary", true);
}

UpdateInformation::~UpdateInformation() = default;

std::span<const RecordProperty<UpdateInformation>> UpdateInformation::Properties() {
    // A new property needs an entry here and a larger array size; its name must match the JSON
    // member, since reading, writing, ToJSON and lookup by name all go by it.
    static const std::array<P, 7> kProperties = {
        P{"AppName", P::Kind::Text, [](const UpdateInformation& r) { return QJsonValue(r.AppName); },
          [](UpdateInformation& r, const QJsonValue& v) { r.AppName = v.toString(); }},
        P{"ImageURL", P::Kind::Text, [](const UpdateInformation& r) { return QJsonValue(r.ImageURL); },
          [](UpdateInformation& r, const QJsonValue& v) { r.ImageURL = v.toString(); }},
        P{"MinimumRequiredVersion", P::Kind::Text,
          [](const UpdateInformation& r) { return QJsonValue(r.MinimumRequiredVersion); },
          [](UpdateInformation& r, const QJsonValue& v) { r.MinimumRequiredVersion = v.toString(); }},
        P{"ReleaseNotes", P::Kind::Text, [](const UpdateInformation& r) { return QJsonValue(r.ReleaseNotes); },
          [](UpdateInformation& r, const QJsonValue& v) { r.ReleaseNotes = v.toString(); }},
        P{"RequiresPayment", P::Kind::Boolean,
          [](const UpdateInformation& r) { return QJsonValue(r.RequiresPayment); },
          [](UpdateInformation& r, const QJsonValue& v) { r.RequiresPayment = v.toBool(); }},
        P{"UseTransparency", P::Kind::Boolean,
          [](const UpdateInformation& r) { return QJsonValue(r.UseTransparency); },
          [](UpdateInformation& r, const QJsonValue& v) { r.UseTransparency = v.toBool(); }},
        P{"Version", P::Kind::Text, [](const UpdateInformation& r) { return QJsonValue(r.Version); },
          [](UpdateInformation& r, const QJsonValue& v) { r.Version = v.toString(); }},
    };
    return kProperties;
}

BinaryInformation* UpdateInformation::BinaryFor(Platform platform) const {
    switch (platform) {
    case Platform::Mac: return MacBinary.get();
    case Platform::Windows: return WindowsBinary.get();
    case Platform::Linux: break;
    }
    return LinuxBinary.get();
}

bool UpdateInformation::IsRequired(const QString& runningVersion) const {
    // An empty minimum never requires an update; otherwise the parsed keys are compared, so a
    // minimum of 2.0 against a running 1.9 gives true.
    return !MinimumRequiredVersion.isEmpty() && ParseVersion(MinimumRequiredVersion) > ParseVersion(runningVersion);
}

QJsonObject UpdateInformation::ToJSON() const {
    QJsonObject o;
    // Every listed property is written, even at its default, while each entry appears only when
    // present.
    for (const P& p : Properties()) o.insert(QLatin1String(p.name), p.get(*this));
    if (MacBinary) o.insert(QStringLiteral("MacBinary"), MacBinary->ToJSON());
    if (WindowsBinary) o.insert(QStringLiteral("WindowsBinary"), WindowsBinary->ToJSON());
    if (LinuxBinary) o.insert(QStringLiteral("LinuxBinary"), LinuxBinary->ToJSON());
    return o;
}

QJsonValue UpdateInformation::GetByName(const QString& name) const {
    for (const P& p : Properties()) {
        // Names compare exactly, case included, and an unknown name throws rather than giving an
        // empty value.
        if (name == QLatin1String(p.name)) return p.get(*this);
    }
    throw ZelkException(QStringLiteral("No such property: ") + name, QStringLiteral("Zelk.UpdateInformation.GetByName"));
}

void UpdateInformation::SetByName(const QString& name, const QJsonValue& value) {
    QJsonObject one;
    // The single value goes into a one-member object so that LoadPropertiesFromJSON applies the
    // property's own setter.
    one.insert(name, value);
    for (const P& p : Properties()) {
        if (name != QLatin1String(p.name)) continue;
        // An object or array fits no listed property, which is text or a boolean, so it raises
        // before anything is loaded.
        if (value.isObject() || value.isArray()) RaiseBadMember(p.name);
        LoadPropertiesFromJSON(one, *this);
        return;
    }
    throw ZelkException(QStringLiteral("No such property: ") + name, QStringLiteral("Zelk.UpdateInformation.SetByName"));
}

bool UpdateInformation::Event_IsInvalid(QString& reason) const {
    // Checks stop at the first failure, in the order version, app name, then the Mac, Windows and
    // Linux entries; reason holds only that one.
    if (!IsWellFormedVersion(Version)) {
        reason = ZelkLocale::kVersionMustBeInFormReason() +
                 QStringLiteral(": 1, 1.2, 1.2.3, 1.2d4, 1.2a4, 1.2b4, 1.2.4b4, 1.3.4 (232), etc.");
        return true;
    }
    if (AppName.trimmed().isEmpty()) {
        reason = ZelkLocale::kMissingAppNameReason();
        return true;
    }
    const std::array<std::pair<const char*, BinaryInformation*>, 3> entries = {
        std::pair{"Mac ", MacBinary.get()}, std::pair{"Windows ", WindowsBinary.get()},
        std::pair{"Linux ", LinuxBinary.get()}};
    for (const auto& [prefix, entry] : entries) {
        if (entry != nullptr && !entry->IsValid()) {
            // The prefix names the system: a bad Windows entry gives "Windows " followed by the
            // general text and then the entry's own reason.
            reason = QLatin1String(prefix) + ZelkLocale::kBinaryInfoInvalidReason() + QStringLiteral(": ") +
                     entry->InvalidReason();
            return true;
        }
    }
    return false;
}

QImage DecodeUpdatePicture(const QByteArray& bytes) {
    static const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray kJpeg("\xFF\xD8\xFF", 3);
    const char* format = nullptr;
    // The format is chosen from the leading bytes alone, compared with the kPng and kJpeg
    // signatures; anything else gives a null picture without reaching a decoder.
    if (bytes.startsWith(kPng)) {
        format = "png";
    } else if (bytes.startsWith(kJpeg)) {
        format = "jpeg";
    } else {
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Content detection is off, so the reader uses only the format chosen above.
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

void UpdateInformation::FetchImage(std::function<void(const QImage&)> done) {
    // A picture already fetched is handed over at once, and no fetch starts.
    if (!mImage.isNull()) {
        if (done) done(mImage);
        return;
    }
    const QUrl url(ImageURL.trimmed());
    // A missing, invalid or disallowed address answers at once with a null picture and starts no
    // fetch.
    if (ImageURL.trimmed().isEmpty() || !url.isValid() || !IsAllowedUpdateDataAddress(url, UpdateHostAddress)) {
        if (done) done(QImage());
        return;
    }
    // Every caller is queued, the first one included; the reply handler empties the queue.
    mImageWaiting.push_back(std::move(done));
    if (mImageFetch) return;  // one fetch at a time; every caller hears its end
    mImageFetch = MakeFetcher();
    FetchRequest request;
    request.url = url;
    request.maxBytes = net::kPictureCap;
    request.followRedirects = true;
    // The fetcher belongs to this record: destroying the record cancels it, so the handler
    // never runs on a record that is gone.
    mImageFetch->Get(request, [this](const FetchReply& reply) {
        QImage picture;
        // Only a 2xx reply is decoded. Any other reply, or a body that does not decode, leaves the
        // picture null, so mImage stays null and the next call fetches again.
        if (reply.Arrived() && reply.status >= 200 && reply.status < 300) picture = DecodeUpdatePicture(reply.body);
        mImage = picture;
        // The queue is taken out before any callback runs, so a callback that calls FetchImage
        // again starts a fresh queue and, after a failure, a fresh fetch.
        auto waiting = std::exchange(mImageWaiting, {});
        // The fetcher is done; it goes once this handler has returned.
        DisposeLater(std::move(mImageFetch));
        // A callback may drop this record: nothing of it is touched from here on.
        for (auto& callback : waiting) {
            if (callback) callback(picture);
        }
    });
}

}  // namespace kelvaronde::update::Zelk
