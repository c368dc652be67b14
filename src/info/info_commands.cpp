/*
 * Most commands fetch the shared instance of their information window, which comes back placed and
 * filled, bring it to the front through the platform layer, and return true so the menu counts the
 * command as handled. The natal aspects command first checks the shared engine for a natal chart
 * and, without one, shows a message instead, still returning true.
 */
#include "info/info_commands.h"

#include <QString>
#include <QWidget>

#include "app/engine_startup.h"
#include "info/about_window.h"
#include "info/info_window.h"
#include "info/user_guide_window.h"
#include "platform/message.h"
#include "platform/window_front.h"

namespace kelvaronde::info {
namespace {

// Every command here ends in true, so none falls through to other handling.
bool Present(QWidget* window) {
    platform::BringToFront(window);
    return true;
}

}  // namespace

bool ShowHousesWindow() { return Present(wHInfoInstance()); }

bool ShowPositionsWindow() { return Present(wInfoInstance()); }

bool ShowTransitAspectsWindow() { return Present(wAspectsInstance()); }

bool ShowNatalAspectsWindow() {
    if (!app::SharedEngine().HasNatalChart()) {
        platform::ShowMessage(QString::fromLatin1(kNoNatalChartMessage));
        return true;
    }
    return Present(wAspectsToNatalInstance());
}

bool ShowAboutWindow() { return Present(wAboutInstance()); }

bool ShowUserGuideWindow() { return Present(wUserGuideInstance()); }

}  // namespace kelvaronde::info
