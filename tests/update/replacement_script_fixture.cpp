/*
 * Builds a fake install for testing the replacement shell script: an old program folder and a new
 * one holding marked files and stub programs. It then fills the shell script from ScriptValues and
 * runs it under /bin/sh. The stubs record how they were started in a file named by an environment
 * variable, which WaitForStart polls and splits into lines. SmallFileSystem mounts a size-limited
 * tmpfs over a folder for the life of the object.
 */
#include "replacement_script_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sys/mount.h>

namespace kelvaronde::test {

InstallLayout::InstallLayout(bool populate, const QString& appFolderName) : mAppFolderName(appFolderName) {
    // Set in this process so that any stub started from it inherits the path.
    qputenv(StartedVariable().toLatin1().constData(), QFile::encodeName(StartedFile()));
    if (populate) Populate();
}

bool InstallLayout::Populate() {
    if (!mDir.isValid()) return false;
    // The && chain stops at the first failed write and leaves mValid false. The folders differ:
    // keep.txt exists only in the old one, extra.txt and the docs only in the new one, and
    // data.txt and the marker are in both with different contents.
    mValid = WriteProgram(Exe(), "old") && Write(App() + QStringLiteral("/data.txt"), "old data") &&
             Write(App() + QStringLiteral("/lib/old.so"), "old lib") &&
             Write(App() + QStringLiteral("/keep.txt"), "keep") && Write(App() + u'/' + Marker(), "old marker") &&
             WriteProgram(NewApp() + QStringLiteral("/kelvaronde"), "new") &&
             Write(NewApp() + QStringLiteral("/data.txt"), "new data") &&
             Write(NewApp() + QStringLiteral("/lib/new.so"), "new lib") &&
             Write(NewApp() + QStringLiteral("/extra.txt"), "extra") && Write(NewApp() + u'/' + Marker(), "new marker") &&
             Write(NewApp() + QStringLiteral("/docs/guide.txt"), "guide") &&
             Write(NewApp() + QStringLiteral("/docs.txt"), "docs list") && QDir().mkpath(ScriptFolder());
    return mValid;
}

bool InstallLayout::Write(const QString& path, const QByteArray& bytes, bool executable) const {
    // Parent folders are made first, so nested paths such as lib/old.so can be written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // A short write counts as failure.
    if (file.write(bytes) != bytes.size()) return false;
    file.close();
    if (executable) {
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }
    return true;
}

bool InstallLayout::WriteProgram(const QString& path, const char* which) const {
    const QByteArray started = "\"$" + StartedVariable().toLatin1() + '"';
    // The stub exits 1 when the variable is empty. Otherwise it writes its label and each argument
    // on its own line to a .part file, then renames it onto the started file, so a reader never
    // sees half a file. For example, "new" run with --x gives the lines new and --x.
    const QByteArray text = QByteArray("#!/bin/sh\n[ -n ") + started + " ] || exit 1\nprintf '%s\\n' " + which +
                            " \"$@\" > " + started + ".part && command -p mv -- " + started + ".part " + started + "\n";
    return Write(path, text, true);
}

QByteArray InstallLayout::Read(const QString& path) {
    QFile file(path);
    // A missing file reads as <missing> rather than empty, so a failed comparison shows why.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

update::ScriptValues InstallLayout::Values() const {
    update::ScriptValues v;
    v.appName = QStringLiteral("kelvaronde");
    v.appParent = App();
    v.appVersion = QStringLiteral("4.4.17 (235)");
    v.newAppName = QStringLiteral("kelvaronde");
    v.newAppParent = NewApp();
    v.tempFolder = ScriptFolder();
    v.decompressedFolder = Decompressed();
    v.pidFilePath = Root() + QStringLiteral("/pid-file");
    // The id of a process that has already exited, or 0 if it could not be started.
    v.pid = EndedProcessId();
    const QDateTime now = QDateTime::currentDateTime();
    v.startedOn = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    v.backupStamp = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    v.waitPasses = 30;
    return v;
}

QStringList InstallLayout::Items() const { return update::GetManifest(NewApp(), QStringLiteral("kelvaronde")); }

QString InstallLayout::ShellQuoted(const QString& text) {
    QString inner = text;
    // Each ' becomes '\'' inside single quotes, so it's becomes 'it'\''s'.
    inner.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + inner + u'\'';
}

int InstallLayout::RunShellScript(const update::ScriptValues& values, const QStringList& items) const {
    return RunShellScript(values, items, RunOptions{});
}

int InstallLayout::RunShellScript(const update::ScriptValues& values, const QStringList& items,
                                  const RunOptions& options) const {
    const std::unique_ptr<QProcess> shell = StartShellScript(values, items, options);
    // -1 when the script could not be filled, written or started.
    return shell ? FinishShellScript(*shell) : -1;
}

std::unique_ptr<QProcess> InstallLayout::StartShellScript(const update::ScriptValues& values, const QStringList& items,
                                                          const RunOptions& options) const {
    const auto script = update::FillScript(update::ScriptKind::Shell, update::ScriptTemplate(update::ScriptKind::Shell),
                                           values, items, update::GetEntries(values.newAppParent, values.newAppName));
    if (!script) return nullptr;
    const QString path = ScriptFolder() + QStringLiteral("/zelk_updater.sh");
    if (!Write(path, script->toUtf8())) return nullptr;
    auto shell = std::make_unique<QProcess>();
    shell->setWorkingDirectory(App());
    QProcessEnvironment environment = options.environment;
    // Inserted after the caller's environment, so it overrides any value given there.
    environment.insert(StartedVariable(), StartedFile());
    shell->setProcessEnvironment(environment);
    // The modifier runs in the child before the script is executed.
    if (options.inChild) shell->setChildProcessModifier(options.inChild);
    shell->start(QStringLiteral("/bin/sh"), {path});
    if (!shell->waitForStarted()) return nullptr;
    return shell;
}

int InstallLayout::FinishShellScript(QProcess& shell) {
    // After a 120 s bound the shell is killed and reaped, and -1 is returned.
    if (!shell.waitForFinished(120'000)) {
        shell.kill();
        shell.waitForFinished();
        return -1;
    }
    // A crash yields -1, not its exit code.
    return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
}

QStringList InstallLayout::WaitForStart() const {
    // The script starts the program in the background; give it a generous bound.
    for (int i = 0; i < 400 && !QFileInfo::exists(StartedFile()); ++i) QThread::msleep(50);
    if (!QFileInfo::exists(StartedFile())) return {};
    return QString::fromUtf8(Read(StartedFile())).split(u'\n', Qt::SkipEmptyParts);
}

QStringList InstallLayout::LogLines() const {
    return QString::fromUtf8(Read(LogFile())).split(u'\n', Qt::SkipEmptyParts);
}

std::int64_t InstallLayout::EndedProcessId() {
    QProcess done;
    done.start(QStringLiteral("/bin/true"), {});
    if (!done.waitForStarted()) return 0;
    const std::int64_t pid = done.processId();
    done.waitForFinished();
    return pid;
}

SmallFileSystem::SmallFileSystem(const QString& folder, std::int64_t bytes) : mFolder(QFile::encodeName(folder)) {
    const QByteArray options = "size=" + QByteArray::number(static_cast<qlonglong>(bytes)) + ",mode=0755";
    // Mounting needs privileges; on failure mMounted stays false and the destructor does nothing.
    mMounted = ::mount("tmpfs", mFolder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // MNT_DETACH unmounts even while files are still open.
    if (mMounted) ::umount2(mFolder.constData(), MNT_DETACH);
}

}  // namespace kelvaronde::test
