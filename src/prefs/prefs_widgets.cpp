// Small widgets of the preferences window.

#include "prefs/prefs_widgets.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace kelvaronde::prefs {

namespace {
constexpr int kCorner = 16;
constexpr int kBusySteps = 8;
constexpr int kBusyPeriodMs = 100;
// Space above the frame line that the caption takes, and the caption's inset from the left.
constexpr int kCaptionInset = 8;
}  // namespace

// ---------------------------------------------------------------------------------------------

ShareColumnsList::ShareColumnsList(std::vector<int> percents, QWidget* parent)
    : QTableWidget(0, static_cast<int>(percents.size()), parent), mPercents(std::move(percents)) {
    // Fixed sections keep the user from dragging column edges, so only FitColumns sets the widths;
    // the last section is not stretched because FitColumns already gives it the remainder.
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A floor of one pixel, so that on a narrow list the header's minimum section size does not
    // get in the way of the per-cent shares.
    horizontalHeader()->setMinimumSectionSize(1);
}

// Works from maximumViewportSize and sums the row heights to decide for itself whether an
// as-needed vertical bar takes room, so the result does not depend on whether the bar happens to
// be showing when this is called.
int ShareColumnsList::SharedWidth() const {
    const QSize inside = maximumViewportSize();
    int width = inside.width();
    int rowsHeight = 0;
    for (int row = 0; row < rowCount(); ++row) rowsHeight += rowHeight(row);
    // Example: an inside of 300 by 200 with ten rows of 24 pixels sums to 240, which is more than
    // 200, so with a scroll bar extent of 16 the shared width is 284.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
        (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && rowsHeight > inside.height())) {
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
    // A list narrower than the scroll bar yields 0, not a negative width.
    return std::max(width, 0);
}

// An empty percents list sets no column.
void ShareColumnsList::FitColumns() {
    const int width = SharedWidth();
    int used = 0;
    for (std::size_t c = 0; c < mPercents.size(); ++c) {
        const bool last = c + 1 == mPercents.size();
        // Each column but the last gets the rounded-down share; the last takes what is left, so
        // the widths add up to the shared width exactly. Example: width 301 with percents {33, 33,
        // 34} gives 99, 99 and 301 - 198 = 103.
        const int column = last ? width - used : width * mPercents[c] / 100;
        // When the earlier shares add up to more than 100, the remainder is negative and is set as
        // 0. used still adds the value before it is clamped.
        setColumnWidth(static_cast<int>(c), std::max(column, 0));
        used += column;
    }
}

// The base handling runs first, then the columns are refitted to the new size on every resize.
void ShareColumnsList::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    FitColumns();
}

// ---------------------------------------------------------------------------------------------

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
    // Takes no focus unless its owner sets another policy; mousePressEvent checks that policy
    // before taking focus.
    setFocusPolicy(Qt::NoFocus);
    // Not opaque: the rounded corners leave the parent's background showing, so what lies beneath
    // must be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ColorSwatch::SetFillColor(const QColor& color) {
    // An equal colour causes no repaint.
    if (color == mFill) return;
    mFill = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The corner radius is half of the 16-unit corner size, limited by the box.
    const qreal radius = std::min<qreal>(kCorner / 2.0, std::min(box.width(), box.height()) / 2.0);
    // The border contrasts with the window so that a swatch of the window's own colour shows.
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    // Built from red, green and blue only, so the fill is opaque whatever alpha mFill holds.
    p.setBrush(QColor(mFill.red(), mFill.green(), mFill.blue()));
    p.drawRoundedRect(box, radius, radius);
    // A focus ring inside the border, drawn only when the owner has let the swatch take focus.
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    }
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The press position is reported in the swatch's own coordinates. Left presses are
        // consumed here; every other button goes to QWidget's default handling.
        if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
        const QPoint at = event->position().toPoint();
        emit MouseDown(at.x(), at.y());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool ColorSwatch::IsSwatchKey(const QKeyEvent& event) {
    // Space and the keys that type a character; not a shortcut (Ctrl, Alt or Meta held), not
    // a modifier alone, not Escape, Return, Tab or another key that types a control character.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    // Keys with no text, such as arrows, function keys or a modifier alone, are refused here.
    const QString text = event.text();
    if (text.isEmpty()) return false;
    // Control characters fail isPrint, and Space passes. Example: Shift+A types "A" and is the
    // swatch's own; Ctrl+A is refused by the modifier test before its text is looked at.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

void ColorSwatch::keyPressEvent(QKeyEvent* event) {
    if (IsSwatchKey(*event)) {
        // The typed text goes with the signal, for example a single space for the Space key.
        emit KeyDown(event->text());
        event->accept();
        return;
    }
    // Every other key goes on to the window: Escape cancels, Return confirms.
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), mTimer(new QTimer(this)) {
    setFocusPolicy(Qt::NoFocus);
    mTimer->setInterval(kBusyPeriodMs);
    // The timer is a child of the indicator and dies with it. Each tick moves the bright dot one
    // place and repaints: from step 7 the next tick gives (7 + 1) % 8 = 0, so mStep stays in 0..7.
    connect(mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kBusySteps;
        update();
    });
}

void BusyIndicator::showEvent(QShowEvent* event) {
    // The timer runs only while the indicator is shown, so a hidden indicator gets no ticks and
    // its step stays where it was.
    mTimer->start();
    QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    mTimer->stop();
    QWidget::hideEvent(event);
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal side = std::min(width(), height());
    // The dot radius is an eighth of the shorter side, and at least 1.5. The ring radius keeps
    // whole dots inside: a 32 by 24 widget gives side 24, dot 3 and ring radius 9, so the outer
    // edge of a dot reaches 12, which is half the side.
    const qreal dot = std::max<qreal>(1.5, side / 8.0);
    const qreal radius = side / 2.0 - dot;
    const QColor ink = palette().color(QPalette::WindowText);
    for (int k = 0; k < kBusySteps; ++k) {
        const double angle = 2.0 * M_PI * k / kBusySteps;
        // Angle 0 puts the dot at the top. Since y grows downward, sin for x and minus cos for y
        // place the dots clockwise on the screen.
        const QPointF at(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle));
        QColor c = ink;
        // The dots fade behind the leading one.
        const int behind = (mStep - k + kBusySteps) % kBusySteps;
        // behind is 0 for the leading dot; adding kBusySteps keeps the modulo from going negative.
        // Alpha runs from 1.0 down to 0.2 for a dot seven places behind: with mStep 2, dot 3 is (2
        // - 3 + 8) % 8 = 7 behind and gets 0.2.
        c.setAlphaF(1.0 - 0.8 * behind / (kBusySteps - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(at, dot, dot);
    }
}

// ---------------------------------------------------------------------------------------------

GroupFrame::GroupFrame(const QString& caption, QWidget* parent) : QWidget(parent), mCaption(caption) {
    setFocusPolicy(Qt::NoFocus);
    // Presses and hovers go straight to whatever lies under the frame, whether a page control or
    // the page itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The frame never sees the pointer: a tip event comes to the parent, straight or passed
    // up from a control there that has no tip of its own.
    if (parent != nullptr) parent->installEventFilter(this);
}

bool GroupFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only tip events on the parent count, and only when a tip is set and the frame is visible.
    // help->pos() is in the parent's coordinates, as geometry() is, so the test needs no mapping.
    if (event->type() == QEvent::ToolTip && watched == parentWidget() && !toolTip().isEmpty() && isVisible()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (geometry().contains(help->pos())) {
            // Passing geometry() as the area makes Qt hide the tip once the pointer leaves the
            // frame. Returning true keeps the parent from handling the event itself.
            QToolTip::showText(help->globalPos(), ShownTip(), parentWidget(), geometry());
            return true;
        }
    }
    // Every other event, and a tip event outside the frame, goes on unchanged.
    return QWidget::eventFilter(watched, event);
}

QString GroupFrame::ShownTip() const {
    QString plain = toolTip();
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Windows line ends become single newlines first, so each gives one break; trimmed drops blank
    // lines at both ends. WhiteSpaceNormal lets the text wrap inside the tip.
    return Qt::convertFromPlainText(plain.trimmed(), Qt::WhiteSpaceNormal);
}

QRect GroupFrame::CaptionRect() const {
    const QFontMetrics fm(font());
    // The text's advance plus 4 pixels: paintEvent indents the text by 2, and the box's top is 0,
    // so its middle lies at LineTop.
    return QRect(kCaptionInset, 0, fm.horizontalAdvance(mCaption) + 4, fm.height());
}

// Half the font height, the vertical middle of CaptionRect. Example: a font 14 pixels high gives
// 7.
int GroupFrame::LineTop() const { return QFontMetrics(font()).height() / 2; }

// Boxes are only ever added. The call does not repaint, so a new gap shows at the next paint.
void GroupFrame::KeepClearOf(const QRect& labelBox) { mLabelBoxes.push_back(labelBox); }

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect caption = CaptionRect();
    // The frame line runs through the middle of the caption, with a gap behind the caption and
    // behind every label that stands on it.
    const int lineTop = LineTop();
    // Half-pixel insets put the one-pixel antialiased line on pixel centres. The top edge is moved
    // down to LineTop so that the line passes through the caption's middle.
    const QRectF frame = QRectF(rect()).adjusted(0.5, lineTop + 0.5, -0.5, -0.5);
    // The clip is saved and restored so that the caption text drawn afterwards is not clipped.
    p.save();
    QRegion clip(rect());
    // A caption of only spaces gets no gap. The gap reaches 2 pixels past the caption box on each
    // side.
    if (!mCaption.trimmed().isEmpty()) clip -= QRegion(caption.adjusted(-2, 0, 2, 0));
    for (const QRect& box : mLabelBoxes) {
        // A box counts as standing on the line when it spans LineTop, give or take one pixel. With
        // LineTop 7, a box from y 6 to 20 qualifies, while one starting at y 9 does not.
        if (box.top() <= lineTop + 1 && box.bottom() >= lineTop) {
            // Only a strip from the top down to just below the line is cut, 2 pixels wider than
            // the label on each side, so the frame's sides still draw next to a tall label.
            clip -= QRegion(box.left() - 2, 0, box.width() + 4, lineTop + 2);
        }
    }
    p.setClipRegion(clip);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 3, 3);
    p.restore();
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, mCaption);
}

// ---------------------------------------------------------------------------------------------

TabPaneFrame::TabPaneFrame(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Presses reach the page's controls through the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TabPaneFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Drawn as the style's tab widget pane with the tabs on top, with the style's default frame
    // width as its line width.
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

}  // namespace kelvaronde::prefs
