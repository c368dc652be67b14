#pragma once
// Ends the program cleanly when the process is asked to stop (SIGTERM, SIGINT, SIGHUP), at
// any moment from the start-up on: the windows close through their close handlers (each
// stores what it keeps) and the event loop ends, or, when the signal comes before the main
// loop runs, the start-up stops and the main loop ends as soon as it starts. The handling
// stays armed until the process has exited. Does nothing where there are no signals.

class QCoreApplication;

namespace kelvaronde::platform {

// Call once, after the application object exists. Also makes a write past the file-size limit
// fail instead of ending the process (IgnoreFileSizeSignal).
void QuitOnTerminationSignals(QCoreApplication& app);

// True once the process has been asked to stop. The start-up stops at its next step, and
// messages are no longer shown in boxes (the user is leaving; see ShowMessage).
bool TerminationRequested();

// What a termination signal does, callable directly: marks the program as ending, closes every
// window through its handler (a modal box among them, which ends its nested event loop) and
// ends the main event loop, now when it runs, else as soon as it starts.
void RequestTermination();

// Closes every window through its close handler (so each stores what it keeps), then ends
// the event loop. What the Exit command and a termination signal both do.
void CloseAllAndQuit();

// Makes a write past the process's file-size limit (ulimit -f) fail with an error, as a full
// disk does, instead of ending the process with SIGXFSZ. Cheap enough to call before every
// save; nothing where there is no such signal.
void IgnoreFileSizeSignal();

}  // namespace kelvaronde::platform
