// The clock window's pure helpers: time shift, slider width, button places, titles, the first
// tick's period change, rotation, stored natal values and help addresses. No display needed.

#include <gtest/gtest.h>

#include <QTimeZone>

#include "clock/clock_helpers.h"
#include "engine/chart_engine.h"

namespace kelvaronde::clock {
namespace {

// Tests the clock window's pure helpers without a display. ShiftedMoment adds slider minutes
// across hour, day, month and year ends and across a daylight-saving change. ToLocalDateTime
// splits a moment into local fields and an east-positive offset in hours, which the engine's
// UniversalTimeOf must turn back into the same instant. Further tests cover slider width, button
// places, window titles, the timer period after a tick, wheel rotation and help-page addresses. At
// builds a moment with seconds fixed at 17 and a fixed offset, two hours east unless given, so
// every shift must carry those seconds through unchanged.
QDateTime At(int y, int mo, int d, int h, int mi, int offsetSeconds = 2 * 3600) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, 17), Qt::OffsetFromUTC, offsetSeconds);
}

struct ShiftCase {
    const char* name;
    QDateTime now;
    int minutes;
    QDateTime expected;
};

// The cases cross hour, day, month and year ends in both directions and step into a leap day. Day
// and month limits must come from the calendar, not from adding minutes to fields.
TEST(ClockShift, SliderValuesMoveTheMomentAcrossHourDayAndYearEnds) {
    const ShiftCase cases[] = {
        {"zero keeps the moment", At(2024, 5, 10, 14, 20), 0, At(2024, 5, 10, 14, 20)},
        {"59 minutes", At(2024, 5, 10, 14, 20), 59, At(2024, 5, 10, 15, 19)},
        {"60 is one hour", At(2024, 5, 10, 14, 20), 60, At(2024, 5, 10, 15, 20)},
        {"61 is an hour and a minute", At(2024, 5, 10, 14, 20), 61, At(2024, 5, 10, 15, 21)},
        {"120 is two hours", At(2024, 5, 10, 14, 20), 120, At(2024, 5, 10, 16, 20)},
        {"-1 minute", At(2024, 5, 10, 14, 20), -1, At(2024, 5, 10, 14, 19)},
        {"-120 minutes", At(2024, 5, 10, 14, 20), -120, At(2024, 5, 10, 12, 20)},
        {"back over midnight", At(2024, 3, 10, 0, 30), -60, At(2024, 3, 9, 23, 30)},
        {"forward over midnight", At(2024, 3, 10, 23, 50), 30, At(2024, 3, 11, 0, 20)},
        {"back over a month end", At(2024, 3, 1, 0, 10), -20, At(2024, 2, 29, 23, 50)},
        {"forward into a leap day", At(2024, 2, 28, 23, 0), 120, At(2024, 2, 29, 1, 0)},
        {"forward over a year end", At(2024, 12, 31, 23, 30), 45, At(2025, 1, 1, 0, 15)},
        {"back over a year end", At(2025, 1, 1, 1, 0), -120, At(2024, 12, 31, 23, 0)},
        {"hour 23 plus 61", At(2024, 12, 31, 23, 0), 61, At(2025, 1, 1, 0, 1)},
    };
    // QDateTime equality compares instants, so the date and time fields are checked on their own
    // too. This catches a result that is the right instant shown under another offset.
    for (const auto& c : cases) {
        const QDateTime got = ShiftedMoment(c.now, c.minutes);
        EXPECT_EQ(got, c.expected) << c.name << ": got " << got.toString(Qt::ISODate).toStdString()
                                   << ", expected " << c.expected.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(got.date(), c.expected.date()) << c.name;
        EXPECT_EQ(got.time(), c.expected.time()) << c.name;
    }
}

// In a named zone the shift is a real hour. From 01:30, where the local hour after 02:00 is
// skipped, it lands at 03:30 with the summer offset of two hours.
TEST(ClockShift, ShiftOverADaylightSavingChangeKeepsTheRealDistance) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid()) << "no time-zone data: tools/dev.sh installs tzdata";
    // 31 March 2024: clocks go from 02:00 to 03:00.
    const QDateTime now(QDate(2024, 3, 31), QTime(1, 30), berlin);
    const QDateTime got = ShiftedMoment(now, 60);
    EXPECT_EQ(got.toSecsSinceEpoch() - now.toSecsSinceEpoch(), 3600);
    EXPECT_EQ(got.time(), QTime(3, 30));
    EXPECT_EQ(got.offsetFromUtc(), 2 * 3600);
}

// Fixed offsets: the local fields are kept as they are, the offset is east positive, and the
// engine turns them back into the same instant in Universal Time.
TEST(ClockShift, LocalDateTimeKeepsTheFieldsAndTheOffsetEastPositive) {
    // The cases include half-hour offsets and go both east and west, so the conversion to hours
    // must keep fractions and the sign.
    const struct {
        const char* name;
        int offsetSeconds;
        double hours;
    } cases[] = {
        {"Greenwich", 0, 0.0},
        {"two hours east", 2 * 3600, 2.0},
        {"five and a half hours east", 5 * 3600 + 1800, 5.5},
        {"fourteen hours east", 14 * 3600, 14.0},
        {"five hours west", -5 * 3600, -5.0},
        {"three and a half hours west", -(3 * 3600 + 1800), -3.5},
        {"ten hours west", -10 * 3600, -10.0},
    };
    for (const auto& c : cases) {
        // The time has 59 seconds, so a rounding conversion would give minute 43; the expected 42
        // proves that seconds are dropped.
        const QDateTime moment(QDate(2024, 7, 14), QTime(11, 42, 59), Qt::OffsetFromUTC, c.offsetSeconds);
        const engine::LocalDateTime local = ToLocalDateTime(moment);
        EXPECT_EQ(local.year, 2024) << c.name;
        EXPECT_EQ(local.month, 7) << c.name;
        EXPECT_EQ(local.day, 14) << c.name;
        EXPECT_EQ(local.hour, 11) << c.name;
        EXPECT_EQ(local.minute, 42) << c.name << ": seconds are dropped";
        EXPECT_DOUBLE_EQ(local.utcOffsetHours, c.hours) << c.name;

        // The chart computation reads the same instant as the date value holds.
        const QDateTime utc = moment.toUTC();
        // The engine's Universal Time date is built from its fields plus dayShift and must match
        // the UTC date. At fourteen hours east, 11:42 is 21:42 UTC on the previous day. The UTC
        // hours leave out seconds as well, because the local value has none.
        const engine::UniversalMoment ut = engine::UniversalTimeOf(engine::ChartMoment::At(local));
        const QDate utDate = QDate(ut.year, ut.month, ut.day).addDays(ut.dayShift);
        EXPECT_EQ(utDate, utc.date()) << c.name;
        EXPECT_NEAR(ut.hours, utc.time().hour() + utc.time().minute() / 60.0, 1e-9) << c.name;
    }
}

// Named zones take the offset that holds on the date: east and west of Greenwich, in summer
// and in winter.
TEST(ClockShift, LocalDateTimeTakesTheZonesOffsetOfTheDate) {
    const struct {
        const char* zone;
        QDate date;
        double hours;
    } cases[] = {
        {"Europe/Berlin", QDate(2024, 1, 15), 1.0},
        {"Europe/Berlin", QDate(2024, 7, 15), 2.0},
        {"America/New_York", QDate(2024, 1, 15), -5.0},
        {"America/New_York", QDate(2024, 7, 15), -4.0},
        {"Asia/Kolkata", QDate(2024, 7, 15), 5.5},
        {"Australia/Sydney", QDate(2024, 1, 15), 11.0},
        {"Australia/Sydney", QDate(2024, 7, 15), 10.0},
    };
    for (const auto& c : cases) {
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone << ": tools/dev.sh installs tzdata";
        // Local 09:05 must keep its hour and day, taking only the offset from the zone's rule for
        // that date.
        const engine::LocalDateTime local = ToLocalDateTime(QDateTime(c.date, QTime(9, 5), zone));
        EXPECT_DOUBLE_EQ(local.utcOffsetHours, c.hours) << c.zone << " " << c.date.toString().toStdString();
        EXPECT_EQ(local.hour, 9) << c.zone;
        EXPECT_EQ(local.day, c.date.day()) << c.zone;
    }
}

// The slider width is the window width divided by four and truncated: 771 gives 192.75, which
// becomes 192, and 772 gives 193.
TEST(ClockLayout, SliderIsAQuarterOfTheWindowTruncated) {
    const struct {
        int window;
        int slider;
    } cases[] = {{768, 192}, {770, 192}, {771, 192}, {772, 193}, {64, 16}, {65, 16}, {1012, 253}};
    for (const auto& c : cases) EXPECT_EQ(SliderWidthFor(c.window), c.slider) << "window " << c.window;
}

// Swap's left edge is the canvas width minus Swap's width, and the double-wheel button sits just
// left of it; both take the given top. In the uneven case, 500 − 40 = 460 and 460 − 60 = 400, so
// the third argument is the double-wheel button's width and the fourth is Swap's.
TEST(ClockLayout, ButtonsStandAtTheRightEdgeLevelWithTheSlider) {
    const ButtonPlaces design = PlaceButtons(768, 8, 54, 54);
    EXPECT_EQ(design.doubleWheel, QPoint(660, 8));
    EXPECT_EQ(design.swap, QPoint(714, 8));

    const ButtonPlaces wide = PlaceButtons(1200, 8, 54, 54);
    EXPECT_EQ(wide.swap.x() + 54, 1200) << "Swap's right edge meets the canvas edge";
    EXPECT_EQ(wide.doubleWheel.x() + 54, wide.swap.x()) << "the buttons touch";

    const ButtonPlaces uneven = PlaceButtons(500, 3, 60, 40);
    EXPECT_EQ(uneven.doubleWheel, QPoint(400, 3));
    EXPECT_EQ(uneven.swap, QPoint(460, 3));
}

// Only the first-tick period turns into 30000 ms; every other period is returned unchanged.
TEST(ClockTimer, OnlyTheFirstTickLengthensThePeriod) {
    EXPECT_EQ(PeriodAfterTick(kFirstTickPeriodMs), 30000);
    EXPECT_EQ(PeriodAfterTick(30000), 30000);
    EXPECT_EQ(PeriodAfterTick(250), 250);
}

// The tick title carries the version digit and no star; the shifted title has no version and ends
// in a star. Both join date and time in the locale's short formats, which for British English is
// day/month/year with a 24-hour clock.
TEST(ClockTitle, TickAndShiftedTitles) {
    const QLocale c(QLocale::C);
    const QDateTime m = At(2024, 12, 31, 23, 5);
    const QString dateTime = c.toString(m.date(), QLocale::ShortFormat) + " " +
                             c.toString(m.time(), QLocale::ShortFormat);
    EXPECT_EQ(TickTitle(m, c), "Kelvaronde 4 - " + dateTime);
    EXPECT_EQ(ShiftedTitle(m, c), "Kelvaronde - " + dateTime + "*");
    EXPECT_FALSE(TickTitle(m, c).contains('*'));

    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(TickTitle(m, uk), "Kelvaronde 4 - 31/12/2024 23:05");
}

// The rotation is the first cusp of whichever chart is inside: the transit chart unless NatalInner
// is set.
TEST(ClockRotation, FirstCuspOfTheInnerChart) {
    engine::ChartEngine e;
    e.TransitCusps[1] = 123.5;
    e.NatalCusps[1] = 17.25;
    e.NatalInner = false;
    EXPECT_DOUBLE_EQ(WheelRotation(e), 123.5);
    e.NatalInner = true;
    EXPECT_DOUBLE_EQ(WheelRotation(e), 17.25) << "natal inside turns even the single wheel";
}

// The host's scheme, if any, is replaced by https and one is added when there is none. A trailing
// slash is not doubled before the page path, and an empty host gives an invalid address.
TEST(ClockHelp, PagesOpenOverHttpsOnTheConfiguredHost) {
    const struct {
        const char* host;
        const char* expected;
    } cases[] = {
        {"https://www.kelvaronde.example", "https://www.kelvaronde.example/instructions.html"},
        {"http://www.kelvaronde.example", "https://www.kelvaronde.example/instructions.html"},
        {"www.kelvaronde.example", "https://www.kelvaronde.example/instructions.html"},
        {"https://www.kelvaronde.example/", "https://www.kelvaronde.example/instructions.html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpPageUrl(c.host, "/instructions.html").toString().toStdString(), c.expected) << c.host;
    }
    EXPECT_EQ(HelpPageUrl("https://h.example", "/betafeedback.php").toString(),
              "https://h.example/betafeedback.php");
    EXPECT_FALSE(HelpPageUrl("", "/instructions.html").isValid());
}

}  // namespace
}  // namespace kelvaronde::clock
