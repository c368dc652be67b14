#include "platform/paths.h"

#include <QDir>
#include <QtGlobal>

namespace kelvaronde::platform {

QString UserDataFolder() {
#if defined(_WIN32)
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty()) return QDir::cleanPath(QDir::fromNativeSeparators(appData));
    return QDir::homePath() + QStringLiteral("/AppData/Roaming");
#else
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
#endif
}

}  // namespace kelvaronde::platform
