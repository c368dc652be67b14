#pragma once
// Which addresses the HTTP client may talk to, where a redirect may lead, and to whom the
// credentials written in an address may be offered. Pure functions over QUrl, so the rules
// can be tested without a network.
//
// The rules:
// - only http and https addresses with a host are fetched;
// - https goes anywhere (with Qt's certificate and host-name checks); plain http only to a
//   host that is this computer without a name lookup (localhost, 127.0.0.0/8, ::1), which the
//   tests use;
// - a redirect's Location is resolved against the address that answered; it may not lead
//   from https to http, and the address it leads to must pass the rules above;
// - credentials (user name and password in the address) are offered only over TLS and only
//   to the host of the address they were written in.

#include "net/net_errors.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace kelvaronde::net {

// True for a host that is this computer without a name lookup: "localhost" (any case, and
// without a trailing dot, which sends the name to DNS) and loopback IPv4/IPv6 literals.
bool IsLoopbackHost(const QString& host);

// Takes an address the caller asked for; returns NetError::None when the client may fetch it,
// else NetError::AddressRefused.
NetError CheckRequestAddress(const QUrl& url);

// Takes the address that answered with a redirect and the raw Location header; on success
// stores the absolute address the redirect leads to in next. Fails with RedirectRefused when
// the Location is empty or malformed, leads to another scheme than http(s), from https to
// http, or to plain http off loopback.
NetError ResolveRedirect(const QUrl& current, const QByteArray& location, QUrl* next);

// The address without its user name and password: what goes on the wire and into results.
QUrl WithoutCredentials(const QUrl& url);

// True when the credentials taken from an address for credentialHost may answer an
// authentication request for the address now being fetched: it is https and its host is
// credentialHost (letter case ignored).
bool MayOfferCredentials(const QUrl& current, const QString& credentialHost);

}  // namespace kelvaronde::net
