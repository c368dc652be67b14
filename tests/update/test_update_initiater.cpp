// The update initiater: what it refuses, what it writes and starts, the PID file, and one
// installation end to end through the real start of the script.

#include "app/app.h"
#include "replacement_script_fixture.h"
#include "support/event_wait.h"
#include "support/message_capture.h"
#include "update/update_initiater.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <memory>

namespace {

using kelvaronde::test::InstallLayout;
using kelvaronde::test::MessageCapture;
using kelvaronde::update::UpdateInitiater;

// One recorded call to env_.start: the program and arguments handed over, the working folder, and
// whether the PID file that the script names existed at that moment.
struct StartCall {
    QString program;
    QStringList arguments;
    QString folder;
    bool pidFileExisted = false;
};

// Each test starts from Reset(). Tests either keep the recording start stub or set env_.start to
// nullptr so the real /bin/sh runs the script. Fields persist across Reset only where Reset does
// not overwrite them, such as startResult_.
class Initiater : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }

    // A fresh program folder and an initiater for it.
    void Reset() {
        // Replacing owned_ destroys the previous layout, so every Reset inside a loop of cases
        // works in a new program folder.
        owned_ = std::make_unique<InstallLayout>();
        ASSERT_TRUE(owned_->IsValid());
        const InstallLayout& layout_ = *owned_;
        initiater_ = UpdateInitiater{};
        initiater_.ReplacementAppFolder = layout_.NewApp();
        initiater_.ReplacementExecutableName = QStringLiteral("kelvaronde");
        initiater_.AppVersion = QStringLiteral("4.4.17b235");
        env_.executablePath = layout_.Exe();
        env_.pid = InstallLayout::EndedProcessId();
        env_.settle = std::chrono::milliseconds(0);
        // The stub reads the script named by the first argument and takes the PID_FILE line with a
        // multiline regex. It then undoes shell single-quote escaping, so PID_FILE='/t/it'\''s'
        // yields /t/it's. It returns startResult_, which lets a test make the start fail.
        env_.start = [this](const QString& program, const QStringList& arguments, const QString& folder) {
            StartCall call{program, arguments, folder, false};
            // The script names its PID file; it must still be there when the script starts.
            const QString script = QString::fromUtf8(InstallLayout::Read(arguments.value(0)));
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^PID_FILE='(.*)'$"), QRegularExpression::MultilineOption).match(script);
            pidFile_ = m.captured(1).replace(QStringLiteral("'\\''"), QStringLiteral("'"));
            // With no PID_FILE line the capture is empty, and the call records false rather than
            // testing an empty path.
            call.pidFileExisted = !pidFile_.isEmpty() && QFileInfo::exists(pidFile_);
            calls_.append(call);
            return startResult_;
        };
        // Cleared after the stub is set, so rows of a loop that call Reset never see calls or
        // messages from earlier rows.
        calls_.clear();
        messages_.Clear();
    }

    std::unique_ptr<InstallLayout> owned_;
    UpdateInitiater initiater_;
    UpdateInitiater::Environment env_;
    QList<StartCall> calls_;
    QString pidFile_;
    bool startResult_ = true;
    MessageCapture messages_;
};

// Cancel makes RunScript return without starting or telling anything. A replacement folder that no
// longer exists is also skipped silently, and RunScript then empties ReplacementAppFolder and
// writes nothing into the script folder.
TEST_F(Initiater, ACancelledOrVanishedUpdateDoesNothing) {
    const InstallLayout& layout_ = *owned_;
    initiater_.Cancel();
    initiater_.RunScript(env_);
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_TRUE(messages_.Texts().isEmpty());

    initiater_.ReplacementAppFolder = layout_.Root() + QStringLiteral("/gone");
    initiater_.RunScript(env_);
    EXPECT_TRUE(initiater_.ReplacementAppFolder.isEmpty());
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_TRUE(messages_.Texts().isEmpty());
    EXPECT_TRUE(QDir(layout_.ScriptFolder()).isEmpty());
}

TEST_F(Initiater, WritesTheScriptIntoAFreshFolderStartsItAndDeletesThePidFile) {
    const InstallLayout& layout_ = *owned_;
    // A left-over file in the script folder must be gone afterwards, showing that the folder is
    // recreated rather than reused.
    ASSERT_TRUE(layout_.Write(layout_.ScriptFolder() + QStringLiteral("/left-over/old.txt"), "old"));
    initiater_.RunScript(env_);
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'\n').toStdString();
    ASSERT_EQ(calls_.size(), 1);
    const QString script = layout_.ScriptFolder() + QStringLiteral("/zelk_updater.sh");
    EXPECT_EQ(calls_[0].program, QStringLiteral("/bin/sh"));
    EXPECT_EQ(calls_[0].arguments, QStringList{script});
    EXPECT_EQ(calls_[0].folder, layout_.App());
    // The PID file must exist while the script starts and be removed once start has returned,
    // which the next check confirms.
    EXPECT_TRUE(calls_[0].pidFileExisted);
    EXPECT_FALSE(QFileInfo::exists(pidFile_));
    EXPECT_EQ(QDir(layout_.ScriptFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("zelk_updater.sh")});

    const QString text = QString::fromUtf8(InstallLayout::Read(script));
    EXPECT_TRUE(text.contains(QStringLiteral("APP_VERSION='4.4.17b235'\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("NEW_APP_PARENT=%1\n").arg(InstallLayout::ShellQuoted(layout_.NewApp()))));
    EXPECT_TRUE(text.contains(
        QStringLiteral("DECOMPRESSED_FOLDER_PATH=%1\n").arg(InstallLayout::ShellQuoted(layout_.Decompressed()))));
    // The backup path is "$APP_PATH-" followed by a quoted 14-digit stamp. The dollar is escaped
    // in the regex so it matches literally.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("BACKUP_PARENT=\"\\$APP_PATH-\"'[0-9]{14}'\n"))));
    // A file of the installed program folder is listed as an item, while the executable named by
    // ReplacementExecutableName is not.
    EXPECT_TRUE(text.contains(QStringLiteral("THIS_ITEM='extra.txt'")));
    EXPECT_FALSE(text.contains(QStringLiteral("THIS_ITEM='kelvaronde'")));
}

TEST_F(Initiater, RefusesAnUpdateWithoutItsProgramOrOutsideTheProgramFolder) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // Captured by reference in every arrange lambda and set after each Reset, so each row acts on
    // the current layout's new executable.
    QString newExe;
    const Case cases[] = {
        {"executable missing", [&] { QFile::remove(newExe); }},
        {"executable not runnable",
         [&] { QFile::setPermissions(newExe, QFile::ReadOwner | QFile::WriteOwner); }},
        {"executable is a folder",
         [&] {
             QFile::remove(newExe);
             QDir().mkpath(newExe);
         }},
        {"executable is a link",
         [&] {
             QFile::remove(newExe);
             // The new executable becomes a symbolic link to the installed one.
             QFile::link(owned_->Exe(), newExe);
         }},
        {"name with a path", [&] { initiater_.ReplacementExecutableName = QStringLiteral("../kelvaronde"); }},
        {"unpacked elsewhere",
         [&] {
             // The unpacked copy holds a valid executable but lies outside the layout's
             // new-program folder.
             const QString elsewhere = owned_->Root() + QStringLiteral("/elsewhere/Kelvaronde");
             QDir().mkpath(elsewhere);
             QFile::copy(newExe, elsewhere + QStringLiteral("/kelvaronde"));
             initiater_.ReplacementAppFolder = elsewhere;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every refused row must produce exactly one message starting "Could not complete update -
        // ", no start call, and no script file.
        Reset();
        const InstallLayout& fresh = *owned_;
        newExe = fresh.NewApp() + QStringLiteral("/kelvaronde");
        c.arrange();
        initiater_.RunScript(env_);
        EXPECT_TRUE(calls_.isEmpty());
        ASSERT_EQ(messages_.Texts().size(), 1);
        EXPECT_TRUE(messages_.Texts()[0].startsWith(QLatin1String("Could not complete update - ")));
        EXPECT_FALSE(QFileInfo::exists(fresh.ScriptFolder() + QStringLiteral("/zelk_updater.sh")));
    }
}

TEST_F(Initiater, AScriptThatCannotStartIsReportedAndThePidFileStillGoes) {
    // With a failed start, the one message names the cause and the PID file is still removed. The
    // script and decompressed folders are deleted too, and the installed executable remains
    // runnable.
    startResult_ = false;
    initiater_.RunScript(env_);
    ASSERT_EQ(calls_.size(), 1);
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Could not complete update - the script cannot be started.")});
    EXPECT_FALSE(QFileInfo::exists(pidFile_));
    // Nothing is left beside the program that no script will ever remove; the program stays.
    EXPECT_FALSE(QFileInfo::exists(owned_->ScriptFolder()));
    EXPECT_FALSE(QFileInfo::exists(owned_->Decompressed()));
    EXPECT_TRUE(QFileInfo(owned_->Exe()).isExecutable());
}

TEST_F(Initiater, TheApplicationObjectHoldsCancelsAndInstallsThePendingUpdate) {
    auto& app = kelvaronde::app::AppInstance();
    // held is a copy of initiater_. CancelUpdateInitiater clears the application's pointer and
    // also empties the copy's ReplacementAppFolder.
    auto held = std::make_shared<UpdateInitiater>(initiater_);
    kelvaronde::update::SetUpdateInitiater(held);
    EXPECT_EQ(app.UpdateInitiater(), held);
    kelvaronde::update::CancelUpdateInitiater();
    EXPECT_EQ(app.UpdateInitiater(), nullptr);
    EXPECT_TRUE(held->ReplacementAppFolder.isEmpty());

    // A cancelled update that is still installed does nothing (and so needs no environment).
    kelvaronde::update::SetUpdateInitiater(held);
    // A cancelled initiater makes RunPendingUpdate drop the pointer without telling anything; env_
    // is never used here.
    app.RunPendingUpdate();
    EXPECT_EQ(app.UpdateInitiater(), nullptr);
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(Initiater, InstallsEndToEndWithTheRealScript) {
    const InstallLayout& layout_ = *owned_;
    // The real start runs the script detached. WaitForStart then returns the arguments the new
    // program was started with: "new", "--zelk-success" and the version set in Reset.
    env_.start = nullptr;  // the real, detached /bin/sh
    initiater_.RunScript(env_);
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'\n').toStdString();
    EXPECT_EQ(layout_.WaitForStart(),
              (QStringList{QStringLiteral("new"), QStringLiteral("--zelk-success"), QStringLiteral("4.4.17b235")}));
    EXPECT_EQ(InstallLayout::Read(layout_.App() + QStringLiteral("/data.txt")), "new data");
    EXPECT_EQ(InstallLayout::Read(layout_.App() + QStringLiteral("/extra.txt")), "extra");
}

// The same from a program folder whose path holds a quote, a blank, a leading dash and a line
// break: every path reaches the script quoted.
TEST_F(Initiater, InstallsEndToEndFromAnOddlyNamedFolder) {
    // This local layout replaces the fixture's for this test only. The initiater keeps the
    // executable name and version from Reset but points at this layout's folders.
    InstallLayout layout(true, QStringLiteral("-it's a\nfolder"));
    ASSERT_TRUE(layout.IsValid());
    initiater_.ReplacementAppFolder = layout.NewApp();
    env_.executablePath = layout.Exe();
    env_.start = nullptr;
    initiater_.RunScript(env_);
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'\n').toStdString();
    EXPECT_EQ(layout.WaitForStart(),
              (QStringList{QStringLiteral("new"), QStringLiteral("--zelk-success"), QStringLiteral("4.4.17b235")}));
    // A file in a subfolder of the new program arrives too, so nested items are moved under the
    // quoted path.
    EXPECT_EQ(InstallLayout::Read(layout.App() + QStringLiteral("/lib/new.so")), "new lib");
    // The script removes its own folder after it started the new program.
    EXPECT_TRUE(kelvaronde::test::WaitUntil([&] { return !QFileInfo::exists(layout.ScriptFolder()); }));
    // The decompressed folder is also removed once the script has finished.
    EXPECT_FALSE(QFileInfo::exists(layout.Decompressed()));
}

}  // namespace
