// Angle helpers and the Ascendant / Midheaven.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/angles.h"

namespace kelvaronde::engine {
namespace {

constexpr double kObliquity2000 = 0.4090926365;  // 23.4392815 degrees

struct AngleCase {
    const char* name;
    double ramcDegrees;
    double latitudeDegrees;
    double offset;
    double ascendant;
    double midheaven;
};

// Results rounded to six places, so 1e-6 covers them; each angle carries the 1' lead.
const AngleCase kAngleCases[] = {
    {"RAMC 0 on the equator", 0, 0, 0, 90.016667, 0.016667},
    {"RAMC 90 on the equator", 90, 0, 0, 180.016667, 90.016667},
    {"RAMC 180 on the equator", 180, 0, 0, 270.016667, 180.016667},
    {"RAMC 270 on the equator (Ascendant carried past 360)", 270, 0, 0, 0.016667, 270.016667},
    {"RAMC 0 at 51.5 N", 0, 51.5, 0, 116.585120, 0.016667},
    {"RAMC 45 at 51.5 N", 45, 51.5, 0, 148.404346, 47.480841},
    {"RAMC 200 at 33.9 S", 200, -33.9, 0, 301.748718, 201.655168},
    {"RAMC 0 on the equator, sidereal offset", 0, 0, -24.7364909, 65.280176, 335.280176},
};

TEST(AscendantAndMidheaven, ReferenceCases) {
    for (const auto& c : kAngleCases) {
        double asc = -1;
        double mc = -1;
        AscendantAndMidheaven(Radians(c.ramcDegrees), Radians(c.latitudeDegrees), asc, mc,
                              kObliquity2000, c.offset);
        EXPECT_NEAR(asc, c.ascendant, 1e-6) << c.name << ": Ascendant";
        EXPECT_NEAR(mc, c.midheaven, 1e-6) << c.name << ": Midheaven";
    }
}

TEST(AscendantAndMidheaven, StaysInRangeAroundTheCircle) {
    // Every RAMC, several latitudes and both zodiacs: both angles in [0, 360), the Midheaven in
    // the half-circle of the RAMC (apart from the minute's lead and the offset).
    for (double lat : {-66.0, -33.9, 0.0, 23.0, 51.5, 66.0}) {
        for (double offset : {0.0, -24.7364909}) {
            for (int r = 0; r < 360; r += 3) {
                double asc = 0, mc = 0;
                AscendantAndMidheaven(Radians(r + 0.5), Radians(lat), asc, mc, kObliquity2000,
                                      offset);
                const std::string where = "RAMC " + std::to_string(r) + ".5 lat " +
                                          std::to_string(lat) + " offset " +
                                          std::to_string(offset);
                EXPECT_GE(asc, 0.0) << where;
                EXPECT_LT(asc, 360.0) << where;
                EXPECT_GE(mc, 0.0) << where;
                EXPECT_LT(mc, 360.0) << where;
                const double tropicalMc = std::fmod(mc - offset - kArcMinute + 720.0, 360.0);
                const bool upperHalf = std::sin(Radians(r + 0.5)) >= 0;
                EXPECT_EQ(tropicalMc < 180.0, upperHalf) << where << " MC " << mc;
            }
        }
    }
}

TEST(AngleHelpers, Mod360) {
    struct {
        double in;
        double out;
    } const cases[] = {{-10, 350}, {725, 5}, {360, 0}, {-360, 0}, {0, 0}, {359.5, 359.5}};
    for (const auto& c : cases) EXPECT_EQ(Mod360(c.in), c.out) << "Mod360(" << c.in << ")";
    // 360 - 1e-15 rounds to exactly 360; the stored angle must be 0, never 360.
    EXPECT_EQ(Mod360(-1e-15), 0.0);
}

TEST(AngleHelpers, ExactConversions) {
    EXPECT_EQ(Degrees(3.141592653589793), 180.0);
    EXPECT_EQ(Radians(180), 3.141592653589793);
    EXPECT_EQ(SinDeg(90), 1.0);
    EXPECT_EQ(SinDeg(30), 0.49999999999999994);  // 30 * pi/180 falls just below pi/6
}

}  // namespace
}  // namespace kelvaronde::engine
