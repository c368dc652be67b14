/*
 * Scoped environment changes for tests. TempDataFolder points XDG_DATA_HOME and APPDATA at a data
 * folder inside its own QTemporaryDir. TempPathAt points TMPDIR, TMP and TEMP at a given path.
 * Each records at construction whether each variable was set and its value, and restores exactly
 * that in its destructor. Whole-file read and write helpers round this out.
 */
#include "support/data_folder.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace kelvaronde::test {

// mDir is declared first, so the temporary folder exists before the body creates data inside it.
TempDataFolder::TempDataFolder()
    : mOldXdg(qgetenv("XDG_DATA_HOME")),
      mOldAppData(qgetenv("APPDATA")),
      mHadXdg(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
      mHadAppData(qEnvironmentVariableIsSet("APPDATA")) {
    QDir().mkpath(Path());
    PointDataFolderAt(Path());
}

TempDataFolder::~TempDataFolder() {
    // A variable that was set gets its old value back; one that was unset is removed, so "unset"
    // and "set but empty" stay distinct.
    if (mHadXdg) qputenv("XDG_DATA_HOME", mOldXdg); else qunsetenv("XDG_DATA_HOME");
    if (mHadAppData) qputenv("APPDATA", mOldAppData); else qunsetenv("APPDATA");
    // Let the temporary folder go even where a test took permissions away.
    QFile::setPermissions(SettingsFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
    // The file gets no execute bit; the folder needs it so that the file inside can be reached and
    // removed.
    QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TempDataFolder::PointDataFolderAt(const QString& path) {
    const QByteArray native = QDir::toNativeSeparators(path).toLocal8Bit();
    qputenv("XDG_DATA_HOME", native);
    qputenv("APPDATA", native);
}

TempPathAt::TempPathAt(const QString& path)
    : mSaved{{"TMPDIR", false, {}}, {"TMP", false, {}}, {"TEMP", false, {}}} {
    const QByteArray native = QDir::toNativeSeparators(path).toLocal8Bit();
    // The state of each variable is saved before it is overwritten, and all three receive the same
    // native path.
    for (Saved& saved : mSaved) {
        saved.set = qEnvironmentVariableIsSet(saved.name);
        saved.value = qgetenv(saved.name);
        qputenv(saved.name, native);
    }
}

TempPathAt::~TempPathAt() {
    for (const Saved& saved : mSaved) {
        if (saved.set) {
            qputenv(saved.name, saved.value);
        } else {
            qunsetenv(saved.name);
        }
    }
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as empty, just like an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // A short write counts as failure, the same as a failed open.
    return f.write(bytes) == bytes.size();
}

}  // namespace kelvaronde::test
