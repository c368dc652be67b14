#pragma once
// House systems: the twelve cusps of a chart in the Koch, Placidus, Regiomontanus, Campanus,
// Equal and Whole-sign systems, and the dispatch that picks one by the setting "House".
//
// Common to every routine here:
// - the local sidereal time is in hours, the latitude in degrees (north positive), the
//   obliquity in radians and the zodiac offset in degrees (0, or minus the ayanamsa);
// - cusps 1..12 of the cusp array are written as ecliptic longitudes in degrees, offset
//   included, in [0, 360); entry 0 is not touched;
// - entries 13 (Ascendant) and 14 (Midheaven) of the positions array are written, as
//   AscendantAndMidheaven reports them (one arc-minute ahead); no other entry is touched;
// - entry 14 of the wheel flags (Midheaven drawn as a point of its own) is set, and entry 13
//   (Ascendant drawn as a point) by the Whole-sign system; the dispatch clears both first.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/chart_engine.h"

namespace kelvaronde::engine {

// The engine's WheelFlags: which bodies and points the wheel draws (13 Ascendant, 14 Midheaven).
using WheelFlagArray = std::array<bool, 31>;

// Which of the engine's two charts a computation writes.
enum class ChartSet { Transit, Natal };

// How a Placidus computation went, for callers that want to look inside (tests, benchmarks).
struct PlacidusStats {
    std::array<long, 7> passes{};  // 1..6: passes of the iteration for cusps 1..6
    bool fellBack = false;         // true when the Equal cusps were written instead
    bool startedAtNearest = false; // no entry lay within 1 degree of the Ascendant
};

// Koch cusps: trisection of the Midheaven degree's diurnal semi-arc in oblique ascension.
// Returns true when the Koch cusps were written; false beyond the polar circles
// (|tan(latitude) tan(obliquity)| > 1), where the Midheaven degree's ascensional difference
// does not exist at every sidereal time, and the Equal cusps were written instead (with wheel
// flag 14 set as the Equal system sets it).
bool KochCusps(double siderealTime, double latitude, double obliquity, double zodiacOffset,
               CuspDoubles& cusps, BodyDoubles& positions, WheelFlagArray& wheelFlags);

// Placidus cusps: trisection of the semi-arcs by a fixed-point iteration on right ascension.
// Returns true when the Placidus cusps were written; false beyond the polar circles, or when
// an iteration has not settled within kPlacidusPassLimit passes, where the Equal cusps were
// written instead. stats, when given, receives the pass counts.
bool PlacidusCusps(double siderealTime, double latitude, double obliquity, double zodiacOffset,
                   CuspDoubles& cusps, BodyDoubles& positions, WheelFlagArray& wheelFlags,
                   PlacidusStats* stats = nullptr);

// The most passes one Placidus iteration may take before the chart falls back to Equal cusps.
inline constexpr long kPlacidusPassLimit = 100000;

// Regiomontanus cusps: the equator divided into 30-degree arcs from the meridian.
void RegiomontanusCusps(double siderealTime, double latitude, double obliquity,
                        double zodiacOffset, CuspDoubles& cusps, BodyDoubles& positions,
                        WheelFlagArray& wheelFlags);

// Campanus cusps: the prime vertical divided into 30-degree arcs. Note the argument order.
void CampanusCusps(double latitude, double siderealTime, CuspDoubles& cusps, double obliquity,
                   double zodiacOffset, BodyDoubles& positions, WheelFlagArray& wheelFlags);

// Equal houses: cusp 1 the Ascendant, each next cusp 30 degrees on; the Midheaven is drawn as a
// point (wheel flag 14 set). Note the offset comes before the obliquity.
void EqualCusps(double siderealTime, double latitude, double zodiacOffset, double obliquity,
                CuspDoubles& cusps, BodyDoubles& positions, WheelFlagArray& wheelFlags);

// Whole-sign houses: cusp 1 the start of the rising sign, each next cusp one sign on; both the
// Ascendant and the Midheaven are drawn as points (wheel flags 14 and 13 set).
void WholeSignCusps(double siderealTime, double latitude, double zodiacOffset, double obliquity,
                    CuspDoubles& cusps, BodyDoubles& positions, WheelFlagArray& wheelFlags);

// The house-system dispatch. Clears WheelFlags 13 and 14 of the engine, then computes the cusps
// of houseSystem (the setting "House": 0 Koch .. 5 Whole, 6 no houses) into the chosen chart's
// cusps and positions 13 and 14 (TransitCusps/TransitPositions or NatalCusps/NatalPositions).
// A number outside 0..6 is taken as Placidus. "No houses" sets cusps 1..12 to 0 and writes no
// position. Returns the system actually drawn: where Koch or Placidus have no cusps (polar
// latitudes) that is Equal, and the caller must then treat the chart as Equal (position 14 is
// the Midheaven, not cusp 10).
HouseSystem HouseCusps(double siderealTime, double latitude, double obliquity,
                       double zodiacOffset, std::int64_t houseSystem, ChartEngine& engine,
                       ChartSet chart);

// The name of a house system: "Koch", "Placidus", "Regiomontanus", "Campanus", "Equal",
// "Whole" or "None"; empty for a number outside 0..6.
std::string_view HouseSystemName(HouseSystem system);

}  // namespace kelvaronde::engine
