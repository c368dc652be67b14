#pragma once
// Where a window opens: its stored top and left edges (and the clock's stored size), read
// from the settings as outside input, its size held within the screen it opens on and its
// place kept on a screen.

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

// Takes a window's top-left corner and size, the available areas of the screens and that of
// the primary screen; returns where the window opens: its size held within the available area
// of the screen it opens on (the screen holding the corner, else the one holding most of the
// window, else the primary), an extent so cut bringing that edge to the screen's, and its
// corner then kept on a screen (KeepOnScreen). A size larger than every screen (a stored
// value, outside input) would otherwise map a window of any size, at any cost in memory and
// time.
QRect FitOnScreen(QPoint topLeft, QSize size, const QList<QRect>& screens, const QRect& primary);

// FitOnScreen with the screens of the running application; unchanged when it has none.
QRect FitOnScreen(QPoint topLeft, QSize size);

// Takes a window's two position keys and its size; returns the place it opens at: the stored
// corner (ReadStoredPosition of the settings store) with the size, fitted on a screen
// (FitOnScreen).
QRect StoredWindowGeometry(std::string_view topKey, std::string_view leftKey, QSize size);

// As above for a window that also stores its size under widthKey and heightKey
// (ReadStoredSize).
QRect StoredWindowGeometry(std::string_view topKey, std::string_view leftKey,
                           std::string_view widthKey, std::string_view heightKey);

// Takes the settings and a window's width and height keys; returns the stored size, each
// extent a whole number held to +-kPositionLimit as the edges are (the screen's bounds come
// with FitOnScreen).
QSize ReadStoredSize(const engine::SettingsSource& settings, std::string_view widthKey,
                     std::string_view heightKey);

inline constexpr const char* kSavePositionsFailedMessage = "Could not save window positions.";

// Takes a window's top-left corner and its two position keys; writes the corner to the
// settings store and saves the file. A failed save tells the user, unless the settings file
// was refused at start-up (the user was told then, and the store keeps the values in memory).
void StoreWindowPlace(std::string_view topKey, std::string_view leftKey, QPoint topLeft);

}  // namespace kelvaronde::app
