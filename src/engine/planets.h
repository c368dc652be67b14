#pragma once
// Longitudes, declinations and daily motions of the Sun, the Moon, Mercury to Pluto, the
// North Node and Chiron.

#include <cstdint>

#include "engine/chart_engine.h"

namespace kelvaronde::engine {

inline constexpr std::int64_t kHeliocentric = 1;  // the setting "Ephemeris"; 0 is geocentric

// Positions of bodies firstBody..lastBody (1..12) for one moment.
// Takes T (Julian centuries since JD 2415020.0), the zodiac offset in degrees and the mode
// (kHeliocentric, anything else geocentric). Reads engine.EphemerisTable and
// engine.JulianCenturiesNextDay (set for the same moment by SiderealTimeAndObliquity).
// Writes, by body number:
//   longitudes    degrees [0, 360), offset included;
//   declinations  degrees, north positive (entries 1..12 are always recomputed from the
//                 longitudes and ecliptic latitudes held there);
//   dailyMotions  degrees per day, negative when retrograde; entries 13 and 14 become 361;
// and engine.BodyGlyphs[1] (glyph::kSun, or glyph::kEarth in heliocentric mode) when a body
// from the element table is computed. Entry 0, longitudes and declinations 13..15 and daily
// motion 15 are left alone.
// The Moon and the node are geocentric in both modes. Geocentric positions of a range that
// does not start at 1 lack the Earth's position (only the light-time term differs from the
// heliocentric ones). Bodies outside 1..12 are not computed. The arrays may be members of
// engine (the transit set) or the caller's own (the natal set).
void PlanetPositions(ChartEngine& engine, std::int64_t firstBody, std::int64_t lastBody,
                     double longitudeOffset, std::int64_t ephemerisMode, double centuries,
                     BodyDoubles& longitudes, BodyDoubles& declinations,
                     BodyDoubles& dailyMotions);

// The two halves of PlanetPositions, for callers that want the ecliptic latitudes.
// EclipticPositions computes bodies firstBody..lastBody as PlanetPositions does but leaves the
// ecliptic latitudes (degrees, north positive) in `latitudes` and does not touch entries 13
// and 14 of dailyMotions.
void EclipticPositions(ChartEngine& engine, std::int64_t firstBody, std::int64_t lastBody,
                       double longitudeOffset, std::int64_t ephemerisMode, double centuries,
                       BodyDoubles& longitudes, BodyDoubles& latitudes,
                       BodyDoubles& dailyMotions);

// Replaces entries 1..12 of `declinations`, which hold ecliptic latitudes in degrees, by
// declinations in degrees, from the longitudes with the zodiac offset removed and the
// obliquity of T (formed here, not taken from the engine).
void LatitudesToDeclinations(double centuries, double longitudeOffset,
                             const BodyDoubles& longitudes, BodyDoubles& declinations);

}  // namespace kelvaronde::engine
