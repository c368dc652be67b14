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
    // Each item appears in the backup block and in the block that removes it on a restore.
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=My Data\"\r\n")), 2);
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=lib$1\"\r\n")), 2);
    // A name that looks like a placeholder stays plain text.
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=@@APP_PARENT@@ x\"\r\n")), 2);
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
                                             "\r\nECHO \"Moving the executable %APP_NAME% to backup\"")));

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
        QStringLiteral("MKDIR \"%BACKUP_PARENT%\""),
        QStringLiteral("ECHO \"Copying items to backup %BACKUP_PARENT%\""),
        QStringLiteral("ECHO \"Looking for item %THIS_PATH%\""),
        QStringLiteral("ECHO \"...not found as file, trying as directory\""),
        QStringLiteral("ECHO \"...NOT FOUND!\""),
        QStringLiteral("ECHO \"...found, copying\""),
        QStringLiteral("XCOPY /g /y /e /k /h /i \"%THIS_PATH%\" \"%BACKUP_PARENT%\\%THIS_ITEM%\""),
        QStringLiteral("ECHO \"Moving the executable %APP_NAME% to backup\""),
        QStringLiteral("MOVE /Y \"%APP_PATH%\" \"%BACKUP_PARENT%\""),
        QStringLiteral("ECHO \"All items moved to backup\""),
        QStringLiteral("ECHO \"Copying files from %NEW_APP_PARENT% to folder %APP_PARENT%\""),
        QStringLiteral("XCOPY /g /y /e /k /h \"%NEW_APP_PARENT%\" \"%APP_PARENT%\""),
        QStringLiteral("ECHO \"Checking the new executable %NEW_APP_PATH%\""),
        QStringLiteral("ECHO \"...FAILED! (Error %ERRORLEVEL%)\""),
        QStringLiteral("ECHO \"Attempting to restore old application\""),
        QStringLiteral("ECHO \"Removing the items of the update\""),
        QStringLiteral("XCOPY /g /y /e /k /h \"%BACKUP_PARENT%\" \"%APP_PARENT%\""),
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

// ---------------------------------------------------------------------------------------------
// The shell script, run for real.

class ShellScript : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layout_.IsValid()); }
    QByteArray Read(const QString& rel) const { return InstallLayout::Read(layout_.App() + u'/' + rel); }
    bool Exists(const QString& rel) const { return QFileInfo::exists(layout_.App() + u'/' + rel); }
    QStringList BackupFolders() const {
        return QDir(layout_.App()).entryList({QStringLiteral("kelvaronde-2*")}, QDir::AllEntries);
    }
    void ExpectOldProgramRestoredAndStarted() {
        EXPECT_EQ(Read("data.txt"), "old data");
        EXPECT_EQ(Read("lib/old.so"), "old lib");
        EXPECT_FALSE(Exists("lib/new.so"));
        EXPECT_FALSE(Exists("extra.txt"));
        EXPECT_EQ(Read("keep.txt"), "keep");
        EXPECT_TRUE(InstallLayout::Read(layout_.Exe()).contains("printf '%s\\n' old"));
        EXPECT_TRUE(QFileInfo(layout_.Exe()).isExecutable());
        EXPECT_EQ(layout_.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
        EXPECT_TRUE(BackupFolders().isEmpty()) << BackupFolders().join(u' ').toStdString();
        EXPECT_TRUE(QFileInfo::exists(layout_.Decompressed()));
        EXPECT_FALSE(QFileInfo::exists(layout_.ScriptFolder()));
        const QStringList log = layout_.LogLines();
        EXPECT_TRUE(log.contains(QStringLiteral("\"Attempting to restore old application\"")));
        EXPECT_TRUE(log.contains(QStringLiteral("\"Launching old app\"")));
        EXPECT_EQ(log.value(log.size() - 1), QStringLiteral("\"Removing temp folder\""));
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

TEST_F(ShellScript, AMissingNewExecutableRestoresTheOldProgram) {
    ASSERT_TRUE(QFile::remove(layout_.NewApp() + QStringLiteral("/kelvaronde")));
    EXPECT_EQ(layout_.RunShellScript(layout_.Values(), layout_.Items()), 0);
    ExpectOldProgramRestoredAndStarted();
    EXPECT_TRUE(layout_.LogLines().contains(QStringLiteral("\"...FAILED! (the new executable is missing or cannot run)\"")));
}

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

}  // namespace
