#pragma once
// The preferences window: a modal dialog whose six tab pages hold the controls through which
// the user changes the settings. It is built from the design rows (design_rows.h) by one
// builder; each control is reached by name and index through the registry, and each event a
// control raises reaches the window's handler named after the control and the event.
//
// There is at most one window, reached through wPrefsInstance(); the clock's "Preferences"
// command shows it modally as a child of the clock window.

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "engine/chart_engine.h"
#include "prefs/control_registry.h"
#include "prefs/prefs_nonvisual.h"
#include "prefs/settings_bindings.h"
#include "prefs/window_builder.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabBar;
class QTableWidget;

namespace kelvaronde::prefs {

class ColorSwatch;

// What the window needs of the clock, installed by the program's wiring: the clock window
// (the dialog's parent; null when none is open) and a repaint of its face.
struct ClockHooks {
    std::function<QWidget*()> window;
    std::function<void()> repaint;
};
void SetClockHooks(ClockHooks hooks);

// The modal colour dialog: (parent, prompt, start colour) -> the chosen colour, or nothing when
// the user cancels. Tests install their own; an empty function restores the platform's dialog.
using ColorChooser = std::function<std::optional<QColor>(QWidget* parent, const QString& prompt, const QColor& start)>;
ColorChooser SetColorChooser(ColorChooser chooser);

// Every handler of the window: its name (control name, underscore, event) for the binding.
std::span<const std::string_view> HandlerNames();

// The arguments of one event as the binding hands them to a handler.
struct EventArgs {
    QObject* sender = nullptr;
    int x = 0;
    int y = 0;
    QString key{};
    const SocketReply* reply = nullptr;
    int code = 0;
    qint64 received = 0;
    qint64 total = 0;
    QByteArray data{};
    QColor color{};
};

class wPrefs final : public QDialog {
    Q_OBJECT
public:
    explicit wPrefs(QWidget* parent = nullptr);
    ~wPrefs() override;

    // Properties of the birth-place look-up.
    QString Lat;
    QString Lon;
    bool Ready = true;

    // The control of that name and index (null when there is none).
    QObject* Control(std::string_view name, int index = -1) const { return mRegistry.Find(name, index); }
    template <typename T>
    T* Get(std::string_view name, int index = -1) const {
        return mRegistry.template Get<T>(name, index);
    }
    const ControlRegistry& Registry() const { return mRegistry; }
    const WindowBuilder& Builder() const { return *mBuilder; }
    QTabBar* TabPanel1() const;

    // Runs the handler named name with args; false when the window has no such handler. The
    // MouseDown and KeyDown handlers' result goes to *result when given.
    bool Dispatch(std::string_view name, const EventArgs& args, bool* result = nullptr);

    // Window events.
    void Event_Open();
    void Event_Close();

    // Fills lstNatalPos from the engine's body glyphs and natal texts: 15 rows, the first 12
    // with their house number and cusp text.
    void DrawNatalList();

    // Control events (the control that raised the event comes first).
    void btnOK_Action(QPushButton* sender);
    void popLatD_Open(QComboBox* sender);
    void popLatM_Open(QComboBox* sender);
    void popLongD_Open(QComboBox* sender);
    void popLongM_Open(QComboBox* sender);
    void BevelButton1_Action(QPushButton* sender);
    void popZod_Change(QComboBox* sender);
    bool rcSignColor_MouseDown(ColorSwatch* sender, int x, int y);
    bool rcVocColor_KeyDown(ColorSwatch* sender, const QString& key);
    bool rcVocColor_MouseDown(ColorSwatch* sender, int x, int y);
    bool rcPlanetColor_KeyDown(ColorSwatch* sender, const QString& key);
    bool rcPlanetColor_MouseDown(ColorSwatch* sender, int x, int y);
    bool rcPlanetCustumColor_KeyDown(ColorSwatch* sender, const QString& key);
    bool rcPlanetCustumColor_MouseDown(ColorSwatch* sender, int x, int y);
    bool rcNumberColor_KeyDown(ColorSwatch* sender, const QString& key);
    bool rcNumberColor_MouseDown(ColorSwatch* sender, int x, int y);
    bool rcRetroColor_KeyDown(ColorSwatch* sender, const QString& key);
    bool rcRetroColor_MouseDown(ColorSwatch* sender, int x, int y);
    void sldPlanetsize_ValueChanged(QSlider* sender);
    bool rcAspColor_MouseDown(ColorSwatch* sender, int x, int y);
    void popNDay_Open(QComboBox* sender);
    void popNLatD_Open(QComboBox* sender);
    void popNLatM_Open(QComboBox* sender);
    void popNLongD_Open(QComboBox* sender);
    void popNLongM_Open(QComboBox* sender);
    void popNTimeH_Open(QComboBox* sender);
    void popNTimeM_Open(QComboBox* sender);
    void popNYear_Open(QComboBox* sender);
    void btnNGet_Action(QPushButton* sender);
    void btnGetData_Action(QPushButton* sender);
    void popNTZone_Open(QComboBox* sender);
    bool rcNPlanetColor_KeyDown(ColorSwatch* sender, const QString& key);
    bool rcNPlanetColor_MouseDown(ColorSwatch* sender, int x, int y);
    bool rcNNumberColor_KeyDown(ColorSwatch* sender, const QString& key);
    bool rcNNumberColor_MouseDown(ColorSwatch* sender, int x, int y);
    bool cbShowOuter_MouseDown(QCheckBox* sender, int x, int y);
    void DataSocket_PageReceived(LookupSocket* sender, const SocketReply& reply);
    void DataSocket_Error(LookupSocket* sender, int code);
    void DataSocket_DownloadComplete(LookupSocket* sender, const SocketReply& reply);
    void DataSocket_ReceiveProgress(LookupSocket* sender, qint64 received, qint64 total, const QByteArray& data);
    void btnCancel_Action(QPushButton* sender);
    void DataSocket1_PageReceived(LookupSocket* sender, const SocketReply& reply);
    void DataSocket1_Error(LookupSocket* sender, int code);
    void DataSocket1_DownloadComplete(LookupSocket* sender, const SocketReply& reply);
    void DataSocket1_ReceiveProgress(LookupSocket* sender, qint64 received, qint64 total, const QByteArray& data);
    void HTTPSSocket1_ReceiveProgress(LookupSocket* sender, qint64 received, qint64 total, const QByteArray& data);
    void HTTPSSocket1_PageReceived(LookupSocket* sender, const SocketReply& reply);
    void HTTPSSocket1_Error(LookupSocket* sender, int code);
    void HTTPSSocket1_DownloadComplete(LookupSocket* sender, const SocketReply& reply);
    void popNYear1_Open(QComboBox* sender);
    void popNDay1_Open(QComboBox* sender);
    void ColorPicker1_ColorSelected(ColorPickerPanel* sender, const QColor& color);
    void popMaxHours_Open(QComboBox* sender);
    void btnCheckNow_Action(QPushButton* sender);

public slots:
    // The close box: closes without confirming.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    // Hands one event kind of a built control to its handler.
    void Bind(QObject* control, const ControlRow& row, ControlEvent event);
    // The controls' own Open events, in creation order, then the design selections that lie
    // beyond the design rows.
    void OpenControls();
    // Opens the colour dialog for a swatch; sets its colour when the user confirms.
    void ChooseColor(ColorSwatch* swatch);
    // Reports a look-up socket's failure.
    void ShowSocketError(int code);
    // Appends the rows of the pop-up's Open fill.
    void FillRows(QComboBox* sender);
    void RepaintClock();
    // Loads the settings of the opening's steps [firstStep, lastStep] into their controls.
    void LoadSettings(int firstStep, int lastStep);
    // Writes every setting the window holds from its control (or the engine's natal chart),
    // then has the engine read them as the start-up does (app::LoadEngineSettings and
    // app::LoadNatalChart): the natal chart keeps birth data and calculation settings of its
    // own exactly when the written birth data give it, and its values are written again.
    void StoreSettings();
    // What the confirmation writes for binding b: its control's value, or the engine's natal
    // chart value; nothing when the control is missing or has no value to give.
    std::optional<engine::SettingValue> StoredValue(const SettingBinding& b) const;
    // The calculation settings a natal chart computed now takes: the house system, ephemeris
    // and Part of Fortune rule that the window shows (confirmed or not).
    engine::NatalChartSettings ShownNatalChartSettings() const;
    // Takes the engine's natal chart back to what it was when the window opened, in the
    // zodiac of the settings.
    void RestoreNatalChart();
    // Computes the engine's natal chart afresh in the zodiac of the settings; tells the user
    // when it cannot (its birth data are unknown).
    void NatalChartFollowsZodiac();
    // Refuses "Show outer wheel" (or "Clock on outer wheel, natal on inner", box) while no
    // natal chart exists: tells the user and unticks it. Returns true when it refused.
    bool RefuseOuterWheel(std::string_view box = "cbShowOuter");

    // The engine when the window opened: Cancel and the close box restore its natal chart,
    // in the zodiac the settings had then.
    engine::ChartEngine mNatalAtOpen;
    double mZodiacAtOpen = 0;
    // The user has been told that the natal chart cannot follow the zodiac (once a window).
    bool mToldNatalKeepsZodiac = false;
    // The swatch whose key opened the colour picker; the picker's choice goes to it.
    QPointer<ColorSwatch> mPickerTarget;

    ControlRegistry mRegistry;
    std::unique_ptr<WindowBuilder> mBuilder;
};

// The open preferences window, or a new one built (design, controls, the controls' Open
// events, Event_Open) as a child of the clock window. Showing it is the caller's business.
wPrefs* wPrefsInstance();
// The open preferences window, or null; builds nothing.
wPrefs* OpenPrefsWindow();

// The clock's "Preferences" command: the window shown modally; returns when it has closed.
bool ShowPreferencesWindow();

// The start colour of the colour dialog and picker: cyan 0.35, magenta 0.9, yellow 0.6.
QColor ColorDialogStart();
inline constexpr const char* kColorPrompt = "Select a Color";
inline constexpr const char* kSavePreferencesFailedMessage = "Could not save preferences.";
inline constexpr const char* kNatalChartKeepsZodiacMessage =
    "The natal chart cannot follow the new zodiac, since the birth data it was computed from "
    "are not known: press \"Get your data\" on the Natal tab to compute it again.";
inline constexpr const char* kNeedNatalChartMessage =
    "First you need to Calculate your natal chart. Click the Natal tab to do that.";

}  // namespace kelvaronde::prefs
