// The place look-up against a loopback geocoding service: the request address, the reply
// read into the coordinate pop-ups, and every failure.

#include "prefs/place_lookup.h"

#include "lookup_fixture.h"

#include <gtest/gtest.h>

#include <QObject>

namespace kelvaronde::prefs {
namespace {

using test::CannedReply;
using test::GeocodeReply;
using test::kGeocodePath;

class PlaceLookupTest : public ::testing::Test {
protected:
    test::LoopbackHttpServer server;
    QObject context;
    test::SocketOutcome socket;

    // Sends place through a fresh look-up of kind and returns what the socket reported.
    void Look(PlaceLookup& lookup, const QString& place) {
        socket.Reset();
        const PlaceStart start = lookup.Start(place, test::LoopbackConfig(server));
        ASSERT_TRUE(start.sent) << start.message.toStdString();
        ASSERT_TRUE(socket.Wait());
    }
};

TEST_F(PlaceLookupTest, RequestAddressEncodesThePlaceAsAQueryValue) {
    server.Reply(kGeocodePath, CannedReply::Body(GeocodeReply("1", "1")));
    const char* places[] = {"Port Elizabeth, South Africa", "Rock & Roll #1 + 2", "São Paulo",
                            "Zürich=Stadt?x", "Saint-Étienne/Loire", "Ōsaka 大阪"};
    for (PlaceKind kind : {PlaceKind::Own, PlaceKind::Birth}) {
        PlaceLookup lookup(kind);
        socket.Watch(lookup.Socket(), &context);
        for (const char* place : places) {
            server.ClearRequests();
            Look(lookup, QStringLiteral("  ") + QString::fromUtf8(place) + QStringLiteral(" \t"));
            ASSERT_EQ(server.Requests().size(), 1);
            const test::RecordedRequest& r = server.Requests().first();
            EXPECT_EQ(r.path(), QString::fromLatin1(kGeocodePath));
            EXPECT_EQ(r.queryValue("address"), QString::fromUtf8(place)) << place;
            EXPECT_EQ(r.queryValue("key"), QString::fromLatin1(test::kTestKey));
            EXPECT_EQ(r.queryValue("sensor"), "false");
            const QByteArray query = r.target.mid(r.target.indexOf('?') + 1);
            EXPECT_EQ(query.count('&'), 2) << "a character of the place split the query: " << place;
            EXPECT_FALSE(query.contains(' ') || query.contains('#') || query.contains(','));
            // The two look-ups send the parameters in their own order.
            const QList<QByteArray> names = [&] {
                QList<QByteArray> n;
                for (const QByteArray& pair : query.split('&')) n.append(pair.left(pair.indexOf('=')));
                return n;
            }();
            const QList<QByteArray> expected = kind == PlaceKind::Own
                                                   ? QList<QByteArray>{"address", "sensor", "key"}
                                                   : QList<QByteArray>{"address", "key", "sensor"};
            EXPECT_EQ(names, expected);
        }
    }
}

TEST_F(PlaceLookupTest, RepliesBecomeCoordinateChoices) {
    struct Case {
        const char* name;
        QByteArray body;
        bool found;
        CoordinateChoice choice;
    };
    const QByteArray twoResults =
        "<GeocodeResponse><status>OK</status>"
        "<result><geometry><location><lat>-33.924</lat><lng>18.424</lng></location></geometry></result>"
        "<result><geometry><location><lat>51.5</lat><lng>-0.1</lng></location></geometry></result>"
        "</GeocodeResponse>";
    const Case cases[] = {
        {"south east", GeocodeReply("-33.924", "18.424"), true, {33, 55, true, 18, 25, false}},
        {"just west of Greenwich", GeocodeReply("51.5", "-0.128"), true, {51, 30, false, 0, 8, true}},
        {"minutes never carry", GeocodeReply("51.999", "179.9999"), true, {51, 59, false, 179, 59, false}},
        {"pole and date line clamp", GeocodeReply("90", "-180"), true, {89, 59, false, 179, 59, true}},
        {"south pole", GeocodeReply("-90", "0.5"), true, {89, 59, true, 0, 30, false}},
        {"blanks around the numbers", GeocodeReply(" 10.25 ", "\n20.5\n"), true, {10, 15, false, 20, 30, false}},
        {"two results: the first", twoResults, true, {33, 55, true, 18, 25, false}},
        {"zero results", "<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>", false, {}},
        {"error reply", "<GeocodeResponse><status>REQUEST_DENIED</status><error_message>x</error_message></GeocodeResponse>", false, {}},
        {"zero and zero", GeocodeReply("0", "0"), false, {}},
        {"latitude out of range", GeocodeReply("90.5", "10"), false, {}},
        {"longitude out of range", GeocodeReply("10", "-180.01"), false, {}},
        {"not a number", GeocodeReply("nan", "10"), false, {}},
        {"infinite", GeocodeReply("10", "inf"), false, {}},
        {"text", GeocodeReply("12abc", "10"), false, {}},
        {"missing longitude", "<r><geometry><location><lat>5</lat></location></geometry></r>", false, {}},
        {"malformed", "<GeocodeResponse><result><geometry>", false, {}},
        {"empty", "", false, {}},
        {"not XML", "{\"lat\": 5}", false, {}},
    };
    PlaceLookup lookup(PlaceKind::Birth);
    socket.Watch(lookup.Socket(), &context);
    for (const Case& c : cases) {
        server.Reply(kGeocodePath, CannedReply::Body(c.body));
        Look(lookup, "Somewhere");
        ASSERT_TRUE(socket.page.has_value()) << c.name;
        const PlaceOutcome o = ReadPlaceReply(socket.page->body);
        EXPECT_EQ(o.found, c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(o.choice, c.choice) << c.name;
            EXPECT_TRUE(o.message.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(o.message, QString::fromLatin1(kPlaceNotRecognisedMessage)) << c.name;
        }
    }
}

TEST_F(PlaceLookupTest, DecimalTextsOfTheBirthPlace) {
    const PlaceOutcome o = ReadPlaceReply(GeocodeReply("-33.924", "18.424"));
    ASSERT_TRUE(o.found);
    EXPECT_DOUBLE_EQ(o.latitude, -33.924);
    EXPECT_DOUBLE_EQ(o.longitude, 18.424);
    EXPECT_EQ(o.latText, "-33.924");
    EXPECT_EQ(o.lonText, "18.424");
}

TEST_F(PlaceLookupTest, SocketFailuresGiveTheirCodeAndWhatItMeans) {
    PlaceLookup lookup(PlaceKind::Own);
    socket.Watch(lookup.Socket(), &context);
    server.Redirect("/loop" + QString::fromLatin1(kGeocodePath), QByteArray("/loop") + kGeocodePath);
    server.Redirect("/down" + QString::fromLatin1(kGeocodePath), "http://192.0.2.1/x");
    struct Case {
        const char* name;
        QString base;  // empty: the server's own
        CannedReply reply;
        int code;
        const char* message;
        std::chrono::milliseconds timeout = test::kNoTimeOut;
    };
    const Case cases[] = {
        {"error status", {}, CannedReply::Body("oops", 500), 500,
         "Error code 500 has occurred. The server answered with HTTP status 500."},
        {"over-size body", {}, CannedReply::Body(GeocodeReply("1", "1") + QByteArray(1 << 20, ' ')),
         net::ToCode(net::NetError::TooLarge),
         "Error code 6 has occurred. The reply is larger than the limit of 1 MiB."},
        {"closed without reply", {}, CannedReply::CloseWithoutReply(), net::ToCode(net::NetError::ConnectionClosed),
         "Error code 3 has occurred. The server closed the connection before its reply was complete."},
        {"silent", {}, CannedReply::Hold(), net::ToCode(net::NetError::TimedOut),
         "Error code 4 has occurred. Time-out: the server sent nothing for too long.", test::kShortTimeOut},
        {"redirect loop", server.Base() + "/loop", CannedReply::Hold(), net::ToCode(net::NetError::TooManyRedirects),
         "Error code 7 has occurred. The server redirected the request too many times."},
        {"redirect off this computer", server.Base() + "/down", CannedReply::Hold(),
         net::ToCode(net::NetError::RedirectRefused),
         "Error code 8 has occurred. The server redirected the request to an address that is refused (from "
         "https to plain http, or plain http off this computer)."},
    };
    for (const Case& c : cases) {
        server.Reply(kGeocodePath, c.reply);
        ServiceConfig config = test::LoopbackConfig(server);
        if (!c.base.isEmpty()) config.geocodeBase = c.base;
        lookup.Socket().setInactivityTimeout(c.timeout);
        socket.Reset();
        ASSERT_TRUE(lookup.Start("Somewhere", config).sent) << c.name;
        ASSERT_TRUE(socket.Wait()) << c.name;
        ASSERT_TRUE(socket.failure.has_value()) << c.name;
        EXPECT_EQ(*socket.failure, c.code) << c.name;
        const QString message = ErrorCodeMessage(*socket.failure);
        EXPECT_EQ(message.toStdString(), c.message) << c.name;
        EXPECT_FALSE(message.contains(QString::fromLatin1(test::kTestKey)) || message.contains(u"127.0.0.1"));
    }
}

TEST_F(PlaceLookupTest, ABaseAddressThatIsNotSchemeHostPortAndPathIsRefusedBeforeSending) {
    // A look-up answer waits at a bare "GET /": a base address ending in "#" must not send the
    // look-up there and take that reply as its own.
    server.Reply("/", CannedReply::Body(GeocodeReply("10", "10")));
    server.Reply(kGeocodePath, CannedReply::Body(GeocodeReply("20", "20")));
    const QString base = server.Base();
    const QString refused[] = {
        "",
        "file:///etc/passwd",
        "ftp://127.0.0.1/",
        "http://192.0.2.1",
        "http://example.org:" + QString::number(server.Port()),
        base + "#",
        base + "/#x",
        base + "?",
        base + "/?key=other",
        base + "/prefix?a=b#c",
        base + "\n/prefix",
        base + "/pre fix",
        // Blanks of other alphabets are blanks too.
        base + QStringLiteral("/pre\u00A0fix"),
        base + QStringLiteral("/pre\u2028fix"),
        base + QStringLiteral("/pre\u3000fix"),
        base + QStringLiteral("\u00A0/prefix"),
        base.left(7) + QStringLiteral("\u3000") + base.mid(7),
        base.left(7) + QStringLiteral("localhost\u2028:") + QString::number(server.Port()),
        base.left(7) + "user:secret@" + base.mid(7),
        "127.0.0.1:" + QString::number(server.Port()),
        "https://",
        "https:///path",
    };
    for (PlaceKind kind : {PlaceKind::Own, PlaceKind::Birth}) {
        PlaceLookup lookup(kind);
        socket.Watch(lookup.Socket(), &context);
        for (const QString& address : refused) {
            ServiceConfig config = test::LoopbackConfig(server);
            config.geocodeBase = address;
            const PlaceStart start = lookup.Start("Cape Town", config);
            EXPECT_FALSE(start.sent) << address.toStdString();
            EXPECT_EQ(start.message, ServiceAddressRefusedMessage(kGeocodeSetting)) << address.toStdString();
            EXPECT_TRUE(start.message.contains(u"\"GeocodeURL\"")) << start.message.toStdString();
            EXPECT_FALSE(start.message.contains(QString::fromLatin1(test::kTestKey)));
            EXPECT_FALSE(start.message.contains(u"127.0.0.1") || start.message.contains(u"secret"));
            EXPECT_FALSE(ServiceAddress(address, kGeocodePath, {{"key", "k"}}).isValid()) << address.toStdString();
        }
        test::RunEventsFor(100);
        EXPECT_TRUE(server.Requests().isEmpty());
        EXPECT_EQ(socket.reports, 0);
    }

    // Scheme, host, port and a path prefix are what a base address is.
    PlaceLookup lookup(PlaceKind::Own);
    socket.Watch(lookup.Socket(), &context);
    server.Reply("/prefix" + QString::fromLatin1(kGeocodePath), CannedReply::Body(GeocodeReply("30", "30")));
    const std::pair<QString, int> accepted[] = {
        {base, 20}, {base + "/", 20}, {base + "/prefix", 30}, {base + "/prefix/", 30},
    };
    for (const auto& [address, latitude] : accepted) {
        ServiceConfig config = test::LoopbackConfig(server);
        config.geocodeBase = address;
        socket.Reset();
        ASSERT_TRUE(lookup.Start("Cape Town", config).sent) << address.toStdString();
        ASSERT_TRUE(socket.Wait());
        ASSERT_TRUE(socket.page.has_value()) << address.toStdString();
        EXPECT_EQ(ReadPlaceReply(socket.page->body).choice.latDegrees, latitude) << address.toStdString();
    }
    EXPECT_EQ(server.RequestCount("/"), 0);
    // Credentials are for https only: there they are kept for the client to take out.
    EXPECT_TRUE(IsUsableServiceBase("https://user:secret@maps.example.org:8443/v2"));
    EXPECT_TRUE(IsUsableServiceBase("HTTPS://maps.example.org"));
}

TEST_F(PlaceLookupTest, SlowAndRefusedServices) {
    PlaceLookup lookup(PlaceKind::Own);
    socket.Watch(lookup.Socket(), &context);
    lookup.Socket().setInactivityTimeout(test::kShortTimeOut);
    server.Reply(kGeocodePath, CannedReply::Hold());
    Look(lookup, "Slowtown");
    EXPECT_EQ(socket.failure, net::ToCode(net::NetError::TimedOut));
    lookup.Socket().setInactivityTimeout(test::kNoTimeOut);

    server.Close();
    Look(lookup, "Nowhere");
    EXPECT_EQ(socket.failure, net::ToCode(net::NetError::ConnectionRefused));
}

TEST_F(PlaceLookupTest, NothingIsSentWithoutAKeyOrAPlace) {
    PlaceLookup lookup(PlaceKind::Own);
    ServiceConfig noKey = test::LoopbackConfig(server);
    noKey.key = "  ";
    const PlaceStart withoutKey = lookup.Start("Cape Town", noKey);
    EXPECT_FALSE(withoutKey.sent);
    EXPECT_EQ(withoutKey.message, QString::fromLatin1(kPlaceNoKeyMessage));
    const PlaceStart blank = lookup.Start("   ", test::LoopbackConfig(server));
    EXPECT_FALSE(blank.sent);
    EXPECT_EQ(blank.message, QString::fromLatin1(kPlaceNotRecognisedMessage));
    test::RunEventsFor(100);
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(PlaceLookupTest, ASecondGetOvertakesTheFirstAndAClosedWindowHearsNothing) {
    server.Reply("/slow" + QString::fromLatin1(kGeocodePath), CannedReply::Body(GeocodeReply("10", "10")).Held());
    server.Reply(kGeocodePath, CannedReply::Body(GeocodeReply("20", "20")));
    PlaceLookup lookup(PlaceKind::Own);
    socket.Watch(lookup.Socket(), &context);
    ServiceConfig slow = test::LoopbackConfig(server);
    slow.geocodeBase = server.Base() + "/slow";
    ASSERT_TRUE(lookup.Start("First", slow).sent);
    ASSERT_TRUE(test::WaitUntil([&] { return server.Requests().size() == 1; }));
    ASSERT_TRUE(lookup.Start("Second", test::LoopbackConfig(server)).sent);
    ASSERT_TRUE(socket.Wait());
    server.ReleaseHeld();  // the first reply comes after all
    test::RunEventsFor(200);
    EXPECT_EQ(socket.reports, 1);
    ASSERT_TRUE(socket.page.has_value());
    EXPECT_EQ(ReadPlaceReply(socket.page->body).choice.latDegrees, 20);

    // The window closes (and its look-up with it) while a reply is on its way.
    socket.Reset();
    auto window = std::make_unique<QObject>();
    auto* closing = new PlaceLookup(PlaceKind::Birth, window.get());
    socket.Watch(closing->Socket(), &context);
    ASSERT_TRUE(closing->Start("First", slow).sent);
    ASSERT_TRUE(test::WaitUntil([&] { return server.Requests().size() == 3; }));
    window.reset();
    server.ReleaseHeld();
    test::RunEventsFor(200);
    EXPECT_EQ(socket.reports, 0);
}

TEST(PlaceMinutes, RoundingAndClamping) {
    const std::pair<double, int> cases[] = {
        {33.924, 55}, {18.424, 25}, {0.128, 8}, {51.999, 59}, {10.0, 0}, {10.25, 15}, {7.128, 8},
        {89.9999, 59}, {0.49, 29},
    };
    for (const auto& [x, minutes] : cases) EXPECT_EQ(MinutesOf(x), minutes) << x;
}

}  // namespace
}  // namespace kelvaronde::prefs
