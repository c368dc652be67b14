// The hand-over from the application: "Check for Updates..." and "Check Now" run the installed
// check, tell its outcome in one line, and record "LastUpdated" only for a check that completed;
// a build without an update server says so and sends nothing; the start-up check when due.

#include "update_check_fixture.h"

#include "app/app.h"
#include "app/preferences.h"
#include "support/data_folder.h"
#include "update/program_update_host/update_host_environment.h"
#include "update/update_check_start.h"

#include <QDateTime>
#include <QProcessEnvironment>

#include <optional>
#include <utility>
#include <vector>

namespace kelvaronde::update::test {
namespace {

using app::App;
using app::PreferencesModule::Preferences;
using kelvaronde::test::QuestionCapture;

const QString kNotChecked = QStringLiteral("Not checked yet.");

class UpdateHandOver : public UpdateCheckFixture {
protected:
    void SetUp() override {
        UpdateCheckFixture::SetUp();
        ASSERT_TRUE(data.IsValid());
        app::PreferencesModule::InitPreferences(QString::fromLatin1(App::kSettingsName));
        ASSERT_FALSE(Preferences().Load());  // no file yet: every key reads its default
        ASSERT_TRUE(Preferences().Save());
        InstallUpdateCheck(app::AppInstance(), UpdateServerSettings{server.Base(), ServerKey().publicKeyHex});
    }
    void TearDown() override {
        app::AppInstance().SetUpdateCheck({});
        OverrideBuildUpdateServerSettings(std::nullopt);
        UpdateCheckFixture::TearDown();
    }

    static QString LastUpdated() { return QString::fromStdString(Preferences().Get("LastUpdated").toText()); }
    static void SetLastUpdated(const QString& text) { Preferences().Set("LastUpdated", text.toStdString()); }

    // Asks for a check as the Help menu does and waits for its end; true when it recorded.
    bool AskForCheck() {
        bool recorded = false;
        app::AppInstance().CheckForUpdate([&] { recorded = true; });
        EXPECT_TRUE(WaitUntil([] { return !UpdateCheckRunning(); }));
        return recorded;
    }

    kelvaronde::test::TempDataFolder data;
};

TEST_F(UpdateHandOver, EachOutcomeIsToldAndOnlyCompletedChecksAreRecorded) {
    const QString upToDate = QStringLiteral("Kelvaronde is up to date (version 4.4.17b235).");
    const struct {
        const char* what;
        CannedReply reply;
        std::function<void()> arrange;
        bool answerLater;   // an error question comes, answered "Later"
        bool recorded;
        QString line;       // the one line told afterwards, or none
    } cases[] = {
        {"no update", CannedReply::Status(404), {}, false, true, upToDate},
        {"available", CannedReply::Body(SignedPacket(UpdateData({UpdateElement("4.5")}))), {}, false, true, {}},
        {"required", CannedReply::Body(SignedPacket(UpdateData({UpdateElement("4.5", "4.4.17")}))), {}, false, true,
         {}},
        {"ignored", CannedReply::Body(SignedPacket(UpdateData({UpdateElement("4.4.99")}))), {}, false, true,
         QStringLiteral("No new version is available apart from those you chose to skip.")},
        {"failed, Later", CannedReply::Body({}), {}, true, false, {}},
        {"refused: bad signature, Later", CannedReply::Body(SignedPacket(UpdateData({}), OtherKey())), {}, true,
         false, {}},
        {"unsupported", CannedReply::Status(404), [this] { osSupported = false; }, false, false,
         QStringLiteral("Kelvaronde cannot install updates on this system: the tools its installer needs are missing.")},
        {"package manager's install", CannedReply::Status(404),
         [this] { QFile::remove(appDir.filePath(QString::fromLatin1(kSelfUpdateMarker))); }, false, false,
         QStringLiteral("This copy of Kelvaronde is managed by the system's package manager: update it from there.")},
        {"folder not writable", CannedReply::Status(404), [this] { refused = {QFileInfo(appDir.path()).fileName()}; },
         false, false, QStringLiteral("Kelvaronde cannot update itself: you cannot write to %1.").arg(appDir.path())},
        {"window open", CannedReply::Status(404), [this] { window->open = true; }, false, false,
         QStringLiteral("An update window is already open.")},
    };
    {
        // The skipped version of the "ignored" row.
        auto checker = UpdateChecker::Create(Preferences().Folder());
        checker->IgnoreVersion(QStringLiteral("4.4.99"));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(c.reply);
        *window = FakeUpdateWindow{};
        osSupported = true;
        refused.clear();
        ASSERT_TRUE(MakeFile(appDir.filePath(QString::fromLatin1(kSelfUpdateMarker))));
        if (c.arrange) c.arrange();
        SetLastUpdated(kNotChecked);
        messages.Clear();
        QuestionCapture questions(c.answerLater ? std::deque<bool>{false} : std::deque<bool>{});

        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        EXPECT_EQ(AskForCheck(), c.recorded);
        EXPECT_EQ(questions.Count(), c.answerLater ? 1 : 0);
        if (c.recorded) {
            const QDateTime at = QDateTime::fromString(LastUpdated(), QStringLiteral("yyyy-MM-dd HH:mm"));
            EXPECT_TRUE(at.isValid()) << LastUpdated().toStdString();
            EXPECT_GE(at, before);
            // It reached the file too.
            EXPECT_TRUE(kelvaronde::test::ReadFile(Preferences().FilePath()).contains(LastUpdated().toUtf8()));
        } else {
            EXPECT_EQ(LastUpdated(), kNotChecked);
        }
        if (c.line.isEmpty()) {
            EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
        } else {
            EXPECT_EQ(messages.Texts(), QStringList{c.line});
        }
    }
}

TEST_F(UpdateHandOver, AFailedSaveIsToldOnceAndTheTimeIsKept) {
    Serve(CannedReply::Status(404));
    // A store that was never loaded refuses to save.
    app::PreferencesModule::InitPreferences(QString::fromLatin1(App::kSettingsName));
    EXPECT_TRUE(AskForCheck());
    EXPECT_EQ(messages.Texts(), (QStringList{QString::fromLatin1(App::kUpdateSaveFailedMessage),
                                             QStringLiteral("Kelvaronde is up to date (version 4.4.17b235).")}));
    EXPECT_TRUE(QDateTime::fromString(LastUpdated(), QStringLiteral("yyyy-MM-dd HH:mm")).isValid());
}

TEST(UpdateOutcomeLine, AFailureIsToldOnceOnly) {
    const UpdateChecker::Outcome seen{ResultType::CheckFailed, QStringLiteral("No update data was available."), true};
    EXPECT_EQ(OutcomeLine(seen), QString()) << "the user answered the question already";
    const UpdateChecker::Outcome unseen{ResultType::CheckFailed, QStringLiteral("The update URL is missing."), false};
    EXPECT_EQ(OutcomeLine(unseen), QStringLiteral("The update check failed: The update URL is missing."));
    EXPECT_EQ(OutcomeLine({ResultType::UpdateAvailable, {}, false}), QString()) << "the update window tells";
}

TEST_F(UpdateHandOver, WithoutAnUpdateServerNothingIsSent) {
    const UpdateServerSettings notSetUp[] = {
        {QString(), ServerKey().publicKeyHex},
        {server.Base(), QString()},
        {server.Base(), QStringLiteral("ABCD")},
        {QStringLiteral("http://updates.example"), ServerKey().publicKeyHex},
        {QStringLiteral("ftp://127.0.0.1"), ServerKey().publicKeyHex},
    };
    for (const auto& settings : notSetUp) {
        EXPECT_FALSE(settings.IsSetUp()) << settings.host.toStdString();
        // Handed to the check, or as the build's own settings, as a build configured so has them.
        for (const bool build : {false, true}) {
            SCOPED_TRACE(build ? "the build's settings" : "handed over");
            if (build) {
                OverrideBuildUpdateServerSettings(settings);
                InstallUpdateCheck(app::AppInstance());
            } else {
                InstallUpdateCheck(app::AppInstance(), settings);
            }
            SetLastUpdated(kNotChecked);
            messages.Clear();
            EXPECT_FALSE(AskForCheck());
            EXPECT_EQ(messages.Texts(), QStringList{QString::fromLatin1(App::kUpdateNotSetUpMessage)});
            // Nor at start-up, where nothing is said either.
            messages.Clear();
            app::AppInstance().CheckForUpdateIfDue();
            EXPECT_TRUE(messages.Texts().isEmpty());
            EXPECT_EQ(LastUpdated(), kNotChecked);
        }
    }
    EXPECT_EQ(server.Requests().size(), 0);

    const UpdateServerSettings set{QStringLiteral("https://updates.example/"), ServerKey().publicKeyHex};
    EXPECT_TRUE(set.IsSetUp());
    EXPECT_EQ(set.PacketAddress(), QStringLiteral("https://updates.example/update/v4/UpdateInformation.json"));
    // Plain http only to a loopback host, which a developer's own update server uses.
    for (const char* loopback : {"http://127.0.0.1:8080", "http://localhost:8080/", "http://[::1]:8080"}) {
        EXPECT_TRUE((UpdateServerSettings{QString::fromLatin1(loopback), ServerKey().publicKeyHex}.IsSetUp())) << loopback;
    }
}

// The build's settings are those it was configured with (KELVARONDE_UPDATE_HOST and
// KELVARONDE_UPDATE_PUBLIC_KEY, empty or not), until a test build replaces them.
TEST_F(UpdateHandOver, TheBuildsSettingsAreTheConfiguredOnesUntilReplaced) {
    const UpdateServerSettings configured = BuildUpdateServerSettings();
    EXPECT_EQ(configured.host, QStringLiteral(KELVARONDE_CONFIGURED_UPDATE_HOST));
    EXPECT_EQ(configured.publicKey, QStringLiteral(KELVARONDE_CONFIGURED_UPDATE_PUBLIC_KEY));

    // Replaced: the check installed with the build's settings asks the test's server.
    OverrideBuildUpdateServerSettings(UpdateServerSettings{server.Base(), ServerKey().publicKeyHex});
    EXPECT_EQ(BuildUpdateServerSettings().host, server.Base());
    InstallUpdateCheck(app::AppInstance());
    Serve(CannedReply::Status(404));
    EXPECT_TRUE(AskForCheck());
    EXPECT_EQ(Requests(), 1);

    OverrideBuildUpdateServerSettings(std::nullopt);
    EXPECT_EQ(BuildUpdateServerSettings().host, configured.host);
    EXPECT_EQ(BuildUpdateServerSettings().publicKey, configured.publicKey);
}

// The test build of the program takes its update server from the environment only when
// KELVARONDE_TEST_UPDATE_HOST is set; otherwise it keeps the build's.
TEST(TestProgramUpdateServer, ComesFromTheEnvironmentOnlyWhenItsHostIsSet) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> variables;
        std::optional<UpdateServerSettings> server;
    } cases[] = {
        {"neither", {}, std::nullopt},
        {"only the key", {{"KELVARONDE_TEST_UPDATE_KEY", "ABCD"}}, std::nullopt},
        {"host and key",
         {{"KELVARONDE_TEST_UPDATE_HOST", "http://127.0.0.1:8080"}, {"KELVARONDE_TEST_UPDATE_KEY", "ABCD"}},
         UpdateServerSettings{QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("ABCD")}},
        {"only the host", {{"KELVARONDE_TEST_UPDATE_HOST", "http://127.0.0.1:8080"}},
         UpdateServerSettings{QStringLiteral("http://127.0.0.1:8080"), QString()}},
        {"an empty host", {{"KELVARONDE_TEST_UPDATE_HOST", ""}}, UpdateServerSettings{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
        for (const auto& [name, value] : c.variables)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        const auto server = UpdateServerFromEnvironment(environment);
        ASSERT_EQ(server.has_value(), c.server.has_value());
        if (server) {
            EXPECT_EQ(server->host, c.server->host);
            EXPECT_EQ(server->publicKey, c.server->publicKey);
        }
    }
}

TEST_F(UpdateHandOver, StartUpCheckWhenDueAsksNothing) {
    Serve(CannedReply::Body({}));  // an error: at start-up no question and no message
    SetLastUpdated(App::LastUpdatedText(QDateTime::currentDateTime()));
    app::AppInstance().CheckForUpdateIfDue();
    EXPECT_FALSE(UpdateCheckRunning());
    EXPECT_EQ(Requests(), 0) << "checked less than a day ago";

    SetLastUpdated(kNotChecked);
    app::AppInstance().CheckForUpdateIfDue();
    ASSERT_TRUE(WaitUntil([] { return !UpdateCheckRunning(); }));
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(LastUpdated(), kNotChecked);
    EXPECT_TRUE(messages.Texts().isEmpty());

    // An update on offer shows itself; the check is recorded.
    Serve(CannedReply::Body(SignedPacket(UpdateData({UpdateElement("4.5")}))));
    app::AppInstance().CheckForUpdateIfDue();
    ASSERT_TRUE(WaitUntil([] { return !UpdateCheckRunning(); }));
    EXPECT_EQ(window->versions, QStringList{QStringLiteral("4.5")});
    EXPECT_NE(LastUpdated(), kNotChecked);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(UpdateHandOver, ASecondCheckWhileOneRunsIsIgnored) {
    Serve(CannedReply::Status(404).Held());
    int recorded = 0;
    app::AppInstance().CheckForUpdate([&] { ++recorded; });
    ASSERT_TRUE(UpdateCheckRunning());
    app::AppInstance().CheckForUpdate([&] { ++recorded; });
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 1; }));
    server.ReleaseHeld();
    ASSERT_TRUE(WaitUntil([] { return !UpdateCheckRunning(); }));
    kelvaronde::test::RunEventsFor(50);
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST(UpdateCheckDue, ADayAfterTheLastCompletedCheck) {
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-12 17:00"), QStringLiteral("yyyy-MM-dd HH:mm"));
    const struct {
        const char* last;
        bool due;
    } cases[] = {
        {"Not checked yet.", true}, {"", true}, {"2026-12-12 09:00", false}, {"2026-12-11 17:01", false},
        {"2026-12-11 17:00", true}, {"2026-12-01 10:00", true}, {"2026-12-13 10:00", true},
    };
    for (const auto& c : cases) EXPECT_EQ(App::UpdateCheckIsDue(QString::fromLatin1(c.last), now), c.due) << c.last;
    EXPECT_EQ(App::LastUpdatedText(now), QStringLiteral("2026-12-12 17:00"));
}

// When the event loop has stopped, the application object ends the running check without a
// report and destroys the requests handed over for destruction, while it is whole: those that
// the destruction of others hands over too.
TEST_F(UpdateHandOver, TheEndOfTheLoopStopsTheRunningCheckAndDestroysHandedOverRequests) {
    // A request handed over: it counts its destruction and hands over the next of a chain.
    struct Tracked final : Fetcher {
        Tracked(int& gone, int handsOver) : gone(gone), handsOver(handsOver) {}
        ~Tracked() override {
            ++gone;
            if (handsOver > 0) DisposeLater(std::make_unique<Tracked>(gone, handsOver - 1));
        }
        void Get(const FetchRequest&, std::function<void(const FetchReply&)>) override {}
        int& gone;
        int handsOver;
    };
    Serve(CannedReply::Hold());
    bool recorded = false;
    app::AppInstance().CheckForUpdate([&] { recorded = true; });
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 1; }));
    int gone = 0;
    DisposeLater(std::make_unique<Tracked>(gone, 0));
    DisposeLater(std::make_unique<Tracked>(gone, 3));

    app::AppInstance().EndPendingWork();
    EXPECT_EQ(gone, 5);
    EXPECT_FALSE(UpdateCheckRunning());
    kelvaronde::test::RunEventsFor(100);
    EXPECT_FALSE(recorded);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(LastUpdated(), kNotChecked);
}

}  // namespace
}  // namespace kelvaronde::update::test
