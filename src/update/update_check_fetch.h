#pragma once
// How the updater fetches: one GET at a time through a small interface, so that the update
// check and the records can be tested without a network. The program's fetcher is an adaptor
// to the network client; tests install their own.

#include "net/http_client.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace kelvaronde::update {

// The caps and limits are the network client's (net/http_client.h): an update packet is capped
// at kLookupReplyCap, an update picture at kPictureCap.
struct FetchRequest {
    QUrl url;
    std::chrono::milliseconds timeout = net::kDefaultInactivityTimeout;  // no byte for this long ends it
    qint64 maxBytes = net::kLookupReplyCap;     // a longer body is a failure
    bool followRedirects = false;               // follow up to net::kMaxRedirects "Location" hops
};

struct FetchReply {
    // The HTTP status of the (last) reply; 0 when no reply arrived.
    int status = 0;
    // The body exactly as received (empty on failure).
    QByteArray body;
    // True when the request ended for want of data within the time-out.
    bool timedOut = false;
    // Why no usable reply arrived (connection refused, body over the cap, ...); empty when a
    // reply with a status arrived in full.
    QString error;

    bool Arrived() const { return error.isEmpty() && !timedOut && status != 0; }
};

class Fetcher {
public:
    virtual ~Fetcher() = default;
    // Starts a GET of request.url; done runs once, later, on the UI thread, unless the
    // fetcher is destroyed first: destroying it cancels the request and done never runs.
    // One request per fetcher.
    virtual void Get(const FetchRequest& request, std::function<void(const FetchReply&)> done) = 0;
};

using FetcherFactory = std::function<std::unique_ptr<Fetcher>()>;

// The program's own fetcher: the network client's adaptor.
std::unique_ptr<Fetcher> MakeProgramFetcher();

// A new fetcher from the installed factory (the network client's adaptor unless a test
// installed another). Never null.
std::unique_ptr<Fetcher> MakeFetcher();
// Installs factory (an empty one restores the program's own); returns the one it replaced.
FetcherFactory SetFetcherFactory(FetcherFactory factory);

// Destroys fetcher once the handler under way has returned to the event loop (a fetcher must
// not be destroyed inside its own done handler), and at the latest when the application
// object ends the work still pending at quit.
void DisposeLater(std::unique_ptr<Fetcher> fetcher);

// Whether the updater may fetch from url: https, or plain http to a loopback address only.
bool IsAllowedFetchAddress(const QUrl& url);

// Whether the updater may fetch url, an address written in the update data that came from
// updateHost: https (as IsAllowedFetchAddress), and plain http to a loopback address only when
// updateHost itself is a loopback address, so that signed data cannot make every user's
// program call a port on their own machine.
bool IsAllowedUpdateDataAddress(const QUrl& url, const QUrl& updateHost);

}  // namespace kelvaronde::update
