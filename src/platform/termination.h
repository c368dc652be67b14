#pragma once
// Ends the event loop cleanly when the process is asked to stop (SIGTERM, SIGINT, SIGHUP),
// so that the application's close handling runs. Does nothing where there are no signals.

class QCoreApplication;

namespace kelvaronde::platform {

// Call once, after the application object exists.
void QuitOnTerminationSignals(QCoreApplication& app);

// Closes every window through its close handler (so each stores what it keeps), then ends
// the event loop. What the Exit command and a termination signal both do.
void CloseAllAndQuit();

}  // namespace kelvaronde::platform
