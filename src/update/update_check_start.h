#pragma once
// The hand-over from the application object to the updater: the update check that the program
// installs at start-up (the application's CheckForUpdate calls it), with the update address and
// the public key that the build sets.
//
// Build settings (CMake cache variables, empty in the repository):
//   KELVARONDE_UPDATE_HOST        https base address of the update server; the packet is
//                                 fetched from <host>/update/v4/UpdateInformation.json
//   KELVARONDE_UPDATE_PUBLIC_KEY  the server's public key: hex DER SubjectPublicKeyInfo
// Without both, asking for a check says "Update checking is not set up in this build." and
// nothing is sent; nothing is checked at start-up.

#include "update/update_check.h"

#include <QString>

#include <optional>

namespace kelvaronde::app {
class App;
}

namespace kelvaronde::update {

// The path of the update packet on the update server.
inline constexpr const char* kUpdatePacketPath = "/update/v4/UpdateInformation.json";

struct UpdateServerSettings {
    QString host;       // base address: scheme and host, optionally a port
    QString publicKey;  // hex DER SubjectPublicKeyInfo

    // The address of the update packet.
    QString PacketAddress() const;
    // True when both are set, the host is an https address (or a loopback http one) and the
    // key has the form of a public key.
    bool IsSetUp() const;
};

// The settings this build was configured with, unless a test program replaced them.
UpdateServerSettings BuildUpdateServerSettings();
// Replaces the build's settings for the rest of the run, for a test build of the program;
// std::nullopt gives the build's back.
void OverrideBuildUpdateServerSettings(std::optional<UpdateServerSettings> settings);

// Installs the update check into app: with the build's settings, or with settings (tests). The
// application object stops a check still running when the program ends (StopRunningCheck).
void InstallUpdateCheck(app::App& app);
void InstallUpdateCheck(app::App& app, UpdateServerSettings settings);

// True while the one update check of the program runs (a second one is ignored meanwhile).
bool UpdateCheckRunning();
// Ends the running update check, if any, without a report.
void StopRunningCheck();

// The line that tells the user the outcome of a check they asked for; empty where nothing
// more needs saying (an update window shows the offer; an error the user has already answered).
QString OutcomeLine(const Zelk::UpdateChecker::Outcome& outcome);

}  // namespace kelvaronde::update
