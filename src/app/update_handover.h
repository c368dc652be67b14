#pragma once
// A prepared update that the application object holds from the user's "Quit && Install" until
// the event loop has returned; then the program's main body has it installed.

namespace kelvaronde::app {

class UpdateHandOver {
public:
    virtual ~UpdateHandOver() = default;
    // Drops the update: a later Install does nothing.
    virtual void Cancel() = 0;
    // Installs the update (writes and starts the replacement script). Runs after the event loop
    // has returned, while the application object still exists, and may show a message box.
    virtual void Install() = 0;
};

}  // namespace kelvaronde::app
