#include "engine/planets.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/elements.h"
#include "engine/moon.h"
#include "engine/tables.h"
#include "engine/timescales.h"

namespace kelvaronde::engine {

namespace {

constexpr double kTwoPi = 2.0 * kPi;
constexpr double kTurnGuard = 1.7e-09;         // stands for an exactly-zero component or angle
constexpr double kDeclinationGuard = 1.7453e-09;
constexpr double kGaussianConstant = 0.01720209;  // radians per day for a = 1 AU
constexpr double kLightTime = 0.0057756;          // days per astronomical unit
constexpr int kKeplerPasses = 5;

struct Vec2 {
    double x;
    double y;
};

// Direction of (x, y) in [0, 2 pi) from the one-argument arc tangent with quadrant fixes;
// x = 0 gives an infinite quotient and so +-pi/2. y must not be exactly 0 (callers guard it).
double Direction(double x, double y) {
    double a = std::atan(y / x);
    if (a < 0) a += kPi;
    if (y < 0) a += kPi;
    return a;
}

// Turns (x, y) by theta radians. An exactly-zero y and an exactly-zero resulting angle are
// replaced by the guard; wrapNegative brings a negative angle up by 2 pi first.
Vec2 Turn(double x, double y, double theta, double guard, bool wrapNegative) {
    if (y == 0) y = guard;
    const double r = std::sqrt(x * x + y * y);
    double a = Direction(x, y) + theta;
    if (wrapNegative && a < 0) a += kTwoPi;
    if (a == 0) a = guard;
    return {r * std::cos(a), r * std::sin(a)};
}

// Reads the element table strictly forwards with one running index.
class TableReader {
public:
    TableReader(const EphemerisTableArray& table, std::size_t start) : table_(table), index_(start) {}
    double Next() { return index_ < table_.size() ? table_[index_++] : 0.0; }
    // c0 + c1 T + c2 T^2
    double Polynomial(double t) {
        const double c0 = Next();
        const double c1 = Next();
        const double c2 = Next();
        return c0 + c1 * t + c2 * t * t;
    }

private:
    const EphemerisTableArray& table_;
    std::size_t index_;
};

// Sum of one perturbation block of `terms` periodic terms, in AU.
double BlockValue(TableReader& reader, double t, int terms) {
    double value = reader.Polynomial(t);
    for (int k = 0; k < terms; ++k) {
        const double amplitude = reader.Next();
        const double frequency = reader.Next();
        const double phase = reader.Next();
        value += amplitude * std::cos((frequency * t + phase) * kRadiansPerDegree);
    }
    return value;
}

// Periodic terms of blocks 1 and 2 for Jupiter to Pluto (bodies 6..10); block 3 has one fewer,
// and Jupiter has no block 3.
constexpr std::array<int, 11> kSeriesCounts = {0, 0, 0, 0, 0, 0, 11, 5, 4, 4, 4};

// Longitude (degrees, offset included, [0, 360)) and ecliptic latitude (degrees, signed) of a
// position, with the light-time term delta subtracted. earthToSun turns the Earth's
// heliocentric longitude into the Sun's geocentric one.
void LongitudeLatitude(double x, double y, double z, double delta, bool earthToSun,
                       double offset, double& longitude, double& latitude) {
    if (y == 0) y = kTurnGuard;
    const double r = std::sqrt(x * x + y * y);
    double lambda = Direction(x, y) * kDegreesPerRadian - delta;
    // The half turn from the Earth to the Sun is reduced without Mod360's guard: a result that
    // rounds to 360 stays 360 here, and a positive offset added to it rounds unlike one added to 0.
    if (earthToSun) lambda = (lambda + 180.0) - 360.0 * std::floor((lambda + 180.0) / 360.0);
    lambda += offset;
    if (lambda < 0) lambda += 360.0;
    lambda = Mod360(lambda);

    if (z == 0) z = kTurnGuard;
    double b = Direction(r, z);
    if (b > 0.35) b -= kTwoPi;
    double beta = b * kDegreesPerRadian;
    if (std::isfinite(beta)) {
        while (beta > 180.0) beta -= 360.0;
        while (beta < -180.0) beta += 360.0;
    }
    longitude = lambda;
    latitude = beta;
}

}  // namespace

void EclipticPositions(ChartEngine& engine, std::int64_t firstBody, std::int64_t lastBody,
                       double longitudeOffset, std::int64_t ephemerisMode, double centuries,
                       BodyDoubles& longitudes, BodyDoubles& latitudes,
                       BodyDoubles& dailyMotions) {
    const double t = centuries;
    const bool heliocentric = ephemerisMode == kHeliocentric;
    // The table holds rows for bodies 1..12 (the Sun to Chiron) only.
    const std::int64_t first = std::max<std::int64_t>(firstBody, kSun);
    const std::int64_t last = std::min<std::int64_t>(lastBody, kChiron);

    TableReader reader(engine.EphemerisTable,
                       static_cast<std::size_t>(first <= kChiron ? kElementRowStart[first]
                                                                 : kElementTableLastEntry + 1));
    double earthX = 0, earthY = 0, earthZ = 0;     // Earth's heliocentric position
    double earthVx = 0, earthVy = 0;  // Earth's velocity, reversed (its z is never needed)
    bool tableBodyComputed = false;

    for (std::int64_t i = first; i <= last; ++i) {
        if (i == kMoon) {
            double moon1 = 0, node1 = 0, latitude = 0;
            MoonPosition(longitudeOffset, t, moon1, node1, latitude);
            longitudes[kMoon] = moon1;
            longitudes[kNorthNode] = node1;
            latitudes[kMoon] = latitude;
            latitudes[kNorthNode] = 0;
            double moon2 = 0, node2 = 0, unused = 0;
            MoonPosition(longitudeOffset, engine.JulianCenturiesNextDay, moon2, node2, unused);
            double moonMotion = moon2 - moon1;
            if (moonMotion < 0) moonMotion += 360.0;
            dailyMotions[kMoon] = moonMotion;
            double nodeMotion = node2 - node1;
            if (nodeMotion > 10) nodeMotion -= 360.0;
            if (nodeMotion < -10) nodeMotion += 360.0;
            dailyMotions[kNorthNode] = nodeMotion;
            continue;
        }
        if (i == kNorthNode) continue;  // computed with the Moon

        // Mean elements and Kepler's equation (a fixed five passes, no convergence test).
        double meanAnomaly = reader.Polynomial(t) * kRadiansPerDegree;
        meanAnomaly = meanAnomaly - kTwoPi * std::floor(meanAnomaly / kTwoPi);
        const double e = reader.Polynomial(t);
        double eccentricAnomaly = meanAnomaly;
        for (int pass = 0; pass < kKeplerPasses; ++pass) {
            eccentricAnomaly = meanAnomaly + e * std::sin(eccentricAnomaly);
        }
        const double a = reader.Next();
        const double perihelion = reader.Polynomial(t) * kRadiansPerDegree;
        const double ascendingNode = reader.Polynomial(t) * kRadiansPerDegree;
        const double inclination = reader.Polynomial(t) * kRadiansPerDegree;

        // Position and velocity in the plane of the orbit, x' towards the perihelion.
        const double cosE = std::cos(eccentricAnomaly);
        const double sinE = std::sin(eccentricAnomaly);
        const double rootE = std::sqrt(1.0 - e * e);
        const double px = a * (cosE - e);
        const double py = a * rootE * sinE;
        const double n = kGaussianConstant / (std::pow(a, 1.5) * (1.0 - e * cosE));
        const double pvx = -a * n * sinE;
        const double pvy = a * n * rootE * cosE;

        // Into the ecliptic: by the argument of perihelion, the inclination and the node.
        const Vec2 v1 = Turn(pvx, pvy, perihelion, kTurnGuard, false);
        const Vec2 v2 = Turn(v1.y, 0.0, inclination, kTurnGuard, false);
        const Vec2 v3 = Turn(v1.x, v2.x, ascendingNode, kTurnGuard, true);
        const double vx = v3.x, vy = v3.y;  // the velocity's z (v2.y) is not used
        const Vec2 p1 = Turn(px, py, perihelion, kTurnGuard, false);
        const Vec2 p2 = Turn(p1.y, 0.0, inclination, kTurnGuard, false);
        const Vec2 p3 = Turn(p1.x, p2.x, ascendingNode, kTurnGuard, true);
        double x = p3.x, y = p3.y, z = p2.y;

        double gx = 0, gy = 0;
        if (i == kSun) {
            earthVx = -vx;
            earthVy = -vy;
        } else {
            gx = vx + earthVx;
            gy = vy + earthVy;
        }

        // Periodic corrections of Jupiter to Pluto: block 1 to y, block 2 to x, block 3 to z.
        if (i >= kJupiter && i <= kPluto) {
            const int count = kSeriesCounts[static_cast<std::size_t>(i)];
            const double block1 = BlockValue(reader, t, count);
            const double block2 = BlockValue(reader, t, count);
            const double block3 = i == kJupiter ? 0.0 : BlockValue(reader, t, count - 1);
            x += block2;
            y += block1;
            z += block3;
        }

        // Heliocentric rate from the corrected position and the uncorrected velocity.
        double w = (x * vy - y * vx) / (x * x + y * y);
        double lambda = 0, beta = 0;
        if (heliocentric) {
            LongitudeLatitude(x, y, z, 0.0, false, longitudeOffset, lambda, beta);
        } else {
            // Geocentric: seen from the Earth (kept from the Sun's row), less the light time.
            if (i == kSun) {
                earthX = x;
                earthY = y;
                earthZ = z;
            } else {
                x -= earthX;
                y -= earthY;
                z -= earthZ;
                w = (x * gy - y * gx) / (x * x + y * y);
            }
            const double delta =
                kLightTime * std::sqrt(x * x + y * y + z * z) * w * kDegreesPerRadian;
            LongitudeLatitude(x, y, z, delta, i == kSun, longitudeOffset, lambda, beta);
        }

        longitudes[static_cast<std::size_t>(i)] = lambda;
        latitudes[static_cast<std::size_t>(i)] = beta;
        dailyMotions[static_cast<std::size_t>(i)] = w * kDegreesPerRadian;
        tableBodyComputed = true;
    }

    // Entry 1 names the Sun, or the Earth of the heliocentric mode.
    if (tableBodyComputed) {
        engine.BodyGlyphs[kSun].assign(heliocentric ? glyph::kEarth : glyph::kSun);
    }
}

void LatitudesToDeclinations(double centuries, double longitudeOffset,
                             const BodyDoubles& longitudes, BodyDoubles& declinations) {
    // The obliquity is formed here from T; the engine's stored obliquity is not read.
    const double obliquity = ObliquityOf(centuries);
    for (std::size_t i = kSun; i <= kChiron; ++i) {
        const double lambda = Radians(longitudes[i] - longitudeOffset);
        const double beta = Radians(declinations[i]);
        double angle = beta == 0 ? kDeclinationGuard : beta;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        angle = lambda == 0 ? kDeclinationGuard : lambda;
        const double yy = c * std::sin(angle);
        const double zPrime = Turn(yy, s, obliquity, kDeclinationGuard, false).y;
        declinations[i] = Degrees(std::atan(zPrime / std::sqrt(1.0 - zPrime * zPrime)));
    }
}

void PlanetPositions(ChartEngine& engine, std::int64_t firstBody, std::int64_t lastBody,
                     double longitudeOffset, std::int64_t ephemerisMode, double centuries,
                     BodyDoubles& longitudes, BodyDoubles& declinations,
                     BodyDoubles& dailyMotions) {
    EclipticPositions(engine, firstBody, lastBody, longitudeOffset, ephemerisMode, centuries,
                      longitudes, declinations, dailyMotions);
    dailyMotions[kAscendant] = 361;
    dailyMotions[kMidheaven] = 361;
    LatitudesToDeclinations(centuries, longitudeOffset, longitudes, declinations);
}

}  // namespace kelvaronde::engine
