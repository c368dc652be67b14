#include "app/tray_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <algorithm>
#include <array>

#include "platform/glyphs.h"

namespace kelvaronde::app {
namespace {

// Each sign glyph is scaled, keeping its proportions, to fit a box of its own (pixels)
// and placed with its centre at (22, centreY).
struct SignBox {
    double width;
    double height;
    double centreY;
};

constexpr std::array<SignBox, 12> kSignBoxes = {{
    {36, 39, 22},  // Aries
    {35, 39, 22},  // Taurus
    {34, 38, 22},  // Gemini
    {38, 37, 22},  // Cancer
    {38, 44, 22},  // Leo
    {38, 44, 22},  // Virgo
    {38, 25, 19},  // Libra
    {38, 44, 22},  // Scorpio
    {37, 38, 22},  // Sagittarius
    {37, 40, 22},  // Capricorn
    {38, 31, 21},  // Aquarius
    {35, 39, 22},  // Pisces
}};

constexpr double kMaxStretch = 1.2;

constexpr QRgb kWhite = qRgb(255, 255, 255);

QImage BlankPicture() {
    QImage image(kTrayPictureSize, kTrayPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(5669);  // 144 dots per inch: a 22-point icon at twice the density
    image.setDotsPerMeterY(5669);
    return image;
}

QImage DrawSign(int sign) {
    QFont font(QString::fromLatin1(platform::kFallbackSymbolFamily));
    font.setPixelSize(200);
    font.setStyleStrategy(QFont::PreferOutline);
    QPainterPath glyph;
    glyph.addText(0, 0, font, QString(QChar(char16_t(0x2647 + sign))));

    const SignBox& box = kSignBoxes[static_cast<std::size_t>(sign - 1)];
    const QRectF bounds = glyph.boundingRect();
    QImage image = BlankPicture();
    if (bounds.isEmpty()) return image;
    // Uniform scale to fit the box, then up to kMaxStretch more along the axis with room
    // to spare, so wide or narrow outlines still reach the size of their box.
    const double fitX = box.width / bounds.width();
    const double fitY = box.height / bounds.height();
    const double scale = std::min(fitX, fitY);
    const double scaleX = std::min(fitX, scale * kMaxStretch);
    const double scaleY = std::min(fitY, scale * kMaxStretch);

    QTransform place;
    place.translate(kTrayPictureSize / 2.0, box.centreY);
    place.scale(scaleX, scaleY);
    place.translate(-bounds.center().x(), -bounds.center().y());

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(place.map(glyph), QColor(kWhite));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A crescent Moon whose horns point up and to the left (the disc with a bite taken from
// its upper left), struck through by a cross from corner to corner.
QImage DrawVoidOfCourse() {
    const double s = kTrayPictureSize;
    QPainterPath disc;
    disc.addEllipse(QPointF(23.5, 23.5), 17.0, 17.0);
    QPainterPath bite;
    bite.addEllipse(QPointF(16.5, 16.5), 15.5, 15.5);
    const QPainterPath crescent = disc.subtracted(bite);

    QPainterPath cross;
    cross.moveTo(0, 0);
    cross.lineTo(s, s);
    cross.moveTo(s, 0);
    cross.lineTo(0, s);

    QImage image = BlankPicture();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(crescent, QColor(kWhite));
    painter.strokePath(cross, QPen(QColor(kWhite), 2.5, Qt::SolidLine, Qt::SquareCap));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage DrawTrayPicture(int n) {
    if (n >= 1 && n <= 12) return DrawSign(n);
    if (n == kVoidOfCourseIcon) return DrawVoidOfCourse();
    return {};
}

}  // namespace kelvaronde::app
