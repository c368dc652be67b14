/*
 * Turns stored window edges and sizes into a place on the screens, and writes a window's corner
 * back. Every stored number passes through StoredEdge, which holds it to plus or minus
 * kPositionLimit. FitOnScreen picks a screen, cuts the size to it, then hands the corner to
 * KeepOnScreen, which moves it only when too little of the window shows. The StoredWindowGeometry
 * overloads read the settings store; StoreWindowPlace sets both keys and saves at once.
 */
#include "app/window_place.h"

#include "app/preferences.h"
#include "platform/message.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>

namespace kelvaronde::app {
namespace {

int StoredEdge(const engine::SettingsSource& settings, std::string_view key) {
    // Clamped as a 64-bit number before the cast, so a stored 5000000000 becomes 32000 instead of
    // wrapping.
    const std::int64_t v = settings.Get(key).toInt();
    return static_cast<int>(std::clamp<std::int64_t>(v, -kPositionLimit, kPositionLimit));
}

// Takes an edge, the window's extent and the screen's start and extent on one axis; returns
// the edge moved just enough for the window to lie on the screen, or the screen's start when
// the window is the larger.
int ClampEdge(int edge, int extent, int start, int screenExtent) {
    // Example: a 2000-pixel window on a 1920-pixel screen starting at 0 gets edge 0.
    if (extent >= screenExtent) return start;
    // Example: extent 800 on a screen from 0 to 1920 allows edges 0 to 1120, so 1500 becomes 1120.
    return std::clamp(edge, start, start + screenExtent - extent);
}

}  // namespace

QPoint ReadStoredPosition(const engine::SettingsSource& settings, std::string_view topKey,
                          std::string_view leftKey) {
    const int top = StoredEdge(settings, topKey);
    const int left = StoredEdge(settings, leftKey);
    return QPoint(left, top);
}

QPoint KeepOnScreen(QPoint topLeft, QSize size, const QList<QRect>& screens, const QRect& primary) {
    // A zero or negative size is raised to one pixel, so the window still forms a valid rectangle
    // whose overlap can be measured.
    const QRect window(topLeft, size.expandedTo(QSize(1, 1)));
    // A window narrower than kMinVisiblePixels must show its whole width: a 10-pixel one needs all
    // 10.
    const int needWidth = std::min(kMinVisiblePixels, window.width());
    const int needHeight = std::min(kMinVisiblePixels, window.height());
    for (const QRect& screen : screens) {
        const QRect shown = window.intersected(screen);
        if (shown.width() >= needWidth && shown.height() >= needHeight) return topLeft;
    }
    // With no valid primary screen there is nowhere to move the window, so its corner stays.
    if (!primary.isValid()) return topLeft;
    return QPoint(ClampEdge(topLeft.x(), window.width(), primary.left(), primary.width()),
                  ClampEdge(topLeft.y(), window.height(), primary.top(), primary.height()));
}

QRect FitOnScreen(QPoint topLeft, QSize size, const QList<QRect>& screens, const QRect& primary) {
    // Stays the primary when no screen holds the corner or overlaps the window.
    QRect screen = primary;
    const auto holding = std::find_if(screens.begin(), screens.end(),
                                      [&](const QRect& s) { return s.contains(topLeft); });
    if (holding != screens.end()) {
        screen = *holding;
    } else {
        const QRect window(topLeft, size.expandedTo(QSize(1, 1)));
        std::int64_t most = 0;
        for (const QRect& s : screens) {
            const QRect shown = window.intersected(s);
            // The area is taken in 64 bits so two large extents cannot overflow an int; the strict
            // comparison below keeps the first screen on a tie.
            const std::int64_t area = shown.isEmpty() ? 0 : std::int64_t{shown.width()} * shown.height();
            if (area > most) {
                most = area;
                screen = s;
            }
        }
    }
    // An invalid screen leaves the size uncut.
    if (screen.isValid()) {
        // An extent cut to the screen's puts that edge on the screen's.
        if (size.width() > screen.width()) {
            size.setWidth(screen.width());
            topLeft.setX(screen.left());
        }
        if (size.height() > screen.height()) {
            size.setHeight(screen.height());
            topLeft.setY(screen.top());
        }
    }
    // Run after the cut, so a corner moved to the screen's edge is what gets checked.
    return QRect(KeepOnScreen(topLeft, size, screens, primary), size);
}

QRect FitOnScreen(QPoint topLeft, QSize size) {
    QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the application has no screens to fit to.
    if (primary == nullptr) return QRect(topLeft, size);
    QList<QRect> areas;
    for (QScreen* s : QGuiApplication::screens()) areas.push_back(s->availableGeometry());
    return FitOnScreen(topLeft, size, areas, primary->availableGeometry());
}

QRect StoredWindowGeometry(std::string_view topKey, std::string_view leftKey, QSize size) {
    return FitOnScreen(ReadStoredPosition(PreferencesModule::Preferences(), topKey, leftKey), size);
}

QRect StoredWindowGeometry(std::string_view topKey, std::string_view leftKey,
                           std::string_view widthKey, std::string_view heightKey) {
    return StoredWindowGeometry(topKey, leftKey,
                                ReadStoredSize(PreferencesModule::Preferences(), widthKey, heightKey));
}

QSize ReadStoredSize(const engine::SettingsSource& settings, std::string_view widthKey,
                     std::string_view heightKey) {
    return QSize(StoredEdge(settings, widthKey), StoredEdge(settings, heightKey));
}

void StoreWindowPlace(std::string_view topKey, std::string_view leftKey, QPoint topLeft) {
    auto& store = PreferencesModule::Preferences();
    // Top is the y coordinate, left the x.
    store.Set(topKey, static_cast<std::int64_t>(topLeft.y()));
    store.Set(leftKey, static_cast<std::int64_t>(topLeft.x()));
    // CanSave false means the store refused its file at Load and has told the user already, so no
    // second message is shown.
    if (!store.Save() && store.CanSave())
        platform::ShowMessage(QString::fromLatin1(kSavePositionsFailedMessage));
}

}  // namespace kelvaronde::app
