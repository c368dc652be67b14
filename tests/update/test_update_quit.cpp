// The program always ends: whatever update request is in flight or just handed over when the
// event loop stops, the application object goes and the process ends. Each case runs in a
// program of its own (quit_probe), under a bound that turns a hang into a failure.

#include "support/child_program.h"
#include "support/event_wait.h"
#include "support/loopback_http_server.h"
#include "update/update_check_start.h"
#include "update_keys.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#if defined(KELVARONDE_QUIT_PROBE) && defined(KELVARONDE_PROGRAM_WITH_UPDATE_HOST)

namespace kelvaronde::update::test {
namespace {

using kelvaronde::test::CannedReply;
using kelvaronde::test::ChildProgram;
using kelvaronde::test::LoopbackHttpServer;
using kelvaronde::test::WaitUntil;

// How a program run ended: whether it ended at all within the bound, and what it printed.
struct ProbeRun {
    bool ended = false;
    int exitCode = -1;
    QString output;
};

ProbeRun RunProbe(const QString& scenario, const QString& ending) {
    QTemporaryDir data;
    ChildProgram probe(QStringLiteral(KELVARONDE_QUIT_PROBE), data.path());
    probe.Process().setProcessChannelMode(QProcess::MergedChannels);
    ProbeRun run;
    if (!probe.Start({scenario, ending})) return run;
    run.ended = probe.Ended();
    run.exitCode = probe.Process().exitStatus() == QProcess::NormalExit ? probe.Process().exitCode() : -1;
    run.output = QString::fromLocal8Bit(probe.Process().readAll());
    return run;
}

TEST(QuitWithRequests, TheProgramEndsWhateverRequestIsInFlightOrHandedOver) {
    for (const char* scenario :
         {"disposed", "check-attempt", "finished-check", "picture", "closed-window-picture", "closed-window-download"}) {
        for (const char* ending : {"exec", "events"}) {
            SCOPED_TRACE(std::string(scenario) + ", " + ending);
            const ProbeRun run = RunProbe(QString::fromLatin1(scenario), QString::fromLatin1(ending));
            const std::string output = run.output.toStdString();
            EXPECT_TRUE(run.ended) << "still running 30 s after it was started; output:\n" << output;
            EXPECT_EQ(run.exitCode, 0) << output;
            // Nothing is done, or complains, while the application object goes.
            EXPECT_TRUE(run.output.contains(QLatin1String("loop stopped\nended\n"))) << output;
            EXPECT_FALSE(run.output.contains(QLatin1String("answered"))) << output;
            // A closed window and its requests go while the application object is whole.
            if (QLatin1String(scenario).startsWith(QLatin1String("closed-window"))) {
                EXPECT_TRUE(run.output.contains(QLatin1String("ended\nwindow gone\n"))) << output;
            }
        }
    }
}

// The built program (with a loopback update server) starts, its start-up check is never
// answered, and it is told to quit: it ends, and nothing of the check outlives it.
TEST(QuitWithRequests, TheProgramQuitWithAnUnansweredCheckEnds) {
    const QString packetPath = QString::fromLatin1(kUpdatePacketPath);
    LoopbackHttpServer server;
    server.Reply(packetPath, CannedReply::Hold());
    QTemporaryDir data;
    QTemporaryDir temp;
    ASSERT_TRUE(data.isValid() && temp.isValid());

    ChildProgram program(QStringLiteral(KELVARONDE_PROGRAM_WITH_UPDATE_HOST), data.path());
    program.SetEnvironment(QStringLiteral("TMPDIR"), temp.path());
    program.SetEnvironment(QStringLiteral("KELVARONDE_TEST_UPDATE_HOST"), server.Base());
    program.SetEnvironment(QStringLiteral("KELVARONDE_TEST_UPDATE_KEY"), ServerKey().publicKeyHex);
    program.Process().setProcessChannelMode(QProcess::MergedChannels);
    ASSERT_TRUE(program.Start());

    // A fresh settings file has no completed check: the start-up check asks at once.
    const bool asked = WaitUntil([&] { return server.RequestCount(packetPath) > 0 || !program.Running(); });
    EXPECT_TRUE(asked && program.Running()) << "the start-up check never asked";
    program.Signal(SIGTERM);
    const bool ended = program.Ended();
    const std::string output = QString::fromLocal8Bit(program.Process().readAll()).toStdString();
    EXPECT_TRUE(ended) << "still running 30 s after it was told to quit; output:\n" << output;
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(program.Process().exitCode(), 0) << output;
    // A request destroyed after the application object complains about it.
    EXPECT_EQ(output.find("QApplication"), std::string::npos) << output;
}

}  // namespace
}  // namespace kelvaronde::update::test

#endif
