#pragma once
// The one place where the windows and the engine are wired into the application object.

namespace kelvaronde::app {
class App;
}

namespace kelvaronde::wiring {

// Takes the application object; installs the engine start-up (which opens the clock window and
// sets its clock running), the shared clock window, the window each clock menu command opens,
// the scan's access to the clock's tick and face, the preferences window's access to the clock
// window, and the update check with its update window. Touches no file. Run once, before the
// start-up.
void WireWindows(app::App& app);

}  // namespace kelvaronde::wiring
