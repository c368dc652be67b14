#include "platform/text_fit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvaronde::platform {
namespace {

constexpr const char* kKeepBoxProperty = "kelvarondeKeepTextBox";
constexpr const char* kWidestLineProperty = "kelvarondeWidestLine";
// The gap kept between two neighbours: the design's, but never more than this once one of
// them has grown into it.
constexpr int kMostGapKept = 3;
// The margin kept between a control and the window's edge when the control has grown into
// the design's margin, at most.
constexpr int kMostEdgeKept = 8;
// The room a window frame's icon and its three buttons take beside the title, with the
// frame's own margins: four squares of about 24 pixels.
constexpr int kTitleBarButtonsRoom = 100;
// A line edit's own text margins inside an editable combo box (left and right together).
constexpr int kLineEditMargins = 4;

// Width of a text on one line: its advance, or its ink where that reaches further.
int TextWidth(const QFontMetrics& fm, const QString& text) {
    return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).width());
}

QSize LabelNeeds(const QLabel* label) {
    if (label->text().isEmpty()) return {};
    const QFontMetrics fm(label->font());
    const QMargins m = label->contentsMargins();
    const int margin = 2 * label->margin();
    return {TextWidth(fm, label->text()) + margin + m.left() + m.right(),
            fm.height() + margin + m.top() + m.bottom()};
}

QSize ButtonNeeds(const QPushButton* button) {
    if (button->text().isEmpty()) return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    const QStyle* style = button->style();
    int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    if (button->autoDefault()) frame += style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    const QFontMetrics fm(button->font());
    // The caption with the style's button margin beside it, and a pixel above and below.
    return {TextWidth(fm, button->text()) + margin + 2 * frame, fm.height() + 2 * frame + 2};
}

QSize ComboNeeds(const QComboBox* combo) {
    const QFontMetrics fm(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, TextWidth(fm, combo->itemText(i)));
    if (combo->isEditable()) widest = std::max(widest, TextWidth(fm, combo->currentText()));
    if (widest == 0) return {};
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.rect = combo->rect();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // What the frame and the arrow take, at the present size.
    const int aroundX = combo->width() - field.width();
    const int aroundY = combo->height() - field.height();
    const int inner = combo->isEditable() ? kLineEditMargins : 2;
    return {widest + inner + aroundX, fm.height() + aroundY};
}

QSize TextAreaNeeds(const QPlainTextEdit* area) {
    const QString line = area->property(kWidestLineProperty).toString();
    if (line.isEmpty()) return {};
    const QFontMetrics fm(area->font());
    // The document's margin on both sides, the text cursor's width at the line's end, the
    // frame, and the vertical scroll bar unless it is never shown.
    const int margins = 2 * static_cast<int>(std::ceil(area->document()->documentMargin()));
    const int cursor = std::max(1, area->cursorWidth());
    const int frame = 2 * area->frameWidth();
    const int bar = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                        ? 0
                        : area->verticalScrollBar()->sizeHint().width();
    return {TextWidth(fm, line) + margins + cursor + frame + bar,
            fm.height() + margins + frame};
}

struct Control {
    QWidget* widget;
    QRect design;  // the box before fitting
    QRect now;     // the box being fitted
};

int EndX(const QRect& r) { return r.x() + r.width(); }
int EndY(const QRect& r) { return r.y() + r.height(); }
bool RowsOverlap(const QRect& a, const QRect& b) { return a.y() < EndY(b) && b.y() < EndY(a); }
bool ColumnsOverlap(const QRect& a, const QRect& b) { return a.x() < EndX(b) && b.x() < EndX(a); }

// Grows one control's box to the room its text needs.
QRect Grown(const QWidget* widget, const QRect& box) {
    if (KeepsTextBox(widget)) return box;
    const QSize needed = TextBoxNeeded(widget);
    if (!needed.isValid()) return box;
    QRect r = box;
    const int extraW = std::max(0, needed.width() - box.width());
    const int extraH = std::max(0, needed.height() - box.height());
    r.setWidth(box.width() + extraW);
    r.setHeight(box.height() + extraH);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
        if (h & Qt::AlignHCenter) r.moveLeft(box.x() - extraW / 2);
        else if (h & Qt::AlignRight) r.moveLeft(box.x() - extraW);
    }
    if (r.x() < 0) r.moveLeft(0);
    return r;
}

// Moves controls clear of the neighbours that grew into them; true when one moved.
bool MoveClear(std::vector<Control>& controls) {
    bool moved = false;
    for (Control& a : controls) {
        for (Control& b : controls) {
            if (&a == &b || a.design.intersects(b.design)) continue;
            if (RowsOverlap(a.design, b.design) && b.design.x() >= EndX(a.design)) {
                // b stands right of a.
                const int keep = std::min(b.design.x() - EndX(a.design), kMostGapKept);
                const int shortfall = EndX(a.now) + keep - b.now.x();
                if (shortfall > 0 && RowsOverlap(a.now, b.now)) {
                    b.now.translate(shortfall, 0);
                    moved = true;
                }
            } else if (b.design.y() >= EndY(a.design)) {
                // b stands below a.
                const int keep = std::min(b.design.y() - EndY(a.design), kMostGapKept);
                const int shortfall = EndY(a.now) + keep - b.now.y();
                if (shortfall > 0 && ColumnsOverlap(a.now, b.now)) {
                    b.now.translate(0, shortfall);
                    moved = true;
                }
            }
        }
    }
    return moved;
}

// Controls that stood level in the design (the same top) move down together, by the most
// any of them was moved; true when one moved.
bool KeepRowsLevel(std::vector<Control>& controls) {
    bool moved = false;
    for (const Control& a : controls) {
        for (Control& b : controls) {
            if (b.design.y() != a.design.y()) continue;
            const int down = (a.now.y() - a.design.y()) - (b.now.y() - b.design.y());
            if (down > 0) {
                b.now.translate(0, down);
                moved = true;
            }
        }
    }
    return moved;
}

}  // namespace

int TitleWidthNeeded(const QWidget* window) {
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return TextWidth(fm, window->windowTitle()) + 2 * fm.height() + kTitleBarButtonsRoom;
}

void FitTitle(QWidget* window) {
    const int extra = TitleWidthNeeded(window) - window->width();
    if (extra <= 0) return;
    for (QObject* child : window->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control != nullptr && !control->isWindow()) control->move(control->x() + extra / 2, control->y());
    }
    window->setFixedSize(window->width() + extra, window->height());
}

QSize TextBoxNeeded(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return LabelNeeds(label);
    if (const auto* button = qobject_cast<const QPushButton*>(control)) return ButtonNeeds(button);
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) return ComboNeeds(combo);
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(control)) return TextAreaNeeds(area);
    return {};
}

void SetWidestLine(QWidget* textArea, const QString& line) {
    int end = static_cast<int>(line.size());
    while (end > 0 && line.at(end - 1).isSpace()) --end;
    textArea->setProperty(kWidestLineProperty, line.left(end));
}

void GrowToText(QWidget* control) { control->setGeometry(Grown(control, control->geometry())); }

void KeepTextBox(QWidget* control) { control->setProperty(kKeepBoxProperty, true); }

bool KeepsTextBox(const QWidget* control) { return control->property(kKeepBoxProperty).toBool(); }

void FitTextBoxes(QWidget* window) {
    std::vector<Control> controls;
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || widget->isHidden()) continue;
        controls.push_back({widget, widget->geometry(), Grown(widget, widget->geometry())});
    }
    // Each pass moves controls only right or down, so a few passes settle any design.
    for (std::size_t pass = 0; pass <= 2 * controls.size(); ++pass) {
        const bool cleared = MoveClear(controls);
        const bool levelled = KeepRowsLevel(controls);
        if (!cleared && !levelled) break;
    }

    const QSize designSize = window->size();
    int width = designSize.width();
    int height = designSize.height();
    for (const Control& c : controls) {
        if (c.now == c.design) continue;
        const int marginX = std::clamp(designSize.width() - EndX(c.design), 0, kMostEdgeKept);
        const int marginY = std::clamp(designSize.height() - EndY(c.design), 0, kMostEdgeKept);
        width = std::max(width, EndX(c.now) + marginX);
        height = std::max(height, EndY(c.now) + marginY);
        c.widget->setGeometry(c.now);
    }
    if (width == designSize.width() && height == designSize.height()) return;
    const bool fixed = window->minimumSize() == window->maximumSize();
    if (fixed) {
        window->setFixedSize(width, height);
    } else {
        window->setMinimumSize(window->minimumSize().expandedTo(QSize(width, height)));
        window->resize(width, height);
    }
}

}  // namespace kelvaronde::platform
