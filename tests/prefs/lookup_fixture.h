#pragma once
// A loopback service for the place and time-zone look-ups, with replies in the services'
// XML, and a way to wait for a look-up socket's outcome.

#include "net/http_client.h"
#include "prefs/lookup_service.h"
#include "support/event_wait.h"
#include "support/loopback_http_server.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace kelvaronde::test {

inline constexpr const char* kGeocodePath = "/maps/api/geocode/xml";
inline constexpr const char* kZonePath = "/maps/api/timezone/xml";
inline constexpr const char* kTestKey = "test-key_0123456789";

inline QByteArray GeocodeReply(const QByteArray& lat, const QByteArray& lng) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse><status>OK</status>"
           "<result><type>locality</type><geometry><location><lat>" + lat + "</lat><lng>" + lng +
           "</lng></location></geometry></result></GeocodeResponse>";
}

inline QByteArray ZoneReplyXml(const QByteArray& raw, const QByteArray& dst, const QByteArray& status = "OK") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TimeZoneResponse><status>" + status +
           "</status><raw_offset>" + raw + "</raw_offset><dst_offset>" + dst +
           "</dst_offset><time_zone_id>Zone/Test</time_zone_id><time_zone_name>Test Time</time_zone_name>"
           "</TimeZoneResponse>";
}

// What one look-up socket reported.
struct SocketOutcome {
    std::optional<net::HttpResult> page;
    std::optional<int> failure;
    int reports = 0;

    void Watch(net::HttpClient& socket, QObject* context) {
        QObject::connect(&socket, &net::HttpClient::pageReceived, context, [this](const net::HttpResult& r) {
            page = r;
            ++reports;
        });
        QObject::connect(&socket, &net::HttpClient::failed, context, [this](int code) {
            failure = code;
            ++reports;
        });
    }
    bool Wait() { return WaitUntil([this] { return reports > 0; }); }
    void Reset() { *this = SocketOutcome{}; }
};

inline prefs::ServiceConfig LoopbackConfig(const LoopbackHttpServer& server) {
    prefs::ServiceConfig config;
    config.geocodeBase = server.Base();
    config.timeZoneBase = server.Base() + QStringLiteral("/");
    config.key = QString::fromLatin1(kTestKey);
    return config;
}

}  // namespace kelvaronde::test
