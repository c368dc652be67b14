#pragma once
// A drawing context that draws nothing and records every operation with the state it was
// made in. Clip boxes write into the log of the context that made them, with their box given
// in the root context's coordinates. Tests read the log; a hook may throw to simulate a
// failure of the drawing layer at a chosen operation.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clock/draw_context.h"

namespace kelvaronde::clock {

struct DrawOp {
    enum class Kind { FillRect, DrawOval, FillOval, DrawLine, Clip, DrawString };
    Kind kind = Kind::FillRect;
    // FillRect, DrawOval, FillOval, Clip: x, y, width, height (root coordinates).
    // DrawLine: x1, y1, x2, y2. DrawString: x, baseline y inside its box, 0, 0.
    double a = 0, b = 0, c = 0, d = 0;
    std::string text;  // DrawString only
    DrawState state;   // the state of the drawing context at the operation
    // The box of the clip context the operation was made on (root coordinates), when any.
    bool inBox = false;
    double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
};

class RecordingContext final : public DrawContext {
public:
    using Hook = std::function<void(const DrawOp&)>;

    RecordingContext(double width, double height);

    const std::vector<DrawOp>& Ops() const { return log_->ops; }
    void ClearOps() { log_->ops.clear(); }
    // Called before each operation is logged (clip boxes included); it may throw.
    void SetHook(Hook hook) { log_->hook = std::move(hook); }

    void FillRect(double x, double y, double width, double height) override;
    void DrawOval(double x, double y, double width, double height) override;
    void FillOval(double x, double y, double width, double height) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    std::unique_ptr<DrawContext> Clip(double x, double y, double width, double height) override;
    void DrawString(std::string_view text, double x, double baselineY) override;
    InkBox TextInk(std::string_view text, double x, double baselineY) const override;

private:
    struct Log {
        std::vector<DrawOp> ops;
        Hook hook;
    };

public:
    // Clip boxes only: the key is a protected type of DrawContext.
    RecordingContext(BoxKey, std::shared_ptr<Log> log, const DrawState& state, double originX,
                     double originY, double width, double height);

private:
    void Record(DrawOp::Kind kind, double a, double b, double c, double d, std::string text = {});

    std::shared_ptr<Log> log_;
};

}  // namespace kelvaronde::clock
