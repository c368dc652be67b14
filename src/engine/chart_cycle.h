#pragma once
// The chart cycle: one transit chart for the present moment or a given local moment, and the
// natal chart from birth data, written into a ChartEngine. What the UI must be told (the tray
// icon number, new transit notices) leaves through callbacks that the caller passes; a
// computation for a given moment, or on a copy of the state, passes none.
// Standard library only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/chart_engine.h"
#include "engine/notices.h"
#include "engine/settings.h"

namespace kelvaronde::engine {

// A moment in local clock terms with its offset from Universal Time.
struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    double utcOffsetHours = 0;  // positive east of Greenwich; +5.5 for 05:30 ahead of UT

    bool operator==(const LocalDateTime&) const = default;
};

// Takes a moment of the system clock (UTC) and an offset from UT in hours; returns the local
// calendar fields of that moment at that offset (seconds dropped).
LocalDateTime LocalDateTimeAt(std::chrono::system_clock::time_point utc, double utcOffsetHours);

// The moment a transit chart is computed for.
struct ChartMoment {
    enum class Mode { GivenDate = 0, Now = 1 };
    Mode mode = Mode::Now;
    std::chrono::system_clock::time_point now{};  // the present moment; read in mode Now
    LocalDateTime given{};                         // read in mode GivenDate

    static ChartMoment Present(std::chrono::system_clock::time_point nowUtc) {
        ChartMoment m;
        m.mode = Mode::Now;
        m.now = nowUtc;
        return m;
    }
    static ChartMoment At(const LocalDateTime& local) {
        ChartMoment m;
        m.mode = Mode::GivenDate;
        m.given = local;
        return m;
    }
};

// A moment in Universal Time as the ephemeris takes it: the calendar date that the day number
// is formed from, moved by dayShift days, and the hours of Universal Time on that day.
struct UniversalMoment {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayShift = 0;  // -1, 0 or +1: add to the day number of year/month/day
    double hours = 0;  // 0 up to 24

    bool operator==(const UniversalMoment&) const = default;
};

// Takes a chart moment; returns it in Universal Time. Mode Now takes the hour and minute of
// the UTC moment (seconds dropped). Mode GivenDate subtracts the exact offset from the local
// hour and minute and rolls the result into 0..24 by one day back or forward.
UniversalMoment UniversalTimeOf(const ChartMoment& moment);

// Takes local birth hour and minute and a zone in hours (east positive); returns the moment in
// Universal Time on the birth date moved by one day when it leaves 0..24.
UniversalMoment UniversalTimeOfBirth(int day, int month, int year, int hour, int minute,
                                     double zone);

// Hand-over points to the UI, installed by the clock for its computations of the present
// moment. Either may be empty; an empty one hands nothing over.
struct ChartCallbacks {
    // Shows icon n on the tray (1..12 rising sign, 13 void-of-course Moon, else no picture)
    // and stops the clock's one-shot tray timer. The clock leaves this empty while its tick is
    // stopped (during a daily scan), so the tray then receives nothing.
    std::function<void(std::int64_t)> updateIcon;
    // Shows one transit notice.
    NoticePoster postNotice;
};

// Takes the engine's cusps, Ascendant and void flag, the house system the cusps were drawn in
// and the settings, of which "VOCIcon" is read only while the Moon is void; returns the tray
// number: the sign (1..12) of the first cusp (of the Ascendant when there are no houses), or
// 13 for a void Moon with "VOCIcon" on.
std::int64_t IconNumberFor(const ChartEngine& engine, std::int64_t houseSystem,
                           const SettingsSource& settings);

// Hands engine.IconNumber to updateIcon when it differs from the number handed over last
// (engine.ShownIconNumber), then records it. Does nothing without a callback. If the callback
// throws, the number is not recorded and the next call tries again.
void UpdateTrayIcon(ChartEngine& engine, const std::function<void(std::int64_t)>& updateIcon);

// Computes the transit chart for the moment into engine: sidereal time, obliquity, house
// cusps, the twelve bodies, Ascendant, Midheaven and Part of Fortune, their texts, the
// void-of-course Moon, both aspect lists and the tray number. Reads the place ("LongD",
// "LongM", "EW", "LatD", "LatM", "NS"), "House", "Ephemeris", "Zodiac", "Orb0D".."Orb9D",
// "CustDeg" (once, as a real number), "TrOrb", the display switches "ShowCon".."ShowCust",
// "PFDay" and "VOCIcon" from settings. GivenDateMode becomes false for the present moment and
// true for a given one. Only a computation for the present moment hands the tray number to
// callbacks.updateIcon (when it differs from the one shown) and new transit notices to
// callbacks.postNotice; a given-date computation changes neither ShownIconNumber nor the
// notice lists, and neither does one for the present moment without callbacks.postNotice
// (the lists then wait for the next computation that can post).
void ComputeChart(ChartEngine& engine, const SettingsSource& settings, const ChartMoment& moment,
                  const ChartCallbacks& callbacks = {});

// The daily motion that a house cusp's text is built with: cusps have no motion of their own
// and never carry the retrograde mark, which PositionText gives only to a negative motion.
inline constexpr double kCuspDailyMotion = 1.0;

// Computes the natal chart from birth data into engine's natal arrays (positions, cusps,
// texts, NatalSpeeds) and rebuilds the transit-to-natal aspect lists against the last transit
// chart. Takes the local birth date and time, the place as unsigned degrees and minutes with
// longSign +1 west / -1 east and latSign +1 north / -1 south, and the zone in hours east of
// Greenwich (daylight offset included; fractions such as 5.5 are kept). Reads "House",
// "Ephemeris", "Zodiac", "TrOrb", "CustDeg", the display switches and "PFDay".
// The birth data are kept in engine.NatalBirth, the calculation settings the chart keeps
// ("House", "Ephemeris", "PFDay") in engine.NatalSettings.
void ComputeNatalChart(ChartEngine& engine, const SettingsSource& settings, int day, int month,
                       int year, int hour, int minute, int longDeg, int longMin, int latDeg,
                       int latMin, double zone, int longSign, int latSign);
void ComputeNatalChart(ChartEngine& engine, const SettingsSource& settings,
                       const NatalBirthData& birth);

// Takes the engine's natal positions, cusps and daily motions (NatalSpeeds); writes the natal
// cusp texts and the position texts, marked retrograde where the motion is negative (none when
// the motions are unknown, all 0). The one builder of the natal texts.
void BuildNatalTexts(ChartEngine& engine);

// The calculation settings that a natal chart computed with settings keeps.
NatalChartSettings NatalChartSettingsOf(const SettingsSource& settings);

// settings with the natal chart's own calculation settings in place of theirs; settings must
// outlive the result.
OverlaidSettings WithNatalChartSettings(const SettingsSource& settings, const NatalChartSettings& own);

// Takes an engine and the natal chart of `from`; copies that chart into engine: positions,
// cusps, texts, daily motions, birth data, calculation settings and the transit-to-natal
// aspect lists.
void AdoptNatalChart(ChartEngine& engine, const ChartEngine& from);

// Computes the natal chart of `birth` with the settings, own calculation settings (when given)
// in place of theirs, on a copy of engine and returns the copy; engine itself is not touched
// (its transit values, zodiac offset and house flags stay).
ChartEngine NatalChartOf(const ChartEngine& engine, const SettingsSource& settings,
                         const NatalBirthData& birth,
                         const std::optional<NatalChartSettings>& own = std::nullopt);

// True when the natal positions 1..15 and cusps 1..12 of a and b differ by no more than
// toleranceDegrees each (across 0/360 as well).
bool SameNatalChart(const ChartEngine& a, const ChartEngine& b, double toleranceDegrees = 1e-9);

// Computes engine's natal chart afresh from its birth data and its own calculation settings,
// in the zodiac (and with the orb and aspect switches) of the settings, after a change of
// zodiac, say: exactly as a new computation from the same birth data and settings gives it;
// the engine's transit values stay. False, changing nothing, when there is no natal chart or
// its birth data are unknown.
bool RecomputeNatalChart(ChartEngine& engine, const SettingsSource& settings);

}  // namespace kelvaronde::engine
