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
    const std::int64_t v = settings.Get(key).toInt();
    return static_cast<int>(std::clamp<std::int64_t>(v, -kPositionLimit, kPositionLimit));
}

// Takes an edge, the window's extent and the screen's start and extent on one axis; returns
// the edge moved just enough for the window to lie on the screen, or the screen's start when
// the window is the larger.
int ClampEdge(int edge, int extent, int start, int screenExtent) {
    if (extent >= screenExtent) return start;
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
    const QRect window(topLeft, size.expandedTo(QSize(1, 1)));
    const int needWidth = std::min(kMinVisiblePixels, window.width());
    const int needHeight = std::min(kMinVisiblePixels, window.height());
    for (const QRect& screen : screens) {
        const QRect shown = window.intersected(screen);
        if (shown.width() >= needWidth && shown.height() >= needHeight) return topLeft;
    }
    if (!primary.isValid()) return topLeft;
    return QPoint(ClampEdge(topLeft.x(), window.width(), primary.left(), primary.width()),
                  ClampEdge(topLeft.y(), window.height(), primary.top(), primary.height()));
}

QPoint KeepOnScreen(QPoint topLeft, QSize size) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return topLeft;
    QList<QRect> areas;
    for (QScreen* s : QGuiApplication::screens()) areas.push_back(s->availableGeometry());
    return KeepOnScreen(topLeft, size, areas, primary->availableGeometry());
}

QPoint StoredWindowPlace(std::string_view topKey, std::string_view leftKey, QSize size) {
    return KeepOnScreen(ReadStoredPosition(PreferencesModule::Preferences(), topKey, leftKey), size);
}

QSize ReadStoredSize(const engine::SettingsSource& settings, std::string_view widthKey,
                     std::string_view heightKey) {
    return QSize(StoredEdge(settings, widthKey), StoredEdge(settings, heightKey));
}

void StoreWindowPlace(std::string_view topKey, std::string_view leftKey, QPoint topLeft) {
    auto& store = PreferencesModule::Preferences();
    store.Set(topKey, static_cast<std::int64_t>(topLeft.y()));
    store.Set(leftKey, static_cast<std::int64_t>(topLeft.x()));
    if (!store.Save() && store.CanSave())
        platform::ShowMessage(QString::fromLatin1(kSavePositionsFailedMessage));
}

}  // namespace kelvaronde::app
