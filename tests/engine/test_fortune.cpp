// Part of Fortune and the void-of-course Moon.

#include <gtest/gtest.h>

#include "app/default_settings.h"
#include "engine/fortune.h"
#include "test_chart_settings.h"

namespace kelvaronde::engine {
namespace {

using app::DefaultSettingsSnapshot;
using testing::RecordingSettings;

TEST(Mod30, DegreesWithinTheSign) {
    struct Row { double x, expected; };
    // Results fall in [0, 30). A negative input wraps upward, so -10 gives 20, and 360 gives 0
    // rather than 30.
    const Row rows[] = {{359.5, 29.5}, {360, 0}, {-10, 20}, {0, 0}, {45.25, 15.25}, {29.75, 29.75}};
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(Mod30(r.x), r.expected) << "x " << r.x;
}

TEST(PartOfFortune, DayAndNightFormulas) {
    struct Row { const char* name; double sun, moon, asc; int pfDay; double expected; bool readsPfDay; };
    // The day formula is Ascendant + Moon - Sun and the night one is Ascendant + Sun - Moon, each
    // reduced into [0, 360). The Sun counts as night when it lies from 0 up to under 180 degrees
    // past the Ascendant, so 180 is day and 0 is night. PFDay is read only at night, and PFDay 1
    // then keeps the day formula: Sun 100, Moon 200 and Ascendant 0 give -100, so 260, or 100 with
    // PFDay 1.
    const Row rows[] = {
        {"Sun above the horizon", 200, 100, 0, 0, 260, false},
        {"Sun above the horizon, PFDay 1", 200, 100, 0, 1, 260, false},
        {"Sun below the horizon", 100, 200, 0, 0, 260, true},
        {"Sun below the horizon, day formula only", 100, 200, 0, 1, 100, true},
        {"Sun on the Descendant is day", 180, 90, 0, 0, 270, false},
        {"Sun on the Ascendant is night", 0, 90, 0, 0, 270, true},
        {"Sun on the Ascendant, day formula only", 0, 90, 0, 1, 90, true},
        {"night sum past 360", 10, 20, 350, 0, 340, true},
        {"day sum exactly 360 becomes 0", 10, 20, 350, 1, 0, true},
        {"Sun and Moon together, night", 40, 40, 10, 0, 10, true},
        {"Sun and Moon together, day", 300, 300, 100, 0, 100, false},
    };
    for (const auto& r : rows) {
        // Each row starts from the defaults and overrides only PFDay, and the recording wrapper
        // then shows whether the function read it.
        SettingsSnapshot snapshot = DefaultSettingsSnapshot();
        snapshot.Set("PFDay", r.pfDay);
        RecordingSettings settings(snapshot);
        EXPECT_DOUBLE_EQ(PartOfFortune(r.sun, r.moon, r.asc, settings), r.expected) << r.name;
        EXPECT_EQ(settings.WasRead("PFDay"), r.readsPfDay) << r.name;
    }
}

TEST(PartOfFortune, MissingPfDayReadsAsNight) {
    SettingsSnapshot empty;
    // With no PFDay the night formula is used, giving 0 + 100 - 200 = -100, which reduces to 260;
    // the day formula would give 100.
    EXPECT_DOUBLE_EQ(PartOfFortune(100, 200, 0, empty), 260);
}

// Every body early in its sign (1 degree), the Moon at 10 Aries: void.
BodyDoubles EarlyBodies() {
    BodyDoubles lon{};
    // Body k goes to sign k % 12 at 1 degree, so body 12 sits at 1 Aries and body 1 at 1 Taurus;
    // the Moon's entry is then replaced.
    for (int k = 1; k <= 12; ++k) lon[k] = (k % 12) * 30.0 + 1.0;
    lon[kMoon] = 10.0;
    return lon;
}

TEST(MoonVoidOfCourse, SignAndDegreeRows) {
    struct Row { const char* name; int body; double lon; bool isVoid; };
    // Each row moves one body. In these rows the Moon stops being void only when a body is later
    // in its sign and its sign is the same, sextile, square, trine or opposite. Next-sign,
    // sign-before and quincunx bodies leave it void, and so does an equal degree. The North Node
    // in a trine sign and Chiron in the same sign also leave it void.
    const Row rows[] = {
        {"all bodies earlier in their signs", kSun, 31, true},
        {"Sun 15 Leo (trine sign)", kSun, 135, false},
        {"Mars 20 Taurus (next sign)", kMars, 50, true},
        {"Venus 20 Pisces (sign before)", kVenus, 350, true},
        {"Jupiter 20 Aquarius (sextile sign)", kJupiter, 320, false},
        {"Saturn 20 Aries (same sign)", kSaturn, 20, false},
        {"Pluto 20 Libra (opposite sign)", kPluto, 200, false},
        {"Uranus 20 Scorpio (quincunx sign)", kUranus, 230, true},
        {"Neptune 20 Virgo (quincunx sign)", kNeptune, 170, true},
        {"Mercury 20 Capricorn (square sign)", kMercury, 290, false},
        {"Sun at exactly the Moon's degree of Leo", kSun, 130, true},
        {"North Node later in Leo", kNorthNode, 140, true},
        {"Chiron later in Aries", kChiron, 25, true},
    };
    for (const auto& r : rows) {
        BodyDoubles lon = EarlyBodies();
        lon[r.body] = r.lon;
        EXPECT_EQ(IsMoonVoidOfCourse(lon), r.isVoid) << r.name;
    }
}

TEST(MoonVoidOfCourse, MoonLateInItsSign) {
    BodyDoubles lon{};
    for (int k = 1; k <= 12; ++k) lon[k] = (k % 12) * 30.0 + 29.5;
    lon[kMoon] = 29.99;
    EXPECT_TRUE(IsMoonVoidOfCourse(lon));
    // Mars at 29.995 Leo is later than the Moon's 29.99 by only 0.005 degree, which is enough.
    lon[kMars] = 120 + 29.995;  // Leo, trine to Aries, later still
    EXPECT_FALSE(IsMoonVoidOfCourse(lon));
}

TEST(MoonVoidOfCourse, WritesTheEngineFlag) {
    ChartEngine engine;
    engine.TransitPositions = EarlyBodies();
    // Each call reads the transit positions and overwrites MoonVoid, so the flag can go back to
    // false.
    MoonVoidOfCourse(engine);
    EXPECT_TRUE(engine.MoonVoid);
    engine.TransitPositions[kSun] = 135;
    MoonVoidOfCourse(engine);
    EXPECT_FALSE(engine.MoonVoid);
}

}  // namespace
}  // namespace kelvaronde::engine
