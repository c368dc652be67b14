#pragma once
// The default settings: every key the program knows, with its type and default value.
// WriteDefaults writes them in this order; the settings store adds any of them that a
// settings file lacks.

#include "engine/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelvaronde::app {

struct DefaultSetting {
    enum class Type { Integer, Boolean, Text };

    std::string_view key;
    Type type;
    std::int64_t number;    // Integer: the value; Boolean: 0 or 1
    std::string_view text;  // Text: the value

    engine::SettingValue Value() const;
};

inline constexpr std::size_t kDefaultSettingCount = 268;

// All defaults, in the order they are written.
std::span<const DefaultSetting> DefaultSettings();

// The default under key (exact spelling), or nullptr when key has none.
const DefaultSetting* FindDefaultSetting(std::string_view key);

// Every default as a frozen settings source: what a store with no settings file reads.
engine::SettingsSnapshot DefaultSettingsSnapshot();

// The keys of the body families, entry 0 standing for body 1 (the engine's body order: Sun to
// Chiron, then Ascendant, Midheaven and Part of Fortune), as far as each family goes.
// Bodies in the aspect lists and notices, Sun to Chiron.
inline constexpr std::array<std::string_view, 12> kAspectListKeys = {
    "NSun", "NMoon", "NMercury", "NVenus", "NMars", "NJupiter", "NSaturn", "NUranus",
    "NNeptune", "NPluto", "NNNode", "NChiron"};
// Bodies in the daily scan, Sun to Midheaven.
inline constexpr std::array<std::string_view, 14> kScanKeys = {
    "SSun", "SMoon", "SMercury", "SVenus", "SMars", "SJupiter", "SSaturn", "SUranus",
    "SNeptune", "SPluto", "SNNode", "SChiron", "SAsc", "SMC"};
// Bodies on the wheel, Sun to Chiron, then the Part of Fortune (the house systems decide the
// Ascendant and the Midheaven).
inline constexpr std::array<std::string_view, 13> kWheelKeys = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
    "Pluto", "NNode", "Chiron", "Fortune"};
// Natal positions of bodies 1..15.
inline constexpr std::array<std::string_view, 15> kNatalPositionKeys = {
    "SunPos", "MoonPos", "MercuryPos", "VenusPos", "MarsPos", "JupiterPos", "SaturnPos",
    "UranusPos", "NeptunePos", "PlutoPos", "NNodePos", "ChironPos", "AscPos", "MCPos",
    "FortunePos"};
// Natal house cusps 1..12.
inline constexpr std::array<std::string_view, 12> kHouseKeys = {
    "House1", "House2", "House3", "House4", "House5", "House6", "House7", "House8", "House9",
    "House10", "House11", "House12"};
// The calculation settings the stored natal chart was computed with, in the order of
// engine::kNatalChartSettingKeys ("House", "Ephemeris", "PFDay"). Their default -1 stands for
// "not known", as in files written before these keys existed.
inline constexpr std::array<std::string_view, 3> kNatalChartSettingStoreKeys = {
    "NatalHouse", "NatalEphemeris", "NatalPFDay"};
// Notice switches: the bodies of the TNN, TTN and TTT families (zero-based, Sun first) and the
// aspects by number.
inline constexpr std::array<std::string_view, 14> kTnnKeys = {
    "TNNSun", "TNNMoon", "TNNMercury", "TNNVenus", "TNNMars", "TNNJupiter", "TNNSaturn",
    "TNNUranus", "TNNNeptune", "TNNPluto", "TNNNode", "TNNChiron", "TNNAscendant",
    "TNNMidheaven"};
inline constexpr std::array<std::string_view, 12> kTtnKeys = {
    "TTNSun", "TTNMoon", "TTNMercury", "TTNVenus", "TTNMars", "TTNJupiter", "TTNSaturn",
    "TTNUranus", "TTNNeptune", "TTNPluto", "TTNNode", "TTNChiron"};
inline constexpr std::array<std::string_view, 14> kTttKeys = {
    "TTTSun", "TTTMoon", "TTTMercury", "TTTVenus", "TTTMars", "TTTJupiter", "TTTSaturn",
    "TTTUranus", "TTTNeptune", "TTTPluto", "TTTNode", "TTTChiron", "TTTAscendant",
    "TTTMidheaven"};
inline constexpr std::array<std::string_view, 10> kNotifyAspectKeys = {
    "NotifyAspectConj", "NotifyAspectSsx", "NotifyAspectSsq", "NotifyAspectSex",
    "NotifyAspectSqu", "NotifyAspectTri", "NotifyAspectSqq", "NotifyAspectQcx",
    "NotifyAspectOpp", "NotifyAspectCust"};
// Bodies of the outer wheel, bodies 1..15.
inline constexpr std::array<std::string_view, 15> kOuterWheelKeys = {
    "OWSun", "OWMoon", "OWMercury", "OWVenus", "OWMars", "OWJupiter", "OWSaturn", "OWUranus",
    "OWNeptune", "OWPluto", "OWNNode", "OWChiron", "OWAsc", "OWMC", "OWFortune"};
// The colour keys of bodies 1..15: the present chart's and the natal chart's.
inline constexpr std::array<std::string_view, 15> kBodyColorKeys = {
    "SunColor", "MoonColor", "MercuryColor", "VenusColor", "MarsColor", "JupiterColor",
    "SaturnColor", "UranusColor", "NeptuneColor", "PlutoColor", "NodeColor", "ChironColor",
    "AscColor", "MCColor", "PFColor"};
inline constexpr std::array<std::string_view, 15> kNatalBodyColorKeys = {
    "NSunColor", "NMoonColor", "NMercuryColor", "NVenusColor", "NMarsColor", "NJupiterColor",
    "NSaturnColor", "NUranusColor", "NNeptuneColor", "NPlutoColor", "NNodeColor",
    "NChironColor", "NAscColor", "NMCColor", "NPFColor"};

}  // namespace kelvaronde::app
