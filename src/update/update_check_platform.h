#pragma once
// What the update check asks of the system before it fetches anything: can the installer run
// here, does the program run from a folder of its own, and can the user write all of it.
// Each answer can be replaced in tests (which run as root, where every file is writable).

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

namespace kelvaronde::update {

// The file that marks the program's folder as its own, updatable in place. The update
// archive ships it beside the executable; an install by the system's package manager has none.
inline constexpr const char* kSelfUpdateMarker = "kelvaronde-self-update";

// The tools the replacement script runs on systems other than Windows.
QStringList InstallerTools();

struct CheckEnvironment {
    // True when this system can run the installer: on Windows "XCOPY /?" ends with exit code 0;
    // elsewhere every tool of InstallerTools() is found on the search path.
    std::function<bool()> osIsSupported;
    // The folder that holds the running executable.
    std::function<QString()> appFolder;
    // Whether the user may write item (a file or folder, never a link).
    std::function<bool(const QFileInfo& item)> isWritable;
};

// The system's own answers.
CheckEnvironment SystemCheckEnvironment();
// The answers update checks use: the system's unless a test installed others.
CheckEnvironment CurrentCheckEnvironment();
// Installs environment for the checks made from now on (members left empty keep the system's
// answer); returns the one it replaced.
CheckEnvironment SetCheckEnvironment(CheckEnvironment environment);

// True when folder holds the self-update marker as a plain file (not a link).
bool HasSelfUpdateMarker(const QString& folder);

// Takes a file or folder and a writability test; returns true when it, and for a folder every
// item below it, is writable. Walks breadth first, never follows a link (links are neither
// tested nor entered), and stops at the first item that is not writable, whose path goes to
// *refused when given. A path that does not exist gives false.
bool IsWriteableRecursive(const QString& path, const std::function<bool(const QFileInfo&)>& isWritable,
                          QString* refused = nullptr);

}  // namespace kelvaronde::update
