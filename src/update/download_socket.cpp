/*
 * Adapts the network client to DownloadSocket and keeps one replaceable factory for new sockets.
 * The adaptor forwards the client's progress as ReceiveProgress and turns each completion into
 * DownloadComplete or Error. MakeDownloadSocket tries the installed factory and falls back to the
 * adaptor.
 */
#include "update/download_socket.h"

#include "net/http_client.h"

#include <utility>

namespace kelvaronde::update {

namespace {

// The network client's download as a DownloadSocket.
class NetDownloadSocket final : public DownloadSocket {
public:
    NetDownloadSocket() {
        // The cap and time-out are set here once, so they hold for every download this socket
        // starts.
        mClient.setMaxBytes(net::kDownloadCap);
        mClient.setInactivityTimeout(net::kDefaultInactivityTimeout);
        // A reply of any status comes to DownloadComplete, which tests it.
        mClient.setAcceptAnyStatus(true);
        connect(&mClient, &net::HttpClient::receiveProgress, this,
                [this](qint64 received, qint64 total, const QByteArray&) { emit ReceiveProgress(received, total); });
    }

    void Get(const QUrl& url, const QString& file) override {
        mClient.download(url, file, [this](const net::HttpResult& result) {
            // With any status accepted, an ok result can still carry an error status; it is
            // reported as it is, for DownloadComplete to judge.
            if (result.ok()) {
                emit DownloadComplete(result.url.toString(), result.status, result.file);
            } else {
                emit Error(result.error);
            }
        });
    }
    bool IsConnected() const override { return mClient.isBusy(); }
    void Disconnect() override { mClient.cancel(); }
    void SetInactivityTimeout(std::chrono::milliseconds timeout) override { mClient.setInactivityTimeout(timeout); }

private:
    net::HttpClient mClient;
};

// One factory for the whole program, created empty on first use.
DownloadSocketFactory& Installed() {
    static DownloadSocketFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<DownloadSocket> MakeDownloadSocket() {
    // An empty factory, or one that returns null, falls through to the adaptor.
    if (const DownloadSocketFactory& factory = Installed()) {
        if (auto socket = factory()) return socket;
    }
    return std::make_unique<NetDownloadSocket>();
}

DownloadSocketFactory SetDownloadSocketFactory(DownloadSocketFactory factory) {
    // Handing back the replaced factory lets a test put it back afterwards.
    return std::exchange(Installed(), std::move(factory));
}

}  // namespace kelvaronde::update
