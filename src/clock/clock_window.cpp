#include "clock/clock_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

#include "app/app.h"
#include "app/engine_startup.h"
#include "app/preferences.h"
#include "app/window_place.h"
#include "clock/clock_canvas.h"
#include "clock/clock_helpers.h"
#include "clock/menus.h"
#include "clock/wheel.h"
#include "platform/darkmode.h"
#include "platform/message.h"
#include "platform/termination.h"
#include "platform/window_front.h"

namespace kelvaronde::clock {
namespace {

using app::PreferencesModule::Preferences;

// Design values of the controls: left, top, width, height.
constexpr QRect kSliderDesign(11, 8, 194, 23);
constexpr QRect kDoubleWheelDesign(11, 34, 54, 20);
constexpr QRect kSwapDesign(64, 34, 54, 20);

QPointer<wClock> g_clock;
// Set once the engine start-up has set the first clock running; a window built after that
// starts its own clock.
bool g_clockStarted = false;

bool OpenHelpPage(const QString& path) {
    const QUrl url = HelpPageUrl(app::ProgramWebHost(), path);
    if (url.isValid()) QDesktopServices::openUrl(url);
    return true;
}

}  // namespace

wClock::wClock() {
    setObjectName(QStringLiteral("wClock"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    mTimer2->start();
}

wClock::~wClock() {
    if (g_clock == this) g_clock = nullptr;
    // The menu bar is shared: it outlives this window and goes to the next one. A next window
    // built before this one's deletion has taken it already and keeps it.
    if (mMenuBar && mMenuBar->parent() == this) ReleaseMainMenuBar(mMenuBar.data());
}

void wClock::Layout() {
    mMenuBar = MainMenuBarInstance();
    setMenuBar(mMenuBar);
    mMenuBar->show();
    setWindowTitle(QStringLiteral("Kelvaronde"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(768, 770);
}

void wClock::CreateControls() { _CreateControls0(); }

void wClock::_CreateControls0() {
    mTimer1 = new QTimer(this);
    mTimer1->setObjectName(QStringLiteral("Timer1"));
    mTimer1->setSingleShot(false);
    mTimer1->setInterval(kFirstTickPeriodMs);
    connect(mTimer1, &QTimer::timeout, this, &wClock::Timer1_Action);

    mCanvas = new gClock(this);
    setCentralWidget(mCanvas);
    connect(mCanvas, &gClock::Paint, this, &wClock::gClock1_Paint, Qt::DirectConnection);

    mSlider = new QSlider(Qt::Horizontal, mCanvas);
    mSlider->setObjectName(QStringLiteral("Slider1"));
    mSlider->setGeometry(kSliderDesign);
    mSlider->setRange(kShiftMinimum, kShiftMaximum);
    mSlider->setValue(0);
    mSlider->setSingleStep(kShiftLineStep);
    mSlider->setPageStep(kShiftPageStep);
    mSlider->setTracking(true);
    mSlider->setTickPosition(QSlider::NoTicks);
    mSlider->setFocusPolicy(Qt::StrongFocus);
    connect(mSlider, &QSlider::valueChanged, this, &wClock::Slider1_ValueChanged);

    mDoubleWheel = new QPushButton(QStringLiteral("2Wheel"), mCanvas);
    mDoubleWheel->setObjectName(QStringLiteral("btnDoubleWheel"));
    mDoubleWheel->setGeometry(kDoubleWheelDesign);
    mDoubleWheel->setAutoDefault(false);
    mDoubleWheel->setDefault(false);
    mDoubleWheel->setFocusPolicy(Qt::StrongFocus);
    connect(mDoubleWheel, &QPushButton::clicked, this, &wClock::btnDoubleWheel_Action);

    mSwap = new QPushButton(QStringLiteral("Swap"), mCanvas);
    mSwap->setObjectName(QStringLiteral("btnSwap"));
    mSwap->setGeometry(kSwapDesign);
    mSwap->setAutoDefault(false);
    mSwap->setDefault(false);
    mSwap->setFocusPolicy(Qt::StrongFocus);
    connect(mSwap, &QPushButton::clicked, this, &wClock::btnSwap_Action);
    // The buttons keep to the canvas's right edge.
    connect(mCanvas, &gClock::Resized, this, &wClock::PlaceButtons);

    QWidget::setTabOrder(mCanvas, mSlider);
    QWidget::setTabOrder(mSlider, mDoubleWheel);
    QWidget::setTabOrder(mDoubleWheel, mSwap);

    mTimer2 = new QTimer(this);
    mTimer2->setObjectName(QStringLiteral("Timer2"));
    mTimer2->setSingleShot(true);
    mTimer2->setInterval(kTrayTimerPeriodMs);
    connect(mTimer2, &QTimer::timeout, this, &wClock::Timer2_Action);
}

void wClock::AddMenuHandlers() {
    using Handler = bool (wClock::*)();
    static const std::pair<const char*, Handler> kBindings[] = {
        {"FileQuit", &wClock::_FileQuit_Action},
        {"FileSettings", &wClock::_FileSettings_Action},
        {"ViewPlanets", &wClock::_ViewPlanets_Action},
        {"HelpAbout", &wClock::_HelpAbout_Action},
        {"HelpSubmitFeedback", &wClock::_HelpSubmitFeedback_Action},
        {"FileShow", &wClock::_FileShow_Action},
        {"HouseMenu", &wClock::_HouseMenu_Action},
        {"AspectstoTransits", &wClock::_AspectstoTransits_Action},
        {"HelpCheckforupdates", &wClock::_HelpCheckforupdates_Action},
        {"AspectstoNatal", &wClock::_AspectstoNatal_Action},
        {"ViewDailyTransitScan", &wClock::_ViewDailyTransitScan_Action},
        {"HelpInstructions", &wClock::_HelpInstructions_Action},
    };
    for (const auto& [name, handler] : kBindings) {
        // An item the bar does not carry is bound to nothing.
        QAction* item = mMenuBar->FindItem(QString::fromLatin1(name));
        if (item == nullptr) continue;
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    }
}

void wClock::StartClock() {
    mTimer1->setSingleShot(false);
    mTimer1->start();
    g_clockStarted = true;
}

// ---------------------------------------------------------------------------------------------
// Window events

void wClock::Event_Open() {
    // A stored place off every screen (a monitor since unplugged) is brought back on screen.
    const QSize size = app::ReadStoredSize(Preferences(), "WindowWidth", "WindowHeight");
    setGeometry(QRect(app::StoredWindowPlace("WindowTop", "WindowLeft", size), size));
    mSlider->resize(SliderWidthFor(width()), mSlider->height());
}

void wClock::paintEvent(QPaintEvent* event) {
    Event_Paint();
    QMainWindow::paintEvent(event);
}

void wClock::Event_Paint() {
    // The face follows the desktop's mode from the window's next paint on. The window paints
    // before its face, which is not opaque, in every paint of the face.
    mDark = platform::IsDarkMode();
    const WheelFrame colours = WheelFrame::ForMode(0, 0, mDark);
    FC = colours.FC;
    BC = colours.BC;
}

void wClock::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Event_Resizing();
}

void wClock::Event_Resizing() {
    if (mSlider == nullptr) return;  // a resize while the controls are being built
    mSlider->resize(SliderWidthFor(width()), mSlider->height());
}

void wClock::PlaceButtons() {
    const ButtonPlaces places =
        clock::PlaceButtons(mCanvas->width(), mSlider->y(), mDoubleWheel->width(), mSwap->width());
    if (mDoubleWheel->pos() != places.doubleWheel) mDoubleWheel->move(places.doubleWheel);
    if (mSwap->pos() != places.swap) mSwap->move(places.swap);
}

bool wClock::Event_CancelClose() { return false; }

void wClock::closeEvent(QCloseEvent* event) {
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
    // Closed windows are deleted; the next call of wClockInstance builds a new one.
    if (g_clock == this) g_clock = nullptr;
}

void wClock::Event_Close() {
    auto& store = Preferences();
    const QRect place = geometry();
    store.Set("WindowWidth", static_cast<std::int64_t>(place.width()));
    store.Set("WindowHeight", static_cast<std::int64_t>(place.height()));
    app::StoreWindowPlace("WindowTop", "WindowLeft", place.topLeft());
}

// ---------------------------------------------------------------------------------------------
// Timers, face, slider and buttons

void wClock::Timer1_Action() {
    const QDateTime now = QDateTime::currentDateTime();
    setWindowTitle(TickTitle(now));
    mShiftedTitle = false;
    mSlider->setValue(0);
    mCanvas->update();
    const int period = PeriodAfterTick(mTimer1->interval());
    if (period != mTimer1->interval()) mTimer1->setInterval(period);
}

void wClock::Timer2_Action() {
    // The tray shows the rising sign of now: a time-shifted chart's number never goes there.
    engine::ChartEngine& engine = app::SharedEngine();
    if (engine.GivenDateMode) return;
    engine::UpdateTrayIcon(engine, [this](std::int64_t n) { HandOverIcon(n); });
}

void wClock::HandOverIcon(std::int64_t n) {
    mTimer2->stop();
    const auto& installed = app::InstalledChartCallbacks();
    if (installed.updateIcon) installed.updateIcon(n);
}

engine::ChartCallbacks wClock::PresentCallbacks() {
    engine::ChartCallbacks callbacks;
    // While the clock is stopped (a daily scan runs) nothing goes to the tray.
    if (!mTimer1->isActive()) return callbacks;
    callbacks.updateIcon = [this](std::int64_t n) { HandOverIcon(n); };
    callbacks.postNotice = app::InstalledChartCallbacks().postNotice;
    return callbacks;
}

void wClock::gClock1_Paint(gClock* sender, QPainter& g) {
    const QDateTime now = QDateTime::currentDateTime();
    engine::ChartEngine& engine = app::SharedEngine();
    const engine::SettingsSource& settings = Preferences();

    // The canvas is the window's central widget: it always has the content area's size.
    const int shift = mSlider->value();
    if (shift == 0) {
        engine::ComputeChart(engine, settings, engine::ChartMoment::Present(ToTimePoint(now)),
                             PresentCallbacks());
    } else {
        const QDateTime shifted = ShiftedMoment(now, shift);
        setWindowTitle(ShiftedTitle(shifted));
        mShiftedTitle = true;
        engine::ComputeChart(engine, settings, engine::ChartMoment::At(ToLocalDateTime(shifted)));
    }

    PaintWheel(g, engine, settings, WheelFrame::ForMode(sender->width(), sender->height(), mDark));

    if (FirstRun) {
        FirstRun = false;
        // The first tick comes one full period after the first paint.
        if (mTimer1->isActive()) mTimer1->start();
    }
}

void wClock::Slider1_ValueChanged() {
    mCanvas->update();
    // Back at 0 the title shows the present time again at once.
    if (mSlider->value() == 0 && mShiftedTitle) {
        setWindowTitle(TickTitle(QDateTime::currentDateTime()));
        mShiftedTitle = false;
    }
}

void wClock::btnDoubleWheel_Action() {
    engine::ChartEngine& engine = app::SharedEngine();
    if (!engine.HasNatalChart()) {
        platform::ShowMessage(QString::fromLatin1(kNoNatalChartMessage));
    } else {
        engine.ShowOuter = !engine.ShowOuter;
    }
    mCanvas->update();
}

void wClock::btnSwap_Action() {
    engine::ChartEngine& engine = app::SharedEngine();
    if (engine.ShowOuter) engine.NatalInner = !engine.NatalInner;
    mCanvas->update();
}

// ---------------------------------------------------------------------------------------------
// Menu commands

bool wClock::_FileQuit_Action() {
    // Every window stores its position in its own close handler before the program ends.
    platform::CloseAllAndQuit();
    return true;
}

namespace {

std::array<std::function<bool()>, kWindowCommandCount>& WindowCommands() {
    static std::array<std::function<bool()>, kWindowCommandCount> commands;
    return commands;
}

bool RunWindowCommand(WindowCommand command) {
    const auto& action = WindowCommands()[static_cast<std::size_t>(command)];
    return action ? action() : true;
}

}  // namespace

void SetWindowCommand(WindowCommand command, std::function<bool()> action) {
    WindowCommands()[static_cast<std::size_t>(command)] = std::move(action);
}

bool wClock::_FileSettings_Action() { return RunWindowCommand(WindowCommand::Preferences); }
bool wClock::_ViewPlanets_Action() { return RunWindowCommand(WindowCommand::Positions); }
bool wClock::_HelpAbout_Action() { return RunWindowCommand(WindowCommand::About); }
bool wClock::_HouseMenu_Action() { return RunWindowCommand(WindowCommand::Houses); }
bool wClock::_AspectstoTransits_Action() { return RunWindowCommand(WindowCommand::TransitAspects); }
bool wClock::_ViewDailyTransitScan_Action() { return RunWindowCommand(WindowCommand::DailyScan); }

bool wClock::_HelpSubmitFeedback_Action() { return OpenHelpPage(QStringLiteral("/betafeedback.php")); }

bool wClock::_HelpInstructions_Action() { return OpenHelpPage(QStringLiteral("/instructions.html")); }

bool wClock::_FileShow_Action() {
    platform::BringToFront(wClockInstance());
    return true;
}

bool wClock::_HelpCheckforupdates_Action() {
    app::AppInstance().CheckForUpdate();
    return false;
}

bool wClock::_AspectstoNatal_Action() {
    if (!app::SharedEngine().HasNatalChart()) {
        platform::ShowMessage(QString::fromLatin1(kNoNatalChartMessage));
        return true;
    }
    return RunWindowCommand(WindowCommand::NatalAspects);
}

// ---------------------------------------------------------------------------------------------
// The one clock window

wClock* OpenClockWindow() { return g_clock.data(); }

wClock* wClockInstance() {
    if (!g_clock.isNull()) return g_clock.data();
    // The window is its own owner: it deletes itself when closed.
    auto* window = new wClock();
    g_clock = window;
    window->Event_Open();
    window->show();
    if (g_clockStarted) window->StartClock();
    return window;
}

void OpenClockAtStartup() { wClockInstance()->StartClock(); }

}  // namespace kelvaronde::clock
