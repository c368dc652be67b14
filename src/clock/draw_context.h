#pragma once
// The small drawing context that the wheel drawing paints through: a current colour, pen
// width, font name, font unit and text size, and outlines, fills, lines and texts. Every
// text goes into a clip box made by Clip, which starts with the state that its parent holds
// at that moment and is independent of it afterwards. QtDrawContext paints with QPainter;
// RecordingContext keeps a log of what was drawn for the tests.

#include <memory>
#include <string>
#include <string_view>

#include "engine/settings.h"

namespace kelvaronde::clock {

using engine::Color;

// The unit of text sizes. Points: one point is one pixel of the face (72 per inch of the
// logical coordinate grid); Default: the context's own unit, which is the same here.
enum class FontUnit { Default, Points };

class DrawContext {
public:
    virtual ~DrawContext() = default;

    // Size of the drawing area in pixels.
    virtual double Width() const = 0;
    virtual double Height() const = 0;

    // Drawing state. The colour is 0xTTRRGGBB, transparency 0 meaning opaque.
    virtual void SetForeColor(Color color) = 0;
    virtual Color ForeColor() const = 0;
    virtual void SetPenWidth(double width) = 0;
    virtual double PenWidth() const = 0;
    virtual void SetTextFont(std::string_view font) = 0;
    virtual const std::string& TextFont() const = 0;
    virtual void SetFontUnit(FontUnit unit) = 0;
    virtual FontUnit Unit() const = 0;
    virtual void SetTextSize(float size) = 0;
    virtual float TextSize() const = 0;

    // Shapes, in pixels; an oval is the ellipse inscribed in the box (x, y, width, height).
    virtual void FillRect(double x, double y, double width, double height) = 0;
    virtual void DrawOval(double x, double y, double width, double height) = 0;
    virtual void FillOval(double x, double y, double width, double height) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;

    // A context for the box (x, y, width, height) of this one: its origin is the box's
    // top-left corner, it draws only inside the box, and it starts with this context's
    // colour, pen, font, font unit and text size.
    virtual std::unique_ptr<DrawContext> Clip(double x, double y, double width, double height) = 0;

    // Draws a text (UTF-8, symbol-font letters when the font is the symbol font) with its
    // origin at x and its baseline at y; no wrapping, not condensed.
    virtual void DrawString(std::string_view text, double x, double baselineY) = 0;
};

// The state every context carries; implementations share it.
struct DrawState {
    Color foreColor = 0x00000000;
    double penWidth = 1;
    std::string textFont = "System";
    FontUnit unit = FontUnit::Default;
    float textSize = 12.0F;
};

}  // namespace kelvaronde::clock
