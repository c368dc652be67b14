#include "wiring/wire_windows.h"

#include "app/app.h"
#include "app/engine_startup.h"
#include "clock/clock_canvas.h"
#include "clock/clock_window.h"
#include "info/info_commands.h"
#include "prefs/prefs_window.h"
#include "scan/scan_window.h"
#include "update/update_check_start.h"
#include "update/update_window.h"

namespace kelvaronde::wiring {
namespace {

using clock::SetWindowCommand;
using clock::WindowCommand;

// The clock window and the engine start-up that opens it.
void WireClock(app::App& app) {
    app.SetEngineStartup([] { app::EngineStartup(&clock::OpenClockAtStartup); });
    app.SetClockWindowInstance([]() -> QWidget* { return clock::wClockInstance(); });
}

// View > "Planets Positions", "House Positions", Aspects > "to Transits" and "to Natal";
// Help > "About", and "Instructions" where the build names no web site.
void WireInformationWindows() {
    SetWindowCommand(WindowCommand::Positions, &info::ShowPositionsWindow);
    SetWindowCommand(WindowCommand::Houses, &info::ShowHousesWindow);
    SetWindowCommand(WindowCommand::TransitAspects, &info::ShowTransitAspectsWindow);
    SetWindowCommand(WindowCommand::NatalAspects, &info::ShowNatalAspectsWindow);
    SetWindowCommand(WindowCommand::About, &info::ShowAboutWindow);
    SetWindowCommand(WindowCommand::UserGuide, &info::ShowUserGuideWindow);
}

// View > "Daily Transit Scan". The scan stops the clock's timer while it runs and restarts it,
// with a repaint, after.
void WireScanWindow() {
    SetWindowCommand(WindowCommand::DailyScan, [] {
        scan::ShowScanWindow();
        return true;
    });
    scan::SetClockAccess([] {
        auto* clock = clock::OpenClockWindow();
        if (clock == nullptr) return scan::ClockParts{};
        return scan::ClockParts{clock->Timer1(), clock->gClock1()};
    });
}

// Clock > "Preferences" (and the commands that send the user there): the modal preferences
// window, a child of the clock window, which repaints the clock when it closes.
void WirePreferencesWindow() {
    SetWindowCommand(WindowCommand::Preferences, &prefs::ShowPreferencesWindow);
    prefs::SetClockHooks({[]() -> QWidget* { return clock::OpenClockWindow(); },
                          [] {
                              if (auto* clock = clock::OpenClockWindow()) clock->gClock1()->update();
                          }});
}

// The application's update check (Help > "Check for Updates…", "Check Now" in the preferences
// window, the start-up check when one is due) and the update window it opens with the updates
// on offer.
void WireUpdater(app::App& app) {
    update::InstallUpdateCheck(app);
    update::InstallUpdateWindow();
}

}  // namespace

void WireWindows(app::App& app) {
    WireClock(app);
    WireInformationWindows();
    WireScanWindow();
    WirePreferencesWindow();
    WireUpdater(app);
}

}  // namespace kelvaronde::wiring
