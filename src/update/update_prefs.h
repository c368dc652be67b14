#pragma once
// The update preferences file "Zelk_Preferences": the versions the user chose to skip.
//
// One JSON object, written indented (two blanks a level), with one member per preference; the
// only one is "IgnoreVersionsPref", an array of version texts in the order they were skipped.
// Saving is atomic and whole: a save that cannot write everything (a full disk, a file-size
// limit) fails and leaves the previous file as it was. Loading first removes the copies that
// its own saves, cut short, left beside the file (names of the saves' own mark only). A file that cannot be understood or read,
// and anything that is not a plain file in its place (a folder, a link, a pipe), is set aside
// under a name of its own and never overwritten; when even that fails it is left alone and
// never written.

#include <QString>
#include <QStringList>

namespace kelvaronde::update {

class UpdatePrefsFile {
public:
    static constexpr const char* kFileName = "Zelk_Preferences";
    static constexpr const char* kIgnoreVersionsKey = "IgnoreVersionsPref";

    enum class LoadStatus {
        Loaded,      // read (an empty file reads as "{}")
        Missing,     // no file: nothing loaded
        SetAside,    // damaged, unreadable or not a plain file: moved aside, nothing loaded
        Unreadable,  // could not be used nor moved aside: left alone, Save refuses
        NoFolder,    // no folder was given: nothing is read or written
    };

    // The file "Zelk_Preferences" in folder; "" gives a list that is never loaded or saved.
    explicit UpdatePrefsFile(QString folder);

    // Reads the file into IgnoreVersionsPref (a missing member keeps the list as it is).
    LoadStatus Load();
    // Writes the list, replacing the file atomically. False when writing failed, or when the
    // last Load found the file unreadable or had no folder.
    bool Save() const;

    // Adds version at the end unless it is empty or already listed (exact text).
    void IgnoreVersion(const QString& version);
    void ResetIgnored() { IgnoreVersionsPref.clear(); }
    bool IsIgnored(const QString& version) const { return IgnoreVersionsPref.contains(version); }

    QString FilePath() const { return mFile; }

    // The skipped versions, each once, in the order they were added.
    QStringList IgnoreVersionsPref;

private:
    // Moves the file aside; Unreadable (and Save refused) when it cannot be moved.
    LoadStatus SetAside();

    QString mFile;
    bool mWritable = true;
};

}  // namespace kelvaronde::update
