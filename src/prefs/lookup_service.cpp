/*
 * Reads the two service base addresses and the key from the settings, decides whether a base
 * address may be used, and builds request addresses from a base, a path and ordered query pairs.
 * It also turns reply text into bounded numbers and failure codes into words. ServiceAddress
 * checks the base itself, so a caller that skips IsUsableServiceBase still gets an empty, invalid
 * QUrl rather than a request to a refused address.
 */
#include "prefs/lookup_service.h"

#include "net/address_policy.h"
#include "net/http_client.h"
#include "net/net_error_text.h"

#include <cmath>

namespace kelvaronde::prefs {

ServiceConfig ServiceConfigFrom(const engine::SettingsSource& settings) {
    ServiceConfig config;
    // Each value is trimmed, so blanks around a setting do not trip the blank-character check in
    // IsUsableServiceBase.
    config.geocodeBase = QString::fromStdString(settings.Get("GeocodeURL").toText()).trimmed();
    config.timeZoneBase = QString::fromStdString(settings.Get("TimeZoneURL").toText()).trimmed();
    config.key = QString::fromStdString(settings.Get("ServiceKey").toText()).trimmed();
    return config;
}

bool IsUsableServiceBase(const QString& base) {
    if (base.isEmpty()) return false;
    // Blanks, line breaks and other control characters have no place in a base address.
    for (const QChar c : base)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
    // Strict parsing makes malformed percent-encoding yield an invalid URL instead of being
    // tolerated.
    const QUrl url(base, QUrl::StrictMode);
    // hasQuery and hasFragment are true even for an empty "?" or "#", so those are refused too.
    if (!url.isValid() || url.hasQuery() || url.hasFragment()) return false;
    // https anywhere, plain http to this computer only.
    if (net::CheckRequestAddress(url) != net::NetError::None) return false;
    // Credentials in the address go over TLS only.
    if (!url.userInfo().isEmpty() && url.scheme().compare(u"https", Qt::CaseInsensitive) != 0) return false;
    return true;
}

QString ServiceAddressRefusedMessage(const char* setting) {
    return QStringLiteral("The setting \"%1\" is not a usable service address: it must be https:// and a "
                          "host, with an optional port and path (plain http only to this computer).")
        .arg(QString::fromLatin1(setting));
}

QUrl ServiceAddress(const QString& base, const QString& path,
                    const QList<QPair<QString, QString>>& query) {
    QString root = base.trimmed();
    if (!IsUsableServiceBase(root)) return {};
    while (root.endsWith(u'/')) root.chop(1);
    QByteArray encoded;
    for (const auto& [name, value] : query) {
        if (!encoded.isEmpty()) encoded += '&';
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    // The path keeps its slashes and the query is already encoded, so fromEncoded does not encode
    // it a second time. "?" is appended even when the query is empty.
    return QUrl::fromEncoded(QUrl(root, QUrl::StrictMode).toEncoded() + QUrl::toPercentEncoding(path, "/") + '?' +
                                 encoded,
                             QUrl::StrictMode);
}

std::optional<double> ReplyNumber(const std::string& text, double low, double high) {
    bool ok = false;
    const double v = QString::fromStdString(text).trimmed().toDouble(&ok);
    // With bounds -90 and 90, " 51.5 " gives 51.5. "95", "nan" and "abc" give nothing.
    if (!ok || !std::isfinite(v) || v < low || v > high) return std::nullopt;
    return v;
}

QString ErrorCodeMessage(int code) {
    return net::FailureMessage(code, net::kLookupReplyCap);
}

}  // namespace kelvaronde::prefs
