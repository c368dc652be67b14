#include "engine/moon.h"

#include <cmath>

#include "engine/angles.h"

namespace kelvaronde::engine {

namespace {

// Adds a non-positive offset to a longitude in [0, 360) and brings it back into range.
double AddOffset(double longitude, double offset) {
    double l = longitude + offset;
    if (l < 0) l += 360.0;
    if (l >= 360.0) l = 0.0;  // only a sum that rounds to 360
    return l;
}

}  // namespace

void MoonPosition(double offset, double centuries, double& longitude, double& node,
                  double& latitude) {
    const double t = centuries;
    const double t2 = t * t;

    // Fundamental arguments in arc-seconds.
    const double meanLongitude = 973563.0 + 1732564379.0 * t - 4.0 * t2;   // L'
    const double meanPerigee = 1203590.0 + 14648523.0 * t - 37.0 * t2;     // Gamma
    const double meanNode = 933060.0 - 6962910.0 * t + 7.5 * t2;           // Omega
    const double elongation = 1262660.0 + 1602961611.0 * t - 5.0 * t2;     // E
    const double sunPerigee = 1012400.0 + 6189.0 * t;                      // Gamma'

    // Derived angles in degrees, not reduced.
    const double mm = (meanLongitude - meanPerigee) / 3600.0;                // Moon's anomaly
    const double ms = (meanLongitude - elongation - sunPerigee) / 3600.0;    // Sun's anomaly
    const double f = (meanLongitude - meanNode) / 3600.0;                    // arg. of latitude
    const double d = elongation / 3600.0;                                    // elongation

    // Longitude terms in arc-seconds, summed in this order.
    double sumL = 0;
    sumL += 22639.6 * SinDeg(mm);
    sumL += -4586.47 * SinDeg(mm - 2 * d);
    sumL += 2369.91 * SinDeg(2 * d);
    sumL += 769.0 * SinDeg(2 * mm);
    sumL += -668.1471 * SinDeg(ms);
    sumL += -411.608 * SinDeg(2 * f);
    sumL += -211.656 * SinDeg(2 * mm - 2 * d);
    sumL += -205.962 * SinDeg(mm + ms - 2 * d);
    sumL += 191.953 * SinDeg(mm + 2 * d);
    sumL += -165.145 * SinDeg(ms - 2 * d);
    sumL += 147.687 * SinDeg(mm - ms);
    sumL += -125.154 * SinDeg(d);
    sumL += -109.673 * SinDeg(mm + ms);
    sumL += -55.17301 * SinDeg(2 * f - 2 * d);
    sumL += -45.09901 * SinDeg(mm + 2 * f);
    sumL += 39.529 * SinDeg(mm - 2 * f);
    sumL += -38.428 * SinDeg(mm - 4 * d);
    sumL += 36.124 * SinDeg(3 * mm);
    sumL += -30.773 * SinDeg(2 * mm - 4 * d);
    sumL += 28.475 * SinDeg(mm - ms - 2 * d);
    sumL += -24.42 * SinDeg(ms + 2 * d);
    sumL += 18.609 * SinDeg(mm - d);
    sumL += -8.465999 * SinDeg(mm + d);

    longitude = AddOffset(Mod360((meanLongitude + sumL) / 3600.0), offset);

    // True node: the mean node with five periodic terms.
    double sumN = 0;
    sumN += 5392.0 * SinDeg(2 * f - 2 * d);
    sumN += -541.0 * SinDeg(ms);
    sumN += -442.0 * SinDeg(2 * d);
    sumN += 423.0 * SinDeg(2 * f);
    sumN += -291.0 * SinDeg(2 * mm - 2 * f);
    node = AddOffset(Mod360((meanNode + sumN) / 3600.0), offset);

    // Latitude terms in arc-seconds.
    double sumB = 0;
    sumB += 18461.5 * SinDeg(f);
    sumB += 1010.0 * SinDeg(mm + f);
    sumB += -999.0 * SinDeg(f - mm);
    sumB += -624.0 * SinDeg(f - 2 * d);
    sumB += 199.0 * SinDeg(f + 2 * d - mm);
    sumB += -167.0 * SinDeg(mm + f - 2 * d);
    sumB += 117.0 * SinDeg(f + 2 * d);
    sumB += 62.0 * SinDeg(2 * mm + f);
    sumB += -33.0 * SinDeg(f - 2 * d - mm);
    sumB += -32.0 * SinDeg(f - 2 * mm);
    sumB += -30.0 * SinDeg(f + ms - 2 * d);
    const double beta = Mod360(std::fabs(sumB) / 3600.0);
    latitude = sumB < 0 ? -beta : beta;
}

}  // namespace kelvaronde::engine
