#pragma once
// Fixture states for the wheel drawing tests and the wheel benchmark. The wheel tests draw
// with the program's default settings (app::DefaultSettingsSnapshot).

#include "engine/chart_engine.h"

namespace kelvaronde::clocktest {

// An engine with the glyph tables filled, every body hidden and every pair without aspect.
engine::ChartEngine EmptyChart();

// A plausible present chart with a natal chart beside it: positions, motions, cusps, their
// texts, the present aspects (default orbs and aspect switches) and the default body switches.
engine::ChartEngine PlausibleChart();

// Re-writes the position and cusp texts of both charts from their numbers (natal texts with
// the natal motions).
void RefreshTexts(engine::ChartEngine& engine);

}  // namespace kelvaronde::clocktest

#include <string>
#include <vector>

#include "clock/draw_context_recording.h"

namespace kelvaronde::clocktest {

using clock::DrawOp;

// The operations of one kind, in drawing order.
std::vector<DrawOp> OpsOf(const std::vector<DrawOp>& ops, DrawOp::Kind kind);
// The texts drawn, in drawing order.
std::vector<DrawOp> Strings(const std::vector<DrawOp>& ops);
// The text operations whose text is `text`.
std::vector<DrawOp> StringsOf(const std::vector<DrawOp>& ops, const std::string& text);
// Centre of a text operation's box.
double BoxCentreX(const DrawOp& op);
double BoxCentreY(const DrawOp& op);

}  // namespace kelvaronde::clocktest
