#include "engine/angles.h"

#include <cmath>

namespace kelvaronde::engine {

double Degrees(double radians) { return radians * kDegreesPerRadian; }

double Radians(double degrees) { return degrees * kRadiansPerDegree; }

double SinDeg(double degrees) { return std::sin(degrees * kRadiansPerDegree); }

double Mod360(double degrees) {
    double r = degrees - std::floor(degrees / 360.0) * 360.0;
    // A tiny negative angle comes up to 360 - 1e-15, which rounds to exactly 360: store 0.
    if (r >= 360.0) r = 0.0;
    return r;
}

void AscendantAndMidheaven(double ramc, double latitude, double& ascendant, double& midheaven,
                           double obliquity, double offset) {
    const double sinRamc = std::sin(ramc);
    const double cosRamc = std::cos(ramc);
    const double cosEps = std::cos(obliquity);

    // Midheaven: arc tangent of tan(RAMC) / cos(obliquity), moved into RAMC's half-circle.
    double m = std::atan((sinRamc / cosRamc) / cosEps);
    if (m < 0) m += kPi;
    if (sinRamc < 0) m += kPi;
    double mc = m * kDegreesPerRadian + offset;
    if (mc < 0) mc += 360.0;

    // Ascendant. At RAMC 0 on the equator d is exactly 0 and the quotient is infinite;
    // its arc tangent is pi/2, which is the right answer.
    const double d = (0.0 - sinRamc) * cosEps -
                     (std::sin(latitude) / std::cos(latitude)) * std::sin(obliquity);
    double a = std::atan(cosRamc / d);
    if (a < 0) a += kPi;
    if (cosRamc < 0) a += kPi;
    double asc = a * kDegreesPerRadian + offset;
    if (asc < 0) asc += 360.0;

    // Both angles are reported one arc-minute ahead.
    asc += kArcMinute;
    if (asc >= 360.0) asc -= 360.0;
    mc += kArcMinute;
    if (mc >= 360.0) mc -= 360.0;

    ascendant = asc;
    midheaven = mc;
}

}  // namespace kelvaronde::engine
