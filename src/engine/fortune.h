#pragma once
// Part of Fortune and the void-of-course Moon. Standard library only.

#include "engine/chart_engine.h"
#include "engine/settings.h"

namespace kelvaronde::engine {

// Takes x in degrees (any sign); returns its degrees within the sign, x - floor(x/30)*30,
// from 0 up to 30.
double Mod30(double x);

// Takes the longitudes of the Sun, the Moon and the Ascendant (degrees, 0 up to 360); returns
// the longitude of the Part of Fortune in degrees, 0 up to 360. A Sun on the upper half of the
// ecliptic (180 or more degrees past the Ascendant) makes a day chart: Ascendant + Moon - Sun;
// otherwise the setting "PFDay" (read only then) chooses: 1 keeps the day formula, anything
// else uses the night formula, Ascendant + Sun - Moon.
double PartOfFortune(double sun, double moon, double ascendant, const SettingsSource& settings);

// Takes the transit longitudes (degrees; entries 1..10, Sun to Pluto, are read); returns true
// when the Moon is void of course: no body stands later within its sign than the Moon does
// within the Moon's sign, in a sign that is conjunct, sextile, square, trine or opposite the
// Moon's sign.
bool IsMoonVoidOfCourse(const BodyDoubles& longitudes);

// Writes engine.MoonVoid from engine.TransitPositions.
void MoonVoidOfCourse(ChartEngine& engine);

}  // namespace kelvaronde::engine
