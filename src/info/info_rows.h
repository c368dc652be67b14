#pragma once
// The rows of the four information lists, built from the engine state alone. Each cell is an
// engine text (UTF-8 symbol-font letters, digits and marks) exactly as the engine wrote it;
// the windows show it through the glyph layer. No window, no settings, no side effect.

#include <string>
#include <vector>

#include "engine/chart_engine.h"

namespace kelvaronde::info {

// One list row: its cells from the first column on.
using InfoRow = std::vector<std::string>;
using InfoRows = std::vector<InfoRow>;

// Takes the engine state; returns the twelve rows of the houses list, in house order: the
// house number h (1..12, no leading zero) and TransitCuspTexts[h] (empty before any chart).
InfoRows HouseRows(const engine::ChartEngine& engine);

// Takes the engine state; returns one row per body i from 1 to 15 whose WheelFlags[i] is on,
// in body order: the glyph cell (ShownGlyph of BodyGlyphs[i]), TransitPositionTexts[i], and
// for bodies 1 to 12 DeclinationText and SpeedText of its declination and daily motion; the
// Ascendant, Midheaven and Part of Fortune leave those two cells empty.
InfoRows PositionRows(const engine::ChartEngine& engine);

// Takes the engine state; returns the transit-to-transit aspect rows: the pairs (k, l),
// k = 1..13, l = k+1..15, at their entry numbers n = 1..104 in that order, kept when
// AspectListFlags[k] is on and TransitAspectGlyphs[n] is not "_". A row holds the glyph
// cell of k, the aspect glyph entry and the glyph cell of l joined, then TransitAspectOrbs[n].
InfoRows TransitAspectRows(const engine::ChartEngine& engine);

// The same over transiting body k = 1..13 and natal body l = 1..15 (entries n = 15(k-1) + l,
// 1..195) with NatalAspectGlyphs and NatalAspectOrbs; natal bodies take the same glyphs.
InfoRows NatalAspectRows(const engine::ChartEngine& engine);

}  // namespace kelvaronde::info
