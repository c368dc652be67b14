// Body positions: reference moments, an independent re-derivation of the heliocentric
// positions from the element table, the table's reading order, and the edge rules.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/chart_engine.h"
#include "engine/elements.h"
#include "engine/moon.h"
#include "engine/planets.h"
#include "engine/tables.h"
#include "engine/timescales.h"

namespace kelvaronde::engine {
namespace {

constexpr double kDeg = 57.29577951308232;
constexpr double kRad = 0.017453292519943295;
constexpr std::int64_t kGeocentric = 0;

const char* const kNames[] = {"", "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter",
                              "Saturn", "Uranus", "Neptune", "Pluto", "North Node", "Chiron"};

// Difference of two longitudes in degrees, in [-180, 180).
double AngleDiff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d < -180) d += 360;
    if (d >= 180) d -= 360;
    return d;
}

struct Chart {
    BodyDoubles longitudes{};
    BodyDoubles declinations{};
    BodyDoubles motions{};
};

class PlanetPositionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEphemerisTable(engine.EphemerisTable);
        SetMoment(1.0);
    }
    // T and the next day's T as the sidereal-time step leaves them.
    void SetMoment(double t) {
        centuries = t;
        engine.JulianCenturiesNextDay = t + 1.0 / 36525.0;
    }
    Chart Compute(std::int64_t mode, double offset = 0, std::int64_t first = 1,
                  std::int64_t last = 12) {
        Chart c;
        PlanetPositions(engine, first, last, offset, mode, centuries, c.longitudes,
                        c.declinations, c.motions);
        return c;
    }
    Chart ComputeEcliptic(std::int64_t mode, std::int64_t first = 1, std::int64_t last = 12) {
        Chart c;  // declinations hold the ecliptic latitudes
        EclipticPositions(engine, first, last, 0, mode, centuries, c.longitudes,
                          c.declinations, c.motions);
        return c;
    }

    ChartEngine engine;
    double centuries = 1.0;
};

enum class Field { Longitude, Latitude, Motion, Declination };

struct PositionCase {
    int body;
    Field field;
    double value;
};

// 2000-01-01 12h UT (T = 1), geocentric, tropical; values rounded to four places.
const PositionCase kGeocentricT1[] = {
    {kSun, Field::Longitude, 280.3758},     {kSun, Field::Latitude, 0.0},
    {kSun, Field::Motion, 1.0192},          {kSun, Field::Declination, -23.0337},
    {kMercury, Field::Longitude, 271.8913}, {kMercury, Field::Latitude, -0.9953},
    {kMercury, Field::Motion, 1.5561},      {kMars, Field::Longitude, 327.9695},
    {kMars, Field::Latitude, -1.0675},      {kMars, Field::Declination, -13.1808},
    {kSaturn, Field::Longitude, 40.3899},   {kSaturn, Field::Motion, -0.0199},
    {kPluto, Field::Longitude, 251.4746},   {kPluto, Field::Latitude, 10.8518},
    {kChiron, Field::Longitude, 252.0688},  {kChiron, Field::Latitude, 4.1050},
};

const char* FieldName(Field f) {
    switch (f) {
        case Field::Longitude: return "longitude";
        case Field::Latitude: return "latitude";
        case Field::Motion: return "daily motion";
        case Field::Declination: return "declination";
    }
    return "";
}

TEST_F(PlanetPositionsTest, GeocentricAtTOne) {
    const Chart full = Compute(kGeocentric);
    const Chart ecliptic = ComputeEcliptic(kGeocentric);
    for (const auto& c : kGeocentricT1) {
        double got = 0;
        switch (c.field) {
            case Field::Longitude: got = full.longitudes[c.body]; break;
            case Field::Latitude: got = ecliptic.declinations[c.body]; break;
            case Field::Motion: got = full.motions[c.body]; break;
            case Field::Declination: got = full.declinations[c.body]; break;
        }
        EXPECT_NEAR(got, c.value, 6e-5) << kNames[c.body] << " " << FieldName(c.field);
    }
    EXPECT_EQ(engine.BodyGlyphs[kSun], glyph::kSun);
}

TEST_F(PlanetPositionsTest, HeliocentricAtTOne) {
    const Chart geo = Compute(kGeocentric);
    const Chart helio = Compute(kHeliocentric);
    EXPECT_NEAR(helio.longitudes[kSun], 100.3816, 6e-5) << "Earth";
    EXPECT_NEAR(helio.longitudes[kMars], 359.4506, 6e-5) << "Mars";
    EXPECT_EQ(engine.BodyGlyphs[kSun], glyph::kEarth);
    // The Earth is the geocentric Sun turned by 180 degrees plus the Sun's light-time term.
    EXPECT_NEAR(AngleDiff(helio.longitudes[kSun], geo.longitudes[kSun] + 180), 0.0058, 5e-4);
    // The Moon and its node are geocentric in both modes.
    for (int body : {int(kMoon), int(kNorthNode)}) {
        EXPECT_EQ(helio.longitudes[body], geo.longitudes[body]) << kNames[body];
        EXPECT_EQ(helio.declinations[body], geo.declinations[body]) << kNames[body];
        EXPECT_EQ(helio.motions[body], geo.motions[body]) << kNames[body];
    }
    Compute(kGeocentric);
    EXPECT_EQ(engine.BodyGlyphs[kSun], glyph::kSun) << "glyph follows the last computation";
}

// Sanity against independent values for 2000-01-01 12h UT: positions from a separate
// low-precision Keplerian computation (other elements, epoch 2000), which agree with the
// almanac's positions for that day. The tolerance is what this mean-element theory achieves
// (arc-minutes for the Sun and inner planets, a few tenths of a degree further out; Chiron's
// mean elements are only good to about a degree).
TEST_F(PlanetPositionsTest, SanityAgainstIndependentPositions) {
    struct {
        int body;
        double longitude;
        double tolerance;
    } const cases[] = {
        {kSun, 280.377, 0.02},      // apparent longitude without nutation
        {kMoon, 223.33, 0.1},       {kMercury, 271.90, 0.05}, {kVenus, 241.58, 0.05},
        {kMars, 327.97, 0.05},      {kJupiter, 25.27, 0.1},   {kSaturn, 40.38, 0.1},
        {kUranus, 314.81, 0.1},     {kNeptune, 303.19, 0.1},  {kPluto, 251.46, 0.1},
        {kNorthNode, 123.93, 0.1},  // true node: mean node 125.04 less 1.12
        {kChiron, 251.1, 1.5},
    };
    const Chart c = Compute(kGeocentric);
    for (const auto& row : cases) {
        EXPECT_NEAR(AngleDiff(c.longitudes[row.body], row.longitude), 0.0, row.tolerance)
            << kNames[row.body];
    }
}

// ---- An independent re-derivation of the heliocentric positions with the usual rotation
// matrices and atan2, used to check the engine's turns, perturbation blocks and table reads.

struct Helio {
    double longitude, latitude, motion;  // degrees, degrees, degrees per day
};

Helio ReferenceHeliocentric(const EphemerisTableArray& t, int body, double T, int keplerPasses) {
    static const int start[] = {0, 1, 0, 17, 33, 49, 65, 153, 220, 278, 336, 0, 394};
    // Perturbation blocks by body: first entry and number of terms; 0 terms = no block.
    struct Block { int first, terms; };
    static const Block blocks[11][3] = {
        {}, {}, {}, {}, {}, {},
        {{81, 11}, {117, 11}, {0, -1}},            // Jupiter: y, x, no z
        {{169, 5}, {187, 5}, {205, 4}},            // Saturn
        {{236, 4}, {251, 4}, {266, 3}},            // Uranus
        {{294, 4}, {309, 4}, {324, 3}},            // Neptune
        {{352, 4}, {367, 4}, {382, 3}},            // Pluto
    };
    const int s = start[body];
    auto poly = [&](int i) { return t[i] + t[i + 1] * T + t[i + 2] * T * T; };
    double M = poly(s) * kRad;
    M -= 2 * M_PI * std::floor(M / (2 * M_PI));
    const double e = poly(s + 3);
    double E = M;
    if (keplerPasses > 0) {
        for (int k = 0; k < keplerPasses; ++k) E = M + e * std::sin(E);
    } else {
        for (int k = 0; k < 100; ++k) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
    }
    const double a = t[s + 6];
    const double w = poly(s + 7) * kRad, node = poly(s + 10) * kRad, inc = poly(s + 13) * kRad;
    const double xp = a * (std::cos(E) - e), yp = a * std::sqrt(1 - e * e) * std::sin(E);
    const double n = 0.01720209 / (std::pow(a, 1.5) * (1 - e * std::cos(E)));
    const double vxp = -a * n * std::sin(E), vyp = a * n * std::sqrt(1 - e * e) * std::cos(E);
    const double cw = std::cos(w), sw = std::sin(w), cn = std::cos(node), sn = std::sin(node);
    const double ci = std::cos(inc), si = std::sin(inc);
    auto rx = [&](double u, double v) { return (cn * cw - sn * sw * ci) * u + (-cn * sw - sn * cw * ci) * v; };
    auto ry = [&](double u, double v) { return (sn * cw + cn * sw * ci) * u + (-sn * sw + cn * cw * ci) * v; };
    auto rz = [&](double u, double v) { return sw * si * u + cw * si * v; };
    double x = rx(xp, yp), y = ry(xp, yp), z = rz(xp, yp);
    const double vx = rx(vxp, vyp), vy = ry(vxp, vyp);
    if (body >= kJupiter && body <= kPluto) {
        double value[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const Block b = blocks[body][k];
            if (b.terms < 0) continue;
            value[k] = poly(b.first);
            for (int j = 0; j < b.terms; ++j) {
                const int at = b.first + 3 + 3 * j;
                value[k] += t[at] * std::cos((t[at + 1] * T + t[at + 2]) * kRad);
            }
        }
        y += value[0];
        x += value[1];
        z += value[2];
    }
    Helio h;
    h.longitude = std::atan2(y, x) * kDeg;
    if (h.longitude < 0) h.longitude += 360;
    h.latitude = std::atan2(z, std::hypot(x, y)) * kDeg;
    h.motion = (x * vy - y * vx) / (x * x + y * y) * kDeg;
    return h;
}

TEST_F(PlanetPositionsTest, HeliocentricMatchesIndependentRederivation) {
    for (double T : {1.0, 0.0, 0.37, 1.2}) {
        SetMoment(T);
        const Chart c = ComputeEcliptic(kHeliocentric);
        for (int body : {1, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
            const Helio h = ReferenceHeliocentric(engine.EphemerisTable, body, T, 5);
            const std::string name = std::string(kNames[body]) + " at T " + std::to_string(T);
            // The engine's guard against an exactly-zero component (1.7e-9) moves results by
            // up to a few 1e-8; a wrong block, term count or turn moves them by 1e-4 or more.
            EXPECT_NEAR(AngleDiff(c.longitudes[body], h.longitude), 0, 1e-6) << name;
            EXPECT_NEAR(c.declinations[body], h.latitude, 1e-6) << name << " latitude";
            EXPECT_NEAR(c.motions[body], h.motion, 1e-7) << name << " daily motion";
        }
    }
}

TEST_F(PlanetPositionsTest, KeplerTakesExactlyFivePasses) {
    const Chart c = ComputeEcliptic(kHeliocentric);
    const Helio five = ReferenceHeliocentric(engine.EphemerisTable, kChiron, 1.0, 5);
    const Helio converged = ReferenceHeliocentric(engine.EphemerisTable, kChiron, 1.0, 0);
    ASSERT_GT(std::fabs(AngleDiff(five.longitude, converged.longitude)), 1e-4)
        << "five passes must be distinguishable from a converged solution";
    EXPECT_NEAR(AngleDiff(c.longitudes[kChiron], five.longitude), 0, 1e-6);
}

TEST_F(PlanetPositionsTest, EachBodyAloneReadsItsOwnRow) {
    // A full run reads entries 1..409 in order; a run of one body starts at that body's row.
    // Poisoning the entries no run may read shows that none is read.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    engine.EphemerisTable[0] = nan;
    engine.EphemerisTable[410] = nan;
    const Chart full = Compute(kHeliocentric);
    for (int body = 1; body <= 12; ++body) {
        EXPECT_TRUE(std::isfinite(full.longitudes[body])) << kNames[body];
        EXPECT_TRUE(std::isfinite(full.declinations[body])) << kNames[body];
    }
    for (int body = 1; body <= 12; ++body) {
        if (body == kNorthNode) continue;  // computed with the Moon, never alone
        const Chart alone = Compute(kHeliocentric, 0, body, body);
        EXPECT_EQ(alone.longitudes[body], full.longitudes[body]) << kNames[body] << " alone";
        EXPECT_EQ(alone.motions[body], full.motions[body]) << kNames[body] << " alone";
    }
    // Starting at the Moon reads Mercury's row next; at the node, Chiron's.
    const Chart fromMoon = Compute(kHeliocentric, 0, kMoon, kMercury);
    EXPECT_EQ(fromMoon.longitudes[kMercury], full.longitudes[kMercury]);
    const Chart fromNode = Compute(kHeliocentric, 0, kNorthNode, kChiron);
    EXPECT_EQ(fromNode.longitudes[kChiron], full.longitudes[kChiron]);
    // Saturn alone never touches the entries before its row.
    for (int i = 1; i < 153; ++i) engine.EphemerisTable[i] = nan;
    const Chart saturn = Compute(kHeliocentric, 0, kSaturn, kSaturn);
    EXPECT_EQ(saturn.longitudes[kSaturn], full.longitudes[kSaturn]);
}

TEST_F(PlanetPositionsTest, GeocentricRangeWithoutTheSunLacksTheEarth) {
    const Chart helio = Compute(kHeliocentric, 0, kMars, kMars);
    const Chart geo = Compute(kGeocentric, 0, kMars, kMars);
    // Only the light-time term (a few thousandths of a degree) separates them.
    const double d = AngleDiff(geo.longitudes[kMars], helio.longitudes[kMars]);
    EXPECT_NE(d, 0.0);
    EXPECT_LT(std::fabs(d), 0.01);
}

TEST_F(PlanetPositionsTest, WritesOnlyTheEntriesItOwns) {
    Chart c;
    c.longitudes.fill(777);
    c.declinations.fill(777);
    c.motions.fill(777);
    PlanetPositions(engine, 1, 12, 0, kGeocentric, centuries, c.longitudes, c.declinations,
                    c.motions);
    for (int i : {0, 13, 14, 15}) {
        EXPECT_EQ(c.longitudes[i], 777) << "longitude " << i;
        EXPECT_EQ(c.declinations[i], 777) << "declination " << i;
    }
    EXPECT_EQ(c.motions[0], 777);
    EXPECT_EQ(c.motions[13], 361);
    EXPECT_EQ(c.motions[14], 361);
    EXPECT_EQ(c.motions[15], 777);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_GE(c.longitudes[i], 0) << kNames[i];
        EXPECT_LT(c.longitudes[i], 360) << kNames[i];
        EXPECT_LE(std::fabs(c.declinations[i]), 90) << kNames[i];
    }
}

TEST_F(PlanetPositionsTest, OffsetShiftsLongitudesButNotDeclinations) {
    const double offset = -24.7364909;
    const Chart tropical = Compute(kGeocentric);
    const Chart sidereal = Compute(kGeocentric, offset);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_NEAR(AngleDiff(sidereal.longitudes[i], tropical.longitudes[i] + offset), 0, 1e-9)
            << kNames[i];
        EXPECT_NEAR(sidereal.declinations[i], tropical.declinations[i], 1e-9) << kNames[i];
        EXPECT_NEAR(sidereal.motions[i], tropical.motions[i], 1e-9) << kNames[i];
    }
}

TEST_F(PlanetPositionsTest, MoonAndNodeMotionAcrossZero) {
    double moon = 0, node = 0, latitude = 0;
    MoonPosition(0, centuries, moon, node, latitude);
    const Chart tropical = Compute(kGeocentric, 0, kMoon, kMoon);

    // An offset that puts the Moon at 359.9: the next day's Moon lies past 0.
    const Chart moonAcross = Compute(kGeocentric, -(moon + 0.1), kMoon, kMoon);
    EXPECT_NEAR(moonAcross.longitudes[kMoon], 359.9, 1e-9);
    EXPECT_NEAR(moonAcross.motions[kMoon], tropical.motions[kMoon], 1e-9);
    EXPECT_GT(moonAcross.motions[kMoon], 11);

    // An offset that puts the node at 0.02: the next day's node lies just below 360.
    const Chart nodeAcross = Compute(kGeocentric, -(node - 0.02), kMoon, kMoon);
    EXPECT_NEAR(nodeAcross.longitudes[kNorthNode], 0.02, 1e-9);
    EXPECT_GT(nodeAcross.longitudes[kNorthNode] + nodeAcross.motions[kNorthNode] + 360, 359.9);
    EXPECT_NEAR(nodeAcross.motions[kNorthNode], tropical.motions[kNorthNode], 1e-9);
    EXPECT_LT(std::fabs(nodeAcross.motions[kNorthNode]), 0.2);
}

TEST_F(PlanetPositionsTest, NodeDeclinationComesFromLatitudeZero) {
    BodyDoubles longitudes{};
    BodyDoubles declinations{};
    longitudes[kNorthNode] = 90;
    LatitudesToDeclinations(1.0, 0, longitudes, declinations);
    EXPECT_NEAR(declinations[kNorthNode], 23.4392815, 1e-7);

    // Two full computations for the same moment give the same node declination (the latitude
    // is reset, not taken from the previous declination).
    Chart c = Compute(kGeocentric);
    const double first = c.declinations[kNorthNode];
    PlanetPositions(engine, 1, 12, 0, kGeocentric, centuries, c.longitudes, c.declinations,
                    c.motions);
    EXPECT_EQ(c.declinations[kNorthNode], first);
}

TEST_F(PlanetPositionsTest, LatitudeWrapsToItsSignedValue) {
    // A circular test orbit in Chiron's row whose body sits at the top (or bottom) of an
    // inclined orbit: its heliocentric latitude is the inclination.
    auto& t = engine.EphemerisTable;
    for (int i = 394; i <= 409; ++i) t[i] = 0;
    t[400] = 10;  // a
    struct {
        double inclination, perihelion, latitude;
    } const cases[] = {{21, 90, 21}, {21, 270, -21}, {5, 90, 5}, {5, 270, -5}, {19.9, 90, 19.9}};
    for (const auto& c : cases) {
        t[401] = c.perihelion;
        t[407] = c.inclination;
        const Chart r = ComputeEcliptic(kHeliocentric, kChiron, kChiron);
        EXPECT_NEAR(r.declinations[kChiron], c.latitude, 1e-6)
            << "inclination " << c.inclination << " perihelion " << c.perihelion;
    }
}

TEST_F(PlanetPositionsTest, OutOfRangeBodiesAreNotComputed) {
    Chart c;
    c.longitudes.fill(5);
    PlanetPositions(engine, 0, 15, 0, kGeocentric, centuries, c.longitudes, c.declinations,
                    c.motions);
    EXPECT_EQ(c.longitudes[0], 5);
    EXPECT_EQ(c.longitudes[13], 5);
    EXPECT_NEAR(c.longitudes[kSun], 280.3758, 6e-5);
}

}  // namespace
}  // namespace kelvaronde::engine
