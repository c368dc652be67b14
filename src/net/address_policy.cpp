#include "net/address_policy.h"

#include <QHostAddress>

namespace kelvaronde::net {

bool IsLoopbackHost(const QString& host) {
    // Only names the system answers without a name server: "localhost." (with its trailing
    // dot) and other spellings go to DNS, whose answer anyone on the network can give.
    QString h = host.toLower();
    if (h == u"localhost") return true;
    // QUrl keeps IPv6 literals without brackets; be lenient when given with them.
    if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
    QHostAddress address;
    if (!address.setAddress(h)) return false;
    return address.isLoopback();
}

NetError CheckRequestAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return NetError::AddressRefused;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return NetError::None;
    if (scheme == u"http" && IsLoopbackHost(url.host())) return NetError::None;
    return NetError::AddressRefused;
}

NetError ResolveRedirect(const QUrl& current, const QByteArray& location, QUrl* next) {
    const QByteArray trimmed = location.trimmed();
    if (trimmed.isEmpty()) return NetError::RedirectRefused;
    const QUrl relative = QUrl::fromEncoded(trimmed, QUrl::StrictMode);
    if (!relative.isValid()) return NetError::RedirectRefused;
    const QUrl target = current.resolved(relative);
    const QString from = current.scheme().toLower();
    const QString to = target.scheme().toLower();
    if (to != u"http" && to != u"https") return NetError::RedirectRefused;
    if (from == u"https" && to == u"http") return NetError::RedirectRefused;
    if (CheckRequestAddress(target) != NetError::None) return NetError::RedirectRefused;
    if (next) *next = target;
    return NetError::None;
}

QUrl WithoutCredentials(const QUrl& url) {
    QUrl copy = url;
    copy.setUserInfo(QString());
    return copy;
}

bool MayOfferCredentials(const QUrl& current, const QString& credentialHost) {
    if (credentialHost.isEmpty()) return false;
    if (current.scheme().compare(u"https", Qt::CaseInsensitive) != 0) return false;
    return current.host().compare(credentialHost, Qt::CaseInsensitive) == 0;
}

}  // namespace kelvaronde::net
