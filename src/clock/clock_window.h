#pragma once
// The main clock window: the clock face, the time-shift slider, the double-wheel and swap
// buttons, the clock timer (Timer1) and the one-shot tray-icon timer (Timer2), and the shared
// menu bar whose commands it handles. There is one at a time, reached through wClockInstance.

#include <QMainWindow>
#include <QPointer>

#include <functional>

#include "app/engine_startup.h"
#include "engine/chart_cycle.h"
#include "engine/settings.h"

class QPainter;
class QPushButton;
class QSlider;
class QTimer;

namespace kelvaronde::clock {

class gClock;
class MainMenuBar;

// Menu commands whose windows live outside the clock; the program wires them at start-up.
// UserGuide is what Help > "Instructions" opens when the build names no web site.
enum class WindowCommand {
    Preferences, Positions, Houses, TransitAspects, NatalAspects, DailyScan, About, UserGuide
};
inline constexpr int kWindowCommandCount = 8;

// Help > "Submit Feedback" in a build that names no web site.
inline constexpr const char* kNoFeedbackAddressMessage =
    "This build of Kelvaronde has no feedback address.";

// Sets what a command does; an empty function leaves the command accepted and doing nothing.
void SetWindowCommand(WindowCommand command, std::function<bool()> action);

class wClock final : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window in its design state: menu bar, design values, controls, menu
    // handlers. Timer1 is off (100 ms); Timer2 starts its single 500 ms count.
    wClock();
    ~wClock() override;

    // Control accessors.
    QTimer* Timer1() const { return mTimer1; }
    gClock* gClock1() const { return mCanvas; }
    QSlider* Slider1() const { return mSlider; }
    QPushButton* btnDoubleWheel() const { return mDoubleWheel; }
    QPushButton* btnSwap() const { return mSwap; }
    QTimer* Timer2() const { return mTimer2; }

    // Face colours (0xTTRRGGBB), set from the dark-mode state at each paint of the window.
    engine::Color FC = 0x00000000;
    engine::Color BC = 0x00FFFFF0;
    // True until the first paint of the face.
    bool FirstRun = true;

    // Sets the clock timer repeating from its present period.
    void StartClock();

    // Window events.
    void Event_Open();
    void Event_Paint();
    void Event_Resizing();
    bool Event_CancelClose();
    void Event_Close();

    // Control events.
    void Timer1_Action();
    void gClock1_Paint(gClock* sender, QPainter& g);
    void Slider1_ValueChanged();
    void btnDoubleWheel_Action();
    void btnSwap_Action();
    void Timer2_Action();

    // Menu commands; each returns true when it has handled the command.
    bool _FileQuit_Action();
    bool _FileSettings_Action();
    bool _ViewPlanets_Action();
    bool _HelpAbout_Action();
    bool _HelpSubmitFeedback_Action();
    bool _FileShow_Action();
    bool _HouseMenu_Action();
    bool _AspectstoTransits_Action();
    bool _HelpCheckforupdates_Action();
    bool _AspectstoNatal_Action();
    bool _ViewDailyTransitScan_Action();
    // With the build's web site: its page opened in the browser (the user is told when no
    // browser could be opened). Without one: the built-in user guide, and a one-line message
    // that there is no feedback address.
    bool _HelpInstructions_Action();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void AddMenuHandlers();
    // Puts the two buttons at the canvas's right edge; runs whenever the canvas is resized.
    void PlaceButtons();
    // The callbacks for a computation of the present moment: the tray icon (which also stops
    // Timer2) and the notices, as installed at start-up; none while the clock timer is off.
    engine::ChartCallbacks PresentCallbacks();
    void HandOverIcon(std::int64_t n);

    QTimer* mTimer1 = nullptr;
    gClock* mCanvas = nullptr;
    QSlider* mSlider = nullptr;
    QPushButton* mDoubleWheel = nullptr;
    QPushButton* mSwap = nullptr;
    QTimer* mTimer2 = nullptr;
    QPointer<MainMenuBar> mMenuBar;
    bool mShiftedTitle = false;
    // The dark-mode state of the window's last paint, which the face is drawn in.
    bool mDark = false;
};

// The open clock window, or a new one (built, opened at its stored place and shown) when none
// is open. Once the engine start-up has started the clock, a window built anew starts its own
// clock timer.
wClock* wClockInstance();

// The open clock window, or null; builds nothing.
wClock* OpenClockWindow();

// The engine start-up's step: opens the clock window and sets its clock timer running.
void OpenClockAtStartup();

using app::kNoNatalChartMessage;

}  // namespace kelvaronde::clock
