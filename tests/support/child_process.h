#pragma once
// Running part of a test in a copy of the test process, for what must not touch the test
// process itself: signals, resource limits, a change of user.

#include <QString>

#include <functional>

namespace kelvaronde::test {

// Takes a body; runs it in a forked copy of the test process, which ends with the body's
// return value (no destructors, no test-framework teardown), and returns how that copy ended,
// as waitpid reports it. A copy that runs for more than a minute is ended by SIGALRM, so a
// hang fails the test instead of holding it up. Tests read the status with WIFEXITED and
// WEXITSTATUS; the body reports what it found through its return value.
int RunInChild(const std::function<int()>& body);

// Readable text for a status from RunInChild ("exit code 3", "signal 15").
QString DescribeStatus(int status);

// For a test in which permissions must count: when the process runs as the superuser (as CI
// does), makes it the unprivileged user nobody (uid and gid 65534), after opening every
// folder from the root down to folder, inclusive, to others for searching. Call only in a
// child of RunInChild. True when the process is unprivileged afterwards.
bool DropToUnprivilegedUser(const QString& folder);

}  // namespace kelvaronde::test
