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
    QString geocodeBase;   // scheme and host (optionally a port) of the geocoding service
    QString timeZoneBase;  // the same of the time-zone service
    QString key;           // sent to both; empty: the look-ups send nothing

    bool hasKey() const { return !key.trimmed().isEmpty(); }
};

// Reads "GeocodeURL", "TimeZoneURL" and "ServiceKey".
ServiceConfig ServiceConfigFrom(const engine::SettingsSource& settings);

// Takes a base address (trailing "/" dropped), a path and query parameters in order; returns
// the address with every name and value percent-encoded as a query component (everything but
// letters, digits and "-._~"; text as UTF-8; a blank becomes %20, a comma %2C).
QUrl ServiceAddress(const QString& base, const QString& path,
                    const QList<QPair<QString, QString>>& query);

// Takes a number's text from a reply and its bounds; returns the number when the text is one
// decimal number (blanks around it allowed), finite and within [low, high], else nothing.
std::optional<double> ReplyNumber(const std::string& text, double low, double high);

// "Error code N has occurred.": the number only, never a text of the network layer.
QString ErrorCodeMessage(int code);

// Progress of a look-up: the wheel and label are shown while a reply of unannounced length
// arrives (total 0) and hidden for a reply of known length.
inline bool IndicatorsShownForProgress(qint64 total) { return total == 0; }

}  // namespace kelvaronde::prefs
