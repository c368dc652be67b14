#pragma once
// The replacement script that installs an unpacked update once the program has ended: a batch
// file on Windows, a POSIX shell script elsewhere, with the same steps, markers and log lines.
// Both templates go through one placeholder filler, which quotes every value for its kind.
//
// The script waits until the old process has exited (its PID file gone and the PID no longer
// running, for a bounded number of one-second passes) and checks that the unpacked new
// executable is a regular file that can run; a missing or unrunnable one changes nothing. It
// then backs up, in a staging folder inside its own folder, each item that the update replaces
// (under its own name, folders whole) and a copy of the old executable, and only then renames
// the staging folder to the stamped backup folder beside the executable: a stamped backup is
// always whole. A failure while backing up removes the partial backup and leaves the program's
// folder untouched. Next each entry of the update is put in place on its own, at every depth:
// it replaces the entry in the program's folder itself, which is never followed (a link in
// the way is replaced, never written through; a file is replaced, never written into), so
// nothing outside the program's folder changes; a folder that exists keeps its own mode, owner
// and group and takes the update's entries, one that is missing comes whole. Each entry is
// copied beside its place under a hidden name (".<name>.zelk-put", or for a name too long to
// take that mark ".<checksum>-<length>.zelk-put") and renamed into it, so the place holds the
// old entry or the new one at every moment (only a link in the way, which a rename cannot swap
// with a folder, leaves its place empty between two renames); what a killed script leaves under
// such a name the next run removes when it comes to the entry. The new executable is copied in
// beside the old one under a staging name and, last, renamed over it: at every moment a whole
// program stands at the executable's path. On success the script removes the backup and the
// unpacked folder and starts the new program with "--zelk-success" and the old version. After a
// failed copy it undoes only what the update touched, from the whole backup and in the same way:
// first it removes what the update brought, then puts back what it replaced (a folder that both
// hold stays and takes back its entries), so the undo needs no more room than the old program
// took; the entry whose copy failed was never replaced and stays as it is. An entry whose copy
// finds no room beside the update's waits until the others are back and, where room is still
// short, is put back after the update's is removed (its place is empty meanwhile and the entry
// whole in the backup). It then starts the old program with "--zelk-fail". A stamped backup is
// renamed back into the script's folder before it is removed, so it is whole or gone. Stopped
// by a signal, the script undoes what it did and ends. Every step is appended to
// "<new executable> Update Log.txt" beside the executable; last, the script removes its own
// folder. The shell script needs only sh, cp, mv, rm, mkdir, kill and sleep, and wc and cksum
// for an entry's name of more than 245 bytes.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kelvaronde::update {

enum class ScriptKind { Batch, Shell };

// The script of this platform: Batch on Windows, Shell elsewhere.
ScriptKind PlatformScriptKind();

// File name of the script in its folder: "zelk_updater.bat" or "zelk_updater.sh".
QString ScriptFileName(ScriptKind kind);

// What one installation fills in. Paths are absolute, native, without a trailing separator.
struct ScriptValues {
    QString appName;             // file name of the running executable
    QString appParent;           // folder that holds it
    QString appVersion;          // version text of the running program, e.g. "4.4.17b235"
    QString newAppName;          // file name of the new executable
    QString newAppParent;        // unpacked application folder that holds the new executable
    QString tempFolder;          // folder that holds the script
    QString decompressedFolder;  // folder the archive was unpacked into (holds newAppParent)
    QString pidFilePath;         // exists until the program is about to exit; holds its PID
    std::int64_t pid = 0;        // the running program's process id
    QString startedOn;           // "yyyy-MM-dd HH:mm:ss", for the log
    QString backupStamp;         // "yyyyMMddHHmmss", ends the backup folder's name
    int waitPasses = 30;         // one-second passes to wait for the program to exit
};

// The template of a kind: text with LF line breaks and "@@NAME@@" placeholders; the lines
// between a "BEGIN PSEUDO-ARRAY" and an "END PSEUDO-ARRAY" marker line are repeated for each
// item, those between "BEGIN ENTRY-ARRAY" and "END ENTRY-ARRAY" for each entry (FillScript).
const QString& ScriptTemplate(ScriptKind kind);

// Fills template text (of kind) with values, the item names of manifest and the entries of
// the update in one pass: placeholders are replaced from left to right and no value is read
// again, so a value holding "@@...@@" or a marker stays plain text. Each block between the
// "BEGIN PSEUDO-ARRAY" and "END PSEUDO-ARRAY" marker lines (markers included) becomes one copy
// per item of manifest, with "@@OTHER_NAME@@" the item's name; each block between the
// "BEGIN ENTRY-ARRAY" and "END ENTRY-ARRAY" marker lines one copy per entry of entries, with
// "@@ENTRY@@" the entry's path. In both "@@ITEM_NUMBER@@" is the copy's number from 1 (labels
// are made from numbers, never from names); an empty list leaves nothing there. Every value is
// quoted for kind: Shell between single quotes; Batch inside the template's SET "NAME=value"
// quotes with every "%" doubled. Returns the script with LF line breaks (Shell) or CR LF
// (Batch), or nothing when a value cannot be written safely (a NUL anywhere; for Batch also a
// double quote or a line break), with the reason in error when given. An unknown placeholder
// is an error too.
std::optional<QString> FillScript(ScriptKind kind, const QString& templateText, const ScriptValues& values,
                                  const QStringList& manifest, const QStringList& entries, QString* error = nullptr);

// The names of the entries directly inside folder, sorted, without the executable's name and
// ".DS_Store": the items the script backs up and replaces. ".DS_Store" is compared without
// regard to case, the executable's name as the platform's file names compare.
QStringList GetManifest(const QString& folder, const QString& executableName);

// Every entry of the update in folder that the script puts in place one by one, as paths
// relative to folder with the platform's separator: each item of GetManifest and, below an
// item that is a folder, everything it holds at any depth (links are listed, never followed).
// A folder comes before what it holds, so each entry's folder is in place before the entry.
QStringList GetEntries(const QString& folder, const QString& executableName);

// A path in the platform's own form without trailing separators ("C:" for a drive's root,
// "/" for the root folder).
QString ShellPathQuote(const QString& path);

}  // namespace kelvaronde::update
