#pragma once
// The update window's download, behind a small interface so that its stages can be driven by a
// fake in tests. The program's socket is an adaptor to the network client: the archive is
// streamed into its file (whole at the end or not at all), capped at 512 MiB, under an
// https-only rule (plain http only to loopback), with the redirect walk of the client.

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace kelvaronde::update {

class DownloadSocket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DownloadSocket() override = default;

    // Starts downloading url into file; the events below follow, later, on the UI thread.
    virtual void Get(const QUrl& url, const QString& file) = 0;
    // True while a download runs.
    virtual bool IsConnected() const = 0;
    // Stops the download; nothing more is reported for it.
    virtual void Disconnect() = 0;
    // The inactivity limit of the downloads started afterwards: no byte for that long ends the
    // download with the client's time-out error.
    virtual void SetInactivityTimeout(std::chrono::milliseconds timeout) = 0;

signals:
    // A part arrived: received bytes so far of total (0 or less when the server named none).
    void ReceiveProgress(qint64 received, qint64 total);
    // The download ended with an HTTP reply of httpStatus, written to file.
    void DownloadComplete(const QString& url, int httpStatus, const QString& file);
    // The download failed with code (the network client's error code).
    void Error(int code);
};

// Makes the socket of a new update window.
using DownloadSocketFactory = std::function<std::unique_ptr<DownloadSocket>()>;
// A new socket from the installed factory: the network client's adaptor unless a test
// installed another. Never null.
std::unique_ptr<DownloadSocket> MakeDownloadSocket();
// Installs factory (an empty one restores the program's own); returns the one it replaced.
DownloadSocketFactory SetDownloadSocketFactory(DownloadSocketFactory factory);

}  // namespace kelvaronde::update
