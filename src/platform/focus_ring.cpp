/*
 * Draws a keyboard focus ring around item views. ShowFocusRing attaches one FocusRing child per
 * view, which is found again by its object name. The ring filters the view's events to follow its
 * size, focus and palette, and repaints. paintEvent takes its colour from FocusRingColor, which
 * ranks candidate colours by ContrastRatio built on RelativeLuminance.
 */
#include "platform/focus_ring.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kelvaronde::platform {
namespace {

// Lies over the whole view, above its viewport and scroll bars; paints the ring while the
// view has the focus.
class FocusRing final : public QWidget {
public:
    explicit FocusRing(QAbstractScrollArea* view) : QWidget(view), mView(view) {
        setObjectName(QStringLiteral("focusRing"));
        // Clicks pass through to the view beneath, and no background is painted, so only the
        // ring's stroke covers the view.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(view->rect());
        view->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mView) {
            switch (event->type()) {
            case QEvent::Resize:
                // A child does not follow its parent's size by itself, so each resize copies the
                // view's rect; raise keeps the ring above children added since.
                setGeometry(mView->rect());
                raise();
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::PaletteChange:
            case QEvent::ApplicationPaletteChange:
                raise();
                update();
                break;
            default:
                break;
            }
        }
        // The event is never consumed, so the view still handles it.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        // The ring draws only while the view has the focus; this child never takes the focus
        // itself.
        if (!mView->hasFocus()) return;
        QPainter p(this);
        const qreal half = kFocusRingWidth / 2.0;
        QPen pen(FocusRingColor(mView->palette()), kFocusRingWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half the width keeps the whole 2-pixel
        // stroke inside the widget's edge.
        p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }

private:
    QAbstractScrollArea* mView;
};

}  // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    auto linear = [](float c) {
        const double v = c;
        // Values at or below 0.04045 take the straight segment; 0.5 linearises to about 0.214.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Black against white gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FocusRingColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // Each colour is rated by its weaker contrast with the two grounds, since the ring must stand
    // out from both.
    auto weaker = [&](const QColor& c) { return std::min(ContrastRatio(c, window), ContrastRatio(c, base)); };
    QColor best;
    double bestContrast = -1;
    for (const QColor& c : {palette.color(QPalette::Active, QPalette::Highlight),
                            palette.color(QPalette::Active, QPalette::WindowText),
                            palette.color(QPalette::Active, QPalette::Text), QColor(Qt::black),
                            QColor(Qt::white)}) {
        const double contrast = weaker(c);
        // The first candidate that reaches the threshold wins, so the list order sets the
        // preference.
        if (contrast >= kFocusRingContrast) return c;
        if (contrast > bestContrast) {
            bestContrast = contrast;
            best = c;
        }
    }
    // With bestContrast starting at -1 the first candidate is always taken, so best is a real
    // colour here.
    return best;
}

void ShowFocusRing(QAbstractScrollArea* view) {
    // The name check keeps a second call from stacking a second ring. The ring is parented to the
    // view, which owns it.
    if (view == nullptr || view->findChild<QWidget*>(QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly) != nullptr) return;
    new FocusRing(view);
}

}  // namespace kelvaronde::platform
