/*
 * Connects the application object to the update checker. InstallUpdateCheck hands the app a
 * callback that runs RunCheck with fixed server settings, and hands it StopRunningCheck for
 * shutdown. The settings come from the build's compile-time values unless a test stored an
 * override in BuildSettingsOverride. RunCheck keeps at most one UpdateChecker alive in the static
 * Running() pointer and clears it when the checker reports. For checks the user asked for,
 * OutcomeLine turns the outcome into a message.
 */
#include "update/update_check_start.h"

#include "app/app.h"
#include "platform/message.h"
#include "update/signature.h"
#include "update/update_check_fetch.h"

#include <QUrl>

#include <memory>
#include <utility>

// The build sets these from the cache variables of the same names.
#ifndef KELVARONDE_UPDATE_HOST
#define KELVARONDE_UPDATE_HOST ""
#endif
#ifndef KELVARONDE_UPDATE_PUBLIC_KEY
#define KELVARONDE_UPDATE_PUBLIC_KEY ""
#endif

namespace kelvaronde::update {
namespace {

using Zelk::ResultType;
using Zelk::UpdateChecker;

// A test build's replacement of the build's settings.
std::optional<UpdateServerSettings>& BuildSettingsOverride() {
    // Empty until OverrideBuildUpdateServerSettings stores settings; BuildUpdateServerSettings
    // prefers them while set.
    static std::optional<UpdateServerSettings> settings;
    return settings;
}

// The one check under way; held here until it ends.
std::shared_ptr<UpdateChecker>& Running() {
    // Keeps the checker alive while it works; its completion callback or StopRunningCheck clears
    // it.
    static std::shared_ptr<UpdateChecker> running;
    return running;
}

void RunCheck(const UpdateServerSettings& settings, app::App::UpdateCheckTrigger trigger,
              std::function<void()> completed) {
    const bool asked = trigger == app::App::UpdateCheckTrigger::User;
    // Settings that are not set up end the check before any checker is made, and only a user-asked
    // check says so.
    if (!settings.IsSetUp()) {
        if (asked) platform::ShowMessage(QString::fromLatin1(app::App::kUpdateNotSetUpMessage));
        return;
    }
    // A request made while a check runs is dropped silently, and its completed callback never
    // runs.
    if (Running()) return;  // one check at a time

    auto checker = UpdateChecker::Create(app::AppInstance().PrefFolder());
    checker->ServerPublicRSAKey = settings.publicKey;
    checker->UpdateURL = settings.PacketAddress();
    // At start-up nothing is asked: only an update on offer shows itself.
    if (!asked) checker->AllowedInteraction = UpdateChecker::AllowUpdateWindow;
    // Stored before Execute so that UpdateCheckRunning is true at once and StopRunningCheck can
    // cancel the checker.
    Running() = checker;
    checker->Execute([asked, completed = std::move(completed)](const UpdateChecker::Outcome& outcome) {
        // Cleared first, so a new check may start from within completed or from the message.
        Running().reset();
        // completed runs only for outcomes that IsCompletedCheck accepts, for user-asked and
        // start-up checks alike.
        if (Zelk::IsCompletedCheck(outcome.result) && completed) completed();
        if (!asked) return;
        const QString line = OutcomeLine(outcome);
        if (!line.isEmpty()) platform::ShowMessage(line);
    });
}

}  // namespace

QString UpdateServerSettings::PacketAddress() const {
    QString base = host.trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QString::fromLatin1(kUpdatePacketPath);
}

bool UpdateServerSettings::IsSetUp() const {
    if (host.trimmed().isEmpty() || !IsPublicKeyText(publicKey)) return false;
    // StrictMode parsing together with IsAllowedFetchAddress decides whether the built address may
    // be fetched, so a malformed host fails here rather than at fetch time.
    const QUrl url(PacketAddress(), QUrl::StrictMode);
    return url.isValid() && IsAllowedFetchAddress(url);
}

UpdateServerSettings BuildUpdateServerSettings() {
    // A stored override replaces the build's values entirely, not member by member.
    return BuildSettingsOverride().value_or(
        UpdateServerSettings{QStringLiteral(KELVARONDE_UPDATE_HOST), QStringLiteral(KELVARONDE_UPDATE_PUBLIC_KEY)});
}

void OverrideBuildUpdateServerSettings(std::optional<UpdateServerSettings> settings) {
    BuildSettingsOverride() = std::move(settings);
}

void InstallUpdateCheck(app::App& app) { InstallUpdateCheck(app, BuildUpdateServerSettings()); }

void InstallUpdateCheck(app::App& app, UpdateServerSettings settings) {
    app.SetUpdateCheck(
        [settings = std::move(settings)](app::App::UpdateCheckTrigger trigger, std::function<void()> completed) {
            RunCheck(settings, trigger, std::move(completed));
        },
        &StopRunningCheck);
}

bool UpdateCheckRunning() { return static_cast<bool>(Running()); }

void StopRunningCheck() {
    // Takes the checker out of Running before cancelling it, so UpdateCheckRunning reports false
    // at once and a new check may start.
    if (const auto checker = std::exchange(Running(), nullptr)) checker->Cancel();
}

QString OutcomeLine(const UpdateChecker::Outcome& outcome) {
    switch (outcome.result) {
    case ResultType::NoUpdateAvailable:
        return QStringLiteral("Kelvaronde is up to date (version %1).").arg(Zelk::AppVersionString());
    case ResultType::IgnoredUpdateAvailable:
        return QStringLiteral("No new version is available apart from those you chose to skip.");
    case ResultType::UpdateAvailable:
    // An update on offer shows in the update window, so no line is added.
    case ResultType::RequiredUpdateAvailable: return {};
    case ResultType::UpdateWindowAlreadyOpen: return QStringLiteral("An update window is already open.");
    case ResultType::UnsupportedOS:
        return QStringLiteral("Kelvaronde cannot install updates on this system: the tools its installer needs are missing.");
    case ResultType::ManagedBySystem:
        return QStringLiteral("This copy of Kelvaronde is managed by the system's package manager: update it from there.");
    case ResultType::NoWritePermission:
        return QStringLiteral("Kelvaronde cannot update itself: you cannot write to %1.").arg(outcome.message);
    case ResultType::CheckFailed:
        // told marks a failure the user was already shown, so no second message follows.
        if (outcome.told) return {};
        return QStringLiteral("The update check failed: %1").arg(outcome.message);
    case ResultType::NotChecked: break;
    }
    // NotChecked, and any value not listed, gives an empty line.
    return {};
}

}  // namespace kelvaronde::update
