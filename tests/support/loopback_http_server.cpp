/*
 * Serves canned HTTP replies on loopback. A QTcpServer or QSslServer accepts connections, and
 * onNewConnection adopts each socket and buffers its bytes in mPending. onData parses the head
 * once the blank line arrives, records the request and passes it to answer. answer picks the
 * canned reply by decoded path, or 404, and applies the Basic check; send then writes the status,
 * headers and body. Held replies wait as closures in mHeld until ReleaseHeld, and dribbled bodies
 * continue through single-shot timers parented to their socket.
 */
#include "support/loopback_http_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <utility>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kelvaronde::test {
namespace {

// Reason phrases exist only for the statuses listed; any other status gets the word "Status".
QByteArray ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

struct TestIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

QByteArray BioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // BIO_get_mem_data only points into the BIO's buffer; the QByteArray copies it, so the result
    // outlives the BIO freed afterwards.
    return QByteArray(data, static_cast<qsizetype>(size));
}

// A new key and a self-signed certificate named commonName for 127.0.0.1 and localhost (its
// alternative names), valid from an hour ago for a day.
TestIdentity MakeIdentity(const char* commonName) {
    TestIdentity id;
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* x509 = X509_new();
    // X509_set_version counts from zero, so 2 means X.509 version 3, which the extensions below
    // require.
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // Starting an hour in the past lets a clock that runs slightly behind still accept the
    // certificate as valid.
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
    X509_set_pubkey(x509, key);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Issuer equals subject, which makes the certificate self-signed. Together with CA:TRUE it can
    // serve as its own trust anchor.
    X509_set_issuer_name(x509, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // This certificate is both issuer and subject, so extensions that refer to either one resolve
    // to it.
    X509V3_set_ctx(&ctx, x509, x509, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x509, ext, -1);
        // X509_add_ext stores a copy, so the extension made here is freed at once.
        X509_EXTENSION_free(ext);
    }
    // Signing comes last; a field or extension changed after it would not be covered by the
    // signature.
    X509_sign(x509, key, EVP_sha256());
    BIO* certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, x509);
    BIO* keyBio = BIO_new(BIO_s_mem());
    // The key is written without a cipher or password, so QSslKey reads it with no pass phrase.
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    id.certificate = QSslCertificate(BioText(certBio), QSsl::Pem);
    id.key = QSslKey(BioText(keyBio), QSsl::Rsa, QSsl::Pem);
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(x509);
    EVP_PKEY_free(key);
    return id;
}

// The identity of the test's HTTPS servers, made once per test process.
const TestIdentity& Identity() {
    // A function-local static is built once, on first use, so the costly RSA key is generated at
    // most once per process.
    static const TestIdentity identity = MakeIdentity("127.0.0.1");
    return identity;
}

// Another identity for the same names, which no test trusts through TrustTestCertificate.
const TestIdentity& StrangerIdentity() {
    // This identity has a different key but the same alternative names, so it matches the host yet
    // fails verification against TestCertificate.
    static const TestIdentity identity = MakeIdentity("Kelvaronde test stranger");
    return identity;
}

}  // namespace

QSslCertificate TestCertificate() { return Identity().certificate; }
QSslCertificate StrangerCertificate() { return StrangerIdentity().certificate; }

TrustTestCertificate::TrustTestCertificate() : mPrevious(QSslConfiguration::defaultConfiguration()) {
    QSslConfiguration trusting = mPrevious;
    // The test certificate only: nothing of the machine's store (setCaCertificates also ends
    // the loading of system certificates on demand), so no change there can touch the tests.
    trusting.setCaCertificates({TestCertificate()});
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TrustTestCertificate::~TrustTestCertificate() { QSslConfiguration::setDefaultConfiguration(mPrevious); }

QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QString RecordedRequest::path() const {
    return QUrl::fromEncoded("http://h" + target).path(QUrl::FullyDecoded);
}

QString RecordedRequest::queryValue(const QString& key) const {
    const int q = target.indexOf('?');
    if (q < 0) return {};
    // Split on "&" and "=" by hand so that "+" and every escape are judged here, as a
    // server would: "+" is a blank, %XX a byte of UTF-8.
    for (const QByteArray& pair : target.mid(q + 1).split('&')) {
        const int eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        if (QString::fromUtf8(QByteArray::fromPercentEncoding(name)) != key) continue;
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        value.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme, QObject* parent)
    : LoopbackHttpServer(scheme, Certificate::Test, parent) {}

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme, Certificate certificate, QObject* parent)
    : QObject(parent), mScheme(scheme) {
    if (scheme == Scheme::Https) {
        auto server = std::make_unique<QSslServer>();
        // Certificate::Stranger serves a certificate the TrustTestCertificate guard does not
        // trust, for refusal tests.
        const TestIdentity& identity = certificate == Certificate::Test ? Identity() : StrangerIdentity();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(identity.certificate);
        config.setPrivateKey(identity.key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients bring no certificate
        server->setSslConfiguration(config);
        mServer = std::move(server);
    } else {
        mServer = std::make_unique<QTcpServer>();
    }
    // A TLS connection is handed over once its handshake is done.
    connect(mServer.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, which Port reads back; if listening fails, Port
    // gives 0.
    mServer->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer() { Close(); }

quint16 LoopbackHttpServer::Port() const { return mServer->serverPort(); }

QString LoopbackHttpServer::Base() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(mScheme == Scheme::Https ? "https" : "http").arg(Port());
}

QUrl LoopbackHttpServer::Url(const QString& pathAndQuery) const {
    return QUrl(Base() + pathAndQuery);
}

void LoopbackHttpServer::Reply(const QString& path, const CannedReply& reply) {
    // A second reply for the same path replaces the first.
    mReplies.insert(path, reply);
}

void LoopbackHttpServer::Redirect(const QString& path, const QByteArray& location, int status) {
    CannedReply reply;
    reply.status = status;
    reply.headers = {{"Location", location}};
    reply.body = "moved";
    Reply(path, reply);
}

int LoopbackHttpServer::RequestCount(const QString& path) const {
    int n = 0;
    // Requests are counted by decoded path without the query, so "/geo?x=1" and "/geo?x=2" both
    // count for "/geo".
    for (const RecordedRequest& r : mRequests)
        if (r.path() == path) ++n;
    return n;
}

void LoopbackHttpServer::Close() {
    mServer->close();
    // The keys are copied first, because abort may emit disconnected, and that handler removes
    // entries from mPending.
    const auto sockets = mPending.keys();
    for (QTcpSocket* s : sockets) {
        s->abort();
        s->deleteLater();
    }
    mPending.clear();
}

void LoopbackHttpServer::onNewConnection() {
    while (QTcpSocket* socket = mServer->nextPendingConnection()) {
        socket->setParent(this);
        // An empty buffer entry marks a socket still waiting for its request head; only sockets in
        // mPending are read.
        mPending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            mPending.remove(socket);
            socket->deleteLater();
        });
        // Bytes already buffered at hand-over are handled now instead of waiting for the next
        // readyRead.
        if (socket->bytesAvailable() > 0) onData(socket);
    }
}

void LoopbackHttpServer::onData(QTcpSocket* socket) {
    auto it = mPending.find(socket);
    // Once its head is complete, a socket has left mPending, so any later bytes (a body, a second
    // request) are ignored.
    if (it == mPending.end()) return;
    it->append(socket->readAll());
    // For "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", end marks the blank line. Splitting the part
    // before it on '\n' and trimming each line drops the '\r'.
    const int end = it->indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> lines = it->left(end).split('\n');
    it->clear();
    mPending.remove(socket);  // one request per connection

    RecordedRequest request;
    // "GET /geo?x=1 HTTP/1.1" gives method GET and target /geo?x=1; a missing part becomes an
    // empty array.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0) request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    mRequests.append(request);
    // The signal fires before answer writes anything, so a slot already finds the request
    // recorded.
    emit requestArrived();
    answer(socket, request);
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const RecordedRequest& request) {
    const QString path = request.path();
    CannedReply reply;
    if (auto found = mReplies.find(path); found != mReplies.end()) {
        reply = *found;
    } else {
        reply.status = 404;
        reply.body = "not found";
    }
    // The header must match exactly: "Basic " followed by the base64 of user:password, so "u:p"
    // needs "Basic dTpw". A mismatch replaces the whole canned reply, including its hold and close
    // settings, with the challenge.
    if (!reply.basicAuth.isEmpty() && request.header("Authorization") != "Basic " + reply.basicAuth.toBase64()) {
        CannedReply challenge;
        challenge.status = 401;
        challenge.headers = {{"WWW-Authenticate", "Basic realm=\"test\""}};
        challenge.body = "who are you";
        reply = challenge;
    }
    // A HEAD reply keeps its headers and a Content-Length for the full body, but sends no body
    // bytes.
    const bool head = request.method == "HEAD";
    send(socket, reply, head);
}

void LoopbackHttpServer::send(QTcpSocket* socket, CannedReply reply, bool head) {
    if (reply.closeWithoutReply) {
        socket->disconnectFromHost();
        return;
    }
    const QPointer<QTcpSocket> guard(socket);
    // A wholly held reply is parked with hold cleared, so that ReleaseHeld's call writes it
    // instead of parking it again. The QPointer skips sockets that have since gone.
    if (reply.hold && reply.holdAfter < 0) {
        reply.hold = false;
        mHeld.append([this, guard, reply, head] {
            if (guard) send(guard, reply, head);
        });
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + ReasonOf(reply.status) + "\r\n";
    for (const auto& [key, value] : reply.headers) out += key + ": " + value + "\r\n";
    // Without Content-Length, a client can only find the end of the body by the close.
    if (reply.announceLength) out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    socket->write(out);
    const QByteArray body = head ? QByteArray() : reply.body;
    if (reply.hold) {
        // With a 10-byte body and holdAfter 4, four bytes go now and six after ReleaseHeld. A
        // holdAfter past the end sends everything now and leaves an empty rest.
        socket->write(body.left(reply.holdAfter));
        socket->flush();
        // The rest keeps the reply's chunk settings, so it can still dribble once released.
        mHeld.append([this, guard, rest = body.mid(reply.holdAfter), reply] {
            if (guard) sendBody(guard, rest, reply.chunkSize, reply.chunkDelayMs);
        });
        return;
    }
    sendBody(socket, body, reply.chunkSize, reply.chunkDelayMs);
}

void LoopbackHttpServer::sendBody(QTcpSocket* socket, const QByteArray& body, int chunkSize, int chunkDelayMs) {
    const QPointer<QTcpSocket> guard(socket);
    auto finish = [this, guard] {
        if (!guard) return;
        guard->flush();
        guard->disconnectFromHost();
        emit replySent();
    };
    // An empty body or a chunkSize of 0 is written in one go, after which the connection closes
    // and replySent fires.
    if (body.isEmpty() || chunkSize <= 0) {
        socket->write(body);
        finish();
        return;
    }
    // Dribble the body out piece by piece. The step holds itself only weakly: the pending
    // timer (a child of the socket) holds it, so it goes with the socket whenever that goes.
    auto offset = std::make_shared<qsizetype>(0);
    auto step = std::make_shared<std::function<void()>>();
    *step = [guard, body, chunkSize, chunkDelayMs, offset, weakStep = std::weak_ptr(step), finish] {
        if (!guard) return;
        // A 300-byte body under Trickle gets chunkSize 2: 150 pieces, and 149 timers between them.
        const QByteArray piece = body.mid(*offset, chunkSize);
        guard->write(piece);
        guard->flush();
        *offset += piece.size();
        if (*offset >= body.size()) {
            finish();
            return;
        }
        // The lock is taken when the timer is set, so each pending timer keeps the step alive for
        // exactly one more piece.
        QTimer::singleShot(chunkDelayMs, guard.data(), [next = weakStep.lock()] { (*next)(); });
    };
    (*step)();
}

void LoopbackHttpServer::ReleaseHeld() {
    // The exchange empties mHeld before anything runs, so replies parked during these calls wait
    // for the next ReleaseHeld.
    const QList<std::function<void()>> held = std::exchange(mHeld, {});
    for (const auto& resume : held) resume();
}

}  // namespace kelvaronde::test
