// The single wheel: face, houses, bodies and aspect lines, through the recording context.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "app/default_settings.h"
#include "clock/draw_context_recording.h"
#include "clock/wheel.h"
#include "clock/wheel_support.h"
#include "clock/wheel_fixture.h"
#include "clock/wheel_ink_check.h"
#include "engine/tables.h"
#include "platform/darkmode.h"

namespace kelvaronde::clock {
namespace {

using clocktest::BoxCentreX;
using clocktest::BoxCentreY;
using clocktest::OpsOf;
using clocktest::Strings;
using clocktest::StringsOf;
using engine::ChartEngine;
using engine::SettingsSnapshot;
using engine::SettingValue;
using Kind = DrawOp::Kind;

constexpr double kPi = 3.141592653589793;
// Light-mode foreground and background in the 0x00RRGGBB layout: black ink on a white face.
constexpr Color kFc = 0x00000000;
constexpr Color kBc = 0x00FFFFFF;

// A light-mode frame, by default the 768 square that most of these tests use.
WheelFrame Frame(int w = 768, int h = 768) { return WheelFrame::ForMode(w, h, false); }

// ---------------------------------------------------------------------------------------------
// Face

TEST(SingleFace, CentreAndSizeFollowTheWindow) {
    // D is the face diameter, the smaller side of the window, and (cx, cy) is the window centre;
    // 801 x 600 gives D = 600 and cx = 400.5.
    struct Case {
        int w, h;
        double D, cx, cy;
    };
    const Case cases[] = {{800, 600, 600, 400, 300}, {801, 600, 600, 400.5, 300},
                          {600, 800, 600, 300, 400}, {768, 768, 768, 384, 384}};
    for (const Case& c : cases) {
        ChartEngine e = clocktest::EmptyChart();
        const SettingsSnapshot s = app::DefaultSettingsSnapshot();
        RecordingContext g(c.w, c.h);
        WheelDrawing(e, s, Frame(c.w, c.h)).DrawWheel(g, 0);
        const auto ovals = OpsOf(g.Ops(), Kind::DrawOval);
        // Three circles are drawn: the outer face with pen 3, the band circle D - D/6 wide with
        // pen 1, and the degree circle D - D/5 wide with pen 2.
        ASSERT_EQ(ovals.size(), 3U) << c.w << "x" << c.h;
        // The outer circle's box is D square around the centre, so 800 x 600 puts it at (100, 0).
        EXPECT_DOUBLE_EQ(ovals[0].a, c.cx - c.D / 2) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(ovals[0].b, c.cy - c.D / 2) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(ovals[0].c, c.D) << c.w << "x" << c.h;
        EXPECT_EQ(ovals[0].state.penWidth, 3) << c.w << "x" << c.h;
        EXPECT_NEAR(ovals[1].c, c.D - c.D / 6, 1e-9) << "band circle " << c.w << "x" << c.h;
        EXPECT_EQ(ovals[1].state.penWidth, 1);
        EXPECT_NEAR(ovals[2].c, c.D - c.D / 5, 1e-9) << "degree circle " << c.w << "x" << c.h;
        EXPECT_EQ(ovals[2].state.penWidth, 2);
        // rot 0: longitude 0 lies at 9 o'clock around the shifted centre.
        const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
        // The first line is the sign line at longitude 0. It runs around a centre shifted one
        // pixel up and left, from 0.4 D out to 0.495 D; at 768 that is from x = 75.8 to x = 2.84
        // on row 383.
        EXPECT_NEAR(lines[0].a, c.cx - 1 - 0.4 * c.D, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(lines[0].b, c.cy - 1, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(lines[0].c, c.cx - 1 - 0.495 * c.D, 1e-9) << c.w << "x" << c.h;
        // The background covers the whole context.
        const auto fill = OpsOf(g.Ops(), Kind::FillRect);
        ASSERT_EQ(fill.size(), 1U);
        EXPECT_EQ(fill[0].c, c.w);
        EXPECT_EQ(fill[0].d, c.h);
        EXPECT_EQ(fill[0].state.foreColor, kBc);
    }
}

TEST(SingleFace, DegreeTicksAndThePenTheyLeave) {
    struct Case {
        bool everyDegree;
        std::size_t ticks, wide;
    };
    // Every-degree ticks give 360 lines and the other setting gives 72; in both cases 72 of them
    // carry pen 2.
    for (const Case c : {Case{true, 360, 72}, Case{false, 72, 72}}) {
        ChartEngine e = clocktest::EmptyChart();
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("DegreeType", c.everyDegree);
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawWheel(g, 0);
        const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
        // The 12 sign lines come first and the ticks follow.
        ASSERT_EQ(lines.size(), 12 + c.ticks) << "DegreeType " << c.everyDegree;
        std::size_t wide = 0;
        for (std::size_t i = 12; i < lines.size(); ++i) {
            if (lines[i].state.penWidth == 2) ++wide;
            // Ticks are measured from the shifted centre (383, 383): they start at 307.2 (0.4 x
            // 768) and end at (768 - 768/5.8)/2, about 317.8.
            const double r0 = std::hypot(lines[i].a - 383, lines[i].b - 383);
            const double r1 = std::hypot(lines[i].c - 383, lines[i].d - 383);
            EXPECT_NEAR(r0, 307.2, 1e-9);
            EXPECT_NEAR(r1, (768 - 768 / 5.8) / 2, 1e-9);
        }
        EXPECT_EQ(wide, c.wide) << "DegreeType " << c.everyDegree;
        for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(lines[i].state.penWidth, 2) << "sign line " << i;
        // What the face leaves for the bodies and houses.
        EXPECT_EQ(g.PenWidth(), 1);
        // The face leaves this state for the houses and bodies: pen 1, black, the symbol font in
        // points at 768/14.78, about 51.96, which is the size the sign glyphs use.
        EXPECT_EQ(g.ForeColor(), kFc);
        EXPECT_EQ(g.TextFont(), "HamburgSymbols");
        EXPECT_EQ(g.Unit(), FontUnit::Points);
        EXPECT_EQ(g.TextSize(), static_cast<float>(768 / 14.78));
    }
}

TEST(SingleFace, SignGlyphBoxesAndColours) {
    struct Case {
        int size;
        double w, textSize;
    };
    // The sign box is 50 wide at 768 and 25 wide at 384, and the text size follows the wheel in
    // the same way.
    for (const Case c : {Case{768, 50, 51.96}, Case{384, 25, 25.98}}) {
        ChartEngine e = clocktest::EmptyChart();
        // An empty glyph falls back to "." and a longer one is cut to its first character, so
        // "gxyz" draws "g".
        e.SignGlyphs[3] = "";       // draws "."
        e.SignGlyphs[5] = "gxyz";   // only the first character
        const SettingsSnapshot s = app::DefaultSettingsSnapshot();
        RecordingContext g(c.size, c.size);
        WheelDrawing(e, s, Frame(c.size, c.size)).DrawWheel(g, 0);
        const auto texts = Strings(g.Ops());
        ASSERT_EQ(texts.size(), 12U);
        const char* expected[] = {"a", "s", ".", "f", "g", "h", "j", "k", "l", "z", "x", "c"};
        for (int n = 0; n < 12; ++n) {
            const DrawOp& t = texts[n];
            EXPECT_EQ(t.text, expected[n]) << "sign " << n + 1;
            EXPECT_NEAR(t.boxWidth, c.w, 1e-9) << "sign " << n + 1;
            EXPECT_NEAR(t.boxHeight, 1.2 * c.w, 1e-9) << "sign " << n + 1;
            // Each base point sits w/11 across and w down inside a box that is w wide and 1.2 w
            // high.
            EXPECT_NEAR(t.a, c.w / 11, 1e-9);
            EXPECT_NEAR(t.b, c.w, 1e-9);
            EXPECT_NEAR(t.state.textSize, c.textSize, 0.01);
            EXPECT_EQ(t.state.textFont, "HamburgSymbols");
            // Glyphs stand mid-sign at radius (D - D/11)/2, with the constants 3.14 and 1.57.
            const double a = ((-90.0 - (15 + 30 * n)) * 3.14 / 180) - 1.57;
            // For Aries at 768 (n = 0): a = -105 x 3.14/180 - 1.57, about -3.4017, and r = 349.09,
            // so the box centre is near (45.7, 472.8), left of the centre and below it.
            const double r = (c.size - c.size / 11.0) / 2;
            EXPECT_NEAR(BoxCentreX(t), c.size / 2.0 - 1 + std::cos(a) * r, 1e-9) << "sign " << n + 1;
            EXPECT_NEAR(BoxCentreY(t), c.size / 2.0 - 1 + std::sin(a) * r, 1e-9) << "sign " << n + 1;
        }
        // rot 0: Aries just below 9 o'clock, Taurus further counter-clockwise.
        EXPECT_LT(BoxCentreX(texts[0]), c.size / 2.0);
        EXPECT_GT(BoxCentreY(texts[0]), c.size / 2.0);
        EXPECT_GT(BoxCentreY(texts[1]), BoxCentreY(texts[0]));
        // Elements: Aries red, Taurus green, Gemini yellow, Cancer blue; on the white face
        // the faint green and yellow in darker shades.
        EXPECT_EQ(texts[0].state.foreColor, 0x00FF0000U);
        // On the white face, green and yellow use a darker shade that the helper accepts as
        // readable, so the raw colours must not appear.
        EXPECT_TRUE(clocktest::IsReadableShadeOf(texts[1].state.foreColor, 0x0000FF00U, 0x00FFFFFF));
        EXPECT_NE(texts[1].state.foreColor, 0x0000FF00U);
        EXPECT_TRUE(clocktest::IsReadableShadeOf(texts[2].state.foreColor, 0x00FACB0DU, 0x00FFFFFF));
        EXPECT_NE(texts[2].state.foreColor, 0x00FACB0DU);
        EXPECT_EQ(texts[3].state.foreColor, 0x000000FFU);
    }
}

// The disc needs both a void Moon and SHowVOC; on 800 x 600 it fills the face's square at (100,
// 0), 600 wide.
TEST(SingleFace, VoidOfCourseDisc) {
    struct Case {
        bool moonVoid, show;
        std::size_t discs;
    };
    for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
        ChartEngine e = clocktest::EmptyChart();
        e.MoonVoid = c.moonVoid;
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("SHowVOC", c.show);
        RecordingContext g(800, 600);
        WheelDrawing(e, s, Frame(800, 600)).DrawWheel(g, 0);
        const auto discs = OpsOf(g.Ops(), Kind::FillOval);
        ASSERT_EQ(discs.size(), c.discs) << "MoonVoid " << c.moonVoid << " SHowVOC " << c.show;
        if (c.discs == 1) {
            EXPECT_EQ(discs[0].state.foreColor, 0x00FFCC66U);
            EXPECT_EQ(discs[0].a, 100);
            EXPECT_EQ(discs[0].b, 0);
            EXPECT_EQ(discs[0].c, 600);
            // Drawn after the outer circle and under everything else.
            const auto& ops = g.Ops();
            // disc takes the fill's index, firstOval the first outline and bandOval the second.
            // The post-increment makes the first DrawOval pass the == 0 test and leaves the count
            // at 2 on the second.
            std::size_t disc = 0, firstOval = 0, bandOval = 0;
            std::size_t ovals = 0;
            for (std::size_t i = 0; i < ops.size(); ++i) {
                if (ops[i].kind == Kind::FillOval) disc = i;
                if (ops[i].kind == Kind::DrawOval && ovals++ == 0) firstOval = i;
                if (ops[i].kind == Kind::DrawOval && ovals == 2) bandOval = i;
            }
            EXPECT_LT(firstOval, disc);
            EXPECT_LT(disc, bandOval);
        }
    }
}

TEST(SingleFace, DarkModeComesThroughTheFrameColours) {
    ChartEngine e = clocktest::EmptyChart();
    SettingsSnapshot s = app::DefaultSettingsSnapshot();
    // With SignColorType 3 the sign glyphs also take the frame's foreground, so every line and
    // text is white on the black fill.
    s.Set("SignColorType", 3);
    RecordingContext g(768, 768);
    WheelDrawing(e, s, WheelFrame::ForMode(768, 768, true)).DrawWheel(g, 0);
    EXPECT_EQ(OpsOf(g.Ops(), Kind::FillRect)[0].state.foreColor, 0x00000000U);
    for (const DrawOp& op : OpsOf(g.Ops(), Kind::DrawLine)) EXPECT_EQ(op.state.foreColor, 0x00FFFFFFU);
    for (const DrawOp& op : Strings(g.Ops())) EXPECT_EQ(op.state.foreColor, 0x00FFFFFFU);
}

// ---------------------------------------------------------------------------------------------
// Houses

ChartEngine HouseChart() {
    ChartEngine e = clocktest::PlausibleChart();
    // Cusp p sits at 10 + 30(p - 1): 10, 40, ..., 340, each 10 degrees into its sign.
    for (int p = 1; p <= 12; ++p) e.TransitCusps[p] = 10 + 30 * (p - 1);  // equal houses from 10
    clocktest::RefreshTexts(e);
    return e;
}

TEST(SingleHouses, CuspLinesPensColoursAndLengths) {
    ChartEngine e = HouseChart();
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawHouses(g, e.TransitCusps[1]);
    const auto ovals = OpsOf(g.Ops(), Kind::DrawOval);
    ASSERT_EQ(ovals.size(), 2U);
    // The inner house circles are D - D/1.5 = 256 wide and D - D/1.65, about 302.5 wide.
    EXPECT_NEAR(ovals[0].c, 768 - 768 / 1.5, 1e-9);
    EXPECT_NEAR(ovals[1].c, 768 - 768 / 1.65, 1e-9);
    // Unlike the face, the houses are centred on (384, 384), so the circle's box starts at 384 -
    // 128 = 256.
    EXPECT_EQ(ovals[0].a, 384 - ovals[0].c / 2);  // centre without the pixel taken off
    const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
    ASSERT_EQ(lines.size(), 12U);
    for (int p = 1; p <= 12; ++p) {
        const DrawOp& l = lines[p - 1];
        // The angles, cusps 1, 4, 7 and 10, get pen 3 and a longer line; 1 and 7 are red, 4 and 10
        // blue, and the rest black.
        const bool angle = p == 1 || p == 4 || p == 7 || p == 10;
        const Color color = (p == 1 || p == 7) ? 0x00FF0000 : (p == 4 || p == 10) ? 0x000000FF : kFc;
        EXPECT_EQ(l.state.foreColor, color) << "cusp " << p;
        EXPECT_EQ(l.state.penWidth, angle ? 3 : 1) << "cusp " << p;
        // Every cusp line starts on the 256-wide circle at radius 128 and runs 256 pixels for an
        // angle, 192 otherwise.
        EXPECT_NEAR(std::hypot(l.a - 384, l.b - 384), 128, 1e-9) << "cusp " << p;
        EXPECT_NEAR(std::hypot(l.c - l.a, l.d - l.b), angle ? 256 : 192, 1e-9) << "cusp " << p;
    }
    // Cusp 1 at 9 o'clock, rising slightly on its way out (3.14 is not pi).
    EXPECT_LT(lines[0].c, lines[0].a);
    // With rot = cusp 1 = 10, the angle is -90 x 3.14/180 - 1.57 = -3.14; 384 pixels out, that
    // ends near (0.0005, 383.39), about 0.6 above the centre row.
    EXPECT_NEAR(lines[0].c, 0, 0.01);
    EXPECT_LT(lines[0].d, 384);
    EXPECT_GT(lines[0].d, 383.3);
}

TEST(SingleHouses, TextBoxesAndSizesByCuspNumberType) {
    struct Case {
        int type;
        std::size_t degrees, minutes;
    };
    // CuspNumberType 1 adds the twelve cusp degrees and 2 adds the minutes as well; 0 and 5 show
    // only the house numbers.
    for (const Case c : {Case{0, 0, 0}, Case{1, 12, 0}, Case{2, 12, 12}, Case{5, 0, 0}}) {
        ChartEngine e = HouseChart();
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("CuspNumberType", c.type);
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawHouses(g, e.TransitCusps[1]);
        std::size_t degrees = 0, minutes = 0, numbers = 0;
        for (const DrawOp& t : Strings(g.Ops())) {
            // Every cusp text shares the base point (25/6, 25) and a 27.5-high box.
            EXPECT_NEAR(t.a, 25.0 / 6, 1e-9);
            EXPECT_NEAR(t.b, 25, 1e-9);
            EXPECT_NEAR(t.boxHeight, 27.5, 1e-9);
            // Width tells the texts apart: degree boxes are 27.5 wide and house number boxes 25.
            if (t.boxWidth > 26) {  // the degrees box is 27.5 square
                ++degrees;
                EXPECT_EQ(t.text, "10") << "type " << c.type;
                EXPECT_EQ(t.state.textSize, static_cast<float>(768 / 39.0)) << "type " << c.type;
                // 0x80000000 is the labels' default colour, which light mode keeps.
                EXPECT_EQ(t.state.foreColor, 0x80000000U);
            } else if (t.text.size() == 2 && t.text[0] == '0') {
                // The cusps fall on whole degrees, so every minutes text is "00", and no house
                // number starts with '0'.
                ++minutes;
                EXPECT_EQ(t.text, "00");
                EXPECT_EQ(t.state.textSize, static_cast<float>(768 / 48.0));
            } else {
                ++numbers;
                EXPECT_EQ(t.state.textSize, static_cast<float>(768 / 39.0));
            }
        }
        EXPECT_EQ(degrees, c.degrees) << "type " << c.type;
        EXPECT_EQ(minutes, c.minutes) << "type " << c.type;
        EXPECT_EQ(numbers, 12U) << "type " << c.type;
        // What the houses leave at the end of a paint.
        EXPECT_EQ(g.ForeColor(), kFc);
        EXPECT_EQ(g.PenWidth(), 1);
        // After the houses, the context is left black, with pen 1 and the number size 768/39.
        EXPECT_EQ(g.TextSize(), static_cast<float>(768 / 39.0));
    }
}

TEST(SingleHouses, HouseNumbersStandMidHouseInTheirLineColour) {
    struct Case {
        double cusp12, cusp1, middle12;
    };
    // The middle of house 12 wraps through 0: cusps 350 and 20 give 5, and cusps 350 and 10 give
    // 0.
    for (const Case c : {Case{350, 20, 5}, Case{350, 10, 0}}) {
        ChartEngine e = HouseChart();
        e.TransitCusps[12] = c.cusp12;
        e.TransitCusps[1] = c.cusp1;
        const SettingsSnapshot s = app::DefaultSettingsSnapshot();
        RecordingContext g(768, 768);
        const double rot = c.cusp1;
        WheelDrawing(e, s, Frame()).DrawHouses(g, rot);
        const auto twelve = StringsOf(g.Ops(), "12");
        ASSERT_EQ(twelve.size(), 1U);
        // First case: rot 20 and middle 5 give b = -75 x 3.14/180 - 1.57, about -2.878; the box
        // centre lies 256/1.8, about 142.2, from (384, 384).
        const double b = ((rot - 90 - c.middle12) * 3.14 / 180) - 1.57;
        // 12.5 and 13.75 are half of the 25 x 27.5 number box.
        EXPECT_NEAR(twelve[0].boxX + 12.5, 384 + std::cos(b) * 256 / 1.8, 1e-9) << c.cusp12;
        EXPECT_NEAR(twelve[0].boxY + 13.75, 384 + std::sin(b) * 256 / 1.8, 1e-9) << c.cusp12;
    }
    ChartEngine e = HouseChart();
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawHouses(g, e.TransitCusps[1]);
    for (int p = 1; p <= 12; ++p) {
        // Every degree text reads "10" as well, so house number 10 has to be picked out by its
        // narrower box.
        std::vector<DrawOp> n;  // the number's box is 25 wide, the degrees box 27.5
        for (const DrawOp& op : StringsOf(g.Ops(), std::to_string(p))) {
            if (op.boxWidth < 26) n.push_back(op);
        }
        ASSERT_EQ(n.size(), 1U) << "house " << p;
        const Color color = (p == 1 || p == 7) ? 0x00FF0000 : (p == 4 || p == 10) ? 0x000000FF : kFc;
        EXPECT_EQ(n[0].state.foreColor, color) << "house " << p;
        const double r = std::hypot(BoxCentreX(n[0]) - 384, BoxCentreY(n[0]) - 384);
        // Houses 7 to 12 stand 256/1.8 from the centre, and houses 1 to 6 slightly nearer at
        // 256/1.88.
        EXPECT_NEAR(r, 256 / (p >= 7 ? 1.8 : 1.88), 1e-9) << "house " << p;
    }
}

TEST(SingleHouses, NoHouseSystemDrawsOnlyTheCircles) {
    ChartEngine e = HouseChart();
    e.TransitCusps.fill(0);
    SettingsSnapshot s = app::DefaultSettingsSnapshot();
    // House 6 with zeroed cusps draws only the two circles; even CuspNumberType 2 adds no texts.
    s.Set("House", 6);
    s.Set("CuspNumberType", 2);
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawHouses(g, 0);
    EXPECT_EQ(OpsOf(g.Ops(), Kind::DrawOval).size(), 2U);
    EXPECT_TRUE(OpsOf(g.Ops(), Kind::DrawLine).empty());
    EXPECT_TRUE(Strings(g.Ops()).empty());
}

TEST(SingleHouses, CuspNumbersInDarkMode) {
    struct Case {
        const char* setting;
        bool dark;
        Color expected;
    };
    // In dark mode three of the settings end up white and the fourth comes out 0x0000FF00; in
    // light mode one gives 0x80000000 and the other black.
    const Case cases[] = {{"&c00000080", true, 0x00FFFFFF}, {"&c00000000", true, 0x00FFFFFF},
                          {"&c00000080", false, 0x80000000}, {"&cFFFFFF00", false, 0x00000000},
                          {"&cFFFFFF00", true, 0x00FFFFFF},  {"&c00FF0000", true, 0x0000FF00}};
    for (const Case& c : cases) {
        // The scoped mode sets the platform's dark mode to match the frame built with the same
        // flag.
        platform::ScopedDarkMode mode(c.dark);
        ChartEngine e = HouseChart();
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("NumberColor", c.setting);
        RecordingContext g(768, 768);
        WheelDrawing(e, s, WheelFrame::ForMode(768, 768, c.dark)).DrawHouses(g, e.TransitCusps[1]);
        const auto degrees = StringsOf(g.Ops(), "10");
        // Thirteen "10" texts: the twelve cusp degrees and house number 10.
        ASSERT_EQ(degrees.size(), 13U);  // twelve degrees and the house number 10
        EXPECT_EQ(degrees[1].state.foreColor, c.expected) << c.setting << (c.dark ? " dark" : " light");
    }
}

// With NatalInner, DrawHouses draws from the natal cusps and texts, yet afterwards all four cusp
// arrays must be as before, whether the drawing finishes or throws.
TEST(SingleHouses, NatalCuspsInsideAreSwappedBackAlsoOnFailure) {
    ChartEngine e = clocktest::PlausibleChart();
    e.NatalInner = true;
    const ChartEngine before = e;
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    {
        RecordingContext g(768, 768);
        // Natal cusp 1 is passed as the rotation.
        WheelDrawing(e, s, Frame()).DrawHouses(g, e.NatalCusps[1]);
        const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
        ASSERT_EQ(lines.size(), 12U);
        // Natal cusp 1 is the rotation, so its line lies at 9 o'clock.
        EXPECT_NEAR(lines[0].b, 384, 0.5);
        // The natal cusp 1 line ends left of x = 1, at the wheel's edge.
        EXPECT_LT(lines[0].c, 1);
        // The cusp texts are the natal ones: natal cusp 2 at 35 degrees shows "05".
        EXPECT_EQ(Strings(g.Ops())[2].text, "05");
    }
    EXPECT_EQ(e.TransitCusps, before.TransitCusps);
    EXPECT_EQ(e.NatalCusps, before.NatalCusps);
    EXPECT_EQ(e.TransitCuspTexts, before.TransitCuspTexts);
    EXPECT_EQ(e.NatalCuspTexts, before.NatalCuspTexts);

    // The hook runs on each recorded op; throwing at the 1st, 5th and 20th op checks the restore
    // from an early, a middle and a later point of the drawing.
    for (int failAt : {1, 5, 20}) {
        RecordingContext g(768, 768);
        int count = 0;
        g.SetHook([&](const DrawOp&) {
            if (++count == failAt) throw std::runtime_error("drawing failed");
        });
        EXPECT_THROW(WheelDrawing(e, s, Frame()).DrawHouses(g, e.NatalCusps[1]), std::runtime_error);
        EXPECT_EQ(e.TransitCusps, before.TransitCusps) << "failure at op " << failAt;
        EXPECT_EQ(e.NatalCusps, before.NatalCusps) << "failure at op " << failAt;
        EXPECT_EQ(e.TransitCuspTexts, before.TransitCuspTexts) << "failure at op " << failAt;
        EXPECT_EQ(e.NatalCuspTexts, before.NatalCuspTexts) << "failure at op " << failAt;
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies

// One body shown (the Sun, or `body`) at longitude L, motion `speed`.
ChartEngine OneBody(double L, double speed = 1, int body = 1) {
    // An empty chart with only this body flagged, placed at L and moving at speed.
    ChartEngine e = clocktest::EmptyChart();
    e.TransitPositions[body] = L;
    e.TransitSpeeds[body] = speed;
    e.WheelFlags[body] = true;
    clocktest::RefreshTexts(e);
    return e;
}

TEST(SingleBodies, PointsOfASampleChart) {
    // 768 x 768, "PlanetSize" 100, rot 100.
    struct Case {
        double L;
        double gx, gy;  // body glyph point
    };
    // With rot 100, the Sun at 100 sits near 9 o'clock and the Sun at 190 near 6 o'clock.
    for (const Case c : {Case{100, 107.71, 381.56}, Case{190, 381.34, 656.28}}) {
        ChartEngine e = OneBody(c.L);
        const SettingsSnapshot s = app::DefaultSettingsSnapshot();
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawPlanets(g, 100);
        const auto glyph = StringsOf(g.Ops(), "Q");
        ASSERT_EQ(glyph.size(), 1U);
        EXPECT_NEAR(BoxCentreX(glyph[0]), c.gx, 0.005) << "longitude " << c.L;
        EXPECT_NEAR(BoxCentreY(glyph[0]), c.gy, 0.005) << "longitude " << c.L;
        // The body glyph box is 55 x 71.5 with its base point at (55/3.5, 55);
        // StandInSymbolsShrinkToFitTheirBoxes draws into the same box.
        EXPECT_NEAR(glyph[0].boxWidth, 55, 1e-9);
        EXPECT_NEAR(glyph[0].boxHeight, 71.5, 1e-9);
        EXPECT_NEAR(glyph[0].a, 55 / 3.5, 1e-9);
        EXPECT_NEAR(glyph[0].b, 55, 1e-9);
        EXPECT_FLOAT_EQ(glyph[0].state.textSize, 38.4F);
    }
    ChartEngine e = OneBody(100);
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawPlanets(g, 100);
    const auto dots = OpsOf(g.Ops(), Kind::FillOval);
    ASSERT_EQ(dots.size(), 1U);
    // The dot's box starts at (79.70, 381.52), 6 across, further out than the glyph, in the Sun's
    // red.
    EXPECT_NEAR(dots[0].a, 79.70, 0.005);
    EXPECT_NEAR(dots[0].b, 381.52, 0.005);
    EXPECT_EQ(dots[0].c, 6);
    EXPECT_EQ(dots[0].state.foreColor, 0x00FF0000U);
    // Labels: degrees 20 and minutes 16 points, in boxes 25 x 32.5.
    const auto degrees = StringsOf(g.Ops(), "10");
    ASSERT_EQ(degrees.size(), 1U);
    EXPECT_FLOAT_EQ(degrees[0].state.textSize, 20);
    EXPECT_NEAR(degrees[0].boxWidth, 25, 1e-9);
    EXPECT_NEAR(degrees[0].boxHeight, 32.5, 1e-9);
    const auto minutes = StringsOf(g.Ops(), "00");
    ASSERT_EQ(minutes.size(), 1U);
    EXPECT_FLOAT_EQ(minutes[0].state.textSize, 16);
    // State left: the glyph size on g, red from the dot.
    EXPECT_FLOAT_EQ(g.TextSize(), 38.4F);
    EXPECT_EQ(g.ForeColor(), 0x00FF0000U);
}

// The Sun's line point (254.86, 381.80) is recorded as (254, 381); the fractions are cut off,
// since rounding would give 382.
TEST(SingleBodies, LinePointsAreTruncatedAndJoinAspectedBodies) {
    // Sun at 100 and Moon at 220 in trine, rot 100: the Sun's line point is (254.86, 381.80).
    ChartEngine e = OneBody(100);
    e.TransitPositions[2] = 220;
    e.WheelFlags[2] = true;
    // Pair (1, 2) carries "e", which is drawn as a green line.
    e.TransitAspectGlyphs[1] = "e";
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawPlanets(g, 100);
    const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].a, 254);
    EXPECT_EQ(lines[0].b, 381);
    EXPECT_EQ(lines[0].state.foreColor, 0x00008000U);
    EXPECT_EQ(g.ForeColor(), 0x00008000U);  // the colour of the last line drawn
}

TEST(SingleBodies, RetrogradeMarkAndColour) {
    struct Case {
        int body;
        double speed;
        int retroType;
        bool mark;
        Color glyphColor;
    };
    constexpr Color kRetro = 0x00FF0000;
    // Body 3 at speed -0.3 under RetroType 0 to 3 gets the mark only, the colour only, both, and
    // neither. Speed 0 still gets the mark under type 0, a forward speed gets neither, and bodies
    // 13 and 15 get neither even when moving backwards.
    const Case cases[] = {
        {3, -0.3, 0, true, kFc},    {3, -0.3, 1, false, kRetro}, {3, -0.3, 2, true, kRetro},
        {3, -0.3, 3, false, kFc},   {3, 0, 0, true, kFc},        {3, 0.5, 2, false, kFc},
        {13, 0, 2, false, kFc},     {15, -1, 2, false, kFc},     {12, 0, 0, true, kFc},
    };
    for (const Case& c : cases) {
        ChartEngine e = OneBody(200, c.speed, c.body);
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("RetroType", c.retroType);
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawPlanets(g, 0);
        // The lookup uses ShownGlyph of the stored glyph, the text the wheel actually draws.
        const std::string glyph(engine::ShownGlyph(e.BodyGlyphs[c.body]));
        const auto glyphs = StringsOf(g.Ops(), glyph);
        ASSERT_EQ(glyphs.size(), 1U) << "body " << c.body;
        EXPECT_EQ(glyphs[0].state.foreColor, c.glyphColor)
            << "body " << c.body << " speed " << c.speed << " RetroType " << c.retroType;
        const auto marks = StringsOf(g.Ops(), ">");
        EXPECT_EQ(marks.size(), c.mark ? 1U : 0U)
            << "body " << c.body << " speed " << c.speed << " RetroType " << c.retroType;
        if (!marks.empty()) {
            // The mark keeps the black foreground and the 16-point label size even when the glyph
            // is red.
            EXPECT_EQ(marks[0].state.foreColor, kFc);
            EXPECT_FLOAT_EQ(marks[0].state.textSize, 16);
        }
    }
}

TEST(SingleBodies, TheMarkTakesTheFirstFreeLabelSlot) {
    // The mark's box is made on label slot 1, 2 or 3 by "PlanetNumberType"; outside 0..2 the
    // mark position stays at (0, 0).
    const double D = 768, PS = 1, b = 25;
    struct Case {
        int type;
        double q;  // ring divisor of the mark's slot; 0: the position (0, 0)
        std::size_t labels;
    };
    // Type 0 puts the mark on the ring with divisor 2.65 and draws no labels; type 1 uses 2.225
    // with one label, type 2 uses 1.975 with two, and type 5 leaves it at (0, 0) with one label.
    const Case cases[] = {{0, 2.75 - PS / 10, 0}, {1, 2.35 - PS / 8, 1}, {2, 2.1 - PS / 8, 2}, {5, 0, 1}};
    for (const Case& c : cases) {
        ChartEngine e = OneBody(200, -1);
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("PlanetNumberType", c.type);
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawPlanets(g, 0);
        const auto marks = StringsOf(g.Ops(), ">");
        ASSERT_EQ(marks.size(), 1U) << "type " << c.type;
        double mx = 0, my = 0;
        if (c.q > 0) {
            // For the body at 200 with rot 0, a = -290 x 3.14/180 - 1.57, and the slot lies (D -
            // D/q)/2 from (382, 382).
            const double a = (-90.0 - 200) * 3.14 / 180 - 1.57;
            mx = 382 + std::cos(a) * (D - D / c.q) / 2;
            my = 382 + std::sin(a) * (D - D / c.q) / 2;
        }
        // The mark's box corner sits b/3.5 left of the slot point and 1.3 b/3.5 above it, with b =
        // 25.
        EXPECT_NEAR(marks[0].boxX, mx - b / 3.5, 1e-9) << "type " << c.type;
        EXPECT_NEAR(marks[0].boxY, my - 1.3 * b / 3.5, 1e-9) << "type " << c.type;
        EXPECT_EQ(Strings(g.Ops()).size(), 2 + c.labels) << "type " << c.type;  // glyph, labels, mark
        // Both label boxes are made whether or not their label is drawn.
        EXPECT_EQ(OpsOf(g.Ops(), Kind::Clip).size(), 4U) << "type " << c.type;
    }
}

TEST(SingleBodies, DarkModeAdjustsStoredBodyColoursAndLabels) {
    platform::ScopedDarkMode dark(true);
    ChartEngine e = OneBody(200);
    SettingsSnapshot s = app::DefaultSettingsSnapshot();
    s.Set("PlanetColorType", 1);  // keep what the array holds
    e.BodyColors[1] = 0x00000000;
    e.BodyColors[2] = 0x00000000;  // hidden body: adjusted all the same
    e.BodyColors[3] = 0x01000000;  // another transparency: left alone
    e.BodyColors[16] = 0x00000000;  // the natal set is not touched by the single wheel
    RecordingContext g(768, 768);
    WheelDrawing(e, s, WheelFrame::ForMode(768, 768, true)).DrawPlanets(g, 0);
    // Drawing in dark mode writes back into the chart: the stored black of bodies 1 and 2 becomes
    // white.
    EXPECT_EQ(e.BodyColors[1], 0x00FFFFFFU);
    EXPECT_EQ(e.BodyColors[2], 0x00FFFFFFU);
    EXPECT_EQ(e.BodyColors[3], 0x01000000U);
    EXPECT_EQ(e.BodyColors[16], 0x00000000U);
    EXPECT_EQ(StringsOf(g.Ops(), "Q")[0].state.foreColor, 0x00FFFFFFU);
    // The default half-transparent black of the labels gives way to the foreground.
    EXPECT_EQ(StringsOf(g.Ops(), "20")[0].state.foreColor, 0x00FFFFFFU);

    // Back in light mode, the stored white becomes the foreground (black) again.
    platform::ScopedDarkMode light(false);
    RecordingContext g2(768, 768);
    WheelDrawing(e, s, Frame()).DrawPlanets(g2, 0);
    // Light mode turns the stored white back into black, and the labels regain 0x80000000.
    EXPECT_EQ(e.BodyColors[1], 0x00000000U);
    EXPECT_EQ(StringsOf(g2.Ops(), "20")[0].state.foreColor, 0x80000000U);
}

TEST(SingleBodies, SpreadBodiesKeepTheirDotsAtTheTrueLongitude) {
    ChartEngine e = OneBody(100);
    e.TransitPositions[2] = 102;
    e.WheelFlags[2] = true;
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawPlanets(g, 0);
    const auto dots = OpsOf(g.Ops(), Kind::FillOval);
    ASSERT_EQ(dots.size(), 2U);
    auto point = [](double L, double q) {
        // Same angle formula as the face, around (382, 382), at radius (768 - 768/q)/2.
        const double a = (-90.0 - L) * 3.14 / 180 - 1.57;
        return std::pair{382 + std::cos(a) * (768 - 768 / q) / 2, 382 + std::sin(a) * (768 - 768 / q) / 2};
    };
    EXPECT_NEAR(dots[1].a, point(102, 4.7).first, 1e-9);
    EXPECT_NEAR(dots[1].b, point(102, 4.7).second, 1e-9);
    const auto moon = StringsOf(g.Ops(), "W");
    EXPECT_NEAR(BoxCentreX(moon[0]), point(106, 3.5).first, 1e-9);
    EXPECT_NEAR(BoxCentreY(moon[0]), point(106, 3.5).second, 1e-9);
}

TEST(SingleBodies, OutOfRangePlanetSizeIsHeldToThePreferencesRange) {
    struct Case {
        SettingValue value;
        double w;
    };
    // 1e12 is held to a 110 box, and -40 or an empty value to 16.5, while NaN gives the 55 box of
    // PlanetSize 100.
    const Case cases[] = {{1e12, 110}, {-40, 16.5}, {std::nan(""), 55}, {SettingValue(), 16.5}};
    for (const Case& c : cases) {
        ChartEngine e = clocktest::PlausibleChart();
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("PlanetSize", c.value);
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawPlanets(g, 0);
        const auto glyph = StringsOf(g.Ops(), "Q");
        ASSERT_EQ(glyph.size(), 1U);
        EXPECT_NEAR(glyph[0].boxWidth, c.w, 1e-9) << "PlanetSize " << c.value.toDouble();
        // Every coordinate of every op must stay finite, the NaN case included.
        for (const DrawOp& op : g.Ops()) {
            ASSERT_TRUE(std::isfinite(op.a) && std::isfinite(op.b) && std::isfinite(op.c) &&
                        std::isfinite(op.d) && std::isfinite(op.boxX) && std::isfinite(op.boxY))
                << "PlanetSize " << c.value.toDouble();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Aspect lines

TEST(AspectLines, OneLinePerDrawnAspectInPairOrder) {
    ChartEngine e = clocktest::EmptyChart();
    for (int i = 1; i <= 15; ++i) e.WheelFlags[i] = true;
    // All 15 transit bodies are shown except body 4, so no pair with body 4 draws.
    e.WheelFlags[4] = false;
    // Body i's line point is (10 i, 1000 + i), so each line's end points name its pair.
    LinePoints xs{}, ys{};
    for (int i = 1; i <= 15; ++i) {
        xs[i] = 10 * i;
        ys[i] = 1000 + i;
    }
    // Pair numbers: (1,2)=1, (1,3)=2, (1,4)=3, (2,3)=15, (13,15)=104.
    e.TransitAspectGlyphs[1] = "q";    // conjunction: no line
    e.TransitAspectGlyphs[2] = "t";    // sextile
    e.TransitAspectGlyphs[3] = "r";    // Venus hidden
    e.TransitAspectGlyphs[15] = "xx";  // not an aspect glyph
    e.TransitAspectGlyphs[16] = "";    // (2,4) empty
    e.TransitAspectGlyphs[17] = "w";   // (2,5) opposition
    e.TransitAspectGlyphs[104] = "?";  // custom
    SettingsSnapshot s = app::DefaultSettingsSnapshot();
    // The colour key for the custom "?" glyph.
    s.Set("Asp9Color", "&h00112233");
    RecordingContext g(768, 768);
    // A colour set beforehand shows what DrawLines leaves behind: the last line's colour when
    // lines are drawn, and this one when none are.
    g.SetForeColor(0x00ABCDEF);
    WheelDrawing(e, s, Frame()).DrawLines(g, e.TransitAspectGlyphs, xs, ys);
    const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
    ASSERT_EQ(lines.size(), 3U);
    struct Expected {
        int j, k;
        Color color;
    };
    // Blue sextile, red opposition and the custom colour, in rising pair order.
    const Expected expected[] = {{1, 3, 0x000000FF}, {2, 5, 0x00FF0000}, {13, 15, 0x00112233}};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(lines[n].a, xs[expected[n].j]) << "line " << n;
        EXPECT_EQ(lines[n].b, ys[expected[n].j]) << "line " << n;
        EXPECT_EQ(lines[n].c, xs[expected[n].k]) << "line " << n;
        EXPECT_EQ(lines[n].d, ys[expected[n].k]) << "line " << n;
        EXPECT_EQ(lines[n].state.foreColor, expected[n].color) << "line " << n;
    }
    EXPECT_EQ(g.ForeColor(), 0x00112233U);

    // No body shown: nothing drawn, colour unchanged.
    e.WheelFlags.fill(false);
    RecordingContext g2(768, 768);
    g2.SetForeColor(0x00ABCDEF);
    WheelDrawing(e, s, Frame()).DrawLines(g2, e.TransitAspectGlyphs, xs, ys);
    EXPECT_TRUE(g2.Ops().empty());
    EXPECT_EQ(g2.ForeColor(), 0x00ABCDEFU);
}

TEST(AspectLines, EachAspectGlyphHasItsColourKey) {
    const char* glyphs[] = {"i", "y", "t", "r", "e", "u", "o", "w", "?"};
    for (int n = 0; n < 9; ++n) {
        ChartEngine e = clocktest::EmptyChart();
        e.WheelFlags[1] = e.WheelFlags[2] = true;
        e.TransitAspectGlyphs[1] = glyphs[n];
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        // The glyphs "i" to "?" map in order to the keys Asp1Color to Asp9Color; each key gets its
        // own colour, 0x100 + n, so a mix-up shows.
        s.Set("Asp" + std::to_string(n + 1) + "Color", SettingValue::colorText(0x00000100 + n));
        // All line points sit at (0, 0), yet the zero-length line is still recorded.
        LinePoints xs{}, ys{};
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawLines(g, e.TransitAspectGlyphs, xs, ys);
        const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
        ASSERT_EQ(lines.size(), 1U) << glyphs[n];
        EXPECT_EQ(lines[0].state.foreColor, 0x00000100U + n) << glyphs[n];
    }
}

// ---------------------------------------------------------------------------------------------
// A whole paint

TEST(SinglePaint, NatalInsideTurnsTheWheelToTheNatalAscendant) {
    // With NatalInner, Paint turns the wheel so natal cusp 1 sits at 9 o'clock, while the transit
    // positions, the transit cusps and the natal cusp texts stay as they were.
    ChartEngine e = clocktest::PlausibleChart();
    e.NatalInner = true;
    const ChartEngine before = e;
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).Paint(g);
    // The present bodies keep their places; only the houses are the natal ones.
    EXPECT_EQ(e.TransitPositions, before.TransitPositions);
    EXPECT_EQ(e.TransitCusps, before.TransitCusps);
    EXPECT_EQ(e.NatalCuspTexts, before.NatalCuspTexts);
    // Finds the first red pen-3 line, which is a cusp 1 or 7 line; if there is none, an empty
    // DrawOp comes back.
    const auto red = [&] {
        for (const DrawOp& op : OpsOf(g.Ops(), Kind::DrawLine)) {
            if (op.state.foreColor == 0x00FF0000 && op.state.penWidth == 3) return op;
        }
        return DrawOp{};
    }();
    EXPECT_NEAR(red.b, 384, 0.5);  // natal cusp 1 at 9 o'clock
    // The line runs right to left, so it is cusp 1 heading out to 9 o'clock.
    EXPECT_LT(red.c, red.a);
    // The natal Sun is not drawn on the single wheel.
    EXPECT_EQ(StringsOf(g.Ops(), "Q").size(), 1U);
    (void)kPi;
}

}  // namespace
}  // namespace kelvaronde::clock
