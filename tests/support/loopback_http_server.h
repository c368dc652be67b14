#pragma once
// A small HTTP/1.1 server on 127.0.0.1 inside the test process, with canned replies per path.
// Every connection carries one request and is closed after the reply ("Connection: close").
// Nothing it does leaves the loopback interface.
//
// With Scheme::Https it speaks TLS with a self-signed certificate made for the test process
// (subject 127.0.0.1, alternative names IP 127.0.0.1 and DNS localhost). Clients refuse it
// unless the test trusts it: a TrustTestCertificate guard makes it the only certificate the
// process's default TLS configuration trusts, until the guard goes.
//
//   LoopbackHttpServer server;              // listens on a free port
//   server.Reply("/geo", CannedReply::Body("<r/>"));
//   client.get(server.Url("/geo?x=1"));
//   server.Requests()                       // what arrived: method, target, headers
//
// Time-outs: a test gives a client kShortTimeOut only when it tests that time-out, and then the
// server holds its reply (Hold, HoldAfter) until the client has given up, so that no reply can
// race the client's clock; every other test gives kNoTimeOut.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

class QTcpSocket;

namespace kelvaronde::test {

// An inactivity time-out that cannot fire while a test runs (WaitUntil gives up long before),
// so that a loaded machine never turns a reply, or another failure, into a time-out.
inline constexpr std::chrono::milliseconds kNoTimeOut = std::chrono::hours(1);
// The time-out of a test of the time-out itself, against a server that holds its reply.
inline constexpr std::chrono::milliseconds kShortTimeOut{300};
// For tests that bytes which keep coming keep an inactivity time-out from firing: pieces
// kTrickleGapMs apart against kTrickleTimeOut, a hundred gaps, however late a loaded machine's
// timers fire; kTricklePieces of them take one and a half time-outs in all.
inline constexpr int kTrickleGapMs = 20;
inline constexpr std::chrono::milliseconds kTrickleTimeOut{2000};
inline constexpr int kTricklePieces = 150;

struct CannedReply {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;  // added after the status line
    QByteArray body;
    bool announceLength = true;   // false: no Content-Length, the body ends with the close
    int chunkSize = 0;            // > 0: the body dribbles out in pieces of this size ...
    int chunkDelayMs = 0;         // ... this far apart
    bool closeWithoutReply = false;  // close the connection and send nothing
    bool hold = false;            // send nothing and keep the connection open, until
                                  // LoopbackHttpServer::ReleaseHeld sends the reply
    qsizetype holdAfter = -1;     // with hold, >= 0: send the head and this many bytes of the
                                  // body first
    QByteArray basicAuth;         // not empty: "user:password" that must come with the request,
                                  // else 401 with a Basic challenge

    // Builders, for short tables of replies.
    static CannedReply Body(QByteArray content, int status = 200) {
        CannedReply r;
        r.status = status;
        r.body = std::move(content);
        return r;
    }
    static CannedReply Status(int status) { return Body({}, status); }
    static CannedReply CloseWithoutReply() { CannedReply r; r.closeWithoutReply = true; return r; }
    static CannedReply Hold() { CannedReply r; r.hold = true; return r; }
    CannedReply& Header(QByteArray name, QByteArray value) {
        headers.append({std::move(name), std::move(value)});
        return *this;
    }
    CannedReply& NoLength() { announceLength = false; return *this; }
    CannedReply& Dribble(int size, int delay) { chunkSize = size; chunkDelayMs = delay; return *this; }
    // The body (of kTricklePieces bytes or more) in kTricklePieces pieces, or up to twice as
    // many, kTrickleGapMs apart.
    CannedReply& Trickle() {
        return Dribble(std::max(1, static_cast<int>(body.size() / kTricklePieces)), kTrickleGapMs);
    }
    // Held whole until ReleaseHeld.
    CannedReply& Held() { hold = true; return *this; }
    // The head and the first bytes of the body, then nothing until ReleaseHeld sends the rest.
    CannedReply& HoldAfter(qsizetype bytes) { hold = true; holdAfter = bytes; return *this; }
    CannedReply& RequireBasicAuth(QByteArray userColonPassword) {
        basicAuth = std::move(userColonPassword);
        return *this;
    }
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // as sent: path and query, percent-encoded
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray& name) const;
    QString path() const;                 // decoded path
    QString queryValue(const QString& key) const;  // decoded value of key in the query
};

// The certificate of the HTTPS servers of this test process.
QSslCertificate TestCertificate();
// Another self-signed certificate for the same names (Certificate::Stranger), for tests that
// need a certificate other than the trusted one.
QSslCertificate StrangerCertificate();

// While it lives, the process's default TLS configuration trusts TestCertificate() and
// nothing else (neither the machine's certificate store nor anything trusted before).
class TrustTestCertificate {
public:
    TrustTestCertificate();
    ~TrustTestCertificate();
    TrustTestCertificate(const TrustTestCertificate&) = delete;
    TrustTestCertificate& operator=(const TrustTestCertificate&) = delete;

private:
    QSslConfiguration mPrevious;
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Scheme { Http, Https };
    // Which certificate an HTTPS server presents.
    enum class Certificate { Test, Stranger };
    explicit LoopbackHttpServer(QObject* parent = nullptr) : LoopbackHttpServer(Scheme::Http, parent) {}
    explicit LoopbackHttpServer(Scheme scheme, QObject* parent = nullptr);
    LoopbackHttpServer(Scheme scheme, Certificate certificate, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    quint16 Port() const;
    // http(s)://127.0.0.1:<port> followed by pathAndQuery (which starts with "/").
    QUrl Url(const QString& pathAndQuery = QStringLiteral("/")) const;
    QString Base() const;  // http(s)://127.0.0.1:<port>

    // The reply for requests whose path (without query) is path. Unknown paths get 404.
    void Reply(const QString& path, const CannedReply& reply);
    // A 3xx reply with Location.
    void Redirect(const QString& path, const QByteArray& location, int status = 302);

    const QList<RecordedRequest>& Requests() const { return mRequests; }
    int RequestCount(const QString& path) const;
    void ClearRequests() { mRequests.clear(); }

    // Sends what the replies held so far still owe (a Hold() reply: its status and body) on the
    // connections that are still open; the replies held later wait for the next call.
    void ReleaseHeld();

    // Stops listening (later connections are refused); open connections are closed.
    void Close();

signals:
    void requestArrived();
    void replySent();  // the whole reply was written and the connection closed

private:
    void onNewConnection();
    void onData(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);
    void send(QTcpSocket* socket, CannedReply reply, bool head);
    // Writes body, piece by piece when chunkSize > 0, closes the connection and says so.
    void sendBody(QTcpSocket* socket, const QByteArray& body, int chunkSize, int chunkDelayMs);

    Scheme mScheme;
    std::unique_ptr<QTcpServer> mServer;
    QHash<QString, CannedReply> mReplies;
    QList<RecordedRequest> mRequests;
    QHash<QTcpSocket*, QByteArray> mPending;
    QList<std::function<void()>> mHeld;  // what ReleaseHeld sends
};

}  // namespace kelvaronde::test
