/*
 * Answers whether the desktop is dark by checking in order: a test override held in an atomic,
 * then false when no application object exists, then the Qt 6.5 colour scheme when it is known,
 * and last the palette lightness. ScopedDarkMode saves the current override on entry and writes it
 * back on exit, so nested scopes unwind in order.
 */
#include "platform/darkmode.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>
#include <QtGlobal>

#include <atomic>

namespace kelvaronde::platform {
namespace {

// -1: no override; 0: light; 1: dark.
std::atomic<int> g_override{-1};

std::optional<bool> CurrentOverride() {
    // -1 maps to no override, 1 to true and 0 to false.
    const int v = g_override.load(std::memory_order_relaxed);
    if (v < 0) return std::nullopt;
    return v == 1;
}

// A dark palette shows its window text lighter than its window.
bool PaletteIsDark() {
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness();
}

}  // namespace

bool IsDarkMode() {
    if (const auto forced = CurrentOverride()) return *forced;
    if (qGuiApp == nullptr) return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    switch (QGuiApplication::styleHints()->colorScheme()) {
    case Qt::ColorScheme::Dark:
        return true;
    case Qt::ColorScheme::Light:
        return false;
    // An unknown colour scheme falls through to the palette test below.
    default:
        break;
    }
#endif
    return PaletteIsDark();
}

void SetDarkModeOverride(std::optional<bool> dark) {
    g_override.store(dark ? (*dark ? 1 : 0) : -1, std::memory_order_relaxed);
}

ScopedDarkMode::ScopedDarkMode(bool dark) : previous_(CurrentOverride()) {
    SetDarkModeOverride(dark);
}

ScopedDarkMode::~ScopedDarkMode() {
    SetDarkModeOverride(previous_);
}

}  // namespace kelvaronde::platform
