#include "update/update_check_fetch.h"

#include <QHostAddress>
#include <QTimer>

#include <utility>

namespace kelvaronde::update {
namespace {

// Used where no network client is linked in: every request fails.
class NoNetworkFetcher final : public Fetcher {
public:
    void Get(const FetchRequest& /*request*/, std::function<void(const FetchReply&)> done) override {
        QTimer::singleShot(0, &mGuard, [done = std::move(done)] {
            FetchReply reply;
            reply.error = QStringLiteral("No network client is available.");
            done(reply);
        });
    }

private:
    QObject mGuard;  // drops the pending answer when the fetcher goes
};

FetcherFactory& Factory() {
    static FetcherFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<Fetcher> MakeProgramFetcher();

std::unique_ptr<Fetcher> MakeFetcher() {
    if (const FetcherFactory& factory = Factory()) {
        if (auto fetcher = factory()) return fetcher;
    }
    if (auto fetcher = MakeProgramFetcher()) return fetcher;
    return std::make_unique<NoNetworkFetcher>();
}

FetcherFactory SetFetcherFactory(FetcherFactory factory) { return std::exchange(Factory(), std::move(factory)); }

void DisposeLater(std::unique_ptr<Fetcher> fetcher) {
    if (!fetcher) return;
    // The timer's handler owns the fetcher and drops it when it has run.
    QTimer::singleShot(0, [owned = std::shared_ptr<Fetcher>(std::move(fetcher))] {});
}

bool IsAllowedFetchAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Until the network client is linked in, the program has no fetcher of its own.
std::unique_ptr<Fetcher> MakeProgramFetcher() { return nullptr; }

}  // namespace kelvaronde::update
