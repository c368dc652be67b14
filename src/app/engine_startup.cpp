#include "app/engine_startup.h"

#include <QSystemTrayIcon>

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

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

// The settings with another "Zodiac".
class WithZodiac final : public SettingsSource {
public:
    WithZodiac(const SettingsSource& base, std::int64_t zodiac) : base_(base), zodiac_(zodiac) {}
    engine::SettingValue Get(std::string_view key) const override {
        return key == "Zodiac" ? zodiac_ : base_.Get(key);
    }

private:
    const SettingsSource& base_;
    engine::SettingValue zodiac_;
};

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

}  // namespace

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
    // A: bodies in the aspect lists and notices.
    for (int i = 0; i < 12; ++i) e.AspectListFlags[i + 1] = Switch(s, kAspectListKeys[i]);
    // B: bodies in the daily scan.
    for (int i = 0; i < 14; ++i) e.ScanFlags[i + 1] = Switch(s, kScanKeys[i]);
    // C: bodies on the wheel; the house systems decide the Ascendant and the Midheaven.
    for (int i = 0; i < 12; ++i) e.WheelFlags[i + 1] = Switch(s, kWheelKeys[i]);
    e.WheelFlags[engine::kAscendant] = false;
    e.WheelFlags[engine::kMidheaven] = false;
    e.WheelFlags[engine::kPartOfFortune] = Switch(s, "Fortune");
    // D: body colours.
    for (int i = 0; i < 15; ++i) e.BodyColors[i + 1] = s.Get(kBodyColorKeys[i]).toColor();
    // E: natal positions (the Part of Fortune is read before the Ascendant and Midheaven).
    for (int i = 0; i < 12; ++i) e.NatalPositions[i + 1] = s.Get(kNatalPositionKeys[i]).toDouble();
    e.NatalPositions[engine::kPartOfFortune] = s.Get("FortunePos").toDouble();
    e.NatalPositions[engine::kAscendant] = s.Get("AscPos").toDouble();
    e.NatalPositions[engine::kMidheaven] = s.Get("MCPos").toDouble();
    // F: natal cusps.
    for (int i = 0; i < 12; ++i) e.NatalCusps[i + 1] = s.Get(kHouseKeys[i]).toDouble();
    DropUnusableNatalChart(e);
    // G.
    e.UpdateFrequency = s.Get("UpdateFrequency").toInt();
    e.DoNotifications = s.Get("DoNotifications").toBool();
    e.INotify = s.Get("INotify").toBool();
    // H to K: notice switches, zero-based body order and aspect numbers.
    for (int i = 0; i < 14; ++i) e.TNNNotifyFlags[i] = s.Get(kTnnKeys[i]).toBool();
    for (int i = 0; i < 12; ++i) e.TTNNotifyFlags[i] = s.Get(kTtnKeys[i]).toBool();
    for (int i = 0; i < 14; ++i) e.TransitTransitNotifyFlags[i] = s.Get(kTttKeys[i]).toBool();
    for (int i = 0; i < 10; ++i) e.NotifyAspectFlags[i] = s.Get(kNotifyAspectKeys[i]).toBool();
    // L: natal colours.
    for (int i = 0; i < 15; ++i) e.BodyColors[i + 16] = s.Get(kNatalBodyColorKeys[i]).toColor();
    // M: bodies of the outer wheel.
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

void BuildNatalTexts(engine::ChartEngine& e) {
    for (int i = 1; i <= engine::kBodyCount; ++i)
        e.NatalPositionTexts[i] = engine::PositionText(e, e.NatalPositions[i], e.NatalSpeeds[i]);
    for (int i = 1; i <= 12; ++i) e.NatalCuspTexts[i] = engine::PositionText(e, e.NatalCusps[i], 1);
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
    if (e.HasNatalChart()) {
        if (const auto birth = BirthDataFromSettings(s)) {
            engine::ChartEngine fresh = engine::NatalChartOf(e, s, *birth);
            bool adopt = engine::SameNatalChart(fresh, e);
            if (!adopt) {
                // A chart stored in the other zodiac (an earlier version's file, or one saved
                // between a change of zodiac and the next confirmation) follows the zodiac.
                const std::int64_t other = s.Get("Zodiac").toDouble() != 0 ? 0 : 1;
                adopt = engine::SameNatalChart(engine::NatalChartOf(e, WithZodiac(s, other), *birth), e);
            }
            if (adopt) {
                engine::AdoptNatalChart(e, fresh);
                return;
            }
        }
    }
    BuildNatalTexts(e);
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
