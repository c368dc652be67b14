// The small platform layers of the start-up: key state, message boxes, the per-user data
// folder and the quit on a termination signal.

#include "platform/keystate.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/termination.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>

#include <csignal>

namespace {

using namespace kelvaronde::platform;

// The offscreen platform cannot report keys, so IsKeyDown must say false there unless a hook
// answers.
TEST(KeyState, IsFalseWhereThePlatformCannotTellAndCanBeFaked) {
    const bool cannotTell = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (cannotTell) {
        EXPECT_FALSE(IsKeyDown(Key::R));
    }

    int asked = 0;
    // SetKeyStateHook returns the hook it replaces, which the test installs again afterwards.
    const KeyStateHook previous = SetKeyStateHook([&](Key) {
        ++asked;
        return true;
    });
    EXPECT_TRUE(IsKeyDown(Key::R));
    EXPECT_EQ(asked, 1);
    // Putting the old hook back hands over the test's own hook, proving that the swap returned it.
    const KeyStateHook mine = SetKeyStateHook(previous);
    EXPECT_TRUE(static_cast<bool>(mine));
    if (cannotTell) {
        EXPECT_FALSE(IsKeyDown(Key::R));
    }
    // The count stays at 1, so the restored hook no longer calls the test's lambda.
    EXPECT_EQ(asked, 1);
}

TEST(Message, AHookReceivesTheTextInsteadOfABox) {
    QStringList shown;
    // While a hook is set, the text goes to it and no box is shown.
    const MessageHook previous = SetMessageHook([&](const QString& text) { shown << text; });
    ShowMessage(QStringLiteral("Error creating new preferences."));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Error creating new preferences.")});
    SetMessageHook(previous);
}

#if !defined(_WIN32)
TEST(UserDataFolder, FollowsAnAbsoluteXdgDataHomeElseTheHomeFolder) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");

    // An absolute path is used with its trailing slash removed.
    qputenv("XDG_DATA_HOME", "/srv/data/");
    EXPECT_EQ(UserDataFolder(), QStringLiteral("/srv/data"));
    // A relative value is ignored and the home folder's .local/share is used, the same as when it
    // is unset.
    qputenv("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(UserDataFolder(), QDir::homePath() + QStringLiteral("/.local/share"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataFolder(), QDir::homePath() + QStringLiteral("/.local/share"));

    // The variable is restored only if it existed; otherwise it stays unset as the test left it.
    if (wasSet) qputenv("XDG_DATA_HOME", saved);
}

TEST(Termination, ASignalEndsTheEventLoopCleanly) {
    QuitOnTerminationSignals(*QCoreApplication::instance());
    // A zero-delay timer raises the signal only after exec has started the event loop.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    // Exit code 0 shows that the signal led to an orderly quit rather than ending the process.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}
#endif

}  // namespace
