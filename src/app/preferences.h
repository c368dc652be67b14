#pragma once
// The settings store: one JSON object of named values, held in memory, read once from
// <user data folder>/<app name>/<app name>.pref and written back whole on Save.
//
// Faults it mends on its own, telling the user each time:
// - keys the file lacks are added with their defaults right after loading (and saved);
// - a file that is not a JSON object (an empty or blank file among them) is moved aside,
//   never overwritten;
// - a file or folder that cannot be read, searched or created is left alone: the program runs
//   on the defaults in memory and Save refuses to write.
// Quietly, it removes the copies that its own saves, cut short, have left where they were made
// (RemoveLeftoverSaveCopies: beside the file, or beside the file a link names): files of its
// own name only, never a user's.
// Quietly, a member of a type its key cannot use reads as the key's default (the file keeps it).
//
// Reads go to a map of the values as they read (every default, overlaid by the document's
// members made usable), kept up to date by Load and Set; the JSON document is what Save writes.

#include "engine/settings.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kelvaronde::app::PreferencesModule {

class Prefs final : public engine::SettingsSource {
public:
    // appName names the settings folder and the file's base name. No file is touched.
    explicit Prefs(QString appName);

    // Finds or creates the settings folder, removes leftover temporary copies of earlier saves,
    // then reads and parses the file. True when the file existed and held a JSON object
    // (missing default keys are then added and saved). False when there was no file, when the
    // file was empty or unreadable as JSON (it has been moved aside), or when the file or
    // folder cannot be used (see CanSave).
    bool Load();

    // The value under key. A key that is absent returns its default when it has one,
    // otherwise the empty value. A member that the key's type cannot use (null, an array, an
    // object, a text that spells no number for a numeric key) also returns the default.
    engine::SettingValue Get(std::string_view key) const override;

    // Puts value under key, replacing the value and type of an existing member. The file
    // changes only with the next Save.
    void Set(std::string_view key, const engine::SettingValue& value);

    // Which defaults WriteDefaults puts into the store.
    enum class Defaults { All, Missing };

    // Puts the defaults into the store (every one, or those the document lacks) and saves the
    // file. With Missing it does nothing when nothing is missing, and otherwise tells the user
    // that settings were reset. A failed save is reported, unless the store has refused its
    // settings file (which it has reported already).
    void WriteDefaults(Defaults which);

    // Writes the whole document, atomically: a failed save leaves the previous file whole.
    // False when it failed (a write the system refuses, a file-size limit included), before
    // any Load, or while the file or folder is unusable.
    bool Save();

    // False before Load, and after a Load that found the settings file or folder unusable:
    // Save then refuses so that nothing the user has is written over.
    bool CanSave() const;

    bool Contains(std::string_view key) const;
    // The settings folder and file, known once Load has run.
    QString Folder() const { return mFolder; }
    QString FilePath() const { return mPreferencesFile; }

    // A frozen copy of every value, for computations on another thread.
    engine::SettingsSnapshot Snapshot() const;

    // The whole document (unknown members included).
    const QJsonObject& Document() const { return mPreferences; }

private:
    bool Unusable(const QString& message);
    bool MoveAside();
    // Fills mValues anew from the defaults and the document.
    void ReadValues();

    QString mAppName;
    QJsonObject mPreferences;
    // Every key as Get reads it.
    std::map<std::string, engine::SettingValue, std::less<>> mValues;
    QString mPreferencesFile;
    QString mFolder;
    bool mUnusable = false;
};

// Takes a file that does not parse (or, for the updater's file, anything in its place: a
// folder, a link, a pipe); keeps it under a name of its own beside it,
// "<path>.unreadable-<local time>" or, when that is taken, the first free "...-2" to "...-999"
// (never replacing another file). Returns the new path, or nothing when it could not be moved.
// The settings store and the updater's preferences file both keep damaged files so.
std::optional<QString> KeepAside(const QString& path);

// Writes text to path atomically: it goes into a new copy beside the file, named with
// kSaveCopyMark, which replaces the file (a rename) only when every byte was written and
// flushed to the disk; a short write (a full disk, a file-size limit, which then fails instead
// of ending the process) removes the copy and leaves the previous file whole. A link at path is
// followed to its file, which is replaced and keeps its permissions. True when the new file is
// in place.
bool SaveWhole(const QString& path, const QByteArray& text);

// A test hook: SaveWhole calls hook with the path of its copy once the copy holds every byte,
// just before it replaces the file, so that a test can cut a save short there (a child process
// that kills itself). Empty, the default, for none.
void SetSaveCopyTestHook(std::function<void(const QString& copy)> hook);

// The mark of the copies SaveWhole writes: a copy of "<name>" is "<name>.kelvaronde-save-"
// and six letters or digits, a name no user gives a file of their own.
inline constexpr const char* kSaveCopyMark = ".kelvaronde-save-";

// Removes the copies that saves of path (SaveWhole) left behind when they were cut short:
// plain files beside the file the saves write (path, or the file a link at path names) whose
// whole name is a copy's of that file (kSaveCopyMark). Names are matched before anything else
// is looked at; every other file (a user's "<name>.backup" or "<name>.old001" among them),
// folders and links stay, and so does the link at path.
void RemoveLeftoverSaveCopies(const QString& path);

// Creates the one store for appName (dropping any previous one); it is not loaded yet.
void InitPreferences(const QString& appName);

// The one store. Before InitPreferences it is an empty, unloaded store named "Kelvaronde4".
Prefs& Preferences();

// Messages the store shows.
inline constexpr const char* kSettingsResetMessage =
    "Kelvaronde has been updated and some of your settings may have been reset.";
inline constexpr const char* kSaveDefaultsFailedMessage = "Error creating new preferences.";

}  // namespace kelvaronde::app::PreferencesModule
