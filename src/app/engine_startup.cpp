#include "app/engine_startup.h"

#include <QSystemTrayIcon>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/default_settings.h"
#include "app/list_rows.h"
#include "app/preferences.h"
#include "app/tray.h"
#include "engine/chart_cycle.h"
#include "engine/elements.h"
#include "engine/notices.h"
#include "engine/tables.h"
#include "engine/texts.h"
#include "platform/glyphs.h"
#include "platform/message.h"
#include "platform/termination.h"

namespace kelvaronde::app {
namespace {

using engine::SettingsSource;

engine::ChartCallbacks& CallbackSlot() {
    static engine::ChartCallbacks callbacks;
    return callbacks;
}

// A switch is on exactly when its value reads as the integer 1 (true reads as 1).
bool Switch(const SettingsSource& s, std::string_view key) { return s.Get(key).toInt() == 1; }

// Natal values that can be drawn: -1 (none) or a finite longitude in [0, 360).
bool UsableNatalValue(double v) { return v == -1.0 || (v >= 0.0 && v < 360.0); }

// A whole number stored under key when it lies in [low, high].
std::optional<int> WholeIn(const SettingsSource& s, std::string_view key, int low, int high) {
    const engine::SettingValue v = s.Get(key);
    if (v.kind() != engine::SettingValue::Kind::Int && v.kind() != engine::SettingValue::Kind::Double) {
        return std::nullopt;
    }
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < low || d > high) return std::nullopt;
    return static_cast<int>(d);
}

// The highest choice of each natal calculation setting (engine::kNatalChartSettingKeys): the
// house systems Koch to none, geocentric or heliocentric, and the two Part of Fortune rules.
constexpr engine::NatalChartSettings kHighestNatalChoice = {engine::kNoHouses, 1, 1};

bool AmongTheChoices(const engine::NatalChartSettings& own) {
    for (std::size_t k = 0; k < own.size(); ++k) {
        if (own[k] < 0 || own[k] > kHighestNatalChoice[k]) return false;
    }
    return true;
}

// The natal chart of birth computed afresh in the zodiac of the settings, when birth gives the
// natal chart of e in that zodiac or in the other one with some calculation settings: those
// stored with the chart first, then those of the settings, then every other combination of the
// choices; nothing when none gives it.
std::optional<engine::ChartEngine> ChartFromItsBirthData(const engine::ChartEngine& e, const SettingsSource& s,
                                                         const engine::NatalBirthData& birth) {
    std::vector<engine::NatalChartSettings> candidates;
    const auto consider = [&](const engine::NatalChartSettings& own) {
        if (AmongTheChoices(own) && std::find(candidates.begin(), candidates.end(), own) == candidates.end()) {
            candidates.push_back(own);
        }
    };
    if (const auto stored = StoredNatalChartSettings(s)) consider(*stored);
    consider(engine::NatalChartSettingsOf(s));
    for (std::int64_t house = 0; house <= kHighestNatalChoice[0]; ++house) {
        for (std::int64_t ephemeris = 0; ephemeris <= kHighestNatalChoice[1]; ++ephemeris) {
            for (std::int64_t fortune = 0; fortune <= kHighestNatalChoice[2]; ++fortune) consider({house, ephemeris, fortune});
        }
    }
    // A chart stored in the other zodiac (an earlier version's file, or one saved between a
    // change of zodiac and the next confirmation) follows the zodiac.
    engine::OverlaidSettings otherZodiac(s);
    otherZodiac.Set("Zodiac", std::int64_t{s.Get("Zodiac").toDouble() != 0 ? 0 : 1});
    for (const engine::NatalChartSettings& own : candidates) {
        engine::ChartEngine chart = engine::NatalChartOf(e, s, birth, own);
        if (engine::SameNatalChart(chart, e)) return chart;
        if (engine::SameNatalChart(engine::NatalChartOf(e, otherZodiac, birth, own), e)) return chart;
    }
    return std::nullopt;
}

}  // namespace

std::optional<engine::NatalChartSettings> StoredNatalChartSettings(const SettingsSource& s) {
    engine::NatalChartSettings own{};
    for (std::size_t k = 0; k < own.size(); ++k) {
        const auto v = WholeIn(s, kNatalChartSettingStoreKeys[k], 0, static_cast<int>(kHighestNatalChoice[k]));
        if (!v) return std::nullopt;
        own[k] = *v;
    }
    return own;
}

bool DropUnusableNatalChart(engine::ChartEngine& e) {
    bool usable = true;
    for (int i = 1; i <= engine::kBodyCount; ++i) usable = usable && UsableNatalValue(e.NatalPositions[i]);
    for (int i = 1; i <= 12; ++i) usable = usable && UsableNatalValue(e.NatalCusps[i]);
    if (usable) return true;
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        if (!UsableNatalValue(e.NatalPositions[i])) e.NatalPositions[i] = 0.0;
    }
    for (int i = 1; i <= 12; ++i) {
        if (!UsableNatalValue(e.NatalCusps[i])) e.NatalCusps[i] = 0.0;
    }
    e.NatalPositions[engine::kSun] = -1.0;
    return false;
}

engine::ChartEngine& SharedEngine() {
    static engine::ChartEngine engine;
    return engine;
}

void CheckSymbolFont(bool symbolFontAvailable) {
    if (!symbolFontAvailable) platform::ShowMessage(QString::fromLatin1(kSymbolFontMissingMessage));
}

void LoadEngineSettings(engine::ChartEngine& e, const SettingsSource& s) {
    // Bodies in the aspect lists and notices.
    for (int i = 0; i < 12; ++i) e.AspectListFlags[i + 1] = Switch(s, kAspectListKeys[i]);
    // Bodies in the daily scan.
    for (int i = 0; i < 14; ++i) e.ScanFlags[i + 1] = Switch(s, kScanKeys[i]);
    // Bodies on the wheel; the house systems decide the Ascendant and the Midheaven.
    for (int i = 0; i < 12; ++i) e.WheelFlags[i + 1] = Switch(s, kWheelKeys[i]);
    e.WheelFlags[engine::kAscendant] = false;
    e.WheelFlags[engine::kMidheaven] = false;
    e.WheelFlags[engine::kPartOfFortune] = Switch(s, "Fortune");
    // Body colours.
    for (int i = 0; i < 15; ++i) e.BodyColors[i + 1] = s.Get(kBodyColorKeys[i]).toColor();
    // Natal positions (the Part of Fortune is read before the Ascendant and Midheaven).
    for (int i = 0; i < 12; ++i) e.NatalPositions[i + 1] = s.Get(kNatalPositionKeys[i]).toDouble();
    e.NatalPositions[engine::kPartOfFortune] = s.Get("FortunePos").toDouble();
    e.NatalPositions[engine::kAscendant] = s.Get("AscPos").toDouble();
    e.NatalPositions[engine::kMidheaven] = s.Get("MCPos").toDouble();
    // Natal cusps.
    for (int i = 0; i < 12; ++i) e.NatalCusps[i + 1] = s.Get(kHouseKeys[i]).toDouble();
    DropUnusableNatalChart(e);
    // The stored update frequency, and the two switches of the notices.
    e.UpdateFrequency = s.Get("UpdateFrequency").toInt();
    e.DoNotifications = s.Get("DoNotifications").toBool();
    e.INotify = s.Get("INotify").toBool();
    // Notice switches, in zero-based body order, and the aspects that give notices.
    for (int i = 0; i < 14; ++i) e.TNNNotifyFlags[i] = s.Get(kTnnKeys[i]).toBool();
    for (int i = 0; i < 12; ++i) e.TTNNotifyFlags[i] = s.Get(kTtnKeys[i]).toBool();
    for (int i = 0; i < 14; ++i) e.TransitTransitNotifyFlags[i] = s.Get(kTttKeys[i]).toBool();
    for (int i = 0; i < 10; ++i) e.NotifyAspectFlags[i] = s.Get(kNotifyAspectKeys[i]).toBool();
    // Natal colours.
    for (int i = 0; i < 15; ++i) e.BodyColors[i + 16] = s.Get(kNatalBodyColorKeys[i]).toColor();
    // Bodies of the outer wheel.
    for (int i = 0; i < 15; ++i) e.WheelFlags[i + 16] = Switch(s, kOuterWheelKeys[i]);
}

void PrepareEngine(engine::ChartEngine& e, const SettingsSource& s) {
    e.MoonVoid = false;
    e.PreviousNoticeList.clear();
    e.PreviousNoticeList.emplace_back(engine::kNoticeStartMarker);
    engine::FillGlyphAndNameTables(e);
    engine::LoadEphemerisTable(e.EphemerisTable);
    LoadEngineSettings(e, s);
}

std::optional<engine::NatalBirthData> BirthDataFromSettings(const SettingsSource& s) {
    const auto day = WholeIn(s, "NDay", 1, 31);
    const auto month = WholeIn(s, "NMonth", 1, 12);
    const auto year = WholeIn(s, "NYear", 1900, 2099);
    const auto hourRow = WholeIn(s, "NTimeH", 0, 11);
    const auto minute = WholeIn(s, "NTimeM", 0, 59);
    const auto ampm = WholeIn(s, "AMPM", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    const auto longDeg = WholeIn(s, "NLongD", 0, 179);
    const auto longMin = WholeIn(s, "NLongM", 0, 59);
    const auto west = WholeIn(s, "NEW", 0, 1);
    const auto latDeg = WholeIn(s, "NLatD", 0, 89);
    const auto latMin = WholeIn(s, "NLatM", 0, 59);
    const auto south = WholeIn(s, "NNS", 0, 1);
    const engine::SettingValue zoneValue = s.Get("NTZone");
    const bool zoneIsNumber = zoneValue.kind() == engine::SettingValue::Kind::Int ||
                              zoneValue.kind() == engine::SettingValue::Kind::Double;
    const double zone = zoneValue.toDouble();
    if (!day || !month || !year || !hourRow || !minute || !ampm || !longDeg || !longMin || !west ||
        !latDeg || !latMin || !south || !zoneIsNumber || !std::isfinite(zone) || zone < -24 || zone > 24) {
        return std::nullopt;
    }
    engine::NatalBirthData b;
    b.day = *day;
    b.month = *month;
    b.year = *year;
    b.hour = HourOfDay(*hourRow, *ampm != 0);
    b.minute = *minute;
    b.longDeg = *longDeg;
    b.longMin = *longMin;
    b.latDeg = *latDeg;
    b.latMin = *latMin;
    b.zone = zone + (s.Get("DST").toBool() ? 1.0 : 0.0);
    b.longSign = *west == 1 ? +1 : -1;
    b.latSign = *south == 1 ? -1 : +1;
    return b;
}

void LoadNatalChart(engine::ChartEngine& e, const SettingsSource& s) {
    e.NatalSpeeds = {};
    e.NatalBirth.reset();
    e.NatalSettings.reset();
    if (e.HasNatalChart()) {
        if (const auto birth = BirthDataFromSettings(s)) {
            if (const auto chart = ChartFromItsBirthData(e, s, *birth)) {
                engine::AdoptNatalChart(e, *chart);
                return;
            }
        }
    }
    engine::BuildNatalTexts(e);
}

void LoadDoubleWheelSwitches(engine::ChartEngine& e, const SettingsSource& s) {
    // No double wheel without a natal chart to draw on it.
    const bool chart = e.HasNatalChart();
    e.NatalInner = chart && s.Get("NatalInner").toBool();
    e.ShowOuter = chart && s.Get("ShowOuter").toBool();
}

const engine::ChartCallbacks& InstalledChartCallbacks() { return CallbackSlot(); }

void InstallChartCallbacks(engine::ChartCallbacks callbacks) { CallbackSlot() = std::move(callbacks); }

engine::ChartCallbacks TrayChartCallbacks() {
    engine::ChartCallbacks callbacks;
    callbacks.updateIcon = [](std::int64_t n) {
        if (AppTrayItem* tray = AppInstance().Tray()) tray->UpdateIcon(n);
    };
    callbacks.postNotice = [](const engine::Notice& notice) {
        AppTrayItem* tray = AppInstance().Tray();
        if (tray == nullptr || !QSystemTrayIcon::isSystemTrayAvailable() || !tray->isVisible()) return;
        tray->showMessage(QString::fromStdString(notice.title),
                          QString::fromStdString(notice.informativeText));
    };
    return callbacks;
}

void EngineStartup(const std::function<void()>& openClock) {
    engine::ChartEngine& e = SharedEngine();
    const SettingsSource& settings = PreferencesModule::Preferences();

    // Glyphs are drawn with "HamburgSymbols" or, failing it, the fallback symbol font; only
    // when neither is there is the user told.
    CheckSymbolFont(platform::HasSymbolFont());

    PrepareEngine(e, settings);
    LoadNatalChart(e, settings);
    InstallChartCallbacks(TrayChartCallbacks());

    // A termination signal during the box above ends the start-up: no clock opens.
    if (openClock && !platform::TerminationRequested()) openClock();

    LoadDoubleWheelSwitches(e, settings);
}

}  // namespace kelvaronde::app
