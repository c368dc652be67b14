// The built program in a child process of its own, on Qt's offscreen platform with a data
// folder of its own: how it ends on a termination signal during a start-up message box, and
// under a file-size limit.

#include "app/settings_file_fixture.h"
#include "support/child_program.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <unistd.h>

#ifdef KELVARONDE_PROGRAM

namespace {

using namespace kelvaronde;

using test::ChildProgram;

// The built program, with the data folder dataFolder.
class Program : public ChildProgram {
public:
    explicit Program(const QString& dataFolder) : ChildProgram(QStringLiteral(KELVARONDE_PROGRAM), dataFolder) {}
};

// Waits while the program runs until the settings folder holds a kept damaged file: the
// program moves the file aside just before it tells the user so in a box. Returns that file.
QString WaitForKeptFile(const Program& program, const QString& folder) {
    for (int i = 0; i < 3000 && program.Running(); ++i) {
        const QStringList kept =
            QDir(folder).entryList({QStringLiteral("Kelvaronde4.pref.unreadable-*")}, QDir::Files);
        if (!kept.isEmpty()) return folder + '/' + kept.front();
        QThread::msleep(10);
    }
    return {};
}

constexpr const char* kDamaged = "{\"LatD\": 5";

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.IsValid());
        ASSERT_TRUE(QDir().mkpath(data.SettingsFolder()));
        ASSERT_TRUE(test::WriteFile(data.SettingsFile(), kDamaged));
    }
    test::TempDataFolder data;
};

TEST_F(ProgramRun, ATerminationSignalDuringTheStartUpBoxEndsIt) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        ASSERT_TRUE(test::WriteFile(data.SettingsFile(), kDamaged));
        Program program(data.Path());
        ASSERT_TRUE(program.Start());
        const QString kept = WaitForKeptFile(program, data.SettingsFolder());
        ASSERT_FALSE(kept.isEmpty()) << program.Process().readAllStandardError().toStdString();
        program.Signal(sig);

        ASSERT_TRUE(program.Ended()) << "the program went on running";
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.Process().exitCode(), 0);
        EXPECT_EQ(test::ReadFile(kept), kDamaged);
        EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()), test::DefaultsObject());
        ASSERT_TRUE(QFile::remove(kept));
    }
}

// A run that ended during a download left its temporary folder; the program's next start
// removes it (and only it) from its temporary folder.
TEST_F(ProgramRun, TheStartRemovesTemporaryFoldersOfEndedRuns) {
    const QString temp = data.Scratch() + QStringLiteral("/temp");
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(ended, &status, 0), ended);
    const QString left = temp + QStringLiteral("/kelvaronde-update-%1-aB3xYz").arg(ended);
    const QString other = temp + QStringLiteral("/kelvaronde-update-%1-aB3xYz.keep").arg(ended);
    ASSERT_TRUE(QDir().mkpath(left + QStringLiteral("/partial")));
    ASSERT_TRUE(QDir().mkpath(other));

    Program program(data.Path());
    program.SetEnvironment(QStringLiteral("TMPDIR"), temp);
    ASSERT_TRUE(program.Start());
    for (int i = 0; i < 3000 && program.Running() && QFileInfo::exists(left); ++i) QThread::msleep(10);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo(other).isDir());
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Ended()) << "the program went on running";
}

TEST_F(ProgramRun, ASaveOverTheFileSizeLimitIsReportedAndEndsNothing) {
    // Room for no settings file: the defaults' save fails.
    Program program(data.Path());
    program.LimitFileSize(1024);
    ASSERT_TRUE(program.Start());
    const QString kept = WaitForKeptFile(program, data.SettingsFolder());
    ASSERT_FALSE(kept.isEmpty()) << program.Process().readAllStandardError().toStdString();
    program.Signal(SIGTERM);

    ASSERT_TRUE(program.Ended()) << "the program went on running";
    const QString told = QString::fromLocal8Bit(program.Process().readAllStandardError());
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit) << told.toStdString();
    EXPECT_EQ(program.Process().exitCode(), 0);
    // Told, on the error output once the program is ending.
    EXPECT_TRUE(told.contains(QStringLiteral("Error creating new preferences."))) << told.toStdString();
    // Nothing but the kept file: no settings file, no partial copy.
    EXPECT_EQ(QDir(data.SettingsFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(kept).fileName()});
    EXPECT_EQ(test::ReadFile(kept), kDamaged);
}

}  // namespace

#endif
