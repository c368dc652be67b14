#pragma once
// The small drawing context that the wheel drawing paints through: a current colour, pen
// width, font name, font unit, text size and side of an oval to draw on, and outlines, fills, lines and texts. Every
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

// Drawing held to the inside or the outside of an oval (the ellipse inscribed in the box x, y,
// width, height of the root context's pixels), or not held at all.
struct OvalClip {
    enum class Side { None, Inside, Outside };
    Side side = Side::None;
    double x = 0, y = 0, width = 0, height = 0;
};

// The state every context carries: a clip box starts with a copy of its parent's.
struct DrawState {
    Color foreColor = 0x00000000;
    double penWidth = 1;
    std::string textFont = "System";
    FontUnit unit = FontUnit::Default;
    float textSize = 12.0F;
    OvalClip oval;
};

// A rectangle in pixels of the root context; empty when width or height is not above 0.
struct InkBox {
    double x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return !(width > 0 && height > 0); }
    bool Intersects(double left, double top, double w, double h) const {
        return !Empty() && w > 0 && h > 0 && x < left + w && left < x + width && y < top + h &&
               top < y + height;
    }
};

class DrawContext {
public:
    virtual ~DrawContext() = default;

    // Size of the drawing area in pixels.
    double Width() const { return width_; }
    double Height() const { return height_; }

    // Drawing state. The colour is 0xTTRRGGBB, transparency 0 meaning opaque.
    void SetForeColor(Color color) { state_.foreColor = color; }
    Color ForeColor() const { return state_.foreColor; }
    void SetPenWidth(double width) { state_.penWidth = width; }
    double PenWidth() const { return state_.penWidth; }
    void SetTextFont(std::string_view font) { state_.textFont = std::string(font); }
    const std::string& TextFont() const { return state_.textFont; }
    void SetFontUnit(FontUnit unit) { state_.unit = unit; }
    FontUnit Unit() const { return state_.unit; }
    void SetTextSize(float size) { state_.textSize = size; }
    float TextSize() const { return state_.textSize; }
    // Everything drawn from here on shows only on that side of the oval (within the box).
    void SetOvalClip(const OvalClip& clip) { state_.oval = clip; }
    const OvalClip& Oval() const { return state_.oval; }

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

    // Where DrawString(text, x, baselineY) would put ink with the present state, in root
    // coordinates and within this context's box; empty where nothing would show or the
    // context cannot tell.
    virtual InkBox TextInk(std::string_view text, double x, double baselineY) const = 0;

protected:
    // The key of the clip-box constructors: only a context can make one.
    struct BoxKey {
        explicit BoxKey() = default;
    };

    // The whole drawing area, width by height pixels, with the initial state.
    DrawContext(double width, double height) : width_(width), height_(height) {}
    // A clip box of width by height pixels at (originX, originY) of the root context's
    // coordinates, starting with the given state.
    DrawContext(const DrawState& state, double originX, double originY, double width, double height)
        : state_(state), isBox_(true), originX_(originX), originY_(originY), width_(width),
          height_(height) {}

    const DrawState& State() const { return state_; }
    bool IsBox() const { return isBox_; }
    // Where this context's origin lies in the root context's coordinates (0, 0 for the root).
    double OriginX() const { return originX_; }
    double OriginY() const { return originY_; }

private:
    DrawState state_;
    bool isBox_ = false;
    double originX_ = 0, originY_ = 0;
    double width_, height_;
};

}  // namespace kelvaronde::clock
