#pragma once
// Time quantities of a chart moment: Julian day number, time in Julian centuries, local
// sidereal time, obliquity of the ecliptic and the sidereal zodiac offset (ayanamsa).

#include <cstdint>
#include <string>

namespace kelvaronde::engine {

class ChartEngine;

// Julian day number of a calendar date: the Julian day that begins at noon UT of that date.
// Takes month (1..12), day and full year; out-of-range months and days roll over (month 13 is
// January of the next year, day 0 the last day of the previous month). Dates up to
// 1582-10-15 are read in the Julian calendar, later ones in the Gregorian calendar.
std::int64_t JulianDayNumber(std::int64_t month, std::int64_t day, std::int64_t year);

// Splits hours into whole hours, minutes and seconds, rounded to the nearest second with
// the carry (single-precision working value): 23.9999 gives 24, 0, 0. A non-finite input
// gives 0, 0, 0.
void SplitHours(double hours, std::int64_t& wholeHours, std::int64_t& minutes,
                std::int64_t& seconds);

// Mean obliquity of the ecliptic: takes T (Julian centuries since JD 2415020.0); returns the
// obliquity in radians.
double ObliquityOf(double centuries);

// Time centuries, local sidereal time and obliquity of one chart moment.
// Takes the Julian day number, the UT hours of that date and the longitude in degrees
// (positive west). Writes T (Julian centuries of 36525 days since JD 2415020.0), the local
// sidereal time in hours [0, 24), the obliquity in radians (ObliquityOf) and the sidereal-time
// text such as "18H41M51S". Also writes engine.JulianCenturiesNextDay (T one day later) and,
// when engine.ZodiacOffset is not 0 on entry, replaces it by the sidereal offset in degrees
// (minus the true ayanamsa, about -24.74 in 2000). The out-arguments may be members of engine.
void SiderealTimeAndObliquity(ChartEngine& engine, std::int64_t julianDay, double hours,
                              double& localSiderealTime, double& centuries, double& obliquity,
                              double longitude, std::string& siderealTimeText);

}  // namespace kelvaronde::engine
