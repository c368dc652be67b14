/*
 * Turns a place name into a geocoding request and reads latitude and longitude from the XML reply.
 * It also splits them into the whole degrees, minutes and hemisphere flags of the coordinate
 * pop-ups. PlaceLookup::Start cancels any running request, then checks the key, the base address
 * and the place before sending through its member client. ReadPlaceReply yields either the found
 * coordinates or the not-recognised message.
 */
#include "prefs/place_lookup.h"

#include "net/xml_query.h"

#include <algorithm>
#include <cmath>

namespace kelvaronde::prefs {
namespace {

// Takes |x| and the last degree row; returns the whole degrees and minutes of the pop-ups.
std::pair<int, int> DegreesAndMinutes(double magnitude, int lastDegree) {
    const double whole = std::floor(magnitude);
    // The pop-ups end at lastDegree, so a latitude of exactly 90 becomes 89 degrees 59 minutes.
    if (whole > lastDegree) return {lastDegree, 59};
    // MinutesOf clamps at 59, so 45.999 gives 45 degrees 59 minutes and never carries into 46
    // degrees 0 minutes.
    return {static_cast<int>(whole), MinutesOf(magnitude)};
}

}  // namespace

int MinutesOf(double x) {
    // For 51.5, the fraction 0.5 times 60 gives 30 minutes.
    const double minutes = std::round((x - std::floor(x)) * 60.0);
    return std::clamp(static_cast<int>(minutes), 0, 59);
}

CoordinateChoice ChoiceFromDegrees(double latitude, double longitude) {
    CoordinateChoice c;
    // The magnitude and the sign are kept apart: -0.5 gives 0 degrees 30 minutes with south set.
    std::tie(c.latDegrees, c.latMinutes) = DegreesAndMinutes(std::fabs(latitude), 89);
    c.south = latitude < 0;
    std::tie(c.longDegrees, c.longMinutes) = DegreesAndMinutes(std::fabs(longitude), 179);
    c.west = longitude < 0;
    return c;
}

QUrl PlaceRequestAddress(PlaceKind kind, const QString& place, const ServiceConfig& config) {
    const QString address = place.trimmed();
    const QString path = QStringLiteral("/maps/api/geocode/xml");
    // The two kinds send the same parameters and differ only in their order: Own puts the key
    // last.
    if (kind == PlaceKind::Own)
        return ServiceAddress(config.geocodeBase, path,
                              {{"address", address}, {"sensor", "false"}, {"key", config.key}});
    return ServiceAddress(config.geocodeBase, path,
                          {{"address", address}, {"key", config.key}, {"sensor", "false"}});
}

PlaceOutcome ReadPlaceReply(const QByteArray& body) {
    PlaceOutcome outcome;
    outcome.message = QString::fromLatin1(kPlaceNotRecognisedMessage);
    pugi::xml_document document;
    // An unparsable body leaves found false and the not-recognised message in place.
    if (!net::ParseReply(body, document)) return outcome;
    const std::optional<double> latitude =
        ReplyNumber(net::xqlFirstInnerText(document, "//geometry/location/lat"), -90, 90);
    const std::optional<double> longitude =
        ReplyNumber(net::xqlFirstInnerText(document, "//geometry/location/lng"), -180, 180);
    if (!latitude || !longitude) return outcome;
    const double lat = *latitude;
    const double lng = *longitude;
    if (lat == 0 && lng == 0) return outcome;  // the service's answer for "nothing found"
    outcome.found = true;
    outcome.message.clear();
    outcome.latitude = lat;
    outcome.longitude = lng;
    outcome.choice = ChoiceFromDegrees(lat, lng);
    // The texts keep ten significant digits.
    outcome.latText = QString::number(lat, 'g', 10);
    outcome.lonText = QString::number(lng, 'g', 10);
    return outcome;
}

PlaceLookup::PlaceLookup(PlaceKind kind, QObject* parent) : QObject(parent), mKind(kind) {
    // A child, so that it is found under the look-up (and moves with it); still a member.
    mClient.setParent(this);
    // The reply is capped at the look-ups' limit, which is the same cap that ErrorCodeMessage
    // describes.
    mClient.setMaxBytes(net::kLookupReplyCap);
    mClient.setInactivityTimeout(net::kDefaultInactivityTimeout);
}

PlaceStart PlaceLookup::Start(const QString& place, const ServiceConfig& config) {
    // Cancelling comes first, so even a refused start stops the previous request.
    mClient.cancel();
    if (!config.hasKey()) return {false, QString::fromLatin1(kPlaceNoKeyMessage)};
    if (!IsUsableServiceBase(config.geocodeBase)) return {false, ServiceAddressRefusedMessage(kGeocodeSetting)};
    // A blank place is refused without sending anything.
    if (place.trimmed().isEmpty()) return {false, QString::fromLatin1(kPlaceNotRecognisedMessage)};
    mClient.get(PlaceRequestAddress(mKind, place, config));
    return {true, {}};
}

}  // namespace kelvaronde::prefs
