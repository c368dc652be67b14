#pragma once
// HttpClient: the program's one HTTP/HTTPS client, for the web look-ups and the updater.
//
// One object carries one request at a time, asynchronously, on the thread it lives on (the
// UI thread). Starting a request cancels the one still pending on the same object, whose
// result is then never reported; destroying the object cancels too, so a reply that arrives
// after its owner is gone changes nothing. cancel() stops a request without a report.
//
//   HttpClient client(parent);
//   client.setMaxBytes(kLookupReplyCap);                 // per request; default 1 MiB
//   client.setInactivityTimeout(std::chrono::seconds(5)); // no byte for that long: TimedOut
//   client.get(url, [](const HttpResult& r) { if (r.ok()) use(r.body); else tell(r.error); });
//   client.download(url, "/tmp/x/archive.zip");           // body streamed into the file
//
// Two modes:
// - get(url) / head(url): the body is gathered in memory (HttpResult::body); on success the
//   signal pageReceived is emitted.
// - download(url, file): the body is written to file through a QSaveFile, so the file appears
//   whole at the end or not at all (an older file of that name stays untouched on failure);
//   on success downloadComplete is emitted with HttpResult::file set.
// In both modes receiveProgress(received, total, newData) is emitted for every piece of the
// final reply's body (total is 0 when the server announces no length), failed(code) on
// failure, and then the completion callback, if one was given, with the result either way.
//
// Rules (they hold for every request and every redirect hop):
// - https with Qt's certificate and host-name checks, TLS defaults, never ignoring an error;
//   plain http only to loopback hosts; any other address fails with AddressRefused.
// - Redirects are switched off in Qt and walked here: only a 3xx reply with a Location is
//   followed, the Location is resolved against the address that answered, never from https to
//   http, at most maxRedirects hops (5 by default; the next one fails with TooManyRedirects).
//   A 2xx reply with a Location is an ordinary reply.
// - A status outside 2xx is a failure whose code is the status, unless setAcceptAnyStatus(true)
//   is set: the result then carries the status (and body) of whatever final reply came.
// - The body of the final reply is capped at maxBytes (announced or counted): TooLarge.
// - The inactivity time-out (no byte, no connection progress for that long) fails with
//   TimedOut; it is restarted by every piece of data.
// - A user name and password written in the address are taken out of it before anything is
//   sent; they answer an authentication request only over TLS and only from the host of that
//   address. No address with credentials is put in a result, a signal or a message.
// Codes of failures: NetError (net_errors.h) or the HTTP status; 0 never reaches failed().

#include "net/net_errors.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QAuthenticator;
class QSaveFile;

namespace kelvaronde::net {

// Caps of the program's fetches.
inline constexpr qint64 kLookupReplyCap = 1 << 20;        // look-up replies, update packet
inline constexpr qint64 kPictureCap = 5 << 20;            // update picture
inline constexpr qint64 kDownloadCap = qint64(512) << 20; // update archive
inline constexpr int kMaxRedirects = 5;
inline constexpr std::chrono::milliseconds kDefaultInactivityTimeout{5000};

// The outcome of one request.
struct HttpResult {
    int error = 0;      // 0 on success; else a NetError code or the failing HTTP status
    int status = 0;     // HTTP status of the final reply, 0 when none came
    QUrl url;           // the address that gave the final reply (credentials removed)
    QList<QNetworkReply::RawHeaderPair> headers;  // of the final reply
    QByteArray body;    // get/head: the final reply's body (capped)
    QString file;       // download: the file written

    bool ok() const { return error == 0; }
    // The value of the first header called name (letter case ignored), empty when none.
    QByteArray header(const QByteArray& name) const;
};

class HttpClient : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const HttpResult&)>;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Settings of the requests started afterwards.
    void setInactivityTimeout(std::chrono::milliseconds timeout) { mTimeout = timeout; }
    void setMaxBytes(qint64 bytes) { mMaxBytes = bytes; }
    void setMaxRedirects(int hops) { mMaxRedirects = hops; }
    void setAcceptAnyStatus(bool accept) { mAcceptAnyStatus = accept; }
    std::chrono::milliseconds inactivityTimeout() const { return mTimeout; }
    qint64 maxBytes() const { return mMaxBytes; }

    // Starts a GET whose body is kept in memory. Cancels any pending request first.
    void get(const QUrl& url, Completion done = {});
    // Starts a HEAD request (no body); the redirect walk makes HttpResult::url the address
    // that the chain of redirects leads to.
    void head(const QUrl& url, Completion done = {});
    // Starts a GET whose body is streamed into filePath (replaced only when the whole body has
    // arrived). Use setMaxBytes(kDownloadCap) for the update archive.
    void download(const QUrl& url, const QString& filePath, Completion done = {});

    // Stops the pending request, if any; nothing is reported for it.
    void cancel();
    // True while a request is pending.
    bool isBusy() const { return mActive; }

signals:
    void pageReceived(const kelvaronde::net::HttpResult& result);
    void downloadComplete(const kelvaronde::net::HttpResult& result);
    void failed(int code);
    void receiveProgress(qint64 received, qint64 total, const QByteArray& newData);

private:
    enum class Mode { Memory, Head, File };

    void start(Mode mode, const QUrl& url, const QString& filePath, Completion done);
    void sendHop();
    void onMetaData();
    void onReadyRead();
    void readBody();
    void onFinished();
    void onTimeout();
    void onAuthentication(QNetworkReply* reply, QAuthenticator* authenticator);
    // Takes headers once per hop; false when the hop was ended (redirect or failure).
    bool takeHeaders();
    void finishOk();
    void fail(int code);
    // Ends the pending request without a report: timer off, reply dropped, an unfinished file
    // discarded.
    void stop();
    void report(HttpResult result);
    void dropReply();
    void restartTimer();

    QNetworkAccessManager* mManager = nullptr;
    QTimer mTimer;

    std::chrono::milliseconds mTimeout = kDefaultInactivityTimeout;
    qint64 mMaxBytes = kLookupReplyCap;
    int mMaxRedirects = kMaxRedirects;
    bool mAcceptAnyStatus = false;

    // The pending request.
    bool mActive = false;
    std::uint64_t mGeneration = 0;
    Mode mMode = Mode::Memory;
    QUrl mCurrent;            // address of the hop under way, without credentials
    int mHops = 0;
    QString mUser, mPassword, mCredentialHost;
    bool mCredentialsOffered = false;
    QPointer<QNetworkReply> mReply;
    bool mHeadersTaken = false;
    bool mFinalHop = false;   // the hop's reply is the one that is delivered
    qint64 mReceived = 0;
    qint64 mTotal = 0;
    HttpResult mResult;
    std::unique_ptr<QSaveFile> mFile;
    Completion mDone;
};

}  // namespace kelvaronde::net

Q_DECLARE_METATYPE(kelvaronde::net::HttpResult)
