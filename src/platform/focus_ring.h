#pragma once
// A focus ring for lists: a mark round an item view while it has the keyboard focus, in a
// colour that stands out from both the window round the view and the view's own ground, in
// light and dark palettes alike. Also the WCAG 2 contrast measure it is chosen by.

#include <QColor>

class QAbstractScrollArea;
class QPalette;

namespace kelvaronde::platform {

// WCAG 2 relative luminance of a colour (0 black .. 1 white; the alpha is not looked at):
// the sRGB channels linearised, weighted 0.2126 R + 0.7152 G + 0.0722 B.
double RelativeLuminance(const QColor& color);

// WCAG 2 contrast ratio of two opaque colours: (L1 + 0.05) / (L2 + 0.05), L1 the lighter
// luminance; 1 (none) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast of the ring with what surrounds it (WCAG 2's minimum for graphics).
inline constexpr double kFocusRingContrast = 3.0;

// The ring's colour in a palette (active group): the highlight colour where it has
// kFocusRingContrast with both the window colour and the base colour, else the first of the
// window text colour, the text colour, black and white that has; with none of them, the one
// whose weaker contrast is the greatest.
QColor FocusRingColor(const QPalette& palette);

// Width of the ring in pixels, drawn just inside the view's outer edge.
inline constexpr int kFocusRingWidth = 2;

// Gives the view a ring that shows while the view has the keyboard focus, in FocusRingColor
// of its palette; it follows the view's size and palette and takes no mouse input.
void ShowFocusRing(QAbstractScrollArea* view);

}  // namespace kelvaronde::platform
