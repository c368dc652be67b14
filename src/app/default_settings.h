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

inline constexpr std::size_t kDefaultSettingCount = 265;

// All defaults, in the order they are written.
std::span<const DefaultSetting> DefaultSettings();

// The default under key (exact spelling), or nullptr when key has none.
const DefaultSetting* FindDefaultSetting(std::string_view key);

// Every default as a frozen settings source: what a store with no settings file reads.
engine::SettingsSnapshot DefaultSettingsSnapshot();

// The colour keys of bodies 1..15 (entry 0 is body 1): the present chart's and the natal
// chart's.
inline constexpr std::array<std::string_view, 15> kBodyColorKeys = {
    "SunColor", "MoonColor", "MercuryColor", "VenusColor", "MarsColor", "JupiterColor",
    "SaturnColor", "UranusColor", "NeptuneColor", "PlutoColor", "NodeColor", "ChironColor",
    "AscColor", "MCColor", "PFColor"};
inline constexpr std::array<std::string_view, 15> kNatalBodyColorKeys = {
    "NSunColor", "NMoonColor", "NMercuryColor", "NVenusColor", "NMarsColor", "NJupiterColor",
    "NSaturnColor", "NUranusColor", "NNeptuneColor", "NPlutoColor", "NNodeColor",
    "NChironColor", "NAscColor", "NMCColor", "NPFColor"};

}  // namespace kelvaronde::app
