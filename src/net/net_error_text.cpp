/*
 * Turns a failure code of the HTTP client into the sentence a user reads. FailureWords picks the
 * sentence: it reads any code from 100 to 599 as an HTTP status before the NetError switch is
 * consulted. TooLarge is the only case that uses the cap, and SizeText renders it.
 * WithFailureWords appends that sentence after a blank, and FailureMessage puts it behind a
 * generic numbered message for callers with no text of their own.
 */
#include "net/net_error_text.h"

#include "net/net_errors.h"

namespace kelvaronde::net {

// Picks the largest unit that divides the size exactly, so the number stays whole. 1048576 gives
// "1 MiB", while 1536 leaves a remainder for every unit and gives "1536 bytes". Zero and negative
// sizes skip every unit and print as bytes.
QString SizeText(qint64 bytes) {
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = kKiB * 1024;
    constexpr qint64 kGiB = kMiB * 1024;
    if (bytes > 0 && bytes % kGiB == 0) return QStringLiteral("%1 GiB").arg(bytes / kGiB);
    if (bytes > 0 && bytes % kMiB == 0) return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    if (bytes > 0 && bytes % kKiB == 0) return QStringLiteral("%1 KiB").arg(bytes / kKiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString FailureWords(int code, qint64 cap) {
    // Statuses are tested before the switch, so 404 becomes "The server answered with HTTP status
    // 404." and never reaches the cast.
    if (code >= 100 && code <= 599) return QStringLiteral("The server answered with HTTP status %1.").arg(code);
    // A code that is neither a status nor a listed enumerator falls out of the switch to the empty
    // return below, and so does None.
    switch (static_cast<NetError>(code)) {
        case NetError::None: return {};
        case NetError::ConnectionRefused: return QStringLiteral("The server refused the connection.");
        case NetError::HostNotFound:
            return QStringLiteral("The server was not found: check the internet connection.");
        case NetError::ConnectionClosed:
            return QStringLiteral("The server closed the connection before its reply was complete.");
        case NetError::TimedOut: return QStringLiteral("Time-out: the server sent nothing for too long.");
        case NetError::TlsFailed:
            return QStringLiteral("The secure connection failed (TLS handshake or certificate check).");
        case NetError::TooLarge:
            // Without a positive cap there is no size to name, so the sentence drops the number. A
            // cap of 1048576 reads "…larger than the limit of 1 MiB."
            return cap > 0 ? QStringLiteral("The reply is larger than the limit of %1.").arg(SizeText(cap))
                           : QStringLiteral("The reply is larger than its limit.");
        case NetError::TooManyRedirects:
            return QStringLiteral("The server redirected the request too many times.");
        case NetError::RedirectRefused:
            return QStringLiteral("The server redirected the request to an address that is refused (from "
                                  "https to plain http, or plain http off this computer).");
        case NetError::AddressRefused:
            return QStringLiteral("The address is refused: only https, or plain http to this computer.");
        case NetError::UpdateAddressRefused:
            return QStringLiteral("The address is refused: only https, or plain http to this computer when the "
                                  "update data came from an update server on this computer.");
        case NetError::FileError: return QStringLiteral("The downloaded file could not be written.");
        case NetError::Other: return QStringLiteral("The network request failed.");
    }
    return {};
}

QString WithFailureWords(const QString& message, int code, qint64 cap) {
    const QString words = FailureWords(code, cap);
    // An empty sentence (code 0 or an unknown code) leaves the message as it is instead of adding
    // a trailing blank.
    return words.isEmpty() ? message : message + u' ' + words;
}

QString FailureMessage(int code, qint64 cap) {
    // Code 4 gives "Error code 4 has occurred. Time-out: the server sent nothing for too long."
    return WithFailureWords(QStringLiteral("Error code %1 has occurred.").arg(code), code, cap);
}

}  // namespace kelvaronde::net
