#pragma once
// The application object: version data, start-up (settings, tray icon, reset on request)
// and shutdown. There is one, reached through AppInstance().

#include "app/update_handover.h"

#include <QApplication>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kelvaronde::app {

class AppTrayItem;

class App : public QApplication {
    Q_OBJECT
public:
    enum class Stage : int { Development = 0, Alpha = 1, Beta = 2, Final = 3 };

    static constexpr int kMajorVersion = 4;
    static constexpr int kMinorVersion = 4;
    static constexpr int kBugVersion = 17;
    static constexpr int kNonReleaseVersion = 235;
    static constexpr Stage kStage = Stage::Beta;

    // Name of the settings folder and base name of the settings file.
    static constexpr const char* kSettingsName = "Kelvaronde4";

    static constexpr const char* kResetMessage =
        "Kelvaronde will reset. You may need to re-enter your birth data and some other settings.";

    App(int& argc, char** argv);
    ~App() override;

    int MajorVersion() const { return kMajorVersion; }
    int MinorVersion() const { return kMinorVersion; }
    int BugVersion() const { return kBugVersion; }
    int NonReleaseVersion() const { return kNonReleaseVersion; }
    Stage StageCode() const { return kStage; }

    // The whole start-up: quit on last window, settings (loaded, or the defaults written),
    // tray icon, reset while R is held, then the engine start-up. A termination signal
    // delivered during one of its message boxes ends it after the settings step in progress.
    void Event_Open();
    // Removes the tray icon; runs when the program quits.
    void Event_Close();
    // Who asked for an update check.
    enum class UpdateCheckTrigger { User, Startup };
    // The update check, installed by the updater at start-up (it sits above this library). It
    // runs one check and calls completed once that check has run to its end (no update, an
    // ignored, an available or a required update); a check that failed or was refused never
    // calls it. Asked by the user, it tells every outcome; at start-up it asks and tells
    // nothing but an update on offer.
    using UpdateCheck = std::function<void(UpdateCheckTrigger trigger, std::function<void()> completed)>;
    // stop ends the check under way, if any, without a report; EndPendingWork calls it.
    void SetUpdateCheck(UpdateCheck check, std::function<void()> stop = {}) {
        mUpdateCheck = std::move(check);
        mStopUpdateCheck = std::move(stop);
    }

    // The check for a newer version that the user asked for (Help menu, "Check Now"). When the
    // check completes, "LastUpdated" gets the time and the settings file is saved, then
    // afterRecorded runs (the preferences window shows the new time). Without an installed
    // check it says kUpdateNotSetUpMessage.
    void CheckForUpdate(std::function<void()> afterRecorded = {});
    // The start-up check: runs quietly when an update check is installed and the last completed
    // check is a day old or more (or unknown).
    void CheckForUpdateIfDue();
    // The text "LastUpdated" holds for a moment, and whether a check is due at now after the
    // check that text records.
    static QString LastUpdatedText(const QDateTime& moment);
    static bool UpdateCheckIsDue(const QString& lastUpdated, const QDateTime& now);

    static constexpr const char* kUpdateNotSetUpMessage = "Update checking is not set up in this build.";
    static constexpr const char* kUpdateSaveFailedMessage = "Could not save update check info.";
    // The folder where the update checker keeps its file: the settings folder, known once the
    // settings have been loaded.
    QString PrefFolder() const;
    // Writes every default setting into the store and saves the file.
    void WriteDefaults();

    // Opens the default window once start-up is over: the clock window (none when the
    // program has been asked to stop).
    void OpenDefaultWindow();

    AppTrayItem* Tray() const { return mTray.get(); }

    // The pending update, none from start-up on. The updater stores one when the user chooses
    // "Quit && Install" (replacing, not installing, one held before) and cancels and clears it on
    // its cancel paths. Dropping an update never installs it: only RunPendingUpdate does.
    void SetUpdateInitiater(std::shared_ptr<UpdateHandOver> initiater) { mUpdateInitiater = std::move(initiater); }
    void CancelUpdateInitiater();
    const std::shared_ptr<UpdateHandOver>& UpdateInitiater() const { return mUpdateInitiater; }
    // Installs the pending update, if any, and drops it. The program's main body calls it once
    // the event loop has returned.
    void RunPendingUpdate();
    // Ends what is still under way once the event loop has stopped, while this object is whole:
    // the running update check is stopped, and every object whose deletion is pending
    // (deleteLater: closed windows, handed-over requests) is deleted, with those that their
    // destructors hand over in turn, so that no network request outlives the loop. The main
    // body calls it when the loop has returned; the destructor calls it again for whatever
    // came after (or for a loop that never ran).
    void EndPendingWork();

    // Where the windows are wired in. The window libraries sit above this one, so the wiring
    // library (wiring/wire_windows.h) hands them over:
    // - the engine start-up, run as the last step of Event_Open (it fills the engine's
    //   tables, copies the settings into the engine and creates the clock window);
    // - the shared clock window, created when none is open, shown by the tray icon.
    void SetEngineStartup(std::function<void()> startup) { mEngineStartup = std::move(startup); }
    void SetClockWindowInstance(std::function<QWidget*()> instance) {
        mClockWindowInstance = std::move(instance);
    }
    // The shared clock window, or nullptr while none is wired in.
    QWidget* ClockWindow() const { return mClockWindowInstance ? mClockWindowInstance() : nullptr; }

private:
    std::unique_ptr<AppTrayItem> mTray;
    std::function<void()> mEngineStartup;
    std::function<QWidget*()> mClockWindowInstance;
    std::shared_ptr<UpdateHandOver> mUpdateInitiater;
    UpdateCheck mUpdateCheck;
    std::function<void()> mStopUpdateCheck;
};

// The running application object. Only valid while an App exists.
App& AppInstance();

// The program's web site as the build configures it (the CMake cache variable
// KELVARONDE_WEB_HOST, empty by default); empty when the build sets none. A build without a
// web site shows its own user guide for Help > "Instructions", has no feedback address and
// shows no address in About.
QString ProgramWebHost();

// Replaces the build's web site for the rest of the run, for tests; std::nullopt gives the
// build's back.
void OverrideProgramWebHost(std::optional<QString> host);

}  // namespace kelvaronde::app
