#pragma once
// Where an information window opens: its stored top and left edges, read from the settings
// as outside input, and kept on a screen.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <string_view>

#include "engine/settings.h"

namespace kelvaronde::app {

// Stored edges are held within this many pixels of the origin either way.
inline constexpr int kPositionLimit = 32000;
// A window counts as on a screen when at least this many pixels of it, in width and in
// height, lie on that screen's available area: enough to see it and take hold of it.
inline constexpr int kMinVisiblePixels = 20;

// Takes the settings and a window's two position keys; reads the top key, then the left key,
// each as a whole number (a real is cut toward zero, a text gives the number it spells, an
// empty value 0) held to +-kPositionLimit; returns the top-left corner (x = left, y = top).
QPoint ReadStoredPosition(const engine::SettingsSource& settings, std::string_view topKey,
                          std::string_view leftKey);

// Takes a window's top-left corner and size, the available areas of the screens and that of
// the primary screen (all in the same pixel units); returns the corner unchanged when the
// window lies on some screen (see kMinVisiblePixels), else the nearest corner that puts the
// window inside the primary screen (its top-left edge on the screen when it is the larger).
QPoint KeepOnScreen(QPoint topLeft, QSize size, const QList<QRect>& screens, const QRect& primary);

// KeepOnScreen with the screens of the running application; unchanged when it has none.
QPoint KeepOnScreen(QPoint topLeft, QSize size);

// Takes a window's two position keys and its size; returns the corner it opens at: the stored
// one (ReadStoredPosition of the settings store), brought back on a screen when it lies off
// every screen (KeepOnScreen).
QPoint StoredWindowPlace(std::string_view topKey, std::string_view leftKey, QSize size);

// Takes the settings and a window's width and height keys; returns the stored size, each
// extent a whole number held to +-kPositionLimit as the edges are.
QSize ReadStoredSize(const engine::SettingsSource& settings, std::string_view widthKey,
                     std::string_view heightKey);

inline constexpr const char* kSavePositionsFailedMessage = "Could not save window positions.";

// Takes a window's top-left corner and its two position keys; writes the corner to the
// settings store and saves the file. A failed save tells the user, unless the settings file
// was refused at start-up (the user was told then, and the store keeps the values in memory).
void StoreWindowPlace(std::string_view topKey, std::string_view leftKey, QPoint topLeft);

}  // namespace kelvaronde::app
