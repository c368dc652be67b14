// The clock window built on Qt's offscreen platform: design state, opening at the stored
// place, ticks and the time shift, the two buttons, the four wheel states, the tray hand-over,
// a reopened clock, Exit and the help pages.

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QTimeZone>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "clock/clock_canvas.h"
#include "clock/clock_helpers.h"
#include "clock/clock_window.h"
#include "clock/menus.h"
#include "engine/chart_cycle.h"
#include "platform/darkmode.h"
#include "platform/now.h"
#include "platform/web_page.h"
#include "support/browser_capture.h"
#include "support/settle.h"
#include "support/text_fit_check.h"
#include "test_clock_fixture.h"

namespace kelvaronde::clocktest {
namespace {

using clock::wClock;
using test::Settle;
using app::PreferencesModule::Preferences;

// Builds a window as wClockInstance does, without the shared instance; deleted at scope end.
struct OwnedClock {
    // Event_Open runs the window's opening steps, as they run when the shared instance is built.
    OwnedClock() : window(new wClock()) {
        // Delete-on-close is turned off, so closing hides the window and only the destructor
        // deletes it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->Event_Open();
    }
    // If the window was already deleted elsewhere, the QPointer is null and deleting null does
    // nothing.
    ~OwnedClock() { delete window.data(); }
    wClock* operator->() const { return window.data(); }
    QPointer<wClock> window;
};

// Runs the window's paint (window first, then the face) and returns the picture.
QImage Paint(wClock* w) { return w->grab().toImage(); }

// Waits for one timeout of timer, at most limitMs; true when it came.
bool WaitForTimeout(QTimer* timer, int limitMs) {
    // The local loop runs until the timer fires or the limit ends it, whichever comes first; fired
    // tells the two apart.
    QEventLoop loop;
    bool fired = false;
    // The loop is the connection's context, so the connection ends with the loop and a later
    // timeout cannot reach the locals.
    QObject::connect(timer, &QTimer::timeout, &loop, [&] {
        fired = true;
        loop.quit();
    });
    // The limit's single shot is also tied to the loop, so it cannot fire after this function
    // returns.
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

// Reuses ClockFixture; the tests below read its recorded messages_, icons_ and notices_.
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
    // The tray timer is already running as a 500 ms single shot when the window is built, while
    // Timer1 still waits.
    EXPECT_TRUE(w->Timer2()->isActive());
    EXPECT_TRUE(w->Timer2()->isSingleShot());
    EXPECT_EQ(w->Timer2()->interval(), 500);

    // The slider covers two hours either way, one minute per step and twenty per page, and with
    // tracking every move counts at once.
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
    // The canvas gClock1 is the central widget, and the slider and both buttons are its children.
    EXPECT_EQ(w->centralWidget(), w->gClock1());
}

TEST_F(ClockWindow, ButtonCaptionsFitAtCommonDesktopFonts) {
    // Each size is set for its own iteration only; the scoped font restores the former font at the
    // end of it.
    for (int points : {9, 11, 14}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        test::ScopedDesktopFont font(points);
        OwnedClock w;
        Paint(w.window);  // lays the window out
        EXPECT_EQ(test::TextsThatDoNotFit(w.window), std::vector<std::string>{});
        EXPECT_EQ(test::ControlsNotClear(w->gClock1()), std::vector<std::string>{});
        // The design's size is the minimum; the buttons stay side by side at the right edge.
        EXPECT_GE(w->btnDoubleWheel()->width(), 54);
        EXPECT_GE(w->btnSwap()->width(), 54);
        // QRect::right() is left + width - 1, so right() + 1 is the first x past the widget; the
        // buttons touch with no gap.
        EXPECT_EQ(w->btnDoubleWheel()->geometry().right() + 1, w->btnSwap()->x());
        EXPECT_EQ(w->btnSwap()->geometry().right() + 1, w->gClock1()->width());
    }
}

// The slider takes a quarter of the window's width, rounded down: 770 / 4 = 192.5 gives 192.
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
    // A double of 1e12 stored where an integer position is expected is also handled.
    Preferences().Set("WindowTop", 1e12);
    Preferences().Set("WindowWidth", std::int64_t{300});
    Preferences().Set("WindowHeight", std::int64_t{300});
    OwnedClock w;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is moved inside the available area and keeps its stored 300 by 300 size.
    EXPECT_TRUE(screen.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
    EXPECT_EQ(w->size(), QSize(300, 300));
}

TEST_F(ClockWindow, AHugeStoredSizeIsHeldWithinTheScreen) {
    // Each of these once mapped a 32000 by 32000 window: gigabytes before the first paint.
    const struct {
        const char* name;
        engine::SettingValue stored;
    } cases[] = {{"32000", std::int64_t{32000}},
                 {"20000", std::int64_t{20000}},
                 {"1e308", 1e308},
                 {"\"1e308\"", std::string("1e308")},
                 {"2^64", 18446744073709551616.0}};
    // Each stored size past the screen, whether integer, double or numeric text, gives the whole
    // available area, and the slider takes a quarter of that width.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences().Set("WindowLeft", std::int64_t{40});
        Preferences().Set("WindowTop", std::int64_t{30});
        Preferences().Set("WindowWidth", c.stored);
        Preferences().Set("WindowHeight", c.stored);
        OwnedClock w;
        EXPECT_EQ(w->geometry(), screen);
        EXPECT_EQ(w->Slider1()->width(), screen.width() / 4);
    }
    // One extent too large, the other kept.
    Preferences().Set("WindowWidth", std::int64_t{300});
    Preferences().Set("WindowHeight", std::int64_t{25000});
    OwnedClock w;
    // Only the height is held: it becomes the screen's height, the top moves to the screen's top,
    // and the left and the width stay as stored.
    EXPECT_EQ(w->geometry(), QRect(40, screen.top(), 300, screen.height()));
}

TEST_F(ClockWindow, ResizingKeepsTheSliderAQuarterAndTheButtonsAtTheRightEdge) {
    OwnedClock w;
    w->resize(1000, 700);
    Paint(w.window);
    // 1000 / 4 = 250, the quarter rule again, while the slider's place stays fixed.
    EXPECT_EQ(w->Slider1()->width(), 250);
    EXPECT_EQ(w->Slider1()->pos(), QPoint(11, 8));
    const int canvasWidth = w->gClock1()->width();
    EXPECT_EQ(w->btnSwap()->geometry().right() + 1, canvasWidth);
    // The 2Wheel button sits its 54 pixels of width to the left of Swap.
    EXPECT_EQ(w->btnDoubleWheel()->x() + 54, w->btnSwap()->x());
    EXPECT_EQ(w->btnDoubleWheel()->y(), 8);
    EXPECT_EQ(w->btnSwap()->y(), 8);
}

// Each scope sets the mode only for the paint inside it and restores the former mode on leaving.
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

// The title ending in '*' marks a shifted moment; the first tick takes the slider back to 0 and
// lengthens the period from 100 ms to 30 s.
TEST_F(ClockWindow, FirstTickLengthensThePeriodAndEndsTheShift) {
    OwnedClock w;
    w->StartClock();
    w->Slider1()->setValue(45);
    Paint(w.window);
    EXPECT_TRUE(w->windowTitle().startsWith("Kelvaronde - ")) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith('*'));

    // The frozen moment is one second before midnight at UTC-3, so the title must come from that
    // frozen time and not from the system clock.
    const QDateTime now(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::OffsetFromUTC, -3 * 3600);
    platform::ScopedFrozenNow frozen(now);
    w->Timer1_Action();
    EXPECT_EQ(w->Slider1()->value(), 0);
    EXPECT_EQ(w->windowTitle(), clock::TickTitle(now));
    EXPECT_FALSE(w->windowTitle().contains('*'));
    EXPECT_EQ(w->Timer1()->interval(), 30000);
    EXPECT_TRUE(w->Timer1()->isActive());

    // Later ticks keep the 30 s period.
    w->Timer1_Action();
    EXPECT_EQ(w->Timer1()->interval(), 30000);
}

TEST_F(ClockWindow, ShiftComputesTheShiftedMomentAndZeroShowsThePresentAtOnce) {
    // The present is held still: two paints of "now" compute the same minute.
    const QDateTime now(QDate(2024, 5, 10), QTime(14, 20, 17), Qt::OffsetFromUTC, 2 * 3600);
    platform::ScopedFrozenNow frozen(now);
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();

    Paint(w.window);
    EXPECT_FALSE(e.GivenDateMode) << "slider at 0 computes the present moment";
    EXPECT_EQ(w->windowTitle(), "Kelvaronde") << "a present paint leaves the title";
    // The first cusp of the present is kept to compare with later.
    const double presentCusp = e.TransitCusps[1];

    w->Slider1()->setValue(120);
    Paint(w.window);
    EXPECT_TRUE(e.GivenDateMode);
    // 120 minutes make 7200 seconds, so the title shows now plus 7200 seconds.
    EXPECT_EQ(w->windowTitle(), clock::ShiftedTitle(now.addSecs(7200)));
    // Two hours on, the Ascendant has moved on by roughly a sign or more.
    EXPECT_NE(e.TransitCusps[1], presentCusp);

    w->Slider1()->setValue(0);
    // Setting the slider to 0 updates the title at once, before any paint.
    EXPECT_EQ(w->windowTitle(), clock::TickTitle(now)) << "back at 0 the title shows the present at once";
    Paint(w.window);
    EXPECT_FALSE(e.GivenDateMode);
    // Exact equality holds because the present is frozen.
    EXPECT_DOUBLE_EQ(e.TransitCusps[1], presentCusp);
}

// The chart of the instant, computed by the engine straight from Universal Time: it goes
// through neither the shift nor the local fields and offset that the clock hands over.
engine::ChartEngine ChartOfInstant(const QDateTime& instant) {
    // A copy of the shared engine, so the settings and switches match while the computation leaves
    // the shared engine untouched.
    engine::ChartEngine chart = app::SharedEngine();
    // The instant enters as milliseconds since the epoch, with no local time or offset at all.
    engine::ComputeChart(chart, Preferences(),
                         engine::ChartMoment::Present(std::chrono::system_clock::time_point(
                             std::chrono::milliseconds(instant.toMSecsSinceEpoch()))));
    return chart;
}

// Every body and cusp of the shared engine against the independent chart; returns the first
// that differs ("" when none does).
std::string FirstDifference(const engine::ChartEngine& got, const engine::ChartEngine& expected) {
    // Positions count as equal within 1e-6 degrees.
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (std::abs(got.TransitPositions[k] - expected.TransitPositions[k]) > 1e-6)
            return "body " + std::to_string(i) + ": " + std::to_string(got.TransitPositions[k]) + " instead of " +
                   std::to_string(expected.TransitPositions[k]);
    }
    for (int i = 1; i <= 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (std::abs(got.TransitCusps[k] - expected.TransitCusps[k]) > 1e-6)
            return "cusp " + std::to_string(i) + ": " + std::to_string(got.TransitCusps[k]) + " instead of " +
                   std::to_string(expected.TransitCusps[k]);
    }
    return {};
}

// The slider moves the chart to now plus its minutes, in zones east and west of Greenwich and
// across both daylight-saving changes; the title shows the local clock time of that instant.
TEST_F(ClockWindow, ShiftDrawsTheChartOfNowPlusTheSlidersMinutes) {
    const struct {
        const char* name;
        const char* zone;
        QDateTime (*now)(const QTimeZone&);
        int shift;
        QDate shiftedDate;  // the local clock at the shifted instant
        QTime shiftedTime;
    } cases[] = {
        {"east, +120", "Asia/Tokyo", [](const QTimeZone& z) { return QDateTime(QDate(2024, 6, 15), QTime(10, 7, 17), z); },
         120, QDate(2024, 6, 15), QTime(12, 7, 17)},
        {"east, -60", "Asia/Tokyo", [](const QTimeZone& z) { return QDateTime(QDate(2024, 6, 15), QTime(10, 7, 17), z); },
         -60, QDate(2024, 6, 15), QTime(9, 7, 17)},
        {"east, half hour zone, +120", "Asia/Kolkata",
         [](const QTimeZone& z) { return QDateTime(QDate(2024, 2, 1), QTime(23, 40), z); }, 120, QDate(2024, 2, 2),
         QTime(1, 40)},
        {"west, +120 over midnight", "America/New_York",
         [](const QTimeZone& z) { return QDateTime(QDate(2024, 1, 20), QTime(22, 30, 5), z); }, 120, QDate(2024, 1, 21),
         QTime(0, 30, 5)},
        {"west, -60 back over midnight", "America/Los_Angeles",
         [](const QTimeZone& z) { return QDateTime(QDate(2024, 7, 1), QTime(0, 20), z); }, -60, QDate(2024, 6, 30),
         QTime(23, 20)},
        {"east, +120 into summer time", "Europe/Berlin",
         [](const QTimeZone& z) { return QDateTime(QDate(2024, 3, 31), QTime(1, 30), z); }, 120, QDate(2024, 3, 31),
         QTime(4, 30)},
        {"east, -60 back into winter time", "Europe/Berlin",
         [](const QTimeZone& z) { return QDateTime(QDate(2024, 3, 31), QTime(3, 30), z); }, -60, QDate(2024, 3, 31),
         QTime(1, 30)},
        {"west, +120 out of summer time", "America/New_York",
         [](const QTimeZone& z) { return QDateTime(QDate(2024, 11, 3), QTime(0, 45), z); }, 120, QDate(2024, 11, 3),
         QTime(1, 45)},
    };
    engine::ChartEngine& e = app::SharedEngine();
    for (const auto& c : cases) {
        const QTimeZone zone(c.zone);
        // An invalid zone stops only this test, with a hint on how the zone data get installed.
        ASSERT_TRUE(zone.isValid()) << c.zone << ": tools/dev.sh installs tzdata";
        const QDateTime now = c.now(zone);
        platform::ScopedFrozenNow frozen(now);
        OwnedClock w;

        Paint(w.window);
        // An empty string means that every body and every cusp matched.
        EXPECT_EQ(FirstDifference(e, ChartOfInstant(now)), "") << c.name << ": the present chart";

        w->Slider1()->setValue(c.shift);
        Paint(w.window);
        EXPECT_TRUE(e.GivenDateMode) << c.name;
        // The shift is added to the instant, not to the wall clock: in Berlin, 01:30 plus 120
        // minutes lands at 04:30, because the hour from 02:00 is skipped.
        const QDateTime instant = now.addSecs(c.shift * 60);
        EXPECT_EQ(FirstDifference(e, ChartOfInstant(instant)), "") << c.name;
        const QDateTime shiftedLocal(c.shiftedDate, c.shiftedTime, zone);
        // Checks the case's own data, so that a wrong expected local time fails with its own
        // message.
        EXPECT_EQ(shiftedLocal.toSecsSinceEpoch() - now.toSecsSinceEpoch(), c.shift * 60)
            << c.name << ": the case's own local time is wrong";
        EXPECT_EQ(w->windowTitle(), clock::ShiftedTitle(shiftedLocal)) << c.name;
    }
}

TEST_F(ClockWindow, ButtonsRefuseWithoutANatalChart) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    ASSERT_FALSE(e.HasNatalChart()) << "fresh settings hold no natal chart";

    // Without a natal chart a click posts kNoNatalChartMessage and leaves ShowOuter as it was.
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
    // The handler returns true even though it refuses, and posts the same message once more.
    EXPECT_TRUE(w->_AspectstoNatal_Action());
    EXPECT_EQ(messages_.Texts().size(), 3);
    EXPECT_EQ(messages_.Texts().back(), clock::kNoNatalChartMessage);
}

TEST_F(ClockWindow, ButtonsSwitchTheDoubleWheelAndTheInnerChart) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    GiveNatalChart(e);
    // 0 lies inside [0, 360), so this Sun counts as a natal chart.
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
    // Swap acts only while the double wheel is on; here it turns the inner natal chart back off.
    w->btnSwap()->click();
    EXPECT_TRUE(e.ShowOuter);
    EXPECT_FALSE(e.NatalInner);
    // With a natal chart the buttons post nothing.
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
        // The natal cusps keep their value after each paint, even where the natal chart is drawn
        // inside.
        EXPECT_DOUBLE_EQ(e.NatalCusps[1], natalCusp) << s.name << ": the arrays are exchanged back";
    }
    // All six pairs of the four faces must differ.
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
    // icons_ records each number handed to the tray.
    EXPECT_TRUE(icons_.empty()) << "nothing goes to the tray while the clock timer is off";
    EXPECT_TRUE(w->Timer2()->isActive());

    w->StartClock();
    Paint(w.window);
    ASSERT_EQ(icons_.size(), 1u);
    // A handed-over number lies between 1 and 13.
    EXPECT_GE(icons_[0], 1);
    EXPECT_LE(icons_[0], 13);
    EXPECT_EQ(e.ShownIconNumber, icons_[0]);
    EXPECT_FALSE(w->Timer2()->isActive()) << "the hand-over stops the one-shot tray timer";

    Paint(w.window);
    EXPECT_EQ(icons_.size(), 1u) << "an unchanged number is not handed over again";

    // Chooses a number that differs from IconNumber, so that the next paint sees a change.
    e.ShownIconNumber = e.IconNumber == 1 ? 2 : 1;  // the tray shows another sign
    Paint(w.window);
    EXPECT_EQ(icons_.size(), 2u);

    // Nothing has changed since the last paint, so the tray timer hands nothing over.
    w->Timer2_Action();
    EXPECT_EQ(icons_.size(), 2u) << "the tray timer hands over only a changed number";
}

TEST_F(ClockWindow, ANoticeThatAppearsDuringAScanIsPostedOnceAfterIt) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    // Every aspect of every body gives a notice.
    e.NotifyAspectFlags.fill(true);
    e.TransitTransitNotifyFlags.fill(true);
    e.DoNotifications = true;
    w->StartClock();
    Paint(w.window);
    // Asserted so that the later checks have aspects to post.
    ASSERT_FALSE(e.PreviousNoticeList.empty()) << "the sky of now has at least one aspect";
    ASSERT_TRUE(notices_.empty()) << "the first computation only records";

    // As if none of them had been in force at the last tick: they all appear now.
    e.PreviousNoticeList = {"Sun nothing Moon"};
    // A daily scan stops the tick; the clock face is redrawn meanwhile.
    w->Timer1()->stop();
    Paint(w.window);
    EXPECT_TRUE(notices_.empty()) << "no notice while the tick is stopped";
    // The list is not updated while the tick is stopped.
    EXPECT_EQ(e.PreviousNoticeList, std::vector<std::string>{"Sun nothing Moon"})
        << "the lists wait for the next tick";

    w->StartClock();
    Paint(w.window);
    std::vector<std::string> posted;
    for (const auto& n : notices_) posted.push_back(n.informativeText);
    EXPECT_FALSE(posted.empty());
    // The only earlier entry matches no real aspect, so every aspect in force now is posted once,
    // in the order of the list.
    EXPECT_EQ(posted, e.PreviousNoticeList) << "each aspect that appeared during the scan, once";
    Paint(w.window);
    EXPECT_EQ(notices_.size(), posted.size()) << "and not again";
    // The shared engine keeps these flags, so they are cleared before later tests run.
    e.NotifyAspectFlags.fill(false);
    e.TransitTransitNotifyFlags.fill(false);
}

TEST_F(ClockWindow, TrayTimerMakesTheFirstHandOverWhenNoChartHas) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    // Before any chart, IconNumber holds 99.
    ASSERT_EQ(e.IconNumber, 99);
    w->Timer2_Action();
    ASSERT_EQ(icons_.size(), 1u);
    EXPECT_EQ(icons_[0], 99) << "before any chart the tray gets 99 (no picture)";
    EXPECT_FALSE(w->Timer2()->isActive());
}

TEST_F(ClockWindow, TrayTimerHandsOverNoNumberOfAShiftedChart) {
    OwnedClock w;
    engine::ChartEngine& e = app::SharedEngine();
    // The engine is shared, so both fields set here are put back at the end.
    e.IconNumber = 5;  // the rising sign of a time-shifted chart, not of now
    e.GivenDateMode = true;
    w->Timer2_Action();
    // A shifted chart's number is not handed to the tray.
    EXPECT_TRUE(icons_.empty());
    e.GivenDateMode = false;
    e.IconNumber = 99;
}

TEST_F(ClockWindow, ReopenedClockStartsItsOwnTimerAndTicks) {
    // Builds the shared window and starts its timer as start-up does.
    clock::OpenClockAtStartup();
    QPointer<wClock> first = clock::wClockInstance();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(clock::wClockInstance(), first.data()) << "one clock window at a time";
    EXPECT_TRUE(first->Timer1()->isActive());

    first->close();
    Settle();
    EXPECT_TRUE(first.isNull()) << "a closed clock window goes away";
    // OpenClockWindow returns only an open window and does not build one.
    EXPECT_EQ(clock::OpenClockWindow(), nullptr);
    EXPECT_EQ(clock::MainMenuBarInstance()->parent(), nullptr) << "the shared bar outlives it";

    // wClockInstance builds a new window when none is open.
    QPointer<wClock> second = clock::wClockInstance();
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->FirstRun);
    EXPECT_EQ(second->menuBar(), clock::MainMenuBarInstance());
    EXPECT_TRUE(second->Timer1()->isActive()) << "a clock built again runs its own timer";
    // The wait allows up to 20 seconds for the first tick of the 100 ms timer.
    EXPECT_TRUE(WaitForTimeout(second->Timer1(), 20000)) << "the reopened clock ticks";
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
    // The second window is built before Settle delivers the first one's deletion.
    QPointer<wClock> second = clock::wClockInstance();
    ASSERT_NE(second.data(), first.data());
    Settle();
    ASSERT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->menuBar(), clock::MainMenuBarInstance());
    // After the first window is deleted, the bar still belongs to the second.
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
    // Closing stores the place without telling the user anything.
    EXPECT_TRUE(messages_.Texts().isEmpty());

    // The file holds them: a store loaded afresh reads them back.
    app::PreferencesModule::InitPreferences(QStringLiteral("Kelvaronde4"));
    // Load reports success, and the values come from the file, not from memory.
    ASSERT_TRUE(Preferences().Load());
    EXPECT_EQ(Preferences().Get("WindowLeft").toInt(), place.x());
    EXPECT_EQ(Preferences().Get("WindowWidth").toInt(), place.width());
}

// Help > "Instructions" and "Submit Feedback" with and without the build's web site, and with
// a browser that cannot be started.
TEST_F(ClockWindow, HelpCommandsWithAndWithoutAWebSite) {
    struct Case {
        const char* name;
        const char* webHost;
        bool browserWorks;
        QStringList pages;     // handed to the browser
        bool guideOpened;      // the built-in user guide
        QStringList messages;  // told to the user
    };
    const QString noFeedback = QString::fromLatin1(clock::kNoFeedbackAddressMessage);
    const QUrl instructions(QStringLiteral("https://help.example.org/instructions.html"));
    const QUrl feedback(QStringLiteral("https://help.example.org/betafeedback.php"));
    const Case cases[] = {
        {"no web site", "", true, {}, true, {noFeedback}},
        {"a web site", "https://help.example.org", true,
         {instructions.toString(), feedback.toString()}, false, {}},
        {"a bare host is reached over https", "help.example.org", true,
         {instructions.toString(), feedback.toString()}, false, {}},
        {"a web site and no browser", "https://help.example.org", false,
         {instructions.toString(), feedback.toString()}, false,
         {platform::NoBrowserMessage(instructions), platform::NoBrowserMessage(feedback)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty host means no web site: Instructions opens the built-in guide and Submit
        // Feedback posts noFeedback.
        app::OverrideProgramWebHost(QString::fromLatin1(c.webHost));
        bool guideOpened = false;
        // The guide command is replaced by a recorder that reports success.
        clock::SetWindowCommand(clock::WindowCommand::UserGuide, [&] {
            guideOpened = true;
            return true;
        });
        // Records each page handed to the browser; with false, starting the browser fails.
        test::BrowserCapture browser(c.browserWorks);
        messages_.Clear();
        {
            OwnedClock w;
            EXPECT_TRUE(w->_HelpInstructions_Action());
            EXPECT_TRUE(w->_HelpSubmitFeedback_Action());
        }
        QStringList pages;
        for (const QUrl& url : browser.Urls()) pages << url.toString();
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(guideOpened, c.guideOpened);
        EXPECT_EQ(messages_.Texts(), c.messages);
        // When the browser cannot start, each message shows the page's address.
        for (const QString& m : messages_.Texts()) {
            if (c.browserWorks) continue;
            EXPECT_TRUE(m.contains(QStringLiteral("https://help.example.org/"))) << "the address is shown";
        }
    }
    // Both overrides are cleared so that later tests see the build's own settings.
    clock::SetWindowCommand(clock::WindowCommand::UserGuide, nullptr);
    app::OverrideProgramWebHost(std::nullopt);
}

// These commands return true and post no message.
TEST_F(ClockWindow, OtherWindowsCommandsAreAcceptedQuietly) {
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
    // The second argument is a continuation that this check does not call.
    app::AppInstance().SetUpdateCheck([&](app::App::UpdateCheckTrigger trigger, std::function<void()>) {
        EXPECT_EQ(trigger, app::App::UpdateCheckTrigger::User);
        ++asked;
    });
    item->trigger();
    // The direct call asks the check once more and returns false.
    EXPECT_FALSE(w->_HelpCheckforupdates_Action());
    app::AppInstance().SetUpdateCheck({});
    EXPECT_EQ(asked, 2);
    // Once a check is installed no further message appears, only the first one.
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
    // Triggering Exit closes each window through its close handler; Settle then delivers the
    // deletion.
    exitItem->trigger();
    Settle();
    EXPECT_TRUE(w.isNull());
    // The close handler stored the place, as a plain close does.
    EXPECT_EQ(Preferences().Get("WindowLeft").toInt(), place.x());
    EXPECT_EQ(Preferences().Get("WindowTop").toInt(), place.y());
}

}  // namespace
}  // namespace kelvaronde::clocktest

