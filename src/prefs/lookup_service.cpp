#include "prefs/lookup_service.h"

#include <cmath>

namespace kelvaronde::prefs {

ServiceConfig ServiceConfigFrom(const engine::SettingsSource& settings) {
    ServiceConfig config;
    config.geocodeBase = QString::fromStdString(settings.Get("GeocodeURL").toText()).trimmed();
    config.timeZoneBase = QString::fromStdString(settings.Get("TimeZoneURL").toText()).trimmed();
    config.key = QString::fromStdString(settings.Get("ServiceKey").toText()).trimmed();
    return config;
}

QUrl ServiceAddress(const QString& base, const QString& path,
                    const QList<QPair<QString, QString>>& query) {
    QString root = base.trimmed();
    while (root.endsWith(u'/')) root.chop(1);
    QByteArray encoded;
    for (const auto& [name, value] : query) {
        if (!encoded.isEmpty()) encoded += '&';
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return QUrl::fromEncoded(root.toUtf8() + QUrl::toPercentEncoding(path, "/") + '?' + encoded,
                             QUrl::StrictMode);
}

std::optional<double> ReplyNumber(const std::string& text, double low, double high) {
    bool ok = false;
    const double v = QString::fromStdString(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < low || v > high) return std::nullopt;
    return v;
}

QString ErrorCodeMessage(int code) {
    return QStringLiteral("Error code %1 has occurred.").arg(code);
}

}  // namespace kelvaronde::prefs
