// The ink over the void-of-course disc: whatever the desktop's mode, the rings, ticks, glyphs
// and labels drawn on the disc contrast with it, in the single and the double wheel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/default_settings.h"
#include "clock/draw_context_recording.h"
#include "clock/wheel.h"
#include "clock/wheel_fixture.h"
#include "clock/wheel_support.h"
#include "platform/darkmode.h"

namespace kelvaronde::clock {
namespace {

using clocktest::OpsOf;
using clocktest::Strings;
using clocktest::StringsOf;
using engine::ChartEngine;
using engine::SettingsSnapshot;
using Kind = DrawOp::Kind;

struct DiscCase {
    const char* name;
    bool doubleWheel;
    bool dark;          // the desktop's mode
    bool moonVoid;
    bool showDisc;      // "SHowVOC"
    const char* disc;   // "VOCColor"
    Color ink;          // expected colour of the face's lines, circles and house numbers
    Color number;       // expected colour of the cusp degrees ("NumberColor" at its default)
};

TEST(VoidOfCourseDisc, InkOnTheDiscContrastsWithIt) {
    constexpr Color kHalfBlack = 0x80000000;
    const DiscCase cases[] = {
        {"single, dark desktop, light disc", false, true, true, true, "&h00FFCC66", kBlack, kHalfBlack},
        {"double, dark desktop, light disc", true, true, true, true, "&h00FFCC66", kBlack, kHalfBlack},
        {"single, light desktop, light disc", false, false, true, true, "&h00FFCC66", kBlack, kHalfBlack},
        {"double, light desktop, dark disc", true, false, true, true, "&h00202060", kWhite, kWhite},
        {"single, dark desktop, no void Moon", false, true, false, true, "&h00FFCC66", kWhite, kWhite},
        {"double, dark desktop, disc switched off", true, true, true, false, "&h00FFCC66", kWhite, kWhite},
        // Nearly transparent over the black page: the disc looks dark.
        {"single, dark desktop, faint light disc", false, true, true, true, "&hF0FFCC66", kWhite, kWhite},
    };
    for (const DiscCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedDarkMode mode(c.dark);
        ChartEngine e = clocktest::PlausibleChart();
        e.MoonVoid = c.moonVoid;
        e.ShowOuter = c.doubleWheel;
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("SHowVOC", c.showDisc);
        s.Set("VOCColor", c.disc);
        const WheelFrame frame = WheelFrame::ForMode(768, 768, c.dark);
        RecordingContext g(768, 768);
        WheelDrawing(e, s, frame).Paint(g);
        const std::vector<DrawOp>& ops = g.Ops();

        // The page keeps the desktop's background; the disc keeps the user's colour.
        ASSERT_FALSE(OpsOf(ops, Kind::FillRect).empty());
        EXPECT_EQ(OpsOf(ops, Kind::FillRect)[0].state.foreColor, frame.BC);
        const auto fills = OpsOf(ops, Kind::FillOval);
        const bool discDrawn = c.moonVoid && c.showDisc;
        if (discDrawn) {
            ASSERT_FALSE(fills.empty());
            EXPECT_EQ(fills[0].state.foreColor, s.Get("VOCColor").toColor());
        }

        // The face: every circle but the outer edge, every sign line and tick (drawn before
        // the first text), in the ink.
        std::size_t firstText = ops.size();
        for (std::size_t i = 0; i < ops.size(); ++i) {
            if (ops[i].kind == Kind::DrawString) {
                firstText = i;
                break;
            }
        }
        int ovals = 0, lines = 0;
        for (std::size_t i = 0; i < firstText; ++i) {
            if (ops[i].kind == Kind::DrawOval && ovals++ == 0) continue;  // the outer edge
            if (ops[i].kind == Kind::DrawLine) ++lines;
            if (ops[i].kind == Kind::DrawOval || ops[i].kind == Kind::DrawLine) {
                EXPECT_EQ(ops[i].state.foreColor, c.ink) << "face op " << i;
            }
        }
        EXPECT_GT(lines, 12);
        // The house circles (the last two ovals) and the house numbers of the ordinary cusps.
        const auto allOvals = OpsOf(ops, Kind::DrawOval);
        ASSERT_GE(allOvals.size(), 2U);
        EXPECT_EQ(allOvals[allOvals.size() - 1].state.foreColor, c.ink);
        EXPECT_EQ(allOvals[allOvals.size() - 2].state.foreColor, c.ink);
        for (const char* house : {"2", "3", "5", "6", "8", "9", "11", "12"}) {
            bool seen = false;
            for (const DrawOp& t : StringsOf(ops, house)) {
                if (t.boxWidth != 25 || t.boxHeight != 27.5) continue;  // a house number's box
                seen = true;
                EXPECT_EQ(t.state.foreColor, c.ink) << "house " << house;
            }
            EXPECT_TRUE(seen) << "house " << house;
        }
        // The cusp degrees take the number colour rule of the ink's mode.
        int degrees = 0;
        for (const DrawOp& t : Strings(ops)) {
            if (t.boxWidth == 27.5 && t.boxHeight == 27.5) {
                ++degrees;
                EXPECT_EQ(t.state.foreColor, c.number) << "cusp degrees " << t.text;
            }
        }
        EXPECT_EQ(degrees, 12);
        // A body stored black (the default body colour) is drawn in the ink.
        const auto sun = StringsOf(ops, "Q");
        ASSERT_FALSE(sun.empty());
        EXPECT_EQ(sun[0].state.foreColor, c.ink);
    }
}

TEST(VoidOfCourseDisc, LightnessOfAColourOverItsBackground) {
    struct Case {
        Color color, background;
        bool light;
    };
    const Case cases[] = {
        {0x00FFCC66, kBlack, true},   // the default disc
        {0x00FFFFFF, kBlack, true},
        {0x00000000, kWhite, false},
        {0x00808080, kBlack, true},   // luma 128
        {0x007F7F7F, kWhite, false},  // luma 127
        {0x000000FF, kWhite, false},  // pure blue is dark
        {0x0000FF00, kBlack, true},   // pure green is light
        {0xFFFFFFFF, kBlack, false},  // fully transparent: the background shows
        {0x80000000, kWhite, true},   // half black over white: luma 128
        {0x80000000, kBlack, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLightColor(c.color, c.background), c.light)
            << std::hex << c.color << " over " << c.background;
    }
}

}  // namespace
}  // namespace kelvaronde::clock
