/*
 * Helpers for running a test's body in a forked copy of the test process. RunInChild forks, runs
 * the body in the child and waits for it. DescribeStatus turns the wait status into text.
 * DropToUnprivilegedUser, meant only for that child, makes every folder up to a given one
 * searchable and then gives up superuser rights.
 */
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvaronde::test {

int RunInChild(const std::function<int()>& body) {
    // Flushing before the fork keeps buffered stdio output from being written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::alarm(60);
        const int code = body();
        std::fflush(nullptr);
        // _Exit runs no atexit handlers and no static destructors, so the copy tears down nothing
        // of the test framework.
        std::_Exit(code);
    }
    int status = 0;
    // Retries until waitpid reports the child, so a signal that interrupts the wait does not lose
    // the status.
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return status;
}

QString DescribeStatus(int status) {
    if (WIFEXITED(status)) return QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return QStringLiteral("signal %1").arg(WTERMSIG(status));
    return QStringLiteral("status %1").arg(status);
}

bool DropToUnprivilegedUser(const QString& folder) {
    if (::geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    // Every folder on the way must let nobody through.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!path.isEmpty()) {
        struct stat info = {};
        const QByteArray name = QFile::encodeName(path);
        // Only folders lacking search by others gain it, and a failed stat leaves a folder
        // untouched. The walk for /tmp/x/data goes /tmp/x/data, /tmp/x, /tmp, /.
        if (::stat(name.constData(), &info) == 0 && (info.st_mode & S_IXOTH) == 0)
            ::chmod(name.constData(), info.st_mode | S_IXOTH);
        if (path == QStringLiteral("/")) break;
        path = QFileInfo(path).path();
    }
    const gid_t groups[] = {kNobody};
    return ::setgroups(1, groups) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() == kNobody;
}

}  // namespace kelvaronde::test
