#pragma once
// The daily scan's aspect test of one pair of bodies and the text of its orb. Standard library
// and engine only; defined here in full so that every user, the benchmark among them, needs
// nothing but the engine library.

#include <array>
#include <cmath>
#include <string>

#include "engine/aspects.h"
#include "engine/chart_engine.h"
#include "engine/tables.h"

namespace kelvaronde::scan {

// The scan orb of each aspect in degrees, by aspect number (0 conjunction .. 9 custom). The
// scan window fills entries 0..11 with one value; entry 12 stays 0; the test reads 0..9.
using ScanOrbs = std::array<float, 13>;
// Which aspects take part, by aspect number 0..9; entries 10 and 11 are always off.
using ScanAspectSwitches = std::array<bool, 12>;

// Takes a distance from an exact aspect in degrees (its sign is ignored); writes into orbText
// the engine's orb text of it without a mark: the whole degrees (at least two digits), ";"
// (the symbol font's degree sign) and the rounded arc-minutes in two digits: 2.25 -> "02;15".
// Rounded minutes of 60 carry into the degrees (0.9995 -> "01;00"). A distance that is not
// finite, or beyond any custom angle the engine accepts, reads "00;00".
inline void ScanOrbText(double distance, std::string& orbText) {
    orbText = engine::OrbText(std::fabs(distance), "");
}

// Takes two ecliptic longitudes (degrees), their daily motions (degrees per day), the scan
// orbs (degrees), the custom aspect's angle (degrees) and the aspect switches. Finds the
// first aspect, in the engine's test order (engine::kAspectKinds, then the custom kind), that
// is switched on and whose orb holds the separation (folded into 0..180 in single precision;
// a distance equal to the orb holds). Writes its glyph into aspectGlyph and into orbText its
// distance from exact (ScanOrbText) followed by the applying ("+"), separating ("-") or exact
// ("=") mark. Without a match aspectGlyph is " " and orbText keeps what it held.
inline void ScanAspect(double positionA, double positionB, double speedA, double speedB,
                       const ScanOrbs& orbs, std::string& aspectGlyph, std::string& orbText,
                       double customAngle, const ScanAspectSwitches& switches) {
    aspectGlyph = engine::glyph::kScanNoAspect;
    float s = static_cast<float>(std::fabs(positionA - positionB));
    if (s > 180.0f) s = static_cast<float>(std::fabs(static_cast<double>(s) - 360.0));
    const double separation = s;
    // Tests one kind at the given angle; when it holds, writes the texts and returns true.
    auto holds = [&](const engine::AspectKind& kind, double angle) {
        const auto k = static_cast<std::size_t>(kind.index);
        if (!switches[k]) return false;
        const double distance = std::fabs(separation - angle);
        if (!(distance <= static_cast<double>(orbs[k]))) return false;
        aspectGlyph = kind.glyph;
        ScanOrbText(static_cast<float>(separation - angle), orbText);
        orbText += engine::ApplyingMark(positionA, speedA, positionB, speedB, angle);
        return true;
    };
    for (const engine::AspectKind& kind : engine::kAspectKinds)
        if (holds(kind, kind.angle)) return;
    holds(engine::kCustomAspectKind, customAngle);
}

}  // namespace kelvaronde::scan
