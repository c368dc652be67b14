// The birth time-zone look-up against a loopback time-zone service and the natal chart it
// computes: the request from one snapshot of the birth inputs, the offsets read into the zone
// row, the DST tick and a zone of real hours, the override, and every failure.

#include "prefs/zone_lookup.h"

#include "app/default_settings.h"
#include "app/engine_startup.h"
#include "engine/chart_cycle.h"
#include "lookup_fixture.h"
#include "app/list_rows.h"
#include "prefs/popup_rows.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cmath>

namespace kelvaronde::prefs {
namespace {

using test::CannedReply;
using test::kZonePath;
using test::ZoneReplyXml;

// 14 March 1975, 9:30 PM, at 33°55' S 18°22' E.
BirthInput CapeTownBirth() {
    // South sets the latitude sign and west the longitude sign, so this place is sent as about
    // -33.9167, 18.3667. The 9:30 PM reading goes out as 21:30 UTC with no zone applied.
    BirthInput in;
    in.day = 14;
    in.month = 3;
    in.year = 1975;
    in.hour12 = 9;
    in.minute = 30;
    in.pm = true;
    in.latDegrees = 33;
    in.latMinutes = 55;
    in.south = true;
    in.longDegrees = 18;
    in.longMinutes = 22;
    in.west = false;
    return in;
}

class ZoneLookupTest : public ::testing::Test {
protected:
    // Both engines are prepared from the same default settings, so Expected starts from the state
    // the lookup's engine had before any chart.
    ZoneLookupTest() : settings(app::DefaultSettingsSnapshot()) {
        app::PrepareEngine(engine, settings);
        app::PrepareEngine(expected, settings);
        lookup.Socket().setInactivityTimeout(test::kNoTimeOut);
        // socket records what the lookup's socket delivers (a page, or a failure code, plus a
        // count of reports), and the tests read it after each press.
        socket.Watch(lookup.Socket(), &context);
    }

    // The natal chart that ComputeNatalChart gives for in at zone hours, from the same state.
    engine::ChartEngine Expected(const BirthInput& in, double zone) {
        // Works on a copy, so every call starts from the prepared state and not from an earlier
        // expected chart.
        engine::ChartEngine e = expected;
        // Builds the chart with the same arguments the lookup is expected to pass. The longitude
        // sign is 1 for west and -1 for east, and the latitude sign is -1 for south and 1 for
        // north.
        engine::ComputeNatalChart(e, settings, in.day, in.month, in.year, app::HourOfDay(in.hour12 - 1, in.pm),
                                  in.minute, in.longDegrees, in.longMinutes, in.latDegrees,
                                  in.latMinutes, zone, in.west ? 1 : -1, in.south ? -1 : 1);
        return e;
    }

    // Presses "Get your data" with in and waits for the socket.
    ZoneStart Press(const BirthInput& in) {
        // Clears the last outcome, so a page left from an earlier press is never read as this
        // one's.
        socket.Reset();
        const ZoneStart start = lookup.Start(in, test::LoopbackConfig(server), engine, settings);
        // A refused start opens no connection, so it waits only when a request went out; otherwise
        // Wait would fail.
        if (start.sent) {
            EXPECT_TRUE(socket.Wait());
        }
        return start;
    }

    test::LoopbackHttpServer server;
    QObject context;
    test::SocketOutcome socket;
    engine::SettingsSnapshot settings;
    engine::ChartEngine engine;
    engine::ChartEngine expected;
    ZoneLookup lookup;
};

TEST_F(ZoneLookupTest, RequestCarriesTheSnapshotsSignedPlaceAndTheBirthMomentAsUtc) {
    // One canned reply serves all cases, because only the outgoing request is checked here.
    server.Reply(kZonePath, CannedReply::Body(ZoneReplyXml("7200", "0")));
    struct Case {
        const char* name;
        BirthInput in;
        double lat, lng;
        qint64 timestamp;
    };
    // 12 AM is hour 0, so this is 00:30, 21 hours before the Cape Town case: 164064600 - 75600 =
    // 163989000. 0°8' west becomes -0.1333.
    BirthInput northWest = CapeTownBirth();
    northWest.south = false;
    northWest.west = true;
    northWest.longDegrees = 0;
    northWest.longMinutes = 8;
    northWest.hour12 = 12;
    northWest.pm = false;  // 00:30
    // Midnight on 1 January 1900 lies before 1970, so its timestamp must come out negative:
    // -2208988800.
    BirthInput early = CapeTownBirth();
    early.year = 1900;
    early.month = 1;
    early.day = 1;
    early.hour12 = 12;
    early.minute = 0;
    early.pm = false;
    const Case cases[] = {
        // 1975-03-14 21:30 UTC
        {"south east, 9:30 PM", CapeTownBirth(), -(33 + 55 / 60.0), 18 + 22 / 60.0, 164064600},
        {"north west, 12:30 AM", northWest, 33 + 55 / 60.0, -(8 / 60.0), 163989000},
        {"before 1970", early, -(33 + 55 / 60.0), 18 + 22 / 60.0, -2208988800},
    };
    for (const Case& c : cases) {
        // Drops the previous case's request, so the size check counts only this press.
        server.ClearRequests();
        ASSERT_TRUE(Press(c.in).sent) << c.name;
        ASSERT_EQ(server.Requests().size(), 1) << c.name;
        const test::RecordedRequest& r = server.Requests().first();
        EXPECT_EQ(r.path(), QString::fromLatin1(kZonePath));
        // The location parameter carries latitude first and longitude second, separated by one
        // comma.
        const QStringList location = r.queryValue("location").split(',');
        ASSERT_EQ(location.size(), 2) << c.name;
        EXPECT_NEAR(location[0].toDouble(), c.lat, 1e-6) << c.name;
        EXPECT_NEAR(location[1].toDouble(), c.lng, 1e-6) << c.name;
        EXPECT_EQ(r.queryValue("timestamp"), QString::number(c.timestamp)) << c.name;
        EXPECT_EQ(r.queryValue("key"), QString::fromLatin1(test::kTestKey));
        // BirthTimestamp gives the same number the request carried, so callers can work out the
        // UTC moment without a request.
        EXPECT_EQ(BirthTimestamp(c.in), c.timestamp) << c.name;
    }
}

// zoneHours is raw plus DST seconds over 3600: 7200 + 3600 gives 3. The row follows 48 plus four
// per hour of the raw offset alone: 7200 s (2 h) is row 56, -18000 s (-5 h) is row 28. 3700 s fits
// no quarter-hour row, so there is no row, but the zone still keeps 3700/3600 hours.
TEST_F(ZoneLookupTest, OffsetsGiveTheRowTheTickAndAZoneOfRealHours) {
    struct Case {
        const char* name;
        QByteArray raw, dst;
        std::optional<int> row;
        bool dstTick;
        double zone;
    };
    const Case cases[] = {
        {"two hours with daylight saving", "7200", "3600", 56, true, 3},
        {"half-hour zone", "19800", "0", 70, false, 5.5},
        {"west half-hour zone", "-12600", "0", 34, false, -3.5},
        {"quarter-hour zone", "20700", "0", 71, false, 5.75},
        {"west with daylight saving", "-18000", "3600", 28, true, -4},
        {"a place on UTC", "0", "0", 48, false, 0},
        {"off the quarter-hour grid", "3700", "0", std::nullopt, false, 3700 / 3600.0},
        {"fourteen hours", "50400", "0", 104, false, 14},
        {"Chatham with daylight saving", "45900", "3600", 99, true, 13.75},
        {"decimal seconds", "19800.0", "0.0", 70, false, 5.5},
    };
    for (const Case& c : cases) {
        // Each case changes the canned offsets and then presses with the same birth inputs.
        server.Reply(kZonePath, CannedReply::Body(ZoneReplyXml(c.raw, c.dst)));
        const BirthInput in = CapeTownBirth();
        ASSERT_TRUE(Press(in).sent) << c.name;
        ASSERT_TRUE(socket.page.has_value()) << c.name;
        // Finish parses the page body, fills the outcome and computes the natal chart into engine.
        const ZoneOutcome o = lookup.Finish(socket.page->body, engine, settings);
        EXPECT_TRUE(o.message.isEmpty()) << c.name;
        EXPECT_TRUE(o.applyControls) << c.name;
        EXPECT_TRUE(o.chartComputed) << c.name;
        EXPECT_EQ(prefs::TimeZoneRowOf(o.zoneShown), c.row) << c.name;
        EXPECT_EQ(o.dst, c.dstTick) << c.name;
        EXPECT_DOUBLE_EQ(o.zoneHours, c.zone) << c.name;
        // The expected chart uses the summed zone, so a chart built from the raw offset alone
        // would fail the DST cases.
        const engine::ChartEngine want = Expected(in, c.zone);
        EXPECT_EQ(engine.NatalPositions, want.NatalPositions) << c.name;
        EXPECT_EQ(engine.NatalCusps, want.NatalCusps) << c.name;
        EXPECT_EQ(engine.NatalPositionTexts, want.NatalPositionTexts) << c.name;
        EXPECT_GT(engine.NatalPositions[engine::kSun], -1) << c.name;
    }
    // A fraction of an hour reaches the chart: 5.5 is not 5.
    EXPECT_NE(Expected(CapeTownBirth(), 5.5).NatalPositions[engine::kMoon],
              Expected(CapeTownBirth(), 5).NatalPositions[engine::kMoon]);
}

// Each body lacks a usable zone: a non-OK status, a missing offset element, an empty, non-numeric,
// infinite or out-of-range offset, truncated XML, or no body at all. Every one must give the
// problem message and leave the chart as it was.
TEST_F(ZoneLookupTest, RepliesWithoutAZoneLeaveTheChart) {
    const QByteArray cases[] = {
        ZoneReplyXml("7200", "0", "ZERO_RESULTS"),
        ZoneReplyXml("7200", "0", "INVALID_REQUEST"),
        "<TimeZoneResponse><status>OK</status><dst_offset>0</dst_offset></TimeZoneResponse>",
        "<TimeZoneResponse><status>OK</status><raw_offset>0</raw_offset></TimeZoneResponse>",
        "<TimeZoneResponse><status>INVALID_REQUEST</status></TimeZoneResponse>",
        ZoneReplyXml("", "0"),
        ZoneReplyXml("nan", "0"),
        ZoneReplyXml("7200", "inf"),
        ZoneReplyXml("1e9", "0"),
        ZoneReplyXml("two", "0"),
        "<TimeZoneResponse><raw_offset>7200",
        "",
    };
    for (const QByteArray& body : cases) {
        server.Reply(kZonePath, CannedReply::Body(body));
        // The snapshot is taken for each case, so an earlier case's chart cannot hide a change.
        const engine::ChartEngine before = engine;
        ASSERT_TRUE(Press(CapeTownBirth()).sent);
        ASSERT_TRUE(socket.page.has_value()) << body.toStdString();
        const ZoneOutcome o = lookup.Finish(socket.page->body, engine, settings);
        EXPECT_EQ(o.message, QString::fromLatin1(kZoneProblemMessage)) << body.toStdString();
        EXPECT_FALSE(o.chartComputed);
        EXPECT_FALSE(o.applyControls);
        EXPECT_EQ(engine.NatalPositions, before.NatalPositions) << body.toStdString();
    }
}

// Covers an HTTP 500, a body of (1 << 20) + 10 = 1048586 bytes, and a connection closed with no
// reply. Each ends as a failure code with no page, so Finish is never reached.
TEST_F(ZoneLookupTest, FailedRequestsComputeNothing) {
    struct Case {
        const char* name;
        CannedReply reply;
        int code;
    };
    const Case cases[] = {
        {"error status", CannedReply::Body(ZoneReplyXml("7200", "0"), 500), 500},
        {"over-size", CannedReply::Body(QByteArray((1 << 20) + 10, ' ')), net::ToCode(net::NetError::TooLarge)},
        {"closed", CannedReply::CloseWithoutReply(), net::ToCode(net::NetError::ConnectionClosed)},
    };
    // Taken once before all three cases: no failure along the way may touch the chart.
    const engine::ChartEngine before = engine;
    for (const Case& c : cases) {
        server.Reply(kZonePath, c.reply);
        ASSERT_TRUE(Press(CapeTownBirth()).sent) << c.name;
        EXPECT_EQ(socket.failure, c.code) << c.name;
        EXPECT_FALSE(socket.page.has_value()) << c.name;
    }
    EXPECT_EQ(engine.NatalPositions, before.NatalPositions);
}

// With the override, the zone gains one hour when DST is ticked: -5 gives -4 and -3.5 gives -2.5.
// The chart is computed inside Start and no request is made.
TEST_F(ZoneLookupTest, OverrideComputesAtOnceWithoutARequest) {
    struct Case {
        const char* name;
        double zone;
        bool dst;
        double expected;
    };
    const Case cases[] = {
        {"-5 with DST", -5, true, -4},
        {"0 without DST", 0, false, 0},
        {"5.75", 5.75, false, 5.75},
        {"-3.5 with DST", -3.5, true, -2.5},
    };
    for (const Case& c : cases) {
        BirthInput in = CapeTownBirth();
        in.override = true;
        in.zone = c.zone;
        in.dst = c.dst;
        const ZoneStart start = Press(in);
        EXPECT_FALSE(start.sent) << c.name;
        EXPECT_TRUE(start.chartComputed) << c.name;
        EXPECT_TRUE(start.message.isEmpty()) << c.name;
        EXPECT_EQ(engine.NatalPositions, Expected(in, c.expected).NatalPositions) << c.name;
    }
    // Even without a key.
    BirthInput in = CapeTownBirth();
    // The override needs no service key, and 100 ms of events afterwards show that no request
    // reached the server.
    in.override = true;
    ServiceConfig noKey = test::LoopbackConfig(server);
    noKey.key.clear();
    EXPECT_TRUE(lookup.Start(in, noKey, engine, settings).chartComputed);
    test::RunEventsFor(100);
    EXPECT_TRUE(server.Requests().isEmpty());
}

// Dates are checked before the override and before the key, and a refused date leaves the chart as
// it was.
TEST_F(ZoneLookupTest, ImpossibleDatesAndAMissingKeySendNothing) {
    const engine::ChartEngine before = engine;
    BirthInput feb31 = CapeTownBirth();
    feb31.month = 2;
    feb31.day = 31;
    ZoneStart s = Press(feb31);
    EXPECT_FALSE(s.sent);
    EXPECT_FALSE(s.chartComputed);
    EXPECT_EQ(s.message, "Feb 1975 has no day 31. Choose another birth date.");

    feb31.override = true;  // the override does not make the date possible
    s = Press(feb31);
    EXPECT_FALSE(s.chartComputed);
    EXPECT_EQ(s.message, "Feb 1975 has no day 31. Choose another birth date.");

    // 1975 is not a leap year, so 29 February is refused like 31 February.
    BirthInput leap = CapeTownBirth();
    leap.month = 2;
    leap.day = 29;
    leap.year = 1975;
    EXPECT_EQ(Press(leap).message, "Feb 1975 has no day 29. Choose another birth date.");

    // A missing key is refused before sending, and the message must not carry a key query
    // parameter.
    ServiceConfig noKey = test::LoopbackConfig(server);
    noKey.key.clear();
    s = lookup.Start(CapeTownBirth(), noKey, engine, settings);
    EXPECT_FALSE(s.sent);
    EXPECT_EQ(s.message, QString::fromLatin1(kZoneNoKeyMessage));
    EXPECT_FALSE(s.message.contains("key=")) ;

    // A time-zone base address with a fragment, a query or a line break sends nothing.
    for (const QString& suffix : {QStringLiteral("#"), QStringLiteral("/?x=1"), QStringLiteral("\n/x")}) {
        // The base address gets a fragment, a query or a line break added. Each is refused with a
        // message that names the TimeZoneURL setting.
        ServiceConfig config = test::LoopbackConfig(server);
        config.timeZoneBase = server.Base() + suffix;
        s = lookup.Start(CapeTownBirth(), config, engine, settings);
        EXPECT_FALSE(s.sent);
        EXPECT_EQ(s.message, ServiceAddressRefusedMessage(kTimeZoneSetting));
        EXPECT_TRUE(s.message.contains(u"\"TimeZoneURL\""));
    }

    // Running events for a while shows that none of the refused starts reached the server late.
    test::RunEventsFor(100);
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(engine.NatalPositions, before.NatalPositions);
}

// The first press goes to a held /slow reply with a 1960 birth and one hour; the second press goes
// to the normal path with 1975 and two hours. The two give different charts, so the test can tell
// which reply and which snapshot were used.
TEST_F(ZoneLookupTest, TheChartUsesThePressSnapshotAndOnlyTheLatestReply) {
    server.Reply("/slow" + QString::fromLatin1(kZonePath), CannedReply::Body(ZoneReplyXml("3600", "0")).Held());
    server.Reply(kZonePath, CannedReply::Body(ZoneReplyXml("7200", "0")));
    ServiceConfig slow = test::LoopbackConfig(server);
    slow.timeZoneBase = server.Base() + "/slow";

    BirthInput first = CapeTownBirth();
    first.year = 1960;
    ASSERT_TRUE(lookup.Start(first, slow, engine, settings).sent);
    // Waits until the held request has arrived, so the second Start really replaces a request that
    // is in flight.
    ASSERT_TRUE(test::WaitUntil([&] { return server.Requests().size() == 1; }));
    const BirthInput second = CapeTownBirth();
    socket.Reset();
    ASSERT_TRUE(lookup.Start(second, test::LoopbackConfig(server), engine, settings).sent);
    ASSERT_TRUE(socket.Wait());
    server.ReleaseHeld();  // the first reply comes after all
    // After the held reply is released, only one report may arrive: the replaced request's reply
    // is never reported.
    test::RunEventsFor(200);
    EXPECT_EQ(socket.reports, 1);
    // Two hours and the 1975 inputs show that the second press's snapshot and reply were both
    // used.
    const ZoneOutcome o = lookup.Finish(socket.page->body, engine, settings);
    EXPECT_DOUBLE_EQ(o.zoneHours, 2);
    EXPECT_EQ(engine.NatalPositions, Expected(second, 2).NatalPositions);

    // A reply handed in with no request pending changes nothing.
    const engine::ChartEngine before = engine;
    // Finish with nothing pending gives no chart and no message.
    const ZoneOutcome stray = lookup.Finish(ZoneReplyXml("0", "0"), engine, settings);
    EXPECT_FALSE(stray.chartComputed);
    EXPECT_TRUE(stray.message.isEmpty());
    EXPECT_EQ(engine.NatalPositions, before.NatalPositions);
}

}  // namespace
}  // namespace kelvaronde::prefs
