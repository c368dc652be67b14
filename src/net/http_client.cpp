/*
 * Runs one request at a time through a QNetworkAccessManager whose own redirects are off. start
 * resets the state, takes the credentials out of the address, checks it and, for a download, opens
 * the QSaveFile; sendHop then sends one request per hop. The reply's metaDataChanged, readyRead
 * and finished handlers all go through takeHeaders, which reads the status once per hop and
 * follows a redirect with a new hop, fails, or marks the hop final; only a final hop's body is
 * counted, capped and stored. Every outcome ends in finishOk or fail, which stop the request and
 * then report it. mGeneration, raised by each cancel, lets code that runs after a callback tell
 * that the request was replaced.
 */
#include "net/http_client.h"

#include "net/address_policy.h"

#include <QAuthenticator>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSaveFile>

#include <utility>

namespace kelvaronde::net {
namespace {

// Failures of the transport, as opposed to the errors Qt derives from an HTTP status (which
// the client judges from the status itself).
bool IsTransportError(QNetworkReply::NetworkError e) {
    // Values 1 to 199 are Qt's connection and proxy errors; the two protocol errors are added by
    // name.
    const int n = static_cast<int>(e);
    return (n >= 1 && n <= 199) || e == QNetworkReply::ProtocolUnknownError ||
           e == QNetworkReply::ProtocolFailure;
}

// Only five Qt errors have their own code; every other transport error becomes NetError::Other.
NetError TransportCode(QNetworkReply::NetworkError e) {
    switch (e) {
        case QNetworkReply::ConnectionRefusedError: return NetError::ConnectionRefused;
        case QNetworkReply::HostNotFoundError: return NetError::HostNotFound;
        case QNetworkReply::RemoteHostClosedError: return NetError::ConnectionClosed;
        case QNetworkReply::TimeoutError: return NetError::TimedOut;
        case QNetworkReply::SslHandshakeFailedError: return NetError::TlsFailed;
        default: return NetError::Other;
    }
}

// Set on each reply as its read buffer, so at most 256 KiB is read ahead of the client.
constexpr qint64 kReadBufferSize = 256 * 1024;

// Any 3xx counts, but takeHeaders follows it only when a Location is present.
bool IsRedirectStatus(int status) { return status >= 300 && status <= 399; }
bool IsSuccessStatus(int status) { return status >= 200 && status <= 299; }

}  // namespace

// Linear scan: with a repeated header the first value wins.
QByteArray HttpResult::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

HttpClient::HttpClient(QObject* parent) : QObject(parent) {
    // Registered so HttpResult can travel through queued signal connections.
    qRegisterMetaType<kelvaronde::net::HttpResult>();
    mManager = new QNetworkAccessManager(this);
    // Manual, so every hop passes through ResolveRedirect; sendHop sets it again on each request.
    mManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Replies are deleted by dropReply instead.
    mManager->setAutoDeleteReplies(false);
    connect(mManager, &QNetworkAccessManager::authenticationRequired, this,
            &HttpClient::onAuthentication);
    mTimer.setSingleShot(true);
    connect(&mTimer, &QTimer::timeout, this, &HttpClient::onTimeout);
}

// A pending reply is disconnected and its callback dropped, so nothing reaches a destroyed client.
HttpClient::~HttpClient() { cancel(); }

void HttpClient::get(const QUrl& url, Completion done) {
    start(Mode::Memory, url, {}, std::move(done));
}

void HttpClient::head(const QUrl& url, Completion done) {
    start(Mode::Head, url, {}, std::move(done));
}

void HttpClient::download(const QUrl& url, const QString& filePath, Completion done) {
    start(Mode::File, url, filePath, std::move(done));
}

void HttpClient::cancel() {
    // Raising the generation makes a queued refusal and the checks in report and onFinished ignore
    // the old request.
    ++mGeneration;
    stop();
    // stop leaves the callback in place; clearing it here drops it without a call.
    mDone = {};
}

void HttpClient::start(Mode mode, const QUrl& url, const QString& filePath, Completion done) {
    cancel();
    mActive = true;
    mMode = mode;
    mDone = std::move(done);
    mResult = HttpResult{};
    mHops = 0;

    // Nothing of an earlier request is reused: no connection, no cached credentials.
    mManager->clearAccessCache();
    // Credentials leave the address here and never travel in it.
    mUser = url.userName(QUrl::FullyDecoded);
    mPassword = url.password(QUrl::FullyDecoded);
    // Without a user name the host stays empty, and MayOfferCredentials refuses an empty host.
    mCredentialHost = mUser.isEmpty() ? QString() : url.host();
    mCurrent = WithoutCredentials(url);
    mResult.url = mCurrent;

    // The file is opened only for an accepted address, so a refused address never creates one.
    NetError refused = CheckRequestAddress(mCurrent);
    if (refused == NetError::None && mode == Mode::File) {
        mResult.file = filePath;
        mFile = std::make_unique<QSaveFile>(filePath);
        if (!mFile->open(QIODevice::WriteOnly)) {
            mFile.reset();
            refused = NetError::FileError;
        }
    }
    if (refused != NetError::None) {
        // Reported from the event loop, like every other outcome.
        const std::uint64_t generation = mGeneration;
        // Queued, so the callback never runs inside get() or download(); the check in the lambda
        // drops it if the request was cancelled or replaced meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, generation, refused] {
                if (mActive && generation == mGeneration) fail(ToCode(refused));
            },
            Qt::QueuedConnection);
        return;
    }
    sendHop();
}

void HttpClient::sendHop() {
    QNetworkRequest request(mCurrent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Always fetched from the network and never saved to a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    mHeadersTaken = false;
    mFinalHop = false;
    mReceived = 0;
    mTotal = 0;
    // Reset per hop, so each hop offers the credentials at most once.
    mCredentialsOffered = false;

    // Memory and File both use GET; only Head sends HEAD.
    QNetworkReply* reply = mMode == Mode::Head ? mManager->head(request) : mManager->get(request);
    // Qt reads ahead only this far; the client drains it on every readyRead.
    reply->setReadBufferSize(kReadBufferSize);
    mReply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpClient::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &HttpClient::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HttpClient::onFinished);
    // Connection progress counts as activity too.
    connect(reply, &QNetworkReply::encrypted, this, &HttpClient::restartTimer);
    // Started at sending, so a connection that never answers also times out.
    restartTimer();
}

void HttpClient::restartTimer() {
    // A request that has ended no longer restarts the timer.
    if (mActive) mTimer.start(mTimeout);
}

bool HttpClient::takeHeaders() {
    // Later calls in the same hop return the verdict of the first.
    if (mHeadersTaken) return mFinalHop;
    const QVariant statusAttribute = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Nothing is marked, so the next signal of the reply tries again.
    if (!statusAttribute.isValid()) return false;  // no reply head yet
    mHeadersTaken = true;
    restartTimer();

    const int status = statusAttribute.toInt();
    mResult.status = status;
    mResult.url = mCurrent;
    mResult.headers = mReply->rawHeaderPairs();

    const QByteArray location = mReply->rawHeader("Location");
    // A 3xx without a Location is not followed; it is judged as a status below and fails unless
    // any status is accepted.
    if (IsRedirectStatus(status) && !location.trimmed().isEmpty()) {
        // mHops counts redirects already followed: with the limit 5, five are followed and the
        // sixth fails.
        if (mHops >= mMaxRedirects) {
            fail(ToCode(NetError::TooManyRedirects));
            return false;
        }
        QUrl next;
        if (const NetError e = ResolveRedirect(mCurrent, location, &next); e != NetError::None) {
            fail(ToCode(e));
            return false;
        }
        ++mHops;
        // Credentials written into a Location are never used.
        mCurrent = WithoutCredentials(next);
        // The old reply is disconnected before the new hop replaces mReply; returning false tells
        // the caller to stop using the old one.
        dropReply();
        sendHop();
        return false;
    }
    // The status itself is the code, e.g. 404.
    if (!IsSuccessStatus(status) && !mAcceptAnyStatus) {
        fail(status);
        return false;
    }
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) {
        const qint64 announced = length.toLongLong();
        // Checked before any body arrives: 2 MiB announced against a 1 MiB cap fails at once.
        if (announced > mMaxBytes) {
            fail(ToCode(NetError::TooLarge));
            return false;
        }
        // A negative length is treated as unknown, so total stays 0.
        mTotal = announced > 0 ? announced : 0;
    }
    mFinalHop = true;
    return true;
}

void HttpClient::onMetaData() {
    if (!mActive || sender() != mReply) return;
    takeHeaders();
}

void HttpClient::onReadyRead() {
    if (!mActive || sender() != mReply) return;
    readBody();
}

void HttpClient::readBody() {
    if (!takeHeaders()) return;
    // Draining everything keeps Qt's buffer emptied and the read-ahead within kReadBufferSize.
    const QByteArray data = mReply->readAll();
    if (data.isEmpty()) return;
    mReceived += data.size();
    // Counted as well as announced, so a missing or wrong Content-Length is still caught; bytes
    // past the cap are never written or kept.
    if (mReceived > mMaxBytes) {
        fail(ToCode(NetError::TooLarge));
        return;
    }
    if (mMode == Mode::File) {
        if (mFile->write(data) != data.size()) {
            fail(ToCode(NetError::FileError));
            return;
        }
    } else if (mMode == Mode::Memory) {
        // Head mode keeps no body.
        mResult.body.append(data);
    }
    restartTimer();
    // Emitted in every mode, with the piece just read.
    emit receiveProgress(mReceived, mTotal, data);
}

void HttpClient::onFinished() {
    if (!mActive || sender() != mReply) return;
    QNetworkReply* const reply = mReply;
    const QNetworkReply::NetworkError error = reply->error();
    // finished can come before the head was taken, e.g. when the connection failed.
    if (!mHeadersTaken) {
        takeHeaders();
        // takeHeaders may have started a new hop, which changed mReply, or failed, which cleared
        // mActive.
        if (!mActive || mReply != reply) return;  // redirected or failed on the head
        if (!mHeadersTaken) {                     // no reply head came at all
            // Finished without an error but also without a status: counted as a closed connection.
            fail(ToCode(error == QNetworkReply::NoError ? NetError::ConnectionClosed
                                                        : TransportCode(error)));
            return;
        }
    }
    if (!mFinalHop) return;
    // Whatever is still buffered.
    {
        // readBody emits receiveProgress, whose slots may cancel, start another request or delete
        // the client; the pointer and generation detect each case.
        const QPointer<HttpClient> self(this);
        const std::uint64_t generation = mGeneration;
        if (reply->bytesAvailable() > 0) readBody();
        if (!self || generation != mGeneration || !mActive || mReply != reply) return;
    }
    // Errors Qt derives from the status are ignored here, since takeHeaders already judged the
    // status; with any status accepted, a 404 reply finishes as a success.
    if (IsTransportError(error)) {
        fail(ToCode(TransportCode(error)));
        return;
    }
    finishOk();
}

void HttpClient::onTimeout() {
    if (mActive) fail(ToCode(NetError::TimedOut));
}

void HttpClient::onAuthentication(QNetworkReply* reply, QAuthenticator* authenticator) {
    if (!mActive || reply != mReply) return;
    // A second challenge in the same hop leaves the authenticator empty, so Qt does not send the
    // credentials again and ends the reply.
    if (mUser.isEmpty() || mCredentialsOffered) return;
    if (!MayOfferCredentials(mCurrent, mCredentialHost)) return;
    mCredentialsOffered = true;
    authenticator->setUser(mUser);
    authenticator->setPassword(mPassword);
}

void HttpClient::finishOk() {
    // QSaveFile puts the file in place only on commit; a failed commit leaves any older file
    // untouched.
    if (mFile && !mFile->commit()) {
        mFile.reset();
        fail(ToCode(NetError::FileError));
        return;
    }
    mFile.reset();
    // Exchanging leaves mResult fresh before the callback could start another request.
    HttpResult result = std::exchange(mResult, HttpResult{});
    result.error = 0;
    stop();
    report(std::move(result));
}

void HttpClient::fail(int code) {
    HttpResult result = std::exchange(mResult, HttpResult{});
    result.error = code;
    // Status and headers stay, but a failure never carries a partial body.
    result.body.clear();
    // Stopped before reporting, so the callback sees isBusy() false and may start a new request.
    stop();
    report(std::move(result));
}

void HttpClient::stop() {
    mActive = false;
    mTimer.stop();
    dropReply();
    if (mFile) {
        mFile->cancelWriting();
        mFile.reset();
    }
}

void HttpClient::report(HttpResult result) {
    // Moved out, so it runs at most once and a request started from it keeps its own callback.
    const Completion done = std::move(mDone);
    mDone = {};
    const Mode mode = mMode;
    const std::uint64_t generation = mGeneration;
    const QPointer<HttpClient> self(this);
    // False when the callback destroyed the client or started or cancelled a request; the signals
    // are then skipped.
    auto stillOurs = [&] { return self && generation == mGeneration; };

    if (done) {
        done(result);
        if (!stillOurs()) return;
    }
    // One signal per request: failed, downloadComplete for File, or pageReceived for Memory and
    // Head.
    if (!result.ok()) {
        emit failed(result.error);
    } else if (mode == Mode::File) {
        emit downloadComplete(result);
    } else {
        emit pageReceived(result);
    }
}

void HttpClient::dropReply() {
    if (!mReply) return;
    QNetworkReply* reply = mReply;
    mReply = nullptr;
    // Every signal of the old reply is cut, so a late finished or readyRead reaches no handler.
    disconnect(reply, nullptr, this, nullptr);
    // Not aborted: aborting a reply that Qt is failing itself (a refused status, an unanswered
    // challenge) makes it fail twice. Its small read buffer stops the transfer until the
    // delete ends it, so nothing piles up meanwhile (say, while a message box shows).
    reply->deleteLater();
}

}  // namespace kelvaronde::net
