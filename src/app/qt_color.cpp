/*
 * Converts between engine colours packed as 0xTTRRGGBB, transparency 0 meaning opaque, and Qt
 * colours, whose alpha is 255 minus that byte: 0x80FF0000 becomes red with alpha 127.
 */
#include "app/qt_color.h"

namespace kelvaronde::app {

QColor ToQColor(engine::Color color) {
    const int transparency = static_cast<int>((color >> 24) & 0xFF);
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF), 255 - transparency);
}

engine::Color FromQColor(const QColor& colour) {
    // Any colour model is turned to RGB before its channels are packed.
    const QColor rgb = colour.toRgb();
    return (static_cast<engine::Color>(255 - rgb.alpha()) << 24) | (static_cast<engine::Color>(rgb.red()) << 16) |
           (static_cast<engine::Color>(rgb.green()) << 8) | static_cast<engine::Color>(rgb.blue());
}

}  // namespace kelvaronde::app
