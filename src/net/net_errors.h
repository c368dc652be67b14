#pragma once
// The error codes of the HTTP client. A failed request reports one whole number: one of the
// codes below for a failure of the transport or of a rule, or the HTTP status itself (100 to
// 599) for a reply whose status counts as a failure. Messages show the number with the words
// of FailureWords (net_error_text.h), never Qt's error text (which holds the address).

namespace kelvaronde::net {

enum class NetError : int {
    None = 0,
    ConnectionRefused = 1,   // nothing listens at the address
    HostNotFound = 2,        // the host name does not resolve
    ConnectionClosed = 3,    // the server closed the connection before the reply was whole
    TimedOut = 4,            // no byte arrived for the inactivity time-out
    TlsFailed = 5,           // TLS handshake or certificate check failed
    TooLarge = 6,            // the reply is larger than the request's cap
    TooManyRedirects = 7,    // more redirects than the request allows
    RedirectRefused = 8,     // a redirect to a malformed, insecure or foreign-scheme address
    AddressRefused = 9,      // the address is malformed, not http(s), or plain http off loopback
    FileError = 10,          // the download file cannot be written
    UpdateAddressRefused = 11,  // an address in update data breaks the updater's rule: plain http
                                // only to this computer, from update data of a server on it
    Other = 99,              // any other failure of the transport
};

constexpr int ToCode(NetError e) { return static_cast<int>(e); }

}  // namespace kelvaronde::net
