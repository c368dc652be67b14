#include "app/app.h"

#include "app/default_settings.h"
#include "app/preferences.h"
#include "app/tray.h"
#include "platform/keystate.h"
#include "platform/message.h"

#include <QtGlobal>

namespace kelvaronde::app {

using PreferencesModule::Preferences;

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Kelvaronde"));
    setApplicationDisplayName(QStringLiteral("Kelvaronde"));
    setApplicationVersion(QStringLiteral("%1.%2.%3").arg(kMajorVersion).arg(kMinorVersion).arg(kBugVersion));
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

App::~App() {
    mPrefFolder.clear();
    mTray.reset();
}

void App::Event_Open() {
    setQuitOnLastWindowClosed(true);

    PreferencesModule::InitPreferences(QString::fromLatin1(kSettingsName));

    mTray = std::make_unique<AppTrayItem>();
    mTray->AddToNotificationArea();

    if (!Preferences().Load()) WriteDefaults();
    mPrefFolder = Preferences().Folder();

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

void App::WriteDefaults() {
    auto& store = Preferences();
    for (const DefaultSetting& d : DefaultSettings()) store.Set(d.key, d.Value());
    // A store that refused the settings file has told the user already.
    if (!store.Save() && store.CanSave())
        platform::ShowMessage(QString::fromLatin1(PreferencesModule::kSaveDefaultsFailedMessage));
}

void App::OpenDefaultWindow() {
    // Finds the clock window that the engine start-up opened; keeps no reference to it.
    ClockWindow();
}

App& AppInstance() {
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    if (app == nullptr) qFatal("AppInstance: the application object is not running");
    return *app;
}

}  // namespace kelvaronde::app
