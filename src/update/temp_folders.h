#pragma once
// The updater's file housekeeping: private temporary folders, removing folder trees without
// ever following a link, clearing ".DS_Store" files, and names from the update data reduced
// to one safe path component.

#include <QDir>
#include <QString>

namespace kelvaronde::update {

// Makes a new, empty folder with a unique name inside the system's temporary folder, readable
// and writeable by the current user only (mode 0700). Its name marks it as the updater's and
// this process's: "kelvaronde-update-<process id>-" and six letters or digits. Returns its
// absolute path, or the empty text when no folder could be made.
QString GetTemporaryFolder();

// Removes, with everything in them, the folders that GetTemporaryFolder made in tempFolder for
// processes that have ended (a program ended during a download leaves its folder behind).
// Names are matched first, and nothing else in tempFolder is looked at. Only what carries that
// name, is a real folder (not a link), belongs to the current user, and whose process is known
// to be gone (no process of that id exists) goes; a folder of a running process (another
// user's among them), or of an id that cannot be tested, stays, as does anything else. Links
// are never followed. Does nothing where process ids cannot be tested (Windows). The program
// runs it once at its start on the system's temporary folder (QDir::tempPath()).
void RemoveLeftoverTemporaryFolders(const QString& tempFolder);

// Removes the file or folder at path and, for a folder, everything inside it. Takes any path;
// returns nothing. Nothing happens when path is empty, nothing is there, or the item is not
// writeable (its owner-write bit is off). Inside a folder, every item is listed before anything
// is removed; subfolders are emptied and removed (each tested for being writeable itself)
// before the plain files beside them, which go without that test. A link is removed as a link:
// its target is never entered. A delete that fails leaves its item and the folders above it.
void DeleteRecursive(const QString& path);

// As DeleteRecursive, but only when path names an item directly inside folder (both made
// absolute and clean first; folder also with its links resolved). Returns whether it was
// allowed to remove, not whether the removal succeeded.
bool DeleteRecursiveIn(const QString& path, const QString& folder);

// Removes every file named ".DS_Store" (in any letter case) anywhere in the tree under folder,
// the top folder included. Folders, links to folders and files of other names stay; links are
// never entered. Nothing is removed before the whole tree has been walked. A path that is not
// a folder changes nothing.
void DeleteDSStoreFiles(const QString& folder);

// Reduces a name that comes from outside (update data) to one safe path component: control
// characters are dropped, path separators and the characters that no file system takes
// ("<>:\"/\\|?*") become "_", blanks and dots at either end are trimmed, and the result is cut
// to 200 characters. Returns the empty text when nothing usable is left (also for "." and
// ".."); callers refuse or fall back then.
QString SafePathComponent(const QString& name);

// True when path, made absolute and clean, names an item directly inside folder (folder made
// absolute, clean and, where it exists, with its links resolved; path's own parent likewise).
bool LiesDirectlyIn(const QString& path, const QString& folder);

}  // namespace kelvaronde::update
