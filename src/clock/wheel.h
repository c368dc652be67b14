#pragma once
// The zodiac wheel drawing of the clock canvas: the single wheel (face, bodies, houses) and
// the double wheel with the natal chart on an outer ring. Each paint draws the face, then the
// bodies (which end with the aspect lines), then the houses, all on one drawing context; each
// method goes on with the drawing state that the one before left.
//
// The drawing reads the settings once, when it is made, and the engine state at every use.
// Its ink contrasts with the face: while the void-of-course disc covers the face, the ink of
// the disc's lightness, whatever the desktop's mode; and every colour drawn on the face or
// the disc (signs, cusps, numbers, bodies, lines) is drawn through ReadableInk, a lighter or
// darker shade where the user's or the built-in colour has too little contrast with what
// lies under it (the settings keep the colours as chosen); a text that reaches past the
// disc's edge is drawn there in the page's ink. It writes two things into the
// engine: the body colours (colour selection and dark-mode adjustment, which persist), and,
// while the natal chart is drawn inside, the present and natal arrays, which it exchanges for
// the length of one method and always exchanges back.

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "clock/draw_context.h"
#include "clock/wheel_support.h"
#include "engine/chart_engine.h"
#include "engine/settings.h"

class QPainter;

namespace kelvaronde::clock {

// The clock window's side of a paint: its content size in pixels (the canvas has the same
// size), the face's foreground and background colours and the desktop's dark-mode state.
struct WheelFrame {
    int width = 768;
    int height = 768;
    Color FC = 0x00000000;  // black on white in light mode
    Color BC = 0x00FFFFFF;
    bool dark = false;

    // The frame of a desktop in dark mode or not: white on black in dark mode.
    static WheelFrame ForMode(int width, int height, bool dark);
};

// The ink of a paint: the frame's own, or, while the void-of-course disc (discColor) covers
// the face, the ink that contrasts with the disc: black with the light-mode colour rules over
// a light disc, white with the dark-mode rules over a dark one. The background stays the
// frame's.
WheelFrame InkFrame(const WheelFrame& frame, bool discShown, Color discColor);

using LinePoints = std::array<std::int64_t, 16>;  // by body number; 0 for hidden bodies

class WheelDrawing {
public:
    WheelDrawing(engine::ChartEngine& engine, const engine::SettingsSource& settings,
                 const WheelFrame& frame);

    // One paint of the clock canvas: the rotation is cusp 1 of the chart drawn inside; then
    // the double wheel when ShowOuter is set, else the single wheel.
    void Paint(DrawContext& g);

    // Single wheel. rot: the longitude (degrees) drawn at 9 o'clock.
    void DrawWheel(DrawContext& g, double rot);
    void DrawPlanets(DrawContext& g, double rot);
    void DrawHouses(DrawContext& g, double rot);

    // Double wheel.
    void DrawDWheel(DrawContext& g, double rot);
    void DrawDPlanets(DrawContext& g, double rot);
    void DrawDHouses(DrawContext& g, double rot);

    // One line per aspect between two shown bodies (WheelFlags 1..15), from the line point
    // (xs, ys) of one body to the other's, in the aspect's colour; glyphs is the present
    // chart's transit-to-transit pair list.
    void DrawLines(DrawContext& g, const engine::PairTexts& glyphs, const LinePoints& xs,
                   const LinePoints& ys);

private:
    // The settings a paint draws with, read when the drawing is made.
    struct PaintSettings {
        PaintSettings(const engine::SettingsSource& s, const WheelFrame& frame);
        bool everyDegree;                       // "DegreeType": a tick at every degree
        bool showVoidOfCourse;                  // "SHowVOC"
        Color voidOfCourseColor;                // "VOCColor"
        SignColors signColors;                  // "SignColorType", "SignColor"
        bool housesShown;                       // "House" names a house system
        std::int64_t cuspNumberType;            // "CuspNumberType"
        std::int64_t planetNumberType;          // "PlanetNumberType"
        Color numberColor;                      // "NumberColor", as the frame shows it
        Color natalNumberColor;                 // "NNumberColor", as the frame shows it
        std::int64_t retroType;                 // "RetroType"
        Color retroColor;                       // "RetroColor"
        double planetSize;                      // "PlanetSize" held to 30..200 percent
        std::array<Color, 10> aspectLineColors; // "Asp1Color" .. "Asp9Color" by number
    };

    struct Ring;
    void DrawRingBody(DrawContext& g, const Ring& ring, int i, double rot, double D, double u,
                      double PS, double cx, double cy, double& markX, double& markY,
                      LinePoints* xs, LinePoints* ys);
    void DrawHouseCusps(DrawContext& g, double rot, bool doubleWheel);

    // ReadableInk(ink, ground), computed once a drawing for each pair.
    Color Readable(Color ink, Color ground) const;
    // A colour as it is drawn on the face: ReadableInk over the ground.
    Color Ink(Color color) const;
    // A colour chosen for the face (by the ink's rules) as it is drawn where the page shows
    // past the void-of-course disc: the page's own foreground in place of the ink's, and
    // ReadableInk over the page.
    Color PageInk(Color color) const;
    // Draws a text into its box in the colour chosen for the face: in Ink(color) over the
    // face; while the disc is shown, the part of its ink that lies past the disc's edge in
    // PageInk(color), so that every part reads on the ground it covers.
    void DrawText(DrawContext& box, std::string_view text, double x, double baselineY, Color color);

    engine::ChartEngine& engine_;
    const engine::SettingsSource& settings_;
    WheelFrame frame_;  // the page: its background, and the outer circle drawn on its edge
    WheelFrame ink_;    // everything drawn on the face (InkFrame)
    Color ground_;      // what lies under that ink: the page, or the disc over it
    OvalClip disc_;     // the void-of-course disc (side None while it is not shown)
    mutable std::map<std::pair<Color, Color>, Color> readable_;  // Readable's answers
    PaintSettings values_;
};

// Paints one frame of the wheel with a QPainter onto its device (a widget or a QImage of the
// frame's size).
void PaintWheel(QPainter& painter, engine::ChartEngine& engine,
                const engine::SettingsSource& settings, const WheelFrame& frame);

}  // namespace kelvaronde::clock
