#include "clock/clock_canvas.h"

#include <QPainter>

namespace kelvaronde::clock {

gClock::gClock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gClock1"));
    // Tab moves the focus on; the face itself takes the focus by click or Tab.
    setFocusPolicy(Qt::StrongFocus);
}

void gClock::paintEvent(QPaintEvent* /*event*/) {
    // The whole face is drawn on every paint, whatever area was asked for.
    QPainter painter(this);
    emit Paint(this, painter);
}

void gClock::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}

}  // namespace kelvaronde::clock
