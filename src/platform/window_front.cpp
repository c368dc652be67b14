/*
 * Clears only the minimised bit, so a maximised or full-screen state survives, then shows, raises
 * and activates the window.
 */
#include "platform/window_front.h"

#include <QWidget>

namespace kelvaronde::platform {

void BringToFront(QWidget* window) {
    if (window == nullptr) return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kelvaronde::platform
