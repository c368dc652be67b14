/*
 * Builds engine states for the wheel tests and filters recorded drawing operations. EmptyChart
 * supplies the glyph tables with every aspect glyph set to "_". PlausibleChart starts from it,
 * fills both charts' positions, motions and cusps, sets the body switches, and then derives texts
 * and aspects from those numbers. Because of that order, RefreshTexts must be called again
 * whenever a test changes positions or cusps. The DrawOp helpers keep the recorded order of the
 * operations.
 */
#include "clock/wheel_fixture.h"

#include <cmath>

#include "engine/tables.h"
#include "engine/texts.h"

namespace kelvaronde::clocktest {

using engine::ChartEngine;

ChartEngine EmptyChart() {
    ChartEngine e;
    engine::FillGlyphAndNameTables(e);
    for (auto& g : e.TransitAspectGlyphs) g = "_";
    return e;
}

void RefreshTexts(ChartEngine& e) {
    for (int i = 1; i <= 15; ++i) {
        e.TransitPositionTexts[i] = engine::PositionText(e, e.TransitPositions[i], e.TransitSpeeds[i]);
        e.NatalPositionTexts[i] = engine::PositionText(e, e.NatalPositions[i], e.NatalSpeeds[i]);
    }
    for (int i = 1; i <= 12; ++i) {
        // Cusp texts are written with a motion of 1 for every cusp.
        e.TransitCuspTexts[i] = engine::PositionText(e, e.TransitCusps[i], 1);
        e.NatalCuspTexts[i] = engine::PositionText(e, e.NatalCusps[i], 1);
    }
}

namespace {

// The present aspects with the default orbs and switches (conjunction, sextile, square, trine
// and opposition shown), in pair-list order.
void FillAspects(ChartEngine& e) {
    // Each kind's orb is the largest gap allowed between the separation and the exact angle.
    struct Kind {
        double angle, orb;
        const char* glyph;
    };
    constexpr Kind kKinds[] = {{0, 8, "q"}, {60, 6, "t"}, {90, 8, "r"}, {120, 8, "e"}, {180, 8, "w"}};
    int n = 0;
    // Pair slot n counts (1,2), (1,3) up to (13,15), giving 104 slots; j stops at 13, so the pair
    // (14,15) gets no slot.
    for (int j = 1; j <= 13; ++j) {
        for (int k = j + 1; k <= 15; ++k) {
            ++n;
            double sep = std::fabs(e.TransitPositions[j] - e.TransitPositions[k]);
            // The separation is folded into 0..180, so 10 and 350 give 20.
            if (sep > 180) sep = 360 - sep;
            e.TransitAspectGlyphs[n] = "_";
            for (const Kind& kind : kKinds) {
                // The first kind within its orb wins. For bodies 1 and 2 (45.25 and 130.5) the
                // separation is 85.25; 60 misses by 25.25, and 90 is within 4.75 of 8, so slot 1
                // gets "r".
                if (std::fabs(sep - kind.angle) <= kind.orb) {
                    e.TransitAspectGlyphs[n] = kind.glyph;
                    break;
                }
            }
        }
    }
}

}  // namespace

ChartEngine PlausibleChart() {
    ChartEngine e = EmptyChart();
    // Entry 0 of each array is unused; bodies start at 1 and cusps at 1.
    const engine::BodyDoubles present = {0,     45.25, 130.5, 30.2,  75.8,  200.4, 62.1,  340.7,
                                         52.3,  357.9, 301.2, 15.6,  20.1,  160.0, 72.5,  245.3};
    const engine::BodyDoubles speeds = {0,     0.9856, 13.2, -0.31, 1.2,   0.6,  0.21, 0.05,
                                        0.04,  0.01,   -0.01, -0.05, 0.02, 361,  361,  0};
    const engine::BodyDoubles natal = {-0, 280.3, 12.7,  265.1, 300.9, 95.4, 150.2, 220.6,
                                       248.3, 262.0, 205.7, 330.4, 110.0, 5.5, 275.8, 40.2};
    const engine::BodyDoubles natalSpeeds = {0,    1.01, 12.5, 1.4,  1.1,  -0.2, 0.1,  0.07,
                                             -0.02, -0.01, 0.03, -0.05, 0.04, 0,   0,    0};
    const engine::CuspDoubles cusps = {0, 160, 187, 218, 252.5, 286, 316, 340, 7, 38, 72.5, 106, 136};
    const engine::CuspDoubles natalCusps = {0,     5.5, 35,  62,  95.8, 128, 158,
                                            185.5, 215, 242, 275.8, 308, 338};
    e.TransitPositions = present;
    e.TransitSpeeds = speeds;
    e.NatalPositions = natal;
    e.NatalSpeeds = natalSpeeds;
    e.TransitCusps = cusps;
    e.NatalCusps = natalCusps;
    // Default switches: Chiron and the Part of Fortune hidden; the house system shows the
    // Ascendant and the Midheaven.
    for (int i = 1; i <= 15; ++i) {
        // Switch i drives the present ring and switch i + 15 the natal ring, and both rings get
        // the same rule.
        e.WheelFlags[i] = i != engine::kChiron && i != engine::kPartOfFortune;
        e.WheelFlags[i + 15] = i != engine::kChiron && i != engine::kPartOfFortune;
    }
    // Texts and aspects are derived from the numbers just set, so they must come after the
    // assignments.
    RefreshTexts(e);
    FillAspects(e);
    return e;
}

}  // namespace kelvaronde::clocktest

namespace kelvaronde::clocktest {

std::vector<DrawOp> OpsOf(const std::vector<DrawOp>& ops, DrawOp::Kind kind) {
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops) {
        if (op.kind == kind) out.push_back(op);
    }
    return out;
}

std::vector<DrawOp> Strings(const std::vector<DrawOp>& ops) {
    return OpsOf(ops, DrawOp::Kind::DrawString);
}

std::vector<DrawOp> StringsOf(const std::vector<DrawOp>& ops, const std::string& text) {
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Kind::DrawString && op.text == text) out.push_back(op);
    }
    return out;
}

// The centre is the box's origin plus half its size on each axis.
double BoxCentreX(const DrawOp& op) { return op.boxX + op.boxWidth / 2; }
double BoxCentreY(const DrawOp& op) { return op.boxY + op.boxHeight / 2; }

}  // namespace kelvaronde::clocktest
