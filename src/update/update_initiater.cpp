#include "update/update_initiater.h"

#include "app/app.h"
#include "platform/message.h"
#include "platform/now.h"
#include "update/replacement_script.h"
#include "update/temp_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <optional>

namespace kelvaronde::update {

namespace {

bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    return QProcess::startDetached(program, arguments, workingFolder);
}

// True when path is a regular file (not a link) that the platform would run.
bool IsRunnableFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) return false;
#if defined(Q_OS_WIN)
    return true;
#else
    return info.isExecutable();
#endif
}

}  // namespace

void UpdateInitiater::RunScript(const Environment& environment) {
    if (ReplacementAppFolder.isEmpty() || !QFileInfo(ReplacementAppFolder).isDir()) {
        ReplacementAppFolder.clear();
        return;
    }

    std::optional<QString> pidFile;
    // What this install leaves beside the program until the script, once started, removes it:
    // the script's folder and the unpacked update (each named once made or checked).
    QString programFolder;
    QString scriptFolderMade;
    QString unpackedChecked;
    bool started = false;
    // Every step that can fail gives its reason; the empty text means it went on.
    const auto install = [&]() -> QString {
        const QString executable = QFileInfo(environment.executablePath.isEmpty()
                                                 ? QCoreApplication::applicationFilePath()
                                                 : environment.executablePath)
                                       .absoluteFilePath();
        const QFileInfo exeInfo(executable);
        const QString appParent = exeInfo.absolutePath();
        const QString appFolder = QDir::cleanPath(QFileInfo(ReplacementAppFolder).absoluteFilePath());
        const QString decompressed = QFileInfo(appFolder).absolutePath();

        const QString newName = SafePathComponent(ReplacementExecutableName);
        if (newName.isEmpty() || newName != ReplacementExecutableName ||
            !IsRunnableFile(appFolder + u'/' + newName)) {
            return QStringLiteral("the update does not hold its program \"%1\".").arg(ReplacementExecutableName);
        }
        if (!LiesDirectlyIn(decompressed, appParent) || !LiesDirectlyIn(appFolder, decompressed)) {
            return QStringLiteral("the update does not lie beside the program.");
        }
        programFolder = appParent;
        unpackedChecked = decompressed;

        const QString scriptFolder = appParent + u'/' + exeInfo.fileName() + QStringLiteral("-tempfolder");
        DeleteRecursiveIn(scriptFolder, appParent);
        if (!QDir().mkdir(scriptFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            return QStringLiteral("the folder %1 cannot be made.").arg(QDir::toNativeSeparators(scriptFolder));
        }
        scriptFolderMade = scriptFolder;

        QTemporaryFile pid(QDir::tempPath() + QStringLiteral("/kelvaronde-pid-XXXXXX"));
        pid.setAutoRemove(false);
        if (!pid.open()) return QStringLiteral("the process file cannot be made.");
        pidFile = pid.fileName();
        const std::int64_t processId =
            environment.pid != 0 ? environment.pid : static_cast<std::int64_t>(QCoreApplication::applicationPid());
        pid.write(QByteArray::number(static_cast<qlonglong>(processId)));
        pid.close();

        // The items the script backs up and replaces; a file of the new executable's name that
        // the application folder may already hold is backed up too.
        QStringList items = GetManifest(appFolder, newName);
        if (newName != exeInfo.fileName()) items.append(newName);
        // What the script puts in place one by one: the update's items and all they hold.
        const QStringList entries = GetEntries(appFolder, newName);

        const QDateTime now = environment.now.isValid() ? environment.now : platform::CurrentDateTime();
        ScriptValues values;
        values.appName = exeInfo.fileName();
        values.appParent = ShellPathQuote(appParent);
        values.appVersion = AppVersion;
        values.newAppName = newName;
        values.newAppParent = ShellPathQuote(appFolder);
        values.tempFolder = ShellPathQuote(scriptFolder);
        values.decompressedFolder = ShellPathQuote(decompressed);
        values.pidFilePath = ShellPathQuote(*pidFile);
        values.pid = processId;
        values.startedOn = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        values.backupStamp = now.toString(QStringLiteral("yyyyMMddHHmmss"));
        values.waitPasses = environment.waitPasses;

        const ScriptKind kind = PlatformScriptKind();
        QString why;
        const std::optional<QString> script = FillScript(kind, ScriptTemplate(kind), values, items, entries, &why);
        if (!script) return QStringLiteral("the script cannot be written: %1.").arg(why);

        const QString scriptPath = scriptFolder + u'/' + ScriptFileName(kind);
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return QStringLiteral("the script file cannot be made.");
        }
        const QByteArray bytes = script->toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            platform::ShowMessage(QStringLiteral("Error writing script file: %1").arg(static_cast<int>(file.error())));
            return {};
        }
        file.close();

        const auto start = environment.start ? environment.start : StartDetached;
        started = kind == ScriptKind::Batch
                      ? start(QStringLiteral("cmd.exe"), {QStringLiteral("/C"), QDir::toNativeSeparators(scriptPath)}, appParent)
                      : start(QStringLiteral("/bin/sh"), {scriptPath}, appParent);
        if (!started) return QStringLiteral("the script cannot be started.");
        if (environment.settle.count() > 0) QThread::msleep(static_cast<unsigned long>(environment.settle.count()));
        return {};
    };

    const QString failure = install();
    if (!failure.isEmpty()) platform::ShowMessage(QStringLiteral("Could not complete update - ") + failure);
    // The PID file goes on every path once it exists: the script waits for that.
    if (pidFile) QFile::remove(*pidFile);
    // No script runs to remove them: the script's folder and the unpacked update go now.
    if (!started && !programFolder.isEmpty()) {
        if (!scriptFolderMade.isEmpty()) DeleteRecursiveIn(scriptFolderMade, programFolder);
        DeleteRecursiveIn(unpackedChecked, programFolder);
    }
}

void SetUpdateInitiater(std::shared_ptr<UpdateInitiater> initiater) {
    app::AppInstance().SetUpdateInitiater(std::move(initiater));
}

void CancelUpdateInitiater() { app::AppInstance().CancelUpdateInitiater(); }

}  // namespace kelvaronde::update
