#pragma once
// A program folder in a temporary folder for running the replacement script for real:
//
//   <root>/app/kelvaronde                      the old program (a shell script)
//   <root>/app/data.txt, lib/old.so, keep.txt  its files
//   <root>/app/kelvaronde-self-update          its self-update marker
//   <root>/app/Kelvaronde- decompressed/Kelvaronde/
//        kelvaronde, data.txt, lib/new.so, extra.txt, kelvaronde-self-update,
//        docs/guide.txt, docs.txt              the unpacked update (a new folder, and beside it
//                                              a new file whose name extends the folder's)
//   <root>/app/kelvaronde-tempfolder/          the script's folder
//
// Either program, when started, writes "old" or "new" and then its arguments, one a line, to
// the file that the environment variable KELVARONDE_TEST_STARTED names: <root>/started.txt of
// the layout made last (each layout sets it in this process's environment, and hands it to the
// scripts it runs). No path is ever written into a stand-in program's text.
//
// The program folder "app" may have another name (one with a quote, a blank, a leading dash
// and a line break, say).

#include "update/replacement_script.h"
#include "update/update_check_platform.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>

class QProcess;

namespace kelvaronde::test {

class InstallLayout {
public:
    // Makes the folders and files at once, or (populate false) only the empty root, for a test
    // that first mounts something at App() and then calls Populate().
    explicit InstallLayout(bool populate = true, const QString& appFolderName = QStringLiteral("app"));
    bool Populate();

    bool IsValid() const { return mDir.isValid() && mValid; }
    QString Root() const { return mDir.path(); }
    QString App() const { return Root() + u'/' + mAppFolderName; }
    QString Exe() const { return App() + QStringLiteral("/kelvaronde"); }
    QString Decompressed() const { return App() + QStringLiteral("/Kelvaronde- decompressed"); }
    QString NewApp() const { return Decompressed() + QStringLiteral("/Kelvaronde"); }
    QString ScriptFolder() const { return App() + QStringLiteral("/kelvaronde-tempfolder"); }
    QString LogFile() const { return App() + QStringLiteral("/kelvaronde Update Log.txt"); }
    QString StartedFile() const { return Root() + QStringLiteral("/started.txt"); }
    // The name of the self-update marker file, in the program's folder and in the update.
    static QString Marker() { return QString::fromLatin1(update::kSelfUpdateMarker); }

    // Writes a file (making its folders); a program is a shell script that reports its start.
    bool Write(const QString& path, const QByteArray& bytes, bool executable = false) const;
    bool WriteProgram(const QString& path, const char* which) const;
    static QByteArray Read(const QString& path);

    // Values for the script of this layout; the PID is that of a process that has ended.
    update::ScriptValues Values() const;
    // The items of the unpacked application folder, as the program passes them.
    QStringList Items() const;

    // The name of the environment variable that names the file the stand-in programs write.
    static QString StartedVariable() { return QStringLiteral("KELVARONDE_TEST_STARTED"); }
    // A text as the shell script holds it: between single quotes.
    static QString ShellQuoted(const QString& text);

    // Fills the shell template, writes it into the script folder and runs it with /bin/sh until
    // it ends. Returns its exit status, or -1 when it could not be filled or run.
    int RunShellScript(const update::ScriptValues& values, const QStringList& items) const;
    // The same with the script's environment and a step run in the child before the shell
    // starts (a resource limit, say).
    struct RunOptions {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        std::function<void()> inChild;
    };
    int RunShellScript(const update::ScriptValues& values, const QStringList& items, const RunOptions& options) const;
    // The same in two steps, for a caller that does something while the script runs: the
    // started shell (nothing when the script could not be filled or started), then its exit
    // status once it has ended (-1 when it did not end within the bound).
    std::unique_ptr<QProcess> StartShellScript(const update::ScriptValues& values, const QStringList& items,
                                               const RunOptions& options) const;
    static int FinishShellScript(QProcess& shell);

    // Waits (with a bound) until a started program has written StartedFile; its lines, or
    // none when nothing was started.
    QStringList WaitForStart() const;
    QStringList LogLines() const;

    // The id of a process that has already ended.
    static std::int64_t EndedProcessId();

private:
    QTemporaryDir mDir;
    QString mAppFolderName;
    bool mValid = false;
};

}  // namespace kelvaronde::test

namespace kelvaronde::test {

// A small tmpfs mounted at a folder for as long as it lives: a real file system that fills up.
// Mounting needs the superuser; Mounted() tells whether it worked.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, std::int64_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return mMounted; }

private:
    QByteArray mFolder;
    bool mMounted = false;
};

}  // namespace kelvaronde::test
