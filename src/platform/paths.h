#pragma once
// Where per-user data lives on this platform.

#include <QString>

namespace kelvaronde::platform {

// The per-user application-data folder: %APPDATA% on Windows; $XDG_DATA_HOME when set
// to an absolute path, else ~/.local/share, elsewhere. The folder may not exist yet.
QString UserDataFolder();

}  // namespace kelvaronde::platform
