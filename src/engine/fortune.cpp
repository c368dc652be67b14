/*
 * Computes the Part of Fortune with the day or night formula, and tests the transit longitudes for
 * a void-of-course Moon, which MoonVoidOfCourse stores in the engine.
 */
#include "engine/fortune.h"

#include <cmath>

namespace kelvaronde::engine {

double Mod30(double x) { return x - std::floor(x / 30.0) * 30.0; }

double PartOfFortune(double sun, double moon, double ascendant, const SettingsSource& settings) {
    double d = sun - ascendant;
    if (d < 0) d += 360.0;
    const bool dayChart = d >= 180.0 || settings.Get("PFDay").toInt() == 1;
    double result;
    if (dayChart) {
        // Lifting the Moon past the Sun keeps m - sun from going negative; for example sun 350,
        // moon 10, asc 0 gives 370 - 350 + 0 = 20.
        const double m = moon < sun ? moon + 360.0 : moon;
        result = m - sun + ascendant;
    } else {
        const double s = sun < moon ? sun + 360.0 : sun;
        result = s - moon + ascendant;
    }
    // One subtraction is enough, because each formula stays below 720.
    if (result >= 360.0) result -= 360.0;
    return result;
}

bool IsMoonVoidOfCourse(const BodyDoubles& longitudes) {
    const double moon = longitudes[kMoon];
    const double moonSign = std::floor(moon / 30.0) + 1.0;
    const double moonDegree = Mod30(moon);
    bool isVoid = true;
    for (int i = kSun; i <= kPluto; ++i) {
        const double lon = longitudes[i];
        const double bodySign = std::floor(lon / 30.0) + 1.0;
        const double diff = std::fabs(moonSign - bodySign);
        // Sign distances of 1, 5, 7 or 11 mark signs with no major aspect to the Moon's sign.
        const bool inMajorAspectSign = diff != 1.0 && diff != 5.0 && diff != 7.0 && diff != 11.0;
        if (Mod30(lon) > moonDegree && inMajorAspectSign) isVoid = false;
    }
    return isVoid;
}

void MoonVoidOfCourse(ChartEngine& engine) {
    engine.MoonVoid = IsMoonVoidOfCourse(engine.TransitPositions);
}

}  // namespace kelvaronde::engine
