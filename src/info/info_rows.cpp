/*
 * Turns engine state into the cells of the four information lists. Houses pair each house number
 * with its cusp text. Positions add declination and speed texts for the bodies that have them. The
 * two aspect lists walk body pairs through the engine's pair-entry numbering and keep only the
 * pairs that have an aspect and whose first body is switched on.
 */
#include "info/info_rows.h"

#include "engine/aspects.h"
#include "engine/tables.h"
#include "engine/texts.h"

namespace kelvaronde::info {
namespace {

constexpr int kBodiesWithMotion = 12;  // the Sun to Chiron have declination and daily motion

std::string GlyphCell(const engine::ChartEngine& engine, int body) {
    return std::string(engine::ShownGlyph(engine.BodyGlyphs[body]));
}

// Takes one pair's entry; appends its row unless the first body's switch is off or the
// pair has no aspect.
void AddAspectRow(const engine::ChartEngine& engine, int first, int second,
                  const std::string& glyph, const std::string& orb, InfoRows& rows) {
    // Only the first body's switch is checked, so a switched-off body can still appear as the
    // second of a pair.
    if (!engine.AspectListFlags[first]) return;
    if (glyph == engine::glyph::kNoAspect) return;
    rows.push_back({GlyphCell(engine, first) + glyph + GlyphCell(engine, second), orb});
}

}  // namespace

InfoRows HouseRows(const engine::ChartEngine& engine) {
    InfoRows rows;
    rows.reserve(12);
    for (int h = 1; h <= 12; ++h) rows.push_back({std::to_string(h), engine.TransitCuspTexts[h]});
    return rows;
}

InfoRows PositionRows(const engine::ChartEngine& engine) {
    InfoRows rows;
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        if (!engine.WheelFlags[i]) continue;
        // The last two cells start empty, so every row has four cells even when the body has no
        // declination or speed.
        InfoRow row{GlyphCell(engine, i), engine.TransitPositionTexts[i], std::string(), std::string()};
        if (i <= kBodiesWithMotion) {
            row[2] = engine::DeclinationText(engine.TransitDeclinations[i]);
            row[3] = engine::SpeedText(engine.TransitSpeeds[i]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

InfoRows TransitAspectRows(const engine::ChartEngine& engine) {
    InfoRows rows;
    for (int k = engine::kSun; k <= engine::kAscendant; ++k) {
        // Starting l above k lists each transit pair once and never pairs a body with itself.
        for (int l = k + 1; l <= engine::kBodyCount; ++l) {
            const int n = engine::TransitPairEntry(k, l);
            AddAspectRow(engine, k, l, engine.TransitAspectGlyphs[n], engine.TransitAspectOrbs[n], rows);
        }
    }
    return rows;
}

InfoRows NatalAspectRows(const engine::ChartEngine& engine) {
    InfoRows rows;
    for (int k = engine::kSun; k <= engine::kAscendant; ++k) {
        // Starting l at the Sun keeps a body against its own natal place, and both (k, l) and (l,
        // k), because these are distinct pairs.
        for (int l = engine::kSun; l <= engine::kBodyCount; ++l) {
            const int n = engine::NatalPairEntry(k, l);
            AddAspectRow(engine, k, l, engine.NatalAspectGlyphs[n], engine.NatalAspectOrbs[n], rows);
        }
    }
    return rows;
}

}  // namespace kelvaronde::info
