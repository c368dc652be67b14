#pragma once
// Display texts of a chart: positions, daily motions and declinations. The texts hold the
// symbol-font marks of engine/tables.h and are shown through the glyph layer.

#include <string>

namespace kelvaronde::engine {

class ChartEngine;

// Takes an ecliptic longitude in degrees and a daily motion (only its sign matters); returns
// two-digit degrees within the sign, a blank, the sign glyph from engine.SignGlyphs, a blank
// and two-digit minutes (truncated), then ">" when the daily motion is below 0:
// 45.25 -> "15 s 15". [-30, 0) shows the empty glyph of entry 0 ("29  00" for -1); a
// longitude at or beyond 360 is reduced (360 -> "00 a 00"); a non-finite one gives "--  --".
std::string PositionText(const ChartEngine& engine, double longitude, double dailyMotion);

// Takes a daily motion in degrees per day; returns "+" or "-", the whole degrees, ";",
// two-digit minutes, "'" and two-digit rounded seconds: 13.176 -> "+13;10'34". Rounded
// seconds of 60 carry into the minutes, and 60 minutes into the degrees. A non-finite value
// gives "--;--'--".
std::string SpeedText(double dailyMotion);

// Takes a declination in degrees, north positive; returns the whole degrees, "#" (north) or
// "%" (south), and two-digit rounded minutes: -5.1 -> "5%06". Rounded minutes of 60 carry
// into the degrees (23.995 -> "24#00"). A non-finite value gives "--".
std::string DeclinationText(double declination);

// Appends a whole number held in a double (its sign dropped) as a field of at least two digits,
// with a leading "0" below 10: 7 -> "07", 123 -> "123". The minutes and seconds fields of the
// texts above and the fields of the aspect lists' orb texts.
void AppendTwoDigitField(std::string& text, double whole);

}  // namespace kelvaronde::engine
