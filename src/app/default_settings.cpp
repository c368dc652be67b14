#include "app/default_settings.h"

#include <algorithm>
#include <array>
#include <string>

#ifndef KELVARONDE_SERVICE_KEY
#define KELVARONDE_SERVICE_KEY ""
#endif

namespace kelvaronde::app {
namespace {

using Type = DefaultSetting::Type;

constexpr DefaultSetting I(std::string_view key, std::int64_t value) {
    return {key, Type::Integer, value, {}};
}
constexpr DefaultSetting B(std::string_view key, bool value) {
    return {key, Type::Boolean, value ? 1 : 0, {}};
}
constexpr DefaultSetting T(std::string_view key, std::string_view value) {
    return {key, Type::Text, 0, value};
}

// Keys are spelled exactly as the settings file has always spelled them, irregular forms
// included (SHowMinutes, SHowVOC, NNNode beside TNNNode, PFColor, HWindowLeft, ...).
constexpr std::array<DefaultSetting, kDefaultSettingCount> kDefaults = {{
    // The user's own place.
    T("Place", "Cape Town"), I("LatD", 33), I("LatM", 55), I("LongD", 18), I("LongM", 22),
    I("NS", 1), I("EW", 0),
    // Bodies drawn on the transit wheel.
    I("Sun", 1), I("Moon", 1), I("Mercury", 1), I("Venus", 1), I("Mars", 1), I("Jupiter", 1),
    I("Saturn", 1), I("Uranus", 1), I("Neptune", 1), I("Pluto", 1), I("NNode", 1),
    I("Chiron", 0), I("Fortune", 0),
    // Zodiac, ephemeris mode, house system.
    I("Zodiac", 0), I("Ephemeris", 0), I("House", 1),
    // Wheel colouring and numbers.
    I("SignColorType", 0), T("SignColor", "&c00000000"), I("PlanetColorType", 0),
    T("PlanetColor", "&c00000000"), I("PlanetNumberType", 2), I("CuspNumberType", 1),
    T("NumberColor", "&c00000080"),
    // Body colours on the transit wheel.
    T("SunColor", "&c00000000"), T("MoonColor", "&c00000000"), T("MercuryColor", "&c00000000"),
    T("VenusColor", "&c00000000"), T("MarsColor", "&c00000000"), T("JupiterColor", "&c00000000"),
    T("SaturnColor", "&c00000000"), T("UranusColor", "&c00000000"),
    T("NeptuneColor", "&c00000000"), T("PlutoColor", "&c00000000"), T("NodeColor", "&c00000000"),
    T("ChironColor", "&c00000000"), T("PFColor", "&c00000000"),
    // Retrograde marking, void-of-course Moon, sizes, Part of Fortune formula.
    I("RetroType", 0), T("RetroColor", "&cFF000000"), T("VOCColor", "&h00FFCC66"),
    B("VOCIcon", true), I("PlanetSize", 100), I("NumberSize", 100), B("ShowDegrees", true),
    B("SHowMinutes", true), B("SHowVOC", true), I("PFDay", 0),
    // Aspect kinds shown.
    B("ShowCon", true), B("ShowSsx", false), B("ShowSsq", false), B("ShowSex", true),
    B("ShowSqu", true), B("ShowTri", true), B("ShowSqq", false), B("ShowQqx", false),
    B("ShowOpp", true), B("ShowCust", false),
    // Custom aspect angle and the orbs of the aspects among transiting bodies.
    I("CustDeg", 72),
    I("Orb0D", 8), I("Orb1D", 2), I("Orb2D", 2), I("Orb3D", 6), I("Orb4D", 8), I("Orb5D", 8),
    I("Orb6D", 2), I("Orb7D", 2), I("Orb8D", 8), I("Orb9D", 2),
    // Aspect line colours.
    T("Asp0Color", "&cFF000000"), T("Asp1Color", "&cFF000000"), T("Asp2Color", "&cFF000000"),
    T("Asp3Color", "&h000000FF"), T("Asp4Color", "&cFF000000"), T("Asp5Color", "&h00008000"),
    T("Asp6Color", "&cFF000000"), T("Asp7Color", "&cFF000000"), T("Asp8Color", "&cFF000000"),
    T("Asp9Color", "&cFF000000"),
    // Window positions.
    I("WindowTop", 50), I("WindowLeft", 50), I("WindowWidth", 768), I("WindowHeight", 768),
    I("HWindowTop", 100), I("HWindowLeft", 50), I("IWindowTop", 100), I("IWindowLeft", 70),
    I("AWindowTop", 100), I("AWindowLeft", 90), I("NWindowTop", 100), I("NWindowLeft", 110),
    I("SWindowTop", 100), I("SWindowLeft", 130),
    // Update check text, transit-to-natal orb, update frequency.
    T("LastUpdated", "Not checked yet."), I("TrOrb", 1), I("UpdateFrequency", 0),
    // Bodies in the aspect lists and notices.
    I("NSun", 1), I("NMoon", 1), I("NMercury", 1), I("NVenus", 1), I("NMars", 1),
    I("NJupiter", 1), I("NSaturn", 1), I("NUranus", 1), I("NNeptune", 1), I("NPluto", 1),
    I("NNNode", 1), I("NChiron", 1), I("NFortune", 1),
    // Bodies in the daily scan.
    I("SSun", 1), I("SMoon", 1), I("SMercury", 1), I("SVenus", 1), I("SMars", 1),
    I("SJupiter", 1), I("SSaturn", 1), I("SUranus", 1), I("SNeptune", 1), I("SPluto", 1),
    I("SNNode", 1), I("SChiron", 1), I("SFortune", 1), I("SAsc", 1), I("SMC", 1),
    // Natal positions; SunPos -1 means there is no natal chart.
    I("SunPos", -1), I("MoonPos", 1), I("MercuryPos", 1), I("VenusPos", 1), I("MarsPos", 1),
    I("JupiterPos", 1), I("SaturnPos", 1), I("UranusPos", 1), I("NeptunePos", 1),
    I("PlutoPos", 1), I("NNodePos", 1), I("ChironPos", 0), I("FortunePos", 0), I("AscPos", 0),
    I("MCPos", 0),
    // Natal house cusps.
    I("House1", 0), I("House2", 0), I("House3", 0), I("House4", 0), I("House5", 0),
    I("House6", 0), I("House7", 0), I("House8", 0), I("House9", 0), I("House10", 0),
    I("House11", 0), I("House12", 0),
    // The house system, ephemeris and Part of Fortune rule of the natal chart; -1 unknown.
    I("NatalHouse", -1), I("NatalEphemeris", -1), I("NatalPFDay", -1),
    // Birth data.
    I("NDay", 1), I("NMonth", 1), I("NYear", 1970), T("NPlace", "Cape Town"), I("NLatD", 0),
    I("NLatM", 0), I("NLongD", 0), I("NLongM", 0), I("NTimeH", 0), I("NTimeM", 0),
    I("NTZone", 0), I("DST", 0), I("AMPM", 0),
    // Hemispheres of the birth place: 0 north or east, 1 south or west.
    I("NNS", 0), I("NEW", 0),
    // Notices.
    B("DoNotifications", true), B("INotify", true), I("NotifyOrb", 0),
    I("TNNSun", 0), I("TNNMoon", 1), I("TNNMercury", 0), I("TNNVenus", 0), I("TNNMars", 0),
    I("TNNJupiter", 0), I("TNNSaturn", 0), I("TNNUranus", 0), I("TNNNeptune", 0),
    I("TNNPluto", 0), I("TNNNode", 0), I("TNNChiron", 0), I("TNNAscendant", 0),
    I("TNNMidheaven", 0),
    I("TTNSun", 0), I("TTNMoon", 1), I("TTNMercury", 0), I("TTNVenus", 0), I("TTNMars", 0),
    I("TTNJupiter", 0), I("TTNSaturn", 0), I("TTNUranus", 0), I("TTNNeptune", 0),
    I("TTNPluto", 0), I("TTNNode", 0), I("TTNChiron", 0),
    I("TTTSun", 0), I("TTTMoon", 1), I("TTTMercury", 0), I("TTTVenus", 0), I("TTTMars", 0),
    I("TTTJupiter", 0), I("TTTSaturn", 0), I("TTTUranus", 0), I("TTTNeptune", 0),
    I("TTTPluto", 0), I("TTTNode", 0), I("TTTChiron", 0), I("TTTAscendant", 0),
    I("TTTMidheaven", 0),
    I("NotifyAspectConj", 1), I("NotifyAspectSsx", 0), I("NotifyAspectSsq", 0),
    I("NotifyAspectSex", 0), I("NotifyAspectSqu", 0), I("NotifyAspectTri", 0),
    I("NotifyAspectSqq", 0), I("NotifyAspectQcx", 0), I("NotifyAspectOpp", 0),
    I("NotifyAspectCust", 0),
    // Degree ticks on the wheel.
    B("DegreeType", true),
    // Natal body colours on the outer wheel.
    T("NSunColor", "&c00000000"), T("NMoonColor", "&c00000000"),
    T("NMercuryColor", "&c00000000"), T("NVenusColor", "&c00000000"),
    T("NMarsColor", "&c00000000"), T("NJupiterColor", "&c00000000"),
    T("NSaturnColor", "&c00000000"), T("NUranusColor", "&c00000000"),
    T("NNeptuneColor", "&c00000000"), T("NPlutoColor", "&c00000000"),
    T("NNodeColor", "&c00000000"), T("NChironColor", "&c00000000"),
    T("NPFColor", "&c00000000"), T("NAscColor", "&c00000000"), T("NMCColor", "&c00000000"),
    // Natal bodies drawn on the outer wheel.
    I("OWSun", 1), I("OWMoon", 1), I("OWMercury", 1), I("OWVenus", 1), I("OWMars", 1),
    I("OWJupiter", 1), I("OWSaturn", 1), I("OWUranus", 1), I("OWNeptune", 1), I("OWPluto", 1),
    I("OWNNode", 1), I("OWChiron", 0), I("OWFortune", 0), I("OWAsc", 1), I("OWMC", 1),
    // Double wheel.
    B("NatalInner", false), B("ShowOuter", false),
    // Natal wheel colouring.
    I("NPlanetColorType", 0), T("NPlanetColor", "&c00000000"), T("NNumberColor", "&c00000080"),
    // Ascendant and Midheaven colours on the transit wheel.
    T("AscColor", "&c00000000"), T("MCColor", "&c00000000"),
    // Web services of the place and birth time-zone look-ups: base addresses (scheme, host,
    // optionally a port; the request paths are appended) and the key sent to both.
    T("GeocodeURL", "https://maps.googleapis.com"), T("TimeZoneURL", "https://maps.googleapis.com"),
    T("ServiceKey", KELVARONDE_SERVICE_KEY),
}};

// The table must be full (a short initialiser would leave empty entries) and free of
// repeated keys.
constexpr bool TableIsComplete() {
    for (const auto& d : kDefaults)
        if (d.key.empty()) return false;
    for (std::size_t i = 0; i < kDefaults.size(); ++i)
        for (std::size_t j = i + 1; j < kDefaults.size(); ++j)
            if (kDefaults[i].key == kDefaults[j].key) return false;
    return true;
}
static_assert(TableIsComplete(), "every default must have a key of its own");

// Indices of kDefaults sorted by key, for look-ups.
const std::array<std::size_t, kDefaultSettingCount>& SortedIndex() {
    static const auto index = [] {
        std::array<std::size_t, kDefaultSettingCount> idx{};
        for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        std::sort(idx.begin(), idx.end(),
                  [](std::size_t a, std::size_t b) { return kDefaults[a].key < kDefaults[b].key; });
        return idx;
    }();
    return index;
}

}  // namespace

engine::SettingValue DefaultSetting::Value() const {
    switch (type) {
        case Type::Integer: return engine::SettingValue(number);
        case Type::Boolean: return engine::SettingValue(number != 0);
        case Type::Text: return engine::SettingValue(std::string(text));
    }
    return {};
}

std::span<const DefaultSetting> DefaultSettings() { return kDefaults; }

const DefaultSetting* FindDefaultSetting(std::string_view key) {
    const auto& idx = SortedIndex();
    const auto it = std::lower_bound(idx.begin(), idx.end(), key, [](std::size_t i, std::string_view k) {
        return kDefaults[i].key < k;
    });
    if (it == idx.end() || kDefaults[*it].key != key) return nullptr;
    return &kDefaults[*it];
}

engine::SettingsSnapshot DefaultSettingsSnapshot() {
    engine::SettingsSnapshot snapshot;
    for (const DefaultSetting& d : kDefaults) snapshot.Set(std::string(d.key), d.Value());
    return snapshot;
}

}  // namespace kelvaronde::app
