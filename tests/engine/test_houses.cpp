// House systems: worked cusps of every system, the wheel flags each one sets, the dispatch,
// and the charts beyond the polar circles where Koch and Placidus fall back to Equal cusps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/chart_engine.h"
#include "engine/houses.h"

namespace kelvaronde::engine {
namespace {

constexpr double kObliquity2000 = 0.4090926365;  // 23.4392815 degrees
constexpr double kObliquity = 0.4091;
constexpr double kUnset = -7.0;  // sentinel for entries a routine must not touch

// Cusp, positions and flag arrays filled with sentinels, so that writes outside the cusps,
// positions 13 and 14 and the flags a system owns show up.
struct Arrays {
    CuspDoubles cusps;
    BodyDoubles positions;
    WheelFlagArray flags;
    explicit Arrays(bool flagValue = true) {
        cusps.fill(kUnset);
        positions.fill(kUnset);
        flags.fill(flagValue);
    }
};

// The cusps follow each other round the wheel: the forward arcs from cusp 1 to 2, ..., 12 to 1
// add up to exactly one turn.
bool InOrderAroundWheel(const CuspDoubles& cusps) {
    double total = 0;
    for (int n = 1; n <= 12; ++n) {
        double arc = cusps[n % 12 + 1] - cusps[n];
        if (arc < 0) arc += 360.0;
        total += arc;
    }
    return std::fabs(total - 360.0) < 1e-6;
}

std::string CuspList(const CuspDoubles& cusps) {
    std::string text;
    for (int n = 1; n <= 12; ++n) text += " " + std::to_string(cusps[n]);
    return text;
}

// What every system promises for any chart: finite cusps in [0, 360), entry 0 and every
// position but 13 and 14 left alone, positions 13 and 14 the angles of the chart.
void ExpectWellFormed(const Arrays& a) {
    EXPECT_EQ(a.cusps[0], kUnset) << "cusp entry 0 written";
    for (int n = 1; n <= 12; ++n) {
        EXPECT_TRUE(std::isfinite(a.cusps[n])) << "cusp " << n;
        EXPECT_GE(a.cusps[n], 0.0) << "cusp " << n;
        EXPECT_LT(a.cusps[n], 360.0) << "cusp " << n;
    }
    for (int b = 0; b <= 15; ++b) {
        if (b == kAscendant || b == kMidheaven) continue;
        EXPECT_EQ(a.positions[b], kUnset) << "position " << b << " written";
    }
}

// The quadrant systems: cusps 1 and 10 are the angles (positions 13 and 14), 4 and 7 their
// opposites, and the Midheaven is not drawn as a point of its own.
void ExpectQuadrantAngles(const Arrays& a) {
    EXPECT_EQ(a.positions[kAscendant], a.cusps[1]);
    EXPECT_EQ(a.positions[kMidheaven], a.cusps[10]);
    double c7 = a.cusps[1] + 180.0;
    if (c7 >= 360.0) c7 -= 360.0;
    double c4 = a.cusps[10] + 180.0;
    if (c4 >= 360.0) c4 -= 360.0;
    EXPECT_EQ(a.cusps[7], c7);
    EXPECT_EQ(a.cusps[4], c4);
    EXPECT_FALSE(a.flags[kMidheaven]);
}

// ---------------------------------------------------------------------------------------------
// Placidus

struct PlacidusRow {
    const char* name;
    double lst, latitude, offset;
    std::array<double, 12> cusps;  // 1..12, to six decimals
};

TEST(Placidus, WorkedCusps) {
    const PlacidusRow rows[] = {
        {"equator, LST 0", 0.0, 0.0, 0.0,
         {90.016667, 117.910552, 147.818743, 180.016667, 212.181257, 242.089448, 270.016667,
          297.910552, 327.818743, 0.016667, 32.181257, 62.089448}},
        {"51.5 N, LST 3.7", 3.7, 51.5, 0.0,
         {155.746516, 176.387616, 203.377831, 237.782448, 275.904415, 309.107742, 335.746516,
          356.387616, 23.377831, 57.782448, 95.904415, 129.107742}},
        {"51.5 N, LST 3.7, sidereal", 3.7, 51.5, -24.7364909,
         {131.010025, 151.651125, 178.641340, 213.045957, 251.167924, 284.371251, 311.010025,
          331.651125, 358.641340, 33.045957, 71.167924, 104.371251}},
        {"33.9 S, LST 18.9", 18.9, -33.9, 0.0,
         {11.400703, 39.190980, 69.911256, 102.438729, 134.833338, 164.982604, 191.400703,
          219.190980, 249.911256, 282.438729, 314.833338, 344.982604}},
        // The arc-minute carries the Ascendant past 360 to 0.000154 while the sorted table's
        // Ascendant entry is 359.983487: measured round the circle they are neighbours.
        {"Ascendant at the seam", 17.99899, 0.0, 0.0,
         {0.000154, 32.165486, 62.074976, 90.002767, 117.896079, 147.802972, 180.000154,
          212.165486, 242.074976, 270.002767, 297.896079, 327.802972}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrays a;
        PlacidusStats stats;
        EXPECT_TRUE(PlacidusCusps(row.lst, row.latitude, kObliquity2000, row.offset, a.cusps,
                                  a.positions, a.flags, &stats));
        EXPECT_FALSE(stats.fellBack);
        EXPECT_FALSE(stats.startedAtNearest);
        for (int n = 1; n <= 12; ++n)
            EXPECT_NEAR(a.cusps[n], row.cusps[n - 1], 1e-6) << "cusp " << n << ":" << CuspList(a.cusps);
        ExpectWellFormed(a);
        ExpectQuadrantAngles(a);
        EXPECT_TRUE(InOrderAroundWheel(a.cusps)) << CuspList(a.cusps);
    }
}

TEST(Placidus, EveryIterationOnTheEquatorTakesTwoPasses) {
    for (double lst : {0.0, 5.5, 12.0, 17.99899, 23.9}) {
        SCOPED_TRACE("LST " + std::to_string(lst));
        Arrays a;
        PlacidusStats stats;
        PlacidusCusps(lst, 0.0, kObliquity2000, 0.0, a.cusps, a.positions, a.flags, &stats);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(stats.passes[i], 2) << "cusp " << i;
    }
}

// Largest pass count of any iteration over a day of sidereal times (the slowest ones lie near
// 6 h in the north), against the counts the method is known for.
TEST(Placidus, PassCountsGrowTowardThePolarCircle) {
    struct Row {
        double latitude;
        double fromHour, toHour, stepHours;
        long least, most;
    };
    const Row rows[] = {
        {30.0, 0.0, 24.0, 1.0 / 600, 7, 7},
        {45.0, 0.0, 24.0, 1.0 / 600, 10, 10},
        {60.0, 0.0, 24.0, 1.0 / 600, 27, 27},
        {65.0, 0.0, 24.0, 1.0 / 600, 103, 103},
        {66.0, 0.0, 24.0, 1.0 / 600, 281, 281},
        {66.5, 5.5, 7.0, 1.0 / 300, 2400, 2800},      // about 2,600
        {66.55, 5.9, 6.6, 1.0 / 300, 13500, 15500},   // about 14,500, still no fallback
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("latitude " + std::to_string(row.latitude));
        long most = 0;
        const int steps = static_cast<int>(std::lround((row.toHour - row.fromHour) / row.stepHours));
        for (int k = 0; k < steps; ++k) {
            Arrays a;
            PlacidusStats stats;
            const double lst = row.fromHour + k * row.stepHours;
            ASSERT_TRUE(PlacidusCusps(lst, row.latitude, kObliquity2000, 0.0, a.cusps, a.positions,
                                      a.flags, &stats))
                << "LST " << lst;
            for (int i = 1; i <= 6; ++i) most = std::max(most, stats.passes[i]);
        }
        EXPECT_GE(most, row.least);
        EXPECT_LE(most, row.most);
    }
}

// Near LST 18 h in the north (6 h in the south), from about 65.3 degrees, no table entry lies
// within 1 degree of the Ascendant; the nearest one starts the ring.
TEST(Placidus, NearestEntryStartsTheRingWhenNoneIsWithinOneDegree) {
    struct Row {
        const char* name;
        double lst, latitude;
    };
    const Row rows[] = {
        {"66 N, LST 18", 18.0, 66.0},
        {"65.5 N, LST 17.95", 17.95, 65.5},
        {"66 S, LST 6", 6.0, -66.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrays a;
        PlacidusStats stats;
        EXPECT_TRUE(PlacidusCusps(row.lst, row.latitude, kObliquity2000, 0.0, a.cusps,
                                  a.positions, a.flags, &stats));
        EXPECT_TRUE(stats.startedAtNearest);
        ExpectWellFormed(a);
        ExpectQuadrantAngles(a);
        EXPECT_TRUE(InOrderAroundWheel(a.cusps)) << CuspList(a.cusps);
    }
}

// Right at the polar circle an iteration can take more passes than the limit; that chart is
// drawn with Equal cusps.
TEST(Placidus, IterationPastThePassLimitFallsBackToEqual) {
    Arrays a(false);
    PlacidusStats stats;
    EXPECT_FALSE(PlacidusCusps(6.0, 66.56, kObliquity2000, 0.0, a.cusps, a.positions, a.flags,
                               &stats));
    EXPECT_TRUE(stats.fellBack);

    Arrays equal(false);
    EqualCusps(6.0, 66.56, 0.0, kObliquity2000, equal.cusps, equal.positions, equal.flags);
    EXPECT_EQ(a.cusps, equal.cusps);
    EXPECT_EQ(a.positions, equal.positions);
    EXPECT_TRUE(a.flags[kMidheaven]);
    EXPECT_FALSE(a.flags[kAscendant]);
}

// ---------------------------------------------------------------------------------------------
// Koch, Regiomontanus and Campanus: cusps 11, 12, 2 and 3 (to four decimals unless stated).

enum class Quadrant { Koch, Regiomontanus, Campanus };

const char* NameOf(Quadrant system) {
    switch (system) {
        case Quadrant::Koch: return "Koch";
        case Quadrant::Regiomontanus: return "Regiomontanus";
        case Quadrant::Campanus: return "Campanus";
    }
    return "?";
}

void Compute(Quadrant system, double lst, double latitude, double obliquity, double offset,
             Arrays& a) {
    switch (system) {
        case Quadrant::Koch:
            EXPECT_TRUE(KochCusps(lst, latitude, obliquity, offset, a.cusps, a.positions, a.flags));
            break;
        case Quadrant::Regiomontanus:
            RegiomontanusCusps(lst, latitude, obliquity, offset, a.cusps, a.positions, a.flags);
            break;
        case Quadrant::Campanus:
            CampanusCusps(latitude, lst, a.cusps, obliquity, offset, a.positions, a.flags);
            break;
    }
}

struct QuadrantRow {
    Quadrant system;
    const char* name;
    double lst, latitude, offset;
    double c11, c12, c2, c3;
    double tolerance;
};

TEST(QuadrantSystems, WorkedCusps) {
    const QuadrantRow rows[] = {
        // On the equator the three systems agree.
        {Quadrant::Koch, "equator, LST 0", 0.0, 0.0, 0.0, 32.1813, 62.0895, 117.9105, 147.8187, 5e-5},
        {Quadrant::Koch, "50 N, LST 2", 2.0, 50.0, 0.0, 81.4313, 111.5909, 162.0565, 187.1710, 5e-5},
        {Quadrant::Koch, "33.9 S, LST 14.5, sidereal", 14.5, -33.9, -24.0, 234.2201, 264.4520,
         319.9125, 348.0662, 5e-5},
        {Quadrant::Regiomontanus, "equator, LST 0", 0.0, 0.0, 0.0, 32.1813, 62.0895, 117.9105,
         147.8187, 5e-5},
        // RAMC + H is 180 degrees for cusp 3: N vanishes, D is negative, the cusp is 180.
        {Quadrant::Regiomontanus, "50 N, LST 2", 2.0, 50.0, 0.0, 75.6402, 112.3205, 157.4664,
         180.0, 5e-5},
        {Quadrant::Regiomontanus, "33.9 S, LST 14.5, sidereal", 14.5, -33.9, -24.0, 232.7553,
         265.5079, 316.4743, 343.1313, 5e-5},
        {Quadrant::Campanus, "equator, LST 0", 0.0, 0.0, 0.0, 32.1813, 62.0895, 117.9105,
         147.8187, 5e-5},
        {Quadrant::Campanus, "50 N, LST 2", 2.0, 50.0, 0.0, 61.3706, 99.4598, 165.7900, 188.8986,
         5e-5},
        {Quadrant::Campanus, "33.9 S, LST 14.5, sidereal", 14.5, -33.9, -24.0, 227.4350,
         260.7129, 320.4813, 347.4988, 5e-5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(NameOf(row.system)) + ", " + row.name);
        Arrays a;
        Compute(row.system, row.lst, row.latitude, kObliquity, row.offset, a);
        EXPECT_NEAR(a.cusps[11], row.c11, row.tolerance);
        EXPECT_NEAR(a.cusps[12], row.c12, row.tolerance);
        EXPECT_NEAR(a.cusps[2], row.c2, row.tolerance);
        EXPECT_NEAR(a.cusps[3], row.c3, row.tolerance);
        ExpectWellFormed(a);
        ExpectQuadrantAngles(a);
        EXPECT_TRUE(InOrderAroundWheel(a.cusps)) << CuspList(a.cusps);

        // The other intermediate cusps lie opposite: Koch forms them from the cusp, the other
        // two compute each on its own.
        const double tolerance = row.system == Quadrant::Koch ? 0.0 : 1e-9;
        for (int n : {11, 12, 2, 3}) {
            const int m = n + 6 > 12 ? n - 6 : n + 6;
            double difference = std::fabs(a.cusps[m] - Mod360(a.cusps[n] + 180.0));
            difference = std::min(difference, 360.0 - difference);
            EXPECT_LE(difference, tolerance) << "cusp " << m << " opposite " << n;
        }
    }
}

TEST(Regiomontanus, CuspAtRightAscension360IsStoredAsZero) {
    // At LST 2 h, 50 N cusp 9's circle meets the equator at 360 degrees: stored as 0, not 360.
    Arrays a;
    RegiomontanusCusps(2.0, 50.0, kObliquity, 0.0, a.cusps, a.positions, a.flags);
    EXPECT_EQ(a.cusps[9], 0.0);
    EXPECT_NEAR(a.cusps[3], 180.0, 1e-9);
}

TEST(Campanus, PrimeVerticalStepsAreOffByOneMillionthOfADegree) {
    // 61.370589 to six decimals; the same with 60 in place of 60.000001 would give 61.370588.
    Arrays a;
    CampanusCusps(50.0, 2.0, a.cusps, kObliquity, 0.0, a.positions, a.flags);
    EXPECT_NEAR(a.cusps[11], 61.370589, 5e-7);
}

// A cusp that lands a hair below 0 after the zodiac offset is brought up to 360 and then must
// be stored as 0. The offset here is one step past minus cusp 11, so that cusp 11 comes out as
// minus one unit of the last place.
TEST(AllSystems, CuspRoundingUpTo360IsStoredAsZero) {
    struct Row {
        const char* name;
        std::function<void(double offset, Arrays&)> compute;
    };
    const std::vector<Row> rows = {
        {"Placidus", [](double offset, Arrays& a) {
             PlacidusCusps(0.0, 0.0, kObliquity2000, offset, a.cusps, a.positions, a.flags);
         }},
        {"Koch", [](double offset, Arrays& a) {
             KochCusps(2.0, 50.0, kObliquity, offset, a.cusps, a.positions, a.flags);
         }},
        {"Regiomontanus", [](double offset, Arrays& a) {
             RegiomontanusCusps(2.0, 50.0, kObliquity, offset, a.cusps, a.positions, a.flags);
         }},
        {"Campanus", [](double offset, Arrays& a) {
             CampanusCusps(50.0, 2.0, a.cusps, kObliquity, offset, a.positions, a.flags);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrays tropical;
        row.compute(0.0, tropical);
        Arrays shifted;
        row.compute(-std::nextafter(tropical.cusps[11], 400.0), shifted);
        EXPECT_EQ(shifted.cusps[11], 0.0);
        ExpectWellFormed(shifted);
        EXPECT_TRUE(InOrderAroundWheel(shifted.cusps)) << CuspList(shifted.cusps);
    }
}

// ---------------------------------------------------------------------------------------------
// Equal and Whole sign

struct SignRow {
    const char* name;
    bool whole;
    double lst, latitude, offset;
    double ascendant, midheaven;   // to four decimals
    std::array<double, 12> cusps;  // 1..12, to four decimals
};

TEST(EqualAndWhole, WorkedCusps) {
    const SignRow rows[] = {
        {"Equal, 50 N, LST 2", false, 2.0, 50.0, 0.0, 137.1426, 32.1980,
         {137.1426, 167.1426, 197.1426, 227.1426, 257.1426, 287.1426, 317.1426, 347.1426,
          17.1426, 47.1426, 77.1426, 107.1426}},
        {"Whole, 50 N, LST 2", true, 2.0, 50.0, 0.0, 137.1426, 32.1980,
         {120, 150, 180, 210, 240, 270, 300, 330, 0, 30, 60, 90}},
        {"Equal, 33.9 S, LST 14.5, sidereal: cusp 4 wraps", false, 14.5, -33.9, -24.0, 292.1656,
         195.9238,
         {292.1656, 322.1656, 352.1656, 22.1656, 52.1656, 82.1656, 112.1656, 142.1656, 172.1656,
          202.1656, 232.1656, 262.1656}},
        {"Whole, 33.9 S, LST 14.5, sidereal", true, 14.5, -33.9, -24.0, 292.1656, 195.9238,
         {270, 300, 330, 0, 30, 60, 90, 120, 150, 180, 210, 240}},
        // Offset chosen so that the Ascendant is exactly 30: cusp 12 is 0, never 360.
        {"Equal, Ascendant exactly 30", false, 0.0, 0.0, -60.016666666666666, 30.0, 300.0,
         {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0}},
        {"Whole, Ascendant at 30 (Taurus)", true, 0.0, 0.0, -60.016666666666666, 30.0, 300.0,
         {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0}},
        {"Whole, Ascendant in Taurus", true, 0.0, 0.0, -50.0, 40.0167, 310.0167,
         {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0}},
        {"Whole, Ascendant in Aries: no wrap", true, 0.0, 0.0, -80.0, 10.0167, 280.0167,
         {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrays a(false);
        if (row.whole) {
            WholeSignCusps(row.lst, row.latitude, row.offset, kObliquity, a.cusps, a.positions,
                           a.flags);
        } else {
            EqualCusps(row.lst, row.latitude, row.offset, kObliquity, a.cusps, a.positions,
                       a.flags);
        }
        for (int n = 1; n <= 12; ++n)
            EXPECT_NEAR(a.cusps[n], row.cusps[n - 1], 5e-5) << "cusp " << n << ":" << CuspList(a.cusps);
        EXPECT_NEAR(a.positions[kAscendant], row.ascendant, 5e-5);
        EXPECT_NEAR(a.positions[kMidheaven], row.midheaven, 5e-5);
        ExpectWellFormed(a);
        EXPECT_TRUE(InOrderAroundWheel(a.cusps)) << CuspList(a.cusps);
        EXPECT_TRUE(a.flags[kMidheaven]);
        EXPECT_EQ(a.flags[kAscendant], row.whole);
        if (row.whole) {
            EXPECT_EQ(std::fmod(a.cusps[1], 30.0), 0.0);
        } else {
            EXPECT_EQ(a.cusps[1], a.positions[kAscendant]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Dispatch

struct DispatchRow {
    std::int64_t setting;
    HouseSystem drawn;
    const char* name;
    bool flag13, flag14;
};

// Every system after the dispatch cleared the two flags, starting from both states.
TEST(HouseCusps, NamesAndWheelFlagsPerSystem) {
    const DispatchRow rows[] = {
        {0, kKoch, "Koch", false, false},
        {1, kPlacidus, "Placidus", false, false},
        {2, kRegiomontanus, "Regiomontanus", false, false},
        {3, kCampanus, "Campanus", false, false},
        {4, kEqual, "Equal", false, true},
        {5, kWhole, "Whole", true, true},
        {6, kNoHouses, "None", false, false},
        // A number no list offers (an edited settings file) is taken as Placidus.
        {7, kPlacidus, "Placidus", false, false},
        {-1, kPlacidus, "Placidus", false, false},
    };
    for (const auto& row : rows) {
        for (bool before : {false, true}) {
            SCOPED_TRACE(std::string("setting ") + std::to_string(row.setting) + ", flags before " +
                         (before ? "on" : "off"));
            ChartEngine engine;
            engine.WheelFlags.fill(before);
            const HouseSystem drawn =
                HouseCusps(3.7, 51.5, kObliquity2000, 0.0, row.setting, engine, ChartSet::Transit);
            EXPECT_EQ(drawn, row.drawn);
            EXPECT_EQ(HouseSystemName(drawn), row.name);
            EXPECT_EQ(engine.WheelFlags[kAscendant], row.flag13);
            EXPECT_EQ(engine.WheelFlags[kMidheaven], row.flag14);
            for (int b = 0; b <= 30; ++b) {
                if (b == kAscendant || b == kMidheaven) continue;
                EXPECT_EQ(engine.WheelFlags[b], before) << "flag " << b;
            }
        }
    }
    EXPECT_EQ(HouseSystemName(static_cast<HouseSystem>(7)), "") << "no system has number 7";
}

TEST(HouseCusps, OutOfRangeSettingComputesPlacidusOverThePreviousChart) {
    ChartEngine engine;
    engine.TransitCusps.fill(123.0);
    HouseCusps(3.7, 51.5, kObliquity2000, 0.0, 99, engine, ChartSet::Transit);

    Arrays expected;
    PlacidusCusps(3.7, 51.5, kObliquity2000, 0.0, expected.cusps, expected.positions,
                  expected.flags);
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(engine.TransitCusps[n], expected.cusps[n]) << "cusp " << n;
    EXPECT_EQ(engine.TransitPositions[kAscendant], expected.positions[kAscendant]);
    EXPECT_EQ(engine.TransitPositions[kMidheaven], expected.positions[kMidheaven]);
}

TEST(HouseCusps, NoHousesZeroesTheCuspsAndLeavesThePositions) {
    ChartEngine engine;
    engine.TransitCusps.fill(123.0);
    engine.TransitPositions.fill(45.0);
    engine.WheelFlags.fill(true);
    const HouseSystem drawn =
        HouseCusps(3.7, 51.5, kObliquity2000, 0.0, 6, engine, ChartSet::Transit);
    EXPECT_EQ(drawn, kNoHouses);
    EXPECT_EQ(HouseSystemName(drawn), "None");
    EXPECT_EQ(engine.TransitCusps[0], 123.0);
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(engine.TransitCusps[n], 0.0) << "cusp " << n;
    for (int b = 0; b <= 15; ++b) EXPECT_EQ(engine.TransitPositions[b], 45.0) << "position " << b;
    EXPECT_FALSE(engine.WheelFlags[kAscendant]);
    EXPECT_FALSE(engine.WheelFlags[kMidheaven]);
}

TEST(HouseCusps, WritesTheChartItIsGiven) {
    for (ChartSet chart : {ChartSet::Transit, ChartSet::Natal}) {
        const bool natal = chart == ChartSet::Natal;
        SCOPED_TRACE(natal ? "natal" : "transit");
        ChartEngine engine;
        engine.TransitCusps.fill(kUnset);
        engine.TransitPositions.fill(kUnset);
        engine.NatalCusps.fill(kUnset);
        engine.NatalPositions.fill(kUnset);
        HouseCusps(0.0, 0.0, kObliquity2000, 0.0, 1, engine, chart);

        const CuspDoubles& written = natal ? engine.NatalCusps : engine.TransitCusps;
        const BodyDoubles& positions = natal ? engine.NatalPositions : engine.TransitPositions;
        const CuspDoubles& other = natal ? engine.TransitCusps : engine.NatalCusps;
        const BodyDoubles& otherPositions = natal ? engine.TransitPositions : engine.NatalPositions;
        EXPECT_NEAR(written[1], 90.016667, 1e-6);
        EXPECT_NEAR(written[10], 0.016667, 1e-6);
        EXPECT_EQ(positions[kAscendant], written[1]);
        EXPECT_EQ(positions[kMidheaven], written[10]);
        for (double value : other) EXPECT_EQ(value, kUnset);
        for (double value : otherPositions) EXPECT_EQ(value, kUnset);
    }
}

TEST(HouseCusps, SwitchingFromWholeToPlacidusTurnsBothPointsOff) {
    ChartEngine engine;
    HouseCusps(3.7, 51.5, kObliquity2000, 0.0, kWhole, engine, ChartSet::Transit);
    ASSERT_TRUE(engine.WheelFlags[kAscendant]);
    ASSERT_TRUE(engine.WheelFlags[kMidheaven]);
    HouseCusps(3.7, 51.5, kObliquity2000, 0.0, kPlacidus, engine, ChartSet::Transit);
    EXPECT_FALSE(engine.WheelFlags[kAscendant]);
    EXPECT_FALSE(engine.WheelFlags[kMidheaven]);
}

// ---------------------------------------------------------------------------------------------
// Beyond the polar circles

TEST(HouseCusps, PolarChartsOfKochAndPlacidusAreDrawnWithEqualCusps) {
    const double latitudes[] = {66.6, 70.0, 80.0, -66.6, -70.0, -80.0};
    // 17.6 h at 66.6 N (5.6 h at 66.6 S) is a moment where the Midheaven degree still has an
    // ascensional difference but the Koch cusps would not follow each other round the wheel.
    const double hours[] = {0.0, 3.0, 5.6, 6.0, 9.0, 12.0, 15.0, 17.6, 18.0, 21.0};
    for (std::int64_t setting : {std::int64_t{kKoch}, std::int64_t{kPlacidus}}) {
        for (double latitude : latitudes) {
            for (double lst : hours) {
                SCOPED_TRACE(std::string(setting == kKoch ? "Koch" : "Placidus") + ", latitude " +
                             std::to_string(latitude) + ", LST " + std::to_string(lst));
                ChartEngine engine;
                const HouseSystem drawn = HouseCusps(lst, latitude, kObliquity2000, -24.0, setting,
                                                     engine, ChartSet::Transit);
                EXPECT_EQ(drawn, kEqual);
                EXPECT_EQ(HouseSystemName(drawn), "Equal");

                Arrays equal(false);
                EqualCusps(lst, latitude, -24.0, kObliquity2000, equal.cusps, equal.positions,
                           equal.flags);
                for (int n = 1; n <= 12; ++n) {
                    EXPECT_EQ(engine.TransitCusps[n], equal.cusps[n]) << "cusp " << n;
                    EXPECT_TRUE(std::isfinite(engine.TransitCusps[n])) << "cusp " << n;
                    EXPECT_GE(engine.TransitCusps[n], 0.0) << "cusp " << n;
                    EXPECT_LT(engine.TransitCusps[n], 360.0) << "cusp " << n;
                }
                EXPECT_TRUE(InOrderAroundWheel(engine.TransitCusps)) << CuspList(engine.TransitCusps);
                EXPECT_EQ(engine.TransitPositions[kAscendant], engine.TransitCusps[1]);
                EXPECT_EQ(engine.TransitPositions[kMidheaven], equal.positions[kMidheaven]);
                EXPECT_TRUE(engine.WheelFlags[kMidheaven]);
                EXPECT_FALSE(engine.WheelFlags[kAscendant]);
            }
        }
    }
}

// The other systems keep their own cusps at polar latitudes; they stay finite and in range.
TEST(HouseCusps, PolarChartsOfTheOtherSystemsStayFinite) {
    for (std::int64_t setting : {2, 3, 4, 5}) {
        for (double latitude : {66.6, 70.0, 80.0, -66.6, -70.0, -80.0}) {
            for (int hour = 0; hour < 24; hour += 2) {
                SCOPED_TRACE("setting " + std::to_string(setting) + ", latitude " +
                             std::to_string(latitude) + ", LST " + std::to_string(hour));
                ChartEngine engine;
                EXPECT_EQ(HouseCusps(hour, latitude, kObliquity2000, 0.0, setting, engine,
                                     ChartSet::Transit),
                          static_cast<HouseSystem>(setting));
                for (int n = 1; n <= 12; ++n) {
                    EXPECT_TRUE(std::isfinite(engine.TransitCusps[n])) << "cusp " << n;
                    EXPECT_GE(engine.TransitCusps[n], 0.0) << "cusp " << n;
                    EXPECT_LT(engine.TransitCusps[n], 360.0) << "cusp " << n;
                }
                if (setting >= kEqual) {
                    EXPECT_TRUE(InOrderAroundWheel(engine.TransitCusps));
                }
            }
        }
    }
}

}  // namespace
}  // namespace kelvaronde::engine
