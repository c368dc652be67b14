#pragma once
// A fixture for update checks against the loopback server: a program folder of its own (with
// the self-update marker) whose writability the test decides, a fake update window, scripted
// answers to "Try Again" / "Later", and a key pair made for the test program.

#include "support/event_wait.h"
#include "support/loopback_http_server.h"
#include "support/message_capture.h"
#include "support/question_capture.h"
#include "update/update_check.h"
#include "update/update_check_fetch.h"
#include "update/update_check_ui.h"
#include "update/update_info.h"
#include "update_keys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

namespace kelvaronde::update::test {

using kelvaronde::test::CannedReply;
using kelvaronde::test::LoopbackHttpServer;
using kelvaronde::test::WaitUntil;
using Zelk::ResultType;
using Zelk::UpdateChecker;

// Stands in for the update window: remembers what it was handed.
class FakeUpdateWindow final : public Zelk::UpdateWindowAccess {
public:
    bool open = false;
    int chosen = 0;
    QStringList versions;
    std::shared_ptr<UpdateChecker> checker;
    // When set, receives the records handed over.
    std::vector<std::shared_ptr<Zelk::UpdateInformation>>* keep = nullptr;

    bool IsOpen() const override { return open; }
    void ChooseUpdate(std::shared_ptr<UpdateChecker> c,
                      std::vector<std::shared_ptr<Zelk::UpdateInformation>> updates) override {
        ++chosen;
        checker = std::move(c);
        versions.clear();
        for (const auto& u : updates) versions.append(u->Version);
        if (keep) *keep = updates;
    }
};

// The program's fetcher with the inactivity limit a test chooses.
class TimeOutFetcher final : public Fetcher {
public:
    explicit TimeOutFetcher(std::chrono::milliseconds timeout) : mInner(MakeProgramFetcher()), mTimeout(timeout) {}
    void Get(const FetchRequest& request, std::function<void(const FetchReply&)> done) override {
        FetchRequest timed = request;
        timed.timeout = mTimeout;
        mInner->Get(timed, std::move(done));
    }

private:
    std::unique_ptr<Fetcher> mInner;
    std::chrono::milliseconds mTimeout;
};

// One update element for this system, and update data of such elements.
inline QJsonObject UpdateElement(const QString& version, const QString& minimum = {}) {
    QJsonObject entry{{"URL", "https://h.example/k.zip"}, {"Hash", "ab"}, {"ExecutableName", "kelvaronde"}};
    QJsonObject o{{"Version", version}, {"AppName", "Kelvaronde"}};
    o.insert(Zelk::PlatformEntryName(Zelk::CurrentPlatform()), entry);
    if (!minimum.isEmpty()) o.insert("MinimumRequiredVersion", minimum);
    return o;
}
inline QByteArray UpdateData(std::initializer_list<QJsonObject> elements) {
    QJsonArray a;
    for (const QJsonObject& e : elements) a.append(e);
    return QJsonDocument(a).toJson(QJsonDocument::Compact) + '\n';
}

inline constexpr const char* kPacketPath = "/update/v4/UpdateInformation.json";

class UpdateCheckFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(appDir.isValid() && prefDir.isValid());
        ASSERT_TRUE(MakeFile(appDir.filePath(QString::fromLatin1(kSelfUpdateMarker))));
        CheckEnvironment env;
        env.osIsSupported = [this] { return osSupported; };
        env.appFolder = [this] { return appDir.path(); };
        env.isWritable = [this](const QFileInfo& item) {
            visited.append(item.fileName());
            return !refused.contains(item.fileName());
        };
        previousEnvironment = SetCheckEnvironment(env);
        previousWindow = Zelk::SetUpdateWindowAccess(window);
        previousFactory = SetFetcherFactory([this] { return std::make_unique<TimeOutFetcher>(fetchTimeout); });
    }
    void TearDown() override {
        SetFetcherFactory(std::move(previousFactory));
        Zelk::SetUpdateWindowAccess(std::move(previousWindow));
        SetCheckEnvironment(std::move(previousEnvironment));
    }

    static bool MakeFile(const QString& path, const QByteArray& content = {}) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }

    // A checker for the loopback server's packet with the test's key.
    std::shared_ptr<UpdateChecker> Checker() {
        auto c = UpdateChecker::Create(prefDir.path());
        c->ServerPublicRSAKey = ServerKey().publicKeyHex;
        c->UpdateURL = server.Url(QString::fromLatin1(kPacketPath)).toString();
        return c;
    }

    // Runs checker's Execute to its end.
    UpdateChecker::Outcome Run(const std::shared_ptr<UpdateChecker>& checker) {
        std::optional<UpdateChecker::Outcome> outcome;
        checker->Execute([&](const UpdateChecker::Outcome& o) { outcome = o; });
        EXPECT_TRUE(WaitUntil([&] { return outcome.has_value(); })) << "the check never ended";
        return outcome.value_or(UpdateChecker::Outcome{});
    }

    void Serve(const CannedReply& reply) { server.Reply(QString::fromLatin1(kPacketPath), reply); }
    int Requests() const { return server.RequestCount(QString::fromLatin1(kPacketPath)); }

    LoopbackHttpServer server;
    // The inactivity limit of the fetches started afterwards: none that can fire while a test
    // runs, unless the test is of the time-out itself (kShortTimeOut, and a server that holds).
    std::chrono::milliseconds fetchTimeout = kelvaronde::test::kNoTimeOut;
    QTemporaryDir appDir;
    QTemporaryDir prefDir;
    bool osSupported = true;
    QSet<QString> refused;     // names of the items that cannot be written
    QStringList visited;       // the items the writability walk looked at
    std::shared_ptr<FakeUpdateWindow> window = std::make_shared<FakeUpdateWindow>();
    kelvaronde::test::MessageCapture messages;

private:
    CheckEnvironment previousEnvironment;
    std::shared_ptr<Zelk::UpdateWindowAccess> previousWindow;
    FetcherFactory previousFactory;
};

}  // namespace kelvaronde::update::test
