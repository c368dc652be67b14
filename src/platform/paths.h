#pragma once
// Where per-user data lives on this platform, whether a path can be looked up there, and
// making a written file durable.

#include <QString>

class QFileDevice;

namespace kelvaronde::platform {

// The per-user application-data folder: %APPDATA% on Windows; $XDG_DATA_HOME when set
// to an absolute path, else ~/.local/share, elsewhere. The folder may not exist yet.
QString UserDataFolder();

// What looking up a path found: something there (of any kind, a dangling link included),
// nothing there, or no answer because the system refused to look (a folder on the way that
// cannot be searched, an input-output error). The reason is the system's text for a refusal.
struct PathLookup {
    enum class State { Exists, Missing, Refused };
    State state = State::Missing;
    QString reason;
};

// Takes a path; looks up the path itself (a link is not followed) and returns what it found.
PathLookup LookUpPath(const QString& path);

// Takes an open file; hands what was written to the system and, where the system allows it
// (fsync on POSIX systems), has it put on the disk. False when either fails.
bool FlushToDisk(QFileDevice& file);

}  // namespace kelvaronde::platform
