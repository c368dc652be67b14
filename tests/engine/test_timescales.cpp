// Julian day numbers, sidereal time, obliquity and the sidereal offset.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/chart_engine.h"
#include "engine/timescales.h"

namespace kelvaronde::engine {
namespace {

// Dates up to 1582-10-15 are read in the Julian calendar and later ones in the Gregorian. So 10-15
// falls eleven days after 10-04, while 10-16 falls only two days after it. Out-of-range months and
// days roll over: month 13 of 2023 equals 2024-01-01, month 0 of 2024 is 31 days earlier
// (2023-12-01), and day 0 and day 32 of January are the neighbouring days.
TEST(JulianDayNumber, ReferenceDates) {
    struct {
        const char* name;
        std::int64_t month, day, year, jdn;
    } const cases[] = {
        {"2000-01-01", 1, 1, 2000, 2451545},
        {"1899-12-31", 12, 31, 1899, 2415020},
        {"1900-01-01", 1, 1, 1900, 2415021},
        {"2024-02-29 (leap day)", 2, 29, 2024, 2460370},
        {"1582-10-04 (last Julian)", 10, 4, 1582, 2299160},
        {"1582-10-15 read as Julian", 10, 15, 1582, 2299171},
        {"1582-10-16 (first read as Gregorian)", 10, 16, 1582, 2299162},
        {"month 13 of 2023", 13, 1, 2023, 2460311},
        {"2024-01-01", 1, 1, 2024, 2460311},
        {"month 0 of 2024", 0, 1, 2024, 2460280},
        {"day 0 of January 2024", 1, 0, 2024, 2460310},
        {"day 32 of January 2024", 1, 32, 2024, 2460342},
        {"2100-03-01 (not a leap year)", 3, 1, 2100, 2488129},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JulianDayNumber(c.month, c.day, c.year), c.jdn) << c.name;
    }
}

TEST(SplitHours, RoundsToTheNearestSecondWithCarry) {
    struct {
        double hours;
        std::int64_t h, m, s;
    } const cases[] = {
        {0, 0, 0, 0},         {1.5, 1, 30, 0},      {23.9998, 23, 59, 59},
        {23.9999, 24, 0, 0},  {0.0993333, 0, 5, 58}, {13.0083333, 13, 0, 30},
    };
    for (const auto& c : cases) {
        // The outputs start at -1 so that a value left unwritten fails.
        std::int64_t h = -1, m = -1, s = -1;
        SplitHours(c.hours, h, m, s);
        EXPECT_EQ(h, c.h) << "hours " << c.hours;
        EXPECT_EQ(m, c.m) << "hours " << c.hours;
        EXPECT_EQ(s, c.s) << "hours " << c.hours;
    }
}

TEST(SplitHours, NonFiniteGivesZero) {
    // A non-finite input must still write all three outputs, and the check expects their sum to be
    // 0.
    std::int64_t h = -1, m = -1, s = -1;
    SplitHours(std::nan(""), h, m, s);
    EXPECT_EQ(h + m + s, 0);
    SplitHours(INFINITY, h, m, s);
    EXPECT_EQ(h + m + s, 0);
}

// One reference moment. t is Julian centuries of 36525 days counted from JDN 2415020 at 12 h, so
// 2451545 at 12 h gives exactly 1. obliquity is in radians, and offset is what ZodiacOffset
// becomes when the sidereal zodiac is requested.
struct SiderealCase {
    const char* name;
    std::int64_t jdn;
    double hours;
    double longitude;
    double t;
    double lst;
    const char* text;
    double obliquity;
    double offset;  // with the sidereal zodiac
};

const SiderealCase kSiderealCases[] = {
    {"T = 1 (2000-01-01 12h UT)", 2451545, 12, 0, 1.0, 18.6973914, "18H41M51S", 0.4090926365,
     -24.7364909},
    {"T = 0 (1899-12-31 12h UT)", 2415020, 12, 0, 0.0, 18.6460656, "18H38M46S", 0.4093197474,
     -23.3487821},
};

TEST(SiderealTimeAndObliquity, ReferenceMoments) {
    for (const auto& c : kSiderealCases) {
        // ZodiacOffset chooses the zodiac. A value of 0 keeps the tropical zodiac and stays 0; a
        // nonzero value is overwritten with the computed sidereal offset. The other results must
        // be the same either way.
        for (double zodiac : {0.0, 1.0}) {
            ChartEngine engine;
            engine.ZodiacOffset = zodiac;
            // The out-parameters start at -1 and "old" so that a result left unwritten fails.
            double lst = -1, t = -1, obliquity = -1;
            std::string text = "old";
            SiderealTimeAndObliquity(engine, c.jdn, c.hours, lst, t, obliquity, c.longitude, text);
            const std::string name = std::string(c.name) + (zodiac != 0 ? " sidereal" : "");
            EXPECT_NEAR(t, c.t, 1e-15) << name;
            EXPECT_NEAR(lst, c.lst, 5e-8) << name;
            EXPECT_EQ(text, c.text) << name;
            EXPECT_NEAR(obliquity, c.obliquity, 5e-11) << name;
            // The obliquity follows the linear expression 23.452294 - 0.0130125 t in degrees and
            // is returned in radians.
            EXPECT_NEAR(obliquity * 180 / 3.141592653589793, 23.452294 - 0.0130125 * c.t,
                        1e-12)
                << name;
            if (zodiac != 0) {
                EXPECT_NEAR(engine.ZodiacOffset, c.offset, 5e-8) << name;
            } else {
                EXPECT_EQ(engine.ZodiacOffset, 0.0) << name << ": tropical stays 0";
            }
        }
    }
}

// Sanity against independent standard values for 2000-01-01 12h UT: Greenwich mean sidereal
// time 18.697375 h, mean obliquity 23.439291 degrees, and the sidereal offset near minus the
// mean ayanamsa of 24.740 degrees (the computed offset adds the nutation, some 0.004 degree).
TEST(SiderealTimeAndObliquity, SanityAgainstStandardValues) {
    ChartEngine engine;
    engine.ZodiacOffset = 1;
    double lst = 0, t = 0, obliquity = 0;
    std::string text;
    SiderealTimeAndObliquity(engine, 2451545, 12, lst, t, obliquity, 0, text);
    EXPECT_NEAR(lst, 18.697375, 5e-5) << "sidereal time (within 0.2 s)";
    EXPECT_NEAR(obliquity * 180 / 3.141592653589793, 23.439291, 2e-5) << "obliquity";
    EXPECT_NEAR(engine.ZodiacOffset, -24.740, 0.01) << "sidereal offset";
}

TEST(SiderealTimeAndObliquity, NextDayIsItsOwnExpression) {
    ChartEngine engine;
    double lst = 0, t = 0, obliquity = 0;
    std::string text;
    SiderealTimeAndObliquity(engine, 2451545, 12, lst, t, obliquity, 0, text);
    EXPECT_EQ(t, 1.0);
    // The call also stores the Julian centuries one day later, which for this moment must equal
    // 36526 / 36525 exactly.
    EXPECT_EQ(engine.JulianCenturiesNextDay, 36526.0 / 36525.0);
}

TEST(SiderealTimeAndObliquity, LongitudeWestIsEarlier) {
    double base = 0;
    for (double longitude : {0.0, 15.0, -15.0, 179.0, -179.0}) {
        for (double hours : {0.0, 5.3, 23.99}) {
            ChartEngine engine;
            double lst = 0, t = 0, obliquity = 0;
            std::string text;
            SiderealTimeAndObliquity(engine, 2460311, hours, lst, t, obliquity, 0, text);
            base = lst;
            SiderealTimeAndObliquity(engine, 2460311, hours, lst, t, obliquity, longitude,
                                     text);
            EXPECT_GE(lst, 0.0);
            EXPECT_LT(lst, 24.0);
            // A positive longitude lowers the time by longitude / 15 hours. Adding 48 keeps the
            // fmod argument positive, and the difference is taken round the 24-hour circle so that
            // results near 0 or 24 compare correctly.
            double expected = std::fmod(base - longitude / 15.0 + 48.0, 24.0);
            double diff = std::fabs(lst - expected);
            EXPECT_LT(std::min(diff, 24.0 - diff), 1e-9)
                << "longitude " << longitude << " hours " << hours;
        }
    }
}

TEST(SiderealTimeAndObliquity, ConvertedOffsetIsRecomputedOnASecondCall) {
    ChartEngine engine;
    engine.ZodiacOffset = 1;
    double lst = 0, t = 0, obliquity = 0;
    std::string text;
    SiderealTimeAndObliquity(engine, 2451545, 12, lst, t, obliquity, 0, text);
    const double first = engine.ZodiacOffset;
    SiderealTimeAndObliquity(engine, 2451545, 12, lst, t, obliquity, 0, text);
    // ZodiacOffset holds both the request and the result. A second call on the converted engine
    // must still give the same offset, not one derived from the stored value.
    EXPECT_EQ(engine.ZodiacOffset, first);
}

}  // namespace
}  // namespace kelvaronde::engine
