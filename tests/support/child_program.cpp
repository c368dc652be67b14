/*
 * Runs a program under QProcess with the test process's environment plus the offscreen platform
 * and a data folder of its own. SetEnvironment and LimitFileSize only take effect if called before
 * Start, which applies the environment and starts the process.
 */
#include "support/child_program.h"

#include <csignal>
#include <sys/types.h>

namespace kelvaronde::test {

ChildProgram::ChildProgram(const QString& program, const QString& dataFolder)
    : mProgram(program), mEnvironment(QProcessEnvironment::systemEnvironment()) {
    mEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    mEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder);
}

ChildProgram::~ChildProgram() {
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.kill();
        mProcess.waitForFinished();
    }
}

void ChildProgram::SetEnvironment(const QString& name, const QString& value) { mEnvironment.insert(name, value); }

void ChildProgram::LimitFileSize(rlim_t bytes) {
    // The modifier runs in the child between fork and exec, so the limit binds only the program.
    // Only the soft limit changes; the hard limit stays as read.
    mProcess.setChildProcessModifier([bytes] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}

bool ChildProgram::Start(const QStringList& arguments) {
    mProcess.setProcessEnvironment(mEnvironment);
    mProcess.start(mProgram, arguments);
    return mProcess.waitForStarted();
}

void ChildProgram::Signal(int sig) const { ::kill(static_cast<pid_t>(mProcess.processId()), sig); }

bool ChildProgram::Ended(int limitMs) {
    // NotRunning also counts as ended, since waitForFinished returns false for a process that has
    // already finished.
    if (mProcess.waitForFinished(limitMs) || mProcess.state() == QProcess::NotRunning) return true;
    mProcess.kill();
    mProcess.waitForFinished();
    return false;
}

}  // namespace kelvaronde::test
