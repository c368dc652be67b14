#include "engine/houses.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"

namespace kelvaronde::engine {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// A longitude in degrees as it is stored: a value that rounded up to 360 becomes 0.
double Stored(double degrees) { return degrees >= 360.0 ? 0.0 : degrees; }

// Cusps 1, 10, 7 and 4 of the quadrant systems, from the Ascendant and the Midheaven.
void SetAngles(double ascendant, double midheaven, CuspDoubles& cusps) {
    cusps[1] = ascendant;
    cusps[10] = midheaven;
    cusps[7] = ascendant + 180.0;
    if (cusps[7] >= 360.0) cusps[7] = cusps[7] - 360.0;
    cusps[4] = midheaven + 180.0;
    if (cusps[4] >= 360.0) cusps[4] = cusps[4] - 360.0;
}

// Round-the-circle distance between two longitudes in degrees, in [0, 180].
double CircleDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

// What the systems that work from RAMC = sidereal time x 15 degrees start from: RAMC and the
// latitude in radians with the latitude's tangent, and the Ascendant and Midheaven in degrees,
// which go to positions 13, 14.
struct HouseFrame {
    double ramc = 0;
    double phi = 0;
    double tanPhi = 0;
    double ascendant = 0;
    double midheaven = 0;
};

// Takes RAMC (rad), the hour angle a (rad) of a house circle's equator point from the
// Midheaven, tan(latitude) and the sine and cosine of the obliquity; returns the ecliptic
// longitude (rad, [0, 2 pi)) where that circle, whose pole has the tangent sin a tan(latitude),
// meets the ecliptic.
double HouseCircleLongitude(double ramc, double a, double tanPhi, double sinEps, double cosEps) {
    const double n = std::sin(ramc + a);
    const double d = std::cos(ramc + a) * cosEps - std::sin(a) * tanPhi * sinEps;
    double l = std::atan(n / d);
    if (l < 0) l = l + kPi;
    if (n < 0) l = l + kPi;
    return l;
}

HouseFrame FrameAt(double siderealTime, double latitude, double obliquity, double zodiacOffset,
                   BodyDoubles& positions) {
    HouseFrame f;
    f.ramc = siderealTime * kRadiansPerDegree * 15.0;
    f.phi = latitude * kRadiansPerDegree;
    f.tanPhi = std::sin(f.phi) / std::cos(f.phi);
    AscendantAndMidheaven(f.ramc, f.phi, f.ascendant, f.midheaven, obliquity, zodiacOffset);
    positions[kAscendant] = f.ascendant;
    positions[kMidheaven] = f.midheaven;
    return f;
}

}  // namespace

// Takes sidereal time (h), latitude (deg), obliquity (rad), offset (deg); writes cusps (deg).
// Oblique ascensions H step from that of the Midheaven degree, RAMC - AD, by a third of its
// diurnal semi-arc; each H gives the ecliptic point that rises with it under the latitude.
bool KochCusps(double siderealTime, double latitude, double obliquity, double zodiacOffset,
               CuspDoubles& cusps, BodyDoubles& positions, WheelFlagArray& wheelFlags) {
    const double ramc = siderealTime * kPi / 12.0;
    const double phi = latitude * kPi / 180.0;

    // Beyond the polar circles part of the ecliptic never rises: for some sidereal times the
    // Midheaven degree has no ascensional difference, and where it has one the cusps need not
    // follow each other round the wheel. Charts there are drawn with Equal cusps.
    const double tanPhi = std::sin(phi) / std::cos(phi);
    const double tanEps = std::sin(obliquity) / std::cos(obliquity);
    const double adSine = std::sin(ramc) * tanPhi * tanEps;
    if (!(std::fabs(tanPhi * tanEps) <= 1.0) || !(std::fabs(adSine) <= 1.0)) {
        EqualCusps(siderealTime, latitude, zodiacOffset, obliquity, cusps, positions, wheelFlags);
        return false;
    }

    double ascendant = 0;
    double midheaven = 0;
    AscendantAndMidheaven(ramc, phi, ascendant, midheaven, obliquity, zodiacOffset);
    positions[kAscendant] = ascendant;
    positions[kMidheaven] = midheaven;

    const double ad = std::asin(adSine);
    const double step = (kHalfPi + ad) / 3.0;  // a third of the diurnal semi-arc
    double h = ramc - ad;
    for (int k = 1; k <= 6; ++k) {
        const double sinH = std::sin(h);
        const double cosH = std::cos(h);
        const double a = std::atan(tanPhi / cosH);
        double l = std::atan(std::cos(a) * (sinH / cosH) / std::cos(a + obliquity));
        if (l < 0) l = l + kPi;
        if (sinH < 0) l = l + kPi;
        h = h + step;

        double degrees = l * 180.0 / kPi + zodiacOffset;
        if (degrees < 0) degrees = degrees + 360.0;
        degrees = Mod360(degrees);

        int n = k + 9;
        if (n > 12) n -= 12;
        cusps[n] = degrees;
        int m = n + 6;
        if (m > 12) m -= 12;
        cusps[m] = Mod360(degrees + 180.0);
    }

    SetAngles(ascendant, midheaven, cusps);
    wheelFlags[kMidheaven] = false;
    return true;
}

// Takes sidereal time (h), latitude (deg), obliquity (rad), offset (deg); writes cusps (deg).
// Each of cusps 1..6 is found by iterating on its right ascension a:
// a' = asin(tan(decl(a)) * tan(latitude)) * f + RAMC + base, the ascensional difference scaled
// by the cusp's fraction f of the semi-arc. The twelve longitudes (each cusp and its opposite)
// are sorted and turned so that the ring starts at the Ascendant.
bool PlacidusCusps(double siderealTime, double latitude, double obliquity, double zodiacOffset,
                   CuspDoubles& cusps, BodyDoubles& positions, WheelFlagArray& wheelFlags,
                   PlacidusStats* stats) {
    if (stats) *stats = PlacidusStats{};

    const HouseFrame frame = FrameAt(siderealTime, latitude, obliquity, zodiacOffset, positions);
    const double ramc = frame.ramc;
    const double tanPhi = frame.tanPhi;
    const double ascendant = frame.ascendant;
    const double cosEps = std::cos(obliquity);
    const double tanEps = std::sin(obliquity) / cosEps;

    // Falling back rewrites positions 13 and 14 with the same Ascendant and Midheaven.
    auto fallBack = [&] {
        EqualCusps(siderealTime, latitude, zodiacOffset, obliquity, cusps, positions, wheelFlags);
        if (stats) stats->fellBack = true;
        return false;
    };

    // Beyond the polar circles the arc sine's argument leaves [-1, 1] for part of the ecliptic
    // and the cusps do not exist.
    if (!(std::fabs(tanEps * tanPhi) <= 1.0)) return fallBack();

    std::array<double, 13> table{};  // entry 0 stays 0 and sorts first
    for (int i = 1; i <= 6; ++i) {
        const double f = (std::abs(i - 7) - 3) / 3.0;
        const double base = ((i + 2) * 30) * kRadiansPerDegree;

        // The step shrinks by |f tan(latitude) tan(obliquity)| per pass, which nears 1 at the
        // polar circle; past the pass limit the chart is drawn with Equal cusps.
        double alpha = 1.0;
        double next = 0;
        long passes = 0;
        for (;;) {
            next = std::asin(std::sin(alpha) * tanEps * tanPhi) * f + ramc + base;
            ++passes;
            if (!std::isfinite(next) || passes > kPlacidusPassLimit) return fallBack();
            if (std::fabs(next - alpha) > 0.001) {
                alpha = next;
            } else {
                break;
            }
        }
        if (stats) stats->passes[i] = passes;

        const double l =
            std::atan((std::sin(next) / std::cos(next)) / cosEps) * kDegreesPerRadian;
        table[i] = Mod360(l);
        table[i + 6] = Mod360(l + 180.0);
    }

    for (int i = 1; i <= 12; ++i) {
        double value = table[i] + zodiacOffset;
        if (value < 0) value = value + 360.0;
        table[i] = Stored(value);
    }

    std::sort(table.begin(), table.end());

    // The ring starts at the first entry within 1 degree of the Ascendant; near the polar
    // circle the iterated Ascendant can lie further off, and the nearest entry starts it.
    int start = 0;
    int nearest = 1;
    for (int j = 1; j <= 12; ++j) {
        const double distance = CircleDistance(table[j], ascendant);
        if (distance < 1.0) {
            start = j;
            break;
        }
        if (distance < CircleDistance(table[nearest], ascendant)) nearest = j;
    }
    if (start == 0) {
        start = nearest;
        if (stats) stats->startedAtNearest = true;
    }

    for (int k = 0; k <= 11; ++k) {
        int index = start + k;
        if (index > 12) index -= 12;
        cusps[k + 1] = table[index];
    }

    SetAngles(ascendant, frame.midheaven, cusps);
    wheelFlags[kMidheaven] = false;
    return true;
}

// Takes sidereal time (h), latitude (deg), obliquity (rad), offset (deg); writes cusps (deg).
// House i's circle meets the equator at RAMC + H, H = 30 i + 60 degrees; its pole has the
// tangent sin H tan(latitude).
void RegiomontanusCusps(double siderealTime, double latitude, double obliquity,
                        double zodiacOffset, CuspDoubles& cusps, BodyDoubles& positions,
                        WheelFlagArray& wheelFlags) {
    const HouseFrame frame = FrameAt(siderealTime, latitude, obliquity, zodiacOffset, positions);
    const double sinEps = std::sin(obliquity);
    const double cosEps = std::cos(obliquity);

    for (int i = 1; i <= 12; ++i) {
        const int wholeDegrees = 30 * i + 60;
        const double h = wholeDegrees * kRadiansPerDegree;
        const double l = HouseCircleLongitude(frame.ramc, h, frame.tanPhi, sinEps, cosEps);

        double degrees = l * kDegreesPerRadian + zodiacOffset;
        if (degrees < 0) degrees = degrees + 360.0;
        cusps[i] = Mod360(degrees);
    }

    SetAngles(frame.ascendant, frame.midheaven, cusps);
    wheelFlags[kMidheaven] = false;
}

// Takes latitude (deg), sidereal time (h), obliquity (rad), offset (deg); writes cusps (deg).
// The prime-vertical point H = 60.000001 + 30 i degrees (never a whole multiple of 90) is
// carried along its house circle to the equator at A; the cusp is that circle's ecliptic point.
void CampanusCusps(double latitude, double siderealTime, CuspDoubles& cusps, double obliquity,
                   double zodiacOffset, BodyDoubles& positions, WheelFlagArray& wheelFlags) {
    const HouseFrame frame = FrameAt(siderealTime, latitude, obliquity, zodiacOffset, positions);
    const double cosPhi = std::cos(frame.phi);
    const double sinEps = std::sin(obliquity);
    const double cosEps = std::cos(obliquity);

    for (int i = 1; i <= 12; ++i) {
        const double h = (60.000001 + 30 * i) * kRadiansPerDegree;
        const double sinH = std::sin(h);
        double a = std::atan((sinH / std::cos(h)) * cosPhi);
        if (a < 0) a = a + kPi;
        if (sinH < 0) a = a + kPi;

        const double l = HouseCircleLongitude(frame.ramc, a, frame.tanPhi, sinEps, cosEps);

        double x = l * kDegreesPerRadian + zodiacOffset;
        if (x <= 360.0) x = x + 360.0;
        cusps[i] = Mod360(x);
    }

    SetAngles(frame.ascendant, frame.midheaven, cusps);
    wheelFlags[kMidheaven] = false;
}

namespace {

// Cusps 2..12 at 30-degree steps from cusp 1.
void StepBySigns(CuspDoubles& cusps) {
    for (int n = 2; n <= 12; ++n) {
        cusps[n] = cusps[n - 1] + 30.0;
        if (cusps[n] >= 360.0) cusps[n] = cusps[n] - 360.0;
    }
}

}  // namespace

// Takes sidereal time (h), latitude (deg), offset (deg), obliquity (rad); writes cusps (deg).
void EqualCusps(double siderealTime, double latitude, double zodiacOffset, double obliquity,
                CuspDoubles& cusps, BodyDoubles& positions, WheelFlagArray& wheelFlags) {
    const double ascendant =
        FrameAt(siderealTime, latitude, obliquity, zodiacOffset, positions).ascendant;

    cusps[1] = ascendant;
    StepBySigns(cusps);
    wheelFlags[kMidheaven] = true;
}

// Takes sidereal time (h), latitude (deg), offset (deg), obliquity (rad); writes cusps (deg).
void WholeSignCusps(double siderealTime, double latitude, double zodiacOffset, double obliquity,
                    CuspDoubles& cusps, BodyDoubles& positions, WheelFlagArray& wheelFlags) {
    const double ascendant =
        FrameAt(siderealTime, latitude, obliquity, zodiacOffset, positions).ascendant;

    cusps[1] = std::floor(ascendant / 30.0) * 30.0;
    StepBySigns(cusps);
    wheelFlags[kMidheaven] = true;
    wheelFlags[kAscendant] = true;
}

// Takes sidereal time (h), latitude (deg), obliquity (rad), offset (deg) and the system number;
// writes the chosen chart's cusps (deg) and positions 13, 14; returns the system drawn.
HouseSystem HouseCusps(double siderealTime, double latitude, double obliquity,
                       double zodiacOffset, std::int64_t houseSystem, ChartEngine& engine,
                       ChartSet chart) {
    CuspDoubles& cusps = chart == ChartSet::Transit ? engine.TransitCusps : engine.NatalCusps;
    BodyDoubles& positions =
        chart == ChartSet::Transit ? engine.TransitPositions : engine.NatalPositions;
    WheelFlagArray& flags = engine.WheelFlags;

    flags[kAscendant] = false;
    flags[kMidheaven] = false;

    // A number the preferences window never offers (an edited settings file) means Placidus.
    if (houseSystem < kKoch || houseSystem > kNoHouses) houseSystem = kPlacidus;

    HouseSystem drawn = static_cast<HouseSystem>(houseSystem);
    switch (drawn) {
        case kKoch:
            if (!KochCusps(siderealTime, latitude, obliquity, zodiacOffset, cusps, positions, flags))
                drawn = kEqual;
            break;
        case kPlacidus:
            if (!PlacidusCusps(siderealTime, latitude, obliquity, zodiacOffset, cusps, positions,
                               flags))
                drawn = kEqual;
            break;
        case kRegiomontanus:
            RegiomontanusCusps(siderealTime, latitude, obliquity, zodiacOffset, cusps, positions,
                               flags);
            break;
        case kCampanus:
            CampanusCusps(latitude, siderealTime, cusps, obliquity, zodiacOffset, positions, flags);
            break;
        case kEqual:
            EqualCusps(siderealTime, latitude, zodiacOffset, obliquity, cusps, positions, flags);
            break;
        case kWhole:
            WholeSignCusps(siderealTime, latitude, zodiacOffset, obliquity, cusps, positions,
                           flags);
            break;
        case kNoHouses:
            for (int n = 1; n <= 12; ++n) cusps[n] = 0.0;
            break;
    }

    return drawn;
}

std::string_view HouseSystemName(HouseSystem system) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "Koch", "Placidus", "Regiomontanus", "Campanus", "Equal", "Whole", "None"};
    return system >= kKoch && system <= kNoHouses ? kNames[static_cast<std::size_t>(system)]
                                                   : std::string_view();
}

}  // namespace kelvaronde::engine
