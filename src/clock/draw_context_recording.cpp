#include "clock/draw_context_recording.h"

namespace kelvaronde::clock {

RecordingContext::RecordingContext(double width, double height)
    : log_(std::make_shared<Log>()), width_(width), height_(height) {}

RecordingContext::RecordingContext(BoxKey, std::shared_ptr<Log> log, const DrawState& state,
                                   double originX, double originY, double width, double height)
    : log_(std::move(log)), state_(state), isBox_(true), originX_(originX), originY_(originY),
      width_(width), height_(height) {}

void RecordingContext::Record(DrawOp::Kind kind, double a, double b, double c, double d,
                              std::string text) {
    DrawOp op;
    op.kind = kind;
    op.a = a;
    op.b = b;
    op.c = c;
    op.d = d;
    op.text = std::move(text);
    op.state = state_;
    op.inBox = isBox_;
    if (isBox_) {
        op.boxX = originX_;
        op.boxY = originY_;
        op.boxWidth = width_;
        op.boxHeight = height_;
    }
    if (log_->hook) log_->hook(op);
    log_->ops.push_back(std::move(op));
}

void RecordingContext::FillRect(double x, double y, double width, double height) {
    Record(DrawOp::Kind::FillRect, originX_ + x, originY_ + y, width, height);
}

void RecordingContext::DrawOval(double x, double y, double width, double height) {
    Record(DrawOp::Kind::DrawOval, originX_ + x, originY_ + y, width, height);
}

void RecordingContext::FillOval(double x, double y, double width, double height) {
    Record(DrawOp::Kind::FillOval, originX_ + x, originY_ + y, width, height);
}

void RecordingContext::DrawLine(double x1, double y1, double x2, double y2) {
    Record(DrawOp::Kind::DrawLine, originX_ + x1, originY_ + y1, originX_ + x2, originY_ + y2);
}

std::unique_ptr<DrawContext> RecordingContext::Clip(double x, double y, double width,
                                                    double height) {
    Record(DrawOp::Kind::Clip, originX_ + x, originY_ + y, width, height);
    return std::make_unique<RecordingContext>(BoxKey{}, log_, state_, originX_ + x, originY_ + y,
                                              width, height);
}

void RecordingContext::DrawString(std::string_view text, double x, double baselineY) {
    Record(DrawOp::Kind::DrawString, x, baselineY, 0, 0, std::string(text));
}

}  // namespace kelvaronde::clock
