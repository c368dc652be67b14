#pragma once
// The Moon and its true ascending node from short trigonometric series.

namespace kelvaronde::engine {

// Geocentric position of the Moon and of its true ascending node (the North Node).
// Takes the zodiac offset in degrees (0 tropical, negative sidereal) and T in Julian
// centuries since JD 2415020.0 (UT). Writes the Moon's ecliptic longitude and the node's
// longitude in degrees, [0, 360), offset included, and the Moon's ecliptic latitude in
// degrees, north positive (within about +-6.04; the offset does not apply to it).
void MoonPosition(double offset, double centuries, double& longitude, double& node,
                  double& latitude);

}  // namespace kelvaronde::engine
