// The wheel painted into pictures: a few probes of the pixels. With the environment variable
// KELVARONDE_WHEEL_PNG_DIR set, the picture test also saves single and double wheels (light and
// dark) there, to look at.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/default_settings.h"
#include "clock/draw_context_qt.h"
#include "clock/draw_context_recording.h"
#include "clock/wheel.h"
#include "clock/wheel_fixture.h"
#include "platform/darkmode.h"
#include "platform/glyphs.h"

namespace kelvaronde::clock {
namespace {

using engine::ChartEngine;
using engine::SettingsSnapshot;

// Paints the whole wheel into a fresh premultiplied ARGB image while the scoped dark mode is in
// force, using the frame ForMode builds for that size and mode, so the tests can probe real
// pixels.
QImage Render(ChartEngine& e, const SettingsSnapshot& s, int w, int h, bool dark) {
    platform::ScopedDarkMode mode(dark);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Magenta marks pixels the wheel leaves untouched; a corner still magenta after painting would
    // fail the background test.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    PaintWheel(painter, e, s, WheelFrame::ForMode(w, h, dark));
    painter.end();
    return image;
}

// True when some pixel within one pixel of (x, y) passes the test.
template <typename Test>
bool NearPixel(const QImage& image, int x, int y, Test test) {
    // Checks the 3 x 3 block around (x, y), which allows for the pixel or so that anti-aliasing
    // and rounded coordinates can shift a thin line; (x, y) should lie at least one pixel inside
    // the image.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (test(image.pixelColor(x + dx, y + dy))) return true;
        }
    }
    return false;
}

// Pixel (3, 3) is off the round face (on the single 800 x 600 wheel the face starts at x = 100),
// so it shows only the frame background: black in dark mode and white in light, on both wheels.
TEST(WheelImage, BackgroundFollowsTheMode) {
    for (bool dark : {false, true}) {
        for (bool outer : {false, true}) {
            ChartEngine e = clocktest::PlausibleChart();
            e.ShowOuter = outer;
            const QImage image = Render(e, app::DefaultSettingsSnapshot(), 800, 600, dark);
            const QColor corner = image.pixelColor(3, 3);
            EXPECT_EQ(corner, dark ? QColor(Qt::black) : QColor(Qt::white))
                << (outer ? "double" : "single") << (dark ? " dark" : " light");
        }
    }
}

TEST(WheelImage, VoidOfCourseDiscFillsTheFace) {
    for (bool outer : {false, true}) {
        ChartEngine e = clocktest::EmptyChart();
        e.MoonVoid = true;
        e.ShowOuter = outer;
        // On 768 x 768 the face fills the square, so a point 200 pixels below the centre is on the
        // disc; its colour matches the 0x00FFCC66 that the recording test expects for the disc.
        const QImage image = Render(e, app::DefaultSettingsSnapshot(), 768, 768, false);
        // Straight below the centre, between the house circles and the face's rings.
        EXPECT_EQ(image.pixelColor(383, 383 + 200), QColor(255, 204, 102)) << (outer ? "double" : "single");
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << "outside the face";
    }
}

TEST(WheelImage, CuspOneIsARedLineAtNineOClock) {
    for (bool dark : {false, true}) {
        for (bool outer : {false, true}) {
            ChartEngine e = clocktest::EmptyChart();
            // Equal houses every 30 degrees from 10: cusp 1 at 10, cusp 7 at 190, cusp 10 at 280.
            // Cusp 1 is turned to 9 o'clock, so cusp 7 lands at 3 o'clock and cusp 10 at 12
            // o'clock.
            for (int p = 1; p <= 12; ++p) e.TransitCusps[p] = 10 + 30 * (p - 1);
            clocktest::RefreshTexts(e);
            e.ShowOuter = outer;
            const QImage image = Render(e, app::DefaultSettingsSnapshot(), 768, 768, dark);
            // Probes 200 pixels left of the centre, on cusp 1's line. Any strong red with little
            // green and blue counts, so anti-aliased edges still pass.
            const bool red = NearPixel(image, 384 - 200, 383, [](const QColor& c) {
                return c.red() > 200 && c.green() < 60 && c.blue() < 60;
            });
            EXPECT_TRUE(red) << (outer ? "double" : "single") << (dark ? " dark" : " light");
            // The opposite side carries cusp 7, red too; 12 o'clock carries cusp 10, blue (a
            // lighter blue on the black face).
            EXPECT_TRUE(NearPixel(image, 384 + 200, 383, [](const QColor& c) { return c.red() > 200 && c.blue() < 60; }));
            // Requiring red equal to green accepts both pure blue and the lighter blue of the
            // black face, while blue - red > 100 keeps out white and grey.
            EXPECT_TRUE(NearPixel(image, 383, 384 - 200, [](const QColor& c) {
                return c.blue() > 200 && c.blue() - c.red() > 100 && c.red() == c.green();
            }));
        }
    }
}

TEST(WheelImage, TrineIsAGreenLine) {
    // Sun and Moon in trine, no houses: the line joins their line points.
    ChartEngine e = clocktest::EmptyChart();
    // The Sun at 30 and the Moon at 150 are 120 degrees apart, a trine; each needs a speed and a
    // wheel flag to be drawn.
    e.TransitPositions[1] = 30;
    e.TransitPositions[2] = 150;
    e.TransitSpeeds[1] = e.TransitSpeeds[2] = 1;
    e.WheelFlags[1] = e.WheelFlags[2] = true;
    e.TransitAspectGlyphs[1] = "e";
    clocktest::RefreshTexts(e);
    SettingsSnapshot s = app::DefaultSettingsSnapshot();
    // House 6 is the setting under which DrawHouses draws only its circles, so the test takes the
    // last line recorded as the trine and checks that it is green.
    s.Set("House", 6);
    RecordingContext g(768, 768);
    // Records the drawing first to learn the trine's exact end points, then renders it for real
    // and samples the pixels along that segment.
    WheelDrawing(e, s, WheelFrame::ForMode(768, 768, false)).Paint(g);
    const auto lines = clocktest::OpsOf(g.Ops(), DrawOp::Kind::DrawLine);
    ASSERT_FALSE(lines.empty());
    const DrawOp& trine = lines.back();
    ASSERT_EQ(trine.state.foreColor, 0x00008000U);
    const QImage image = Render(e, s, 768, 768, false);
    for (double t : {0.3, 0.5, 0.7}) {
        // Each sample rounds a point part of the way along the line to whole pixels; t = 0.5 gives
        // the midpoint of (a, b) and (c, d).
        const int x = static_cast<int>(std::lround(trine.a + (trine.c - trine.a) * t));
        const int y = static_cast<int>(std::lround(trine.b + (trine.d - trine.b) * t));
        EXPECT_TRUE(NearPixel(image, x, y, [](const QColor& c) {
            return c.green() - c.red() > 40 && c.green() - c.blue() > 40;
        })) << "at " << t << " of the line";
    }
}

// The rows and columns holding ink (non-white) in an image: left, top, right, bottom.
QRect InkBounds(const QImage& image) {
    // Left and top start past the far edges, and right and bottom start at -1, so an image with no
    // ink yields an inverted rectangle.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(WheelImage, StandInSymbolsShrinkToFitTheirBoxes) {
    // With the real symbol font installed, "X" draws its own glyph instead of the wider letters,
    // so there is no shrink to observe.
    if (platform::HasHamburgSymbols()) GTEST_SKIP() << "the symbol font itself is installed";
    // The Midheaven shows as "MC": wider than a body glyph box at 38.4 points.
    auto draw = [](bool inBox) {
        QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QtDrawContext g(painter, 200, 120);
        g.SetTextFont("HamburgSymbols");
        g.SetTextSize(38.4F);
        if (inBox) {
            // The clip box is the body glyph box at 38.4 points: 55 wide and 71.5 high at (20,
            // 20), with the text's base point at (55/3.5, 55) inside it. The free call uses the
            // same absolute point.
            g.Clip(20, 20, 55, 71.5)->DrawString("X", 55 / 3.5, 55);
        } else {
            g.DrawString("X", 20 + 55 / 3.5, 20 + 55);
        }
        painter.end();
        return InkBounds(image);
    };
    const QRect free = draw(false);
    const QRect boxed = draw(true);
    // Checks the premise: if the free text already fit within x = 75, the boxed check would prove
    // nothing.
    ASSERT_GT(free.right(), 20 + 55) << "the text overflows the box when drawn freely";
    EXPECT_LE(boxed.right(), 20 + 55 - 1);
    EXPECT_GE(boxed.top(), 20);
    // Clipping alone would keep the letters' height and only cut them at the edge; a lower ink
    // height shows the text was scaled down.
    EXPECT_LT(boxed.height(), free.height()) << "shrunk, not cut";
}

// A context held to one side of an oval draws only there, within its clip box too: the wheel
// draws a text that crosses the void-of-course disc's edge once on each side, in two inks.
TEST(WheelImage, OvalClipKeepsDrawingToOneSide) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtDrawContext g(painter, 100, 100);
    auto box = g.Clip(0, 0, 100, 60);
    // The oval spans (20, 20) to (80, 80), a circle of radius 30 around (50, 50), inside a box
    // whose bottom edge is y = 60.
    box->SetOvalClip({OvalClip::Side::Inside, 20, 20, 60, 60});
    box->SetForeColor(0x00FF0000);
    box->FillRect(0, 0, 100, 100);
    // The new oval clip replaces the old one on the same box, so the green fill paints only
    // outside the circle and leaves the red disc as it was.
    box->SetOvalClip({OvalClip::Side::Outside, 20, 20, 60, 60});
    box->SetForeColor(0x0000FF00);
    box->FillRect(0, 0, 100, 100);
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red)) << "inside the oval";
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::green)) << "outside the oval";
    // (22, 22) is inside the oval's bounding square but about 39.6 pixels from its centre, so it
    // counts as outside the oval.
    EXPECT_EQ(image.pixelColor(22, 22), QColor(Qt::green)) << "in the box's corner, off the oval";
    // (50, 75) is inside the circle but below the box, so neither fill reaches it and the white
    // stays.
    EXPECT_EQ(image.pixelColor(50, 75), QColor(Qt::white)) << "below the box";
}

// Writes 20 pictures: two modes times two wheels times five variants, e.g.
// wheel_double_dark_void_moon.png; the empty variant gives plain wheel_single_light.png.
TEST(WheelImage, SaveSamplePictures) {
    const QByteArray dir = qgetenv("KELVARONDE_WHEEL_PNG_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KELVARONDE_WHEEL_PNG_DIR not set";
    QDir().mkpath(QString::fromLocal8Bit(dir));
    for (bool dark : {false, true}) {
        for (bool outer : {false, true}) {
            for (const char* variant : {"", "_natal_inside", "_whole_houses", "_void_moon", "_void_moon_size_200"}) {
                ChartEngine e = clocktest::PlausibleChart();
                e.ShowOuter = outer;
                e.NatalInner = std::string_view(variant) == "_natal_inside";
                // Both void variants start with "_void_moon", so each turns on the void-of-course
                // Moon; only the last one also changes the planet size.
                e.MoonVoid = std::string_view(variant).starts_with("_void_moon");
                SettingsSnapshot s = app::DefaultSettingsSnapshot();
                if (std::string_view(variant) == "_void_moon_size_200") s.Set("PlanetSize", static_cast<std::int64_t>(200));
                if (std::string_view(variant) == "_whole_houses") s.Set("House", static_cast<std::int64_t>(engine::kWhole));
                const QImage image = Render(e, s, 768, 768, dark);
                const QString name = QStringLiteral("%1/wheel_%2_%3%4.png")
                                         .arg(QString::fromLocal8Bit(dir))
                                         .arg(outer ? "double" : "single")
                                         .arg(dark ? "dark" : "light")
                                         .arg(QString::fromLatin1(variant));
                EXPECT_TRUE(image.save(name)) << name.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace kelvaronde::clock
