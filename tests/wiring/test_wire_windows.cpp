// The program's own wiring (the function main runs) on Qt's offscreen platform: the start-up
// opens the running clock, each menu item triggered as a user triggers it opens its own window
// and no other, a daily scan holds and gives back the clock's own tick, and an update found by
// "Check for Updates…" opens the update window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

#include "app/app.h"
#include "clock/clock_canvas.h"
#include "clock/clock_window.h"
#include "clock/menus.h"
#include "clock/test_clock_fixture.h"
#include "scan/scan_window.h"
#include "scan/scripted_chart.h"
#include "support/data_folder.h"
#include "support/event_wait.h"
#include "support/loopback_http_server.h"
#include "support/settle.h"
#include "update/signature_maker.h"
#include "update/update_check_platform.h"
#include "update/update_check_start.h"
#include "update/update_info.h"
#include "update/update_window.h"
#include "wiring/wire_windows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kelvaronde::wiringtest {
namespace {

using test::Settle;
using test::WaitUntil;

// The object names of the windows that menu commands open.
const QStringList kCommandWindows = {"wInfo",   "wHInfo", "wAspects",   "wAspectsToNatal",
                                     "frmScan", "wAbout", "wUserGuide", "wPrefs"};

// The command windows now open and visible, by object name.
QStringList OpenCommandWindows() {
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && kCommandWindows.contains(w->objectName())) open << w->objectName();
    }
    return open;
}

void CloseCommandWindows() {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (kCommandWindows.contains(w->objectName())) windows.emplace_back(w);
    }
    for (const QPointer<QWidget>& w : windows) {
        if (w) w->close();
    }
    Settle();
    for (const QPointer<QWidget>& w : windows) delete w.data();  // any not deleted on close
    Settle();
}

class WireWindows : public clocktest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        wiring::WireWindows(app::AppInstance());
    }

    void TearDown() override {
        CloseCommandWindows();
        if (auto* clock = clock::OpenClockWindow()) clock->close();
        Settle();
        app::AppInstance().SetEngineStartup({});
        app::AppInstance().SetClockWindowInstance({});
        scan::SetClockAccess({});
        for (int c = 0; c < clock::kWindowCommandCount; ++c)
            clock::SetWindowCommand(static_cast<clock::WindowCommand>(c), {});
        ClockFixture::TearDown();
    }

    static QAction* Item(const char* name) { return clock::MainMenuBarInstance()->FindItem(name); }
};

TEST_F(WireWindows, StartUpOpensTheClockWithItsClockRunning) {
    app::App& app = app::AppInstance();
    app.Event_Open();
    app.OpenDefaultWindow();
    Settle();
    clock::wClock* clock = clock::OpenClockWindow();
    ASSERT_NE(clock, nullptr) << "the engine start-up opens the clock window";
    EXPECT_TRUE(clock->isVisible());
    EXPECT_TRUE(clock->Timer1()->isActive()) << "and sets its clock running";
    EXPECT_EQ(app.ClockWindow(), clock) << "the tray reaches the same, open clock window";
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
}

TEST_F(WireWindows, EachMenuItemOpensItsOwnWindowAndNoOther) {
    clock::wClockInstance();
    GiveNatalChart(app::SharedEngine());
    // No web site in this build: Help > Instructions shows the built-in guide.
    app::OverrideProgramWebHost(QString());
    const struct {
        const char* item;
        const char* caption;
        const char* window;
        bool modal;  // the command returns only once its window has closed
    } cases[] = {
        {"ViewPlanets", "Planets Positions", "wInfo", false},
        {"HouseMenu", "House Positions", "wHInfo", false},
        {"AspectstoTransits", "to Transits", "wAspects", false},
        {"AspectstoNatal", "to Natal", "wAspectsToNatal", false},
        {"ViewDailyTransitScan", "Daily Transit Scan", "frmScan", false},
        {"HelpAbout", "About", "wAbout", false},
        {"HelpInstructions", "Instructions", "wUserGuide", false},
        // Clock menu ("Show" is hidden, "Exit" closes everything).
        {"FileSettings", "Preferences", "wPrefs", true},
    };
    for (const auto& c : cases) {
        QAction* item = Item(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->text(), c.caption) << c.item;
        // A modal window is seen, and closed, from inside its own event loop.
        QStringList seenModal;
        QString modalName;
        QTimer watch;
        if (c.modal) {
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal == nullptr) return;
                watch.stop();
                modalName = modal->objectName();
                seenModal = OpenCommandWindows();
                modal->close();
            });
            watch.start(20);
        }
        item->trigger();
        Settle();
        const QStringList expected{c.window};
        const QStringList opened = c.modal ? seenModal : OpenCommandWindows();
        EXPECT_EQ(opened, expected) << c.caption << " opened: " << opened.join(",").toStdString();
        if (c.modal) {
            EXPECT_EQ(modalName, c.window) << c.caption << " opens modally";
        }
        EXPECT_NE(clock::OpenClockWindow(), nullptr) << c.caption << " keeps the clock open";
        CloseCommandWindows();
    }
    app::OverrideProgramWebHost(std::nullopt);
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
}

TEST_F(WireWindows, ToNatalWithoutANatalChartSaysSoAndOpensNothing) {
    clock::wClockInstance();
    ASSERT_FALSE(app::SharedEngine().HasNatalChart());
    Item("AspectstoNatal")->trigger();
    Settle();
    EXPECT_TRUE(OpenCommandWindows().isEmpty()) << OpenCommandWindows().join(",").toStdString();
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromLatin1(clock::kNoNatalChartMessage)});

    Item("AspectstoTransits")->trigger();
    Settle();
    EXPECT_EQ(OpenCommandWindows(), QStringList{"wAspects"}) << "the transit list needs no natal chart";
}

TEST_F(WireWindows, ADailyScanHoldsTheClocksOwnTickAndGivesItBack) {
    clock::wClock* clock = clock::wClockInstance();
    clock->StartClock();
    Item("ViewDailyTransitScan")->trigger();
    Settle();
    scan::frmScan* scanWindow = scan::frmScanInstance();  // the one the command opened
    ASSERT_NE(scanWindow, nullptr);
    scanWindow->SetChartSourceFactory([] { return std::make_unique<scantest::ScriptedChart>(); });

    scanWindow->btnOK()->click();
    ASSERT_TRUE(scanWindow->Scanning());
    EXPECT_FALSE(clock->Timer1()->isActive()) << "the clock's tick is off during a scan";
    ASSERT_TRUE(WaitUntil([scanWindow] { return !scanWindow->Scanning(); }));
    EXPECT_TRUE(clock->Timer1()->isActive()) << "the clock's tick is given back";
    EXPECT_FALSE(clock->Timer1()->isSingleShot());
}

// "Check for Updates…" that finds an update opens the update window the wiring installed, and
// tells nothing else. The check itself is pointed at a loopback server signing with a key made
// here, in a program folder that may update itself.
TEST_F(WireWindows, AnUpdateFoundByCheckForUpdatesOpensTheUpdateWindow) {
    const auto key = update::GenerateRsaKeyPair();
    ASSERT_TRUE(key.has_value());
    QJsonObject entry{{"URL", "https://h.example/k.zip"}, {"Hash", "ab"}, {"ExecutableName", "kelvaronde"}};
    QJsonObject offered{{"Version", "4.5"}, {"AppName", "Kelvaronde"}};
    offered.insert(update::Zelk::PlatformEntryName(update::Zelk::CurrentPlatform()), entry);
    const QByteArray data = QJsonDocument(QJsonArray{offered}).toJson(QJsonDocument::Compact) + '\n';
    const auto signature = update::SignPacketData(data, key->privateKeyPem);
    ASSERT_TRUE(signature.has_value());
    test::LoopbackHttpServer server;
    server.Reply(QStringLiteral("/update/v4/UpdateInformation.json"),
                 test::CannedReply::Body(update::MakeUpdatePacket(data, *signature)));

    QTemporaryDir program;
    QFile marker(program.filePath(QString::fromLatin1(update::kSelfUpdateMarker)));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    update::CheckEnvironment environment;
    environment.osIsSupported = [] { return true; };
    environment.appFolder = [&program] { return program.path(); };
    const update::CheckEnvironment previous = update::SetCheckEnvironment(environment);
    update::InstallUpdateCheck(app::AppInstance(), update::UpdateServerSettings{server.Base(), key->publicKeyHex});

    clock::wClockInstance();
    Item("HelpCheckforupdates")->trigger();
    const auto updateWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String("ZelkUpdateWindow")) return w;
        }
        return static_cast<QWidget*>(nullptr);
    };
    const bool opened = WaitUntil([&] { return updateWindow() != nullptr; });
    EXPECT_TRUE(opened) << "no update window; told: " << messages_.Texts().join("|").toStdString();
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
    EXPECT_EQ(server.RequestCount(QStringLiteral("/update/v4/UpdateInformation.json")), 1);

    if (opened) update::ZelkUpdateWindowInstance()->Cancel();
    Settle();
    WaitUntil([] { return !update::UpdateCheckRunning(); });
    app::AppInstance().SetUpdateCheck({});
    update::SetCheckEnvironment(previous);
}

// The wiring touches no file: the leftovers of ended runs in the temporary folder are the
// program's start's to remove (main), not every wiring's.
TEST_F(WireWindows, TheWiringLeavesTheTemporaryFolderAlone) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const test::TempPathAt pointed(temp.path());
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(ended, &status, 0), ended);
    const QString left = QDir::tempPath() + QStringLiteral("/kelvaronde-update-%1-aB3xYz").arg(ended);
    ASSERT_TRUE(QDir().mkpath(left + QStringLiteral("/partial")));
    wiring::WireWindows(app::AppInstance());
    EXPECT_TRUE(QFileInfo(left + QStringLiteral("/partial")).isDir());
}

}  // namespace
}  // namespace kelvaronde::wiringtest
