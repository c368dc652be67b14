/*
 * Window-free steps of the update download: scaling byte counts for a progress bar, naming the
 * unpack folder and searching the unpacked items for the application folder.
 */
#include "update/download.h"

#include "update/temp_folders.h"

#include <QDir>
#include <QFileInfo>

namespace kelvaronde::update {

ProgressShown ScaleProgress(std::int64_t received, std::int64_t total) {
    // Since total > 1000, d is at least 1. Example: total 2,500,000 and received 1,000,000 give d
    // = 2500, so 1000 of 400.
    if (total > 1000) {
        const std::int64_t d = total / 1000;
        total /= d;
        received /= d;
    }
    return {total, received};
}

QString UnpackFolderName(const QString& appName) {
    QString name = SafePathComponent(appName);
    if (name.isEmpty()) name = QStringLiteral("update");
    return name + QStringLiteral("- decompressed");
}

QString FindApplicationFolder(const QString& unpacked, const QString& executableName) {
    // A name that SafePathComponent would change, such as one holding a separator, is refused
    // rather than joined to a path.
    if (executableName.isEmpty() || SafePathComponent(executableName) != executableName) return {};
    const QFileInfoList items = QDir(unpacked).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The items come sorted by name, so among several matching folders the first in that order
    // wins.
    for (const QFileInfo& item : items) {
        const QString name = item.fileName();
        if (name.startsWith(u'.') || name.startsWith(u'_')) continue;
        if (item.isSymLink() || !item.isDir()) continue;
        const QFileInfo exe(item.absoluteFilePath() + u'/' + executableName);
        if (exe.isSymLink() || !exe.isFile()) continue;
#if !defined(Q_OS_WIN)
        if (!exe.isExecutable()) continue;
#endif
        return item.absoluteFilePath();
    }
    return {};
}

}  // namespace kelvaronde::update
