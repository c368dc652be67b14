// One update from end to end against the loopback server: the signed check offers it, the window
// shows its notes, downloads, verifies and unpacks it, "Quit && Install" hands it to the
// application, and its installation replaces a test program and starts the new one.

#include "app/app.h"
#include "replacement_script_fixture.h"
#include "support/settle.h"
#include "update/update_window.h"
#include "update_check_fixture.h"
#include "zip_shell_fixture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace kelvaronde::update::test {
namespace {

class EndToEnd : public UpdateCheckFixture {
protected:
    void SetUp() override {
        UpdateCheckFixture::SetUp();
        InstallUpdateWindow();
        // The program that is running: a test program that reports its start.
        ASSERT_TRUE(layout.IsValid());
        ASSERT_TRUE(layout.WriteProgram(Exe(), "old"));
        ASSERT_TRUE(MakeFile(appDir.filePath("data.txt"), "old data"));
        // The update: an archive with the new program and its data.
        const QString archivePath = layout.Root() + QStringLiteral("/made.zip");
        QFile program(layout.NewApp() + QStringLiteral("/kelvaronde"));
        ASSERT_TRUE(program.open(QIODevice::ReadOnly));
        ASSERT_TRUE(kelvaronde::test::MakeZip(archivePath, {{"Kelvaronde/", {}, 040755},
                                                            {"Kelvaronde/kelvaronde", program.readAll(), 0100755},
                                                            {"Kelvaronde/data.txt", "new data", 0100644}}));
        QFile archiveFile(archivePath);
        ASSERT_TRUE(archiveFile.open(QIODevice::ReadOnly));
        archive = archiveFile.readAll();
        QFile::remove(archivePath);
        server.Reply("/Kelvaronde.zip", CannedReply::Body(archive));
    }
    void TearDown() override {
        app::AppInstance().SetUpdateInitiater(nullptr);
        UpdateCheckFixture::TearDown();
    }

    QString Exe() const { return appDir.filePath("kelvaronde"); }
    QByteArray Element(const QString& hash) const {
        QJsonObject entry{{"URL", server.Url("/Kelvaronde.zip").toString()}, {"Hash", hash}, {"ExecutableName", "kelvaronde"}};
        QJsonObject o{{"Version", "4.5"}, {"AppName", "Kelvaronde"}, {"ReleaseNotes", "<p>What is new in 4.5</p>"}};
        o.insert(Zelk::PlatformEntryName(Zelk::CurrentPlatform()), entry);
        return UpdateData({o});
    }
    // Runs the check and the window to its end: ready to install, or failed.
    QPointer<ZelkUpdateWindow> CheckAndDownload(const QString& hash) {
        Serve(CannedReply::Body(SignedPacket(Element(hash))));
        const auto outcome = Run(Checker());
        EXPECT_EQ(outcome.result, ResultType::UpdateAvailable);
        QPointer<ZelkUpdateWindow> window = OpenUpdateWindow();
        if (window.isNull()) return window;
        EXPECT_TRUE(window->hvNotes()->toPlainText().contains(QLatin1String("What is new in 4.5")));
        window->btnOK()->click();
        EXPECT_TRUE(WaitUntil([&] {
            return window->CurrentStage() == ZelkUpdateWindow::Stage::ReadyToInstallStage ||
                   window->CurrentStage() == ZelkUpdateWindow::Stage::UpdateFailed;
        }));
        return window;
    }

    kelvaronde::test::InstallLayout layout;  // for its test programs and their start reports
    QByteArray archive;
};

TEST_F(EndToEnd, AnUpdateReplacesTheProgramAndStartsTheNewOne) {
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Md5).toHex());
    QPointer<ZelkUpdateWindow> window = CheckAndDownload(hash);
    ASSERT_FALSE(window.isNull());
    ASSERT_EQ(window->CurrentStage(), ZelkUpdateWindow::Stage::ReadyToInstallStage) << window->lblInstallMessage()->text().toStdString();

    // "Quit && Install": the window closes through the close-all path; the application holds
    // the update until its event loop has returned.
    window->btnOK()->click();
    kelvaronde::test::Settle();
    EXPECT_TRUE(window.isNull());
    const auto held = std::dynamic_pointer_cast<UpdateInitiater>(app::AppInstance().UpdateInitiater());
    ASSERT_NE(held, nullptr);

    // The program's folder is private (0700) and the update's top folder 0755: the install
    // copies what is inside, never the folder's own mode.
    const QFile::Permissions folderMode = QFileInfo(appDir.path()).permissions();
    ASSERT_FALSE(folderMode & QFile::ReadOther);

    // What RunPendingUpdate does, with the test program in place of this process.
    UpdateInitiater::Environment env;
    env.executablePath = Exe();
    env.pid = kelvaronde::test::InstallLayout::EndedProcessId();
    env.settle = std::chrono::milliseconds(0);
    held->RunScript(env);
    app::AppInstance().SetUpdateInitiater(nullptr);

    EXPECT_EQ(layout.WaitForStart(),
              (QStringList{QStringLiteral("new"), QStringLiteral("--zelk-success"), QStringLiteral("4.4.17b235")}));
    EXPECT_EQ(kelvaronde::test::InstallLayout::Read(appDir.filePath("data.txt")), "new data");
    EXPECT_EQ(QFileInfo(appDir.path()).permissions(), folderMode);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(EndToEnd, ABrokenUpdateLeavesTheOldProgram) {
    QPointer<ZelkUpdateWindow> window = CheckAndDownload(QStringLiteral("0123456789abcdef0123456789abcdef"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->CurrentStage(), ZelkUpdateWindow::Stage::UpdateFailed);
    EXPECT_EQ(window->lblInstallMessage()->text(), QStringLiteral("The downloaded file appears to be corrupted."));
    window->btnCancel()->click();  // "Try Later"
    kelvaronde::test::Settle();
    EXPECT_EQ(app::AppInstance().UpdateInitiater(), nullptr);
    EXPECT_EQ(kelvaronde::test::InstallLayout::Read(appDir.filePath("data.txt")), "old data");
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath("Kelvaronde- decompressed")));
}

// Declining a required update ends the program (every window closes); declining any other
// update only closes the update window.
TEST_F(EndToEnd, DecliningARequiredUpdateEndsTheProgram) {
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required);
        QWidget other;  // stands for the program's other windows
        other.show();
        QJsonObject entry{{"URL", server.Url("/Kelvaronde.zip").toString()}, {"Hash", "00"}, {"ExecutableName", "kelvaronde"}};
        QJsonObject o{{"Version", "4.5"}, {"AppName", "Kelvaronde"}};
        if (required) o.insert("MinimumRequiredVersion", "4.5");
        o.insert(Zelk::PlatformEntryName(Zelk::CurrentPlatform()), entry);
        Serve(CannedReply::Body(SignedPacket(UpdateData({o}))));
        const auto outcome = Run(Checker());
        EXPECT_EQ(outcome.result, required ? ResultType::RequiredUpdateAvailable : ResultType::UpdateAvailable);
        QPointer<ZelkUpdateWindow> window = OpenUpdateWindow();
        ASSERT_FALSE(window.isNull());
        window->btnCancel()->click();  // "Remind Me Later"
        kelvaronde::test::Settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(other.isVisible(), !required);
    }
}

}  // namespace
}  // namespace kelvaronde::update::test
