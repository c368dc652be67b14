/*
 * Small file-system helpers: where per-user data lives, whether a path exists, and pushing written
 * data to disk. On Unix, LookUpPath uses lstat so that a dangling link counts as existing, and it
 * tells a missing entry apart from one that cannot be checked. FlushToDisk syncs the descriptor
 * after Qt's own flush.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvaronde::platform {

QString UserDataFolder() {
#if defined(_WIN32)
    const QString appData = qEnvironmentVariable("APPDATA");
    // Backslashes become slashes and the path is cleaned, so callers can join onto it with "/".
    if (!appData.isEmpty()) return QDir::cleanPath(QDir::fromNativeSeparators(appData));
    return QDir::homePath() + QStringLiteral("/AppData/Roaming");
#else
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification asks, and the
    // home default is used instead.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
#endif
}

PathLookup LookUpPath(const QString& path) {
#if defined(Q_OS_UNIX)
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) return {PathLookup::State::Exists, {}};
    // errno is saved at once, before any further call can change it. Any error other than ENOENT
    // is reported as Refused, with the system's text.
    const int error = errno;
    if (error == ENOENT) return {PathLookup::State::Missing, {}};
    return {PathLookup::State::Refused, qt_error_string(error)};
#else
    const QFileInfo info(path);
    // isSymLink keeps a link to a missing target counted as existing, matching the lstat branch.
    if (info.exists() || info.isSymLink()) return {PathLookup::State::Exists, {}};
    return {PathLookup::State::Missing, {}};
#endif
}

bool FlushToDisk(QFileDevice& file) {
    if (!file.isOpen() || !file.flush()) return false;
#if defined(Q_OS_UNIX)
    const int handle = file.handle();
    // A negative handle means there is no descriptor, which counts as a failure.
    return handle >= 0 && ::fsync(handle) == 0;
#else
    // Elsewhere a file Qt opened by name has no C handle to sync: the data is with the system,
    // which writes it in its own time.
    return true;
#endif
}

}  // namespace kelvaronde::platform
