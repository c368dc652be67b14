#pragma once
// The shared engine state of the UI thread and its one-time start-up: the symbol-font check,
// the glyph, name and element tables, the settings copied into the engine, the clock window
// opened with its clock running, and the natal texts. Also the hand-over points through which
// the clock's chart computations reach the tray icon and the transit notices.

#include <QString>

#include <functional>
#include <optional>

#include "engine/chart_cycle.h"
#include "engine/chart_engine.h"
#include "engine/settings.h"

namespace kelvaronde::app {

// The one engine state of the UI thread. Other threads compute on copies of it.
engine::ChartEngine& SharedEngine();

// Shown by the commands that need a natal chart ("2Wheel", "to Natal") while none exists.
inline constexpr const char* kNoNatalChartMessage =
    "First you need to Calculate your natal chart. Open the Preferences dialog to do that.";

// Shown at start-up when no symbol font at all is available (neither "HamburgSymbols" nor
// the fallback symbol font).
inline constexpr const char* kSymbolFontMissingMessage =
    "Kelvaronde could not install the font it needed because your computer is set to restrict "
    "installation of fonts. To find out how to install the font manually, go to the "
    "'Instructions' item on the 'Help' menu.";

// Shows kSymbolFontMissingMessage unless symbolFontAvailable.
void CheckSymbolFont(bool symbolFontAvailable);

// Takes the settings; copies the display, scan, aspect-list and notice switches, the body
// colours, the natal positions and cusps, "UpdateFrequency", "DoNotifications" and "INotify"
// into engine (WheelFlags 13 and 14 are cleared). Natal values that cannot be longitudes
// (outside -1 and [0, 360), or not finite) leave the engine without a natal chart.
void LoadEngineSettings(engine::ChartEngine& engine, const engine::SettingsSource& settings);

// Takes an engine and the settings; leaves the engine as the start-up does before the clock
// window opens: the Moon not void, the notice list holding only its start mark, the glyph,
// name and element tables filled and the settings copied in (LoadEngineSettings). The natal
// texts and the double-wheel switches are not touched.
void PrepareEngine(engine::ChartEngine& engine, const engine::SettingsSource& settings);

// Stored natal values are outside input. Takes the engine with natal positions and cusps
// just read from the settings; when any of them is neither -1 nor a finite longitude in
// [0, 360), drops the chart: the natal Sun becomes -1 (no natal chart) and every unusable entry
// 0, so that nothing drawn or indexed later sees it. Returns true when every value was usable.
bool DropUnusableNatalChart(engine::ChartEngine& engine);

// The birth data of the settings as the preferences window's Natal tab holds them ("NDay",
// "NMonth", "NYear", "NTimeH", "AMPM", "NTimeM", "NLongD", "NLongM", "NEW", "NLatD", "NLatM",
// "NNS", "NTZone" and "DST", the zone being "NTZone" plus one hour with "DST"); nothing when
// any of them lies outside what the window can show.
std::optional<engine::NatalBirthData> BirthDataFromSettings(const engine::SettingsSource& settings);

// The calculation settings stored with the natal chart ("NatalHouse", "NatalEphemeris",
// "NatalPFDay"); nothing when any of them is unknown (-1, as in files written before they were
// kept) or not one of its choices.
std::optional<engine::NatalChartSettings> StoredNatalChartSettings(const engine::SettingsSource& settings);

// Takes the engine with the natal chart just read from the settings. When the stored birth
// data give that chart again (within 1e-9 degrees), in the zodiac of the settings or in the
// other one, with the calculation settings stored with it, with those of the settings or with
// any other combination of house system, ephemeris and Part of Fortune rule (tried in that
// order), the chart is computed afresh from them in the zodiac of the settings: it takes its
// daily motions (its retrograde marks), birth data and own calculation settings. Otherwise the
// chart stays as stored, without motions, birth data or calculation settings. Then writes the
// natal texts. Only the natal values of engine change. The start-up and the confirmation of the
// preferences window both use it, so that the running program holds what a restart finds.
void LoadNatalChart(engine::ChartEngine& engine, const engine::SettingsSource& settings);

// Copies "NatalInner" and "ShowOuter" into engine; both count as off while there is no natal
// chart.
void LoadDoubleWheelSwitches(engine::ChartEngine& engine, const engine::SettingsSource& settings);

// The hand-over points that the clock passes to its computations of the present moment: the
// tray icon number and the transit notices. Empty until installed.
const engine::ChartCallbacks& InstalledChartCallbacks();
void InstallChartCallbacks(engine::ChartCallbacks callbacks);

// Callbacks to the application's tray item: the icon number to UpdateIcon, a notice to the
// tray's message balloon (title and text) where a notification area exists.
engine::ChartCallbacks TrayChartCallbacks();

// Runs once, from the application's start-up, after the settings are loaded: the font check,
// the tables, the settings and the natal chart (LoadNatalChart), then openClock (which opens
// the clock window and sets its clock timer running), then the double-wheel switches; installs the tray
// callbacks. Reads the application's settings store.
void EngineStartup(const std::function<void()>& openClock);

}  // namespace kelvaronde::app
