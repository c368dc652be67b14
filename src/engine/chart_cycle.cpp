#include "engine/chart_cycle.h"

#include <array>
#include <cmath>
#include <string>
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
    const double turn = rising - std::floor(rising / 360.0) * 360.0;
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
    // Place: degrees and minutes each take the sign of east (negative) or south (negative).
    double longDeg = static_cast<double>(settings.Get("LongD").toInt());
    if (settings.Get("EW").toInt() == 0) longDeg = -longDeg;
    double longMin = static_cast<double>(settings.Get("LongM").toInt());
    if (settings.Get("EW").toInt() == 0) longMin = -longMin;
    double latDeg = static_cast<double>(settings.Get("LatD").toInt());
    if (settings.Get("NS").toInt() == 1) latDeg = -latDeg;
    double latMin = static_cast<double>(settings.Get("LatM").toInt());
    if (settings.Get("NS").toInt() == 1) latMin = -latMin;
    const std::int64_t house = settings.Get("House").toInt();
    const std::int64_t ephemeris = settings.Get("Ephemeris").toInt();
    engine.ZodiacOffset = settings.Get("Zodiac").toDouble();

    // Moment.
    const UniversalMoment ut = UniversalTimeOf(moment);
    engine.GivenDateMode = moment.mode != ChartMoment::Mode::Now;
    const std::int64_t julianDay = JulianDayNumber(ut.month, ut.day, ut.year) + ut.dayShift;
    const double longitude = longDeg + longMin / 60.0;
    const double latitude = latDeg + latMin / 60.0;

    // Sky: sidereal time (and the zodiac offset), houses, bodies, angles, Part of Fortune.
    SiderealTimeAndObliquity(engine, julianDay, ut.hours, 0.0, engine.LocalSiderealTime,
                             engine.JulianCenturies, engine.Obliquity, longitude,
                             engine.SiderealTimeText);
    std::string systemName;
    const HouseSystem drawn =
        HouseCusps(engine.LocalSiderealTime, latitude, engine.Obliquity, engine.ZodiacOffset,
                   house, engine, ChartSet::Transit, systemName);
    PlanetPositions(engine, 1, 12, engine.ZodiacOffset, ephemeris, engine.JulianCenturies,
                    engine.TransitPositions, engine.TransitDeclinations, engine.TransitSpeeds);
    CompleteAngles(drawn, engine.TransitCusps, engine.TransitPositions, engine.LocalSiderealTime,
                   latitude, engine.Obliquity, engine.ZodiacOffset, engine.WheelFlags);
    engine.TransitPositions[kPartOfFortune] =
        PartOfFortune(engine.TransitPositions[kSun], engine.TransitPositions[kMoon],
                      engine.TransitPositions[kAscendant], settings);

    // Texts.
    for (int i = 1; i <= 12; ++i) {
        engine.TransitCuspTexts[i] = PositionText(engine, engine.TransitCusps[i], 1.0);
    }
    for (int i = 1; i <= kBodyCount; ++i) {
        engine.TransitPositionTexts[i] =
            PositionText(engine, engine.TransitPositions[i], engine.TransitSpeeds[i]);
    }
    engine.TransitPositions[0] = 0;

    MoonVoidOfCourse(engine);

    // Aspect lists; the custom angle is read once and serves both.
    AspectOrbs orbs{};
    for (std::size_t a = 0; a < orbs.size(); ++a) orbs[a] = settings.Get(kOrbKeys[a]).toSingle();
    const double customAngle = settings.Get("CustDeg").toDouble();
    TransitAspects(engine.TransitPositions, engine.TransitSpeeds, orbs, customAngle, settings,
                   engine.TransitAspectGlyphs, engine.TransitAspectOrbs);
    const float transitOrb = settings.Get("TrOrb").toSingle();
    NatalAspects(engine.TransitPositions, engine.TransitSpeeds, engine.NatalPositions, transitOrb,
                 customAngle, settings, engine.NatalAspectGlyphs, engine.NatalAspectOrbs);

    // Tray number and notices: only a computation for the present moment hands them over.
    engine.IconNumber = IconNumberFor(engine, drawn, settings);
    if (!engine.GivenDateMode) UpdateTrayIcon(engine, callbacks.updateIcon);
    TransitNotifications(engine, callbacks.postNotice);
}

void ComputeNatalChart(ChartEngine& engine, const SettingsSource& settings, int day, int month,
                       int year, int hour, int minute, int longDeg, int longMin, int latDeg,
                       int latMin, double zone, int longSign, int latSign) {
    const std::int64_t house = settings.Get("House").toInt();
    const std::int64_t ephemeris = settings.Get("Ephemeris").toInt();
    engine.ZodiacOffset = settings.Get("Zodiac").toDouble();

    const UniversalMoment ut = UniversalTimeOfBirth(day, month, year, hour, minute, zone);
    const std::int64_t julianDay = JulianDayNumber(ut.month, ut.day, ut.year) + ut.dayShift;
    const double longitude = (longDeg + longMin / 60.0) * longSign;
    const double latitude = (latDeg + latMin / 60.0) * latSign;

    // The birth moment's sidereal time, centuries and obliquity stay in this call.
    double siderealTime = 0;
    double centuries = 0;
    double obliquity = 0;
    SiderealTimeAndObliquity(engine, julianDay, ut.hours, 0.0, siderealTime, centuries, obliquity,
                             longitude, engine.SiderealTimeText);
    std::string systemName;
    const HouseSystem drawn = HouseCusps(siderealTime, latitude, obliquity, engine.ZodiacOffset,
                                         house, engine, ChartSet::Natal, systemName);
    BodyDoubles declinations{};
    BodyDoubles speeds{};
    PlanetPositions(engine, 1, 12, engine.ZodiacOffset, ephemeris, centuries,
                    engine.NatalPositions, declinations, speeds);
    CompleteAngles(drawn, engine.NatalCusps, engine.NatalPositions, siderealTime, latitude,
                   obliquity, engine.ZodiacOffset, engine.WheelFlags);
    engine.NatalPositions[kPartOfFortune] =
        PartOfFortune(engine.NatalPositions[kSun], engine.NatalPositions[kMoon],
                      engine.NatalPositions[kAscendant], settings);

    const float transitOrb = settings.Get("TrOrb").toSingle();
    const double customAngle = settings.Get("CustDeg").toDouble();
    NatalAspects(engine.TransitPositions, engine.TransitSpeeds, engine.NatalPositions, transitOrb,
                 customAngle, settings, engine.NatalAspectGlyphs, engine.NatalAspectOrbs);

    for (int i = 1; i <= 12; ++i) {
        engine.NatalCuspTexts[i] = PositionText(engine, engine.NatalCusps[i], 1.0);
    }
    for (int i = 1; i <= kBodyCount; ++i) {
        engine.NatalPositionTexts[i] = PositionText(engine, engine.NatalPositions[i], speeds[i]);
    }
    engine.NatalPositions[0] = 0;
    engine.NatalSpeeds = speeds;
}

}  // namespace kelvaronde::engine
