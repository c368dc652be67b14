#pragma once
// The birth time-zone look-up and the natal chart it leads to. No widgets: the window's
// "Get your data" handler reads the Natal tab into a BirthInput and calls Start; the socket's
// reply handler calls Finish; each returns what the window shows (prefs_lookups.cpp):
//
//   btnGetData_Action:
//       ZoneStart s = lookup.Start(input, ServiceConfigFrom(Preferences()), SharedEngine(),
//                                  Preferences());
//       show DataProgress1 when s.sent; ShowMessage(s.message) when not empty;
//       DrawNatalList() when s.chartComputed;
//   HTTPSSocket1 page:  ZoneOutcome o = lookup.Finish(body, SharedEngine(), Preferences());
//       hide the indicators; when o.applyControls select o.zoneShown in popNTZone
//       (SelectTimeZone) and set cbNDST to o.dst; ShowMessage(o.message) when not empty; DrawNatalList() when
//       o.chartComputed;
//   HTTPSSocket1 failure: hide the indicators; ErrorCodeMessage(code).
//
// One snapshot of the birth inputs is taken when the button is pressed; it gives both the
// request (the signed coordinates the chart uses, the birth date and time taken as UTC) and
// the chart computed when the reply comes, whatever the controls hold by then. The settings
// that Start takes are the window's: the house system, ephemeris and Part of Fortune rule it
// shows (kept with the snapshot for the reply), over the stored settings.

#include "engine/chart_engine.h"
#include "engine/settings.h"
#include "net/http_client.h"
#include "prefs/lookup_service.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace kelvaronde::prefs {

// The birth data as the Natal tab holds it.
struct BirthInput {
    int day = 1;          // 1..31 (popNDay's row text)
    int month = 1;        // 1..12 (popNMonth's row + 1)
    int year = 1970;      // popNYear's row text
    int hour12 = 12;      // 1..12 (popNTimeH's row text)
    int minute = 0;       // 0..59
    bool pm = false;      // rDAP(1)
    int latDegrees = 0;   // popNLatD, popNLatM, popNS1 ("S" row 1)
    int latMinutes = 0;
    bool south = false;
    int longDegrees = 0;  // popNLongD, popNLongM, popEW1 ("W" row 1)
    int longMinutes = 0;
    bool west = false;
    bool override = false;  // cbOverride
    double zone = 0;        // popNTZone's row text, hours east of Greenwich
    bool dst = false;       // cbNDST
};

inline constexpr const char* kZoneProblemMessage =
    "There was a problem trying to determine your birth time zone. Please use the manual "
    "override below.";
inline constexpr const char* kZoneNoKeyMessage =
    "The time-zone look-up is not set up (no service key in the settings): tick \"Override\", "
    "choose the birth time zone and press \"Get your data\" again.";

// "Feb 1975 has no day 31. Choose another birth date."
QString NoSuchBirthDayMessage(int month, int year, int day);

// Signed decimal degrees of the input: latitude north positive, longitude east positive.
double LatitudeOf(const BirthInput& in);
double LongitudeOf(const BirthInput& in);

// Seconds since 1970-01-01 00:00 UTC of the birth date and time taken as UTC.
std::int64_t BirthTimestamp(const BirthInput& in);

// "<base>/maps/api/timezone/xml?location=<lat>,<lng>&timestamp=<seconds>&key=<key>".
QUrl ZoneRequestAddress(const BirthInput& in, const ServiceConfig& config);

// A time-zone reply read: raw and daylight offsets in hours.
struct ZoneReply {
    bool valid = false;
    double zone = 0;  // raw offset, hours east of Greenwich
    double dst = 0;   // daylight-saving shift in force, hours
};

// Takes the body of a time-zone reply (XML). Valid when it is XML, any //TimeZoneResponse/
// status says "OK", and both offsets are present as finite numbers of seconds within range
// (raw -12 h..+14 h, daylight -2 h..+2 h). Offsets of 0 are valid values (a place on UTC).
ZoneReply ReadZoneReply(const QByteArray& body);

// Computes the natal chart of in into engine with the zone in real hours (zone + daylight,
// fractions kept).
void ComputeBirthChart(engine::ChartEngine& engine, const engine::SettingsSource& settings,
                       const BirthInput& in, double zoneHours);

// What pressing "Get your data" did.
struct ZoneStart {
    bool sent = false;           // a request is on its way: show DataProgress1
    bool chartComputed = false;  // the override gave the zone: redraw the natal list
    QString message;             // when not empty: show it
};

// What a reply did.
struct ZoneOutcome {
    bool chartComputed = false;     // redraw the natal list
    bool applyControls = false;     // set popNTZone and cbNDST
    double zoneShown = 0;           // hours for popNTZone: with cbNDST they give zoneHours
    bool dst = false;               // cbNDST
    double zoneHours = 0;           // what the chart received
    QString message;                // when not empty: show it
};

class ZoneLookup : public QObject {
    Q_OBJECT
public:
    explicit ZoneLookup(QObject* parent = nullptr);

    // Takes the snapshot of the birth inputs. Refuses an impossible date (message, nothing
    // sent); with the override computes the chart at once from the override's zone and DST;
    // without a service key sends nothing (kZoneNoKeyMessage), nor when the base address
    // "TimeZoneURL" is not usable (ServiceAddressRefusedMessage); otherwise sends the request and
    // keeps the snapshot for Finish, with the natal chart's calculation settings of settings.
    // Any pending request is cancelled first.
    ZoneStart Start(const BirthInput& in, const ServiceConfig& config, engine::ChartEngine& engine,
                    const engine::SettingsSource& settings);

    // Takes the body of the reply to the pending request; computes the chart from the snapshot
    // (its calculation settings over settings) when the reply gives the zone, else returns
    // kZoneProblemMessage and leaves the chart.
    ZoneOutcome Finish(const QByteArray& body, engine::ChartEngine& engine,
                       const engine::SettingsSource& settings);

    void Cancel();
    net::HttpClient& Socket() { return mClient; }

private:
    net::HttpClient mClient;
    // The snapshot of a request on its way: the birth inputs and the natal chart's calculation
    // settings ("House", "Ephemeris", "PFDay") as they were when it was sent.
    struct Pending {
        BirthInput in;
        engine::NatalChartSettings chartSettings{};
    };
    std::optional<Pending> mPending;
};

}  // namespace kelvaronde::prefs
