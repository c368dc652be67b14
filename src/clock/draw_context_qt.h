#pragma once
// The drawing context over a QPainter: the clock canvas's paint and pictures (QImage) alike.
// Texts in the symbol font go through the glyph layer; a text size of n points is drawn n
// pixels high on the painter's logical grid (the wheel's sizes are pixels of a 768 face).

#include <QFont>
#include <QRectF>

#include <memory>
#include <string>

#include "clock/draw_context.h"

class QPainter;
class QPaintDevice;

namespace kelvaronde::clock {

class QtDrawContext final : public DrawContext {
public:
    // The painter must be active; width and height are the drawing area in pixels.
    QtDrawContext(QPainter& painter, double width, double height);

    void FillRect(double x, double y, double width, double height) override;
    void DrawOval(double x, double y, double width, double height) override;
    void FillOval(double x, double y, double width, double height) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    std::unique_ptr<DrawContext> Clip(double x, double y, double width, double height) override;
    void DrawString(std::string_view text, double x, double baselineY) override;
    InkBox TextInk(std::string_view text, double x, double baselineY) const override;

    // Where DrawString puts a text's ink on a device of the given resolution (96 dots per inch
    // for none), in root coordinates: its tight bounds at the state's font from (x, baseline
    // y) of the box's corner (of the root for no box), a stand-in symbol shrunk to its box as
    // DrawString shrinks it, and cut to the box.
    static QRectF TextInk(const DrawState& state, std::string_view text, double x, double baselineY,
                          const QRectF* box, const QPaintDevice* device = nullptr);

private:
    // What a context and its clip boxes share: the painter and its device's resolution.
    struct Shared {
        QPainter* painter = nullptr;
        double pointsPerPixel = 0.75;
    };

public:
    // Clip boxes only: the key is a protected type of DrawContext.
    QtDrawContext(BoxKey, std::shared_ptr<Shared> shared, const DrawState& state, double originX,
                  double originY, double width, double height);

private:
    // The font of a family and text size on this painter's device; fonts once made are
    // remembered across paints (a paint draws the same few sizes each time).
    static QFont FontFor(const std::string& family, float size, double pointsPerPixel);

    // One drawing operation's hold on the painter: saved and clipped to this context's box
    // when made, restored when it goes.
    class PaintScope {
    public:
        explicit PaintScope(const QtDrawContext& g);
        ~PaintScope();
        PaintScope(const PaintScope&) = delete;
        PaintScope& operator=(const PaintScope&) = delete;
        QPainter& p;
    };

    std::shared_ptr<Shared> shared_;
};

}  // namespace kelvaronde::clock
