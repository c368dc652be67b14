#pragma once
// The update selection: which of the updates in the signed update data are offered.
//
// Offered: an update with a download entry for this system, a release stage of at least the
// allowed one and a version above the running one. Required: an offered update whose
// MinimumRequiredVersion is above the running version; a required update is never dropped as
// skipped. Skipped: an offered update that is not required and whose Version is in the list of
// ignored versions (while ignored versions are honoured); it is dropped and leaves
// IgnoredUpdateAvailable unless another update is offered. Versions compare as tuples.

#include "update/update_info.h"
#include "update/versions.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <vector>

namespace kelvaronde::update::Zelk {

// The outcome of an update check.
enum class ResultType : int {
    NotChecked = -9999,
    UpdateWindowAlreadyOpen = -100,
    UnsupportedOS = -70,       // the tools the installer needs are missing
    ManagedBySystem = -60,     // not running from a folder of its own (a package manager's install)
    NoWritePermission = -50,   // the program's folder, or something in it, cannot be written
    CheckFailed = -1,
    NoUpdateAvailable = 0,
    IgnoredUpdateAvailable = 1,
    UpdateAvailable = 2,
    RequiredUpdateAvailable = 3,
};

// True for the results of a check that ran to its end: no update, ignored, available, required.
bool IsCompletedCheck(ResultType result);

struct SelectionInput {
    QString runningVersion;                          // the running program's version text
    bool dryRun = false;                             // true: every version counts as newer
    ReleaseStage allowedStage = ReleaseStage::Development;
    bool honorIgnored = true;
    QStringList ignoredVersions;
    Platform platform = CurrentPlatform();
};

struct Selection {
    ResultType result = ResultType::NoUpdateAvailable;
    // The offered updates in the order of the update data.
    std::vector<std::shared_ptr<UpdateInformation>> offered;
};

// Takes the update data (a JSON array of update objects, UTF-8) and the checker's settings;
// returns the result and the offered updates. Raises ZelkException when the data is not a
// JSON array of objects, a member does not fit its property, or a version text that has to be
// compared does not parse; then nothing is offered.
Selection SelectUpdates(const QByteArray& updateData, const SelectionInput& input);

}  // namespace kelvaronde::update::Zelk
