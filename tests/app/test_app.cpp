// The application object: version data and the start-up.

#include "app/app.h"
#include "app/preferences.h"
#include "app/settings_file_fixture.h"
#include "app/tray.h"
#include "support/data_folder.h"
#include "support/fake_keys.h"
#include "support/message_capture.h"

#include <gtest/gtest.h>

#include <QDir>

#include <vector>

namespace {

using namespace kelvaronde;
using app::App;
using app::AppInstance;
using app::PreferencesModule::Preferences;
using engine::SettingValue;
using platform::Key;

// The reset message as a QString, compared with each message text the capture records.
const QString kResetText = QString::fromLatin1(App::kResetMessage);

TEST(Application, CarriesItsVersionData) {
    const App& a = AppInstance();
    EXPECT_EQ(a.MajorVersion(), 4);
    EXPECT_EQ(a.MinorVersion(), 4);
    EXPECT_EQ(a.BugVersion(), 17);
    EXPECT_EQ(a.NonReleaseVersion(), 235);
    // Stage code 2 is Beta in ReleaseStage, so with major 4, minor 4, revision 17 and build 235
    // the version text comes out as "4.4.17b235".
    EXPECT_EQ(static_cast<int>(a.StageCode()), 2);
    // The Qt application version holds only the three numeric places, without the stage letter or
    // the build.
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("4.4.17"));
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(data.IsValid()); }
    // Clears the start-up hook, whose lambdas capture test locals by reference, so no later test
    // runs one left over from this test.
    void TearDown() override { AppInstance().SetEngineStartup({}); }

    // The settings file of an earlier run, holding a natal chart and a member this version
    // does not know.
    QJsonObject WriteEarlierSettings() {
        // Starts from every default, so only the natal chart members and the unknown member differ
        // from a first start.
        QJsonObject earlier = test::DefaultsObject();
        earlier["SunPos"] = 120.5;
        earlier["House1"] = 12.75;
        earlier["NPlace"] = QStringLiteral("Oslo");
        earlier["ShowOuter"] = true;
        earlier["FutureSetting"] = QStringLiteral("kept");
        // The settings folder must exist before the file can be written into it.
        EXPECT_TRUE(QDir().mkpath(data.SettingsFolder()));
        EXPECT_TRUE(test::WriteSettingsObject(data.SettingsFile(), earlier));
        return earlier;
    }

    test::TempDataFolder data;
    test::MessageCapture messages;
};

TEST_F(Startup, FirstStartWritesEveryDefaultWithoutAMessage) {
    test::FakeKeys keys{};
    AppInstance().Event_Open();

    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()), test::DefaultsObject());
    EXPECT_EQ(AppInstance().PrefFolder(), data.SettingsFolder());
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    // The keyboard is asked exactly once during start-up, for the reset key.
    EXPECT_EQ(keys.Queries(), 1);

    const app::AppTrayItem* tray = AppInstance().Tray();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->toolTip(), QStringLiteral("Kelvaronde"));
    EXPECT_TRUE(tray->icon().isNull());
}

TEST_F(Startup, AnEarlierSettingsFileIsTakenAsItIs) {
    WriteEarlierSettings();
    // Compared as bytes, so the file must stay untouched, not just hold equal JSON.
    const QByteArray before = test::ReadFile(data.SettingsFile());
    test::FakeKeys keys{};
    AppInstance().Event_Open();

    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Preferences().Get("SunPos"), SettingValue(120.5));
    EXPECT_EQ(test::ReadFile(data.SettingsFile()), before);
}

TEST_F(Startup, HoldingRAtTheFirstStartShowsTheResetMessageOnce) {
    test::FakeKeys keys{Key::R};
    // R is held at the first start, with no settings file, and the result is still plain defaults.
    AppInstance().Event_Open();

    EXPECT_EQ(messages.Texts(), QStringList{kResetText});
    EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()), test::DefaultsObject());
}

TEST_F(Startup, HoldingRResetsEverySettingAndKeepsUnknownMembers) {
    WriteEarlierSettings();
    std::vector<SettingValue> seenByEngine;
    // The hook runs inside Event_Open; checking the message count there proves the reset message
    // comes before the engine starts.
    AppInstance().SetEngineStartup([&] {
        seenByEngine.push_back(Preferences().Get("SunPos"));
        EXPECT_EQ(messages.Texts().size(), 1) << "the engine starts after the reset message";
    });
    test::FakeKeys keys{Key::R};
    AppInstance().Event_Open();

    EXPECT_EQ(messages.Texts(), QStringList{kResetText});
    QJsonObject expected = test::DefaultsObject();
    expected["FutureSetting"] = QStringLiteral("kept");
    EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()), expected);
    // No natal chart any more, and the engine started from the defaults.
    EXPECT_EQ(Preferences().Get("SunPos"), SettingValue(-1));
    EXPECT_EQ(seenByEngine, std::vector<SettingValue>{SettingValue(-1)});
}

TEST_F(Startup, TheEngineStartsOnceOnTheLoadedSettings) {
    WriteEarlierSettings();
    std::vector<SettingValue> seenByEngine;
    AppInstance().SetEngineStartup([&] { seenByEngine.push_back(Preferences().Get("SunPos")); });
    test::FakeKeys keys{};
    AppInstance().Event_Open();
    // Exactly one call, which sees the loaded 120.5 rather than the default -1.
    EXPECT_EQ(seenByEngine, std::vector<SettingValue>{SettingValue(120.5)});
}

}  // namespace
