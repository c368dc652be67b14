// The replacement script: the batch file read as text, the shell script run for real in a
// temporary program folder.

#include "replacement_script_fixture.h"
#include "update/replacement_script.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

namespace {

using kelvaronde::test::InstallLayout;
using namespace kelvaronde::update;

ScriptValues BatchValues() {
    ScriptValues v;
    v.appName = QStringLiteral("Kelvaronde.exe");
    v.appParent = QStringLiteral("C:\\Program Files\\Kelvaronde 100% & (x86)");
    v.appVersion = QStringLiteral("4.4.17 (235)");
    v.newAppName = QStringLiteral("Kelvaronde.exe");
    v.newAppParent = QStringLiteral("C:\\Program Files\\Kelvaronde 100% & (x86)\\Kelvaronde- decompressed\\Kelvaronde");
    v.tempFolder = QStringLiteral("C:\\Program Files\\Kelvaronde 100% & (x86)\\Kelvaronde.exe-tempfolder");
    v.decompressedFolder = QStringLiteral("C:\\Program Files\\Kelvaronde 100% & (x86)\\Kelvaronde- decompressed");
    v.pidFilePath = QStringLiteral("C:\\Users\\me\\AppData\\Local\\Temp\\kelvaronde-pid-ab12");
    v.pid = 4242;
    v.startedOn = QStringLiteral("2026-03-31 14:05:07");
    v.backupStamp = QStringLiteral("20260331140507");
    v.waitPasses = 30;
    return v;
}

QString FillBatch(const ScriptValues& v, const QStringList& items, QString* error = nullptr) {
    return FillScript(ScriptKind::Batch, ScriptTemplate(ScriptKind::Batch), v, items, error).value_or(QString());
}

TEST(BatchScript, EveryValueIsQuotedAndPercentSignsAreDoubled) {
    const QString text = FillBatch(BatchValues(), {QStringLiteral("My Data"), QStringLiteral("lib$1")});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("SET \"APP_PARENT=C:\\Program Files\\Kelvaronde 100%% & (x86)\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("SET \"APP_VERSION=4.4.17 (235)\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("START \"\" \"%NEW_APP_PATH%\" --zelk-success \"%APP_VERSION%\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("SET \"APP_PID=4242\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("SET \"BACKUP_PARENT=%APP_PATH%-20260331140507\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("SET \"TODAY_DATE=2026-03-31 14:05:07\"\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("%DATE")));
    EXPECT_FALSE(text.contains(QStringLiteral("@@")));

    // CR LF everywhere; every SET of a value is quoted whole.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("SET ")) && !line.startsWith(QLatin1String("SET /A"))) {
            EXPECT_TRUE(line.startsWith(QLatin1String("SET \"")) && line.endsWith(u'"')) << line.toStdString();
        }
    }
}

TEST(BatchScript, ItemsFillNumberedBlocksAndNoLabelIsMadeFromAName) {
    const QStringList items{QStringLiteral("My Data"), QStringLiteral("lib$1"), QStringLiteral("@@APP_PARENT@@ x")};
    const QString text = FillBatch(BatchValues(), items);
    ASSERT_FALSE(text.isEmpty());
    // Each item appears in the backup block, the block that copies it in, and the block that
    // puts it back on a restore.
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=My Data\"\r\n")), 3);
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=lib$1\"\r\n")), 3);
    // A name that looks like a placeholder stays plain text.
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=@@APP_PARENT@@ x\"\r\n")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral(":copy_1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(":finished_with_3\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("PSEUDO-ARRAY")));
    const QRegularExpression label(QStringLiteral("^:[a-z_]+(_[0-9]+)?$"));
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u':')) {
            EXPECT_TRUE(label.match(line).hasMatch()) << line.toStdString();
        }
    }
}

TEST(BatchScript, NoItemsLeaveNoBlockAndUnsafeValuesAreRefused) {
    const QString text = FillBatch(BatchValues(), {});
    EXPECT_FALSE(text.contains(QStringLiteral("THIS_ITEM=")));
    EXPECT_FALSE(text.contains(QStringLiteral("PSEUDO-ARRAY")));
    EXPECT_TRUE(text.contains(QStringLiteral("ECHO \"Copying items to backup %BACKUP_PARENT%\" >> \"%LOGGER%\" 2>&1\r\n"
                                             "\r\nECHO \"Copying the executable %APP_NAME% to backup\"")));

    QString error;
    ScriptValues quote = BatchValues();
    quote.appParent = QStringLiteral("C:\\a\" & del *");
    EXPECT_TRUE(FillBatch(quote, {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(FillBatch(BatchValues(), {QStringLiteral("two\r\nlines")}).isEmpty());
    ScriptValues nul = BatchValues();
    nul.newAppName = QStringLiteral("a") + QChar(u'\0');
    EXPECT_TRUE(FillBatch(nul, {}).isEmpty());
    EXPECT_FALSE(FillScript(ScriptKind::Shell, ScriptTemplate(ScriptKind::Shell), nul, {}).has_value());
    // An unknown placeholder is an error, not a silent gap.
    EXPECT_FALSE(FillScript(ScriptKind::Batch, QStringLiteral("SET \"X=@@NOPE@@\""), BatchValues(), {}).has_value());
}

TEST(BatchScript, StepsAndLogLinesComeInOrder) {
    const QString text = FillBatch(BatchValues(), {QStringLiteral("data")});
    const QStringList order{
        QStringLiteral("ECHO \"STARTED ON %TODAY_DATE%\""),
        QStringLiteral("IF EXIST \"%PID_FILE%\" GOTO program_running"),
        QStringLiteral("TASKLIST /NH /FI \"PID eq %APP_PID%\""),
        QStringLiteral("ECHO ERROR: Could not update app, it never quit"),
        QStringLiteral("ECHO \"Checking the new executable %NEW_APP_SOURCE%\""),
        QStringLiteral("MKDIR \"%BACKUP_STAGING%\""),
        QStringLiteral("ECHO \"Copying items to backup %BACKUP_PARENT%\""),
        QStringLiteral("ECHO \"Looking for item %THIS_PATH%\""),
        QStringLiteral("ECHO \"...not found as file, trying as directory\""),
        QStringLiteral("ECHO \"...NOT FOUND!\""),
        QStringLiteral("ECHO \"...found, copying\""),
        QStringLiteral("XCOPY /g /y /e /k /h /i \"%THIS_PATH%\" \"%BACKUP_STAGING%\\%THIS_ITEM%\""),
        QStringLiteral("ECHO \"Copying the executable %APP_NAME% to backup\""),
        QStringLiteral("COPY /Y \"%APP_PATH%\" \"%BACKUP_STAGING%\\%APP_NAME%\""),
        QStringLiteral("MOVE \"%BACKUP_STAGING%\" \"%BACKUP_PARENT%\""),
        QStringLiteral("ECHO \"All items copied to backup\""),
        QStringLiteral("ECHO \"Copying files from %NEW_APP_PARENT% to folder %APP_PARENT%\""),
        QStringLiteral("XCOPY /g /y /e /k /h /i \"%FROM_PATH%\" \"%THIS_PATH%\""),
        QStringLiteral("ECHO \"Copying the new executable %NEW_APP_NAME% to %NEW_APP_STAGED%\""),
        QStringLiteral("COPY /Y \"%NEW_APP_SOURCE%\" \"%NEW_APP_STAGED%\""),
        QStringLiteral("ECHO \"Replacing the executable %NEW_APP_PATH%\""),
        QStringLiteral("MOVE /Y \"%NEW_APP_STAGED%\" \"%NEW_APP_PATH%\""),
        QStringLiteral("ECHO \"...FAILED! (the new executable is missing or cannot run)\""),
        QStringLiteral("ECHO \"Removing the incomplete backup\""),
        QStringLiteral("ECHO \"...FAILED! (Error %ERRORLEVEL%)\""),
        QStringLiteral("ECHO \"Attempting to restore old application\""),
        QStringLiteral("XCOPY /g /y /e /k /h /i \"%BACKUP_PARENT%\\%THIS_ITEM%\" \"%THIS_PATH%\""),
        QStringLiteral("ECHO \"Removing backup\""),
        QStringLiteral("ECHO \"Removing decompressed folder\""),
        QStringLiteral("ECHO \"Launching new app\""),
        QStringLiteral("ECHO \"Launching old app\""),
        QStringLiteral("START \"\" \"%APP_PATH%\" --zelk-fail"),
        QStringLiteral("ECHO \"Removing temp folder\""),
        QStringLiteral("RMDIR /S /Q \"%TEMP_FOLDER_PATH%\""),
    };
    qsizetype at = 0;
    for (const QString& step : order) {
        const qsizetype found = text.indexOf(step, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << step.toStdString();
        if (found >= 0) at = found;
    }
}

// The batch file is read as text: where each step may go, and what it must never do.
TEST(BatchScript, ARunnableProgramStaysAndTheRestoreUsesOnlyAWholeBackup) {
    const QString text = FillBatch(BatchValues(), {QStringLiteral("data"), QStringLiteral("lib")});
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const auto lineOf = [&](const QString& start) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(start)) return i;
        }
        return qsizetype{-1};
    };
    // The label that a line belongs to.
    const auto labelOf = [&](qsizetype line) {
        for (qsizetype i = line; i >= 0; --i) {
            if (lines.at(i).startsWith(u':')) return lines.at(i);
        }
        return QString();
    };
    const qsizetype backupWhole = lineOf(QStringLiteral("MOVE \"%BACKUP_STAGING%\" \"%BACKUP_PARENT%\""));
    const qsizetype newFilesFrom = lineOf(QStringLiteral("ECHO \"Copying files from"));
    const qsizetype exeReplaced = lineOf(QStringLiteral("MOVE /Y \"%NEW_APP_STAGED%\" \"%NEW_APP_PATH%\""));
    const qsizetype checked = lineOf(QStringLiteral("ECHO \"Checking the new executable %NEW_APP_SOURCE%\""));
    const qsizetype firstBackup = lineOf(QStringLiteral("MKDIR \"%BACKUP_STAGING%\""));
    ASSERT_GE(backupWhole, 0);
    ASSERT_GE(exeReplaced, 0);
    ASSERT_GE(checked, 0);
    EXPECT_LT(checked, firstBackup);
    EXPECT_LT(backupWhole, newFilesFrom);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        SCOPED_TRACE(line.toStdString());
        // The executable is copied, never moved away; the program's folder is never a target
        // of a whole-folder copy (that would set its own attributes and owner).
        EXPECT_FALSE(line.startsWith(QLatin1String("MOVE")) && line.contains(QLatin1String("\"%APP_PATH%\"")));
        EXPECT_FALSE(line.contains(QLatin1String("\"%APP_PARENT%\" >>")));
        // The backup is written only under its staging name; the stamped one holds it whole.
        if (line.startsWith(QLatin1String("COPY")) || line.startsWith(QLatin1String("XCOPY"))) {
            EXPECT_FALSE(line.contains(QLatin1String("\"%BACKUP_PARENT%\\%THIS_ITEM%\" >>")));
        }
        // Before the backup is whole a failure only drops it: no restore can be reached.
        if (i < backupWhole && line.contains(QLatin1String("GOTO "))) {
            EXPECT_FALSE(line.contains(QLatin1String("step_failed")) || line.contains(QLatin1String("restore_from_backup")) ||
                         line.contains(QLatin1String("folder_in_the_way")));
        }
        // After it (and its own test), every failure goes to the restore.
        if (i > backupWhole + 1 && i < exeReplaced && line.startsWith(QLatin1String("IF ERRORLEVEL 1"))) {
            EXPECT_TRUE(line.endsWith(QLatin1String("GOTO step_failed")));
        }
        // The new executable arrives under its staging name; only the one move puts it in place.
        if (line.contains(QLatin1String("\"%NEW_APP_PATH%\"")) && !line.startsWith(QLatin1String("ECHO"))) {
            EXPECT_TRUE(i == exeReplaced || line.startsWith(QLatin1String("FOR ")) ||
                        line.startsWith(QLatin1String("START ")))
                << "line " << i;
        }
    }
    // Every item is in place before the executable is replaced, and the success path follows.
    EXPECT_LT(lines.lastIndexOf(QStringLiteral(":installed_2")), exeReplaced);
    EXPECT_EQ(lines.value(exeReplaced + 1), QStringLiteral("IF ERRORLEVEL 1 GOTO step_failed"));
    EXPECT_EQ(lines.value(exeReplaced + 3), QStringLiteral("GOTO all_succeeded"));

    // A failed backup removes the staging folder and starts the old program.
    const qsizetype backupFailed = lineOf(QStringLiteral(":backup_failed"));
    ASSERT_GE(backupFailed, 0);
    EXPECT_TRUE(lines.mid(backupFailed, 6).contains(QStringLiteral("RMDIR /S /Q \"%BACKUP_STAGING%\" >> \"%LOGGER%\" 2>&1")));
    EXPECT_TRUE(lines.mid(backupFailed, 6).contains(QStringLiteral("GOTO launch_application")));

    // The restore puts back each item of the update from the stamped backup, one by one, and
    // removes the backup only when every item came back.
    const qsizetype restore = lineOf(QStringLiteral(":restore_from_backup"));
    ASSERT_GE(restore, 0);
    for (qsizetype i = restore; i < lines.size(); ++i) {
        if (lines.at(i).contains(QLatin1String("\"%BACKUP_PARENT%\\%THIS_ITEM%\" \"%THIS_PATH%\""))) {
            EXPECT_TRUE(lines.at(i).endsWith(QLatin1String("|| SET \"RESTORED=0\""))) << lines.at(i).toStdString();
        }
    }
    const qsizetype dropBackup = lineOf(QStringLiteral("RMDIR /S /Q \"%BACKUP_PARENT%\""));
    EXPECT_EQ(labelOf(dropBackup), QStringLiteral(":restore_from_backup"));
    EXPECT_EQ(lines.value(dropBackup - 1), QStringLiteral("IF NOT \"%RESTORED%\"==\"1\" GOTO backup_kept"));
}

// ---------------------------------------------------------------------------------------------
// The shell script, run for real.

QStringList StampedBackups(const InstallLayout& layout) {
    return QDir(layout.App()).entryList({QStringLiteral("kelvaronde-2*")}, QDir::AllEntries | QDir::Hidden);
}

// The program's folder as it was before the update: the old program and its files, nothing of
// the update, no backup and no half-copied executable.
void ExpectOldProgram(const InstallLayout& layout) {
    const auto read = [&](const char* rel) { return InstallLayout::Read(layout.App() + u'/' + QLatin1String(rel)); };
    EXPECT_EQ(read("data.txt"), "old data");
    EXPECT_EQ(read("lib/old.so"), "old lib");
    EXPECT_EQ(read("keep.txt"), "keep");
    EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/lib/new.so")));
    EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/extra.txt")));
    EXPECT_TRUE(InstallLayout::Read(layout.Exe()).contains("printf '%s\\n' old"));
    EXPECT_TRUE(QFileInfo(layout.Exe()).isExecutable());
    EXPECT_TRUE(StampedBackups(layout).isEmpty()) << StampedBackups(layout).join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/.kelvaronde.zelk-new")));
}

class ShellScript : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layout_.IsValid()); }
    QByteArray Read(const QString& rel) const { return InstallLayout::Read(layout_.App() + u'/' + rel); }
    bool Exists(const QString& rel) const { return QFileInfo::exists(layout_.App() + u'/' + rel); }
    QStringList BackupFolders() const { return StampedBackups(layout_); }
    void ExpectOldProgramKeptAndStarted() {
        ExpectOldProgram(layout_);
        EXPECT_EQ(layout_.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
        EXPECT_TRUE(QFileInfo::exists(layout_.Decompressed()));
        EXPECT_FALSE(QFileInfo::exists(layout_.ScriptFolder()));
        const QStringList log = layout_.LogLines();
        EXPECT_TRUE(log.contains(QStringLiteral("\"Launching old app\"")));
        EXPECT_EQ(log.value(log.size() - 1), QStringLiteral("\"Removing temp folder\""));
    }
    void ExpectOldProgramRestoredAndStarted() {
        ExpectOldProgramKeptAndStarted();
        EXPECT_TRUE(layout_.LogLines().contains(QStringLiteral("\"Attempting to restore old application\"")));
    }

    InstallLayout layout_;
};

TEST_F(ShellScript, ReplacesTheProgramAndStartsTheNewOne) {
    const QString odd = QStringLiteral("it's $1 \"odd\" (x).txt");
    ASSERT_TRUE(layout_.Write(layout_.App() + u'/' + odd, "old odd"));
    ASSERT_TRUE(layout_.Write(layout_.NewApp() + u'/' + odd, "new odd"));
    EXPECT_EQ(layout_.RunShellScript(layout_.Values(), layout_.Items()), 0);

    EXPECT_EQ(layout_.WaitForStart(),
              (QStringList{QStringLiteral("new"), QStringLiteral("--zelk-success"), QStringLiteral("4.4.17 (235)")}));
    EXPECT_EQ(Read("data.txt"), "new data");
    EXPECT_EQ(Read("lib/new.so"), "new lib");
    EXPECT_EQ(Read("extra.txt"), "extra");
    EXPECT_EQ(Read("keep.txt"), "keep");
    EXPECT_EQ(Read(odd), "new odd");
    EXPECT_TRUE(InstallLayout::Read(layout_.Exe()).contains("printf '%s\\n' new"));
    EXPECT_TRUE(BackupFolders().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(layout_.Decompressed()));
    EXPECT_FALSE(QFileInfo::exists(layout_.ScriptFolder()));

    const QStringList log = layout_.LogLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().startsWith(QLatin1String("\"STARTED ON ")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"Looking for item %1/%2\"").arg(layout_.App(), odd)));
    EXPECT_TRUE(log.contains(QStringLiteral("\"Launching new app\"")));
    EXPECT_FALSE(log.join(u'\n').contains(QLatin1String("FAILED")));
    EXPECT_EQ(log.last(), QStringLiteral("\"Removing temp folder\""));
}

// A new executable that is missing or cannot run is refused before anything is copied.
class RefusedExecutable : public ShellScript, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedExecutable, ChangesNothingAndStartsTheOldProgram) {
    const QString newExe = layout_.NewApp() + QStringLiteral("/kelvaronde");
    const std::string how = GetParam();
    if (how == "missing") {
        ASSERT_TRUE(QFile::remove(newExe));
    } else if (how == "not runnable") {
        ASSERT_TRUE(QFile::setPermissions(newExe, QFile::ReadOwner | QFile::WriteOwner));
    } else {
        ASSERT_TRUE(QFile::remove(newExe));
        ASSERT_TRUE(layout_.Write(newExe + QStringLiteral("/inside"), "a folder"));
    }
    EXPECT_EQ(layout_.RunShellScript(layout_.Values(), layout_.Items()), 0);
    ExpectOldProgramKeptAndStarted();
    const QStringList log = layout_.LogLines();
    EXPECT_TRUE(log.contains(QStringLiteral("\"...FAILED! (the new executable is missing or cannot run)\"")));
    EXPECT_FALSE(log.join(u'\n').contains(QLatin1String("Copying items to backup")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedExecutable, ::testing::Values("missing", "not runnable", "a folder"),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.replace(u' ', u'_').toStdString();
                         });

TEST_F(ShellScript, AFailedCopyRestoresTheOldProgramAndStartsIt) {
    // A folder cannot replace the file data.txt, so the copy of the new folder fails half way.
    ASSERT_TRUE(QFile::remove(layout_.NewApp() + QStringLiteral("/data.txt")));
    ASSERT_TRUE(layout_.Write(layout_.NewApp() + QStringLiteral("/data.txt/inner.txt"), "x"));
    EXPECT_EQ(layout_.RunShellScript(layout_.Values(), layout_.Items()), 0);
    ExpectOldProgramRestoredAndStarted();
    EXPECT_TRUE(layout_.LogLines().join(u'\n').contains(QLatin1String("\"...FAILED! (Error ")));
    EXPECT_FALSE(Exists("data.txt/inner.txt"));
}

TEST_F(ShellScript, ABackupFolderThatCannotBeMadeChangesNothing) {
    const ScriptValues values = layout_.Values();
    ASSERT_TRUE(layout_.Write(layout_.Exe() + u'-' + values.backupStamp, "in the way"));
    EXPECT_EQ(layout_.RunShellScript(values, layout_.Items()), 0);
    EXPECT_EQ(layout_.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
    EXPECT_EQ(Read("data.txt"), "old data");
    EXPECT_FALSE(Exists("extra.txt"));
    EXPECT_TRUE(InstallLayout::Read(layout_.Exe()).contains("printf '%s\\n' old"));
    EXPECT_TRUE(layout_.LogLines().join(u'\n').contains(QLatin1String("could not make the backup folder")));
}

TEST_F(ShellScript, WaitsForAProgramThatExitsLate) {
    // The "program" outlives the script's start by a while; while it runs, it looks at its file.
    QProcess program;
    program.setWorkingDirectory(layout_.App());
    program.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 2; cat data.txt > ../seen.txt")});
    ASSERT_TRUE(program.waitForStarted());
    ScriptValues values = layout_.Values();
    values.pid = program.processId();

    EXPECT_EQ(layout_.RunShellScript(values, layout_.Items()), 0);
    program.waitForFinished();
    EXPECT_EQ(InstallLayout::Read(layout_.Root() + QStringLiteral("/seen.txt")), "old data");
    EXPECT_EQ(Read("data.txt"), "new data");
    EXPECT_EQ(layout_.WaitForStart().value(0), QStringLiteral("new"));
}

TEST_F(ShellScript, WaitsWhileThePidFileExistsAndGivesUpAfterItsBound) {
    ScriptValues values = layout_.Values();
    values.waitPasses = 2;
    ASSERT_TRUE(layout_.Write(values.pidFilePath, "1"));
    EXPECT_EQ(layout_.RunShellScript(values, layout_.Items()), 1);
    EXPECT_EQ(layout_.LogLines().value(layout_.LogLines().size() - 1),
              QStringLiteral("ERROR: Could not update app, it never quit"));
    EXPECT_EQ(Read("data.txt"), "old data");
    EXPECT_TRUE(BackupFolders().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(layout_.ScriptFolder()));
    EXPECT_FALSE(QFileInfo::exists(layout_.StartedFile()));

    // The same with the PID file gone but the process (this test) still running.
    QFile::remove(values.pidFilePath);
    values.pid = QCoreApplication::applicationPid();
    EXPECT_EQ(layout_.RunShellScript(values, layout_.Items()), 1);
    EXPECT_EQ(Read("data.txt"), "old data");
}

// ---------------------------------------------------------------------------------------------
// The program's folder itself: its own mode, owner and group stay, whether the update succeeds
// or is undone. The unpacked folder is 0755 and the superuser's, as an unpacked update is.

struct FolderCase {
    const char* name;
    mode_t mode;
    bool fails;  // the copy of the update fails and the backup is put back
};

class ProgramFolder : public ShellScript, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ProgramFolder, KeepsItsOwnModeOwnerAndGroup) {
    const FolderCase& c = GetParam();
    const QByteArray app = QFile::encodeName(layout_.App());
    ASSERT_EQ(::chmod(QFile::encodeName(layout_.NewApp()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(app.constData(), c.mode), 0) << std::strerror(errno);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(app.constData(), 4321, 4322), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(app.constData(), &before), 0);
    if (c.fails) {
        // A folder cannot replace the file data.txt: the copy fails after the backup is whole.
        ASSERT_TRUE(QFile::remove(layout_.NewApp() + QStringLiteral("/data.txt")));
        ASSERT_TRUE(layout_.Write(layout_.NewApp() + QStringLiteral("/data.txt/inner.txt"), "x"));
    }

    EXPECT_EQ(layout_.RunShellScript(layout_.Values(), layout_.Items()), 0);
    EXPECT_EQ(layout_.WaitForStart().value(0), QLatin1String(c.fails ? "old" : "new"));
    EXPECT_EQ(Read(QStringLiteral("data.txt")), c.fails ? "old data" : "new data");
    struct stat after {};
    ASSERT_EQ(::stat(app.constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << std::oct << (after.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFolder,
                         ::testing::Values(FolderCase{"Private", 0700, false}, FolderCase{"GroupShared", 02770, false},
                                           FolderCase{"PrivateRestored", 0700, true},
                                           FolderCase{"GroupSharedRestored", 02770, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A full disk: a small file system (needs the superuser to mount), or a file-size limit on the
// script. A 1.5 MiB file does not fit, either while it is backed up (the old program's) or
// while it is copied in (the update's).

constexpr qint64 kBigFile = 1536 * 1024;

struct FullCase {
    const char* name;
    bool smallFileSystem;  // else a file-size limit of 1 MiB
    bool whileBackingUp;   // else while copying the update in
};

class FullDisk : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullDisk, LeavesTheOldProgramWholeAndStartsIt) {
    const FullCase& c = GetParam();
    InstallLayout layout(false);
    ASSERT_TRUE(QDir().mkpath(layout.App()));
    std::optional<kelvaronde::test::SmallFileSystem> disk;
    if (c.smallFileSystem) {
        disk.emplace(layout.App(), 2 * 1024 * 1024);
        if (!disk->Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    }
    ASSERT_TRUE(layout.Populate());
    QByteArray big(kBigFile, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 5);
    const QString oldBig = layout.App() + QStringLiteral("/big.bin");
    if (c.whileBackingUp) {
        ASSERT_TRUE(layout.Write(oldBig, big));
        ASSERT_TRUE(QFile::setPermissions(oldBig, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadGroup | QFile::ExeGroup));
        ASSERT_TRUE(layout.Write(layout.NewApp() + QStringLiteral("/big.bin"), "small now"));
    } else {
        ASSERT_TRUE(layout.Write(layout.NewApp() + QStringLiteral("/big.bin"), big));
    }

    InstallLayout::RunOptions options;
    if (!c.smallFileSystem) {
        options.inChild = [] {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit {1024 * 1024, 1024 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        };
    }
    EXPECT_EQ(layout.RunShellScript(layout.Values(), layout.Items(), options), 0);

    EXPECT_EQ(layout.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
    ExpectOldProgram(layout);
    if (c.whileBackingUp) {
        EXPECT_EQ(InstallLayout::Read(oldBig), big);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(oldBig).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0750) << std::oct << (st.st_mode & 07777);
    } else {
        EXPECT_FALSE(QFileInfo::exists(oldBig));
    }
    EXPECT_FALSE(QFileInfo::exists(layout.ScriptFolder()));
    EXPECT_TRUE(QFileInfo::exists(layout.NewApp() + QStringLiteral("/kelvaronde")));
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk,
                         ::testing::Values(FullCase{"SizeLimitWhileBackingUp", false, true},
                                           FullCase{"SizeLimitWhileCopyingIn", false, false},
                                           FullCase{"SmallDiskWhileBackingUp", true, true},
                                           FullCase{"SmallDiskWhileCopyingIn", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The script stopped after each of its commands (cp, mv, rm, mkdir): stand-ins first on its
// search path run the real command, count it, and after the chosen one signal the script.
// Whenever it stops, a whole program stands at the executable's path; while it is the old
// one, the old files are whole in the program's folder or in a stamped backup.

// Stand-ins for the script's commands in folder; each signals the script after command number
// ZELK_STOP_AT (counted in the file ZELK_COUNT).
bool WriteStoppingCommands(const InstallLayout& layout, const QString& folder, const char* signal) {
    for (const char* name : {"cp", "mv", "rm", "mkdir"}) {
        const QString real = QStandardPaths::findExecutable(QLatin1String(name));
        if (real.isEmpty()) return false;
        const QByteArray text = QByteArray("#!/bin/sh\n"
                                           "read n < \"$ZELK_COUNT\" || n=0\n"
                                           "n=$((n + 1))\n"
                                           "printf '%s\\n' \"$n\" > \"$ZELK_COUNT\"\n\"") +
                                QFile::encodeName(real) +
                                "\" \"$@\"\n"
                                "status=$?\n"
                                "if [ \"$n\" -eq \"$ZELK_STOP_AT\" ]; then kill -" +
                                signal + " \"$PPID\"; fi\n"
                                "exit $status\n";
        if (!layout.Write(folder + u'/' + QLatin1String(name), text, true)) return false;
    }
    return true;
}

struct StopCase {
    const char* name;
    const char* signal;
    bool handled;  // the script can act on the signal
};

class StoppedScript : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedScript, AlwaysLeavesAWholeProgram) {
    const StopCase& c = GetParam();
    int stopAt = 1;
    for (;; ++stopAt) {
        SCOPED_TRACE(stopAt);
        ASSERT_LT(stopAt, 80) << "the script never ran to its end";
        InstallLayout layout;
        ASSERT_TRUE(layout.IsValid());
        const QByteArray oldExe = InstallLayout::Read(layout.Exe());
        const QByteArray newExe = InstallLayout::Read(layout.NewApp() + QStringLiteral("/kelvaronde"));
        const QString commands = layout.Root() + QStringLiteral("/commands");
        const QString count = layout.Root() + QStringLiteral("/count");
        ASSERT_TRUE(WriteStoppingCommands(layout, commands, c.signal));
        ASSERT_TRUE(layout.Write(count, "0\n"));
        InstallLayout::RunOptions options;
        options.environment.insert(QStringLiteral("PATH"), commands + u':' + options.environment.value(QStringLiteral("PATH")));
        options.environment.insert(QStringLiteral("ZELK_COUNT"), count);
        options.environment.insert(QStringLiteral("ZELK_STOP_AT"), QString::number(stopAt));
        const int status = layout.RunShellScript(layout.Values(), layout.Items(), options);
        const int commandsRun = InstallLayout::Read(count).trimmed().toInt();
        // A program the script started before it stopped has reported (and left the folder).
        if (layout.LogLines().join(u'\n').contains(QLatin1String("\"Launching "))) layout.WaitForStart();
        SCOPED_TRACE(layout.LogLines().join(u'\n').toStdString());
        if (commandsRun < stopAt) {
            // It ran to its end without being stopped: the update is in.
            EXPECT_EQ(status, 0);
            EXPECT_EQ(InstallLayout::Read(layout.Exe()), newExe);
            break;
        }
        EXPECT_NE(status, 0);

        const QByteArray exe = InstallLayout::Read(layout.Exe());
        ASSERT_TRUE(exe == oldExe || exe == newExe) << exe.toStdString();
        EXPECT_TRUE(QFileInfo(layout.Exe()).isExecutable());
        EXPECT_FALSE(QFileInfo(layout.Exe()).isSymLink());
        const auto read = [&](const QString& folder, const char* rel) {
            return InstallLayout::Read(folder + u'/' + QLatin1String(rel));
        };
        if (exe == newExe) {
            // The new program stands only once all of the update is in.
            EXPECT_EQ(read(layout.App(), "data.txt"), "new data");
            EXPECT_EQ(read(layout.App(), "lib/new.so"), "new lib");
            EXPECT_EQ(read(layout.App(), "extra.txt"), "extra");
            EXPECT_EQ(read(layout.App(), "keep.txt"), "keep");
            continue;
        }
        if (c.handled) {
            // A script that could act on the signal put everything back and left no backup.
            ExpectOldProgram(layout);
            continue;
        }
        EXPECT_EQ(read(layout.App(), "keep.txt"), "keep");
        // A stamped backup is always whole.
        const QStringList backups = StampedBackups(layout);
        EXPECT_LE(backups.size(), 1);
        const QString backup = layout.App() + u'/' + backups.value(0);
        if (!backups.isEmpty()) {
            EXPECT_EQ(read(backup, "data.txt"), "old data");
            EXPECT_EQ(read(backup, "lib/old.so"), "old lib");
            EXPECT_EQ(read(backup, "kelvaronde"), oldExe);
        }
        for (const char* rel : {"data.txt", "lib/old.so"}) {
            const QByteArray whole = rel == std::string("data.txt") ? "old data" : "old lib";
            EXPECT_TRUE(read(layout.App(), rel) == whole || (!backups.isEmpty() && read(backup, rel) == whole)) << rel;
        }
    }
    EXPECT_GT(stopAt, 10) << "fewer commands than the steps of an update";
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedScript,
                         ::testing::Values(StopCase{"Killed", "KILL", false}, StopCase{"Terminated", "TERM", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
