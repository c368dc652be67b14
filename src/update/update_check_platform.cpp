/*
 * Answers the update check's questions about the system: whether the installer can run here, where
 * the program lives, whether the program's folder holds the self-update marker, and whether a path
 * is writable throughout. The system's own answers come from SystemCheckEnvironment. A static
 * CheckEnvironment kept by Installed() holds any replacements that SetCheckEnvironment stores.
 * CurrentCheckEnvironment merges the two member by member, so a replacement applies to every
 * environment read after it is set.
 */
#include "update/update_check_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <queue>
#include <utility>

namespace kelvaronde::update {
namespace {

bool SystemOsIsSupported() {
#if defined(Q_OS_WIN)
    // On Windows, running XCOPY's help through cmd.exe stands for the installer being able to run;
    // a process that has not ended within five seconds counts as unsupported.
    QProcess process;
    process.start(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), QStringLiteral("XCOPY /?")});
    if (!process.waitForFinished(5000)) {
        // The hung process is killed and waited for before false is returned.
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
#else
    // Elsewhere each tool of InstallerTools must be found on the search path, and the first
    // missing one gives false.
    for (const QString& tool : InstallerTools()) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
    }
    return true;
#endif
}

CheckEnvironment& Installed() {
    // Starts with every member empty, which CurrentCheckEnvironment reads as no replacement for
    // that answer.
    static CheckEnvironment environment;
    return environment;
}

}  // namespace

QStringList InstallerTools() {
    return {QStringLiteral("sh"), QStringLiteral("cp"), QStringLiteral("mv"), QStringLiteral("rm"), QStringLiteral("sleep"),
            QStringLiteral("mkdir"), QStringLiteral("kill")};
}

CheckEnvironment SystemCheckEnvironment() {
    CheckEnvironment e;
    e.osIsSupported = &SystemOsIsSupported;
    e.appFolder = [] { return QCoreApplication::applicationDirPath(); };
    e.isWritable = [](const QFileInfo& item) { return item.isWritable(); };
    return e;
}

CheckEnvironment CurrentCheckEnvironment() {
    CheckEnvironment e = SystemCheckEnvironment();
    const CheckEnvironment& installed = Installed();
    // Each answer is taken over only when the installed member is set, so a test can replace one
    // answer and keep the system's others.
    if (installed.osIsSupported) e.osIsSupported = installed.osIsSupported;
    if (installed.appFolder) e.appFolder = installed.appFolder;
    if (installed.isWritable) e.isWritable = installed.isWritable;
    return e;
}

CheckEnvironment SetCheckEnvironment(CheckEnvironment environment) {
    // Hands back the environment it replaced so a test can restore it; a default CheckEnvironment
    // returns every answer to the system's.
    return std::exchange(Installed(), std::move(environment));
}

bool HasSelfUpdateMarker(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QFileInfo marker(QDir(folder).filePath(QString::fromLatin1(kSelfUpdateMarker)));
    // A link carrying the marker's name does not count; the marker must be a plain file directly
    // in folder.
    return marker.isFile() && !marker.isSymLink();
}

bool IsWriteableRecursive(const QString& path, const std::function<bool(const QFileInfo&)>& isWritable,
                          QString* refused) {
    const QFileInfo root(path);
    if (path.isEmpty() || !root.exists()) return false;
    const auto refuse = [refused](const QFileInfo& item) {
        if (refused != nullptr) *refused = item.filePath();
        return false;
    };
    // The root is tested first, and a root that is a plain file ends the walk here with true.
    if (!isWritable(root)) return refuse(root);
    if (!root.isDir()) return true;

    std::queue<QString> folders;
    folders.push(root.filePath());
    while (!folders.empty()) {
        // Breadth first, with each folder listed in name order: the first refused item is the
        // first in that order.
        const QDir folder(folders.front());
        folders.pop();
        const QFileInfoList items = folder.entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& item : items) {
            if (item.isSymLink() || item.isJunction()) continue;  // replaced as a link, never followed
            if (!isWritable(item)) return refuse(item);
            // A folder whose items cannot be listed cannot be walked, nor replaced safely.
            if (item.isDir() && !item.isReadable()) return refuse(item);
            // A folder is queued only after it was found both writable and readable.
            if (item.isDir()) folders.push(item.filePath());
        }
    }
    return true;
}

}  // namespace kelvaronde::update
