// The words shown with a failure code: one sentence per code of the client, the request's cap
// named for an over-size reply, and never an address.

#include "net/http_client.h"
#include "net/net_error_text.h"
#include "net/net_errors.h"

#include <gtest/gtest.h>

namespace kelvaronde::net {
namespace {

// Checks the words each failure code of the client gets, the message built around them and the
// text for a size cap. FailureWords takes a code and a byte cap and returns one sentence. An
// over-size reply names its cap through the same rounding SizeText shows. HTTP statuses are named
// by number. Codes the table does not know get an empty string. FailureMessage puts the code first
// and appends those words only when there are any.
TEST(FailureWords, EachCodeOfTheClientHasItsWords) {
    struct Case {
        // Either a client code from ToCode or a raw HTTP status such as 404.
        int code;
        // Only the over-size sentence reads the cap. Every other code keeps its words whatever cap
        // is passed.
        qint64 cap;
        const char* words;
    };
    // The TooLarge rows show that a cap of 0 drops the size and falls back to "its limit". The
    // codes 0, 42, -1 and 600 each give an empty string.
    const Case cases[] = {
        {ToCode(NetError::ConnectionRefused), kLookupReplyCap, "The server refused the connection."},
        {ToCode(NetError::HostNotFound), kLookupReplyCap, "The server was not found: check the internet connection."},
        {ToCode(NetError::ConnectionClosed), kLookupReplyCap,
         "The server closed the connection before its reply was complete."},
        {ToCode(NetError::TimedOut), kLookupReplyCap, "Time-out: the server sent nothing for too long."},
        {ToCode(NetError::TlsFailed), kLookupReplyCap,
         "The secure connection failed (TLS handshake or certificate check)."},
        {ToCode(NetError::TooLarge), kLookupReplyCap, "The reply is larger than the limit of 1 MiB."},
        {ToCode(NetError::TooLarge), kPictureCap, "The reply is larger than the limit of 5 MiB."},
        {ToCode(NetError::TooLarge), kDownloadCap, "The reply is larger than the limit of 512 MiB."},
        {ToCode(NetError::TooLarge), 0, "The reply is larger than its limit."},
        {ToCode(NetError::TooManyRedirects), kLookupReplyCap, "The server redirected the request too many times."},
        {ToCode(NetError::RedirectRefused), kLookupReplyCap,
         "The server redirected the request to an address that is refused (from https to plain http, or "
         "plain http off this computer)."},
        {ToCode(NetError::AddressRefused), kLookupReplyCap,
         "The address is refused: only https, or plain http to this computer."},
        {ToCode(NetError::UpdateAddressRefused), kDownloadCap,
         "The address is refused: only https, or plain http to this computer when the update data came from an "
         "update server on this computer."},
        {ToCode(NetError::FileError), kDownloadCap, "The downloaded file could not be written."},
        {ToCode(NetError::Other), kLookupReplyCap, "The network request failed."},
        {404, kLookupReplyCap, "The server answered with HTTP status 404."},
        {500, kLookupReplyCap, "The server answered with HTTP status 500."},
        {0, kLookupReplyCap, ""},
        {42, kLookupReplyCap, ""},
        {-1, kLookupReplyCap, ""},
        {600, kLookupReplyCap, ""},
    };
    // Each row is checked on its own, and the streamed code and cap name the failing row.
    for (const Case& c : cases) {
        const QString words = FailureWords(c.code, c.cap);
        EXPECT_EQ(words.toStdString(), c.words) << "code " << c.code << ", cap " << c.cap;
        // No sentence may hold a scheme separator, so no address can reach the user through these
        // words.
        EXPECT_FALSE(words.contains(u"://")) << c.code;
    }
}

// The one form of a failed request's message: the code, then its words when it has any.
TEST(FailureWords, AFailureMessageNamesTheCodeThenItsWords) {
    // ToCode gives TooLarge the number 6. The picture cap then shows as 5 MiB in the trailing
    // sentence.
    EXPECT_EQ(FailureMessage(ToCode(NetError::TooLarge), kPictureCap).toStdString(),
              "Error code 6 has occurred. The reply is larger than the limit of 5 MiB.");
    // A status the table has no row for, here 503, is still named by its number.
    EXPECT_EQ(FailureMessage(503, kLookupReplyCap).toStdString(),
              "Error code 503 has occurred. The server answered with HTTP status 503.");
    // When a code has no words, the message ends after the first sentence with no trailing blank.
    EXPECT_EQ(FailureMessage(-1, kLookupReplyCap).toStdString(), "Error code -1 has occurred.");
}

// A size is shown in the largest binary unit that divides it exactly, otherwise in the next
// smaller one.
TEST(FailureWords, SizesAreNamedInTheirLargestWholeUnit) {
    const std::pair<qint64, const char*> cases[] = {
        {qint64(1) << 30, "1 GiB"}, {qint64(512) << 20, "512 MiB"}, {64 * 1024, "64 KiB"},
        {1536, "1536 bytes"},       {100, "100 bytes"},             {(qint64(3) << 20) + 1024, "3073 KiB"},
    };
    // Example: (3 << 20) + 1024 is 3146752 bytes. That is no whole MiB, but 3146752 / 1024 = 3073,
    // so it shows as "3073 KiB". For the same reason, 1536 stays in bytes.
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes).toStdString(), text) << bytes;
}

}  // namespace
}  // namespace kelvaronde::net
