#pragma once
// Captions, labels and headings that show their whole text at the desktop's font. The design
// gives each control a box; at a larger desktop font (9 to 14 points are common) its text
// may need more. FitTextBoxes grows each text control of a window to the room its text needs,
// moves the controls to its right or below it clear (keeping the design's gaps, up to a few
// pixels), and grows the window so that nothing leaves it. The design's boxes stay the
// minimum: nothing ever shrinks.

#include <QSize>

class QWidget;

namespace kelvaronde::platform {

// The smallest box in which a control shows its whole text on one line at its own font:
// labels (text plus margins), push buttons (caption plus the style's frame and button
// margin), combo boxes (their longest row plus the style's frame and arrow) and plain text
// areas given their widest line (SetWidestLine: that line plus the document's margins, the
// frame and the vertical scroll bar; the height stays the area's own). An invalid size for
// any other widget, or a control without text.
QSize TextBoxNeeded(const QWidget* control);

// Gives a plain text area (QPlainTextEdit) the widest line it will show, in the text it will
// be shown as (blanks at the line's end take no room); FitTextBoxes then widens the area so
// that such a line does not wrap.
void SetWidestLine(QWidget* textArea, const QString& line);

// The width a window needs for its frame to show its whole title: the title in the bold
// desktop font with a line's height of margin either side, and 100 pixels for the frame's
// icon and buttons. The window manager draws the title in a font of its own, so this is an
// estimate on the safe side.
int TitleWidthNeeded(const QWidget* window);

// Widens a window of fixed size that is too narrow for its frame to show its whole title,
// keeping its controls in the middle.
void FitTitle(QWidget* window);

// Grows one control's box to TextBoxNeeded (about its alignment, as FitTextBoxes does) and
// moves nothing else; for controls that their window places itself.
void GrowToText(QWidget* control);

// Marks a control whose box is kept as it is (a symbol drawn deliberately in a box that
// shows only its ink); FitTextBoxes still moves it clear of a neighbour that grows.
void KeepTextBox(QWidget* control);
// True for a control marked by KeepTextBox.
bool KeepsTextBox(const QWidget* control);

// Fits the visible direct child controls of window (see above). A label grows about its
// alignment (a centred one both ways, a right-aligned one leftwards, others rightwards);
// buttons and combo boxes grow rightwards; all grow downwards. Two controls side by side in
// the design stay side by side, one below another stays below it, and controls level in the
// design (the same top) stay level. A window of fixed size
// keeps a fixed size, grown where needed. Call it once the controls and their texts are set.
void FitTextBoxes(QWidget* window);

}  // namespace kelvaronde::platform
