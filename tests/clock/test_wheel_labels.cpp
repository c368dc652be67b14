// The labels beside the bodies on the wheel: the Ascendant and the Midheaven, which the
// stand-in font writes as "AC" and "MC", stand clear of their own degrees and minutes in both
// rings, at every planet size and wheel size. Ink is measured as the Qt drawing context
// draws it (QtDrawContext::TextInk) from the recorded texts.
#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/default_settings.h"
#include "clock/draw_context_qt.h"
#include "clock/draw_context_recording.h"
#include "clock/wheel.h"
#include "clock/wheel_fixture.h"
#include "engine/chart_engine.h"

namespace kelvaronde::clock {
namespace {

using engine::ChartEngine;
using engine::SettingsSnapshot;
using Kind = DrawOp::Kind;

// Turns a recorded text op back into its ink rectangle using the Qt context's own measure. The
// clip box is passed only when the op was drawn into a box, and the small image serves only as the
// device given to TextInk.
QRectF InkOf(const DrawOp& op, const QImage& device) {
    const QRectF box(op.boxX, op.boxY, op.boxWidth, op.boxHeight);
    return QtDrawContext::TextInk(op.state, op.text, op.a, op.b, op.inBox ? &box : nullptr, &device);
}

// Formats a rectangle as "(x, y, w x h)" for failure messages.
std::string Describe(const QRectF& r) {
    std::ostringstream out;
    out << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
    return out.str();
}

// Sweeps 2 house systems, single and double wheels, 3 wheel sizes, 5 planet sizes and 18 positions
// (0 to 340 in steps of 20), which makes 1080 drawings.
TEST(WheelLabels, AscendantAndMidheavenStandClearOfTheirNumbers) {
    const QImage device(8, 8, QImage::Format_ARGB32_Premultiplied);
    int compared = 0;
    for (const engine::HouseSystem house : {engine::kWhole, engine::kEqual}) {
        for (const bool doubleWheel : {false, true}) {
            for (const int size : {384, 768, 1100}) {
                for (const int planetSize : {30, 60, 100, 150, 200}) {
                    for (double at = 0; at < 360; at += 20) {
                        ChartEngine e = clocktest::PlausibleChart();
                        e.ShowOuter = doubleWheel;
                        // Hides bodies 1 to 30, so only the Ascendant and the Midheaven are drawn,
                        // plus their counterparts 15 places on when the wheel is double.
                        for (int i = 1; i <= 30; ++i) e.WheelFlags[i] = false;
                        for (int i : {engine::kAscendant, engine::kMidheaven}) {
                            e.WheelFlags[i] = true;
                            e.WheelFlags[i + 15] = doubleWheel;
                        }
                        e.TransitPositions[engine::kAscendant] = at;
                        // The four points sit 50 degrees apart in turn, with fmod bringing each
                        // back under 360: at = 300 puts them at 300, 40, 350 and 90.
                        e.TransitPositions[engine::kMidheaven] = std::fmod(at + 100, 360);
                        e.NatalPositions[engine::kAscendant] = std::fmod(at + 50, 360);
                        e.NatalPositions[engine::kMidheaven] = std::fmod(at + 150, 360);
                        clocktest::RefreshTexts(e);
                        SettingsSnapshot s = app::DefaultSettingsSnapshot();
                        s.Set("House", static_cast<std::int64_t>(house));
                        s.Set("PlanetSize", static_cast<std::int64_t>(planetSize));
                        RecordingContext g(size, size);
                        WheelDrawing(e, s, WheelFrame::ForMode(size, size, false)).Paint(g);
                        const std::vector<DrawOp> texts = clocktest::Strings(g.Ops());
                        // Each body's glyph is followed by its degrees and minutes.
                        for (std::size_t i = 0; i + 2 < texts.size(); ++i) {
                            // Only the two label glyphs are compared. The loop stops two short of
                            // the end, so both of the following texts exist.
                            if (texts[i].text != "Z" && texts[i].text != "X") continue;
                            const QRectF glyph = InkOf(texts[i], device);
                            ASSERT_FALSE(glyph.isEmpty());
                            for (std::size_t k = i + 1; k <= i + 2; ++k) {
                                const QRectF number = InkOf(texts[k], device);
                                ++compared;
                                // Any overlap between the glyph's ink and either number's ink
                                // fails, and the message names the whole case.
                                EXPECT_FALSE(glyph.intersects(number))
                                    << (house == engine::kWhole ? "Whole" : "Equal")
                                    << (doubleWheel ? " double" : " single") << " size " << size
                                    << " planet size " << planetSize << " at " << at << ": \""
                                    << texts[i].text << "\" " << Describe(glyph) << " and \""
                                    << texts[k].text << "\" " << Describe(number);
                            }
                        }
                    }
                }
            }
        }
    }
    // Makes sure the glyphs were really met; with no "Z" or "X" recorded, the loop would compare
    // nothing and pass.
    EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace kelvaronde::clock
