#pragma once
// The clock face: a plain canvas whose paints and resizes are handled by its window. It adds
// nothing of its own but a class by which the window's paint handler knows its sender.

#include <QWidget>

class QPainter;

namespace kelvaronde::clock {

class gClock final : public QWidget {
    Q_OBJECT
public:
    explicit gClock(QWidget* parent);

signals:
    // Raised on every paint with a painter on this canvas; handled at once (direct connection).
    void Paint(kelvaronde::clock::gClock* sender, QPainter& g);
    // Raised when the canvas has taken a new size.
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace kelvaronde::clock
