#pragma once
// The daily scan's aspect test of one pair of bodies and the text of its orb. Standard library
// and engine only; defined here in full so that every user, the benchmark among them, needs
// nothing but the engine library.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/aspects.h"
#include "engine/chart_engine.h"
#include "engine/tables.h"

namespace kelvaronde::scan {

// The scan orb of each aspect in degrees, by aspect number (0 conjunction .. 9 custom). The
// scan window fills entries 0..11 with one value; entry 12 stays 0; the test reads 0..9.
using ScanOrbs = std::array<float, 13>;
// Which aspects take part, by aspect number 0..9; entries 10 and 11 are always off.
using ScanAspectSwitches = std::array<bool, 12>;

struct ScanAspectKind {
    int index;               // aspect number: selects the switch and the orb
    double angle;            // exact angle in degrees; the custom kind's comes from the caller
    std::string_view glyph;  // symbol-font letter
};

// The aspects in the order the scan tries them; the first that holds wins.
inline constexpr std::array<ScanAspectKind, 10> kScanAspectOrder{{
    {engine::kConjunction, 0.0, engine::glyph::kConjunction},
    {engine::kOpposition, 180.0, engine::glyph::kOpposition},
    {engine::kTrine, 120.0, engine::glyph::kTrine},
    {engine::kSquare, 90.0, engine::glyph::kSquare},
    {engine::kSextile, 60.0, engine::glyph::kSextile},
    {engine::kQuincunx, 150.0, engine::glyph::kQuincunx},
    {engine::kSesquiquadrate, 135.0, engine::glyph::kSesquiquadrate},
    {engine::kSemiSextile, 30.0, engine::glyph::kSemiSextile},
    {engine::kSemiSquare, 45.0, engine::glyph::kSemiSquare},
    {engine::kCustomAspect, 0.0, engine::glyph::kCustom},
}};

// Takes a distance from an exact aspect in degrees (its sign is ignored); writes into orbText
// the whole degrees (at least two digits), ";" (the symbol font's degree sign) and the rounded
// arc-minutes in two digits: 2.25 -> "02;15". Rounded minutes of 60 carry into the degrees
// (0.9995 -> "01;00"). A distance that is not finite, or too large for its whole degrees to be
// a whole number (a custom angle far out of range), reads "00;00".
inline void ScanOrbText(double distance, std::string& orbText) {
    constexpr double kLargestShownDistance = 1e15;
    double x = std::fabs(distance);
    if (!(x <= kLargestShownDistance)) x = 0.0;
    double whole = std::floor(x);
    std::int64_t minutes = engine::ArcMinutes(x - whole);
    if (minutes >= 60) {
        whole += 1.0;
        minutes -= 60;
    }
    const auto degrees = static_cast<std::int64_t>(whole);
    orbText.clear();
    if (degrees < 10) orbText += '0';
    orbText += std::to_string(degrees);
    orbText += engine::glyph::kDegree;
    if (minutes < 10) orbText += '0';
    orbText += std::to_string(minutes);
}

// Takes two ecliptic longitudes (degrees), their daily motions (degrees per day), the scan
// orbs (degrees), the custom aspect's angle (degrees) and the aspect switches. Finds the
// first aspect in kScanAspectOrder that is switched on and whose orb holds the separation
// (folded into 0..180 in single precision; a distance equal to the orb holds). Writes its
// glyph into aspectGlyph and into orbText its distance from exact (ScanOrbText) followed by
// the applying ("+"), separating ("-") or exact ("=") mark. Without a match aspectGlyph is
// " " and orbText keeps what it held.
inline void ScanAspect(double positionA, double positionB, double speedA, double speedB,
                       const ScanOrbs& orbs, std::string& aspectGlyph, std::string& orbText,
                       double customAngle, const ScanAspectSwitches& switches) {
    aspectGlyph = engine::glyph::kScanNoAspect;
    float s = static_cast<float>(std::fabs(positionA - positionB));
    if (s > 180.0f) s = static_cast<float>(std::fabs(static_cast<double>(s) - 360.0));
    const double separation = s;
    for (const ScanAspectKind& kind : kScanAspectOrder) {
        if (!switches[static_cast<std::size_t>(kind.index)]) continue;
        const double angle = kind.index == engine::kCustomAspect ? customAngle : kind.angle;
        const double distance = std::fabs(separation - angle);
        if (!(distance <= static_cast<double>(orbs[static_cast<std::size_t>(kind.index)])))
            continue;
        aspectGlyph = kind.glyph;
        ScanOrbText(static_cast<float>(separation - angle), orbText);
        orbText += engine::ApplyingMark(positionA, speedA, positionB, speedB, angle);
        return;
    }
}

}  // namespace kelvaronde::scan
