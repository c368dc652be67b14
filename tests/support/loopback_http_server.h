#pragma once
// A small HTTP/1.1 server on 127.0.0.1 inside the test process, with canned replies per path.
// Every connection carries one request and is closed after the reply ("Connection: close").
// Nothing it does leaves the loopback interface.
//
//   LoopbackHttpServer server;              // listens on a free port
//   server.Reply("/geo", CannedReply::Body("<r/>"));
//   client.get(server.Url("/geo?x=1"));
//   server.Requests()                       // what arrived: method, target, headers

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace kelvaronde::test {

struct CannedReply {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;  // added after the status line
    QByteArray body;
    bool announceLength = true;   // false: no Content-Length, the body ends with the close
    int delayMs = 0;              // wait before answering
    int chunkSize = 0;            // > 0: the body dribbles out in pieces of this size ...
    int chunkDelayMs = 0;         // ... this far apart
    bool closeWithoutReply = false;  // close the connection and send nothing
    bool hold = false;            // send nothing and keep the connection open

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
    CannedReply& Delay(int ms) { delayMs = ms; return *this; }
    CannedReply& Dribble(int size, int delay) { chunkSize = size; chunkDelayMs = delay; return *this; }
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // as sent: path and query, percent-encoded
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray& name) const;
    QString path() const;                 // decoded path
    QString queryValue(const QString& key) const;  // decoded value of key in the query
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    quint16 Port() const;
    // http://127.0.0.1:<port> followed by pathAndQuery (which starts with "/").
    QUrl Url(const QString& pathAndQuery = QStringLiteral("/")) const;
    QString Base() const;  // http://127.0.0.1:<port>

    // The reply for requests whose path (without query) is path. Unknown paths get 404.
    void Reply(const QString& path, const CannedReply& reply);
    // A 3xx reply with Location.
    void Redirect(const QString& path, const QByteArray& location, int status = 302);

    const QList<RecordedRequest>& Requests() const { return mRequests; }
    int RequestCount(const QString& path) const;
    void ClearRequests() { mRequests.clear(); }

    // Stops listening (later connections are refused); open connections are closed.
    void Close();

signals:
    void requestArrived();
    void replySent();  // the whole reply was written and the connection closed

private:
    void onNewConnection();
    void onData(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);

    QTcpServer mServer;
    QHash<QString, CannedReply> mReplies;
    QList<RecordedRequest> mRequests;
    QHash<QTcpSocket*, QByteArray> mPending;
};

}  // namespace kelvaronde::test
