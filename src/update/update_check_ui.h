#pragma once
// What the update check needs of the update window, behind a small interface so that the
// check and the selection are tested without widgets. The program's wiring installs the update
// window's access at start-up (InstallUpdateWindow); where none is installed, a plain message
// names the versions on offer.

#include <memory>
#include <vector>

namespace kelvaronde::update::Zelk {

class UpdateChecker;
class UpdateInformation;

class UpdateWindowAccess {
public:
    virtual ~UpdateWindowAccess() = default;
    // True while an update window is open.
    virtual bool IsOpen() const = 0;
    // Opens the update window (or takes the open one) and hands it the checker, which it keeps
    // for as long as it lives, and the offered updates (at least one) in the order of the
    // update data. Runs on the UI thread; returns once the window is shown.
    virtual void ChooseUpdate(std::shared_ptr<UpdateChecker> checker,
                              std::vector<std::shared_ptr<UpdateInformation>> updates) = 0;
};

// Installs access (null restores the stub); returns the access it replaced.
std::shared_ptr<UpdateWindowAccess> SetUpdateWindowAccess(std::shared_ptr<UpdateWindowAccess> access);
// The installed access, or the stub. Never null.
std::shared_ptr<UpdateWindowAccess> CurrentUpdateWindowAccess();

}  // namespace kelvaronde::update::Zelk
