#pragma once
// A fresh, empty per-user data folder for the length of a test: $XDG_DATA_HOME (and
// %APPDATA%) point into a temporary folder and are restored afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kelvaronde::test {

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    bool IsValid() const { return mDir.isValid(); }
    // The per-user data folder (it exists; the settings folder in it does not yet).
    QString Path() const { return mDir.path() + QStringLiteral("/data"); }
    // <data>/Kelvaronde4 and <data>/Kelvaronde4/Kelvaronde4.pref
    QString SettingsFolder() const { return Path() + QStringLiteral("/Kelvaronde4"); }
    QString SettingsFile() const { return SettingsFolder() + QStringLiteral("/Kelvaronde4.pref"); }
    // Somewhere in the temporary folder outside the data folder.
    QString Scratch() const { return mDir.path(); }

    // Points the per-user data folder elsewhere (restored with the rest).
    static void PointDataFolderAt(const QString& path);

private:
    QTemporaryDir mDir;
    QByteArray mOldXdg;
    QByteArray mOldAppData;
    bool mHadXdg;
    bool mHadAppData;
};

// Points the system's temporary folder (QDir::tempPath(): TMPDIR, and TMP and TEMP on Windows)
// at path while it lives, so that a test never works in the machine's own temporary folder.
class TempPathAt {
public:
    explicit TempPathAt(const QString& path);
    ~TempPathAt();
    TempPathAt(const TempPathAt&) = delete;
    TempPathAt& operator=(const TempPathAt&) = delete;

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    Saved mSaved[3];
};

// Whole-file helpers for settings files.
QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace kelvaronde::test
