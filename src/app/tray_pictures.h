#pragma once
// The thirteen notification-area pictures, drawn on demand: 44 by 44 pixels, a white glyph
// with smoothed edges on a transparent ground.

#include <QImage>

namespace kelvaronde::app {

inline constexpr int kTrayPictureSize = 44;
inline constexpr int kVoidOfCourseIcon = 13;

// Picture number n: 1 Aries .. 12 Pisces (the sign glyphs U+2648..U+2653), 13 the Moon
// void of course (a crescent with its horns up and to the left, struck through corner to
// corner). Any other n gives a null image.
QImage DrawTrayPicture(int n);

}  // namespace kelvaronde::app
