// The HTTP client against the loopback server: replies, failures, caps, time-out, the redirect
// walk, credentials, cancellation, and downloads into a file.

#include "net/address_policy.h"
#include "net/http_client.h"
#include "support/event_wait.h"
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace kelvaronde::net {
namespace {

using test::CannedReply;
using test::LoopbackHttpServer;
using test::WaitUntil;

HttpResult Failed() {
    HttpResult r;
    r.error = -1;
    return r;
}

struct Fetch {
    std::optional<HttpResult> result;
    int calls = 0;
    HttpClient::Completion Done() {
        return [this](const HttpResult& r) {
            result = r;
            ++calls;
        };
    }
    bool Wait() { return WaitUntil([this] { return result.has_value(); }); }
};

class HttpClientTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    HttpClient client;
    Fetch fetch;

    HttpResult Get(const QUrl& url) {
        fetch = {};
        client.get(url, fetch.Done());
        EXPECT_TRUE(fetch.Wait()) << "no result for " << url.toString().toStdString();
        return fetch.result.value_or(Failed());
    }
};

TEST_F(HttpClientTest, GoodReplyGivesBodyStatusHeadersAndProgress) {
    server.Reply("/geo", CannedReply::Body("<r>1</r>").Header("X-Test", "yes"));
    QSignalSpy pages(&client, &HttpClient::pageReceived);
    QSignalSpy progress(&client, &HttpClient::receiveProgress);
    const HttpResult r = Get(server.Url("/geo?a=1"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<r>1</r>");
    EXPECT_EQ(r.header("x-test"), "yes");
    EXPECT_EQ(r.url, server.Url("/geo?a=1"));
    ASSERT_EQ(pages.count(), 1);
    ASSERT_GE(progress.count(), 1);
    EXPECT_EQ(progress.last().at(0).toLongLong(), 8);
    EXPECT_EQ(progress.last().at(1).toLongLong(), 8) << "announced length is the total";
    EXPECT_FALSE(client.isBusy());
}

TEST_F(HttpClientTest, UnannouncedLengthReportsTotalZero) {
    server.Reply("/geo", CannedReply::Body("abcdef").NoLength());
    QSignalSpy progress(&client, &HttpClient::receiveProgress);
    const HttpResult r = Get(server.Url("/geo"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.body, "abcdef");
    ASSERT_GE(progress.count(), 1);
    for (const auto& args : progress) EXPECT_EQ(args.at(1).toLongLong(), 0);
}

TEST_F(HttpClientTest, StatusOutside2xxFailsWithTheStatusUnlessAsked) {
    for (int status : {404, 500, 401, 304}) {
        server.Reply("/s", CannedReply::Body("nope", status));
        QSignalSpy failed(&client, &HttpClient::failed);
        QSignalSpy pages(&client, &HttpClient::pageReceived);
        const HttpResult r = Get(server.Url("/s"));
        EXPECT_EQ(r.error, status) << status;
        EXPECT_TRUE(r.body.isEmpty()) << status;
        EXPECT_EQ(failed.count(), 1) << status;
        if (!failed.isEmpty()) {
            EXPECT_EQ(failed.first().at(0).toInt(), status);
        }
        EXPECT_EQ(pages.count(), 0) << status;
    }
    for (int status : {500, 403, 404}) {  // without a body
        server.Reply("/s", CannedReply::Status(status));
        EXPECT_EQ(Get(server.Url("/s")).error, status) << status;
    }
    client.setAcceptAnyStatus(true);
    server.Reply("/s", CannedReply::Body("none here", 404));
    const HttpResult r = Get(server.Url("/s"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "none here");
}

TEST_F(HttpClientTest, OverSizeBodyFailsAnnouncedOrNot) {
    client.setMaxBytes(1000);
    const QByteArray big(1001, 'x');
    server.Reply("/announced", CannedReply::Body(big));
    server.Reply("/counted", CannedReply::Body(big).NoLength().Dribble(100, 0));
    server.Reply("/exact", CannedReply::Body(QByteArray(1000, 'y')));
    EXPECT_EQ(Get(server.Url("/announced")).error, ToCode(NetError::TooLarge));
    EXPECT_EQ(Get(server.Url("/counted")).error, ToCode(NetError::TooLarge));
    const HttpResult exact = Get(server.Url("/exact"));
    EXPECT_TRUE(exact.ok());
    EXPECT_EQ(exact.body.size(), 1000);
}

TEST_F(HttpClientTest, LookupCapIsOneMebibyteByDefault) {
    EXPECT_EQ(client.maxBytes(), 1 << 20);
    server.Reply("/big", CannedReply::Body(QByteArray((1 << 20) + 1, 'z')));
    EXPECT_EQ(Get(server.Url("/big")).error, ToCode(NetError::TooLarge));
}

TEST_F(HttpClientTest, TransportFailures) {
    server.Reply("/close", CannedReply::CloseWithoutReply());
    EXPECT_EQ(Get(server.Url("/close")).error, ToCode(NetError::ConnectionClosed));

    client.setInactivityTimeout(test::kShortTimeOut);
    server.Reply("/hold", CannedReply::Hold());
    EXPECT_EQ(Get(server.Url("/hold")).error, ToCode(NetError::TimedOut));
    client.setInactivityTimeout(test::kNoTimeOut);

    const QUrl gone = server.Url("/x");
    server.Close();
    EXPECT_EQ(Get(gone).error, ToCode(NetError::ConnectionRefused));
}

TEST_F(HttpClientTest, ABodyThatDribblesInKeepsTheInactivityTimerAlive) {
    // The time-out is an inactivity limit: the body takes one and a half time-outs in all, but
    // every piece comes within a hundredth of one, so it arrives whole.
    client.setInactivityTimeout(test::kTrickleTimeOut);
    const QByteArray body = QByteArray("0123456789abcdefghij").repeated(30);
    server.Reply("/slow", CannedReply::Body(body).Trickle());
    QSignalSpy progress(&client, &HttpClient::receiveProgress);
    const HttpResult r = Get(server.Url("/slow"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, body);
    EXPECT_GE(progress.count(), 10);

    // A body that stops coming ends the request; the server sends the rest only after the
    // client has let go of it, and nothing more is reported.
    client.setInactivityTimeout(test::kShortTimeOut);
    server.Reply("/stalling", CannedReply::Body(body).HoldAfter(40));
    EXPECT_EQ(Get(server.Url("/stalling")).error, ToCode(NetError::TimedOut));
    server.ReleaseHeld();
    test::RunEventsFor(200);
    EXPECT_EQ(fetch.calls, 1);
}

TEST_F(HttpClientTest, RefusedAddressesSendNothingAndFailLater) {
    for (const char* address : {"http://example.invalid/x", "ftp://127.0.0.1/x", "127.0.0.1/x",
                                "https:///nohost", ""}) {
        fetch = {};
        client.get(QUrl(QString::fromLatin1(address)), fetch.Done());
        EXPECT_FALSE(fetch.result.has_value()) << "reported inside the call: " << address;
        ASSERT_TRUE(fetch.Wait()) << address;
        EXPECT_EQ(fetch.result->error, ToCode(NetError::AddressRefused)) << address;
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(HttpClientTest, RedirectWalk) {
    server.Reply("/end", CannedReply::Body("arrived"));
    server.Reply("/dir/end", CannedReply::Body("relative arrived"));
    server.Redirect("/rel", "/end");
    server.Redirect("/dir/relpath", "end", 301);
    server.Redirect("/abs", server.Url("/end").toEncoded(), 307);
    server.Redirect("/c1", "/c2");
    server.Redirect("/c2", "/c3", 303);
    server.Redirect("/c3", "/c4", 308);
    server.Redirect("/c4", "/c5");
    server.Redirect("/c5", "/end");  // five hops from /c1
    server.Redirect("/d0", "/c1");   // six hops from /d0
    server.Reply("/ok-with-location", CannedReply::Body("stay").Header("Location", "/end"));
    server.Reply("/3xx-no-location", CannedReply::Body("?", 302));
    server.Redirect("/to-outside", "http://example.invalid/end");
    server.Redirect("/to-ftp", "ftp://127.0.0.1/end");
    server.Redirect("/loop", "/loop");

    struct Case {
        const char* path;
        int error;
        QByteArray body;
        const char* finalPath;
    };
    const Case cases[] = {
        {"/rel", 0, "arrived", "/end"},
        {"/dir/relpath", 0, "relative arrived", "/dir/end"},
        {"/abs", 0, "arrived", "/end"},
        {"/c1", 0, "arrived", "/end"},
        {"/d0", ToCode(NetError::TooManyRedirects), {}, nullptr},
        {"/loop", ToCode(NetError::TooManyRedirects), {}, nullptr},
        {"/ok-with-location", 0, "stay", "/ok-with-location"},
        {"/3xx-no-location", 302, {}, nullptr},
        {"/to-outside", ToCode(NetError::RedirectRefused), {}, nullptr},
        {"/to-ftp", ToCode(NetError::RedirectRefused), {}, nullptr},
    };
    for (const Case& c : cases) {
        server.ClearRequests();
        const HttpResult r = Get(server.Url(QString::fromLatin1(c.path)));
        EXPECT_EQ(r.error, c.error) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        if (c.finalPath) {
            EXPECT_EQ(r.url.path(), QString::fromLatin1(c.finalPath)) << c.path;
        }
    }
    server.ClearRequests();
    Get(server.Url("/d0"));
    EXPECT_EQ(server.Requests().size(), 6) << "the hop beyond the limit is never requested";
}

TEST_F(HttpClientTest, HeadWalksRedirectsToTheFinalAddress) {
    server.Reply("/end", CannedReply::Body("not sent for HEAD"));
    server.Redirect("/a", "/b");
    server.Redirect("/b", "/end");
    fetch = {};
    client.head(server.Url("/a"), fetch.Done());
    ASSERT_TRUE(fetch.Wait());
    EXPECT_TRUE(fetch.result->ok());
    EXPECT_EQ(fetch.result->url, server.Url("/end"));
    EXPECT_TRUE(fetch.result->body.isEmpty());
    for (const auto& request : server.Requests()) EXPECT_EQ(request.method, "HEAD");
}

TEST_F(HttpClientTest, CredentialsAreNeverSentOverPlainHttpNorShown) {
    server.Reply("/auth", CannedReply::Status(401).Header("WWW-Authenticate", "Basic realm=\"r\""));
    QUrl url = server.Url("/auth");
    url.setUserName("user");
    url.setPassword("p@ss:word");
    const HttpResult r = Get(url);
    EXPECT_EQ(r.error, 401);
    EXPECT_TRUE(r.url.userInfo().isEmpty());
    ASSERT_FALSE(server.Requests().isEmpty());
    for (const auto& request : server.Requests()) {
        EXPECT_TRUE(request.header("Authorization").isEmpty());
        EXPECT_FALSE(request.target.contains("user"));
        EXPECT_FALSE(request.target.contains("word"));
    }
}

TEST_F(HttpClientTest, ALaterRequestOvertakesTheEarlierOne) {
    server.Reply("/first", CannedReply::Body("first").Held());
    server.Reply("/second", CannedReply::Body("second"));
    Fetch first, second;
    QSignalSpy pages(&client, &HttpClient::pageReceived);
    client.get(server.Url("/first"), first.Done());
    ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/first") == 1; }));
    client.get(server.Url("/second"), second.Done());
    ASSERT_TRUE(second.Wait());
    EXPECT_EQ(second.result->body, "second");
    server.ReleaseHeld();  // the first reply comes after all
    test::RunEventsFor(200);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(pages.count(), 1);
}

TEST_F(HttpClientTest, CancelAndDestructionReportNothing) {
    server.Reply("/late", CannedReply::Body("late").Held());
    QSignalSpy sent(&server, &LoopbackHttpServer::replySent);
    Fetch cancelled;
    client.get(server.Url("/late"), cancelled.Done());
    client.cancel();
    EXPECT_FALSE(client.isBusy());

    Fetch orphaned;
    auto owner = std::make_unique<QObject>();
    auto* child = new HttpClient(owner.get());
    child->get(server.Url("/late"), orphaned.Done());
    ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/late") >= 1; }));
    owner.reset();  // the window closes while the reply is on its way
    server.ReleaseHeld();
    test::RunEventsFor(200);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(orphaned.calls, 0);
}

TEST_F(HttpClientTest, ARequestStartedFromTheCompletionRuns) {
    server.Reply("/a", CannedReply::Body("a"));
    server.Reply("/b", CannedReply::Body("b"));
    Fetch second;
    client.get(server.Url("/a"), [&](const HttpResult&) { client.get(server.Url("/b"), second.Done()); });
    ASSERT_TRUE(second.Wait());
    EXPECT_EQ(second.result->body, "b");
}

// TLS against the loopback HTTPS server: certificates are checked, and credentials written in
// an address are offered over TLS to their own host only.
class HttpsTest : public HttpClientTest {
protected:
    LoopbackHttpServer tls{LoopbackHttpServer::Scheme::Https};

    QUrl WithCredentials(QUrl url) {
        url.setUserName("user");
        url.setPassword("p@ss:word");
        return url;
    }
    static bool SawAuthorization(const LoopbackHttpServer& s) {
        for (const auto& request : s.Requests())
            if (!request.header("Authorization").isEmpty()) return true;
        return false;
    }
};

TEST_F(HttpsTest, AnUntrustedCertificateIsRefused) {
    ASSERT_TRUE(QSslSocket::supportsSsl());
    tls.Reply("/x", CannedReply::Body("secret"));
    EXPECT_EQ(Get(tls.Url("/x")).error, ToCode(NetError::TlsFailed));
    EXPECT_TRUE(tls.Requests().isEmpty());
}

TEST_F(HttpsTest, TheTestTrustsItsOwnCertificateOnly) {
    // A certificate that the machine trusts, here through the default configuration the
    // process started with; the guard must not let it through.
    const QSslConfiguration machine = QSslConfiguration::defaultConfiguration();
    QSslConfiguration withStranger = machine;
    withStranger.addCaCertificate(test::StrangerCertificate());
    QSslConfiguration::setDefaultConfiguration(withStranger);
    LoopbackHttpServer stranger{LoopbackHttpServer::Scheme::Https, LoopbackHttpServer::Certificate::Stranger};
    stranger.Reply("/x", CannedReply::Body("stranger"));
    tls.Reply("/x", CannedReply::Body("ours"));
    EXPECT_EQ(Get(stranger.Url("/x")).body, "stranger");
    {
        test::TrustTestCertificate trust;
        EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(),
                  QList<QSslCertificate>{test::TestCertificate()});
        EXPECT_EQ(Get(stranger.Url("/x")).error, ToCode(NetError::TlsFailed));
        EXPECT_EQ(Get(tls.Url("/x")).body, "ours");
    }
    // The guard gives back what it found.
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(), withStranger.caCertificates());
    QSslConfiguration::setDefaultConfiguration(machine);
    EXPECT_EQ(Get(stranger.Url("/x")).error, ToCode(NetError::TlsFailed));
}

TEST_F(HttpsTest, CredentialsGoOverTlsToTheirHostOnly) {
    test::TrustTestCertificate trust;
    tls.Reply("/plain", CannedReply::Body("hello"));
    tls.Reply("/auth", CannedReply::Body("welcome").RequireBasicAuth("user:p@ss:word"));
    EXPECT_EQ(Get(tls.Url("/plain")).body, "hello");

    const HttpResult r = Get(WithCredentials(tls.Url("/auth")));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "welcome");
    EXPECT_TRUE(r.url.userInfo().isEmpty());
    for (const auto& request : tls.Requests()) EXPECT_FALSE(request.target.contains("user"));

    // A later request without credentials carries none, though Qt would have cached them.
    tls.ClearRequests();
    EXPECT_EQ(Get(tls.Url("/auth")).error, 401);
    EXPECT_FALSE(SawAuthorization(tls));

    // A redirect to another host name (the same server as "localhost") gets no credentials.
    tls.ClearRequests();
    tls.Redirect("/elsewhere", "https://localhost:" + QByteArray::number(tls.Port()) + "/auth");
    EXPECT_EQ(Get(WithCredentials(tls.Url("/elsewhere"))).error, 401);
    EXPECT_EQ(tls.RequestCount("/auth"), 1);
    EXPECT_FALSE(SawAuthorization(tls));
}

TEST_F(HttpsTest, NeverFromHttpsToHttp) {
    test::TrustTestCertificate trust;
    server.Reply("/end", CannedReply::Body("plain"));
    tls.Redirect("/down", server.Url("/end").toEncoded());
    EXPECT_EQ(Get(tls.Url("/down")).error, ToCode(NetError::RedirectRefused));
    EXPECT_TRUE(server.Requests().isEmpty());
    // Up is fine.
    tls.Reply("/end", CannedReply::Body("secure"));
    server.Redirect("/up", tls.Url("/end").toEncoded());
    EXPECT_EQ(Get(server.Url("/up")).body, "secure");
}

class DownloadTest : public HttpClientTest {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    HttpResult Download(const QUrl& url, const QString& file) {
        fetch = {};
        client.download(url, file, fetch.Done());
        EXPECT_TRUE(fetch.Wait());
        return fetch.result.value_or(Failed());
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(DownloadTest, StreamsTheBodyIntoTheFileWithProgress) {
    QByteArray body;
    for (int i = 0; i < 5000; ++i) body.append(static_cast<char>(i * 7));
    server.Redirect("/get", "/archive.zip");
    server.Reply("/archive.zip", CannedReply::Body(body).Dribble(1000, 5));
    client.setMaxBytes(kDownloadCap);
    QSignalSpy complete(&client, &HttpClient::downloadComplete);
    QSignalSpy progress(&client, &HttpClient::receiveProgress);
    const HttpResult r = Download(server.Url("/get"), Path("a.zip"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.file, Path("a.zip"));
    EXPECT_EQ(Read(Path("a.zip")), body);
    EXPECT_EQ(complete.count(), 1);
    ASSERT_GE(progress.count(), 2);
    EXPECT_EQ(progress.last().at(0).toLongLong(), 5000);
    EXPECT_EQ(progress.last().at(1).toLongLong(), 5000);
}

TEST_F(DownloadTest, AFailedDownloadLeavesNoFileAndKeepsAnOlderOne) {
    client.setMaxBytes(100);
    server.Reply("/big", CannedReply::Body(QByteArray(101, 'b')));
    server.Reply("/missing", CannedReply::Status(404));
    EXPECT_EQ(Download(server.Url("/big"), Path("new.zip")).error, ToCode(NetError::TooLarge));
    EXPECT_FALSE(QFile::exists(Path("new.zip")));

    {
        QFile old(Path("old.zip"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
    }
    EXPECT_EQ(Download(server.Url("/missing"), Path("old.zip")).error, 404);
    EXPECT_EQ(Read(Path("old.zip")), "older");

    EXPECT_EQ(Download(server.Url("/missing"), dir.filePath("no/such/folder/x.zip")).error,
              ToCode(NetError::FileError));
}

// The rules of addresses, redirects and credentials, including the TLS cases the loopback
// server cannot serve.
// Loopback means this computer without a name lookup: a name with a trailing dot goes to DNS.
TEST(AddressPolicy, LoopbackHosts) {
    const std::pair<const char*, bool> cases[] = {
        {"localhost", true},     {"LOCALHOST", true},   {"127.0.0.1", true},        {"127.8.9.10", true},
        {"::1", true},           {"[::1]", true},       {"localhost.", false},      {"LocalHost.", false},
        {"127.0.0.1.", false},   {"[::1].", false},     {"localhost..", false},     {"10.0.0.1", false},
        {"example.com", false},  {"localhost.example.com", false},                  {"", false},
    };
    for (const auto& [host, loopback] : cases)
        EXPECT_EQ(IsLoopbackHost(QString::fromLatin1(host)), loopback) << host;
}

TEST(AddressPolicy, RequestAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://maps.example.com/x", true}, {"HTTPS://maps.example.com/x", true},
        {"http://127.0.0.1:8080/x", true},    {"http://[::1]/x", true},
        {"http://localhost:8080/x", true},    {"http://localhost.:8080/x", false},
        {"http://127.0.0.1.:8080/x", false},  {"https://localhost.:8080/x", true},
        {"http://maps.example.com/x", false}, {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},        {"maps.example.com/x", false},
        {"https://", false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(CheckRequestAddress(QUrl(QString::fromLatin1(address))) == NetError::None,
                  allowed)
            << address;
}

TEST(AddressPolicy, Redirects) {
    struct Case {
        const char* from;
        const char* location;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"https://a.example/x/y?q=1", "/z", "https://a.example/z"},
        {"https://a.example/x/y", "z", "https://a.example/x/z"},
        {"https://a.example/x", "//b.example/p", "https://b.example/p"},
        {"https://a.example/x", "https://b.example/p", "https://b.example/p"},
        {"https://a.example/x", "  https://b.example/p  ", "https://b.example/p"},
        {"https://a.example/x", "http://a.example/p", nullptr},
        {"https://a.example/x", "http://127.0.0.1/p", nullptr},
        {"http://127.0.0.1/x", "http://127.0.0.1:81/p", "http://127.0.0.1:81/p"},
        {"http://127.0.0.1/x", "https://a.example/p", "https://a.example/p"},
        {"http://127.0.0.1/x", "http://a.example/p", nullptr},
        {"https://a.example/x", "ftp://a.example/p", nullptr},
        {"https://a.example/x", "javascript:alert(1)", nullptr},
        {"https://a.example/x", "", nullptr},
        {"https://a.example/x", "http://[bad", nullptr},
    };
    for (const Case& c : cases) {
        QUrl next;
        const NetError e = ResolveRedirect(QUrl(QString::fromLatin1(c.from)), QByteArray(c.location), &next);
        if (c.expected) {
            EXPECT_EQ(e, NetError::None) << c.from << " -> " << c.location;
            EXPECT_EQ(next, QUrl(QString::fromLatin1(c.expected))) << c.from << " -> " << c.location;
        } else {
            EXPECT_EQ(e, NetError::RedirectRefused) << c.from << " -> " << c.location;
        }
    }
}

TEST(AddressPolicy, CredentialsOnlyOverTlsToTheirHost) {
    EXPECT_TRUE(MayOfferCredentials(QUrl("https://updates.example/p"), "updates.example"));
    EXPECT_TRUE(MayOfferCredentials(QUrl("https://UPDATES.example/q"), "updates.example"));
    EXPECT_FALSE(MayOfferCredentials(QUrl("https://other.example/p"), "updates.example"));
    EXPECT_FALSE(MayOfferCredentials(QUrl("http://updates.example/p"), "updates.example"));
    EXPECT_FALSE(MayOfferCredentials(QUrl("http://127.0.0.1/p"), "127.0.0.1"));
    EXPECT_FALSE(MayOfferCredentials(QUrl("https://updates.example/p"), ""));
    const QUrl stripped = WithoutCredentials(QUrl("https://u:p%40w@updates.example/p?x=1"));
    EXPECT_EQ(stripped, QUrl("https://updates.example/p?x=1"));
}

}  // namespace
}  // namespace kelvaronde::net
