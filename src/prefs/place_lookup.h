#pragma once
// The place look-up: a place name in, latitude and longitude out, through the geocoding
// service. No widgets: the preferences window's handlers read the place field, call these,
// and write the result into the coordinate pop-ups (prefs_lookups.cpp).
//
//   BevelButton1_Action / btnNGet_Action:
//       PlaceStart s = mPlace.Start(txtPlace->text(), ServiceConfigFrom(Preferences()));
//       if (!s.sent) ShowMessage(s.message); else show the wheel and label;
//   <socket>.pageReceived(result) -> PlaceOutcome o = ReadPlaceReply(result.body);
//       hide the wheel and label; if (!o.found) ShowMessage(o.message); else apply o.choice
//       (and, for the birth place, keep o.latText / o.lonText in Lat / Lon);
//   <socket>.failed(code) -> hide the wheel and label; ShowMessage(ErrorCodeMessage(code));
//   <socket>.receiveProgress(_, total, _) -> shown = IndicatorsShownForProgress(total).
// A second Start cancels the pending look-up of the same object; a look-up object dies with
// its window, and with it any reply still on its way.

#include "net/http_client.h"
#include "prefs/lookup_service.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

namespace kelvaronde::prefs {

// The two places the window looks up; their requests carry the same parameters in a
// different order.
enum class PlaceKind { Own, Birth };

inline constexpr const char* kPlaceNotRecognisedMessage =
    "That place name was not recognised or an internet connection was not found.";
inline constexpr const char* kPlaceNoKeyMessage =
    "The place look-up is not set up (no service key in the settings): choose the latitude "
    "and longitude by hand.";

// Coordinates as the window's pop-ups show them: degree rows 0..89 and 0..179, minute rows
// 0..59, hemisphere rows (N 0 / S 1, E 0 / W 1).
struct CoordinateChoice {
    int latDegrees = 0;
    int latMinutes = 0;
    bool south = false;
    int longDegrees = 0;
    int longMinutes = 0;
    bool west = false;

    bool operator==(const CoordinateChoice&) const = default;
};

// Takes a non-negative angle; returns its minutes within the degree rounded to the nearest
// whole minute (halves away from zero), 60 shown as 59: minutes never carry into degrees.
int MinutesOf(double x);

// Takes latitude (north positive) and longitude (east positive) in degrees, finite and within
// ±90 and ±180; returns the pop-up choice. Whole degrees are Floor(|x|); a latitude of 90 or
// a longitude of 180 becomes the last rows (89°59', 179°59').
CoordinateChoice ChoiceFromDegrees(double latitude, double longitude);

// The request address of a look-up: "<base>/maps/api/geocode/xml?address=<place>&..." with the
// place trimmed and percent-encoded. The own place sends address, sensor, key; the birth
// place address, key, sensor.
QUrl PlaceRequestAddress(PlaceKind kind, const QString& place, const ServiceConfig& config);

struct PlaceOutcome {
    bool found = false;
    double latitude = 0;   // decimal degrees, north positive
    double longitude = 0;  // decimal degrees, east positive
    CoordinateChoice choice;
    QString latText;       // decimal texts of latitude and longitude
    QString lonText;
    QString message;       // when not found: the text to show
};

// Takes the body of a geocoding reply (XML); reads the first result's
// //geometry/location/lat and lng. Not found (kPlaceNotRecognisedMessage) when the body is
// not XML, a value is missing or no number, not finite, out of range, or both are 0.
PlaceOutcome ReadPlaceReply(const QByteArray& body);

// What pressing "Get" did.
struct PlaceStart {
    bool sent = false;  // a request is on its way: show the wheel and label
    QString message;    // when nothing was sent: the text to show
};

// One look-up of one place (the window holds one per place), with its own client.
class PlaceLookup : public QObject {
    Q_OBJECT
public:
    explicit PlaceLookup(PlaceKind kind, QObject* parent = nullptr);

    // Cancels a pending look-up, then sends the place unless there is no service key (nothing
    // sent, kPlaceNoKeyMessage), the base address "GeocodeURL" is not usable (nothing sent,
    // ServiceAddressRefusedMessage) or the place is blank (nothing sent, the not-recognised
    // message).
    PlaceStart Start(const QString& place, const ServiceConfig& config);
    void Cancel() { mClient.cancel(); }

    // The socket: connect its pageReceived, failed and receiveProgress to the window's
    // handlers. Its caps and time-out are the look-ups' (1 MiB, 5 s without a byte).
    net::HttpClient& Socket() { return mClient; }

private:
    PlaceKind mKind;
    net::HttpClient mClient;
};

}  // namespace kelvaronde::prefs
