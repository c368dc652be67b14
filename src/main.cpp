// Builds the application object, runs the start-up and hands over to the event loop.

#include "app/app.h"
#include "platform/termination.h"
#include "update/temp_folders.h"
#include "wiring/wire_windows.h"

#include <QDir>
#include <QtGlobal>

int main(int argc, char* argv[]) {
#if defined(_WIN32)
    // Follow the system's dark mode with a dark palette (high-resolution support is on in Qt 6).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "windows:darkmode=2");
#endif
    kelvaronde::app::App app(argc, argv);
    kelvaronde::platform::QuitOnTerminationSignals(app);
    kelvaronde::wiring::WireWindows(app);
    // The updater's temporary folders that earlier runs, ended during a download, left behind.
    kelvaronde::update::RemoveLeftoverTemporaryFolders(QDir::tempPath());

    // Start-up runs before the loop: a message box shown during it must not count as the
    // last window closing, which would end the program before its first window exists. A
    // termination signal during such a box stops the start-up, and the loop then ends at once.
    app.Event_Open();
    app.OpenDefaultWindow();
    const int code = app.exec();
    // Requests still under way (an update check, a picture, a look-up) end here.
    app.EndPendingWork();
    // An update chosen with "Quit && Install" starts its replacement script now, while the
    // application object still exists for a message about a failure.
    app.RunPendingUpdate();
    return code;
}
