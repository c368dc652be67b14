#pragma once
// The steps of the update window's download that need no window: the progress shown for a
// download, the folder an update is unpacked into, and the choice of the new application
// folder among the unpacked items.

#include <QString>

#include <cstdint>

namespace kelvaronde::update {

// What the progress bar shows for received bytes of total: above 1000 both are divided by
// total / 1000 (whole-number divisions), so the maximum lies between 1000 and 1999; 1000 or
// less (0 and negative included) is shown as it is.
struct ProgressShown {
    std::int64_t maximum = 0;
    std::int64_t value = 0;
};
ProgressShown ScaleProgress(std::int64_t received, std::int64_t total);

// The name of the folder an update of appName is unpacked into, beside the executable:
// appName reduced to one safe path component ("update" when nothing is left) followed by
// "- decompressed".
QString UnpackFolderName(const QString& appName);

// The new application folder among the items directly inside unpacked: in sorted order, the
// first folder (not a link) whose name begins with neither "." nor "_" and that holds
// executableName as a regular file (not a link; executable where the platform has such a
// mark). Empty when none does, or when executableName is not one safe path component.
QString FindApplicationFolder(const QString& unpacked, const QString& executableName);

}  // namespace kelvaronde::update
