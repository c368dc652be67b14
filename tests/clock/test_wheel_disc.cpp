// The ink over the void-of-course disc: whatever the desktop's mode, the rings, ticks, glyphs
// and labels drawn on the disc contrast with it, in the single and the double wheel; a text
// reaching past the disc's edge reads on both grounds, with large bodies too.
#include <gtest/gtest.h>

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/default_settings.h"
#include "clock/draw_context_qt.h"
#include "clock/draw_context_recording.h"
#include "clock/wheel.h"
#include "clock/wheel_fixture.h"
#include "clock/wheel_ink_check.h"
#include "clock/wheel_support.h"
#include "engine/chart_engine.h"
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

// The grounds a recorded text's ink lies on: the void-of-course disc (the circle of the box
// disc), the page round it, or both; measured as the drawing context measures a text, and
// held to the side of the disc that the text was drawn on.
struct Grounds {
    bool disc = false;
    bool page = false;
};

Grounds GroundsOf(const DrawOp& op, const QRectF& disc) {
    const QRectF box(op.boxX, op.boxY, op.boxWidth, op.boxHeight);
    const QRectF ink = QtDrawContext::TextInk(op.state, op.text, op.a, op.b, op.inBox ? &box : nullptr);
    if (ink.isEmpty()) return {};
    const double r = disc.width() / 2;
    const QPointF c = disc.center();
    const double farX = std::max(std::abs(ink.left() - c.x()), std::abs(ink.right() - c.x()));
    const double farY = std::max(std::abs(ink.top() - c.y()), std::abs(ink.bottom() - c.y()));
    const double nearX = std::max({ink.left() - c.x(), 0.0, c.x() - ink.right()});
    const double nearY = std::max({ink.top() - c.y(), 0.0, c.y() - ink.bottom()});
    Grounds g{std::hypot(nearX, nearY) < r, std::hypot(farX, farY) > r};
    if (op.state.oval.side == OvalClip::Side::Inside) g.page = false;
    if (op.state.oval.side == OvalClip::Side::Outside) g.disc = false;
    return g;
}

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

// With the Moon void of course and large bodies, glyphs and labels of the outer rings reach
// past the disc's edge onto the page: every part of every text reads on the ground it covers
// (3:1 or more), and a text that covers both grounds is drawn whole, one side of the edge
// in each ink. Both palettes, both wheels, a square and a wide clock.
TEST(VoidOfCourseDisc, EveryTextReadsOnEveryGroundItCovers) {
    struct Case {
        const char* name;
        bool dark, doubleWheel;
        int planetSize, width, height;
        const char* disc;  // "VOCColor"
    };
    const Case cases[] = {
        {"dark, double, 200", true, true, 200, 768, 768, "&h00FFCC66"},
        {"dark, double, 150", true, true, 150, 768, 768, "&h00FFCC66"},
        {"dark, double, 200, wide", true, true, 200, 900, 640, "&h00FFCC66"},
        {"dark, single, 200", true, false, 200, 768, 768, "&h00FFCC66"},
        {"light, double, 200", false, true, 200, 768, 768, "&h00FFCC66"},
        {"light, double, 200, dark disc", false, true, 200, 768, 768, "&h00202060"},
        {"light, single, 200, wide", false, false, 200, 900, 640, "&h00202060"},
    };
    int split = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedDarkMode mode(c.dark);
        ChartEngine e = clocktest::PlausibleChart();
        e.MoonVoid = true;
        e.ShowOuter = c.doubleWheel;
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("PlanetSize", static_cast<std::int64_t>(c.planetSize));
        s.Set("VOCColor", c.disc);
        s.Set("PlanetNumberType", static_cast<std::int64_t>(2));
        s.Set("RetroType", static_cast<std::int64_t>(2));
        const WheelFrame frame = WheelFrame::ForMode(c.width, c.height, c.dark);
        RecordingContext g(c.width, c.height);
        WheelDrawing(e, s, frame).Paint(g);
        const std::vector<DrawOp>& ops = g.Ops();

        const auto fills = OpsOf(ops, Kind::FillOval);
        ASSERT_FALSE(fills.empty());
        const QRectF disc(fills[0].a, fills[0].b, fills[0].c, fills[0].d);
        const Color discGround = Over(s.Get("VOCColor").toColor(), frame.BC);

        // Each text by its box and place: the grounds its ink covers, and those it is drawn on.
        std::map<std::tuple<std::string, double, double, double, double>, std::pair<int, int>> covered;
        for (const DrawOp& op : Strings(ops)) {
            DrawOp whole = op;
            whole.state.oval = {};
            const Grounds needs = GroundsOf(whole, disc);
            const Grounds drawn = GroundsOf(op, disc);
            auto& seen = covered[{op.text, op.a, op.b, op.boxX, op.boxY}];
            seen.first |= (needs.disc ? 1 : 0) | (needs.page ? 2 : 0);
            seen.second |= (drawn.disc ? 1 : 0) | (drawn.page ? 2 : 0);
            if (op.state.oval.side != OvalClip::Side::None) ++split;
            for (const auto& [on, under] : {std::pair{drawn.disc, discGround}, std::pair{drawn.page, frame.BC}}) {
                if (!on) continue;
                EXPECT_GE(ContrastRatio(Over(op.state.foreColor, under), under), kLeastInkContrast)
                    << "\"" << op.text << "\" at " << op.boxX << "," << op.boxY << ": " << std::hex
                    << op.state.foreColor << " over " << under;
            }
        }
        for (const auto& [key, seen] : covered) {
            EXPECT_EQ(seen.second, seen.first) << "\"" << std::get<0>(key) << "\" at " << std::get<3>(key) << ","
                                               << std::get<4>(key) << ": drawn on only part of its ink";
        }
    }
    EXPECT_GT(split, 0) << "some text crosses the disc's edge";
}

TEST(VoidOfCourseDisc, LightnessOfAColourOverItsBackground) {
    // Light: black ink has more WCAG contrast with the blend than white ink. The two are equal
    // at a relative luminance of about 0.179 (grey 118).
    struct Case {
        Color color, background;
        bool light;
    };
    const Case cases[] = {
        {0x00FFCC66, kBlack, true},   // the default disc
        {0x00FFFFFF, kBlack, true},
        {0x00000000, kWhite, false},
        {0x00777777, kBlack, true},   // grey 119
        {0x00747474, kWhite, false},  // grey 116
        {0x000000FF, kWhite, false},  // pure blue is dark
        {0x00FF0000, kWhite, true},   // pure red is light: black on it reads better than white
        {0x0000FF00, kBlack, true},   // pure green is light
        {0xFFFFFFFF, kBlack, false},  // fully transparent: the background shows
        {0x80000000, kWhite, true},   // half black over white: grey 128
        {0x80000000, kBlack, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLightColor(c.color, c.background), c.light)
            << std::hex << c.color << " over " << c.background;
    }
}

TEST(WheelInk, ContrastRatioAndReshading) {
    // WCAG 2 values: black on white 21:1, pure blue on black about 2.44:1.
    EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kWhite, kBlack), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kBlue, kBlack), 2.444, 0.001);
    EXPECT_NEAR(ContrastRatio(kRed, kWhite), 3.998, 0.001);
    EXPECT_EQ(Over(0x80000000, kWhite), Rgb(128, 128, 128));

    struct Case {
        const char* name;
        Color ink, ground;
        bool kept;
    };
    const Case cases[] = {
        {"blue on the black face", kBlue, kBlack, false},
        {"yellow on the default disc", Rgb(250, 203, 13), Rgb(255, 204, 102), false},
        {"green on the white face", Rgb(0, 255, 0), kWhite, false},
        {"red on the default disc", kRed, Rgb(255, 204, 102), false},
        {"black on the black face", kBlack, kBlack, false},
        {"half black on the white face", 0x80000000, kWhite, true},
        {"red on the white face", kRed, kWhite, true},
        {"red on the black face", kRed, kBlack, true},
        {"white on the black face", kWhite, kBlack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Color drawn = ReadableInk(c.ink, c.ground);
        EXPECT_EQ(drawn == c.ink, c.kept);
        EXPECT_TRUE(clocktest::IsReadableShadeOf(drawn, c.ink, c.ground));
        // Lighter on a dark ground, darker on a light one.
        if (!c.kept) {
            const bool darkGround = !IsLightColor(c.ground, c.ground);
            EXPECT_EQ(RelativeLuminance(drawn) > RelativeLuminance(Over(c.ink, c.ground)), darkGround);
        }
    }
}

// Every stroke, fill and text on the face or the disc, in every palette and with the user's
// own faint choices, has at least the least ink contrast with what lies under it; the settings
// keep the chosen colours.
TEST(WheelInk, EveryInkContrastsWithWhatLiesUnderIt) {
    struct Case {
        const char* name;
        bool dark, moonVoid, doubleWheel;
        int signColorType;
        const char* numberColor;   // "NumberColor" and "NNumberColor"
        const char* planetColor;   // "PlanetColor" and "NPlanetColor"
    };
    const Case cases[] = {
        {"dark, elements", true, false, false, 0, "&c00000080", "&c00000000"},
        {"dark, double, elements", true, false, true, 0, "&c00000080", "&c00000000"},
        {"dark, qualities, blue numbers and bodies", true, false, false, 1, "&c0000FF00", "&c00008000"},
        {"dark, double, qualities, blue numbers", true, false, true, 1, "&c0000FF00", "&c00008000"},
        {"light, elements", false, false, false, 0, "&c00000080", "&c00000000"},
        {"light, double, yellow numbers", false, false, true, 0, "&cFACB0D00", "&c00FF0000"},
        {"disc, light desktop, elements", false, true, false, 0, "&c00000080", "&c00000000"},
        {"disc, dark desktop, double, elements", true, true, true, 0, "&c00000080", "&c00000000"},
        {"disc, dark desktop, qualities", true, true, false, 1, "&cFACB0D00", "&cFACB0D00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedDarkMode mode(c.dark);
        ChartEngine e = clocktest::PlausibleChart();
        e.MoonVoid = c.moonVoid;
        e.ShowOuter = c.doubleWheel;
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("House", static_cast<std::int64_t>(engine::kWhole));
        s.Set("SignColorType", static_cast<std::int64_t>(c.signColorType));
        s.Set("NumberColor", c.numberColor);
        s.Set("NNumberColor", c.numberColor);
        s.Set("PlanetColor", c.planetColor);
        s.Set("NPlanetColor", c.planetColor);
        const SettingsSnapshot before = s;
        const WheelFrame frame = WheelFrame::ForMode(768, 768, c.dark);
        RecordingContext g(768, 768);
        WheelDrawing(e, s, frame).Paint(g);
        const std::vector<DrawOp>& ops = g.Ops();

        const Color disc = s.Get("VOCColor").toColor();
        const Color ground = c.moonVoid ? Over(disc, frame.BC) : frame.BC;
        // What lies on the page itself: its background and the outer circle drawn on its edge
        // before the disc; then the disc. Everything after them lies on the face or the disc.
        std::size_t first = 0;
        while (first < ops.size() && (ops[first].kind == Kind::FillRect || ops[first].kind == Kind::DrawOval)) ++first;
        if (c.moonVoid) {
            ASSERT_EQ(ops[first].kind, Kind::FillOval);
            EXPECT_EQ(ops[first].state.foreColor, disc);
            ++first;
        }
        // A text reaching past the disc is measured on each ground it covers.
        const auto discFills = OpsOf(ops, Kind::FillOval);
        const QRectF discBox = c.moonVoid ? QRectF(discFills[0].a, discFills[0].b, discFills[0].c, discFills[0].d)
                                          : QRectF();
        int checked = 0;
        for (std::size_t i = first; i < ops.size(); ++i) {
            if (ops[i].kind == Kind::Clip) continue;
            ++checked;
            std::vector<Color> grounds{ground};
            if (c.moonVoid && ops[i].kind == Kind::DrawString) {
                const Grounds on = GroundsOf(ops[i], discBox);
                grounds.clear();
                if (on.disc) grounds.push_back(ground);
                if (on.page) grounds.push_back(frame.BC);
            }
            for (const Color under : grounds) {
                const double contrast = ContrastRatio(Over(ops[i].state.foreColor, under), under);
                EXPECT_GE(contrast, kLeastInkContrast)
                    << "op " << i << " (" << static_cast<int>(ops[i].kind) << " \"" << ops[i].text << "\") "
                    << std::hex << ops[i].state.foreColor << " over " << under;
            }
        }
        EXPECT_GT(checked, 300);
        // The settings keep what the user chose.
        for (const char* key : {"NumberColor", "NNumberColor", "PlanetColor", "NPlanetColor", "VOCColor"}) {
            EXPECT_EQ(s.Get(key).toColor(), before.Get(key).toColor()) << key;
        }
    }
}

// Pure blue or a lighter or darker shade of it.
bool IsBlueish(Color c) {
    const Color r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r == g && b > r + 60;
}

// In the dark palette the blue of the IC/MC line, of cusp numbers 4 and 10 and of the water
// signs is drawn in a lighter blue; the yellow signs on the default disc darker.
TEST(WheelInk, BuiltInBluesAndYellowsReadOnTheirGround) {
    for (bool doubleWheel : {false, true}) {
        SCOPED_TRACE(doubleWheel ? "double" : "single");
        {
            platform::ScopedDarkMode mode(true);
            ChartEngine e = clocktest::PlausibleChart();
            e.ShowOuter = doubleWheel;
            SettingsSnapshot s = app::DefaultSettingsSnapshot();
            s.Set("House", static_cast<std::int64_t>(engine::kWhole));
            RecordingContext g(768, 768);
            WheelDrawing(e, s, WheelFrame::ForMode(768, 768, true)).Paint(g);
            for (const char* text : {"4", "10", "f", "k", "c"}) {  // house numbers, Cancer, Scorpio, Pisces
                const auto drawn = StringsOf(g.Ops(), text);
                ASSERT_FALSE(drawn.empty()) << text;
                bool blue = false;
                for (const DrawOp& op : drawn) {
                    if (!IsBlueish(op.state.foreColor)) continue;  // another number "4" or "10"
                    blue = true;
                    EXPECT_NE(op.state.foreColor, kBlue) << text;
                    EXPECT_TRUE(clocktest::IsReadableShadeOf(op.state.foreColor, kBlue, kBlack)) << text;
                }
                EXPECT_TRUE(blue) << text;
            }
            int lines = 0;
            for (const DrawOp& op : OpsOf(g.Ops(), Kind::DrawLine)) {
                if (op.state.penWidth != 3) continue;  // the four angles' lines
                if (IsBlueish(op.state.foreColor)) {
                    ++lines;
                    EXPECT_TRUE(clocktest::IsReadableShadeOf(op.state.foreColor, kBlue, kBlack));
                    EXPECT_NE(op.state.foreColor, kBlue);
                }
            }
            EXPECT_EQ(lines, 2) << "the IC and MC lines";
        }
        {
            platform::ScopedDarkMode mode(false);
            ChartEngine e = clocktest::PlausibleChart();
            e.ShowOuter = doubleWheel;
            e.MoonVoid = true;
            SettingsSnapshot s = app::DefaultSettingsSnapshot();
            RecordingContext g(768, 768);
            WheelDrawing(e, s, WheelFrame::ForMode(768, 768, false)).Paint(g);
            const Color disc = s.Get("VOCColor").toColor();
            for (const char* text : {"d", "j", "x"}) {  // Gemini, Libra, Aquarius: yellow
                const auto drawn = StringsOf(g.Ops(), text);
                ASSERT_EQ(drawn.size(), 1U) << text;
                EXPECT_NE(drawn[0].state.foreColor, Rgb(250, 203, 13)) << text;
                EXPECT_TRUE(clocktest::IsReadableShadeOf(drawn[0].state.foreColor, Rgb(250, 203, 13), disc)) << text;
            }
        }
    }
}

}  // namespace
}  // namespace kelvaronde::clock
