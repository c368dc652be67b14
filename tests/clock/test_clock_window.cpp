// The clock window built on Qt's offscreen platform: design state, opening at the stored
// place, ticks and the time shift, the two buttons, the four wheel states, the tray hand-over,
// a reopened clock, Exit and the help pages.

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "app/app.h"
#include "clock/clock_canvas.h"
#include "clock/clock_helpers.h"
#include "clock/clock_window.h"
#include "clock/menus.h"
#include "platform/darkmode.h"
#include "support/settle.h"
#include "test_clock_fixture.h"

namespace kelvaronde::clocktest {
namespace {

using clock::wClock;
using test::Settle;
using app::PreferencesModule::Preferences;

// Builds a window as wClockInstance does, without the shared instance; deleted at scope end.
struct OwnedClock {
    OwnedClock() : window(new wClock()) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->Event_Open();
    }
    ~OwnedClock() { delete window.data(); }
    wClock* operator->() const { return window.data(); }
    QPointer<wClock> window;
};

// Runs the window's paint (window first, then the face) and returns the picture.
QImage Paint(wClock* w) { return w->grab().toImage(); }

// Waits for one timeout of timer, at most limitMs; true when it came.
bool WaitForTimeout(QTimer* timer, int limitMs) {
    QEventLoop loop;
    bool fired = false;
    QObject::connect(timer, &QTimer::timeout, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

class ClockWindow : public ClockFixture {};

TEST_F(ClockWindow, BuiltInItsDesignState) {
    OwnedClock w;
    EXPECT_EQ(w->windowTitle(), "Kelvaronde");
    EXPECT_TRUE(w->FirstRun);
    EXPECT_EQ(w->FC, 0x00000000u);
    EXPECT_EQ(w->BC, 0x00FFFFF0u);
    EXPECT_EQ(w->minimumSize(), QSize(64, 64));
    EXPECT_EQ(w->maximumSize(), QSize(32000, 32000));
    EXPECT_EQ(w->menuBar(), clock::MainMenuBarInstance());

    EXPECT_FALSE(w->Timer1()->isActive()) << "the clock runs only once the start-up sets it";
    EXPECT_EQ(w->Timer1()->interval(), 100);
    EXPECT_FALSE(w->Timer1()->isSingleShot());
    EXPECT_TRUE(w->Timer2()->isActive());
    EXPECT_TRUE(w->Timer2()->isSingleShot());
    EXPECT_EQ(w->Timer2()->interval(), 500);

    QSlider* s = w->Slider1();
    EXPECT_EQ(s->parentWidget(), w->gClock1());
    EXPECT_EQ(s->minimum(), -120);
    EXPECT_EQ(s->maximum(), 120);
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(s->singleStep(), 1);
    EXPECT_EQ(s->pageStep(), 20);
    EXPECT_TRUE(s->hasTracking());
    EXPECT_EQ(s->pos(), QPoint(11, 8));

    EXPECT_EQ(w->btnDoubleWheel()->text(), "2Wheel");
    EXPECT_EQ(w->btnSwap()->text(), "Swap");
    EXPECT_EQ(w->btnDoubleWheel()->size(), QSize(54, 20));
    EXPECT_EQ(w->btnSwap()->size(), QSize(54, 20));
    EXPECT_EQ(w->btnDoubleWheel()->parentWidget(), w->gClock1());
    EXPECT_EQ(w->centralWidget(), w->gClock1());
}

TEST_F(ClockWindow, OpensAtTheStoredPlaceWithAQuarterWidthSlider) {
    Preferences().Set("WindowLeft", std::int64_t{40});
    Preferences().Set("WindowTop", std::int64_t{30});
    Preferences().Set("WindowWidth", std::int64_t{770});
    Preferences().Set("WindowHeight", std::int64_t{700});
    OwnedClock w;
    EXPECT_EQ(w->geometry(), QRect(40, 30, 770, 700));
    EXPECT_EQ(w->Slider1()->width(), 192);
    EXPECT_EQ(w->Slider1()->pos(), QPoint(11, 8));
}

TEST_F(ClockWindow, APlaceOffEveryScreenIsBroughtBackOnTheScreen) {
    Preferences().Set("WindowLeft", std::int64_t{25000});  // a monitor since unplugged
    Preferences().Set("WindowTop", 1e12);
    Preferences().Set("WindowWidth", std::int64_t{300});
    Preferences().Set("WindowHeight", std::int64_t{300});
    OwnedClock w;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
    EXPECT_EQ(w->size(), QSize(300, 300));
}

TEST_F(ClockWindow, ResizingKeepsTheSliderAQuarterAndTheButtonsAtTheRightEdge) {
    OwnedClock w;
    w->resize(1000, 700);
    Paint(w.window);
    EXPECT_EQ(w->Slider1()->width(), 250);
    EXPECT_EQ(w->Slider1()->pos(), QPoint(11, 8));
    const int canvasWidth = w->gClock1()->width();
    EXPECT_EQ(w->btnSwap()->geometry().right() + 1, canvasWidth);
    EXPECT_EQ(w->btnDoubleWheel()->x() + 54, w->btnSwap()->x());
    EXPECT_EQ(w->btnDoubleWheel()->y(), 8);
    EXPECT_EQ(w->btnSwap()->y(), 8);
}

TEST_F(ClockWindow, WindowPaintFollowsDarkMode) {
    OwnedClock w;
    {
        platform::ScopedDarkMode dark(true);
        Paint(w.window);
        EXPECT_EQ(w->FC, 0x00FFFFFFu);
        EXPECT_EQ(w->BC, 0x00000000u);
    }
    {
        platform::ScopedDarkMode light(false);
        Paint(w.window);
        EXPECT_EQ(w->FC, 0x00000000u);
        EXPECT_EQ(w->BC, 0x00FFFFFFu);
    }
}

TEST_F(ClockWindow, FirstTickLengthensThePeriodAndEndsTheShift) {
    OwnedClock w;
    w->StartClock();
    w->Slider1()->setValue(45);
    Paint(w.window);
    EXPECT_TRUE(w->windowTitle().startsWith("Kelvaronde - ")) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith('*'));

    w->Timer1_Action();
    EXPECT_EQ(w->Slider1()->value(), 0);
    EXPECT_TRUE(w->windowTitle().startsWith("Kelvaronde 4 - ")) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->windowTitle().contains('*'));
    EXPECT_EQ(w->Timer1()->interval(), 30000);
    EXPECT_TRUE(w->Timer1()->isActive());

    w->Timer1_Action();
    EXPECT_EQ(w->Timer1()->interval(), 30000);
}

TEST_F(ClockWindow, ShiftComputesTheShiftedMomentAndZeroShowsThePresentAtOnce) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();

    Paint(w.window);
    EXPECT_FALSE(e.GivenDateMode) << "slider at 0 computes the present moment";
    EXPECT_EQ(w->windowTitle(), "Kelvaronde") << "a present paint leaves the title";
    const double presentCusp = e.TransitCusps[1];

    w->Slider1()->setValue(120);
    Paint(w.window);
    EXPECT_TRUE(e.GivenDateMode);
    EXPECT_TRUE(w->windowTitle().endsWith('*'));
    // Two hours on, the Ascendant has moved on by roughly a sign or more.
    EXPECT_NE(e.TransitCusps[1], presentCusp);

    w->Slider1()->setValue(0);
    EXPECT_TRUE(w->windowTitle().startsWith("Kelvaronde 4 - ")) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->windowTitle().contains('*'));
    Paint(w.window);
    EXPECT_FALSE(e.GivenDateMode);
    EXPECT_DOUBLE_EQ(e.TransitCusps[1], presentCusp);
}

TEST_F(ClockWindow, ButtonsRefuseWithoutANatalChart) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    ASSERT_FALSE(e.HasNatalChart()) << "fresh settings hold no natal chart";

    w->btnDoubleWheel()->click();
    EXPECT_FALSE(e.ShowOuter);
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_EQ(messages_.Texts()[0], clock::kNoNatalChartMessage);

    e.ShowOuter = true;  // from stored settings, say
    w->btnDoubleWheel()->click();
    EXPECT_TRUE(e.ShowOuter) << "without a natal chart the button changes nothing either way";
    EXPECT_EQ(messages_.Texts().size(), 2);

    QAction* toNatal = clock::MainMenuBarInstance()->FindItem("AspectstoNatal");
    ASSERT_NE(toNatal, nullptr);
    EXPECT_TRUE(w->_AspectstoNatal_Action());
    EXPECT_EQ(messages_.Texts().size(), 3);
    EXPECT_EQ(messages_.Texts().back(), clock::kNoNatalChartMessage);
}

TEST_F(ClockWindow, ButtonsSwitchTheDoubleWheelAndTheInnerChart) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    GiveNatalChart(e);
    e.NatalPositions[1] = 0.0;  // the Sun at 0 degrees Aries is a natal chart

    w->btnSwap()->click();
    EXPECT_FALSE(e.NatalInner) << "Swap leaves the single wheel alone";
    w->btnDoubleWheel()->click();
    EXPECT_TRUE(e.ShowOuter);
    w->btnSwap()->click();
    EXPECT_TRUE(e.NatalInner);
    w->btnDoubleWheel()->click();
    EXPECT_FALSE(e.ShowOuter);
    EXPECT_TRUE(e.NatalInner) << "switching the double wheel off keeps the inner chart";
    w->btnDoubleWheel()->click();
    w->btnSwap()->click();
    EXPECT_TRUE(e.ShowOuter);
    EXPECT_FALSE(e.NatalInner);
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(ClockWindow, FourWheelStatesDrawFourDifferentFaces) {
    OwnedClock w;
    w->resize(640, 640);
    engine::ChartEngine& e = app::SharedEngine();
    Paint(w.window);
    // A natal first cusp a quarter turn away from the present one.
    double natalCusp = e.TransitCusps[1] + 90.0;
    if (natalCusp >= 360.0) natalCusp -= 360.0;
    GiveNatalChart(e, natalCusp);

    const struct {
        const char* name;
        bool showOuter;
        bool natalInner;
    } states[] = {{"single", false, false},
                  {"single turned by the natal chart", false, true},
                  {"double", true, false},
                  {"double with the natal chart inside", true, true}};
    std::vector<QImage> faces;
    for (const auto& s : states) {
        e.ShowOuter = s.showOuter;
        e.NatalInner = s.natalInner;
        faces.push_back(Paint(w.window));
        EXPECT_EQ(e.ShowOuter, s.showOuter) << s.name;
        EXPECT_EQ(e.NatalInner, s.natalInner) << s.name;
        EXPECT_DOUBLE_EQ(e.NatalCusps[1], natalCusp) << s.name << ": the arrays are exchanged back";
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            EXPECT_NE(faces[i], faces[j]) << states[i].name << " vs " << states[j].name;
        }
    }
}

TEST_F(ClockWindow, TrayGetsOneHandOverPerChangeWhileTheClockRuns) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();

    Paint(w.window);
    EXPECT_TRUE(icons_.empty()) << "nothing goes to the tray while the clock timer is off";
    EXPECT_TRUE(w->Timer2()->isActive());

    w->StartClock();
    Paint(w.window);
    ASSERT_EQ(icons_.size(), 1u);
    EXPECT_GE(icons_[0], 1);
    EXPECT_LE(icons_[0], 13);
    EXPECT_EQ(e.ShownIconNumber, icons_[0]);
    EXPECT_FALSE(w->Timer2()->isActive()) << "the hand-over stops the one-shot tray timer";

    Paint(w.window);
    EXPECT_EQ(icons_.size(), 1u) << "an unchanged number is not handed over again";

    e.ShownIconNumber = e.IconNumber == 1 ? 2 : 1;  // the tray shows another sign
    Paint(w.window);
    EXPECT_EQ(icons_.size(), 2u);

    w->Timer2_Action();
    EXPECT_EQ(icons_.size(), 2u) << "the tray timer hands over only a changed number";
}

TEST_F(ClockWindow, TrayTimerMakesTheFirstHandOverWhenNoChartHas) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    ASSERT_EQ(e.IconNumber, 99);
    w->Timer2_Action();
    ASSERT_EQ(icons_.size(), 1u);
    EXPECT_EQ(icons_[0], 99) << "before any chart the tray gets 99 (no picture)";
    EXPECT_FALSE(w->Timer2()->isActive());
}

TEST_F(ClockWindow, TrayTimerHandsOverNoNumberOfAShiftedChart) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    e.IconNumber = 5;  // the rising sign of a time-shifted chart, not of now
    e.GivenDateMode = true;
    w->Timer2_Action();
    EXPECT_TRUE(icons_.empty());
    e.GivenDateMode = false;
    e.IconNumber = 99;
}

TEST_F(ClockWindow, ReopenedClockStartsItsOwnTimerAndTicks) {
    clock::OpenClockAtStartup();
    QPointer<wClock> first = clock::wClockInstance();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(clock::wClockInstance(), first.data()) << "one clock window at a time";
    EXPECT_TRUE(first->Timer1()->isActive());

    first->close();
    Settle();
    EXPECT_TRUE(first.isNull()) << "a closed clock window goes away";
    EXPECT_EQ(clock::OpenClockWindow(), nullptr);
    EXPECT_EQ(clock::MainMenuBarInstance()->parent(), nullptr) << "the shared bar outlives it";

    QPointer<wClock> second = clock::wClockInstance();
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->FirstRun);
    EXPECT_EQ(second->menuBar(), clock::MainMenuBarInstance());
    EXPECT_TRUE(second->Timer1()->isActive()) << "a clock built again runs its own timer";
    EXPECT_TRUE(WaitForTimeout(second->Timer1(), 5000)) << "the reopened clock ticks";
    EXPECT_TRUE(second->windowTitle().startsWith("Kelvaronde 4 - ")) << second->windowTitle().toStdString();
    EXPECT_EQ(second->Timer1()->interval(), 30000);

    second->close();
    Settle();
}

// A clock window built while the closed one still waits for its deletion (the tray clicked
// at once) takes the shared bar; the old window going away afterwards leaves it there.
TEST_F(ClockWindow, ABarTakenOverBeforeTheOldWindowIsDeletedStaysWithTheNewWindow) {
    QPointer<wClock> first = clock::wClockInstance();
    first->close();
    QPointer<wClock> second = clock::wClockInstance();
    ASSERT_NE(second.data(), first.data());
    Settle();
    ASSERT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->menuBar(), clock::MainMenuBarInstance());
    EXPECT_EQ(clock::MainMenuBarInstance()->parent(), second.data());
    EXPECT_FALSE(clock::MainMenuBarInstance()->isHidden());
    second->close();
    Settle();
}

TEST_F(ClockWindow, ClosingStoresThePlace) {
    QPointer<wClock> w = clock::wClockInstance();
    w->setGeometry(120, 110, 700, 650);
    const QRect place = w->geometry();
    w->close();
    Settle();
    EXPECT_EQ(Preferences().Get("WindowLeft").toInt(), place.x());
    EXPECT_EQ(Preferences().Get("WindowTop").toInt(), place.y());
    EXPECT_EQ(Preferences().Get("WindowWidth").toInt(), place.width());
    EXPECT_EQ(Preferences().Get("WindowHeight").toInt(), place.height());
    EXPECT_TRUE(messages_.Texts().isEmpty());

    // The file holds them: a store loaded afresh reads them back.
    app::PreferencesModule::InitPreferences(QStringLiteral("Kelvaronde4"));
    ASSERT_TRUE(Preferences().Load());
    EXPECT_EQ(Preferences().Get("WindowLeft").toInt(), place.x());
    EXPECT_EQ(Preferences().Get("WindowWidth").toInt(), place.width());
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

TEST_F(ClockWindow, HelpPagesOpenOverHttps) {
    if (app::ProgramWebHost().isEmpty()) GTEST_SKIP() << "the build configures no web site";
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Open");
    OwnedClock w;
    EXPECT_TRUE(w->_HelpInstructions_Action());
    EXPECT_TRUE(w->_HelpSubmitFeedback_Action());
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].scheme(), "https");
    EXPECT_EQ(catcher.urls[0].path(), "/instructions.html");
    EXPECT_EQ(catcher.urls[1].scheme(), "https");
    EXPECT_EQ(catcher.urls[1].path(), "/betafeedback.php");
    EXPECT_EQ(catcher.urls[0].host(), clock::HelpPageUrl(app::ProgramWebHost(), "/").host());
    EXPECT_FALSE(catcher.urls[0].host().isEmpty());
}

TEST_F(ClockWindow, LaterWindowsCommandsAreAcceptedQuietly) {
    OwnedClock w;
    EXPECT_TRUE(w->_FileSettings_Action());
    EXPECT_TRUE(w->_ViewPlanets_Action());
    EXPECT_TRUE(w->_HelpAbout_Action());
    EXPECT_TRUE(w->_HouseMenu_Action());
    EXPECT_TRUE(w->_AspectstoTransits_Action());
    EXPECT_TRUE(w->_ViewDailyTransitScan_Action());
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(ClockWindow, CheckForUpdatesItemAsksTheApplicationsUpdateCheck) {
    OwnedClock w;
    QAction* item = clock::MainMenuBarInstance()->FindItem("HelpCheckforupdates");
    ASSERT_NE(item, nullptr);

    // Without an update check installed, the user is told so.
    item->trigger();
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_EQ(messages_.Texts()[0], app::App::kUpdateNotSetUpMessage);

    int asked = 0;
    app::AppInstance().SetUpdateCheck([&](app::App::UpdateCheckTrigger trigger, std::function<void()>) {
        EXPECT_EQ(trigger, app::App::UpdateCheckTrigger::User);
        ++asked;
    });
    item->trigger();
    EXPECT_FALSE(w->_HelpCheckforupdates_Action());
    app::AppInstance().SetUpdateCheck({});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(messages_.Texts().size(), 1);
}

// Runs last in this file: it asks the application to quit (which is a no-op without a running
// event loop) after closing every window through its close handler.
TEST_F(ClockWindow, ExitClosesEveryWindowThroughItsCloseHandler) {
    QPointer<wClock> w = clock::wClockInstance();
    w->setGeometry(90, 80, 600, 600);
    const QRect place = w->geometry();
    QAction* exitItem = clock::MainMenuBarInstance()->FindItem("FileQuit");
    ASSERT_NE(exitItem, nullptr);
    exitItem->trigger();
    Settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(Preferences().Get("WindowLeft").toInt(), place.x());
    EXPECT_EQ(Preferences().Get("WindowTop").toInt(), place.y());
}

}  // namespace
}  // namespace kelvaronde::clocktest

#include "test_clock_window.moc"
