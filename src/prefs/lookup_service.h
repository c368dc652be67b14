#pragma once
// What the place and birth time-zone look-ups share: where the services are and with which
// key (settings "GeocodeURL", "TimeZoneURL", "ServiceKey"), how a request address is built,
// and the texts of their failures. No widgets.
//
// The key is a secret of the user's: it travels only inside request addresses, which are
// never shown, logged or put in a message.

#include "engine/settings.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>
#include <string>

namespace kelvaronde::prefs {

struct ServiceConfig {
    QString geocodeBase;   // scheme and host (optionally a port and a path prefix) of the geocoding service
    QString timeZoneBase;  // the same of the time-zone service
    QString key;           // sent to both; empty: the look-ups send nothing

    bool hasKey() const { return !key.trimmed().isEmpty(); }
};

// Reads "GeocodeURL", "TimeZoneURL" and "ServiceKey".
ServiceConfig ServiceConfigFrom(const engine::SettingsSource& settings);

// Setting names of the two base addresses, for messages.
inline constexpr const char* kGeocodeSetting = "GeocodeURL";
inline constexpr const char* kTimeZoneSetting = "TimeZoneURL";

// Takes a base address from the settings (already trimmed); true when it is a scheme, a host,
// an optional port and an optional path prefix and nothing else: https to any host, plain
// http to this computer only; no query, no fragment (even an empty one: "?", "#"), no blank,
// line break or other control character, and credentials only over https.
bool IsUsableServiceBase(const QString& base);

// The one line shown when the base address of setting ("GeocodeURL", "TimeZoneURL") is not
// usable. It names the setting only, never the address or the key.
QString ServiceAddressRefusedMessage(const char* setting);

// Takes a base address (trailing "/" dropped), a path and query parameters in order; returns
// the address with every name and value percent-encoded as a query component (everything but
// letters, digits and "-._~"; text as UTF-8; a blank becomes %20, a comma %2C). An empty,
// invalid address when the base is not usable (IsUsableServiceBase), which the client
// refuses without sending anything.
QUrl ServiceAddress(const QString& base, const QString& path,
                    const QList<QPair<QString, QString>>& query);

// Takes a number's text from a reply and its bounds; returns the number when the text is one
// decimal number (blanks around it allowed), finite and within [low, high], else nothing.
std::optional<double> ReplyNumber(const std::string& text, double low, double high);

// "Error code N has occurred." followed by a few words on what the code means
// (net::FailureWords, with the look-ups' 1 MiB cap): never an address, never Qt's text.
QString ErrorCodeMessage(int code);

// Progress of a look-up: the wheel and label are shown while a reply of unannounced length
// arrives (total 0) and hidden for a reply of known length.
inline bool IndicatorsShownForProgress(qint64 total) { return total == 0; }

}  // namespace kelvaronde::prefs
