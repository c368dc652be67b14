#include "clock/wheel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

#include "clock/clock_helpers.h"
#include "clock/draw_context_qt.h"
#include "engine/tables.h"
#include "platform/glyphs.h"

namespace kelvaronde::clock {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// Most of the single wheel turns longitudes into angles with these short constants, which
// put its glyphs, cusps and bodies up to about 0.27 degrees off the exact direction.
constexpr double kShortPi = 3.14;
constexpr double kShortHalfPi = 1.57;

// Face size: the smaller side (the height when the width is greater).
double FaceSize(double w, double h) { return w > h ? h : w; }

struct Point {
    double x, y;
};

// The point of a wheel angle (degrees, the turned rotation already taken off) on the ring of
// divisor q, whose radius is (D - D/q) / 2, around (cx, cy).
Point RingPoint(double angle, double pi, double halfPi, double q, double D, double cx, double cy) {
    const double t = angle * pi / 180 - halfPi;
    return {cx + std::cos(t) * (D - D / q) / 2, cy + std::sin(t) * (D - D / q) / 2};
}

}  // namespace

WheelFrame WheelFrame::ForMode(int width, int height, bool dark) {
    WheelFrame f;
    f.width = width;
    f.height = height;
    f.FC = dark ? kWhite : kBlack;
    f.BC = dark ? kBlack : kWhite;
    f.dark = dark;
    return f;
}

WheelFrame InkFrame(const WheelFrame& frame, bool discShown, Color discColor) {
    if (!discShown) return frame;
    WheelFrame ink = frame;
    ink.dark = !IsLightColor(discColor, frame.BC);
    ink.FC = ink.dark ? kWhite : kBlack;
    return ink;
}

WheelDrawing::PaintSettings::PaintSettings(const engine::SettingsSource& s, const WheelFrame& frame)
    : everyDegree(s.Get("DegreeType").toBool()),
      showVoidOfCourse(s.Get("SHowVOC").toBool()),
      voidOfCourseColor(s.Get("VOCColor").toColor()),
      signColors(SignColorsOf(s, frame.FC)),
      housesShown(s.Get("House").toInt() != engine::kNoHouses),
      cuspNumberType(s.Get("CuspNumberType").toInt()),
      planetNumberType(s.Get("PlanetNumberType").toInt()),
      numberColor(NumberColor(s.Get("NumberColor").toColor(), frame.FC, frame.dark)),
      natalNumberColor(NumberColor(s.Get("NNumberColor").toColor(), frame.FC, frame.dark)),
      retroType(s.Get("RetroType").toInt()),
      retroColor(s.Get("RetroColor").toColor()),
      planetSize(ClampedPlanetSize(s)),
      aspectLineColors{} {
    for (std::size_t n = 1; n < aspectLineColors.size(); ++n) {
        aspectLineColors[n] = s.Get(kAspectLineColorKeys[n]).toColor();
    }
}

WheelDrawing::WheelDrawing(engine::ChartEngine& engine, const engine::SettingsSource& settings,
                           const WheelFrame& frame)
    : engine_(engine),
      settings_(settings),
      frame_(frame),
      ink_(InkFrame(frame, engine.MoonVoid && settings.Get("SHowVOC").toBool(),
                    settings.Get("VOCColor").toColor())),
      ground_(engine.MoonVoid && settings.Get("SHowVOC").toBool()
                  ? Over(settings.Get("VOCColor").toColor(), frame.BC)
                  : frame.BC),
      values_(settings, ink_) {
    if (engine.MoonVoid && values_.showVoidOfCourse) {
        // Where the faces fill it: the double wheel's centre lies a pixel left and up.
        const double D = FaceSize(frame.width, frame.height);
        const double shift = engine.ShowOuter ? 1 : 0;
        disc_ = {OvalClip::Side::Inside, frame.width / 2.0 - shift - D / 2,
                 frame.height / 2.0 - shift - D / 2, D, D};
    }
}

Color WheelDrawing::Readable(Color ink, Color ground) const {
    // A paint asks for the same few colours over and over; re-shading one takes a search.
    const auto [at, added] = readable_.try_emplace({ink, ground}, ink);
    if (added) at->second = ReadableInk(ink, ground);
    return at->second;
}

Color WheelDrawing::Ink(Color color) const { return Readable(color, ground_); }

Color WheelDrawing::PageInk(Color color) const {
    return Readable(color == ink_.FC ? frame_.FC : color, frame_.BC);
}

void WheelDrawing::DrawText(DrawContext& box, std::string_view text, double x, double baselineY,
                            Color color) {
    bool onDisc = true;
    bool onPage = false;
    if (disc_.side != OvalClip::Side::None) {
        const InkBox ink = box.TextInk(text, x, baselineY);
        if (!ink.Empty()) {
            // The ink's box against the disc's circle: its farthest corner lies outside when
            // any of it does, and its nearest point inside when any of it does.
            const double r = disc_.width / 2;
            const double cx = disc_.x + r;
            const double cy = disc_.y + r;
            const double farX = std::max(std::abs(ink.x - cx), std::abs(ink.x + ink.width - cx));
            const double farY = std::max(std::abs(ink.y - cy), std::abs(ink.y + ink.height - cy));
            const double nearX = std::max({ink.x - cx, 0.0, cx - (ink.x + ink.width)});
            const double nearY = std::max({ink.y - cy, 0.0, cy - (ink.y + ink.height)});
            onPage = std::hypot(farX, farY) > r;
            onDisc = std::hypot(nearX, nearY) < r;
        }
    }
    const bool split = onDisc && onPage;
    const OvalClip before = box.Oval();
    if (onDisc) {
        box.SetForeColor(Ink(color));
        if (split) box.SetOvalClip(disc_);
        box.DrawString(text, x, baselineY);
    }
    if (onPage) {
        box.SetForeColor(PageInk(color));
        if (split) {
            OvalClip outside = disc_;
            outside.side = OvalClip::Side::Outside;
            box.SetOvalClip(outside);
        }
        box.DrawString(text, x, baselineY);
    }
    box.SetOvalClip(before);
}

void WheelDrawing::Paint(DrawContext& g) {
    const double rot = WheelRotation(engine_);
    if (engine_.ShowOuter) {
        DrawDWheel(g, rot);
        DrawDPlanets(g, rot);
        DrawDHouses(g, rot);
    } else {
        DrawWheel(g, rot);
        DrawPlanets(g, rot);
        DrawHouses(g, rot);
    }
}

// ---------------------------------------------------------------------------------------------
// Faces

void WheelDrawing::DrawWheel(DrawContext& g, double rot) {
    g.SetForeColor(frame_.BC);
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetForeColor(frame_.FC);

    const double W = frame_.width;
    const double H = frame_.height;
    double cx = W / 2;
    double cy = H / 2;
    const double R = rot - 90;
    const double D = FaceSize(W, H);
    const double unit = D / 768;

    g.SetPenWidth(3);
    g.DrawOval(cx - D / 2, cy - D / 2, D, D);
    if (engine_.MoonVoid && values_.showVoidOfCourse) {
        g.SetForeColor(values_.voidOfCourseColor);
        g.FillOval(cx - D / 2, cy - D / 2, D, D);
        g.SetForeColor(ink_.FC);
    }
    g.SetPenWidth(1);
    double d = D - D / 6;
    g.DrawOval(cx - d / 2, cy - d / 2, d, d);
    g.SetPenWidth(2);
    d = D - D / 5;
    g.DrawOval(cx - d / 2, cy - d / 2, d, d);

    // Lines, ticks and glyphs turn about the centre moved one pixel left and up.
    cx -= 1;
    cy -= 1;
    for (double L = 0; L <= 330; L += 30) {
        const double a = ((R - L) * kPi / 180) - kHalfPi;
        const double r1 = (D - D * 0.2) / 2;
        const double x1 = cx + std::cos(a) * r1;
        const double y1 = cy + std::sin(a) * r1;
        const double s = D * 0.095;
        g.DrawLine(x1, y1, x1 + std::cos(a) * s, y1 + std::sin(a) * s);
    }
    for (double L = 0; L <= 359; L += 1) {
        const int k = static_cast<int>(L) % 5;
        g.SetPenWidth(k == 0 ? 2 : 1);
        const double a = ((R - L) * kPi / 180) - kHalfPi;
        const double r0 = (D - D / 5) / 2;
        const double r1 = (D - D / 5.8) / 2;
        if (k == 0 || values_.everyDegree) {
            g.DrawLine(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1,
                       cy + std::sin(a) * r1);
        }
    }

    g.SetTextFont(platform::kHamburgSymbolsFamily);
    g.SetFontUnit(FontUnit::Points);
    g.SetTextSize(static_cast<float>(D / 14.78));
    // A sign without a colour of its own takes the one before it.
    Color signColor = ink_.FC;
    for (int n = 1; n <= 12; ++n) {
        const double L = 15 + (n - 1) * 30;
        const double a = ((R - L) * kShortPi / 180) - kShortHalfPi;
        const double r = (D - D / 11) / 2;
        const double gx = cx + std::cos(a) * r;
        const double gy = cy + std::sin(a) * r;
        const double w = 50 * unit;
        if (const auto& color = values_.signColors[n]) signColor = *color;
        auto box = g.Clip(gx - w / 2, gy - (w + w * 0.2) / 2, w, w + w * 0.2);
        DrawText(*box, engine::ShownGlyph(engine_.SignGlyphs[n]), w / 11, w, signColor);
    }
    g.SetForeColor(ink_.FC);
}

void WheelDrawing::DrawDWheel(DrawContext& g, double rot) {
    const double W = g.Width();
    const double H = g.Height();
    g.SetForeColor(frame_.BC);
    g.FillRect(0, 0, W, H);
    g.SetForeColor(frame_.FC);

    const double cx = W / 2 - 1;
    const double cy = H / 2 - 1;
    const double R = rot - 90;
    const double D = FaceSize(W, H);
    const double unit = D / 768;
    auto circle = [&](double s) { g.DrawOval(cx - s / 2, cy - s / 2, s, s); };
    auto point = [&](double L, double r) {
        const double a = (R - L) * kPi / 180 - kHalfPi;
        return Point{std::cos(a) * r + cx, std::sin(a) * r + cy};
    };

    g.SetPenWidth(1);
    circle(D);
    if (engine_.MoonVoid && values_.showVoidOfCourse) {
        g.SetForeColor(values_.voidOfCourseColor);
        g.FillOval(cx - D / 2, cy - D / 2, D, D);
        g.SetForeColor(ink_.FC);
    }
    g.SetPenWidth(2);
    circle(D - D / 2.9);
    g.SetPenWidth(3);
    circle(D - D / 4.8);
    g.SetPenWidth(2);
    circle(D - D / 2.6);

    for (double L = 0; L <= 330; L += 30) {
        const Point p1 = point(L, (D - D / 2.9) / 2);
        const Point p2 = point(L, D - D / 2);
        g.DrawLine(p1.x, p1.y, p2.x, p2.y);
    }
    for (double L = 0; L <= 359; L += 1) {
        const auto n = static_cast<std::int64_t>(L);
        g.SetPenWidth(n % 5 == 0 ? 2 : 1);
        if (values_.everyDegree || n % 5 == 0) {
            const Point p1 = point(L, (D - D / 2.6) / 2);
            const Point p2 = point(L, (D - D / 2.9) / 2);
            g.DrawLine(p1.x, p1.y, p2.x, p2.y);
        }
    }

    g.SetTextFont(platform::kHamburgSymbolsFamily);
    g.SetTextSize(static_cast<float>(D / 18.78));
    Color signColor = ink_.FC;
    for (int n = 1; n <= 12; ++n) {
        const double L = 15 + (n - 1) * 30;
        const Point gp = point(L, (D - D / 3.7) / 2);
        const double w = 40 * unit;
        if (const auto& color = values_.signColors[n]) signColor = *color;
        auto box = g.Clip(gp.x - w / 2, gp.y - (w + 0.2 * w) / 2, w, w + 0.2 * w);
        DrawText(*box, engine::ShownGlyph(engine_.SignGlyphs[n]), w / 11, w, signColor);
    }
    g.SetForeColor(ink_.FC);
}

// ---------------------------------------------------------------------------------------------
// Houses

void WheelDrawing::DrawHouses(DrawContext& g, double rot) {
    DrawHouseCusps(g, rot, false);
}

void WheelDrawing::DrawDHouses(DrawContext& g, double rot) {
    DrawHouseCusps(g, rot, true);
}

// The two wheels draw their houses in the same steps with their own constants.
void WheelDrawing::DrawHouseCusps(DrawContext& g, double rot, bool doubleWheel) {
    struct Geometry {
        double pi, halfPi, centreShift;
        double circle1, circle2;            // diameters D - D/x
        double angleLength, otherLength;    // cusp line lengths D/x
        double degreesLow, degreesHigh;     // degrees point D/x, cusps 1..6 and 7..12
        double minutes;                     // minutes point D/x
        double degreesSizeType2;            // text size D/x set for the degrees of type 2
        double houseLow, houseHigh;         // house number distance (D/3)/k
        double houseNumberSize;             // text size D/x set before a house number; 0: none
        double degreesLabelSize;            // text size D/x of every cusp's degrees
    };
    // The degrees of all twelve cusps take one size, set on each degrees box. The single
    // wheel's boxes are all made while g holds D/39. The double wheel sets D/50 before each
    // house number, so cusps 2 to 12 would take that size from g and cusp 1 the D/39 of the
    // start, a quarter larger, running into the tick ring at 9 o'clock: its boxes take D/50.
    static constexpr Geometry kSingle{kShortPi, kShortHalfPi, 0, 1.5, 1.65, 3, 4, 3.7, 3.7,
                                      3.35, 48, 1.88, 1.8, 0, 39};
    static constexpr Geometry kDouble{kPi, kHalfPi, 1, 1.31, 1.39, 2.635, 4.8, 4.5, 4.4,
                                      3.99, 60, 2.7, 2.5, 50, 50};
    const Geometry& k = doubleWheel ? kDouble : kSingle;

    const double cx = static_cast<double>(frame_.width) / 2 - k.centreShift;
    const double cy = static_cast<double>(frame_.height) / 2 - k.centreShift;
    const double R = rot - 90;
    const double D = FaceSize(g.Width(), g.Height());
    const double u = D / 768;
    const double s = 25 * u;
    const auto degreesSize = static_cast<float>(D / k.degreesLabelSize);

    NatalInsideSwap swap(engine_, NatalInsideSwap::Pair::Cusps);
    const auto& cusps = engine_.TransitCusps;
    const auto& texts = engine_.TransitCuspTexts;

    g.SetTextFont(platform::kHamburgSymbolsFamily);
    g.SetTextSize(static_cast<float>(D / 39));
    g.SetForeColor(ink_.FC);
    double d = D - D / k.circle1;
    g.DrawOval(cx - d / 2, cy - d / 2, d, d);
    d = D - D / k.circle2;
    g.DrawOval(cx - d / 2, cy - d / 2, d, d);

    // With no house system every cusp is 0: nothing of the houses but the circles is drawn.
    if (!values_.housesShown) return;

    for (int P = 1; P <= 12; ++P) {
        const double c = cusps[P];
        const double a = ((R - c) * k.pi / 180) - k.halfPi;
        const double ca = std::cos(a);
        const double sa = std::sin(a);
        const double x0 = cx + (ca * (D - D / k.circle1)) / 2;
        const double y0 = cy + (sa * (D - D / k.circle1)) / 2;
        const bool angle = P == 1 || P == 4 || P == 7 || P == 10;
        const double l = angle ? D / k.angleLength : D / k.otherLength;
        const double mx = x0 + ca * (D / k.minutes);
        const double my = y0 + sa * (D / k.minutes);
        const double e = D / (P < 7 ? k.degreesLow : k.degreesHigh);
        const double dx = x0 + ca * e;
        const double dy = y0 + sa * e;

        Color lineColor = ink_.FC;
        if (P == 1 || P == 7) lineColor = kRed;
        if (P == 4 || P == 10) lineColor = kBlue;
        g.SetForeColor(Ink(lineColor));
        g.SetPenWidth(angle ? std::round(3 * u) : 1);
        g.DrawLine(x0, y0, x0 + ca * l, y0 + sa * l);

        auto degreesBox = [&] {
            return g.Clip(dx - s / 2, dy - (s + s * 0.1) / 2, s + s * 0.1, s + s * 0.1);
        };
        if (values_.cuspNumberType == 1) {
            auto box = degreesBox();
            box->SetTextSize(degreesSize);
            g.SetTextSize(static_cast<float>(D / 39));
            DrawText(*box, LeftChars(texts[P], 2), s / 6, s, values_.numberColor);
        }
        if (values_.cuspNumberType == 2) {
            auto box = degreesBox();
            box->SetTextSize(degreesSize);
            g.SetTextSize(static_cast<float>(D / k.degreesSizeType2));
            DrawText(*box, LeftChars(texts[P], 2), s / 6, s, values_.numberColor);
            auto minutes = g.Clip(mx - s / 2, my - (s + s * 0.1) / 2, s, s + s * 0.1);
            g.SetTextSize(static_cast<float>(D / 39));
            DrawText(*minutes, RightChars(texts[P], 2), s / 6, s, values_.numberColor);
        }

        const double next = cusps[P == 12 ? 1 : P + 1];
        double m = c + ArcForward(c, next) / 2;
        if (m >= 360) m = m - 360;
        if (k.houseNumberSize > 0) g.SetTextSize(static_cast<float>(D / k.houseNumberSize));
        const double kk = P >= 7 ? k.houseHigh : k.houseLow;
        const double b = ((R - m) * k.pi / 180) - k.halfPi;
        const double hx = cx + (std::cos(b) * (D / 3)) / kk;
        const double hy = cy + (std::sin(b) * (D / 3)) / kk;
        auto number = g.Clip(hx - s / 2, hy - (s + s * 0.1) / 2, s, s + s * 0.1);
        DrawText(*number, std::to_string(P), s / 6, s, lineColor);
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies

// What one ring of bodies draws with: its data and its constants.
struct WheelDrawing::Ring {
    int offset = 0;  // 0: WheelFlags and BodyColors 1..15; 15: 16..30
    const DisplayPositions* display = nullptr;
    const engine::BodyDoubles* trueLongitudes = nullptr;
    const engine::BodyTexts* texts = nullptr;
    const engine::BodyDoubles* speeds = nullptr;  // nullptr: motions unknown, never retrograde
    double pi = kPi, halfPi = kHalfPi;
    double qGlyph = 0, qTrue = 0;
    double slot1 = 0, slot2 = 0, slot3 = 0;  // ring divisors slotN - PS/10 (1) or - PS/8 (2, 3)
    double line = 0;                         // ring divisor line - PS/8; 0: no line points
    double glyphX = 3.5;                     // glyph drawn at w / glyphX in its box
    double glyphSize = 0;                    // 0: the size taken over from g; else x * u * PS
    double dot = 6;                          // true-position dot, x * u
    Color numberColor = 0;                   // of the degrees and minutes beside the glyph
};

void WheelDrawing::DrawRingBody(DrawContext& g, const Ring& ring, int i, double rot, double D,
                                double u, double PS, double cx, double cy, double& markX,
                                double& markY, LinePoints* xs, LinePoints* ys) {
    const int k = i + ring.offset;
    // Dark-mode adjustment of the stored body colour; it persists in the engine.
    if (engine_.BodyColors[k] == kBlack && ink_.dark) engine_.BodyColors[k] = ink_.FC;
    if (engine_.BodyColors[k] == kWhite && !ink_.dark) engine_.BodyColors[k] = ink_.FC;
    if (!engine_.WheelFlags[k]) return;

    const double A = rot - (*ring.display)[i];
    const double T = rot - (*ring.trueLongitudes)[i];
    auto at = [&](double angle, double q) {
        return RingPoint(angle, ring.pi, ring.halfPi, q, D, cx, cy);
    };
    const Point glyph = at(A, ring.qGlyph);
    const Point truePoint = at(T, ring.qTrue);
    Point slot1 = at(A, ring.slot1 - PS / 10);
    Point slot2 = at(A, ring.slot2 - PS / 8);
    Point slot3 = at(A, ring.slot3 - PS / 8);
    if (ring.line > 0 && xs != nullptr && ys != nullptr) {
        const Point line = at(A, ring.line - PS / 8);
        (*xs)[i] = TruncatePixel(line.x);
        (*ys)[i] = TruncatePixel(line.y);
    }

    const bool retrograde = i <= 12 && ring.speeds != nullptr && (*ring.speeds)[i] <= 0;

    const double w = 55 * u * PS;
    auto glyphBox = g.Clip(glyph.x - w / 2, glyph.y - (w + 0.3 * w) / 2, w, w + 0.3 * w);
    Color glyphColor = engine_.BodyColors[k];
    if (retrograde && (values_.retroType == 1 || values_.retroType == 2)) glyphColor = values_.retroColor;

    if (ring.glyphSize > 0) glyphBox->SetTextSize(static_cast<float>(ring.glyphSize * u * PS));
    const std::string glyphText(engine::ShownGlyph(engine_.BodyGlyphs[i]));
    DrawText(*glyphBox, glyphText, w / ring.glyphX, w, glyphColor);

    const double b = 25 * u * PS;
    auto labelBox = [&](const Point& p) {
        return g.Clip(p.x - b / 3.5, p.y - (b + 0.3 * b) / 3.5, b, b + 0.3 * b);
    };
    // The Ascendant's and the Midheaven's degrees and minutes stand clear of their glyph's
    // ink: where its glyph (two letters wide where the symbol font is not installed) reaches
    // into their boxes, both move toward the centre, a pixel of the face at a time, until it
    // does not. The other bodies keep their places.
    const bool angle = i == engine::kAscendant || i == engine::kMidheaven;
    InkBox glyphInk = angle ? glyphBox->TextInk(glyphText, w / ring.glyphX, w) : InkBox{};
    if (!glyphInk.Empty()) {
        // A gap of two pixels of the face keeps the letters from touching the numbers.
        const double gap = 2 * u;
        glyphInk = {glyphInk.x - gap, glyphInk.y - gap, glyphInk.width + 2 * gap, glyphInk.height + 2 * gap};
    }
    auto meetsGlyph = [&](const Point& p) {
        return glyphInk.Intersects(p.x - b / 3.5, p.y - (b + 0.3 * b) / 3.5, b, b + 0.3 * b);
    };
    const double towardX = cx - glyph.x;
    const double towardY = cy - glyph.y;
    const double toward = std::hypot(towardX, towardY);
    if (toward > 0 && std::isfinite(toward)) {
        const double stepX = towardX / toward * u;
        const double stepY = towardY / toward * u;
        const double mostSteps = 4 * 25 * PS;  // four label boxes
        for (double n = 0; n < mostSteps; ++n) {
            const bool degreesMeet = values_.planetNumberType > 0 && meetsGlyph(slot1);
            const bool minutesMeet = values_.planetNumberType == 2 && meetsGlyph(slot2);
            if (!degreesMeet && !minutesMeet) break;
            for (Point* p : {&slot1, &slot2, &slot3}) {
                p->x += stepX;
                p->y += stepY;
            }
        }
    }
    switch (values_.planetNumberType) {
    case 0: markX = slot1.x; markY = slot1.y; break;
    case 1: markX = slot2.x; markY = slot2.y; break;
    case 2: markX = slot3.x; markY = slot3.y; break;
    default: break;
    }

    const std::string& position = (*ring.texts)[i];
    auto degrees = labelBox(slot1);
    degrees->SetTextSize(static_cast<float>(20 * u * PS));
    if (values_.planetNumberType > 0) DrawText(*degrees, LeftChars(position, 2), 0, b, ring.numberColor);
    auto minutes = labelBox(slot2);
    minutes->SetTextSize(static_cast<float>(16 * u * PS));
    if (values_.planetNumberType == 2) DrawText(*minutes, MidChars(position, 6, 2), 0, b, ring.numberColor);

    if (retrograde && (values_.retroType == 0 || values_.retroType == 2)) {
        auto mark = labelBox(Point{markX, markY});
        mark->SetTextSize(static_cast<float>(16 * u * PS));
        DrawText(*mark, ">", 0, b, ink_.FC);
    }

    g.SetForeColor(Ink(kRed));
    g.FillOval(truePoint.x, truePoint.y, ring.dot * u, ring.dot * u);
}

namespace {

// Motions of the natal chart, when known: a natal chart loaded from the settings has none
// (all 0), and then no natal body is shown retrograde.
const engine::BodyDoubles* KnownNatalSpeeds(const engine::ChartEngine& engine) {
    for (int i = 1; i <= 12; ++i) {
        if (engine.NatalSpeeds[i] != 0) return &engine.NatalSpeeds;
    }
    return nullptr;
}

}  // namespace

void WheelDrawing::DrawPlanets(DrawContext& g, double rot) {
    LinePoints xs{};
    LinePoints ys{};
    const double PS = values_.planetSize / 100;
    const double cx = static_cast<double>(frame_.width) / 2 - 2;
    const double cy = static_cast<double>(frame_.height) / 2 - 2;
    DisplayPositions display = MakeDisplayPositions(engine_, 0, engine_.TransitPositions);
    SpreadPositions(display);
    rot = rot - 90;
    const double D = FaceSize(frame_.width, frame_.height);
    const double u = D / 768;
    g.SetTextFont(platform::kHamburgSymbolsFamily);
    SelectTransitColors(engine_, settings_);
    g.SetTextSize(static_cast<float>(D / 20 * PS));

    Ring ring;
    ring.display = &display;
    ring.trueLongitudes = &engine_.TransitPositions;
    ring.texts = &engine_.TransitPositionTexts;
    ring.speeds = &engine_.TransitSpeeds;  // the single wheel always shows the present bodies
    ring.pi = kShortPi;
    ring.halfPi = kShortHalfPi;
    ring.qGlyph = 3.5;
    ring.qTrue = 4.7;
    ring.slot1 = 2.75;
    ring.slot2 = 2.35;
    ring.slot3 = 2.1;
    ring.line = 1.62;
    ring.numberColor = values_.numberColor;

    double markX = 0;
    double markY = 0;
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        DrawRingBody(g, ring, i, rot, D, u, PS, cx, cy, markX, markY, &xs, &ys);
    }
    DrawLines(g, engine_.TransitAspectGlyphs, xs, ys);
}

void WheelDrawing::DrawDPlanets(DrawContext& g, double rot) {
    LinePoints xs{};
    LinePoints ys{};
    NatalInsideSwap swap(engine_, NatalInsideSwap::Pair::Positions);
    const double PS = values_.planetSize / 130;
    const double cx = g.Width() / 2 - 2;
    const double cy = g.Height() / 2 - 2;
    DisplayPositions inner = MakeDisplayPositions(engine_, 0, engine_.TransitPositions);
    DisplayPositions outer = MakeDisplayPositions(engine_, 15, engine_.NatalPositions);
    SpreadPositions(inner);
    SpreadPositions(outer);
    rot = rot - 90;
    const double D = FaceSize(frame_.width, frame_.height);
    const double u = D / 768;
    g.SetTextFont(platform::kHamburgSymbolsFamily);
    SelectTransitColors(engine_, settings_);
    SelectNatalColors(engine_, settings_);
    g.SetTextSize(static_cast<float>(D / 20 * PS));

    // Each ring takes its retrograde marks from the motions of the chart it shows.
    const engine::BodyDoubles* natalSpeeds = KnownNatalSpeeds(engine_);
    const engine::BodyDoubles* presentSpeeds = &engine_.TransitSpeeds;

    Ring in;
    in.display = &inner;
    in.trueLongitudes = &engine_.TransitPositions;
    in.texts = &engine_.TransitPositionTexts;
    in.speeds = swap.Swapped() ? natalSpeeds : presentSpeeds;
    in.qGlyph = 2.25;
    in.qTrue = 2.55;
    in.slot1 = 2.1;
    in.slot2 = 1.95;
    in.slot3 = 1.85;
    in.line = 1.4;
    in.numberColor = values_.numberColor;

    Ring out;
    out.offset = 15;
    out.display = &outer;
    out.trueLongitudes = &engine_.NatalPositions;
    out.texts = &engine_.NatalPositionTexts;
    out.speeds = swap.Swapped() ? presentSpeeds : natalSpeeds;
    out.qGlyph = 28.5;
    out.qTrue = 4.9;
    out.slot1 = 12;
    out.slot2 = 7.8;
    out.slot3 = 6;
    out.glyphX = 4;
    out.glyphSize = 35;
    out.dot = 4;
    out.numberColor = values_.natalNumberColor;

    double markX = 0;
    double markY = 0;
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        DrawRingBody(g, in, i, rot, D, u, PS, cx, cy, markX, markY, &xs, &ys);
    }
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        DrawRingBody(g, out, i, rot, D, u, PS, cx, cy, markX, markY, nullptr, nullptr);
    }
    // The lines are the present chart's aspects: they would join the wrong bodies while the
    // natal chart stands in the inner ring.
    if (!swap.Swapped()) DrawLines(g, engine_.TransitAspectGlyphs, xs, ys);
}

// ---------------------------------------------------------------------------------------------
// Aspect lines

void WheelDrawing::DrawLines(DrawContext& g, const engine::PairTexts& glyphs, const LinePoints& xs,
                             const LinePoints& ys) {
    int n = 0;
    for (int j = 1; j <= 13; ++j) {
        for (int k = j + 1; k <= 15; ++k) {
            ++n;
            if (!engine_.WheelFlags[j] || !engine_.WheelFlags[k]) continue;
            const std::string& glyph = glyphs[n];
            if (glyph == "_") continue;
            const int color = AspectLineColorNumber(glyph);
            if (color == 0) continue;
            g.SetForeColor(Ink(values_.aspectLineColors[static_cast<std::size_t>(color)]));
            g.DrawLine(static_cast<double>(xs[j]), static_cast<double>(ys[j]),
                       static_cast<double>(xs[k]), static_cast<double>(ys[k]));
        }
    }
}

// ---------------------------------------------------------------------------------------------

void PaintWheel(QPainter& painter, engine::ChartEngine& engine,
                const engine::SettingsSource& settings, const WheelFrame& frame) {
    QtDrawContext g(painter, frame.width, frame.height);
    WheelDrawing(engine, settings, frame).Paint(g);
}

}  // namespace kelvaronde::clock
