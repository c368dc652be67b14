#include "update/update_check_fetch.h"

#include "net/address_policy.h"
#include "net/net_error_text.h"
#include "net/net_errors.h"

#include <QCoreApplication>
#include <QObject>

#include <chrono>
#include <utility>

namespace kelvaronde::update {
namespace {

// The program's fetcher: the network client with the updater's limits.
class NetFetcher final : public Fetcher {
public:
    void Get(const FetchRequest& request, std::function<void(const FetchReply&)> done) override {
        mClient.setInactivityTimeout(request.timeout);
        mClient.setMaxBytes(request.maxBytes);
        mClient.setMaxRedirects(request.followRedirects ? net::kMaxRedirects : 0);
        // Every status comes back to the caller, who gives 404 its own meaning.
        mClient.setAcceptAnyStatus(true);
        mClient.get(request.url, [done = std::move(done), cap = request.maxBytes](const net::HttpResult& result) {
            FetchReply reply;
            reply.status = result.status;
            if (result.ok()) {
                reply.body = result.body;
            } else {
                reply.timedOut = result.error == net::ToCode(net::NetError::TimedOut);
                // The code and its words in the form every failed request shows, never the address.
                reply.error = net::FailureMessage(result.error, cap);
            }
            done(reply);
        });
    }

private:
    net::HttpClient mClient;
};

// Holds a handed-over fetcher until Qt deletes it (deleteLater): once the handler under way has
// returned, and never inside a nested event loop that the handler opened.
class DisposedFetcher final : public QObject {
public:
    DisposedFetcher(std::unique_ptr<Fetcher> fetcher, QObject* parent)
        : QObject(parent), mFetcher(std::move(fetcher)) {}

private:
    std::unique_ptr<Fetcher> mFetcher;
};

FetcherFactory& Factory() {
    static FetcherFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<Fetcher> MakeFetcher() {
    if (const FetcherFactory& factory = Factory()) {
        if (auto fetcher = factory()) return fetcher;
    }
    return MakeProgramFetcher();
}

FetcherFactory SetFetcherFactory(FetcherFactory factory) { return std::exchange(Factory(), std::move(factory)); }

void DisposeLater(std::unique_ptr<Fetcher> fetcher) {
    if (!fetcher) return;
    // A pending deletion, not a queued call: the application object deletes what is pending
    // while it is whole (App::EndPendingWork). A queued call that still owns a fetcher when
    // the loop stops is destroyed with Qt's event queue, under its lock, which the fetcher's
    // network manager then asks for again: the program would never end.
    (new DisposedFetcher(std::move(fetcher), QCoreApplication::instance()))->deleteLater();
}

bool IsAllowedFetchAddress(const QUrl& url) {
    return net::CheckRequestAddress(url) == net::NetError::None;
}

bool IsAllowedUpdateDataAddress(const QUrl& url, const QUrl& updateHost) {
    if (!IsAllowedFetchAddress(url)) return false;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) return true;
    return updateHost.isValid() && !updateHost.host().isEmpty() && net::IsLoopbackHost(updateHost.host());
}

std::unique_ptr<Fetcher> MakeProgramFetcher() { return std::make_unique<NetFetcher>(); }

}  // namespace kelvaronde::update
