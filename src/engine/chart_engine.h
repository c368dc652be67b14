#pragma once
// The engine state: every chart array, switch, colour, table and scalar that the chart
// computations write and the windows read. The application owns one shared instance for the
// UI thread; the daily scan computes on a copy of its own. Nothing else keeps chart data
// between two computations.
//
// Index conventions: arrays by body (1 Sun .. 15 Part of Fortune), house (1..12) and sign
// (1..12) leave entry 0 without data; the natal colours and switches follow at 16..30.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings.h"

namespace kelvaronde::engine {

// Body numbers.
enum Body : int {
    kSun = 1, kMoon, kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto,
    kNorthNode, kChiron, kAscendant, kMidheaven, kPartOfFortune
};
inline constexpr int kBodyCount = 15;

// House systems as the setting "House" holds them.
enum HouseSystem : int { kKoch = 0, kPlacidus, kRegiomontanus, kCampanus, kEqual, kWhole, kNoHouses };

// Aspect numbers: they index orbs, aspect colours, display and notice switches.
enum Aspect : int {
    kConjunction = 0, kSemiSextile, kSemiSquare, kSextile, kSquare, kTrine,
    kSesquiquadrate, kQuincunx, kOpposition, kCustomAspect
};

inline constexpr int kTransitPairCount = 104;  // i = 1..13, j = i+1..15
inline constexpr int kNatalPairCount = 195;    // transit i = 1..13, natal j = 1..15

using BodyDoubles = std::array<double, 16>;         // 0..15
using BodyTexts = std::array<std::string, 16>;      // 0..15
using CuspDoubles = std::array<double, 13>;         // 0..12
using CuspTexts = std::array<std::string, 13>;      // 0..12
using PairTexts = std::array<std::string, 201>;     // 0..200

// The birth data a natal chart was computed from, as ComputeNatalChart takes them: local date
// and time, the zone in hours east of Greenwich (daylight offset included), the place as
// unsigned degrees and minutes with longSign +1 west / -1 east and latSign +1 north / -1 south.
struct NatalBirthData {
    int day = 1;
    int month = 1;
    int year = 1970;
    int hour = 0;
    int minute = 0;
    int longDeg = 0;
    int longMin = 0;
    int latDeg = 0;
    int latMin = 0;
    double zone = 0;
    int longSign = -1;
    int latSign = 1;

    bool operator==(const NatalBirthData&) const = default;
};

// The calculation settings that a natal chart keeps from its computation, by settings key: the
// house system, the ephemeris mode and the rule of the Part of Fortune for a night birth. The
// zodiac is not among them: a natal chart is always in the zodiac of the transits.
inline constexpr std::array<std::string_view, 3> kNatalChartSettingKeys = {"House", "Ephemeris", "PFDay"};
// Their values, in the order of kNatalChartSettingKeys.
using NatalChartSettings = std::array<std::int64_t, 3>;

class ChartEngine {
public:
    // Transit chart (now or a given moment).
    BodyDoubles TransitPositions{};     // longitude in degrees, zodiac offset included, [0, 360)
    BodyDoubles TransitSpeeds{};        // daily motion in degrees per day, negative when retrograde
    BodyDoubles TransitDeclinations{};  // declination in degrees, north positive
    BodyTexts TransitPositionTexts{};
    CuspDoubles TransitCusps{};
    CuspTexts TransitCuspTexts{};

    // Natal chart. NatalPositions[1] == -1 means no natal chart exists.
    BodyDoubles NatalPositions{};
    BodyTexts NatalPositionTexts{};
    CuspDoubles NatalCusps{};
    CuspTexts NatalCuspTexts{};
    // Daily motions of the natal chart, negative when retrograde; all 0 when the chart's birth
    // data are unknown (then no natal body counts as retrograde).
    BodyDoubles NatalSpeeds{};
    // The birth data the natal chart was computed from; empty when unknown (a chart typed into
    // the settings file, or one its stored birth data do not give).
    std::optional<NatalBirthData> NatalBirth;
    // The calculation settings the natal chart was computed with; known exactly when its birth
    // data are.
    std::optional<NatalChartSettings> NatalSettings;

    // Aspect pair lists: entries 1..104 (transit) and 1..195 (transit to natal) are in use.
    PairTexts TransitAspectGlyphs{};
    PairTexts TransitAspectOrbs{};
    PairTexts NatalAspectGlyphs{};
    PairTexts NatalAspectOrbs{};

    // Switches, colours and other copies of settings.
    std::array<bool, 31> WheelFlags{};          // 1..15 transit bodies shown, 16..30 natal bodies
    std::array<bool, 16> ScanFlags{};           // 1..14 bodies in the daily scan
    std::array<bool, 16> AspectListFlags{};     // 1..12 bodies in aspect lists and notices
    std::array<Color, 31> BodyColors{};         // 1..15 transit, 16..30 natal
    std::array<bool, 10> NotifyAspectFlags{};   // by aspect number
    std::array<bool, 16> TransitTransitNotifyFlags{};  // 0..13, zero-based body order
    std::array<bool, 16> TNNNotifyFlags{};      // 0..13, zero-based body order
    std::array<bool, 16> TTNNotifyFlags{};      // 0..11, zero-based body order
    bool DoNotifications = false;
    bool INotify = false;
    std::int64_t UpdateFrequency = 0;
    bool NatalInner = false;  // natal chart drawn inside (arrays exchanged while drawing)
    bool ShowOuter = false;   // double wheel shown

    // Glyph, name and orbital-element tables.
    std::array<std::string, 13> SignGlyphs{};
    std::array<std::string, 16> BodyGlyphs{};
    std::array<std::string, 16> BodyNames{};
    std::array<std::string, 13> SignNames{};
    std::array<std::string, 13> AspectNames{};  // 1..9 by notice aspect number
    std::array<double, 411> EphemerisTable{};   // 1..410

    // Scalars of the last chart computation.
    double ZodiacOffset = 0;            // the setting "Zodiac", then the offset in degrees
    double Obliquity = 0;               // radians
    double LocalSiderealTime = 0;       // hours, [0, 24)
    double JulianCenturies = 0;         // T of the last transit chart
    double JulianCenturiesNextDay = 0;  // T one day later, of the last chart computed
    std::string SiderealTimeText = "X";
    bool GivenDateMode = false;
    bool MoonVoid = false;
    std::int64_t IconNumber = 99;
    std::int64_t ShownIconNumber = 0;

    // Notice texts of this and of the previous transit computation.
    std::vector<std::string> NoticeList;
    std::vector<std::string> PreviousNoticeList;

    bool HasNatalChart() const { return NatalPositions[1] != -1; }
};

}  // namespace kelvaronde::engine
