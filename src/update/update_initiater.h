#pragma once
// An unpacked update ready to replace the running program. The update window makes one when the
// archive is unpacked; "Quit && Install" hands it to the application object, which has it
// installed once the event loop has returned: the replacement script is written into
// "<executable>-tempfolder" beside the executable and started with /bin/sh (the batch file on
// Windows) as a process of its own, which waits for this process to end.

#include "app/update_handover.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace kelvaronde::update {

class UpdateInitiater : public app::UpdateHandOver {
public:
    // The unpacked application folder whose content replaces the application's files; empty
    // means cancelled, and installing does nothing.
    QString ReplacementAppFolder;
    // File name of the new executable inside ReplacementAppFolder.
    QString ReplacementExecutableName;
    // Version text of the running program, handed to the new program after "--zelk-success".
    QString AppVersion;

    // What an installation takes from the running program; the defaults are this process's.
    struct Environment {
        QString executablePath;  // empty: the application's executable file
        std::int64_t pid = 0;    // 0: this process
        QDateTime now;           // invalid: the current local time
        int waitPasses = 30;     // one-second passes the script waits for the program to end
        // Starts program with arguments in workingFolder without waiting; empty: a detached process.
        std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)> start;
        // How long to wait after the start before the PID file goes.
        std::chrono::milliseconds settle{1000};
    };

    void Cancel() override { ReplacementAppFolder.clear(); }
    void Install() override { RunScript(Environment{}); }

    // The installation. Nothing happens when ReplacementAppFolder is empty or gone. Otherwise it
    // checks that the folder holds the new executable as a regular file (executable where the
    // platform has such a mark) and that the folder it was unpacked into lies beside the
    // executable; removes and makes again the script folder; makes the PID file (holding this
    // process's id) in the temporary folder; writes the script and starts it; waits settle and
    // deletes the PID file, on every path once it exists. A failure shows "Could not complete
    // update - " and the reason, or "Error writing script file: " and the file error's code;
    // nothing is started then.
    void RunScript(const Environment& environment);
};

// Hands initiater to the application object, to be installed when the program ends.
void SetUpdateInitiater(std::shared_ptr<UpdateInitiater> initiater);
// Cancels and drops the initiater that the application object holds, if any.
void CancelUpdateInitiater();

}  // namespace kelvaronde::update
