// The update window's stages: choosing, skipping, paying, the download driven by a fake socket
// (progress, time-out, errors, late events, verification, unpacking, ready to install, cancel),
// and the same download against a loopback server through the program's own socket.

#include "app/app.h"
#include "support/browser_capture.h"
#include "support/event_wait.h"
#include "support/settle.h"
#include "support/loopback_http_server.h"
#include "support/message_capture.h"
#include "support/question_capture.h"
#include "update/download.h"
#include "update/update_check.h"
#include "update/update_check_platform.h"
#include "update/update_check_ui.h"
#include "update/update_window.h"
#include "update/updater_texts.h"
#include "zip_shell_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <memory>
#include <vector>

namespace {

using namespace kelvaronde::update;
using kelvaronde::test::CannedReply;
using kelvaronde::test::kNoTimeOut;
using kelvaronde::test::kShortTimeOut;
using kelvaronde::test::LoopbackHttpServer;
using kelvaronde::test::MessageCapture;
using kelvaronde::test::QuestionCapture;
using kelvaronde::test::WaitUntil;
using Stage = ZelkUpdateWindow::Stage;
using Zelk::UpdateInformation;

// Stands for the network: records what the window asks and lets the test answer.
class FakeSocket final : public DownloadSocket {
public:
    // Sends nothing. It counts the request, keeps the address and file for the test to check and
    // complete later, and reports itself connected until Complete, Fail or Disconnect.
    void Get(const QUrl& url, const QString& file) override {
        ++gets;
        lastUrl = url;
        lastFile = file;
        connected = true;
    }
    bool IsConnected() const override { return connected; }
    // Counted so tests can see that Stop, the time-out and the close button each end the request.
    void Disconnect() override {
        connected = false;
        ++disconnects;
    }
    // Ignored here; the time-out tests run on the window's own timer, set with SetTimeoutInterval.
    void SetInactivityTimeout(std::chrono::milliseconds) override {}

    // Writes bytes into the file asked for and reports the end with status.
    void Complete(const QByteArray& bytes, int status = 200) {
        // The bytes land in the file before the signal, because the window verifies and unpacks
        // that file when told the download is complete. A late call still writes the file, which
        // lets the time-out test check that the window only deletes it.
        QFile f(lastFile);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        // Cleared before emitting, so IsConnected is already false while the window handles the
        // signal.
        connected = false;
        emit DownloadComplete(lastUrl.toString(), status, lastFile);
    }
    // The tests read the progress bar right after this call, so each call must reach the window at
    // once through the signal.
    void Progress(qint64 received, qint64 total) { emit ReceiveProgress(received, total); }
    // Stands for a client failure; the code chooses which message the window shows, as the failure
    // table traces.
    void Fail(int code) {
        connected = false;
        emit Error(code);
    }

    // Read by tests. lastFile is where Complete writes, and its folder is the download folder
    // whose removal the tests check.
    int gets = 0;
    int disconnects = 0;
    bool connected = false;
    QUrl lastUrl;
    QString lastFile;
};

// Lower-case hex, as toHex gives. The digest test shows that the window also accepts the same
// digest in upper case.
QString Md5(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

class UpdateWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The program folder is dir_/app, so the unpacked update, and the escape target of the zip
        // slip case, both stay inside the temporary folder.
        QDir().mkpath(ProgramFolder());
        kelvaronde::update::CheckEnvironment env;
        env.appFolder = [this] { return ProgramFolder(); };
        // The previous environment and socket factory are kept so TearDown can put them back for
        // other tests.
        previousEnv_ = SetCheckEnvironment(env);
        // Every socket the window asks for is a FakeSocket. socket_ points at the newest one,
        // which is owned by whoever holds the returned unique_ptr.
        previousFactory_ = SetDownloadSocketFactory([this] {
            auto socket = std::make_unique<FakeSocket>();
            socket_ = socket.get();
            return socket;
        });
        checker_ = Zelk::UpdateChecker::Create(dir_.path());
        // The default archive is a folder Kelvaronde holding an executable kelvaronde (mode
        // 0100755) and a data file. Update uses its MD5 unless told another digest.
        archive_ = MakeArchive({{"Kelvaronde/", {}, 040755},
                                {"Kelvaronde/kelvaronde", "#!/bin/sh\n", 0100755},
                                {"Kelvaronde/data.txt", "new data"}});
    }
    void TearDown() override {
        // An open window is cancelled and events settled before the factory and environment go
        // back, so it cannot act under the next test's settings. The app's initiater is cleared so
        // a handed-over update does not carry over.
        if (window_) {
            window_->Cancel();
            kelvaronde::test::Settle();
        }
        SetDownloadSocketFactory(previousFactory_);
        SetCheckEnvironment(previousEnv_);
        kelvaronde::app::AppInstance().SetUpdateInitiater(nullptr);
    }

    QString ProgramFolder() const { return dir_.path() + QStringLiteral("/app"); }

    // Each call writes the same made.zip, so only the returned bytes matter. EXPECT rather than
    // ASSERT lets the test go on with whatever was read.
    QByteArray MakeArchive(const std::vector<kelvaronde::test::ZipEntry>& entries) {
        const QString path = dir_.path() + QStringLiteral("/made.zip");
        EXPECT_TRUE(kelvaronde::test::MakeZip(path, entries));
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    std::shared_ptr<UpdateInformation> Update(const QString& version, const QString& hash = {},
                                              const QString& url = QStringLiteral("https://updates.example/Kelvaronde%204.zip")) {
        // A null hash means the archive's own MD5. An empty but non-null one, as
        // QStringLiteral("") gives, stays empty, which the empty-digest cases rely on. The same
        // entry serves all three systems, so the tests behave alike on each.
        QJsonObject binary{{"URL", url}, {"Hash", hash.isNull() ? Md5(archive_) : hash}, {"ExecutableName", "kelvaronde"}};
        // The release notes name the version, so the notes view can be checked for each row.
        QJsonObject o{{"Version", version}, {"AppName", "Kelvaronde"}, {"ReleaseNotes", "<p>Notes of " + version + "</p>"},
                      {"LinuxBinary", binary}, {"WindowsBinary", binary}, {"MacBinary", binary}};
        auto u = std::make_shared<UpdateInformation>(o);
        // As the checker hands it over when the update data came from the archive's server.
        u->UpdateHostAddress = QUrl(url);
        return u;
    }

    ZelkUpdateWindow* Open(std::vector<std::shared_ptr<UpdateInformation>> updates) {
        // window_ is a QPointer, so it turns null once the window is deleted; tests read isNull
        // after Settle to see the window close.
        window_ = ZelkUpdateWindowInstance();
        window_->ChooseUpdate(checker_, std::move(updates));
        return window_;
    }
    QString Message() const { return window_->lblInstallMessage()->text(); }
    void Install() { window_->btnOK()->click(); }

    QTemporaryDir dir_;
    CheckEnvironment previousEnv_;
    DownloadSocketFactory previousFactory_;
    std::shared_ptr<Zelk::UpdateChecker> checker_;
    QByteArray archive_;
    FakeSocket* socket_ = nullptr;
    QPointer<ZelkUpdateWindow> window_;
    MessageCapture messages_;
};

TEST_F(UpdateWindowTest, ListsTheOfferedVersionsNewestFirstAndShowsTheNewest) {
    Open({Update("1.0"), Update("2.0"), Update("1.5"), Update("1.10"), Update("1.2")});
    QStringList rows;
    for (int i = 0; i < window_->pumUpdates()->count(); ++i) rows << window_->pumUpdates()->itemText(i);
    // Rows are ordered as versions, newest first, not as text: 1.10 sorts above 1.5 and 1.2. The
    // order given to ChooseUpdate does not matter.
    EXPECT_EQ(rows, (QStringList{"2.0", "1.10", "1.5", "1.2", "1.0"}));
    EXPECT_EQ(window_->pumUpdates()->currentIndex(), 0);
    EXPECT_EQ(window_->lblMain()->text(), QStringLiteral("A new version of Kelvaronde is available!"));
    EXPECT_EQ(window_->lblSecondary()->text(),
              QStringLiteral("You have version 4.4.17b235 and there are multiple updates available. Install one?"));
    EXPECT_TRUE(window_->hvNotes()->toPlainText().contains(QLatin1String("Notes of 2.0")));
    EXPECT_FALSE(window_->pumUpdates()->isHidden());
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Update Available"));

    // Row 2 is 1.5 in the sorted list; choosing it swaps the notes to that update.
    window_->pumUpdates()->setCurrentIndex(2);
    EXPECT_TRUE(window_->hvNotes()->toPlainText().contains(QLatin1String("Notes of 1.5")));
    // Asking again returns the open window rather than a new one.
    EXPECT_EQ(ZelkUpdateWindowInstance(), window_.data());
}

TEST_F(UpdateWindowTest, OneUpdateHidesTheListAndNamesItsVersion) {
    auto u = Update("4.4.18");
    // An empty AppName and empty notes fall back to the generic name and the placeholder text
    // checked below.
    u->AppName.clear();
    u->ReleaseNotes.clear();
    Open({u});
    EXPECT_TRUE(window_->pumUpdates()->isHidden());
    EXPECT_TRUE(window_->lblVersions()->isHidden());
    EXPECT_EQ(window_->lblMain()->text(), QStringLiteral("A new version of this application is available!"));
    EXPECT_EQ(window_->lblSecondary()->text(),
              QStringLiteral("You have version 4.4.17b235. Would you like to install version 4.4.18?"));
    EXPECT_EQ(window_->hvNotes()->toPlainText(), QStringLiteral("NO UPDATE INFORMATION"));
}

TEST_F(UpdateWindowTest, ReleaseNotesLoadNothingAndOpenOnlyWebLinks) {
    auto u = Update("4.4.18");
    // Two images, one a local file and one a loopback address, and two links, one https and one a
    // file.
    u->ReleaseNotes = QStringLiteral("<img src=\"file:///etc/passwd\"><img src=\"http://127.0.0.1:1/x.png\">"
                                     "<a href=\"https://example.org/notes\">web</a> <a href=\"file:///bin/sh\">file</a>");
    Open({u});
    // Nothing the notes reference is loaded, and the view has no source of its own.
    EXPECT_FALSE(window_->hvNotes()->loadResource(QTextDocument::ImageResource, QUrl("file:///etc/passwd")).isValid());
    EXPECT_TRUE(window_->hvNotes()->source().isEmpty());
    // BrowserCapture records the addresses the window opens. Of the three clicked, only the https
    // one gets through; the file and javascript ones are dropped.
    kelvaronde::test::BrowserCapture browser;
    emit window_->hvNotes()->anchorClicked(QUrl("https://example.org/notes"));
    emit window_->hvNotes()->anchorClicked(QUrl("file:///bin/sh"));
    emit window_->hvNotes()->anchorClicked(QUrl("javascript:alert(1)"));
    EXPECT_EQ(browser.Urls(), QList<QUrl>{QUrl("https://example.org/notes")});
    // The link text still shows although the links themselves are filtered.
    EXPECT_TRUE(window_->hvNotes()->toPlainText().contains(QLatin1String("web")));
}

TEST_F(UpdateWindowTest, SkippingRemovesRowsIgnoresVersionsAndClosesAfterTheLast) {
    Open({Update("1.0"), Update("2.0"), Update("1.5")});
    window_->pumUpdates()->setCurrentIndex(1);  // 1.5
    // After 1.5 goes, the selection falls on the first row, 2.0. Skipping down to one row keeps
    // the list shown, and skipping the last closes the window, which Settle lets finish.
    window_->btnSkipVersion()->click();
    EXPECT_EQ(window_->pumUpdates()->count(), 2);
    EXPECT_EQ(window_->pumUpdates()->currentText(), QStringLiteral("2.0"));
    window_->btnSkipVersion()->click();
    EXPECT_FALSE(window_->pumUpdates()->isHidden());
    window_->btnSkipVersion()->click();
    kelvaronde::test::Settle();
    EXPECT_TRUE(window_.isNull());
    // Versions are recorded in the order they were skipped.
    EXPECT_EQ(checker_->IgnoredVersions(), (QStringList{"1.5", "2.0", "1.0"}));
}

TEST_F(UpdateWindowTest, ARequiredUpdateCannotBeSkipped) {
    auto u = Update("4.5");
    // A minimum above the running 4.4.17b235 makes the update required. Skipping it only shows the
    // message and leaves the ignore list and the window as they were.
    u->MinimumRequiredVersion = QStringLiteral("4.5");
    Open({u});
    window_->btnSkipVersion()->click();
    EXPECT_EQ(messages_.Texts(),
              QStringList{"You cannot skip versions until you have updated to version 4.5 or beyond."});
    EXPECT_TRUE(checker_->IgnoredVersions().isEmpty());
    EXPECT_FALSE(window_.isNull());
}

TEST_F(UpdateWindowTest, APaidUpdateAsksFirst) {
    auto u = Update("4.5");
    u->RequiresPayment = true;
    Open({u});
    {
        // This capture answers No and is destroyed at the end of the block, so the later capture
        // answers the next question with Yes.
        QuestionCapture questions({false});
        Install();
        ASSERT_EQ(questions.Count(), 1);
        EXPECT_EQ(questions.Asked()[0].message,
                  QStringLiteral("This update is not free and will require payment. Proceed anyway?"));
        EXPECT_EQ(questions.Asked()[0].actionCaption, QStringLiteral("Proceed"));
    }
    // Refusing leaves the window choosing, with no request sent.
    EXPECT_EQ(window_->CurrentStage(), Stage::ChoosingUpdate);
    EXPECT_EQ(socket_->gets, 0);
    QuestionCapture questions({true});
    Install();
    EXPECT_EQ(window_->CurrentStage(), Stage::InstallingUpdate);
    EXPECT_EQ(socket_->gets, 1);
}

TEST_F(UpdateWindowTest, ADryRunDownloadsNothingAndStopCloses) {
    // Here the data go through the checker's TestUpdate, and the window comes from
    // OpenUpdateWindow, not from Open. The element's minimum of 4.5 makes it a required update.
    InstallUpdateWindow();
    QJsonObject binary{{"URL", "https://updates.example/k.zip"}, {"Hash", Md5(archive_)}, {"ExecutableName", "kelvaronde"}};
    QJsonObject o{{"Version", "4.5"}, {"AppName", "Kelvaronde"}, {"MinimumRequiredVersion", "4.5"},
                  {"LinuxBinary", binary}, {"WindowsBinary", binary}, {"MacBinary", binary}};
    // Wraps the one element in a JSON array, the form SelectUpdates takes.
    checker_->TestUpdate(QStringLiteral("[%1]").arg(QString::fromUtf8(QJsonDocument(o).toJson())).toUtf8());
    Zelk::SetUpdateWindowAccess(nullptr);
    window_ = OpenUpdateWindow();
    ASSERT_FALSE(window_.isNull());
    Install();
    // Install changes only the message and the button caption. No request is sent, and there is
    // nothing to delete on cancel.
    EXPECT_EQ(Message(), QStringLiteral("(Dry run, not really installing)"));
    EXPECT_EQ(window_->btnCancel()->text(), QStringLiteral("Stop"));
    EXPECT_EQ(socket_->gets, 0);
    EXPECT_TRUE(window_->DeleteOnCancel().isEmpty());
    QWidget other;  // stands for the program's other windows
    other.show();
    // Stop closes only the update window; other stays visible although the update is required.
    window_->btnCancel()->click();
    kelvaronde::test::Settle();
    EXPECT_TRUE(window_.isNull());
    EXPECT_TRUE(other.isVisible());  // a dry run never ends the program, required or not
}

TEST_F(UpdateWindowTest, DownloadsVerifiesUnpacksAndIsReadyToInstall) {
    Open({Update("4.5")});
    Install();
    // Install disables OK, hides skipping and sends one request for the update's address.
    EXPECT_EQ(window_->CurrentStage(), Stage::InstallingUpdate);
    EXPECT_EQ(Message(), QStringLiteral("Downloading..."));
    EXPECT_FALSE(window_->btnOK()->isEnabled());
    EXPECT_TRUE(window_->btnSkipVersion()->isHidden());
    EXPECT_EQ(socket_->lastUrl, QUrl("https://updates.example/Kelvaronde%204.zip"));
    const QFileInfo file(socket_->lastFile);
    // The %20 in the address comes back as a space in the file's name.
    EXPECT_EQ(file.fileName(), QStringLiteral("Kelvaronde 4.zip"));
    // The download's folder is private: the owner's alone.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Progress: scaled above 1000.
    const struct {
        qint64 received, total;
        int max, value;
    } steps[] = {{1000, 1999, 1999, 1000}, {1500, 2000, 1000, 750}, {1250, 2500, 1250, 625}, {10, 1000, 1000, 10}};
    for (const auto& s : steps) {
        socket_->Progress(s.received, s.total);
        EXPECT_EQ(window_->pbProgress()->maximum(), s.max);
        EXPECT_EQ(window_->pbProgress()->value(), s.value);
    }

    // A matching digest moves straight to ready, because the stage is checked right after this one
    // signal, with verifying and unpacking done.
    socket_->Complete(archive_);
    EXPECT_EQ(window_->CurrentStage(), Stage::ReadyToInstallStage);
    EXPECT_EQ(Message(), QStringLiteral("Ready to install"));
    EXPECT_EQ(window_->btnOK()->text(), QStringLiteral("Quit && Install"));
    EXPECT_TRUE(window_->btnOK()->isEnabled());
    EXPECT_EQ(window_->btnCancel()->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(window_->pbProgress()->isHidden());
    ASSERT_NE(window_->Initiater(), nullptr);
    // The unpacked update sits in the program folder under UnpackFolderName of the app name. The
    // app folder inside it is the archive's folder that holds the program.
    const QString appFolder = ProgramFolder() + QStringLiteral("/Kelvaronde- decompressed/Kelvaronde");
    EXPECT_EQ(window_->Initiater()->ReplacementAppFolder, appFolder);
    EXPECT_EQ(window_->Initiater()->ReplacementExecutableName, QStringLiteral("kelvaronde"));
    // AppVersion is the running version, not the update's.
    EXPECT_EQ(window_->Initiater()->AppVersion, QStringLiteral("4.4.17b235"));
    EXPECT_FALSE(QFileInfo::exists(socket_->lastFile));  // the archive goes once unpacked

    // "&Cancel": no replacement script, and the download and unpacking folders go.
    const QStringList doomed = window_->DeleteOnCancel();
    window_->btnCancel()->click();
    kelvaronde::test::Settle();
    EXPECT_TRUE(window_.isNull());
    for (const QString& item : doomed) EXPECT_FALSE(QFileInfo::exists(item)) << item.toStdString();
    EXPECT_EQ(kelvaronde::app::AppInstance().UpdateInitiater(), nullptr);
}

TEST_F(UpdateWindowTest, FailuresOfTheDownloadShowTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(FakeSocket&, const QByteArray& archive)> act;
        QString message;
    };
    const QString generic = QStringLiteral("An error has occurred.");
    // Socket codes map to texts. Code 4 gives the time-out text alone; the others give the generic
    // text with the code and, where known, a reason. A 404 completion gives the generic text only.
    // The last case's digest matches its bytes, so it fails in unpacking, and its text only has to
    // be non-empty.
    const Case cases[] = {
        {"socket error", [](FakeSocket& socket, const QByteArray&) { socket.Fail(102); },
         generic + "  (102) The server answered with HTTP status 102."},
        {"negative code", [](FakeSocket& socket, const QByteArray&) { socket.Fail(-1); }, generic + "  (-1)"},
        {"client time-out", [](FakeSocket& socket, const QByteArray&) { socket.Fail(4); }, "The operation has timed out."},
        {"client cap", [](FakeSocket& socket, const QByteArray&) { socket.Fail(6); },
         generic + "  (6) The reply is larger than the limit of 512 MiB."},
        {"refused redirect", [](FakeSocket& socket, const QByteArray&) { socket.Fail(8); },
         generic + "  (8) The server redirected the request to an address that is refused (from https to plain "
                   "http, or plain http off this computer)."},
        {"status 404", [](FakeSocket& socket, const QByteArray&) { socket.Complete("missing", 404); }, generic},
        {"wrong digest", [](FakeSocket& socket, const QByteArray& archive) { socket.Complete(archive + "x"); },
         "The downloaded file appears to be corrupted."},
        {"not an archive", [](FakeSocket& socket, const QByteArray&) { socket.Complete("not a zip"); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the not-an-archive case gets a digest of its own bytes. The others use the
        // archive's digest, so the wrong-digest case fails on the appended x.
        auto u = Update("4.5", QString::fromLatin1(c.what) == QLatin1String("not an archive") ? Md5("not a zip") : QString());
        Open({u});
        Install();
        c.act(*socket_, archive_);
        // Every failure ends the same way: Try Later, OK disabled, no initiater, and the download
        // and unpack folders already removed.
        EXPECT_EQ(window_->CurrentStage(), Stage::UpdateFailed);
        if (!c.message.isNull()) {
            EXPECT_EQ(Message(), c.message);
        }
        EXPECT_FALSE(Message().isEmpty());
        EXPECT_EQ(window_->btnCancel()->text(), QStringLiteral("Try Later"));
        EXPECT_FALSE(window_->btnOK()->isEnabled());
        EXPECT_EQ(window_->Initiater(), nullptr);
        // The failed download's folder goes at once, not only when the window closes.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(socket_->lastFile).absolutePath()));
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("/Kelvaronde- decompressed")));
        // Cancelled and settled each round, so the next Open starts without the failed window.
        window_->Cancel();
        kelvaronde::test::Settle();
    }
}

// An archive over plain http is downloaded only when the update data came from an update
// server on this machine; otherwise nothing is sent and the download fails, saying that rule.
TEST_F(UpdateWindowTest, PlainHttpArchivesOnlyFromALoopbackUpdateServer) {
    const struct {
        const char* host;
        bool sent;
    } cases[] = {
        {"https://updates.example/update/v4/UpdateInformation.json", false},
        {"", false},
        {"http://127.0.0.1:8080/update/v4/UpdateInformation.json", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        // The archive is always plain http to loopback; only the address the update data came from
        // changes.
        auto u = Update("4.5", {}, QStringLiteral("http://127.0.0.1:9/k.zip"));
        u->UpdateHostAddress = QUrl(QString::fromLatin1(c.host));
        Open({u});
        Install();
        // Only the loopback http host sends. An https host on another machine and an empty host
        // are both refused.
        EXPECT_EQ(socket_->gets, c.sent ? 1 : 0);
        EXPECT_EQ(window_->CurrentStage(), c.sent ? Stage::InstallingUpdate : Stage::UpdateFailed);
        if (!c.sent) {
            EXPECT_EQ(Message(), QStringLiteral("An error has occurred.  (11) The address is refused: only https, or plain "
                                                "http to this computer when the update data came from an update "
                                                "server on this computer."));
            // No timer is left running after a refusal, so no time-out text can replace the
            // message later.
            EXPECT_FALSE(window_->tmrTimeout()->isActive());
        }
        window_->Cancel();
        kelvaronde::test::Settle();
    }
}

// An update whose download entry names no archive (an empty or blank "URL") sends nothing and
// says that the address is missing, not that it was refused, whatever the update server.
TEST_F(UpdateWindowTest, AnUpdateWithoutAnArchiveAddressSaysSoAndSendsNothing) {
    const char* hosts[] = {"http://127.0.0.1:8080/update/v4/UpdateInformation.json",
                           "https://updates.example/update/v4/UpdateInformation.json"};
    for (const char* host : hosts) {
        // An empty string, spaces and a tab with a newline all count as no address, under a
        // loopback host and a remote host alike.
        for (const QString& url : {QStringLiteral(""), QStringLiteral("   "), QStringLiteral("\t\n")}) {
            SCOPED_TRACE(std::string(host) + " [" + url.toStdString() + "]");
            auto u = Update("4.5", {}, url);
            u->UpdateHostAddress = QUrl(QString::fromLatin1(host));
            Open({u});
            Install();
            EXPECT_EQ(socket_->gets, 0);
            EXPECT_EQ(window_->CurrentStage(), Stage::UpdateFailed);
            // This message has no code in brackets, unlike the refusal of a plain http address.
            EXPECT_EQ(Message().toStdString(),
                      "An error has occurred.  The update data give no address to download the update from.");
            EXPECT_EQ(window_->btnCancel()->text(), QStringLiteral("Try Later"));
            EXPECT_FALSE(window_->tmrTimeout()->isActive());
            window_->Cancel();
            kelvaronde::test::Settle();
        }
    }
}

TEST_F(UpdateWindowTest, AnEmptyOrMalformedDigestNeverMatches) {
    // Four digests: empty, blank, the archive's MD5 cut to 31 characters, and the full MD5 in
    // upper case.
    for (const QString& hash : {QStringLiteral(""), QStringLiteral("  "), Md5(archive_).left(31), Md5(archive_).toUpper()}) {
        SCOPED_TRACE(hash.toStdString());
        Open({Update("4.5", hash)});
        Install();
        socket_->Complete(archive_);
        // Only the full digest in upper case matches: case is ignored, but length and blanks are
        // not.
        const bool good = hash == Md5(archive_).toUpper();
        EXPECT_EQ(window_->CurrentStage(), good ? Stage::ReadyToInstallStage : Stage::UpdateFailed);
        window_->Cancel();
        kelvaronde::test::Settle();
    }
}

TEST_F(UpdateWindowTest, TimesOutAndALateCompletionOnlyDeletesItsFile) {
    Open({Update("4.5")});
    // 30 ms, so the test does not wait for a real time-out; WaitUntil runs events until the timer
    // has fired.
    window_->SetTimeoutInterval(std::chrono::milliseconds(30));
    Install();
    ASSERT_TRUE(WaitUntil([&] { return window_->CurrentStage() == Stage::UpdateFailed; }));
    EXPECT_EQ(Message(), QStringLiteral("The operation has timed out."));
    // The time-out ends the request on the socket.
    EXPECT_GE(socket_->disconnects, 1);

    // Late events arrive after the failure. The completion still writes its file, as FakeSocket
    // always does, and the window must only delete it. The time-out text, the failed stage and the
    // absence of an unpacked folder stay as they were.
    socket_->Complete(archive_);
    socket_->Progress(10, 100);
    socket_->Fail(102);
    EXPECT_EQ(Message(), QStringLiteral("The operation has timed out."));
    EXPECT_EQ(window_->CurrentStage(), Stage::UpdateFailed);
    EXPECT_FALSE(QFileInfo::exists(socket_->lastFile));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("/Kelvaronde- decompressed")));
}

TEST_F(UpdateWindowTest, StopEndsTheDownloadAndRemovesItsFolder) {
    Open({Update("4.5")});
    Install();
    // Taken before Stop, since the window is deleted once events settle.
    const QString folder = QFileInfo(socket_->lastFile).absolutePath();
    FakeSocket* socket = socket_;
    window_->btnCancel()->click();  // "Stop"
    // Stop during the download ends the request exactly once and stops the timer at once, before
    // the window is deleted.
    EXPECT_EQ(socket->disconnects, 1);
    EXPECT_FALSE(window_->tmrTimeout()->isActive());
    kelvaronde::test::Settle();
    EXPECT_TRUE(window_.isNull());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(UpdateWindowTest, TheWindowManagersCloseButtonCancels) {
    Open({Update("4.5")});
    Install();
    const QString folder = QFileInfo(socket_->lastFile).absolutePath();
    FakeSocket* socket = socket_;
    // What the window manager's close button sends: a spontaneous close event.
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // (sendEvent would clear the spontaneous mark; the window's own handler gets it as sent.)
    static_cast<QObject*>(window_.data())->event(&close);
    // The event is accepted and handled as a cancel. The request ends once, and the download
    // folder is already gone without settling.
    EXPECT_TRUE(close.isAccepted());
    EXPECT_EQ(window_->CurrentStage(), Stage::UpdateCancelled);
    EXPECT_EQ(socket->disconnects, 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// However the window goes, the download's private folder goes with it; the unpacked update
// stays only when "Quit && Install" handed it over to be installed.
TEST_F(UpdateWindowTest, EveryFolderOfTheUpdateGoesWithTheWindowUnlessHandedOverForInstalling) {
    struct Case {
        const char* what;
        QString hash;  // null: the archive's own digest
        Stage before;
        bool quitAndInstall;
    };
    // The failed case uses a wrong digest, so it fails on the completed download. The two ready
    // cases differ only in how the window goes: close, or Quit && Install.
    const Case cases[] = {
        {"failed, closed as the program quits", Md5("other"), Stage::UpdateFailed, false},
        {"ready, closed as the program quits", QString(), Stage::ReadyToInstallStage, false},
        {"ready, Quit && Install", QString(), Stage::ReadyToInstallStage, true},
    };
    const QString unpacked = ProgramFolder() + QStringLiteral("/Kelvaronde- decompressed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open({Update("4.5", c.hash)});
        Install();
        const QString folder = QFileInfo(socket_->lastFile).absolutePath();
        ASSERT_TRUE(QFileInfo(folder).isDir());
        socket_->Complete(archive_);
        ASSERT_EQ(window_->CurrentStage(), c.before) << Message().toStdString();
        if (c.quitAndInstall) {
            // Quit && Install hands the unpacked update over and closes the window.
            window_->btnOK()->click();
        } else {
            window_->close();  // what the program's close-all does: not the window manager's button
        }
        kelvaronde::test::Settle();
        EXPECT_TRUE(window_.isNull());
        // The download folder goes in all three cases. The unpacked folder and the app's initiater
        // remain only after Quit && Install.
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
        EXPECT_EQ(QFileInfo::exists(unpacked), c.quitAndInstall);
        EXPECT_EQ(kelvaronde::app::AppInstance().UpdateInitiater() != nullptr, c.quitAndInstall);
        // Reset each round, so the next case starts with no initiater and no unpacked folder.
        kelvaronde::app::AppInstance().SetUpdateInitiater(nullptr);
        QDir(unpacked).removeRecursively();
    }
}

TEST_F(UpdateWindowTest, AnArchiveWithoutTheProgramOrWithUnsafeEntriesIsRefused) {
    struct Case {
        const char* what;
        std::vector<kelvaronde::test::ZipEntry> entries;
    };
    // Traced: in "no program", the only executable kelvaronde is under _notes, which is not taken
    // as the app folder. The link has mode 0120777 and points at /bin/sh. The zip slip entry
    // ../../escaped.txt, counted from app/Kelvaronde- decompressed, would land in dir_, which is
    // where the check below looks.
    const Case cases[] = {
        {"no program", {{"Kelvaronde/data.txt", "x"}, {"_notes/kelvaronde", "#!/bin/sh\n", 0100755}}},
        {"program not executable", {{"Kelvaronde/kelvaronde", "#!/bin/sh\n", 0100644}}},
        {"program is a link", {{"Kelvaronde/kelvaronde", "/bin/sh", 0120777}}},
        {"zip slip", {{"Kelvaronde/kelvaronde", "#!/bin/sh\n", 0100755}, {"../../escaped.txt", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray archive = MakeArchive(c.entries);
        // Each archive gets its own digest, so it passes verification and fails only on its
        // contents.
        Open({Update("4.5", Md5(archive))});
        Install();
        socket_->Complete(archive);
        EXPECT_EQ(window_->CurrentStage(), Stage::UpdateFailed);
        EXPECT_EQ(window_->Initiater(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(dir_.path() + QStringLiteral("/escaped.txt")));
        // A refused archive leaves no download and no unpacked folder while the window is open.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(socket_->lastFile).absolutePath()));
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("/Kelvaronde- decompressed")));
        window_->Cancel();
        kelvaronde::test::Settle();
    }
}

TEST_F(UpdateWindowTest, TheApplicationFolderIsTheOneThatHoldsTheProgram) {
    // Top-level files, a docs folder and a _notes folder holding an executable named kelvaronde
    // all sit beside the real program folder.
    const QByteArray archive = MakeArchive({{".DS_Store", "x"},
                                            {"A-docs/readme.txt", "x"},
                                            {"_notes/kelvaronde", "#!/bin/sh\n", 0100755},
                                            {"Kelvaronde/kelvaronde", "#!/bin/sh\n", 0100755},
                                            {"Kelvaronde/.DS_Store", "x"}});
    Open({Update("4.5", Md5(archive))});
    Install();
    socket_->Complete(archive);
    ASSERT_EQ(window_->CurrentStage(), Stage::ReadyToInstallStage);
    // The folder with the program is picked, not _notes, and .DS_Store entries are not unpacked
    // into it.
    EXPECT_TRUE(window_->Initiater()->ReplacementAppFolder.endsWith(QLatin1String("/Kelvaronde")));
    EXPECT_FALSE(QFileInfo::exists(window_->Initiater()->ReplacementAppFolder + QStringLiteral("/.DS_Store")));
}

TEST_F(UpdateWindowTest, OpensAboveAModalWindow) {
    // Shown first, so the update window opens while a modal dialog is active.
    QDialog modal;
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    Open({Update("4.5")});
    // The window becomes application modal and transient for the dialog, so it stays above it.
    EXPECT_EQ(window_->windowModality(), Qt::ApplicationModal);
    ASSERT_NE(window_->windowHandle(), nullptr);
    EXPECT_EQ(window_->windowHandle()->transientParent(), modal.windowHandle());
    window_->Cancel();
    kelvaronde::test::Settle();
    modal.close();
}

TEST_F(UpdateWindowTest, EveryTextFitsItsBoxAtTheDesktopsFontSizes) {
    // Each font size in turn, with two updates so the list and its label show, and a socket
    // failure so the long error text is the message being laid out.
    for (const int points : {9, 11, 14}) {
        SCOPED_TRACE(points);
        Open({Update("4.5"), Update("4.4.18")});
        QFont f = window_->font();
        f.setPointSize(points);
        window_->setFont(f);
        Install();
        socket_->Fail(102);
        for (QLabel* l : {window_->lblMain(), window_->lblSecondary(), window_->Label1(), window_->lblVersions(),
                          window_->lblInstallMessage()}) {
            const QFontMetrics fm(l->font());
            // Wrapped labels are measured by the height they need at their width; unwrapped ones
            // by their text's bounds, width included.
            const int needed = l->wordWrap() ? l->heightForWidth(l->width())
                                             : fm.boundingRect(l->text()).height();
            EXPECT_LE(needed, l->height()) << l->objectName().toStdString();
            if (!l->wordWrap()) {
                EXPECT_LE(fm.horizontalAdvance(l->text()), l->width()) << l->objectName().toStdString();
            }
        }
        for (QPushButton* b : {window_->btnOK(), window_->btnCancel(), window_->btnSkipVersion()}) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->objectName().toStdString();
        }
        // Nothing overlaps on the right: notices, heading, notes, message, buttons.
        EXPECT_LE(window_->lblMain()->geometry().bottom(), window_->lblSecondary()->y());
        EXPECT_LE(window_->lblSecondary()->geometry().bottom(), window_->Label1()->y());
        EXPECT_LE(window_->Label1()->geometry().bottom(), window_->hvNotes()->y());
        EXPECT_LT(window_->hvNotes()->geometry().bottom(), window_->lblInstallMessage()->y());
        EXPECT_LT(window_->lblInstallMessage()->geometry().right(), window_->btnOK()->x());
        EXPECT_LT(window_->btnOK()->geometry().right(), window_->btnCancel()->x());
        EXPECT_LE(window_->btnCancel()->geometry().right(), window_->width());
        EXPECT_LE(window_->lblVersions()->geometry().bottom(), window_->pumUpdates()->y());
        window_->Cancel();
        kelvaronde::test::Settle();
    }
}

TEST(DownloadSteps, UnpackFolderNamesAreOneSafeComponent) {
    // Traced: Foo gets the suffix, a name of only dots and spaces becomes update, and a slash
    // becomes an underscore, so the result stays one path component.
    EXPECT_EQ(UnpackFolderName(QStringLiteral("Foo")), QStringLiteral("Foo- decompressed"));
    EXPECT_EQ(UnpackFolderName(QStringLiteral(" .. ")), QStringLiteral("update- decompressed"));
    EXPECT_EQ(UnpackFolderName(QStringLiteral("a/b")), QStringLiteral("a_b- decompressed"));
    // ScaleProgress halves 1250 of 2500 to a maximum of 1250. A zero total gives a maximum of 0,
    // and with a total of -1 the value passes through.
    EXPECT_EQ(ScaleProgress(1250, 2500).maximum, 1250);
    EXPECT_EQ(ScaleProgress(5, 0).maximum, 0);
    EXPECT_EQ(ScaleProgress(5, -1).value, 5);
}

// ---------------------------------------------------------------------------------------------
// Against a loopback server, through the program's own socket.

class LoopbackDownload : public UpdateWindowTest {
protected:
    void SetUp() override {
        UpdateWindowTest::SetUp();
        // An empty factory puts back the program's own socket, so socket_ is never set in these
        // tests.
        SetDownloadSocketFactory({});
    }
    // The server's address for path, used as the update's archive URL.
    QString Url(const QString& path) const { return server_.Url(path).toString(); }
    // Opens the window on an update at path and starts the download; only a test of the
    // time-out itself gives a short one (loopback_http_server.h).
    void Start(const QString& path, const QString& hash = {}, std::chrono::milliseconds timeout = kNoTimeOut) {
        Open({Update("4.5", hash, Url(path))});
        window_->SetTimeoutInterval(timeout);
        Install();
    }
    // The two stages a download ends in; WaitUntil polls this.
    bool Settled() const {
        return window_->CurrentStage() == Stage::UpdateFailed || window_->CurrentStage() == Stage::ReadyToInstallStage;
    }

    LoopbackHttpServer server_;
};

TEST_F(LoopbackDownload, AGoodArchiveBecomesReadyToInstall) {
    // The archive is served as a plain body.
    server_.Reply("/k.zip", CannedReply::Body(archive_));
    Start("/k.zip");
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_EQ(window_->CurrentStage(), Stage::ReadyToInstallStage) << Message().toStdString();
    ASSERT_NE(window_->Initiater(), nullptr);
    // The executable bit survives the download and the unpacking.
    EXPECT_TRUE(QFileInfo(window_->Initiater()->ReplacementAppFolder + QStringLiteral("/kelvaronde")).isExecutable());
}

// An archive of some MiB (incompressible, so the download is as large) downloads and unpacks:
// the caps are far above any real update.
TEST_F(LoopbackDownload, AnArchiveOfSomeMebibytesDownloadsAndUnpacks) {
    // Five MiB of seeded random words: the same bytes on each run, and incompressible, so the
    // archive is larger than 5 MiB as asserted below.
    QByteArray payload(std::size_t{5} << 20, Qt::Uninitialized);
    QRandomGenerator generator(20261212);
    generator.fillRange(reinterpret_cast<quint32*>(payload.data()), payload.size() / sizeof(quint32));
    archive_ = MakeArchive({{"Kelvaronde/", {}, 040755},
                            {"Kelvaronde/kelvaronde", "#!/bin/sh\n", 0100755},
                            {"Kelvaronde/data.bin", payload, 0100644}});
    ASSERT_GT(archive_.size(), 5 << 20);
    server_.Reply("/k.zip", CannedReply::Body(archive_));
    Start("/k.zip");
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_EQ(window_->CurrentStage(), Stage::ReadyToInstallStage) << Message().toStdString();
    ASSERT_NE(window_->Initiater(), nullptr);
    QFile unpacked(window_->Initiater()->ReplacementAppFolder + QStringLiteral("/data.bin"));
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    // Compared byte for byte: the large entry is unpacked whole.
    EXPECT_TRUE(unpacked.readAll() == payload) << "the unpacked file is the one packed";
}

// Bytes that keep coming restart the window's own time-out: a download that takes longer than
// one time-out in all, with no gap anywhere near as long as one, ends well.
TEST_F(LoopbackDownload, ADownloadLongerThanTheTimeOutGoesOnWhileBytesFlow) {
    // Bytes for one and a half time-outs in all, the time-out a hundred times the gap between
    // two pieces, so that a loaded machine's late timers cannot end the download.
    ASSERT_GE(archive_.size(), kelvaronde::test::kTricklePieces);
    // Served in pieces with pauses. The window's time-out is kTrickleTimeOut instead of none, so
    // the download finishes only if the flowing bytes keep restarting it.
    server_.Reply("/k.zip", CannedReply::Body(archive_).Trickle());
    Start("/k.zip", {}, kelvaronde::test::kTrickleTimeOut);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_EQ(window_->CurrentStage(), Stage::ReadyToInstallStage) << Message().toStdString();
    ASSERT_NE(window_->Initiater(), nullptr);
}

TEST_F(LoopbackDownload, FailuresEndInTheirMessages) {
    struct Case {
        const char* what;
        CannedReply reply;
        QString hash;
        QString message;
        std::chrono::milliseconds timeout = kNoTimeOut;
    };
    const QString corrupted = QStringLiteral("The downloaded file appears to be corrupted.");
    // The empty digest is a non-null empty string, so Update keeps it and the download fails as
    // corrupted. The over-the-cap reply declares 600 MiB in Content-Length while its body is five
    // bytes, so it is refused on the declared size against the 512 MiB limit.
    const Case cases[] = {
        {"wrong digest", CannedReply::Body(archive_), Md5("other"), corrupted},
        {"empty digest", CannedReply::Body(archive_), QStringLiteral(""), corrupted},
        {"not found", CannedReply::Status(404), QString(), QStringLiteral("An error has occurred.")},
        {"silent server", CannedReply::Hold(), QString(), QStringLiteral("The operation has timed out."),
         kShortTimeOut},
        {"over the cap",
         CannedReply::Body("short").NoLength().Header("Content-Length", QByteArray::number(qint64(600) << 20)),
         QString(), QStringLiteral("An error has occurred.  (6) The reply is larger than the limit of 512 MiB.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reply("/k.zip", c.reply);
        // Only the silent server gets the short time-out; the rest wait without one for their own
        // failure.
        Start("/k.zip", c.hash, c.timeout);
        ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
        EXPECT_EQ(window_->CurrentStage(), Stage::UpdateFailed);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(window_->Initiater(), nullptr);
        window_->Cancel();
        kelvaronde::test::Settle();
    }
}

TEST_F(LoopbackDownload, ACompletionAfterTheTimeOutChangesNothing) {
    // The body stops coming after its first bytes; the client is stopped at the time-out, and
    // the rest, which the server sends only then, changes nothing.
    server_.Reply("/k.zip", CannedReply::Body(archive_).HoldAfter(8));
    Start("/k.zip", {}, kShortTimeOut);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_EQ(Message(), QStringLiteral("The operation has timed out."));
    server_.ReleaseHeld();
    // 200 ms of events give the released rest time to arrive. The stage, the message and the
    // absence of an unpacked folder stay those of the time-out.
    kelvaronde::test::RunEventsFor(200);
    EXPECT_EQ(window_->CurrentStage(), Stage::UpdateFailed);
    EXPECT_EQ(Message(), QStringLiteral("The operation has timed out."));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("/Kelvaronde- decompressed")));
}

}  // namespace
