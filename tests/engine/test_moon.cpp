// The lunar series: Moon's longitude and latitude and the true node.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/moon.h"

namespace kelvaronde::engine {
namespace {

// One reference row: t is the moment passed to MoonPosition, offset is added to both longitudes,
// and the three expected values are in degrees.
struct MoonCase {
    const char* name;
    double t;
    double offset;
    double longitude;
    double node;
    double latitude;
};

// Lies far outside every range the outputs can take (longitudes in [0, 360), |latitude| at most
// 6.04), so it can mark a field a row leaves unchecked; the node is checked in every row.
constexpr double kNotGiven = -1000;

// Reference values rounded to seven places.
const MoonCase kMoonCases[] = {
    {"T = 0", 0, 0, 265.3023503, 260.2944676, 0.4569679},
    {"T = 1", 1, 0, 223.3150628, 123.9248854, 5.1738947},
    {"T = 1 sidereal", 1, -24.7364909, 198.5785719, 99.1883945, 5.1738947},
    {"T = 0.5", 0.5, 0, 61.4093325, 12.4991716, 3.7810172},
    {"T = 1.25 (southern latitude)", 1.25, 0, 290.5505528, 0.9497345, -4.7080680},
    {"T = 1.20002 tropical", 1.20002, 0, 0.7441926, 98.3635937, -5.2365432},
    {"T = 1.20002 offset -24 (Moon wrapped once)", 1.20002, -24, 336.7441926, 74.3635937,
     -5.2365432},
    {"T = 1.24 tropical", 1.24, 0, kNotGiven, 21.0839759, kNotGiven},
    {"T = 1.24 offset -24 (node wrapped once)", 1.24, -24, kNotGiven, 357.0839759, kNotGiven},
};

TEST(MoonPosition, ReferenceCases) {
    for (const auto& c : kMoonCases) {
        // Preset to -1, outside [0, 360), so an unwritten longitude or node cannot match a
        // reference value.
        double longitude = -1, node = -1, latitude = -1;
        MoonPosition(c.offset, c.t, longitude, node, latitude);
        if (c.longitude != kNotGiven) {
            // 6e-8 covers the seven-place rounding (half a unit is 5e-8) with a little slack.
            EXPECT_NEAR(longitude, c.longitude, 6e-8) << c.name << ": Moon";
        }
        EXPECT_NEAR(node, c.node, 6e-8) << c.name << ": node";
        if (c.latitude != kNotGiven) {
            EXPECT_NEAR(latitude, c.latitude, 6e-8) << c.name << ": latitude";
        }
    }
}

TEST(MoonPosition, RangesOverTwoCenturies) {
    // About 2858 moments 0.0007 apart; with the -24.7 offset, results that drop below 0 must wrap,
    // e.g. Moon 0.7441926 - 24 gives 336.7441926.
    for (double t = 0; t <= 2.0; t += 0.0007) {
        for (double offset : {0.0, -24.7}) {
            double longitude = 0, node = 0, latitude = 0;
            MoonPosition(offset, t, longitude, node, latitude);
            EXPECT_GE(longitude, 0.0) << "T " << t;
            EXPECT_LT(longitude, 360.0) << "T " << t;
            EXPECT_GE(node, 0.0) << "T " << t;
            EXPECT_LT(node, 360.0) << "T " << t;
            EXPECT_LE(std::abs(latitude), 6.04) << "T " << t;
        }
    }
}

}  // namespace
}  // namespace kelvaronde::engine
