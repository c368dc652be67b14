#pragma once
// The words a user reads for a failure code of the HTTP client (net_errors.h), shared by every
// message that reports one: the look-ups of the preferences window and the updater's fetches.
// Each message keeps its own wording and number and adds these words after it. They never
// hold an address (which may carry a key or credentials) nor Qt's error text.

#include <QString>
#include <QtGlobal>

namespace kelvaronde::net {

// Takes a failure code (a NetError code, or an HTTP status of 100 to 599) and the size cap of
// the request that failed; returns one sentence on what went wrong ("The reply is larger than
// the limit of 1 MiB."), or an empty text for a code with nothing to add (0, unknown codes).
QString FailureWords(int code, qint64 cap);

// Takes a message that reports a failure code; returns it followed by that code's words
// (FailureWords), or unchanged when the code has none.
QString WithFailureWords(const QString& message, int code, qint64 cap);

// Takes a failure code and the cap of the request that failed; returns the message a failed
// request shows where the caller has no text of its own: "Error code <code> has occurred." followed
// by the code's words (WithFailureWords).
QString FailureMessage(int code, qint64 cap);

// Takes a size in bytes; returns it for a message: "512 MiB", "64 KiB", "100 bytes".
QString SizeText(qint64 bytes);

}  // namespace kelvaronde::net
