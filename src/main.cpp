// Builds the application object, runs the start-up and hands over to the event loop.

#include "app/app.h"
#include "app/engine_startup.h"
#include "clock/clock_canvas.h"
#include "clock/clock_window.h"
#include "info/info_commands.h"
#include "platform/termination.h"
#include "prefs/prefs_window.h"
#include "scan/scan_window.h"
#include "update/update_check_start.h"
#include "update/update_window.h"

#include <QTimer>
#include <QtGlobal>

namespace {

// The one place where the windows and the engine are wired into the application object.
void WireWindows(kelvaronde::app::App& app) {
    // Engine start-up, which opens the clock window and sets its clock running.
    app.SetEngineStartup([] { kelvaronde::app::EngineStartup(&kelvaronde::clock::OpenClockAtStartup); });
    // The shared clock window.
    app.SetClockWindowInstance([]() -> QWidget* { return kelvaronde::clock::wClockInstance(); });

    // The windows the clock's menu commands open.
    using kelvaronde::clock::SetWindowCommand;
    using kelvaronde::clock::WindowCommand;
    SetWindowCommand(WindowCommand::Positions, &kelvaronde::info::ShowPositionsWindow);
    SetWindowCommand(WindowCommand::Houses, &kelvaronde::info::ShowHousesWindow);
    SetWindowCommand(WindowCommand::TransitAspects, &kelvaronde::info::ShowTransitAspectsWindow);
    SetWindowCommand(WindowCommand::NatalAspects, &kelvaronde::info::ShowNatalAspectsWindow);
    SetWindowCommand(WindowCommand::About, &kelvaronde::info::ShowAboutWindow);
    SetWindowCommand(WindowCommand::Preferences, &kelvaronde::prefs::ShowPreferencesWindow);
    kelvaronde::prefs::SetClockHooks({[]() -> QWidget* { return kelvaronde::clock::OpenClockWindow(); },
                                      [] {
                                          if (auto* clock = kelvaronde::clock::OpenClockWindow()) clock->gClock1()->update();
                                      }});
    SetWindowCommand(WindowCommand::DailyScan, [] {
        kelvaronde::scan::ShowScanWindow();
        return true;
    });
    // The scan stops the clock's timer while it runs and restarts it, with a repaint, after.
    kelvaronde::scan::SetClockAccess([] {
        auto* clock = kelvaronde::clock::OpenClockWindow();
        if (clock == nullptr) return kelvaronde::scan::ClockParts{};
        return kelvaronde::scan::ClockParts{clock->Timer1(), clock->gClock1()};
    });
    // The application's update check (Help menu, "Check Now", start-up when due).
    kelvaronde::update::InstallUpdateCheck(app);
    // The update window that the check opens with the updates on offer.
    kelvaronde::update::InstallUpdateWindow();
}

}  // namespace

int main(int argc, char* argv[]) {
#if defined(_WIN32)
    // Follow the system's dark mode with a dark palette (high-resolution support is on in Qt 6).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "windows:darkmode=2");
#endif
    kelvaronde::app::App app(argc, argv);
    kelvaronde::platform::QuitOnTerminationSignals(app);
    WireWindows(app);

    // Start-up runs before the loop: a message box shown during it must not count as the
    // last window closing, which would end the program before its first window exists.
    app.Event_Open();
    app.OpenDefaultWindow();
    const int code = app.exec();
    // An update chosen with "Quit && Install" starts its replacement script now, while the
    // application object still exists for a message about a failure.
    app.RunPendingUpdate();
    return code;
}
