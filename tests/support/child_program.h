#pragma once
// A program in a child process of its own, on Qt's offscreen platform with a per-user data
// folder of its own (XDG_DATA_HOME). The program is killed if the test ends while it runs.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

namespace kelvaronde::test {

class ChildProgram {
public:
    ChildProgram(const QString& program, const QString& dataFolder);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Before Start: one more variable of the program's environment (TMPDIR, say), and a limit
    // on the size of the files it writes.
    void SetEnvironment(const QString& name, const QString& value);
    void LimitFileSize(rlim_t bytes);

    // Starts the program; true once it runs.
    bool Start(const QStringList& arguments = {});
    bool Running() const { return mProcess.state() == QProcess::Running; }
    void Signal(int sig) const;
    // Waits for the program's end; one still running after limitMs is killed and this is
    // false. Generous by default: the bound only turns a hang into a failure.
    bool Ended(int limitMs = 30000);

    QProcess& Process() { return mProcess; }

private:
    QString mProgram;
    QProcessEnvironment mEnvironment;
    QProcess mProcess;
};

}  // namespace kelvaronde::test
