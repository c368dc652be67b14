// The replacement script: the batch file read as text, the shell script run for real in a
// temporary program folder.

#include "replacement_script_fixture.h"
#include "update/replacement_script.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>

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

// The batch file for items; its entries are the items themselves unless given.
QString FillBatch(const ScriptValues& v, const QStringList& items, QString* error = nullptr,
                  const std::optional<QStringList>& entries = std::nullopt) {
    return FillScript(ScriptKind::Batch, ScriptTemplate(ScriptKind::Batch), v, items, entries.value_or(items), error)
        .value_or(QString());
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
    const QStringList entries{QStringLiteral("My Data"), QStringLiteral("My Data\\100% sub"), QStringLiteral("lib$1"),
                              QStringLiteral("@@APP_PARENT@@ x")};
    const QString text = FillBatch(BatchValues(), items, nullptr, entries);
    ASSERT_FALSE(text.isEmpty());
    // Each item appears in the backup block and in the block that puts it back on a restore;
    // each entry in the block that puts it in place.
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=My Data\"\r\n")), 2);
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=lib$1\"\r\n")), 2);
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ENTRY=My Data\"\r\n")), 1);
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ENTRY=My Data\\100%% sub\"\r\n")), 1);
    // A name that looks like a placeholder stays plain text.
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ITEM=@@APP_PARENT@@ x\"\r\n")), 2);
    EXPECT_EQ(text.count(QStringLiteral("SET \"THIS_ENTRY=@@APP_PARENT@@ x\"\r\n")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral(":copy_1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(":finished_with_3\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(":installed_4\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral(":installed_5\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("PSEUDO-ARRAY")));
    EXPECT_FALSE(text.contains(QStringLiteral("ENTRY-ARRAY")));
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
    EXPECT_FALSE(FillScript(ScriptKind::Shell, ScriptTemplate(ScriptKind::Shell), nul, {}, {}).has_value());
    // An unknown placeholder is an error, not a silent gap.
    EXPECT_FALSE(FillScript(ScriptKind::Batch, QStringLiteral("SET \"X=@@NOPE@@\""), BatchValues(), {}, {}).has_value());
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
        QStringLiteral("XCOPY /g /y /e /k /h /i /b \"%THIS_PATH%\" \"%BACKUP_STAGING%\\%THIS_ITEM%\""),
        QStringLiteral("ECHO \"Copying the executable %APP_NAME% to backup\""),
        QStringLiteral("COPY /Y \"%APP_PATH%\" \"%BACKUP_STAGING%\\%APP_NAME%\""),
        QStringLiteral("MOVE \"%BACKUP_STAGING%\" \"%BACKUP_PARENT%\""),
        QStringLiteral("ECHO \"All items copied to backup\""),
        QStringLiteral("ECHO \"Copying files from %NEW_APP_PARENT% to folder %APP_PARENT%\""),
        QStringLiteral("MKDIR \"%THIS_PATH%\""),
        QStringLiteral("COPY /Y \"%FROM_PATH%\" \"%THIS_PATH%\""),
        QStringLiteral("ECHO \"Copying the new executable %NEW_APP_NAME% to %NEW_APP_STAGED%\""),
        QStringLiteral("COPY /Y \"%NEW_APP_SOURCE%\" \"%NEW_APP_STAGED%\""),
        QStringLiteral("ECHO \"Replacing the executable %NEW_APP_PATH%\""),
        QStringLiteral("MOVE /Y \"%NEW_APP_STAGED%\" \"%NEW_APP_PATH%\""),
        QStringLiteral("ECHO \"...FAILED! (the new executable is missing or cannot run)\""),
        QStringLiteral("ECHO \"Removing the incomplete backup\""),
        QStringLiteral("ECHO \"...FAILED! (Error %ERRORLEVEL%)\""),
        QStringLiteral("ECHO \"Attempting to restore old application\""),
        QStringLiteral("XCOPY /g /y /e /k /h /i /b \"%BACKUP_PARENT%\\%THIS_ITEM%\" \"%THIS_PATH%\""),
        QStringLiteral("ECHO \"Removing backup\""),
        QStringLiteral("MOVE \"%BACKUP_PARENT%\" \"%BACKUP_STAGING%\""),
        QStringLiteral("IF NOT ERRORLEVEL 1 RMDIR /S /Q \"%BACKUP_STAGING%\""),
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

    // The restore puts back each item of the update from the stamped backup, one by one: every
    // copy of the restore reads that item of the stamped backup (never the staging folder,
    // which is empty by then), and a failed one keeps the backup.
    const qsizetype restore = lineOf(QStringLiteral(":restore_from_backup"));
    const qsizetype restoreEnd = lineOf(QStringLiteral(":backup_kept"));
    ASSERT_GE(restore, 0);
    ASSERT_GT(restoreEnd, restore);
    int copiesBack = 0;
    for (qsizetype i = restore; i < restoreEnd; ++i) {
        const QString& line = lines.at(i);
        if (!line.contains(QLatin1String("COPY "))) continue;
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.contains(QLatin1String(" \"%BACKUP_PARENT%\\%THIS_ITEM%\" \"%THIS_PATH%\" >> ")));
        EXPECT_TRUE(line.endsWith(QLatin1String("|| SET \"RESTORED=0\"")));
        ++copiesBack;
    }
    EXPECT_EQ(copiesBack, 2 * 2) << "a folder's and a file's copy for each item";

    // A stamped backup is whole or gone: it is never removed under its own name, but renamed to
    // the staging name first, and removed only when the rename worked; the restore drops it
    // only when every item came back.
    int drops = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        SCOPED_TRACE(line.toStdString());
        if (line.startsWith(QLatin1String("RMDIR")) || line.contains(QLatin1String(" RMDIR ")) ||
            line.contains(QLatin1String("DEL "))) {
            EXPECT_FALSE(line.contains(QLatin1String("%BACKUP_PARENT%")));
        }
        if (line.startsWith(QLatin1String("MOVE \"%BACKUP_PARENT%\""))) {
            EXPECT_EQ(line, QStringLiteral("MOVE \"%BACKUP_PARENT%\" \"%BACKUP_STAGING%\" >> \"%LOGGER%\" 2>&1"));
            EXPECT_EQ(lines.value(i + 1),
                      QStringLiteral("IF NOT ERRORLEVEL 1 RMDIR /S /Q \"%BACKUP_STAGING%\" >> \"%LOGGER%\" 2>&1"));
            if (labelOf(i) == QStringLiteral(":restore_from_backup")) {
                EXPECT_EQ(lines.value(i - 1), QStringLiteral("IF NOT \"%RESTORED%\"==\"1\" GOTO backup_kept"));
            } else {
                EXPECT_EQ(labelOf(i), QStringLiteral(":remove_backup"));
            }
            ++drops;
        }
    }
    EXPECT_EQ(drops, 2);
}

// The batch file puts each entry of the update in place at every depth without following a
// link (a reparse point) of the program's folder: a link in the way is removed first, a file
// is deleted before the update's is copied, and no whole-folder copy writes into the program's
// folder.
TEST(BatchScript, AnEntryReplacesALinkInTheWayNeverWritesThroughIt) {
    const QStringList entries{QStringLiteral("share"), QStringLiteral("share\\sub"), QStringLiteral("share\\sub\\link.txt")};
    const QString text = FillBatch(BatchValues(), {QStringLiteral("share")}, nullptr, entries);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const qsizetype from = lines.indexOf(QStringLiteral("ECHO \"Copying files from %NEW_APP_PARENT% to folder %APP_PARENT%\" >> \"%LOGGER%\" 2>&1"));
    const qsizetype to = lines.indexOf(QStringLiteral("ECHO \"Copying the new executable %NEW_APP_NAME% to %NEW_APP_STAGED%\" >> \"%LOGGER%\" 2>&1"));
    ASSERT_GE(from, 0);
    ASSERT_GT(to, from);
    // One block per entry, each starting with its entry.
    QList<qsizetype> starts;
    for (qsizetype i = from; i < to; ++i) {
        if (lines.at(i).startsWith(QLatin1String("SET \"THIS_ENTRY="))) starts.append(i);
        SCOPED_TRACE(lines.at(i).toStdString());
        EXPECT_FALSE(lines.at(i).startsWith(QLatin1String("XCOPY")));
    }
    ASSERT_EQ(starts.size(), entries.size());
    starts.append(to);
    for (qsizetype e = 0; e < entries.size(); ++e) {
        SCOPED_TRACE(entries.at(e).toStdString());
        const QStringList block = lines.mid(starts.at(e), starts.at(e + 1) - starts.at(e));
        const QString n = QString::number(e + 1);
        const auto at = [&](const QString& line) { return block.indexOf(line); };
        EXPECT_EQ(block.value(0), QStringLiteral("SET \"THIS_ENTRY=%1\"").arg(entries.at(e)));
        const qsizetype attributes = at(QStringLiteral("FOR %%A IN (\"%THIS_PATH%\") DO SET \"THIS_ATTR=-%%~aA\""));
        const qsizetype linkTest = at(QStringLiteral("IF \"%THIS_ATTR:l=%\"==\"%THIS_ATTR%\" GOTO no_link_") + n);
        const qsizetype removeFolderLink = at(QStringLiteral("IF /I \"%THIS_ATTR:~1,1%\"==\"d\" RMDIR \"%THIS_PATH%\" >> \"%LOGGER%\" 2>&1"));
        const qsizetype removeFileLink = at(QStringLiteral("IF /I NOT \"%THIS_ATTR:~1,1%\"==\"d\" DEL /F /Q /A \"%THIS_PATH%\" >> \"%LOGGER%\" 2>&1"));
        const qsizetype linkGone = at(QStringLiteral("IF NOT \"%THIS_ATTR%\"==\"-\" GOTO step_failed"));
        const qsizetype noLink = at(QStringLiteral(":no_link_") + n);
        const qsizetype makeFolder = at(QStringLiteral("IF /I NOT \"%THIS_ATTR:~1,1%\"==\"d\" MKDIR \"%THIS_PATH%\" >> \"%LOGGER%\" 2>&1 || GOTO step_failed"));
        const qsizetype fileEntry = at(QStringLiteral(":install_file_") + n);
        const qsizetype folderInTheWay = at(QStringLiteral("IF /I \"%THIS_ATTR:~1,1%\"==\"d\" GOTO folder_in_the_way"));
        const qsizetype deleteFile = at(QStringLiteral("IF NOT \"%THIS_ATTR%\"==\"-\" DEL /F /Q /A \"%THIS_PATH%\" >> \"%LOGGER%\" 2>&1"));
        const qsizetype copy = at(QStringLiteral("COPY /Y \"%FROM_PATH%\" \"%THIS_PATH%\" >> \"%LOGGER%\" 2>&1"));
        for (const qsizetype i : {attributes, linkTest, removeFolderLink, removeFileLink, linkGone, noLink, makeFolder,
                                  fileEntry, folderInTheWay, deleteFile, copy}) {
            EXPECT_GE(i, 0);
        }
        EXPECT_TRUE(attributes < linkTest && linkTest < removeFolderLink && removeFolderLink < linkGone &&
                    removeFileLink < linkGone && linkGone < noLink && noLink < makeFolder && makeFolder < fileEntry &&
                    fileEntry < folderInTheWay && folderInTheWay < deleteFile && deleteFile < copy);
        EXPECT_EQ(block.value(copy + 1), QStringLiteral("IF ERRORLEVEL 1 GOTO step_failed"));
        // Nothing else in the block writes to the program's folder.
        for (qsizetype i = 0; i < block.size(); ++i) {
            if (i == removeFolderLink || i == removeFileLink || i == makeFolder || i == deleteFile || i == copy) continue;
            EXPECT_FALSE(block.at(i).contains(QLatin1String("\"%THIS_PATH%\" >>"))) << block.at(i).toStdString();
        }
    }
}

// The entries of the update: each item, then what a folder item holds at any depth, a folder
// before its content, hidden ones too; the executable and a top ".DS_Store" are left out, and
// a link is listed but not followed.
TEST(Entries, EveryEntryOfTheUpdateAFolderBeforeItsContent) {
    InstallLayout layout;
    ASSERT_TRUE(layout.IsValid());
    ASSERT_TRUE(layout.Write(layout.NewApp() + QStringLiteral("/.DS_Store"), "x"));
    ASSERT_TRUE(layout.Write(layout.NewApp() + QStringLiteral("/lib/.hidden/deep/a.txt"), "x"));
    ASSERT_TRUE(layout.Write(layout.NewApp() + QStringLiteral("/lib/.DS_Store"), "x"));
    ASSERT_TRUE(QFile::link(layout.Root(), layout.NewApp() + QStringLiteral("/lib/up")));
    EXPECT_EQ(GetEntries(layout.NewApp(), QStringLiteral("kelvaronde")),
              (QStringList{QStringLiteral("data.txt"), QStringLiteral("docs"), QStringLiteral("docs/guide.txt"),
                           QStringLiteral("docs.txt"), QStringLiteral("extra.txt"), InstallLayout::Marker(), QStringLiteral("lib"),
                           QStringLiteral("lib/.DS_Store"), QStringLiteral("lib/.hidden"), QStringLiteral("lib/.hidden/deep"),
                           QStringLiteral("lib/.hidden/deep/a.txt"), QStringLiteral("lib/new.so"), QStringLiteral("lib/up")}));
}

// ---------------------------------------------------------------------------------------------
// The shell script, run for real.

QStringList StampedBackups(const InstallLayout& layout) {
    return QDir(layout.App()).entryList({QStringLiteral("kelvaronde-2*")}, QDir::AllEntries | QDir::Hidden);
}

// The names that the script gives an entry beside its place while it replaces it (a copy on
// its way in, an entry on its way out) and the staged executable, anywhere in the program's
// folder but the update's and the script's folders.
QStringList SideNames(const InstallLayout& layout) {
    QStringList found;
    QDirIterator it(layout.App(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.filePath().startsWith(layout.Decompressed() + u'/') || info.filePath().startsWith(layout.ScriptFolder() + u'/')) {
            continue;
        }
        if (info.fileName().contains(QLatin1String(".zelk-"))) found.append(QDir(layout.App()).relativeFilePath(info.filePath()));
    }
    return found;
}

// The program's folder as it was before the update: the old program and its files, nothing of
// the update, no backup, no half-copied executable and nothing beside an entry's place.
void ExpectOldProgram(const InstallLayout& layout) {
    const auto read = [&](const char* rel) { return InstallLayout::Read(layout.App() + u'/' + QLatin1String(rel)); };
    EXPECT_EQ(read("data.txt"), "old data");
    EXPECT_EQ(read("lib/old.so"), "old lib");
    EXPECT_EQ(read("keep.txt"), "keep");
    EXPECT_EQ(InstallLayout::Read(layout.App() + u'/' + InstallLayout::Marker()), "old marker");
    EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/lib/new.so")));
    EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/extra.txt")));
    EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/docs")));
    EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/docs.txt")));
    EXPECT_TRUE(SideNames(layout).isEmpty()) << SideNames(layout).join(u' ').toStdString();
    EXPECT_TRUE(InstallLayout::Read(layout.Exe()).contains("printf '%s\\n' old"));
    EXPECT_TRUE(QFileInfo(layout.Exe()).isExecutable());
    EXPECT_TRUE(StampedBackups(layout).isEmpty()) << StampedBackups(layout).join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/.kelvaronde.zelk-new")));
}

// Stand-ins for the script's commands (cp, mv, rm, mkdir), first on its search path. Each runs
// the real command and is steered by the environment alone (no path is written into its text):
//  - ZELK_FAIL_COMMAND, ZELK_FAIL_PREFIX: that command fails, doing nothing, when one of its
//    arguments starts with the prefix;
//  - ZELK_ROOM, ZELK_ROOM_IN: the folder ZELK_ROOM_IN lies on a disk of ZELK_ROOM bytes, which
//    what is in it fills: a copy that does not fit beside it writes nothing and fails with cp's
//    message for a full disk (removals and renames give the room back, as on a disk);
//  - ZELK_COUNT, ZELK_STOP_AT, ZELK_SIGNAL: the commands are counted in the file ZELK_COUNT, and
//    command number ZELK_STOP_AT sends ZELK_SIGNAL to the script once it has run;
//  - ZELK_STOP_ON: only the commands whose last argument is this path are counted (and the
//    one to stop at is among them); ZELK_STOP_FROM: the same for the argument before the last
//    (what cp copies, what mv renames);
//  - ZELK_CUT: a removal (rm) that is the one to stop at is cut short instead: it removes only
//    the first entry of the folder it was given, then signals the script and fails;
//  - ZELK_PAUSE (with ZELK_COUNT): every command pauses the script (SIGSTOP) once it has run,
//    and, with ZELK_CUT, a removal pauses it once cut short too, then goes on: at each pause the
//    script's folder is as a kill there would leave it.
struct StandIns {
    QString folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

std::optional<StandIns> WriteStandIns(const InstallLayout& layout) {
    StandIns s;
    s.folder = layout.Root() + QStringLiteral("/commands");
    const QByteArray text =
        "#!/bin/sh\n"
        "name=${0##*/}\n"
        "PATH=${PATH#\"${0%/*}:\"}\n"
        "from=\n"
        "last=\n"
        "for arg; do from=$last; last=$arg; done\n"
        "if [ \"$name\" = \"$ZELK_FAIL_COMMAND\" ]; then\n"
        "    for arg; do\n"
        "        case \"$arg\" in \"$ZELK_FAIL_PREFIX\"*) echo \"$name: fails as the test asks\" >&2; exit 1 ;; esac\n"
        "    done\n"
        "fi\n"
        "full=\n"
        "if [ -n \"$ZELK_ROOM\" ] && [ \"$name\" = cp ]; then\n"
        "    { read -r used _; read -r need _; } <<EOF\n"
        "$(du -s -b -l -- \"$ZELK_ROOM_IN\" \"$from\")\n"
        "EOF\n"
        "    [ $((used + need)) -le \"$ZELK_ROOM\" ] || full=1\n"
        "fi\n"
        "# The command; a copy that does not fit writes nothing and fails as cp does.\n"
        "run() {\n"
        "    if [ -n \"$full\" ]; then\n"
        "        echo \"cp: error writing '$last': No space left on device\" >&2\n"
        "        return 1\n"
        "    fi\n"
        "    \"$name\" \"$@\"\n"
        "}\n"
        "# The command as the last step: the real one takes the stand-in's place.\n"
        "finish() {\n"
        "    [ -n \"$full\" ] || exec \"$name\" \"$@\"\n"
        "    run \"$@\"\n"
        "    exit $?\n"
        "}\n"
        "if [ -z \"$ZELK_COUNT\" ] || { [ -n \"$ZELK_STOP_ON\" ] && [ \"$last\" != \"$ZELK_STOP_ON\" ]; } ||\n"
        "   { [ -n \"$ZELK_STOP_FROM\" ] && [ \"$from\" != \"$ZELK_STOP_FROM\" ]; }; then\n"
        "    finish \"$@\"\n"
        "fi\n"
        "read n < \"$ZELK_COUNT\" || n=0\n"
        "n=$((n + 1))\n"
        "printf '%s\\n' \"$n\" > \"$ZELK_COUNT\"\n"
        "if [ -n \"$ZELK_CUT\" ] && [ \"$name\" = rm ] && { [ -n \"$ZELK_PAUSE\" ] || [ \"$n\" -eq \"$ZELK_STOP_AT\" ]; }; then\n"
        "    for entry in \"$last\"/*; do rm -rf -- \"$entry\"; break; done\n"
        "    if [ -z \"$ZELK_PAUSE\" ]; then kill -\"$ZELK_SIGNAL\" \"$PPID\"; exit 1; fi\n"
        "    kill -STOP \"$PPID\"\n"
        "fi\n"
        "if [ -z \"$ZELK_PAUSE\" ] && [ \"$n\" -ne \"$ZELK_STOP_AT\" ]; then finish \"$@\"; fi\n"
        "run \"$@\"\n"
        "status=$?\n"
        "if [ -n \"$ZELK_PAUSE\" ]; then\n"
        "    kill -STOP \"$PPID\"\n"
        "else\n"
        "    kill -\"$ZELK_SIGNAL\" \"$PPID\"\n"
        "fi\n"
        "exit $status\n";
    for (const char* name : {"cp", "mv", "rm", "mkdir"}) {
        if (!layout.Write(s.folder + u'/' + QLatin1String(name), text, true)) return std::nullopt;
    }
    s.environment.insert(QStringLiteral("PATH"), s.folder + u':' + s.environment.value(QStringLiteral("PATH")));
    return s;
}

// Bytes of a file that no other file of a test holds by chance.
QByteArray Filled(qint64 size, int seed) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(((i + seed) * 7919) >> 5 ^ seed);
    return bytes;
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

    // The update's files that an install brings: a file beside a new folder whose name only
    // extends the folder's comes too (it is no entry of that folder).
    void ExpectNewFiles() const {
        EXPECT_EQ(Read("data.txt"), "new data");
        EXPECT_EQ(Read("lib/new.so"), "new lib");
        EXPECT_EQ(Read("extra.txt"), "extra");
        EXPECT_EQ(Read(InstallLayout::Marker()), "new marker");
        EXPECT_EQ(Read("docs/guide.txt"), "guide");
        EXPECT_EQ(Read("docs.txt"), "docs list");
        EXPECT_TRUE(SideNames(layout_).isEmpty()) << SideNames(layout_).join(u' ').toStdString();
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
    ExpectNewFiles();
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
    EXPECT_TRUE(layout_.LogLines().contains(QStringLiteral("\"...FAILED! (a file is in the way of %1/data.txt)\"").arg(layout_.App())));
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

// A command that fails where the script must see it fail.
TEST_F(ShellScript, AFailedRenameToTheStampedBackupCopiesNothingIn) {
    const ScriptValues values = layout_.Values();
    std::optional<StandIns> standIns = WriteStandIns(layout_);
    ASSERT_TRUE(standIns.has_value());
    InstallLayout::RunOptions options;
    options.environment = standIns->environment;
    options.environment.insert(QStringLiteral("ZELK_FAIL_COMMAND"), QStringLiteral("mv"));
    options.environment.insert(QStringLiteral("ZELK_FAIL_PREFIX"), layout_.Exe() + u'-' + values.backupStamp);
    EXPECT_EQ(layout_.RunShellScript(values, layout_.Items(), options), 0);
    ExpectOldProgramKeptAndStarted();
    const QString log = layout_.LogLines().join(u'\n');
    EXPECT_TRUE(log.contains(QLatin1String("\"...FAILED! (Error 1)\"")));
    EXPECT_FALSE(log.contains(QLatin1String("Copying files from")));
}

TEST_F(ShellScript, ARestoreThatCannotCopyBackKeepsTheWholeBackup) {
    const ScriptValues values = layout_.Values();
    const QString backup = layout_.Exe() + u'-' + values.backupStamp;
    // The copy of the update fails half way; so does every copy out of the stamped backup.
    ASSERT_TRUE(QFile::remove(layout_.NewApp() + QStringLiteral("/lib/new.so")));
    ASSERT_TRUE(layout_.Write(layout_.NewApp() + QStringLiteral("/lib/new.so/inner.txt"), "x"));
    ASSERT_TRUE(layout_.Write(layout_.App() + QStringLiteral("/lib/new.so"), "a file in the way"));
    std::optional<StandIns> standIns = WriteStandIns(layout_);
    ASSERT_TRUE(standIns.has_value());
    InstallLayout::RunOptions options;
    options.environment = standIns->environment;
    options.environment.insert(QStringLiteral("ZELK_FAIL_COMMAND"), QStringLiteral("cp"));
    options.environment.insert(QStringLiteral("ZELK_FAIL_PREFIX"), backup + u'/');
    EXPECT_EQ(layout_.RunShellScript(values, layout_.Items(), options), 0);

    EXPECT_EQ(layout_.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
    EXPECT_EQ(BackupFolders(), QStringList{QFileInfo(backup).fileName()});
    EXPECT_EQ(InstallLayout::Read(backup + QStringLiteral("/data.txt")), "old data");
    EXPECT_EQ(InstallLayout::Read(backup + QStringLiteral("/lib/old.so")), "old lib");
    EXPECT_EQ(InstallLayout::Read(backup + QStringLiteral("/lib/new.so")), "a file in the way");
    EXPECT_EQ(InstallLayout::Read(backup + QStringLiteral("/kelvaronde")), InstallLayout::Read(layout_.Exe()));
    EXPECT_TRUE(InstallLayout::Read(layout_.Exe()).contains("printf '%s\\n' old"));
    EXPECT_TRUE(layout_.LogLines().contains(QStringLiteral("\"...FAILED! (the backup %1 is kept)\"").arg(backup)));
    // A copy back that fails for another reason than room never removes the update's entry.
    EXPECT_EQ(Read("data.txt"), "new data");
    EXPECT_EQ(Read(InstallLayout::Marker()), "new marker");
}

// ---------------------------------------------------------------------------------------------
// An entry whose name has the 255 bytes that a name may have, so that the name beside its place
// cannot be the name with a mark added: a file that the update replaces in a folder, or a new
// folder named in two-byte characters, which comes whole. It is put in place, put back by an
// undo, and what a killed run left beside its place goes with the next install.

class LongName : public ShellScript, public ::testing::WithParamInterface<std::tuple<bool, const char*>> {};

TEST_P(LongName, IsPutInPlaceAndBack) {
    const auto& [folder, run] = GetParam();
    const std::string how = run;
    const QString longFile = QString(251, u'f') + QStringLiteral(".txt");
    const QString longFolder = u'd' + QString(125, QChar(0xE9)) + QStringLiteral("abcd");
    ASSERT_EQ(QFile::encodeName(longFile).size(), 255);
    ASSERT_EQ(QFile::encodeName(longFolder).size(), 255);
    // The folder comes after "docs.txt" and the file after "lib", both before "lib/old.so".
    const QString rel = folder ? longFolder : QStringLiteral("lib/") + longFile;
    if (folder) {
        ASSERT_TRUE(layout_.Write(layout_.NewApp() + u'/' + rel + u'/' + longFile, "new inside"));
    } else {
        ASSERT_TRUE(layout_.Write(layout_.App() + u'/' + rel, "old long"));
        ASSERT_TRUE(layout_.Write(layout_.NewApp() + u'/' + rel, "new long"));
    }
    if (how == "Undone") {
        // A folder of the update where the program has a file, after the long entry.
        ASSERT_TRUE(layout_.Write(layout_.NewApp() + QStringLiteral("/lib/old.so/inner.txt"), "x"));
    }
    ScriptValues values = layout_.Values();
    if (how == "Stopped") {
        // Killed once the entry's copy lies beside its place.
        const std::optional<StandIns> standIns = WriteStandIns(layout_);
        ASSERT_TRUE(standIns.has_value());
        const QString count = layout_.Root() + QStringLiteral("/count");
        ASSERT_TRUE(layout_.Write(count, "0\n"));
        InstallLayout::RunOptions options;
        options.environment = standIns->environment;
        options.environment.insert(QStringLiteral("ZELK_COUNT"), count);
        options.environment.insert(QStringLiteral("ZELK_STOP_AT"), QStringLiteral("1"));
        options.environment.insert(QStringLiteral("ZELK_SIGNAL"), QStringLiteral("KILL"));
        options.environment.insert(QStringLiteral("ZELK_STOP_FROM"), layout_.NewApp() + u'/' + rel);
        EXPECT_NE(layout_.RunShellScript(values, layout_.Items(), options), 0);
        EXPECT_EQ(InstallLayout::Read(count), "1\n");
        const QStringList left = SideNames(layout_);
        ASSERT_EQ(left.size(), 1);
        const QString copy = layout_.App() + u'/' + left.first();
        EXPECT_EQ(InstallLayout::Read(folder ? copy + u'/' + longFile : copy), folder ? "new inside" : "new long");
        values.backupStamp = QString::number(values.backupStamp.toLongLong() + 1);
    }

    EXPECT_EQ(layout_.RunShellScript(values, layout_.Items()), 0);
    if (how == "Undone") {
        ExpectOldProgramRestoredAndStarted();
        EXPECT_EQ(Read(rel), folder ? "<missing>" : "old long");
    } else {
        EXPECT_EQ(layout_.WaitForStart().value(0), QStringLiteral("new"));
        ExpectNewFiles();
        EXPECT_EQ(Read(folder ? rel + u'/' + longFile : rel), folder ? "new inside" : "new long");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LongName,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("Installed", "Undone", "Stopped")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Folder" : "File") + std::get<1>(info.param);
                         });

// ---------------------------------------------------------------------------------------------
// An update whose executable has a new name: the old executable goes after a success (unless
// the update brings an item of its name), and stays after a failure; the new name's item of
// the program's folder is put back.

class RenamedExecutable : public ShellScript {
protected:
    static constexpr const char* kNewName = "kelvaronde2";
    void SetUp() override {
        ShellScript::SetUp();
        ASSERT_TRUE(QFile::rename(layout_.NewApp() + QStringLiteral("/kelvaronde"),
                                  layout_.NewApp() + u'/' + QLatin1String(kNewName)));
    }
    // Runs the script as the program does: the new name is an item too.
    int Run() {
        ScriptValues values = layout_.Values();
        values.newAppName = QLatin1String(kNewName);
        QStringList items = GetManifest(layout_.NewApp(), values.newAppName);
        items.append(values.newAppName);
        return layout_.RunShellScript(values, items);
    }
    QStringList NewLog() const {
        return QString::fromUtf8(Read(QLatin1String(kNewName) + QStringLiteral(" Update Log.txt"))).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(RenamedExecutable, ReplacesTheOldExecutableWithTheNewOne) {
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(layout_.WaitForStart(),
              (QStringList{QStringLiteral("new"), QStringLiteral("--zelk-success"), QStringLiteral("4.4.17 (235)")}));
    EXPECT_TRUE(Read(QLatin1String(kNewName)).contains("printf '%s\\n' new"));
    EXPECT_TRUE(QFileInfo(layout_.App() + u'/' + QLatin1String(kNewName)).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(layout_.Exe()));
    EXPECT_EQ(Read("data.txt"), "new data");
    EXPECT_TRUE(BackupFolders().isEmpty());
    EXPECT_TRUE(NewLog().contains(QStringLiteral("\"Removing the old executable kelvaronde\"")));
    EXPECT_EQ(NewLog().value(NewLog().size() - 1), QStringLiteral("\"Removing temp folder\""));
}

TEST_F(RenamedExecutable, AnItemOfTheOldNameStays) {
    ASSERT_TRUE(layout_.Write(layout_.NewApp() + QStringLiteral("/kelvaronde"), "the update's kelvaronde"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(layout_.WaitForStart().value(0), QStringLiteral("new"));
    EXPECT_EQ(InstallLayout::Read(layout_.Exe()), "the update's kelvaronde");
    EXPECT_TRUE(Read(QLatin1String(kNewName)).contains("printf '%s\\n' new"));
    EXPECT_FALSE(NewLog().join(u'\n').contains(QLatin1String("Removing the old executable")));
}

TEST_F(RenamedExecutable, AFailureKeepsTheOldExecutableAndPutsBackTheNewName) {
    // The program's folder has a file of the new name; the copy of the update fails half way.
    ASSERT_TRUE(layout_.Write(layout_.App() + u'/' + QLatin1String(kNewName), "the user's"));
    ASSERT_TRUE(QFile::remove(layout_.NewApp() + QStringLiteral("/data.txt")));
    ASSERT_TRUE(layout_.Write(layout_.NewApp() + QStringLiteral("/data.txt/inner.txt"), "x"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(layout_.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
    ExpectOldProgram(layout_);
    EXPECT_EQ(Read(QLatin1String(kNewName)), "the user's");
    EXPECT_TRUE(NewLog().contains(QStringLiteral("\"Attempting to restore old application\"")));
}

TEST_F(RenamedExecutable, ALinkToAFolderAtTheNewNameIsInTheWay) {
    const QString outside = layout_.Root() + QStringLiteral("/outside");
    ASSERT_TRUE(layout_.Write(outside + QStringLiteral("/mine.txt"), "precious"));
    ASSERT_TRUE(QFile::link(outside, layout_.App() + u'/' + QLatin1String(kNewName)));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(layout_.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
    ExpectOldProgram(layout_);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("mine.txt")});
    EXPECT_TRUE(QFileInfo(layout_.App() + u'/' + QLatin1String(kNewName)).isSymLink());
}

// ---------------------------------------------------------------------------------------------
// A program folder whose path holds a quote, a blank, a leading dash and a line break.

class OddProgramFolder : public ::testing::TestWithParam<bool> {};

TEST_P(OddProgramFolder, InstallsAndRestores) {
    const bool fails = GetParam();
    InstallLayout layout(true, QStringLiteral("-it's a\nfolder"));
    ASSERT_TRUE(layout.IsValid());
    if (fails) {
        ASSERT_TRUE(QFile::remove(layout.NewApp() + QStringLiteral("/data.txt")));
        ASSERT_TRUE(layout.Write(layout.NewApp() + QStringLiteral("/data.txt/inner.txt"), "x"));
    }
    EXPECT_EQ(layout.RunShellScript(layout.Values(), layout.Items()), 0);
    const auto read = [&](const char* rel) { return InstallLayout::Read(layout.App() + u'/' + QLatin1String(rel)); };
    if (fails) {
        EXPECT_EQ(layout.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
        ExpectOldProgram(layout);
        EXPECT_TRUE(layout.LogLines().contains(QStringLiteral("\"Attempting to restore old application\"")));
    } else {
        EXPECT_EQ(layout.WaitForStart(),
                  (QStringList{QStringLiteral("new"), QStringLiteral("--zelk-success"), QStringLiteral("4.4.17 (235)")}));
        EXPECT_EQ(read("data.txt"), "new data");
        EXPECT_EQ(read("lib/new.so"), "new lib");
        EXPECT_EQ(read("docs.txt"), "docs list");
        EXPECT_TRUE(StampedBackups(layout).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(layout.Decompressed()));
    }
    EXPECT_FALSE(QFileInfo::exists(layout.ScriptFolder()));
    EXPECT_EQ(layout.LogLines().value(layout.LogLines().size() - 1), QStringLiteral("\"Removing temp folder\""));
}

INSTANTIATE_TEST_SUITE_P(Runs, OddProgramFolder, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Restore" : "Install"); });

// ---------------------------------------------------------------------------------------------
// Links in the program's folder, at any depth, in the way of an entry of the update. Whether
// the update succeeds or is undone, nothing outside the program's folder changes: the update's
// entry replaces the link, which is never written through, and the undo brings the link back.

// Every entry below folder (links not followed) with its content, or its link target.
QStringList Snapshot(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString rel = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            out.append(rel + QStringLiteral(" -> ") + info.symLinkTarget());
        } else if (info.isDir()) {
            out.append(rel + u'/');
        } else {
            out.append(rel + QStringLiteral(": ") + QString::fromUtf8(InstallLayout::Read(info.filePath())));
        }
    }
    out.sort();
    return out;
}

struct LinkCase {
    const char* name;
    const char* link;    // in the program's folder
    const char* target;  // below <root>/outside: a file, or (ending in "/") a folder
    bool hard;           // a hard link to a file, else a symbolic link
    const char* update;  // the update's file in the way of the link, in the update's folder
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkInTheWay : public ShellScript, public ::testing::WithParamInterface<std::tuple<LinkCase, bool>> {};

TEST_P(LinkInTheWay, IsReplacedNeverWrittenThrough) {
    const auto& [c, fails] = GetParam();
    const QString outside = layout_.Root() + QStringLiteral("/outside");
    const QString target = outside + u'/' + QLatin1String(c.target);
    const QString link = layout_.App() + u'/' + QLatin1String(c.link);
    if (target.endsWith(u'/')) {
        ASSERT_TRUE(layout_.Write(target + QStringLiteral("mine.txt"), "precious"));
    } else {
        ASSERT_TRUE(layout_.Write(target, "precious"));
    }
    if (QFileInfo(link).isDir()) {
        ASSERT_TRUE(QDir(link).removeRecursively());
    }
    QFile::remove(link);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    const QString cleanTarget = QDir::cleanPath(target);
    if (c.hard) {
        ASSERT_EQ(::link(QFile::encodeName(cleanTarget).constData(), QFile::encodeName(link).constData()), 0);
    } else {
        ASSERT_TRUE(QFile::link(cleanTarget, link));
    }
    ASSERT_TRUE(layout_.Write(layout_.NewApp() + u'/' + QLatin1String(c.update), "the update's"));
    if (fails) {
        // A folder of the update where the program has a file, met after the link.
        ASSERT_TRUE(layout_.Write(layout_.App() + QStringLiteral("/zzz.txt"), "old zzz"));
        ASSERT_TRUE(layout_.Write(layout_.NewApp() + QStringLiteral("/zzz.txt/inner.txt"), "x"));
    }
    const QStringList outsideBefore = Snapshot(outside);
    const QStringList appBefore = Snapshot(layout_.App());

    EXPECT_EQ(layout_.RunShellScript(layout_.Values(), layout_.Items()), 0);
    EXPECT_EQ(layout_.WaitForStart().value(0), QLatin1String(fails ? "old" : "new"));
    EXPECT_EQ(Snapshot(outside), outsideBefore);
    if (fails) {
        // The program's folder is as it was: the link is back (the update's folder and the
        // script's are gone or left as a failed update leaves them).
        QStringList appAfter = Snapshot(layout_.App());
        const auto notOurs = [&](const QString& e) {
            return e.startsWith(QLatin1String("Kelvaronde- decompressed")) || e.startsWith(QLatin1String("kelvaronde-tempfolder")) ||
                   e.startsWith(QLatin1String("kelvaronde Update Log.txt"));
        };
        QStringList before = appBefore;
        before.removeIf(notOurs);
        appAfter.removeIf(notOurs);
        EXPECT_EQ(appAfter, before);
        EXPECT_TRUE(BackupFolders().isEmpty());
    } else {
        EXPECT_EQ(Read(QLatin1String(c.update)), "the update's");
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Read("data.txt"), "new data");
        EXPECT_EQ(Read("docs.txt"), "docs list");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkInTheWay,
    ::testing::Combine(
        ::testing::Values(LinkCase{"DeepFile", "share/sub/link.txt", "precious.txt", false, "share/sub/link.txt"},
                          LinkCase{"DeepFolder", "share/sub", "dir/", false, "share/sub/inside.txt"},
                          LinkCase{"DeepFolderForAFile", "share/sub", "dir/", false, "share/sub"},
                          LinkCase{"DeepDangling", "share/sub/gone.txt", "missing.txt", false, "share/sub/gone.txt"},
                          LinkCase{"TopFile", "extra.txt", "precious.txt", false, "extra.txt"},
                          LinkCase{"TopFolder", "lib", "dir/", false, "lib/new.so"},
                          LinkCase{"DeepHardLink", "share/hard.txt", "precious.txt", true, "share/hard.txt"}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Undone" : "Installed");
    });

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
    EXPECT_EQ(Read(QStringLiteral("docs.txt")), c.fails ? "<missing>" : "docs list");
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
    const QByteArray big = Filled(kBigFile, 0);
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
// An undo on a disk that holds the old program but not, at once, the old and the update's
// version of each entry: what the update brought goes before anything comes back, and an entry
// whose copy finds no room beside the update's is put back after the update's has gone. The
// disk is a small tmpfs (needs the superuser to mount), or the program's folder counted by the
// stand-in cp against the disk's size.

constexpr qint64 kMiB = 1024 * 1024;

struct RoomFile {
    const char* name = nullptr;
    int oldMiB = 0;  // in the program's folder; 0: none
    int newMiB = 0;  // in the update; 0: none
};

struct RoomCase {
    const char* name;
    qint64 diskKiB;
    std::array<RoomFile, 3> files;  // in entry order, all before "zzz"
    // The update fails at its folder "zzz", where the program has a file; else it fails where a
    // file of the update finds no room.
    bool fileInTheWay;
    // A file of the program that the undo leaves as it is: the very same file, never copied
    // back over itself (the one whose update found no room beside it, say).
    const char* untouched = nullptr;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

// The bytes of the program's (old) or the update's version of a file, made once.
const QByteArray& RoomBytes(const RoomFile& f, bool update) {
    static std::map<std::tuple<std::string, int, bool>, QByteArray> made;
    const int mib = update ? f.newMiB : f.oldMiB;
    QByteArray& bytes = made[{f.name, mib, update}];
    if (bytes.isEmpty()) bytes = Filled(mib * kMiB, 2 * f.name[0] + (update ? 1 : 0));
    return bytes;
}

// Writes the program's and the update's version of a file, where they have one.
bool WriteRoomFile(const InstallLayout& layout, const RoomFile& f) {
    const QString name = QLatin1String(f.name);
    return (f.oldMiB == 0 || layout.Write(layout.App() + u'/' + name, RoomBytes(f, false))) &&
           (f.newMiB == 0 || layout.Write(layout.NewApp() + u'/' + name, RoomBytes(f, true)));
}

// The stand-ins count the program's folder against a disk of that many bytes.
void OnADiskOf(qint64 bytes, const InstallLayout& layout, QProcessEnvironment& environment) {
    environment.insert(QStringLiteral("ZELK_ROOM"), QString::number(bytes));
    environment.insert(QStringLiteral("ZELK_ROOM_IN"), layout.App());
}

class LittleRoom : public ::testing::TestWithParam<std::tuple<RoomCase, bool>> {};

TEST_P(LittleRoom, AnUndoPutsBackEveryOldFile) {
    const auto& [c, realDisk] = GetParam();
    InstallLayout layout(false);
    ASSERT_TRUE(QDir().mkpath(layout.App()));
    std::optional<kelvaronde::test::SmallFileSystem> disk;
    if (realDisk) {
        disk.emplace(layout.App(), c.diskKiB * 1024);
        if (!disk->Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    }
    ASSERT_TRUE(layout.Populate());
    for (const RoomFile& f : c.files) {
        if (f.name != nullptr) {
            ASSERT_TRUE(WriteRoomFile(layout, f)) << f.name;
        }
    }
    if (c.fileInTheWay) {
        ASSERT_TRUE(layout.Write(layout.App() + QStringLiteral("/zzz"), "old zzz"));
        ASSERT_TRUE(layout.Write(layout.NewApp() + QStringLiteral("/zzz/inner.txt"), "x"));
    }
    const QByteArray untouchedPath =
        c.untouched == nullptr ? QByteArray() : QFile::encodeName(layout.App() + u'/' + QLatin1String(c.untouched));
    struct stat before {};
    if (c.untouched != nullptr) {
        ASSERT_EQ(::stat(untouchedPath.constData(), &before), 0) << c.untouched;
    }
    InstallLayout::RunOptions options;
    if (!realDisk) {
        const std::optional<StandIns> standIns = WriteStandIns(layout);
        ASSERT_TRUE(standIns.has_value());
        options.environment = standIns->environment;
        OnADiskOf(c.diskKiB * 1024, layout, options.environment);
    }

    EXPECT_EQ(layout.RunShellScript(layout.Values(), layout.Items(), options), 0);
    EXPECT_EQ(layout.WaitForStart(), (QStringList{QStringLiteral("old"), QStringLiteral("--zelk-fail")}));
    ExpectOldProgram(layout);
    for (const RoomFile& f : c.files) {
        if (f.name == nullptr) continue;
        const QString path = layout.App() + u'/' + QLatin1String(f.name);
        if (f.oldMiB > 0) {
            EXPECT_TRUE(InstallLayout::Read(path) == RoomBytes(f, false)) << f.name << " is not the old one";
        } else {
            EXPECT_FALSE(QFileInfo::exists(path)) << f.name;
        }
    }
    if (c.fileInTheWay) {
        EXPECT_EQ(InstallLayout::Read(layout.App() + QStringLiteral("/zzz")), "old zzz");
    }
    if (c.untouched != nullptr) {
        struct stat after {};
        ASSERT_EQ(::stat(untouchedPath.constData(), &after), 0) << c.untouched;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.untouched << " was put back, not left as it was";
        EXPECT_EQ(after.st_dev, before.st_dev) << c.untouched;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LittleRoom,
    ::testing::Combine(
        ::testing::Values(
            // On 20 MiB, the program's big.bin (4 MiB) and the update's fit together only once
            // the update's new 3 MiB file is gone.
            RoomCase{"AFileInTheWay", 20 * 1024, {{{"big.bin", 4, 4}, {"newfat.bin", 0, 3}}}, true},
            // The same on 22.5 MiB, where the update fails because its last file does not fit.
            RoomCase{"ACopyOutOfRoom", 45 * 512, {{{"big.bin", 4, 4}, {"newfat.bin", 0, 3}, {"zzz.bin", 0, 3}}}, false},
            // On 17.5 MiB, a.bin finds room beside the update's only once b.bin, which the
            // update made bigger, is back.
            RoomCase{"AnEntryWaitingForRoom", 35 * 512, {{{"a.bin", 3, 3}, {"b.bin", 1, 3}}}, true},
            // On 18 MiB, the old b.bin never finds room beside the update's: that goes first.
            RoomCase{"NoRoomBesideAnEntry", 18 * 1024, {{{"a.bin", 3, 1}, {"b.bin", 3, 3}}}, true},
            // On 20 MiB, the update's big.bin (6 MiB) finds no room beside the program's (4 MiB):
            // the copy-in fails there, and the undo leaves the program's big.bin as it is.
            RoomCase{"NoRoomForAnUpdatesCopy", 20 * 1024, {{{"big.bin", 4, 6}}}, false, "big.bin"}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnASmallDisk" : "CountedByCp");
    });

// ---------------------------------------------------------------------------------------------
// The script stopped after each of its commands (cp, mv, rm, mkdir): stand-ins first on its
// search path run the real command, count it, and pause or signal the script after it.
// Whenever it stops, a whole program stands at the executable's path and every entry of the
// program stands in its place, old or new, never missing; while it is the old program, the old
// files are whole in the program's folder or in a stamped backup.
//
// A kill leaves the program's folder as the last command left it: one run, paused after each
// command in turn, sees each of those states. A signal that the script handles makes it undo
// what it did, so each such stop is a run of its own. Those runs stop after each command from
// where the signal means more than in another row (the restore, in a row whose copy fails: the
// commands before it are those of the row whose copy succeeds, one for one) up to the one after
// which the new program stands (from there on the script does after a signal what a kill
// leaves: nothing more); four rows share them, each making every fourth.
//
// A row that names a side name stops the script once only, after the command that copies an
// entry beside its place under that name (or renames it aside to it), in the copy of the
// update or in the restore, before the rename that ends the entry's step. The next install then
// runs to its end: it removes what the stop left beside the place and never takes it for the
// entry.
//
// A tight row runs on a disk (the stand-in cp counting the program's folder) that holds the
// old program, the update and the backup, but, once the update's copy has failed, not the old
// b.bin beside the update's: the restore puts it back after the update's is gone. Until then
// its place is empty and the stamped backup holds it whole; a signal that the script handles
// puts it back, and after a kill the next install (which succeeds) puts the update's in.

struct StopCase {
    const char* name;
    const char* signal;
    bool handled;  // the script can act on the signal
    bool cut;      // the removal it stops at is cut short (only part of it is gone)
    bool fails;    // the copy of the update fails, so the script restores the old program
    // The one stop: after the time-th command whose last argument is this name in the
    // program's folder; none stops after each command in turn.
    const char* sideName = nullptr;
    int time = 0;
    bool tight = false;  // on the tight disk, with a.bin and b.bin
    // A row whose signal the script handles stops it in runs of their own: the row makes the
    // part-th of every parts of them, so that rows of one signal share the work.
    int part = 0;
    int parts = 1;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// The files of the tight disk, in the program's folder and in the update, and the disk's size.
constexpr RoomFile kTightFiles[] = {{"a.bin", 3, 1}, {"b.bin", 3, 3}};
constexpr qint64 kTightDisk = 18 * kMiB;

class StoppedScript : public ::testing::TestWithParam<StopCase> {
protected:
    // A program's folder for the row and how the script is run there.
    struct Stage {
        InstallLayout layout;
        QByteArray oldExe;
        QByteArray newExe;
        QString count;  // the file that counts the commands
        InstallLayout::RunOptions options;
        ScriptValues values;
        int Run() { return layout.RunShellScript(values, layout.Items(), options); }
        std::unique_ptr<QProcess> Start() { return layout.StartShellScript(values, layout.Items(), options); }
        int CommandsRun() const { return InstallLayout::Read(count).trimmed().toInt(); }
    };

    // Makes the stage of the row; the stand-ins count the commands (all, or those on the side
    // name) and act as the environment given says.
    void Prepare(Stage& s, const QList<std::pair<QString, QString>>& steer) const {
        const StopCase& c = GetParam();
        ASSERT_TRUE(s.layout.IsValid());
        s.oldExe = InstallLayout::Read(s.layout.Exe());
        s.newExe = InstallLayout::Read(s.layout.NewApp() + QStringLiteral("/kelvaronde"));
        if (c.fails) {
            // A folder of the update where the program has a file: the copy fails half way.
            ASSERT_TRUE(s.layout.Write(s.layout.NewApp() + QStringLiteral("/lib/old.so/inner.txt"), "x"));
        }
        const std::optional<StandIns> standIns = WriteStandIns(s.layout);
        ASSERT_TRUE(standIns.has_value());
        s.count = s.layout.Root() + QStringLiteral("/count");
        ASSERT_TRUE(s.layout.Write(s.count, "0\n"));
        s.options.environment = standIns->environment;
        s.options.environment.insert(QStringLiteral("ZELK_COUNT"), s.count);
        s.options.environment.insert(QStringLiteral("ZELK_SIGNAL"), QLatin1String(c.signal));
        if (c.cut) s.options.environment.insert(QStringLiteral("ZELK_CUT"), QStringLiteral("1"));
        if (c.sideName != nullptr) {
            s.options.environment.insert(QStringLiteral("ZELK_STOP_ON"), s.layout.App() + u'/' + QLatin1String(c.sideName));
        }
        if (c.tight) {
            for (const RoomFile& f : kTightFiles) {
                ASSERT_TRUE(WriteRoomFile(s.layout, f)) << f.name;
            }
            OnADiskOf(kTightDisk, s.layout, s.options.environment);
        }
        for (const auto& [name, value] : steer) s.options.environment.insert(name, value);
        s.values = s.layout.Values();
    }

    // The program's folder where the script stopped: after a kill (or a pause), or once a
    // signal that it handles has run its course.
    void ExpectWholeProgram(const Stage& s, bool handledStop) const {
        const InstallLayout& layout = s.layout;
        const QByteArray exe = InstallLayout::Read(layout.Exe());
        ASSERT_TRUE(exe == s.oldExe || exe == s.newExe) << exe.toStdString();
        EXPECT_TRUE(QFileInfo(layout.Exe()).isExecutable());
        EXPECT_FALSE(QFileInfo(layout.Exe()).isSymLink());
        const auto read = [&](const QString& folder, const QString& rel) { return InstallLayout::Read(folder + u'/' + rel); };
        // Every entry of the program stands in its place, old or new: the marker (without it
        // the old program would say it is managed by the system's package manager), a file
        // that the update replaces, one in a folder, one it leaves. A new folder is there
        // whole or not at all.
        EXPECT_TRUE(kelvaronde::update::HasSelfUpdateMarker(layout.App()));
        const std::tuple<QString, QByteArray, QByteArray> entries[] = {
            {InstallLayout::Marker(), "old marker", "new marker"},
            {QStringLiteral("data.txt"), "old data", "new data"},
            {QStringLiteral("lib/old.so"), "old lib", "old lib"},
            {QStringLiteral("keep.txt"), "keep", "keep"},
        };
        for (const auto& [rel, before, after] : entries) {
            const QByteArray now = read(layout.App(), rel);
            EXPECT_TRUE(now == before || now == after) << rel.toStdString() << ": " << now.toStdString();
        }
        if (QFileInfo::exists(layout.App() + QStringLiteral("/docs"))) {
            EXPECT_EQ(read(layout.App(), QStringLiteral("docs/guide.txt")), "guide");
        }
        // A stamped backup is always whole, whichever program stands.
        const QStringList backups = StampedBackups(layout);
        EXPECT_LE(backups.size(), 1);
        const QString backup = layout.App() + u'/' + backups.value(0);
        if (!backups.isEmpty()) {
            EXPECT_EQ(read(backup, QStringLiteral("data.txt")), "old data");
            EXPECT_EQ(read(backup, QStringLiteral("lib/old.so")), "old lib");
            EXPECT_EQ(read(backup, QStringLiteral("kelvaronde")), s.oldExe);
        }
        // On the tight disk, b.bin may be missing only while the update's has gone to make
        // room for the old one: the stamped backup holds it.
        for (const RoomFile& f : TightFiles()) {
            const QString rel = QLatin1String(f.name);
            const QByteArray now = read(layout.App(), rel);
            if (now == "<missing>") {
                EXPECT_EQ(rel, QStringLiteral("b.bin"));
                EXPECT_TRUE(!backups.isEmpty() && read(backup, rel) == RoomBytes(f, false)) << f.name;
            } else {
                EXPECT_TRUE(now == RoomBytes(f, false) || now == RoomBytes(f, true)) << f.name;
            }
        }
        if (exe == s.newExe) {
            // The new program stands only once all of the update is in.
            EXPECT_EQ(read(layout.App(), QStringLiteral("data.txt")), "new data");
            EXPECT_EQ(read(layout.App(), QStringLiteral("lib/new.so")), "new lib");
            EXPECT_EQ(read(layout.App(), QStringLiteral("extra.txt")), "extra");
            EXPECT_EQ(read(layout.App(), QStringLiteral("docs.txt")), "docs list");
            EXPECT_EQ(read(layout.App(), QStringLiteral("keep.txt")), "keep");
            ExpectTightFiles(layout, true);
        } else if (handledStop) {
            // A script that could act on the signal put everything back and left no backup.
            ExpectOldProgram(layout);
            ExpectTightFiles(layout, false);
        } else {
            EXPECT_EQ(read(layout.App(), QStringLiteral("keep.txt")), "keep");
            for (const char* rel : {"data.txt", "lib/old.so"}) {
                const QByteArray whole = rel == std::string("data.txt") ? "old data" : "old lib";
                EXPECT_TRUE(read(layout.App(), QLatin1String(rel)) == whole ||
                            (!backups.isEmpty() && read(backup, QLatin1String(rel)) == whole))
                    << rel;
            }
        }
    }

    // The files of the tight disk, in a row on it; none otherwise.
    std::span<const RoomFile> TightFiles() const {
        return GetParam().tight ? std::span<const RoomFile>(kTightFiles) : std::span<const RoomFile>();
    }

    // On the tight disk: a.bin and b.bin as the program (or the update) has them.
    void ExpectTightFiles(const InstallLayout& layout, bool update) const {
        for (const RoomFile& f : TightFiles()) {
            EXPECT_TRUE(InstallLayout::Read(layout.App() + u'/' + QLatin1String(f.name)) == RoomBytes(f, update)) << f.name;
        }
    }

    // The script ran to its end: the update is in, or the old program is back.
    void ExpectEnded(const Stage& s, int status) const {
        const bool fails = GetParam().fails;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(s.layout.WaitForStart().value(0), QLatin1String(fails ? "old" : "new"));
        if (fails) {
            ExpectOldProgram(s.layout);
        } else {
            EXPECT_EQ(InstallLayout::Read(s.layout.Exe()), s.newExe);
        }
        ExpectTightFiles(s.layout, !fails);
    }

    void StopOnceBesideAnEntry() const;
};

// The state letter of a process (R, S, T for stopped, Z...), or 0 once it is gone.
char ProcessState(std::int64_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() ? text.at(close + 2) : 0;
}

TEST_P(StoppedScript, AlwaysLeavesAWholeProgram) {
    const StopCase& c = GetParam();
    if (c.sideName != nullptr) {
        StopOnceBesideAnEntry();
        return;
    }
    // One run, paused after each command: the states that a kill there leaves.
    Stage paused;
    Prepare(paused, {{QStringLiteral("ZELK_PAUSE"), QStringLiteral("1")}});
    if (HasFatalFailure()) return;
    int pauses = 0;
    int restoreFrom = 0;  // the first command of the restore
    int installedAt = 0;  // the command after which the new program stands
    int stampedAt = 0;    // the command after which the backup has its stamped name
    std::map<int, bool> besideAnEntry;  // after each command: something waits beside an entry
    const std::unique_ptr<QProcess> shell = paused.Start();
    ASSERT_TRUE(shell);
    const std::int64_t pid = shell->processId();
    for (char state = ProcessState(pid); state != 0 && state != 'Z' && state != 'X'; state = ProcessState(pid)) {
        if (state != 'T') {
            QThread::msleep(1);
            continue;
        }
        ++pauses;
        const int commandsRun = paused.CommandsRun();
        SCOPED_TRACE(commandsRun);
        if (restoreFrom == 0 && paused.layout.LogLines().contains(QStringLiteral("\"Attempting to restore old application\""))) {
            restoreFrom = commandsRun;
        }
        if (installedAt == 0 && InstallLayout::Read(paused.layout.Exe()) == paused.newExe) installedAt = commandsRun;
        if (stampedAt == 0 && !StampedBackups(paused.layout).isEmpty()) stampedAt = commandsRun;
        besideAnEntry[commandsRun] = besideAnEntry[commandsRun] || !SideNames(paused.layout).isEmpty();
        if (!c.handled) {
            SCOPED_TRACE(paused.layout.LogLines().join(u'\n').toStdString());
            ExpectWholeProgram(paused, false);
        }
        ::kill(static_cast<pid_t>(pid), SIGCONT);
    }
    ExpectEnded(paused, InstallLayout::FinishShellScript(*shell));
    const int commands = paused.CommandsRun();
    EXPECT_GT(pauses, 10) << "fewer commands than the steps of an update";
    if (!c.handled) return;

    // A signal that the script handles, after each command that no other row stops at. Where
    // nothing waits beside an entry and the next command puts something there (a copy on its
    // way in, an entry renamed aside, the staged executable), the stop after that command
    // stands for this one too: the script's state is the same at both, and the folder differs
    // only by what that command put beside the entry, which the undo removes first (an entry
    // renamed aside is then gone, as the undo would have it). Not so where the backup has just
    // taken its stamped name: the script must then tell from the folder that the rename
    // happened.
    const int from = c.fails ? restoreFrom : 1;
    const int to = installedAt > 0 ? installedAt : commands;
    ASSERT_GT(from, 0) << "the script never restored";
    int stop = 0;
    for (int stopAt = from; stopAt <= to; ++stopAt) {
        if (!besideAnEntry[stopAt] && besideAnEntry[stopAt + 1] && stopAt != stampedAt) continue;
        if (stop++ % c.parts != c.part) continue;
        SCOPED_TRACE(stopAt);
        Stage s;
        Prepare(s, {{QStringLiteral("ZELK_STOP_AT"), QString::number(stopAt)}});
        if (HasFatalFailure()) return;
        const int status = s.Run();
        // A program the script started before it stopped has reported (and left the folder).
        if (s.layout.LogLines().join(u'\n').contains(QLatin1String("\"Launching "))) s.layout.WaitForStart();
        SCOPED_TRACE(s.layout.LogLines().join(u'\n').toStdString());
        // (The commands of the undo that the signal starts count too.)
        ASSERT_GE(s.CommandsRun(), stopAt) << "the run took other steps than the paused one";
        EXPECT_NE(status, 0);
        ExpectWholeProgram(s, true);
    }
    EXPECT_GT(stop, c.part) << "no stop was left for this row";
}

void StoppedScript::StopOnceBesideAnEntry() const {
    const StopCase& c = GetParam();
    Stage s;
    Prepare(s, {{QStringLiteral("ZELK_STOP_AT"), QString::number(c.time)}});
    if (HasFatalFailure()) return;
    const int status = s.Run();
    InstallLayout& layout = s.layout;
    if (layout.LogLines().join(u'\n').contains(QLatin1String("\"Launching "))) layout.WaitForStart();
    SCOPED_TRACE(layout.LogLines().join(u'\n').toStdString());
    ASSERT_GE(s.CommandsRun(), c.time) << "no command of the script ended in " << c.sideName;
    EXPECT_NE(status, 0);
    ExpectWholeProgram(s, c.handled);
    const QStringList stoppedBackups = StampedBackups(layout);
    if (!c.handled) {
        // The stop came where the row says: the entry's copy (or the entry renamed aside)
        // waits beside its place; on the tight disk, beside its empty place.
        const QString side = layout.App() + u'/' + QLatin1String(c.sideName);
        EXPECT_TRUE(QFileInfo::exists(side) || QFileInfo(side).isSymLink()) << c.sideName;
        if (c.tight) {
            EXPECT_FALSE(QFileInfo::exists(layout.App() + QStringLiteral("/b.bin")));
        }
    }

    // The next install removes what the stop left, never takes it for the entry, and ends as
    // an install does: the update is in, or (when it fails again) the program's folder is back
    // as the stop left it. On the tight disk it runs with room and succeeds: the update's
    // b.bin takes its empty place, and the stamped backup of the stopped run stays whole.
    const bool nextFails = c.fails && !c.tight;
    if (!nextFails) {
        QFile::remove(layout.NewApp() + QStringLiteral("/lib/old.so/inner.txt"));
        QDir().rmdir(layout.NewApp() + QStringLiteral("/lib/old.so"));
    }
    const auto read = [&](const QString& rel) { return InstallLayout::Read(layout.App() + u'/' + rel); };
    const QStringList rels{InstallLayout::Marker(),      QStringLiteral("data.txt"),       QStringLiteral("lib/old.so"),
                           QStringLiteral("lib/new.so"), QStringLiteral("docs/guide.txt"), QStringLiteral("docs.txt"),
                           QStringLiteral("extra.txt")};
    QList<QByteArray> left;
    for (const QString& rel : rels) left.append(read(rel));
    ScriptValues next = layout.Values();
    next.backupStamp = QString::number(s.values.backupStamp.toLongLong() + 1);
    EXPECT_EQ(layout.RunShellScript(next, layout.Items()), 0);
    EXPECT_EQ(layout.WaitForStart().value(0), QLatin1String(nextFails ? "old" : "new"));
    EXPECT_TRUE(SideNames(layout).isEmpty()) << SideNames(layout).join(u' ').toStdString();
    EXPECT_TRUE(kelvaronde::update::HasSelfUpdateMarker(layout.App()));
    EXPECT_EQ(StampedBackups(layout), stoppedBackups);
    if (nextFails) {
        for (qsizetype i = 0; i < rels.size(); ++i) {
            EXPECT_EQ(read(rels.at(i)), left.at(i)) << rels.at(i).toStdString();
        }
    } else {
        EXPECT_EQ(read(InstallLayout::Marker()), "new marker");
        EXPECT_EQ(read(QStringLiteral("data.txt")), "new data");
        EXPECT_EQ(read(QStringLiteral("docs/guide.txt")), "guide");
        EXPECT_EQ(read(QStringLiteral("docs.txt")), "docs list");
    }
    ExpectTightFiles(layout, true);
    for (const RoomFile& f : stoppedBackups.isEmpty() ? std::span<const RoomFile>() : TightFiles()) {
        const QString rel = stoppedBackups.first() + u'/' + QLatin1String(f.name);
        EXPECT_TRUE(read(rel) == RoomBytes(f, false)) << rel.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StoppedScript,
    ::testing::Values(StopCase{"Killed", "KILL", false, false, false},
                      StopCase{"TerminatedFirstOfFour", "TERM", true, false, false, nullptr, 0, false, 0, 4},
                      StopCase{"TerminatedSecondOfFour", "TERM", true, false, false, nullptr, 0, false, 1, 4},
                      StopCase{"TerminatedThirdOfFour", "TERM", true, false, false, nullptr, 0, false, 2, 4},
                      StopCase{"TerminatedFourthOfFour", "TERM", true, false, false, nullptr, 0, false, 3, 4},
                      StopCase{"KilledWhileRemoving", "KILL", false, true, false},
                      StopCase{"KilledWhileRestoring", "KILL", false, false, true},
                      StopCase{"TerminatedWhileRestoringFirstOfFour", "TERM", true, false, true, nullptr, 0, false, 0, 4},
                      StopCase{"TerminatedWhileRestoringSecondOfFour", "TERM", true, false, true, nullptr, 0, false, 1, 4},
                      StopCase{"TerminatedWhileRestoringThirdOfFour", "TERM", true, false, true, nullptr, 0, false, 2, 4},
                      StopCase{"TerminatedWhileRestoringFourthOfFour", "TERM", true, false, true, nullptr, 0, false, 3, 4},
                      StopCase{"KilledWhileRestoringOnATightDisk", "KILL", false, false, true, nullptr, 0, true},
                      StopCase{"KilledBesideAFileWhileCopying", "KILL", false, false, false, ".data.txt.zelk-put", 1},
                      StopCase{"KilledBesideTheMarkerWhileCopying", "KILL", false, false, false,
                               ".kelvaronde-self-update.zelk-put", 1},
                      StopCase{"KilledBesideADeepFileWhileCopying", "KILL", false, false, false, "lib/.new.so.zelk-put", 1},
                      StopCase{"KilledBesideANewFolderWhileCopying", "KILL", false, false, false, ".docs.zelk-put", 1},
                      StopCase{"KilledBesideAFileWhileRestoring", "KILL", false, false, true, ".data.txt.zelk-put", 2},
                      StopCase{"KilledBesideTheMarkerWhileRestoring", "KILL", false, false, true,
                               ".kelvaronde-self-update.zelk-put", 2},
                      StopCase{"KilledBesideADeepFileWhileRestoring", "KILL", false, false, true, "lib/.old.so.zelk-put", 1},
                      // The restore takes a folder that the update brought out of its place in
                      // one rename, and removes it after.
                      StopCase{"KilledBesideANewFolderWhileRestoring", "KILL", false, false, true, ".docs.zelk-out", 1},
                      // On the tight disk b.bin is copied beside its place six times: in the copy
                      // of the update, then twice where it finds no room (each failed copy is
                      // removed), then after the update's b.bin has gone.
                      StopCase{"KilledBesideAnEntryTakenBack", "KILL", false, false, true, ".b.bin.zelk-put", 6, true},
                      StopCase{"TerminatedBesideAnEntryTakenBack", "TERM", true, false, true, ".b.bin.zelk-put", 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What a stopped run left beside the entries' places, at any depth, goes with the next install,
// whether it succeeds or is undone, and is never taken for the entry: a folder under a file's
// copy name is not copied into, and a link there is not followed.
class EarlierLeftovers : public ShellScript, public ::testing::WithParamInterface<bool> {};

TEST_P(EarlierLeftovers, GoWithTheNextInstall) {
    const bool fails = GetParam();
    const QString outside = layout_.Root() + QStringLiteral("/outside");
    ASSERT_TRUE(layout_.Write(outside + QStringLiteral("/mine.txt"), "precious"));
    const QString app = layout_.App() + u'/';
    ASSERT_TRUE(layout_.Write(app + QStringLiteral(".data.txt.zelk-put"), "half"));
    ASSERT_TRUE(layout_.Write(app + QStringLiteral(".kelvaronde-self-update.zelk-put"), "stale marker"));
    ASSERT_TRUE(layout_.Write(app + QStringLiteral(".kelvaronde-self-update.zelk-out"), "older marker"));
    ASSERT_TRUE(layout_.Write(app + QStringLiteral(".docs.txt.zelk-put/stale.txt"), "stale"));
    ASSERT_TRUE(layout_.Write(app + QStringLiteral(".docs.zelk-put/guide.txt"), "stale guide"));
    ASSERT_TRUE(QFile::link(outside, app + QStringLiteral(".extra.txt.zelk-put")));
    ASSERT_TRUE(layout_.Write(app + QStringLiteral("lib/.new.so.zelk-out/stale.so"), "stale"));
    ASSERT_EQ(SideNames(layout_).size(), 7);
    if (fails) {
        // A folder of the update where the program has a file, after every entry above.
        ASSERT_TRUE(layout_.Write(layout_.NewApp() + QStringLiteral("/lib/old.so/inner.txt"), "x"));
    }

    EXPECT_EQ(layout_.RunShellScript(layout_.Values(), layout_.Items()), 0);
    if (fails) {
        ExpectOldProgramRestoredAndStarted();
    } else {
        EXPECT_EQ(layout_.WaitForStart().value(0), QStringLiteral("new"));
        ExpectNewFiles();
        EXPECT_FALSE(QFileInfo(app + QStringLiteral("extra.txt")).isSymLink());
    }
    EXPECT_TRUE(SideNames(layout_).isEmpty()) << SideNames(layout_).join(u' ').toStdString();
    EXPECT_EQ(Snapshot(outside), QStringList{QStringLiteral("mine.txt: precious")});
}

INSTANTIATE_TEST_SUITE_P(Runs, EarlierLeftovers, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Restore" : "Install"); });

}  // namespace
