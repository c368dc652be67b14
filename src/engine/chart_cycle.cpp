#include "engine/chart_cycle.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/angles.h"
#include "engine/aspects.h"
#include "engine/fortune.h"
#include "engine/houses.h"
#include "engine/planets.h"
#include "engine/texts.h"
#include "engine/timescales.h"

namespace kelvaronde::engine {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::minutes;
using std::chrono::seconds;

// Settings keys of the orbs of the transit-to-transit list, by aspect number.
constexpr std::array<std::string_view, 10> kOrbKeys = {
    "Orb0D", "Orb1D", "Orb2D", "Orb3D", "Orb4D", "Orb5D", "Orb6D", "Orb7D", "Orb8D", "Orb9D"};

// Takes the house system that was drawn, the chart's cusps and the moment's sidereal time
// (hours), latitude (degrees), obliquity (radians) and zodiac offset (degrees); writes the
// Ascendant and Midheaven (positions 13 and 14). Quadrant systems take them from cusps 1 and
// 10; Equal keeps the Midheaven the house computation wrote, Whole keeps both. Without houses
// both are computed here and drawn as points, as the Whole-sign system shows them.
void CompleteAngles(HouseSystem drawn, const CuspDoubles& cusps, BodyDoubles& positions,
                    double siderealTime, double latitude, double obliquity, double offset,
                    std::array<bool, 31>& wheelFlags) {
    if (drawn == kNoHouses) {
        AscendantAndMidheaven(Radians(siderealTime * 15.0), Radians(latitude),
                              positions[kAscendant], positions[kMidheaven], obliquity, offset);
        wheelFlags[kAscendant] = true;
        wheelFlags[kMidheaven] = true;
        return;
    }
    if (drawn == kWhole) return;
    positions[kAscendant] = cusps[1];
    if (drawn != kEqual) positions[kMidheaven] = cusps[10];
}

// The place of a chart in degrees: longitude positive west, latitude positive north.
struct Place {
    double longitude = 0;
    double latitude = 0;
};

// Takes the settings; returns the place of the transit chart ("LongD", "LongM", "EW", "LatD",
// "LatM", "NS"). Degrees and minutes each take the sign of east (negative) or south (negative).
Place PlaceFromSettings(const SettingsSource& settings) {
    const bool east = settings.Get("EW").toInt() == 0;
    const bool south = settings.Get("NS").toInt() == 1;
    double longDeg = static_cast<double>(settings.Get("LongD").toInt());
    double longMin = static_cast<double>(settings.Get("LongM").toInt());
    double latDeg = static_cast<double>(settings.Get("LatD").toInt());
    double latMin = static_cast<double>(settings.Get("LatM").toInt());
    if (east) {
        longDeg = -longDeg;
        longMin = -longMin;
    }
    if (south) {
        latDeg = -latDeg;
        latMin = -latMin;
    }
    return {longDeg + longMin / 60.0, latDeg + latMin / 60.0};
}

// The time quantities of one chart moment and the house system its cusps were drawn in.
struct Sky {
    double siderealTime = 0;  // hours
    double centuries = 0;     // T
    double obliquity = 0;     // radians
    HouseSystem drawn = kNoHouses;
};

// The sky of one chart. Takes the moment in Universal Time and the place; reads "House",
// "Ephemeris" and "Zodiac" (and "PFDay" through the Part of Fortune). Writes the zodiac offset,
// the sidereal-time text, the next-day centuries and wheel flags 13 and 14 into engine, and the
// chosen chart's cusps and positions 1..15 (bodies, angles, Part of Fortune) with the bodies'
// declinations and daily motions into `declinations` and `speeds`. Returns the moment's time
// quantities and the house system drawn.
Sky ComputeSky(ChartEngine& engine, const SettingsSource& settings, ChartSet chart,
               const UniversalMoment& ut, const Place& place, BodyDoubles& declinations,
               BodyDoubles& speeds) {
    const std::int64_t house = settings.Get("House").toInt();
    const std::int64_t ephemeris = settings.Get("Ephemeris").toInt();
    engine.ZodiacOffset = settings.Get("Zodiac").toDouble();

    const bool natal = chart == ChartSet::Natal;
    CuspDoubles& cusps = natal ? engine.NatalCusps : engine.TransitCusps;
    BodyDoubles& positions = natal ? engine.NatalPositions : engine.TransitPositions;

    Sky sky;
    const std::int64_t julianDay = JulianDayNumber(ut.month, ut.day, ut.year) + ut.dayShift;
    SiderealTimeAndObliquity(engine, julianDay, ut.hours, sky.siderealTime, sky.centuries,
                             sky.obliquity, place.longitude, engine.SiderealTimeText);
    sky.drawn = HouseCusps(sky.siderealTime, place.latitude, sky.obliquity, engine.ZodiacOffset,
                           house, engine, chart);
    PlanetPositions(engine, 1, 12, engine.ZodiacOffset, ephemeris, sky.centuries, positions,
                    declinations, speeds);
    CompleteAngles(sky.drawn, cusps, positions, sky.siderealTime, place.latitude, sky.obliquity,
                   engine.ZodiacOffset, engine.WheelFlags);
    positions[kPartOfFortune] =
        PartOfFortune(positions[kSun], positions[kMoon], positions[kAscendant], settings);
    return sky;
}

// Writes the texts of cusps 1..12 (never marked retrograde) and of points 1..15 (marked
// retrograde by `speeds`).
void WriteTexts(const ChartEngine& engine, const CuspDoubles& cusps, const BodyDoubles& positions,
                const BodyDoubles& speeds, CuspTexts& cuspTexts, BodyTexts& positionTexts) {
    for (int i = 1; i <= 12; ++i) cuspTexts[i] = PositionText(engine, cusps[i], kCuspDailyMotion);
    for (int i = 1; i <= kBodyCount; ++i) {
        positionTexts[i] = PositionText(engine, positions[i], speeds[i]);
    }
}

// Fills the transit-to-natal aspect lists against the last transit chart, with the orb "TrOrb".
void TransitToNatalAspects(ChartEngine& engine, const SettingsSource& settings,
                           double customAngle) {
    const float transitOrb = settings.Get("TrOrb").toSingle();
    NatalAspects(engine.TransitPositions, engine.TransitSpeeds, engine.NatalPositions, transitOrb,
                 customAngle, settings, engine.NatalAspectGlyphs, engine.NatalAspectOrbs);
}

// Moves hours by one day into 0 up to 24, counting the day moved in dayShift.
void RollIntoDay(UniversalMoment& m) {
    if (m.hours < 0) {
        m.hours += 24.0;
        m.dayShift = -1;
    }
    if (m.hours >= 24.0) {
        m.hours -= 24.0;
        m.dayShift = +1;
    }
}

}  // namespace

LocalDateTime LocalDateTimeAt(std::chrono::system_clock::time_point utc, double utcOffsetHours) {
    const auto offset = seconds(static_cast<std::int64_t>(std::llround(utcOffsetHours * 3600.0)));
    const auto local = floor<seconds>(utc) + offset;
    const auto date = floor<days>(local);
    const std::chrono::year_month_day ymd{date};
    const auto timeOfDay = local - date;
    LocalDateTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.hour = static_cast<int>(floor<std::chrono::hours>(timeOfDay).count());
    out.minute = static_cast<int>(floor<minutes>(timeOfDay).count() % 60);
    out.utcOffsetHours = utcOffsetHours;
    return out;
}

UniversalMoment UniversalTimeOf(const ChartMoment& moment) {
    UniversalMoment m;
    if (moment.mode == ChartMoment::Mode::Now) {
        const LocalDateTime ut = LocalDateTimeAt(moment.now, 0.0);
        m.year = ut.year;
        m.month = ut.month;
        m.day = ut.day;
        m.hours = ut.hour + ut.minute / 60.0;
        return m;
    }
    const LocalDateTime& g = moment.given;
    m.year = g.year;
    m.month = g.month;
    m.day = g.day;
    m.hours = g.hour + g.minute / 60.0 - g.utcOffsetHours;
    RollIntoDay(m);
    return m;
}

UniversalMoment UniversalTimeOfBirth(int day, int month, int year, int hour, int minute,
                                     double zone) {
    UniversalMoment m;
    m.year = year;
    m.month = month;
    m.day = day;
    m.hours = hour + minute / 60.0 - zone;
    RollIntoDay(m);
    return m;
}

std::int64_t IconNumberFor(const ChartEngine& engine, std::int64_t houseSystem,
                           const SettingsSource& settings) {
    if (engine.MoonVoid && settings.Get("VOCIcon").toBool()) return 13;
    // With no houses every cusp is 0; the rising sign is then the Ascendant's.
    const double rising =
        houseSystem == kNoHouses ? engine.TransitPositions[kAscendant] : engine.TransitCusps[1];
    if (!std::isfinite(rising)) return 99;
    const double turn = Mod360(rising);
    const auto sign = static_cast<std::int64_t>(std::floor(turn / 30.0)) + 1;
    return sign > 12 ? 1 : sign;
}

void UpdateTrayIcon(ChartEngine& engine, const std::function<void(std::int64_t)>& updateIcon) {
    if (!updateIcon) return;
    if (engine.IconNumber == engine.ShownIconNumber) return;
    updateIcon(engine.IconNumber);
    engine.ShownIconNumber = engine.IconNumber;
}

void ComputeChart(ChartEngine& engine, const SettingsSource& settings, const ChartMoment& moment,
                  const ChartCallbacks& callbacks) {
    const Place place = PlaceFromSettings(settings);
    const UniversalMoment ut = UniversalTimeOf(moment);
    engine.GivenDateMode = moment.mode != ChartMoment::Mode::Now;

    const Sky sky = ComputeSky(engine, settings, ChartSet::Transit, ut, place,
                               engine.TransitDeclinations, engine.TransitSpeeds);
    engine.LocalSiderealTime = sky.siderealTime;
    engine.JulianCenturies = sky.centuries;
    engine.Obliquity = sky.obliquity;
    WriteTexts(engine, engine.TransitCusps, engine.TransitPositions, engine.TransitSpeeds,
               engine.TransitCuspTexts, engine.TransitPositionTexts);
    engine.TransitPositions[0] = 0;

    MoonVoidOfCourse(engine);

    // Aspect lists; the custom angle is read once and serves both.
    AspectOrbs orbs{};
    for (std::size_t a = 0; a < orbs.size(); ++a) orbs[a] = settings.Get(kOrbKeys[a]).toSingle();
    const double customAngle = settings.Get("CustDeg").toDouble();
    TransitAspects(engine.TransitPositions, engine.TransitSpeeds, orbs, customAngle, settings,
                   engine.TransitAspectGlyphs, engine.TransitAspectOrbs);
    TransitToNatalAspects(engine, settings, customAngle);

    // Tray number and notices: only a computation for the present moment hands them over.
    engine.IconNumber = IconNumberFor(engine, sky.drawn, settings);
    if (!engine.GivenDateMode) UpdateTrayIcon(engine, callbacks.updateIcon);
    TransitNotifications(engine, callbacks.postNotice);
}

void ComputeNatalChart(ChartEngine& engine, const SettingsSource& settings, int day, int month,
                       int year, int hour, int minute, int longDeg, int longMin, int latDeg,
                       int latMin, double zone, int longSign, int latSign) {
    const Place place{(longDeg + longMin / 60.0) * longSign, (latDeg + latMin / 60.0) * latSign};
    const UniversalMoment ut = UniversalTimeOfBirth(day, month, year, hour, minute, zone);

    // The birth moment's sidereal time, centuries, obliquity and declinations are not kept.
    BodyDoubles declinations{};
    BodyDoubles speeds{};
    ComputeSky(engine, settings, ChartSet::Natal, ut, place, declinations, speeds);

    TransitToNatalAspects(engine, settings, settings.Get("CustDeg").toDouble());

    engine.NatalSpeeds = speeds;
    BuildNatalTexts(engine);
    engine.NatalPositions[0] = 0;
    engine.NatalBirth = NatalBirthData{day,    month,  year,    hour, minute,   longDeg,
                                       longMin, latDeg, latMin, zone, longSign, latSign};
    engine.NatalSettings = NatalChartSettingsOf(settings);
}

void ComputeNatalChart(ChartEngine& engine, const SettingsSource& settings,
                       const NatalBirthData& b) {
    ComputeNatalChart(engine, settings, b.day, b.month, b.year, b.hour, b.minute, b.longDeg,
                      b.longMin, b.latDeg, b.latMin, b.zone, b.longSign, b.latSign);
}

void BuildNatalTexts(ChartEngine& engine) {
    WriteTexts(engine, engine.NatalCusps, engine.NatalPositions, engine.NatalSpeeds,
               engine.NatalCuspTexts, engine.NatalPositionTexts);
}

NatalChartSettings NatalChartSettingsOf(const SettingsSource& settings) {
    NatalChartSettings own{};
    for (std::size_t k = 0; k < own.size(); ++k) own[k] = settings.Get(kNatalChartSettingKeys[k]).toInt();
    return own;
}

OverlaidSettings WithNatalChartSettings(const SettingsSource& settings, const NatalChartSettings& own) {
    OverlaidSettings overlaid(settings);
    for (std::size_t k = 0; k < own.size(); ++k) overlaid.Set(std::string(kNatalChartSettingKeys[k]), own[k]);
    return overlaid;
}

void AdoptNatalChart(ChartEngine& engine, const ChartEngine& from) {
    engine.NatalPositions = from.NatalPositions;
    engine.NatalPositionTexts = from.NatalPositionTexts;
    engine.NatalCusps = from.NatalCusps;
    engine.NatalCuspTexts = from.NatalCuspTexts;
    engine.NatalSpeeds = from.NatalSpeeds;
    engine.NatalBirth = from.NatalBirth;
    engine.NatalSettings = from.NatalSettings;
    engine.NatalAspectGlyphs = from.NatalAspectGlyphs;
    engine.NatalAspectOrbs = from.NatalAspectOrbs;
}

ChartEngine NatalChartOf(const ChartEngine& engine, const SettingsSource& settings,
                         const NatalBirthData& birth, const std::optional<NatalChartSettings>& own) {
    ChartEngine copy = engine;
    if (own) {
        ComputeNatalChart(copy, WithNatalChartSettings(settings, *own), birth);
    } else {
        ComputeNatalChart(copy, settings, birth);
    }
    return copy;
}

bool SameNatalChart(const ChartEngine& a, const ChartEngine& b, double toleranceDegrees) {
    const auto close = [toleranceDegrees](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        const double d = std::fabs(x - y);
        return d <= toleranceDegrees || std::fabs(d - 360.0) <= toleranceDegrees;
    };
    for (int i = 1; i <= kBodyCount; ++i) {
        if (!close(a.NatalPositions[i], b.NatalPositions[i])) return false;
    }
    for (int h = 1; h <= 12; ++h) {
        if (!close(a.NatalCusps[h], b.NatalCusps[h])) return false;
    }
    return true;
}

bool RecomputeNatalChart(ChartEngine& engine, const SettingsSource& settings) {
    if (!engine.HasNatalChart() || !engine.NatalBirth) return false;
    AdoptNatalChart(engine, NatalChartOf(engine, settings, *engine.NatalBirth, engine.NatalSettings));
    return true;
}

}  // namespace kelvaronde::engine
