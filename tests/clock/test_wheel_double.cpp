// The double wheel: face, houses and the two rings of bodies, through the recording context.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "app/default_settings.h"
#include "clock/draw_context_recording.h"
#include "clock/wheel.h"
#include "clock/wheel_fixture.h"
#include "clock/wheel_ink_check.h"
#include "clock/wheel_support.h"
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
using Kind = DrawOp::Kind;

// Foreground colour the tests expect the context to be left in after a draw. It goes with Frame,
// whose last ForMode argument is the same flag the dark-mode tests below pass as c.dark; here that
// flag is false.
constexpr Color kFc = 0x00000000;

// Defaults to the 768 by 768 window that most tests also give the recording context, so the centre
// works out to 768 / 2 - 1 = 383 on both axes.
WheelFrame Frame(int w = 768, int h = 768) { return WheelFrame::ForMode(w, h, false); }

TEST(DoubleFace, CirclesGlyphBoxesAndStateAt768) {
    ChartEngine e = clocktest::EmptyChart();
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawDWheel(g, 0);
    // DrawDWheel is called with rotation 0. The checks read the recorded ops in drawing order, so
    // index 0 of each kind is the first op of that kind.
    const auto ovals = OpsOf(g.Ops(), Kind::DrawOval);
    ASSERT_EQ(ovals.size(), 4U);
    // The outer circle's box starts at -1 and is 768 wide, so its centre is -1 + 384 = 383 and its
    // radius is half the width, 384.
    EXPECT_EQ(ovals[0].a, -1);
    EXPECT_EQ(ovals[0].b, -1);
    EXPECT_EQ(ovals[0].c, 768);
    struct Circle {
        double radius, pen;
    };
    // Radius and pen width of the four face circles in drawing order. They are not in size order:
    // the third circle, at 304, lies outside the second, at 251.586.
    const Circle circles[] = {{384, 1}, {251.586, 2}, {304, 3}, {236.308, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ovals[i].c / 2, circles[i].radius, 0.001) << "circle " << i;
        // Every circle shares the centre 383, taken as the box's left edge plus half its width.
        EXPECT_NEAR(ovals[i].a + ovals[i].c / 2, 383, 1e-9) << "circle " << i;
        EXPECT_EQ(ovals[i].state.penWidth, circles[i].pen) << "circle " << i;
    }
    const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
    // Twelve sign lines plus one tick per degree under the default settings, the same count as the
    // DegreeType true case in the next test.
    ASSERT_EQ(lines.size(), 12U + 360U);
    // Sign lines from the sign circle to the outer circle; rot 0 puts longitude 0 at 9 o'clock.
    EXPECT_NEAR(lines[0].a, 383 - 251.586, 0.001);
    // The first line ends on the outer circle at 383 - 384 = -1 and stays at y 383, the horizontal
    // through the centre.
    EXPECT_NEAR(lines[0].c, 383 - 384, 1e-9);
    EXPECT_NEAR(lines[0].b, 383, 1e-9);
    const auto texts = Strings(g.Ops());
    // The double face draws only the twelve sign glyphs as text.
    ASSERT_EQ(texts.size(), 12U);
    for (int n = 0; n < 12; ++n) {
        const DrawOp& t = texts[n];
        EXPECT_NEAR(t.boxWidth, 40, 1e-9);
        EXPECT_NEAR(t.boxHeight, 48, 1e-9);
        // The expected a and b both follow from the 40-wide glyph box: 40 / 11 and 40.
        EXPECT_NEAR(t.a, 40.0 / 11, 1e-9);
        EXPECT_NEAR(t.b, 40, 1e-9);
        EXPECT_EQ(t.state.textSize, 40.894569F);
        // Each glyph box is centred 280.216 from the centre, between the sign circle at 251.586
        // and the circle of radius 304.
        EXPECT_NEAR(std::hypot(BoxCentreX(t) - 383, BoxCentreY(t) - 383), 280.216, 0.001) << "sign " << n + 1;
    }
    // The pen, colour, font, unit and text size the draw leaves set on the context.
    EXPECT_EQ(g.PenWidth(), 1);
    EXPECT_EQ(g.ForeColor(), kFc);
    EXPECT_EQ(g.TextFont(), "HamburgSymbols");
    EXPECT_EQ(g.Unit(), FontUnit::Default);  // the double face sets no unit
    EXPECT_EQ(g.TextSize(), 40.894569F);
}

TEST(DoubleFace, SizeAndCentreComeFromTheContext) {
    struct Case {
        int w, h;
        double D, cx, cy;
        bool everyDegree;
        std::size_t ticks;
    };
    // For 800 by 600 the face diameter is the smaller side, 600, and the centre is (800 / 2 - 1,
    // 600 / 2 - 1) = (399, 299); swapping the sides swaps the centre. DegreeType false gives 72
    // ticks, one per five degrees, and true gives 360.
    const Case cases[] = {{800, 600, 600, 399, 299, false, 72}, {600, 800, 600, 299, 399, true, 360}};
    for (const Case& c : cases) {
        ChartEngine e = clocktest::EmptyChart();
        // With MoonVoid set the face records exactly one filled disc, in the colour checked below.
        e.MoonVoid = true;
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("DegreeType", c.everyDegree);
        RecordingContext g(c.w, c.h);
        // The window is given another size on purpose: the double face reads the context.
        WheelDrawing(e, s, Frame(100, 100)).DrawDWheel(g, 0);
        const auto fill = OpsOf(g.Ops(), Kind::FillRect);
        // The first filled rectangle covers the whole context, w by h, and not the 100 by 100
        // frame.
        EXPECT_EQ(fill[0].c, c.w);
        EXPECT_EQ(fill[0].d, c.h);
        const auto disc = OpsOf(g.Ops(), Kind::FillOval);
        ASSERT_EQ(disc.size(), 1U);
        // The disc's box starts half a diameter up and left of the centre: 399 - 300 = 99 in the
        // 800 by 600 case.
        EXPECT_EQ(disc[0].a, c.cx - c.D / 2);
        EXPECT_EQ(disc[0].b, c.cy - c.D / 2);
        EXPECT_EQ(disc[0].state.foreColor, 0x00FFCC66U);
        const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
        EXPECT_EQ(lines.size(), 12 + c.ticks) << c.w << "x" << c.h;
        EXPECT_EQ(g.PenWidth(), 1);
    }
}

// ---------------------------------------------------------------------------------------------

ChartEngine HouseChart() {
    ChartEngine e = clocktest::PlausibleChart();
    // Cusp p sits at 10 + 30(p - 1) degrees, so cusp 1 is at 10, cusp 7 at 190, and every house is
    // 30 degrees wide.
    for (int p = 1; p <= 12; ++p) e.TransitCusps[p] = 10 + 30 * (p - 1);
    clocktest::RefreshTexts(e);
    return e;
}

TEST(DoubleHouses, GeometryPensAndTextSizes) {
    // CuspNumberType 1 and 2 run through the same geometry checks; only the minute texts differ
    // between them.
    for (int type : {1, 2}) {
        ChartEngine e = HouseChart();
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("CuspNumberType", type);
        RecordingContext g(768, 768);
        // The rotation is cusp 1's own longitude, 10, which puts cusp 1 on the horizontal through
        // the centre.
        WheelDrawing(e, s, Frame()).DrawDHouses(g, e.TransitCusps[1]);
        const auto ovals = OpsOf(g.Ops(), Kind::DrawOval);
        ASSERT_EQ(ovals.size(), 2U);
        // Two house circles with radii 90.87 and 107.74, both centred at 383.
        EXPECT_NEAR(ovals[0].c / 2, 90.87, 0.01);
        EXPECT_NEAR(ovals[1].c / 2, 107.74, 0.01);
        EXPECT_NEAR(ovals[0].a + ovals[0].c / 2, 383, 1e-9);
        const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
        ASSERT_EQ(lines.size(), 12U);
        for (int p = 1; p <= 12; ++p) {
            const DrawOp& l = lines[p - 1];
            // The four angular cusps 1, 4, 7 and 10 get pen 3 and reach 382.33, almost the outer
            // circle. The other cusps get pen 1 and stop at 250.87.
            const bool angle = p == 1 || p == 4 || p == 7 || p == 10;
            EXPECT_EQ(l.state.penWidth, angle ? 3 : 1) << "cusp " << p;
            // Every cusp line starts on the inner house circle.
            EXPECT_NEAR(std::hypot(l.a - 383, l.b - 383), 90.87, 0.01) << "cusp " << p;
            EXPECT_NEAR(std::hypot(l.c - 383, l.d - 383), angle ? 382.33 : 250.87, 0.01) << "cusp " << p;
        }
        // Cusp 1 exactly at 9 o'clock: the double wheel uses pi in full.
        EXPECT_NEAR(lines[0].d, 383, 1e-9);
        // House numbers at D/50, (D/3)/2.7 and (D/3)/2.5 from the centre.
        for (int p = 1; p <= 12; ++p) {
            // A house number can share its text with a cusp degree. The number is told apart by
            // its narrower box, under 26 wide, and the loop keeps the last such op.
            const auto n = StringsOf(g.Ops(), std::to_string(p));
            const DrawOp* number = nullptr;
            for (const DrawOp& op : n) {
                if (op.boxWidth < 26) number = &op;
            }
            ASSERT_NE(number, nullptr) << "house " << p;
            // 768 / 50 = 15.36.
            EXPECT_EQ(number->state.textSize, static_cast<float>(768 / 50.0)) << "house " << p;
            // Houses 1 to 6 sit at 256 / 2.7, about 94.81, and houses 7 to 12 at 256 / 2.5 =
            // 102.4, where 256 is 768 / 3.
            EXPECT_NEAR(std::hypot(BoxCentreX(*number) - 383, BoxCentreY(*number) - 383),
                        256 / (p >= 7 ? 2.5 : 2.7), 1e-9)
                << "house " << p;
        }
        // The degrees of all twelve cusps take one size, D/50 (cusp 1's at D/39 ran into the
        // tick ring at 9 o'clock); the minutes are at D/60.
        std::vector<DrawOp> degrees, minutes;
        // Degree texts are the ones with boxes wider than 26. Every cusp here is a whole degree,
        // so each minutes text is "00".
        for (const DrawOp& t : Strings(g.Ops())) {
            if (t.boxWidth > 26) degrees.push_back(t);
            else if (t.text == "00") minutes.push_back(t);
        }
        ASSERT_EQ(degrees.size(), 12U) << "type " << type;
        for (int p = 1; p <= 12; ++p) {
            EXPECT_EQ(degrees[p - 1].state.textSize, static_cast<float>(768 / 50.0))
                << "cusp " << p << ", type " << type;
        }
        // The degree box centre, taken back 25 * 0.05 = 1.25 in x, lies 90.87 + 768 / 4.5 (about
        // 261.54) from the centre for cusp 1, and 90.87 + 768 / 4.4 (about 265.42) for cusp 7.
        EXPECT_NEAR(std::hypot(BoxCentreX(degrees[0]) - 25 * 0.05 - 383, BoxCentreY(degrees[0]) - 383),
                    90.87 + 768 / 4.5, 0.01);
        EXPECT_NEAR(std::hypot(BoxCentreX(degrees[6]) - 25 * 0.05 - 383, BoxCentreY(degrees[6]) - 383),
                    90.87 + 768 / 4.4, 0.01);
        // Minute texts appear only with CuspNumberType 2, one per cusp.
        EXPECT_EQ(minutes.size(), type == 2 ? 12U : 0U);
        if (type == 2) {
            EXPECT_EQ(minutes[3].state.textSize, static_cast<float>(768 / 60.0));
        }
        // The text size left on the context is the degree size, 15.36.
        EXPECT_EQ(g.TextSize(), static_cast<float>(768 / 50.0));
        EXPECT_EQ(g.PenWidth(), 1);
        EXPECT_EQ(g.ForeColor(), kFc);
    }
}

TEST(DoubleHouses, NoHouseSystemAndTheSwapBack) {
    ChartEngine e = clocktest::PlausibleChart();
    e.NatalInner = true;
    const ChartEngine before = e;
    SettingsSnapshot s = app::DefaultSettingsSnapshot();
    // House 6 draws the two house circles but no cusp lines and no texts.
    s.Set("House", 6);
    {
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawDHouses(g, 0);
        EXPECT_EQ(OpsOf(g.Ops(), Kind::DrawOval).size(), 2U);
        EXPECT_TRUE(OpsOf(g.Ops(), Kind::DrawLine).empty());
        EXPECT_TRUE(Strings(g.Ops()).empty());
    }
    s.Set("House", 1);
    // The hook runs on each recorded op and throws at the first, third or thirtieth. Wherever the
    // throw lands, the cusp arrays and their texts must still equal the copy taken before the
    // draw.
    for (int failAt : {1, 3, 30}) {
        RecordingContext g(768, 768);
        int count = 0;
        g.SetHook([&](const DrawOp&) {
            if (++count == failAt) throw std::runtime_error("drawing failed");
        });
        // With NatalInner set, the rotation passed is the natal cusp 1.
        EXPECT_THROW(WheelDrawing(e, s, Frame()).DrawDHouses(g, e.NatalCusps[1]), std::runtime_error);
        EXPECT_EQ(e.TransitCusps, before.TransitCusps) << "failure at op " << failAt;
        EXPECT_EQ(e.NatalCusps, before.NatalCusps) << "failure at op " << failAt;
        EXPECT_EQ(e.TransitCuspTexts, before.TransitCuspTexts) << "failure at op " << failAt;
        EXPECT_EQ(e.NatalCuspTexts, before.NatalCuspTexts) << "failure at op " << failAt;
    }
}

// ---------------------------------------------------------------------------------------------

TEST(DoubleBodies, PointsOfASampleChart) {
    // 768 x 768, "PlanetSize" 100, rot 100; the Sun at 130 in both rings, the Moon inside at
    // 250 in trine so that the Sun's line point shows in its aspect line.
    ChartEngine e = clocktest::EmptyChart();
    // The Sun at 130 is 10 degrees past 120, which gives the two "10" strings checked below; the
    // Moon at 251 gives "11".
    e.TransitPositions[1] = 130;
    e.TransitPositions[2] = 251;
    e.NatalPositions[1] = 130;
    e.TransitSpeeds[1] = e.TransitSpeeds[2] = 1;
    // Flags 1 and 2 show the Sun and Moon in one ring. Flag 16, body 1 + 15, shows the Sun in the
    // other; later tests index the second ring the same way.
    e.WheelFlags[1] = e.WheelFlags[2] = e.WheelFlags[16] = true;
    e.TransitAspectGlyphs[1] = "e";
    clocktest::RefreshTexts(e);
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawDPlanets(g, 100);

    const auto suns = StringsOf(g.Ops(), "Q");
    ASSERT_EQ(suns.size(), 2U);
    // The glyph box width scales 55 by PlanetSize / 130: 55 * 100 / 130, about 42.31.
    const double w = 55 * (100 / 130.0);
    EXPECT_NEAR(suns[0].boxWidth, w, 1e-9);
    EXPECT_NEAR(suns[0].boxWidth, 42.3, 0.01);
    EXPECT_NEAR(BoxCentreX(suns[0]), 197.25, 0.005);
    EXPECT_NEAR(BoxCentreY(suns[0]), 488.67, 0.005);
    // The inner Sun's a is w / 3.5 and its text size is 768 / 20 * 100 / 130, about 29.54.
    EXPECT_NEAR(suns[0].a, w / 3.5, 1e-9);
    EXPECT_EQ(suns[0].state.textSize, static_cast<float>(768 / 20.0 * (100 / 130.0)));
    EXPECT_NEAR(BoxCentreX(suns[1]), 61.11, 0.005);
    EXPECT_NEAR(BoxCentreY(suns[1]), 567.26, 0.005);
    // The outer Sun uses w / 4 and a fixed 35 scaled the same way, about 26.92.
    EXPECT_NEAR(suns[1].a, w / 4, 1e-9);
    EXPECT_EQ(suns[1].state.textSize, static_cast<float>(35 * (100 / 130.0)));

    const auto dots = OpsOf(g.Ops(), Kind::FillOval);
    // Three filled ovals are recorded; the first is 6 wide and the third 4.
    ASSERT_EQ(dots.size(), 3U);
    EXPECT_NEAR(dots[0].a, 179.86, 0.005);
    EXPECT_NEAR(dots[0].b, 498.71, 0.005);
    EXPECT_EQ(dots[0].c, 6);
    EXPECT_NEAR(dots[2].a, 117.31, 0.005);
    EXPECT_NEAR(dots[2].b, 534.82, 0.005);
    EXPECT_EQ(dots[2].c, 4);

    // Label slot 1 of the inner Sun: its box's corner is the slot less b/3.5 and 1.3b/3.5.
    const double b = 25 * (100 / 130.0);
    // b is 25 * 100 / 130, about 19.23, which is also the width of the degree box.
    const auto degrees = StringsOf(g.Ops(), "10");
    ASSERT_EQ(degrees.size(), 2U);
    EXPECT_NEAR(degrees[0].boxX + b / 3.5, 213.83, 0.005);
    EXPECT_NEAR(degrees[0].boxY + 1.3 * b / 3.5, 479.10, 0.005);
    EXPECT_NEAR(degrees[0].boxWidth, 19.23, 0.01);

    const auto lines = OpsOf(g.Ops(), Kind::DrawLine);
    // A single aspect line is recorded, starting at (304, 426).
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].a, 304);
    EXPECT_EQ(lines[0].b, 426);
    // State left: the glyph size on g, the colour of the last aspect line.
    EXPECT_EQ(g.TextSize(), static_cast<float>(768 / 20.0 * (100 / 130.0)));
    // This is the colour of that last aspect line.
    EXPECT_EQ(g.ForeColor(), 0x00008000U);
}

TEST(DoubleBodies, EachRingTakesRetrogradeMarksFromTheChartItShows) {
    // Mercury retrograde now, direct at birth; Mars direct now, retrograde at birth.
    struct Case {
        // Which chart the inner ring shows.
        bool natalInner;
        // When false, the natal speeds keep the values EmptyChart gave them.
        bool natalSpeedsKnown;
        int innerMarks, outerMarks;  // marks drawn in each ring (by the box's distance)
    };
    const Case cases[] = {
        {false, true, 1, 1},   // inside: present Mercury; outside: natal Mars
        {false, false, 1, 0},  // natal motions unknown: no natal mark
        {true, true, 1, 1},    // inside: natal Mars; outside: present Mercury
        {true, false, 0, 1},
    };
    for (const Case& c : cases) {
        ChartEngine e = clocktest::EmptyChart();
        for (int i : {3, 5}) {
            // Body i and its second-ring counterpart i + 15 are both shown: bodies 3 and 5 sit at
            // 120 and 200 now, and at 220 and 300 at birth.
            e.WheelFlags[i] = e.WheelFlags[i + 15] = true;
            e.TransitPositions[i] = 40.0 * i;
            e.NatalPositions[i] = 40.0 * i + 100;
        }
        // A negative speed marks retrograde: body 3 now and body 5 at birth.
        e.TransitSpeeds[3] = -0.5;
        e.TransitSpeeds[5] = 0.6;
        if (c.natalSpeedsKnown) {
            e.NatalSpeeds[3] = 1.2;
            e.NatalSpeeds[5] = -0.3;
        }
        e.NatalInner = c.natalInner;
        clocktest::RefreshTexts(e);
        const SettingsSnapshot s = app::DefaultSettingsSnapshot();
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawDPlanets(g, 0);
        int inner = 0, outer = 0;
        for (const DrawOp& m : StringsOf(g.Ops(), ">")) {
            // A mark is placed by its box corner. Anything within 0.3 * 768 = 230.4 of the centre
            // counts as the inner ring.
            const double r = std::hypot(m.boxX - 382, m.boxY - 382);
            (r < 0.3 * 768 ? inner : outer)++;
        }
        EXPECT_EQ(inner, c.innerMarks) << "NatalInner " << c.natalInner << " known " << c.natalSpeedsKnown;
        EXPECT_EQ(outer, c.outerMarks) << "NatalInner " << c.natalInner << " known " << c.natalSpeedsKnown;
    }
}

TEST(DoubleBodies, NatalInsideDrawsNoAspectLinesAndSwapsBack) {
    ChartEngine e = clocktest::PlausibleChart();
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    {
        RecordingContext g(768, 768);
        WheelDrawing(e, s, Frame()).DrawDPlanets(g, e.TransitCusps[1]);
        // Without NatalInner, the planets draw aspect lines.
        EXPECT_FALSE(OpsOf(g.Ops(), Kind::DrawLine).empty());
    }
    e.NatalInner = true;
    // This copy is used to check that the positions and texts swapped for the draw come back
    // unchanged.
    const ChartEngine before = e;
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).DrawDPlanets(g, e.NatalCusps[1]);
    EXPECT_TRUE(OpsOf(g.Ops(), Kind::DrawLine).empty());
    EXPECT_EQ(e.TransitPositions, before.TransitPositions);
    EXPECT_EQ(e.NatalPositions, before.NatalPositions);
    EXPECT_EQ(e.TransitPositionTexts, before.TransitPositionTexts);
    EXPECT_EQ(e.NatalPositionTexts, before.NatalPositionTexts);
    // The inner ring shows the natal Sun (280.3 degrees: "10"), the outer the present one ("15").
    const auto suns = StringsOf(g.Ops(), "Q");
    ASSERT_EQ(suns.size(), 2U);
    EXPECT_LT(std::hypot(BoxCentreX(suns[0]) - 382, BoxCentreY(suns[0]) - 382), 0.3 * 768);
    // Its display longitude is the natal one, spread among the natal bodies of the inner ring.
    DisplayPositions natal = MakeDisplayPositions(before, 0, before.NatalPositions);
    SpreadPositions(natal);
    const double inner = std::atan2(BoxCentreY(suns[0]) - 382, BoxCentreX(suns[0]) - 382);
    // The inner Sun's screen angle is (natal cusp 1 - 90 - display longitude) in radians, less pi
    // / 2. The remainder over 2 pi below accepts any whole turn of difference.
    const double expected =
        ((e.NatalCusps[1] - 90 - natal[1]) * 3.141592653589793 / 180) - 1.5707963267948966;
    EXPECT_NEAR(std::remainder(inner - expected, 2 * 3.141592653589793), 0, 1e-9);

    // Throws at the first, tenth and fortieth op must also leave the positions and their texts as
    // before.
    for (int failAt : {1, 10, 40}) {
        RecordingContext gf(768, 768);
        int count = 0;
        gf.SetHook([&](const DrawOp&) {
            if (++count == failAt) throw std::runtime_error("drawing failed");
        });
        EXPECT_THROW(WheelDrawing(e, s, Frame()).DrawDPlanets(gf, e.NatalCusps[1]), std::runtime_error);
        EXPECT_EQ(e.TransitPositions, before.TransitPositions) << "failure at op " << failAt;
        EXPECT_EQ(e.NatalPositions, before.NatalPositions) << "failure at op " << failAt;
        EXPECT_EQ(e.TransitPositionTexts, before.TransitPositionTexts) << "failure at op " << failAt;
        EXPECT_EQ(e.NatalPositionTexts, before.NatalPositionTexts) << "failure at op " << failAt;
    }
}

TEST(DoubleBodies, LabelColoursInDarkAndLightMode) {
    struct Case {
        bool dark;
        const char *number, *nnumber;
        Color inner, outer;
    };
    // Each case gives the two colour rules and the colour expected for the inner and outer labels.
    const Case cases[] = {
        {true, "&c00000080", "&c00000080", 0x00FFFFFF, 0x00FFFFFF},
        {true, "&c00000000", "&c00000000", 0x00FFFFFF, 0x00FFFFFF},
        {false, "&c00000080", "&c00000080", 0x80000000, 0x80000000},
        {false, "&cFFFFFF00", "&cFFFFFF00", 0x00000000, 0x00000000},
        {true, "&c00FF0000", "&c0000FF00", 0x0000FF00, 0x000000FF},
    };
    for (const Case& c : cases) {
        platform::ScopedDarkMode mode(c.dark);
        ChartEngine e = clocktest::EmptyChart();
        // 45.25 is 15 degrees 15 minutes into its sign, so "15" appears twice, as degree and as
        // minutes. 200.5 is 20 degrees 30 minutes, so "20" appears once.
        e.TransitPositions[1] = 45.25;
        e.NatalPositions[1] = 200.5;
        e.WheelFlags[1] = e.WheelFlags[16] = true;
        clocktest::RefreshTexts(e);
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("NumberColor", c.number);
        s.Set("NNumberColor", c.nnumber);
        RecordingContext g(768, 768);
        // ForMode receives the case's dark flag, matching the ScopedDarkMode set above.
        WheelDrawing(e, s, WheelFrame::ForMode(768, 768, c.dark)).DrawDPlanets(g, 0);
        const auto inner = StringsOf(g.Ops(), "15");
        const auto outer = StringsOf(g.Ops(), "20");
        ASSERT_EQ(inner.size(), 2U);
        ASSERT_EQ(outer.size(), 1U);
        // Drawn in the colour of the rule, or a readable shade of it on the face.
        const Color face = c.dark ? 0x00000000 : 0x00FFFFFF;
        EXPECT_TRUE(clocktest::IsReadableShadeOf(inner[0].state.foreColor, c.inner, face)) << c.number;
        EXPECT_TRUE(clocktest::IsReadableShadeOf(outer[0].state.foreColor, c.outer, face)) << c.nnumber;
    }
}

TEST(DoubleBodies, HiddenBodiesAndTheColourSetsOfTheRings) {
    platform::ScopedDarkMode dark(true);
    ChartEngine e = clocktest::EmptyChart();
    e.WheelFlags[1] = true;   // the Sun inside only
    e.WheelFlags[17] = true;  // the Moon outside only
    SettingsSnapshot s = app::DefaultSettingsSnapshot();
    s.Set("PlanetColor", "&c11223300");
    s.Set("NPlanetColorType", 2);
    s.Set("NMoonColor", "&c00000000");  // black: adjusted to the foreground in dark mode
    RecordingContext g(768, 768);
    WheelDrawing(e, s, WheelFrame::ForMode(768, 768, true)).DrawDPlanets(g, 0);
    ASSERT_EQ(StringsOf(g.Ops(), "Q").size(), 1U);
    ASSERT_EQ(StringsOf(g.Ops(), "W").size(), 1U);
    // "NPlanetColorType" 2 writes the per-body transit keys into the inner set too.
    EXPECT_EQ(StringsOf(g.Ops(), "Q")[0].state.foreColor, 0x00FFFFFFU);
    EXPECT_EQ(StringsOf(g.Ops(), "W")[0].state.foreColor, 0x00FFFFFFU);
    // The Moon's adjusted colour is also written into the chart's BodyColors at index 17, so this
    // draw changes the engine.
    EXPECT_EQ(e.BodyColors[17], 0x00FFFFFFU);
    // With only two bodies shown, two filled ovals are recorded.
    EXPECT_EQ(OpsOf(g.Ops(), Kind::FillOval).size(), 2U);
}

TEST(DoublePaint, ShowOuterChoosesTheDoubleWheel) {
    ChartEngine e = clocktest::PlausibleChart();
    // ShowOuter makes Paint draw the double wheel.
    e.ShowOuter = true;
    const SettingsSnapshot s = app::DefaultSettingsSnapshot();
    RecordingContext g(768, 768);
    WheelDrawing(e, s, Frame()).Paint(g);
    // Four face circles and two house circles; both Suns drawn.
    EXPECT_EQ(OpsOf(g.Ops(), Kind::DrawOval).size(), 6U);
    EXPECT_EQ(StringsOf(g.Ops(), "Q").size(), 2U);
    // The text size left at the end of Paint is 768 / 50, the same size DrawDHouses leaves.
    EXPECT_EQ(g.TextSize(), static_cast<float>(768 / 50.0));

    e.ShowOuter = false;
    RecordingContext g1(768, 768);
    WheelDrawing(e, s, Frame()).Paint(g1);
    // Without ShowOuter, Paint records five ovals and a single Sun.
    EXPECT_EQ(OpsOf(g1.Ops(), Kind::DrawOval).size(), 5U);
    EXPECT_EQ(StringsOf(g1.Ops(), "Q").size(), 1U);
}

}  // namespace
}  // namespace kelvaronde::clock
