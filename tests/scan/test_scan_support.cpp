// The minutes of a local day with their offsets, and the numbers read from the orb boxes.

#include <gtest/gtest.h>

#include <QTimeZone>

#include "scan/scan_support.h"

namespace kelvaronde::scantest {
namespace {

using scan::DayMinutes;

// Even on days when the clocks change there is exactly one entry per wall-clock minute. On the
// spring day the skipped 2.00 to 2.59 hour is still listed and keeps the old offset. The offset of
// the repeated autumn hour is not probed.
TEST(DayMinutes, EveryWallClockMinuteOfTheDayWithTheOffsetInForce) {
    struct Probe {
        int hour, minute;
        double offset;
    };
    const struct {
        const char* name;
        const char* zone;
        QDate day;
        std::vector<Probe> probes;
    } cases[] = {
        {"winter day", "Europe/Berlin", QDate(2026, 2, 10), {{0, 0, 1.0}, {12, 0, 1.0}, {23, 59, 1.0}}},
        {"summer day", "Europe/Berlin", QDate(2026, 7, 1), {{0, 0, 2.0}, {23, 59, 2.0}}},
        {"clocks go forward at 2.00: the skipped hour keeps the old offset", "Europe/Berlin",
         QDate(2026, 3, 29), {{1, 59, 1.0}, {2, 0, 1.0}, {2, 59, 1.0}, {3, 0, 2.0}, {23, 59, 2.0}}},
        {"clocks go back at 3.00", "Europe/Berlin", QDate(2026, 10, 25),
         {{0, 0, 2.0}, {1, 59, 2.0}, {3, 0, 1.0}, {23, 59, 1.0}}},
        {"half-hour zone", "Asia/Kolkata", QDate(2026, 1, 31), {{0, 0, 5.5}, {23, 59, 5.5}}},
        {"west of Greenwich", "America/New_York", QDate(2026, 12, 31), {{0, 0, -5.0}, {23, 59, -5.0}}},
    };
    for (const auto& c : cases) {
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        const std::vector<engine::LocalDateTime> minutes = DayMinutes(c.day, zone);
        // 1440 entries on every day, including the 23-hour and 25-hour days.
        ASSERT_EQ(minutes.size(), 1440u) << c.name;
        for (std::size_t m = 0; m < minutes.size(); ++m) {
            const engine::LocalDateTime& local = minutes[m];
            ASSERT_EQ(local.year, c.day.year()) << c.name << " minute " << m;
            ASSERT_EQ(local.month, c.day.month()) << c.name << " minute " << m;
            ASSERT_EQ(local.day, c.day.day()) << c.name << " minute " << m;
            // The entry at index m lies m minutes after local midnight.
            ASSERT_EQ(local.hour * 60 + local.minute, static_cast<int>(m)) << c.name;
        }
        for (const Probe& p : c.probes) {
            // Offsets are compared exactly as doubles, so a half-hour zone must give exactly 5.5.
            EXPECT_EQ(minutes[static_cast<std::size_t>(p.hour * 60 + p.minute)].utcOffsetHours, p.offset)
                << c.name << " at " << p.hour << "." << p.minute;
        }
    }
}

// Reads the number a text begins with and stops at the first character that cannot continue it.
// Leading blanks, a sign, a leading ".", and an exponent are accepted: "2e1" reads as 20. Text
// with no leading number reads as 0.
TEST(LeadingNumber, TheNumberABoxBeginsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"15", 15},   {"0", 0},     {"1.5x", 1.5}, {" -2", -2}, {"+3", 3},
                 {"abc", 0},   {"", 0},      {".5", 0.5},   {"7 8", 7},  {"2e1", 20}};
    for (const auto& c : cases)
        EXPECT_EQ(scan::LeadingNumber(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kelvaronde::scantest
