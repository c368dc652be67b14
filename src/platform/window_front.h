#pragma once
// Bringing a window up for the user: shown, restored when minimised, raised and activated.

class QWidget;

namespace kelvaronde::platform {

void BringToFront(QWidget* window);

}  // namespace kelvaronde::platform
