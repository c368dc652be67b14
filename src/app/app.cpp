#include "app/app.h"

#include "app/preferences.h"
#include "app/tray.h"
#include "platform/keystate.h"
#include "platform/message.h"

#include <QtGlobal>

#include <utility>

// The program's web site; the build sets it from the cache variable of the same name.
#ifndef KELVARONDE_WEB_HOST
#define KELVARONDE_WEB_HOST ""
#endif

namespace kelvaronde::app {

using PreferencesModule::Preferences;

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Kelvaronde"));
    setApplicationDisplayName(QStringLiteral("Kelvaronde"));
    setApplicationVersion(QStringLiteral("%1.%2.%3").arg(kMajorVersion).arg(kMinorVersion).arg(kBugVersion));
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

App::~App() = default;

void App::Event_Open() {
    setQuitOnLastWindowClosed(true);

    PreferencesModule::InitPreferences(QString::fromLatin1(kSettingsName));

    mTray = std::make_unique<AppTrayItem>();
    mTray->AddToNotificationArea();

    if (!Preferences().Load()) WriteDefaults();

    if (platform::IsKeyDown(platform::Key::R)) {
        platform::ShowMessage(QString::fromLatin1(kResetMessage));
        WriteDefaults();
    }

    if (mEngineStartup) mEngineStartup();
}

void App::Event_Close() {
    if (mTray) mTray->RemoveFromNotificationArea();
}

void App::CheckForUpdate() {}

void App::CancelUpdateInitiater() {
    if (!mUpdateInitiater) return;
    mUpdateInitiater->Cancel();
    mUpdateInitiater.reset();
}

void App::RunPendingUpdate() {
    const std::shared_ptr<UpdateHandOver> update = std::exchange(mUpdateInitiater, nullptr);
    if (update) update->Install();
}

QString App::PrefFolder() const { return Preferences().Folder(); }

void App::WriteDefaults() { Preferences().WriteDefaults(PreferencesModule::Prefs::Defaults::All); }

void App::OpenDefaultWindow() {
    // Finds the clock window that the engine start-up opened; keeps no reference to it.
    ClockWindow();
}

QString ProgramWebHost() { return QStringLiteral(KELVARONDE_WEB_HOST); }

App& AppInstance() {
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    if (app == nullptr) qFatal("AppInstance: the application object is not running");
    return *app;
}

}  // namespace kelvaronde::app
