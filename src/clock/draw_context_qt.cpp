#include "clock/draw_context_qt.h"

#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "app/qt_color.h"
#include "platform/glyphs.h"

namespace kelvaronde::clock {
namespace {

using app::ToQColor;
using platform::kHamburgSymbolsFamily;

// The tight bounds of a text drawn at the origin (baseline y = 0), remembered per font and
// text: the wheel draws the same few hundred texts at the same sizes paint after paint.
QRectF TightBounds(const QFont& font, const QString& text, QPaintDevice* device) {
    static QHash<QString, QRectF> cache;
    const int dpi = device != nullptr ? device->logicalDpiY() : 0;
    const QString key = font.key() + QChar(0x1F) + QString::number(dpi) + QChar(0x1F) + text;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    if (cache.size() > 4096) cache.clear();  // sizes change with the window
    const QRectF bounds = (device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font))
                              .tightBoundingRect(text);
    cache.insert(key, bounds);
    return bounds;
}

// The symbol font's stand-in draws its symbols wider and taller than the letters the wheel's
// boxes were laid out for; shrinks such a text, about its origin, until it fits the box of
// width w and height h when drawn at (x, baseline y). Returns the scale, at most 1.
double FitScale(const QRectF& bounds, double x, double y, double w, double h) {
    double scale = 1;
    if (bounds.right() > 0 && x + bounds.right() > w) scale = std::min(scale, (w - x) / bounds.right());
    if (bounds.top() < 0 && y + bounds.top() < 0) scale = std::min(scale, y / -bounds.top());
    if (bounds.bottom() > 0 && y + bounds.bottom() > h) scale = std::min(scale, (h - y) / bounds.bottom());
    return std::max(scale, 0.0);
}

QPen PenOf(Color color, double width) {
    return QPen(QBrush(ToQColor(color)), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QString ShownText(const DrawState& state, std::string_view text) {
    return state.textFont == kHamburgSymbolsFamily
               ? platform::DisplayText(text)
               : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

double PointsPerPixel(const QPaintDevice* device) {
    const int dpi = device != nullptr ? device->logicalDpiY() : 96;
    return 72.0 / (dpi > 0 ? dpi : 96);
}

// The scale DrawString draws a text at in a box of width w and height h: only the stand-in
// for the symbol font is fitted; the symbol font itself fits its boxes.
double BoxScale(const DrawState& state, bool inBox, const QRectF& bounds, double x, double y,
                double w, double h) {
    if (!inBox || state.textFont != kHamburgSymbolsFamily || platform::HasHamburgSymbols()) return 1;
    return FitScale(bounds, x, y, w, h);
}

}  // namespace

QtDrawContext::QtDrawContext(QPainter& painter, double width, double height)
    : DrawContext(width, height), shared_(std::make_shared<Shared>()) {
    shared_->painter = &painter;
    shared_->pointsPerPixel = PointsPerPixel(painter.device());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

QtDrawContext::QtDrawContext(BoxKey, std::shared_ptr<Shared> shared, const DrawState& state,
                             double originX, double originY, double width, double height)
    : DrawContext(state, originX, originY, width, height), shared_(std::move(shared)) {}

QtDrawContext::PaintScope::PaintScope(const QtDrawContext& g) : p(*g.shared_->painter) {
    p.save();
    const QRectF area(g.OriginX(), g.OriginY(), g.Width(), g.Height());
    if (g.IsBox()) p.setClipRect(area, Qt::IntersectClip);
    const OvalClip& oval = g.State().oval;
    if (oval.side != OvalClip::Side::None) {
        const QRectF ellipse(oval.x, oval.y, oval.width, oval.height);
        QPainterPath path;
        if (oval.side == OvalClip::Side::Outside) {
            // With the odd-even rule, a rectangle round both less the ellipse.
            path.addRect(area.united(ellipse).adjusted(-1, -1, 1, 1));
        }
        path.addEllipse(ellipse);
        p.setClipPath(path, Qt::IntersectClip);
    }
}

QtDrawContext::PaintScope::~PaintScope() { p.restore(); }

void QtDrawContext::FillRect(double x, double y, double width, double height) {
    PaintScope scope(*this);
    QPainter& p = scope.p;
    p.fillRect(QRectF(OriginX() + x, OriginY() + y, width, height), ToQColor(State().foreColor));
}

void QtDrawContext::DrawOval(double x, double y, double width, double height) {
    PaintScope scope(*this);
    QPainter& p = scope.p;
    p.setPen(PenOf(State().foreColor, State().penWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(OriginX() + x, OriginY() + y, width, height));
}

void QtDrawContext::FillOval(double x, double y, double width, double height) {
    PaintScope scope(*this);
    QPainter& p = scope.p;
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(State().foreColor));
    p.drawEllipse(QRectF(OriginX() + x, OriginY() + y, width, height));
}

void QtDrawContext::DrawLine(double x1, double y1, double x2, double y2) {
    PaintScope scope(*this);
    QPainter& p = scope.p;
    p.setPen(PenOf(State().foreColor, State().penWidth));
    p.drawLine(QPointF(OriginX() + x1, OriginY() + y1), QPointF(OriginX() + x2, OriginY() + y2));
}

std::unique_ptr<DrawContext> QtDrawContext::Clip(double x, double y, double width, double height) {
    return std::make_unique<QtDrawContext>(BoxKey{}, shared_, State(), OriginX() + x, OriginY() + y,
                                           width, height);
}

QFont QtDrawContext::FontFor(const std::string& family, float size, double pointsPerPixel) {
    // The glyph layer's font depends on whether the symbol font is installed.
    using Key = std::tuple<std::string, float, double, bool>;
    static std::map<Key, QFont> cache;
    const bool symbolFontItself = family == kHamburgSymbolsFamily && platform::HasHamburgSymbols();
    Key key{family, size, pointsPerPixel, symbolFontItself};
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    if (cache.size() >= 256) cache.clear();  // sizes change with the window

    QFont base;
    // A size of n points is n pixels of the logical grid.
    const double points = static_cast<double>(size) * pointsPerPixel;
    if (points > 0 && std::isfinite(points)) base.setPointSizeF(points);
    if (family == kHamburgSymbolsFamily) {
        base = platform::GlyphFont(base);
    } else {
        base.setFamilies({QString::fromStdString(family)});
    }
    cache.emplace(std::move(key), base);
    return base;
}

QRectF QtDrawContext::TextInk(const DrawState& state, std::string_view text, double x,
                              double baselineY, const QRectF* box, const QPaintDevice* device) {
    if (!(state.textSize > 0)) return {};
    const QString shown = ShownText(state, text);
    const QFont font = FontFor(state.textFont, state.textSize, PointsPerPixel(device));
    QPaintDevice* measured = const_cast<QPaintDevice*>(device);
    const QRectF bounds = TightBounds(font, shown, measured);
    const double w = box != nullptr ? box->width() : 0;
    const double h = box != nullptr ? box->height() : 0;
    const double scale = std::min(1.0, BoxScale(state, box != nullptr, bounds, x, baselineY, w, h));
    const QPointF origin = (box != nullptr ? box->topLeft() : QPointF(0, 0)) + QPointF(x, baselineY);
    const QRectF ink(origin + bounds.topLeft() * scale, bounds.size() * scale);
    return box != nullptr ? ink.intersected(*box) : ink;
}

InkBox QtDrawContext::TextInk(std::string_view text, double x, double baselineY) const {
    if (IsBox() && !(Width() > 0 && Height() > 0)) return {};
    const QRectF box(OriginX(), OriginY(), Width(), Height());
    const QRectF ink = TextInk(State(), text, x, baselineY, IsBox() ? &box : nullptr,
                               shared_->painter->device());
    return {ink.x(), ink.y(), ink.width(), ink.height()};
}

void QtDrawContext::DrawString(std::string_view text, double x, double baselineY) {
    // A box of no area shows nothing (QPainter would treat a null clip as no clip at all).
    if (IsBox() && !(Width() > 0 && Height() > 0)) return;
    if (!(State().textSize > 0)) return;
    const QString shown = ShownText(State(), text);
    const QFont font = FontFor(State().textFont, State().textSize, shared_->pointsPerPixel);
    PaintScope scope(*this);
    QPainter& p = scope.p;
    p.setFont(font);
    p.setPen(ToQColor(State().foreColor));
    const QPointF origin(OriginX() + x, OriginY() + baselineY);
    const double scale = BoxScale(State(), IsBox(), TightBounds(font, shown, p.device()), x, baselineY,
                                  Width(), Height());
    if (scale < 1) {
        p.translate(origin);
        p.scale(scale, scale);
        p.drawText(QPointF(0, 0), shown);
    } else {
        p.drawText(origin, shown);
    }
}

}  // namespace kelvaronde::clock
