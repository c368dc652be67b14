/*
 * Turns every drawing call into a DrawOp in one log shared by a root context and all the clip
 * boxes made from it, so a test reads the whole paint in call order. Shapes and clips are logged
 * in root coordinates, the context's origin added; texts keep their box-local position, with the
 * box given beside them. The hook sees each op before it is appended, so a throwing hook stops the
 * paint at that op and leaves it out of the log. Text ink is measured by the Qt context's static
 * TextInk, so layout code can run without a painter.
 */
#include "clock/draw_context_recording.h"

#include <QGuiApplication>
#include <QRectF>

#include "clock/draw_context_qt.h"

namespace kelvaronde::clock {

RecordingContext::RecordingContext(double width, double height)
    : DrawContext(width, height), log_(std::make_shared<Log>()) {}

// The box keeps the parent's log pointer, so its ops land in the same vector as the root's.
RecordingContext::RecordingContext(BoxKey, std::shared_ptr<Log> log, const DrawState& state,
                                   double originX, double originY, double width, double height)
    : DrawContext(state, originX, originY, width, height), log_(std::move(log)) {}

void RecordingContext::Record(DrawOp::Kind kind, double a, double b, double c, double d,
                              std::string text) {
    DrawOp op;
    op.kind = kind;
    op.a = a;
    op.b = b;
    op.c = c;
    op.d = d;
    op.text = std::move(text);
    op.state = State();
    op.inBox = IsBox();
    // Outside a box the box fields stay 0 and inBox false.
    if (IsBox()) {
        op.boxX = OriginX();
        op.boxY = OriginY();
        op.boxWidth = Width();
        op.boxHeight = Height();
    }
    // If the hook throws, push_back never runs.
    if (log_->hook) log_->hook(op);
    log_->ops.push_back(std::move(op));
}

void RecordingContext::FillRect(double x, double y, double width, double height) {
    // A box at origin (100, 50) calling FillRect(2, 3, 10, 10) logs a = 102, b = 53, c = 10, d =
    // 10.
    Record(DrawOp::Kind::FillRect, OriginX() + x, OriginY() + y, width, height);
}

void RecordingContext::DrawOval(double x, double y, double width, double height) {
    Record(DrawOp::Kind::DrawOval, OriginX() + x, OriginY() + y, width, height);
}

void RecordingContext::FillOval(double x, double y, double width, double height) {
    Record(DrawOp::Kind::FillOval, OriginX() + x, OriginY() + y, width, height);
}

void RecordingContext::DrawLine(double x1, double y1, double x2, double y2) {
    Record(DrawOp::Kind::DrawLine, OriginX() + x1, OriginY() + y1, OriginX() + x2, OriginY() + y2);
}

std::unique_ptr<DrawContext> RecordingContext::Clip(double x, double y, double width,
                                                    double height) {
    // Logged before the child is made: a hook throwing here means no box is returned.
    Record(DrawOp::Kind::Clip, OriginX() + x, OriginY() + y, width, height);
    // The child's origin already includes this context's origin, so boxes nested in boxes add up
    // their offsets.
    return std::make_unique<RecordingContext>(BoxKey{}, log_, State(), OriginX() + x, OriginY() + y,
                                              width, height);
}

InkBox RecordingContext::TextInk(std::string_view text, double x, double baselineY) const {
    // Measured as the Qt context measures on a 96 dots-per-inch device; fonts need the
    // application object.
    if (QGuiApplication::instance() == nullptr) return {};
    // A box of no area gives an empty ink box, as the Qt context does.
    if (IsBox() && !(Width() > 0 && Height() > 0)) return {};
    const QRectF box(OriginX(), OriginY(), Width(), Height());
    // No device is passed, so the measure uses 96 dots per inch.
    const QRectF ink = QtDrawContext::TextInk(State(), text, x, baselineY, IsBox() ? &box : nullptr);
    return {ink.x(), ink.y(), ink.width(), ink.height()};
}

void RecordingContext::DrawString(std::string_view text, double x, double baselineY) {
    // Only x and the baseline are logged; the origin is not added.
    Record(DrawOp::Kind::DrawString, x, baselineY, 0, 0, std::string(text));
}

}  // namespace kelvaronde::clock
