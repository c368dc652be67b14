#pragma once
// Aspects between chart points: the transit-to-transit and transit-to-natal pair lists, the
// orb texts of their entries and the applying/separating mark. Standard library only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/chart_engine.h"
#include "engine/settings.h"
#include "engine/tables.h"

namespace kelvaronde::engine {

// Orb of each aspect kind in degrees, by aspect number (conjunction 0 .. custom 9).
using AspectOrbs = std::array<float, 10>;

// Texts of a pair that has no aspect.
inline constexpr std::string_view kNoAspectGlyph = glyph::kNoAspect;
inline constexpr std::string_view kNoAspectOrbText = glyph::kNoAspectOrb;  // six blanks

// One aspect kind as the pair lists test it.
struct AspectKind {
    int index;               // aspect number: orb slot, colour, switches
    double angle;            // exact angle in degrees (the custom kind's comes from "CustDeg")
    std::string_view showKey;  // settings key of its display switch
    std::string_view glyph;    // symbol-font letter
};

// The nine fixed kinds in the order the lists test them; the custom kind is tested last.
inline constexpr std::array<AspectKind, 9> kAspectKinds{{
    {kConjunction, 0.0, "ShowCon", kAspectGlyphs[kConjunction]},
    {kOpposition, 180.0, "ShowOpp", kAspectGlyphs[kOpposition]},
    {kTrine, 120.0, "ShowTri", kAspectGlyphs[kTrine]},
    {kSquare, 90.0, "ShowSqu", kAspectGlyphs[kSquare]},
    {kSextile, 60.0, "ShowSex", kAspectGlyphs[kSextile]},
    {kQuincunx, 150.0, "ShowQqx", kAspectGlyphs[kQuincunx]},
    {kSesquiquadrate, 135.0, "ShowSqq", kAspectGlyphs[kSesquiquadrate]},
    {kSemiSextile, 30.0, "ShowSsx", kAspectGlyphs[kSemiSextile]},
    {kSemiSquare, 45.0, "ShowSsq", kAspectGlyphs[kSemiSquare]},
}};
inline constexpr AspectKind kCustomAspectKind{kCustomAspect, 0.0, "ShowCust",
                                              kAspectGlyphs[kCustomAspect]};

// Entry of the transit pair (i, j), 1 <= i <= 13, i < j <= 15, in the transit list (1..104).
constexpr int TransitPairEntry(int i, int j) {
    return (i - 1) * 15 - (i - 1) * i / 2 + (j - i);
}
// Entry of transiting body i (1..13) with natal body j (1..15) in the natal list (1..195).
constexpr int NatalPairEntry(int i, int j) { return (i - 1) * 15 + j; }

static_assert(TransitPairEntry(13, 15) == kTransitPairCount);
static_assert(NatalPairEntry(13, 15) == kNatalPairCount);

// Takes a fraction of a degree (normally 0 up to 1); returns the nearest whole number of
// arc-minutes (halves away from zero), 0..60 for fractions in that range. No carry.
std::int64_t ArcMinutes(double fraction);

// Takes two longitudes (degrees), their daily motions (degrees per day) and an exact aspect
// angle (degrees); compares the distance from exactness now with the one a minute later
// (1/1440 day) and returns "+" when it shrinks (applying), "-" otherwise (separating), and "="
// when the two distances are bit-for-bit equal.
std::string ApplyingMark(double lon1, double speed1, double lon2, double speed2, double angle);

// Takes a deviation from the exact angle in degrees (>= 0) and a mark; returns the orb text:
// at least two digits of whole degrees, ";" (the symbol font's degree sign), two digits of
// minutes, the mark. Rounded minutes of 60 carry into the degrees (2.999 reads "03;00").
std::string OrbText(double deviation, std::string_view mark);

// Fills entries 1..104 of the transit-to-transit lists for the points 1..15.
// Takes the longitudes (degrees, entries 1..15) and daily motions (degrees per day; 361 for
// the Ascendant and Midheaven, 0 for the Part of Fortune) of the transit chart, the orb of
// each kind (degrees), the custom aspect angle (degrees) and the settings, of which it reads
// the display switches "ShowCon" .. "ShowCust" (each at most once per call, and only when a
// pair lies within that kind's orb). Writes the glyph ("_" for none) and the orb text (six
// blanks for none) of each pair; entries 0 and 105..200 are left alone.
void TransitAspects(const BodyDoubles& longitudes, const BodyDoubles& speeds,
                    const AspectOrbs& orbs, double customAngle, const SettingsSource& settings,
                    PairTexts& glyphs, PairTexts& orbTexts);

// Fills entries 1..195 of the transit-to-natal lists: transiting points 1..13 against natal
// points 1..15, with one orb (degrees) for every kind. A natal point does not move (daily
// motion 0 in the mark). Other inputs and outputs as for TransitAspects; entries 0 and
// 196..200 are left alone.
void NatalAspects(const BodyDoubles& transitLongitudes, const BodyDoubles& transitSpeeds,
                  const BodyDoubles& natalLongitudes, float orb, double customAngle,
                  const SettingsSource& settings, PairTexts& glyphs, PairTexts& orbTexts);

}  // namespace kelvaronde::engine
