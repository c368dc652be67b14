#pragma once
// Update records: one offered update, made from one element of the signed update data.
//
// The update window reads: Version, AppName, ReleaseNotes, RequiresPayment, UseTransparency,
// MinimumRequiredVersion, PlatformBinary() (the download entry for the system the program runs
// on), Key() / VersionAsDouble() (order and shown number), IsRequired(), and the picture
// through FetchImage() / Image().

#include "update/binary_info.h"
#include "update/versions.h"

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace kelvaronde::update {
class Fetcher;
}

namespace kelvaronde::update::Zelk {

// The systems an update can carry a build for.
enum class Platform { Mac, Windows, Linux };
// The system this program was built for.
Platform CurrentPlatform();
// The name of the download entry of that system in the update data: "MacBinary",
// "WindowsBinary" or "LinuxBinary".
QString PlatformEntryName(Platform platform);

class UpdateInformation final : public Information {
public:
    // An empty record (UseTransparency true).
    UpdateInformation();
    // Fills the record from one element of the update data. Raises ZelkException when a member
    // does not fit its property, or when "MacBinary", "WindowsBinary" or "LinuxBinary" is
    // present but not an object.
    explicit UpdateInformation(const QJsonObject& data);
    ~UpdateInformation() override;
    UpdateInformation(const UpdateInformation&) = delete;
    UpdateInformation& operator=(const UpdateInformation&) = delete;

    QString AppName;
    QString ImageURL;
    std::shared_ptr<BinaryInformation> LinuxBinary;    // executable name required
    std::shared_ptr<BinaryInformation> MacBinary;      // executable name not required
    QString MinimumRequiredVersion;                    // "" or a version text
    QString ReleaseNotes;                              // HTML
    bool RequiresPayment = false;
    bool UseTransparency = true;
    QString Version;
    std::shared_ptr<BinaryInformation> WindowsBinary;  // executable name required

    // Not from the update data: the address the update data was fetched from, set by the
    // update checker. A picture over plain http is fetched only when this is a loopback
    // address (an update server tried on one's own machine); otherwise, and while it is
    // empty, pictures come over https only.
    QUrl UpdateHostAddress;

    // The download entry for platform, or null when the update data gave none.
    BinaryInformation* BinaryFor(Platform platform) const;
    // The download entry for the system the program runs on, or null.
    BinaryInformation* PlatformBinary() const { return BinaryFor(CurrentPlatform()); }

    // The release stage of Version: its first "d", "a" or "b", else Final.
    ReleaseStage StageCode() const { return StageOf(Version); }
    // Version as an ordering tuple; raises ZelkException when Version does not parse.
    VersionKey Key() const { return ParseVersion(Version); }
    // Version's number (for showing); raises ZelkException when Version does not parse.
    double VersionAsDouble() const { return VersionToDouble(Version); }
    // True when MinimumRequiredVersion is set and names a version above runningVersion (a
    // version text). Raises ZelkException when either text does not parse.
    bool IsRequired(const QString& runningVersion) const;

    // The members the JSON constructor reads, with the present download entries.
    QJsonObject ToJSON() const override;

    // Reads or writes a listed property by its JSON name; raises ZelkException for a name that
    // is not listed or a value that does not fit.
    QJsonValue GetByName(const QString& name) const;
    void SetByName(const QString& name, const QJsonValue& value);

    // The picture fetched so far (null until a fetch has succeeded).
    QImage Image() const { return mImage; }
    // Fetches the update's picture once: done runs later with the picture, or with a null one
    // when there is no ImageURL, the address is not https (IsAllowedUpdateDataAddress with
    // UpdateHostAddress), the fetch fails, the reply is over
    // 5 MiB or the bytes are no PNG or JPEG picture. A failed fetch is tried again at the next
    // call; a picture once fetched is kept and handed over at once. Destroying the record
    // drops a fetch under way (done does not run).
    void FetchImage(std::function<void(const QImage&)> done);

    static std::span<const RecordProperty<UpdateInformation>> Properties();

protected:
    bool Event_IsInvalid(QString& reason) const override;

private:
    QImage mImage;
    std::unique_ptr<Fetcher> mImageFetch;
    std::vector<std::function<void(const QImage&)>> mImageWaiting;
};

// Decodes picture bytes that are a PNG or a JPEG file; any other bytes give a null picture.
QImage DecodeUpdatePicture(const QByteArray& bytes);

}  // namespace kelvaronde::update::Zelk
