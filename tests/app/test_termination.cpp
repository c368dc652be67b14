// Ending the program on a termination signal: during a start-up message box (whose own event
// loop delivers the signal), and again for every later signal. Each case runs in a child
// process, so that the signals, the real message boxes and the program's end touch only it.

#include "app/app.h"
#include "app/preferences.h"
#include "app/settings_file_fixture.h"
#include "platform/message.h"
#include "platform/termination.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/event_wait.h"
#include "support/fake_keys.h"
#include "support/message_capture.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kelvaronde;
using app::AppInstance;

// Sends the process a signal when the first message box shows, as a user's logout would
// while the box waits for a click; remembers the box's text.
class SignalOnFirstBox final : public QObject {
public:
    explicit SignalOnFirstBox(int sig) : mSignal(sig) { qApp->installEventFilter(this); }
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && text.isEmpty()) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                text = box->text();
                ::kill(::getpid(), mSignal);
            }
        }
        return false;
    }

private:
    int mSignal;
};

// A window that counts how often its close handler ran.
class CountingWindow final : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        event->accept();
    }
};

class ProgramEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(data.IsValid()); }

    void Write(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(data.SettingsFolder()));
        ASSERT_TRUE(test::WriteFile(data.SettingsFile(), bytes));
    }

    static void Expect(int status) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::DescribeStatus(status).toStdString();
    }

    test::TempDataFolder data;
    test::MessageCapture messages;
};

// What the start-up box was about; what the file must hold once the program has ended.
enum class Box { Damaged, MissingKey, Reset };

TEST_F(ProgramEnd, ASignalDuringAStartUpBoxEndsTheProgramWithItsSettingsSaved) {
    QJsonObject full = test::DefaultsObject();
    full["SunPos"] = 120.5;
    QJsonObject lacking = full;
    lacking.remove(QStringLiteral("ShowOuter"));
    const struct {
        const char* name;
        Box box;
        int signal;
    } cases[] = {
        {"damaged file, SIGTERM", Box::Damaged, SIGTERM},
        {"damaged file, SIGINT", Box::Damaged, SIGINT},
        {"damaged file, SIGHUP", Box::Damaged, SIGHUP},
        {"missing key, SIGTERM", Box::MissingKey, SIGTERM},
        {"R held, SIGHUP", Box::Reset, SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.box) {
            case Box::Damaged: Write("{\"LatD\": 5"); break;
            case Box::MissingKey: Write(QJsonDocument(lacking).toJson()); break;
            case Box::Reset: Write(QJsonDocument(full).toJson()); break;
        }
        const QByteArray before = test::ReadFile(data.SettingsFile());

        // Codes: what the child found wrong, 0 when all was right.
        const int status = test::RunInChild([&] {
            platform::SetMessageHook({});  // the real, modal box
            platform::QuitOnTerminationSignals(AppInstance());
            SignalOnFirstBox signaller(c.signal);
            test::FakeKeys keys = c.box == Box::Reset ? test::FakeKeys{platform::Key::R} : test::FakeKeys{};
            bool engineStarted = false;
            AppInstance().SetEngineStartup([&] { engineStarted = true; });

            AppInstance().Event_Open();
            if (signaller.text.isEmpty()) return 10;
            if (!platform::TerminationRequested()) return 11;
            if (engineStarted) return 12;
            AppInstance().OpenDefaultWindow();
            // The main loop ends at once (the child's alarm fails a hang).
            if (AppInstance().exec() != 0) return 13;
            return 0;
        });
        Expect(status);

        const QStringList kept = QDir(data.SettingsFolder())
                                     .entryList({QStringLiteral("Kelvaronde4.pref.unreadable-*")}, QDir::Files);
        switch (c.box) {
            case Box::Damaged:
                // Kept aside, and the defaults saved in its place.
                ASSERT_EQ(kept.size(), 1);
                EXPECT_EQ(test::ReadFile(data.SettingsFolder() + '/' + kept.front()), before);
                EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()), test::DefaultsObject());
                break;
            case Box::MissingKey: {
                // The missing key added and saved; the rest as it was.
                QJsonObject expected = lacking;
                expected["ShowOuter"] = full["ShowOuter"];
                EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()), expected);
                EXPECT_TRUE(kept.isEmpty());
                break;
            }
            case Box::Reset:
                // The user could not read the warning: no reset.
                EXPECT_EQ(test::ReadFile(data.SettingsFile()), before);
                break;
        }
        ASSERT_TRUE(QDir(data.SettingsFolder()).removeRecursively());
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(ProgramEnd, EveryLaterSignalEndsTheProgramAgain) {
    const int status = test::RunInChild([] {
        platform::QuitOnTerminationSignals(AppInstance());
        // A first signal, handled outside the main loop (as during the start-up).
        CountingWindow first;
        first.show();
        ::kill(::getpid(), SIGTERM);
        test::WaitUntil([&] { return first.closes > 0; });
        if (!platform::TerminationRequested()) return 10;
        // Later signals still close what is open, through the close handlers.
        for (int sig : {SIGHUP, SIGINT, SIGTERM}) {
            CountingWindow later;
            later.show();
            ::kill(::getpid(), sig);
            test::WaitUntil([&] { return later.closes > 0; });
            if (later.closes != 1) return 11;
        }
        return 0;
    });
    Expect(status);
}

TEST_F(ProgramEnd, ASignalInTheMainLoopClosesEveryWindowAndEndsTheLoop) {
    const int status = test::RunInChild([] {
        platform::QuitOnTerminationSignals(AppInstance());
        CountingWindow a;
        CountingWindow b;
        a.show();
        b.show();
        QMetaObject::invokeMethod(qApp, [] { ::kill(::getpid(), SIGTERM); }, Qt::QueuedConnection);
        if (AppInstance().exec() != 0) return 10;
        if (a.closes != 1 || b.closes != 1) return 11;
        // Messages from here on go to the error output, never to a box nobody will click.
        platform::SetMessageHook({});
        platform::ShowMessage(QStringLiteral("Could not save window positions."));
        return 0;
    });
    Expect(status);
}

}  // namespace
