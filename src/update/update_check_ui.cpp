/*
 * Keeps one process-wide UpdateWindowAccess in a static pointer. SetUpdateWindowAccess swaps that
 * pointer, and CurrentUpdateWindowAccess reads it. When nothing is installed, the read falls back
 * to a shared OfferMessage, which only names the offered versions in a message.
 */
#include "update/update_check_ui.h"

#include "platform/message.h"
#include "update/update_info.h"

#include <QStringList>

#include <utility>

namespace kelvaronde::update::Zelk {
namespace {

// Stands in for the update window: names the versions on offer in a message.
class OfferMessage final : public UpdateWindowAccess {
public:
    // Always reports closed, so no check finds a window already open through the stub.
    bool IsOpen() const override { return false; }
    void ChooseUpdate(std::shared_ptr<UpdateChecker> /*checker*/,
                      std::vector<std::shared_ptr<UpdateInformation>> updates) override {
        QStringList versions;
        for (const auto& u : updates) versions.append(u->Version);
        // One version gives a singular line, and several are joined with commas in the order
        // given.
        platform::ShowMessage(versions.size() == 1
                                  ? QStringLiteral("Version %1 is available.").arg(versions.front())
                                  : QStringLiteral("These versions are available: %1.").arg(versions.join(QStringLiteral(", "))));
    }
};

std::shared_ptr<UpdateWindowAccess>& Installed() {
    static std::shared_ptr<UpdateWindowAccess> access;
    return access;
}

}  // namespace

std::shared_ptr<UpdateWindowAccess> SetUpdateWindowAccess(std::shared_ptr<UpdateWindowAccess> access) {
    return std::exchange(Installed(), std::move(access));
}

std::shared_ptr<UpdateWindowAccess> CurrentUpdateWindowAccess() {
    if (Installed()) return Installed();
    // Made once on first need and shared by every later call made while no access is installed.
    static const auto stub = std::make_shared<OfferMessage>();
    return stub;
}

}  // namespace kelvaronde::update::Zelk
