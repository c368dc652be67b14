#include "app/app.h"

#include "app/preferences.h"
#include "app/tray.h"
#include "platform/keystate.h"
#include "platform/message.h"
#include "platform/now.h"
#include "platform/termination.h"

#include <QTimer>
#include <QtGlobal>

#include <optional>
#include <utility>

// The program's web site; the build sets it from the cache variable of the same name.
#ifndef KELVARONDE_WEB_HOST
#define KELVARONDE_WEB_HOST ""
#endif

namespace kelvaronde::app {

using PreferencesModule::Preferences;

namespace {

// The most rounds of pending deletions that EndPendingWork delivers: a deletion that posts
// another one makes one more round, so this bounds a chain of them, never one that goes on.
constexpr int kPendingDeletionRounds = 64;

// Counts the pending deletions delivered while it lives: a filter of the application object
// sees the events of every object of the application's thread.
class DeletionCounter final : public QObject {
public:
    DeletionCounter() { QCoreApplication::instance()->installEventFilter(this); }
    int Delivered() const { return mDelivered; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::DeferredDelete) ++mDelivered;
        return false;
    }

private:
    int mDelivered = 0;
};

}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Kelvaronde"));
    // No display name: Qt would append it to every window title (" — Kelvaronde"), and each
    // window's title is its own.
    setApplicationVersion(QStringLiteral("%1.%2.%3").arg(kMajorVersion).arg(kMinorVersion).arg(kBugVersion));
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

App::~App() { EndPendingWork(); }

void App::Event_Open() {
    setQuitOnLastWindowClosed(true);

    PreferencesModule::InitPreferences(QString::fromLatin1(kSettingsName));

    mTray = std::make_unique<AppTrayItem>();
    mTray->AddToNotificationArea();

    if (!Preferences().Load()) WriteDefaults();

    // A termination signal during a message box above (delivered by the box's own event loop)
    // has closed the box: the settings are saved as far as they can be, and the start-up ends
    // here, so that no window opens on a program that is ending.
    if (platform::TerminationRequested()) return;

    if (platform::IsKeyDown(platform::Key::R)) {
        platform::ShowMessage(QString::fromLatin1(kResetMessage));
        // A reset the user was not left to read about is not made.
        if (platform::TerminationRequested()) return;
        WriteDefaults();
    }

    if (mEngineStartup) mEngineStartup();

    // Once the event loop runs and the first window stands.
    if (mUpdateCheck) QTimer::singleShot(0, this, &App::CheckForUpdateIfDue);
}

void App::Event_Close() {
    if (mTray) mTray->RemoveFromNotificationArea();
}

namespace {

constexpr const char* kLastUpdatedFormat = "yyyy-MM-dd HH:mm";
constexpr qint64 kUpdateCheckIntervalSeconds = 24 * 60 * 60;

// Writes the time of a completed update check into the settings and saves them.
void RecordUpdateCheck() {
    Preferences().Set("LastUpdated", App::LastUpdatedText(platform::CurrentDateTime()).toStdString());
    if (!Preferences().Save()) platform::ShowMessage(QString::fromLatin1(App::kUpdateSaveFailedMessage));
}

}  // namespace

void App::CheckForUpdate(std::function<void()> afterRecorded) {
    if (!mUpdateCheck) {
        platform::ShowMessage(QString::fromLatin1(kUpdateNotSetUpMessage));
        return;
    }
    mUpdateCheck(UpdateCheckTrigger::User, [after = std::move(afterRecorded)] {
        RecordUpdateCheck();
        if (after) after();
    });
}

void App::CheckForUpdateIfDue() {
    if (!mUpdateCheck) return;
    const QString last = QString::fromStdString(Preferences().Get("LastUpdated").toText());
    if (!UpdateCheckIsDue(last, platform::CurrentDateTime())) {
        return;
    }
    mUpdateCheck(UpdateCheckTrigger::Startup, &RecordUpdateCheck);
}

QString App::LastUpdatedText(const QDateTime& moment) {
    return moment.toString(QString::fromLatin1(kLastUpdatedFormat));
}

bool App::UpdateCheckIsDue(const QString& lastUpdated, const QDateTime& now) {
    const QDateTime last = QDateTime::fromString(lastUpdated, QString::fromLatin1(kLastUpdatedFormat));
    if (!last.isValid()) return true;
    // A record in the future (the clock was set back) counts as unknown.
    const qint64 age = last.secsTo(now);
    return age < 0 || age >= kUpdateCheckIntervalSeconds;
}

void App::CancelUpdateInitiater() {
    if (!mUpdateInitiater) return;
    mUpdateInitiater->Cancel();
    mUpdateInitiater.reset();
}

void App::EndPendingWork() {
    if (mStopUpdateCheck) mStopUpdateCheck();
    // Qt would only drop these events with its event queue, under the queue's lock: an object
    // whose destructor posts or removes an event then waits for that lock for good. One round
    // delivers the deletions pending when it began; those that their destructors post wait
    // for the next, until a round finds none.
    const DeletionCounter counter;
    for (int round = 0; round < kPendingDeletionRounds; ++round) {
        const int before = counter.Delivered();
        sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (counter.Delivered() == before) break;
    }
}

void App::RunPendingUpdate() {
    const std::shared_ptr<UpdateHandOver> update = std::exchange(mUpdateInitiater, nullptr);
    if (update) update->Install();
}

QString App::PrefFolder() const { return Preferences().Folder(); }

void App::WriteDefaults() { Preferences().WriteDefaults(PreferencesModule::Prefs::Defaults::All); }

void App::OpenDefaultWindow() {
    // The start-up stopped on a termination signal: no window is to open.
    if (platform::TerminationRequested()) return;
    // Finds the clock window that the engine start-up opened; keeps no reference to it.
    ClockWindow();
}

namespace {

std::optional<QString>& WebHostOverride() {
    static std::optional<QString> host;
    return host;
}

}  // namespace

QString ProgramWebHost() {
    return WebHostOverride().value_or(QStringLiteral(KELVARONDE_WEB_HOST));
}

void OverrideProgramWebHost(std::optional<QString> host) { WebHostOverride() = std::move(host); }

App& AppInstance() {
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    if (app == nullptr) qFatal("AppInstance: the application object is not running");
    return *app;
}

}  // namespace kelvaronde::app
