#pragma once
// Angle helpers and the two chart angles (Ascendant and Midheaven). Pure functions, no state.

namespace kelvaronde::engine {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
inline constexpr double kArcMinute = 0.016666666666666666;

// Radians to degrees.
double Degrees(double radians);
// Degrees to radians.
double Radians(double degrees);
// Sine of an angle given in degrees.
double SinDeg(double degrees);
// Any angle in degrees brought into [0, 360) with the floor (negative angles come up into range).
// A result that rounds to 360 (e.g. for -1e-15) is returned as 0.
double Mod360(double degrees);

// Ascendant and Midheaven from the right ascension of the meridian.
// Takes RAMC (radians), geographic latitude (radians, north positive), obliquity (radians) and
// the zodiac offset (degrees, 0 tropical, minus the ayanamsa sidereal). Writes the Ascendant and
// the Midheaven in degrees, offset included, each reported one arc-minute ahead of the
// geometric value; with the offset in [-360, 0] both lie in [0, 360).
void AscendantAndMidheaven(double ramc, double latitude, double& ascendant, double& midheaven,
                           double obliquity, double offset);

}  // namespace kelvaronde::engine
