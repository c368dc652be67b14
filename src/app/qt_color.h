#pragma once
// The engine's colours (0xTTRRGGBB, transparency byte 0 meaning opaque) as Qt colours and back:
// one conversion for the wheel's painter and the preferences window's swatches.

#include <QColor>

#include "engine/settings.h"

namespace kelvaronde::app {

// Takes an engine colour; returns the Qt colour with alpha 255 - transparency.
QColor ToQColor(engine::Color color);

// Takes a Qt colour (any colour model); returns the engine colour of its RGB value, transparency
// 255 - alpha.
engine::Color FromQColor(const QColor& colour);

}  // namespace kelvaronde::app
