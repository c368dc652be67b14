// The chart cycle: moment conversion, the transit and natal computations, the tray hand-over.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/default_settings.h"
#include "app/engine_startup.h"
#include "engine/angles.h"
#include "engine/aspects.h"
#include "engine/chart_cycle.h"
#include "engine/fortune.h"
#include "engine/texts.h"
#include "engine/timescales.h"
#include "test_chart_settings.h"

namespace kelvaronde::engine {
namespace {

using namespace std::chrono;
using app::DefaultSettingsSnapshot;
using testing::RecordingSettings;

// π to the precision of a double, used by the degree and radian helpers.
constexpr double kPiValue = 3.14159265358979323846;

// Builds a UTC moment from calendar fields through the chrono calendar types. The seconds default
// to 0.
sys_seconds Utc(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// ---------------------------------------------------------------------------------------
// Moment conversion

TEST(UniversalTimeOf, PresentMomentDropsSeconds) {
    // A present moment keeps the UTC date with no day shift. Its hours carry minutes but not
    // seconds, so 23:59:59 becomes 23 + 59/60.
    const UniversalMoment m = UniversalTimeOf(ChartMoment::Present(Utc(2024, 12, 31, 23, 59, 59)));
    EXPECT_EQ(m, (UniversalMoment{2024, 12, 31, 0, 23 + 59 / 60.0}));
}

// The local date is kept as given. The step to Universal Time is held in dayShift (-1, 0 or +1)
// and in the hours. For example, 00:30 at +2 is 22:30 with dayShift -1. 00:10 at +0:30 on 1 March
// 2024 is 23:40 on 29 February, because 2024 is a leap year.
TEST(UniversalTimeOf, GivenLocalMomentUsesTheExactOffset) {
    struct Row {
        const char* name;
        LocalDateTime local;
        UniversalMoment ut;
        std::int64_t julianDay;  // of the Universal-Time date
    };
    const Row rows[] = {
        {"00:30 at +2 is the evening before", {2024, 3, 10, 0, 30, 2.0}, {2024, 3, 10, -1, 22.5}, JulianDayNumber(3, 9, 2024)},
        {"21:15 at -5 is the next morning", {2024, 3, 10, 21, 15, -5.0}, {2024, 3, 10, 1, 2.25}, JulianDayNumber(3, 11, 2024)},
        {"10:00 at +5:30", {2024, 3, 10, 10, 0, 5.5}, {2024, 3, 10, 0, 4.5}, JulianDayNumber(3, 10, 2024)},
        {"02:00 at +5:30 is the day before", {2024, 3, 10, 2, 0, 5.5}, {2024, 3, 10, -1, 20.5}, JulianDayNumber(3, 9, 2024)},
        {"12:00 at +5:45", {2024, 3, 10, 12, 0, 5.75}, {2024, 3, 10, 0, 6.25}, JulianDayNumber(3, 10, 2024)},
        {"22:00 at -3:30 is the next day", {2024, 3, 10, 22, 0, -3.5}, {2024, 3, 10, 1, 1.5}, JulianDayNumber(3, 11, 2024)},
        {"00:10 at +0:30 is the day before", {2024, 3, 1, 0, 10, 0.5}, {2024, 3, 1, -1, 23 + 40 / 60.0}, JulianDayNumber(2, 29, 2024)},
        {"31 December late at -10 is the new year", {2023, 12, 31, 20, 0, -10.0}, {2023, 12, 31, 1, 6.0}, JulianDayNumber(1, 1, 2024)},
    };
    for (const auto& r : rows) {
        const UniversalMoment m = UniversalTimeOf(ChartMoment::At(r.local));
        EXPECT_EQ(m.dayShift, r.ut.dayShift) << r.name;
        EXPECT_NEAR(m.hours, r.ut.hours, 1e-12) << r.name;
        // Adding dayShift to the Julian day number of the kept date must give the Universal-Time
        // date. This holds across month and year ends without the date itself being rolled.
        EXPECT_EQ(JulianDayNumber(m.month, m.day, m.year) + m.dayShift, r.julianDay) << r.name;
    }
}

// The zone is given in decimal hours and subtracted from the local time. 05:00 at +10 gives -5,
// which is 19:00 the day before with dayShift -1. 00:15 at +5:45 gives 18.5 the day before. The
// day field stays 15 in every row.
TEST(UniversalTimeOfBirth, ZoneInHoursRollsTheDay) {
    struct Row { const char* name; int hour, minute; double zone; int dayShift; double hours; };
    const Row rows[] = {
        {"05:00 at +10", 5, 0, 10, -1, 19},
        {"20:30 at -8", 20, 30, -8, 1, 4.5},
        {"10:00 at +5:30", 10, 0, 5.5, 0, 4.5},
        {"00:15 at +5:45", 0, 15, 5.75, -1, 18.5},
        {"12:00 at 0", 12, 0, 0, 0, 12},
    };
    for (const auto& r : rows) {
        const UniversalMoment m = UniversalTimeOfBirth(15, 6, 1980, r.hour, r.minute, r.zone);
        EXPECT_EQ(m.dayShift, r.dayShift) << r.name;
        EXPECT_NEAR(m.hours, r.hours, 1e-12) << r.name;
        EXPECT_EQ(m.day, 15) << r.name;
    }
}

// The local fields are the UTC moment plus the offset in hours. Seconds are dropped, so 02:00:59
// at -3.5 is 22:30 on 31 December. A moment before 1970 has a negative epoch count and must still
// convert.
TEST(LocalDateTimeAt, ShiftsByTheOffset) {
    struct Row { const char* name; sys_seconds utc; double offset; LocalDateTime local; };
    const Row rows[] = {
        {"into the next day", Utc(2024, 3, 9, 22, 30), 2.0, {2024, 3, 10, 0, 30, 2.0}},
        {"half-hour zone", Utc(2024, 3, 10, 4, 30), 5.5, {2024, 3, 10, 10, 0, 5.5}},
        {"back over new year", Utc(2024, 1, 1, 2, 0, 59), -3.5, {2023, 12, 31, 22, 30, -3.5}},
        {"before 1970", Utc(1969, 7, 20, 20, 17), 0.0, {1969, 7, 20, 20, 17, 0.0}},
    };
    for (const auto& r : rows) EXPECT_EQ(LocalDateTimeAt(r.utc, r.offset), r.local) << r.name;
}

// ---------------------------------------------------------------------------------------
// Tray hand-over

TEST(UpdateTrayIcon, HandsOverOnlyAChangedNumber) {
    ChartEngine engine;
    std::vector<std::int64_t> shown;
    auto tray = [&](std::int64_t n) { shown.push_back(n); };

    engine.IconNumber = 5;
    UpdateTrayIcon(engine, tray);
    UpdateTrayIcon(engine, tray);
    EXPECT_EQ(shown, (std::vector<std::int64_t>{5}));
    EXPECT_EQ(engine.ShownIconNumber, 5);

    engine.IconNumber = 13;
    UpdateTrayIcon(engine, tray);
    engine.IconNumber = 5;
    UpdateTrayIcon(engine, tray);
    EXPECT_EQ(shown, (std::vector<std::int64_t>{5, 13, 5}));
}

// A fresh engine with no chart computed hands 99 to the tray.
TEST(UpdateTrayIcon, BeforeAnyChartTheTrayGets99) {
    ChartEngine engine;
    std::vector<std::int64_t> shown;
    UpdateTrayIcon(engine, [&](std::int64_t n) { shown.push_back(n); });
    EXPECT_EQ(shown, (std::vector<std::int64_t>{99}));
}

// With a null callback nothing is recorded, and ShownIconNumber stays 0. A throwing callback lets
// the exception through and also leaves ShownIconNumber at 0. That is why the following call tries
// the same number again.
TEST(UpdateTrayIcon, NoCallbackOrAFailingOneRecordsNothing) {
    ChartEngine engine;
    engine.IconNumber = 7;
    UpdateTrayIcon(engine, nullptr);
    EXPECT_EQ(engine.ShownIconNumber, 0);
    EXPECT_THROW(UpdateTrayIcon(engine, [](std::int64_t) { throw std::runtime_error("tray"); }),
                 std::runtime_error);
    EXPECT_EQ(engine.ShownIconNumber, 0);
    int calls = 0;
    UpdateTrayIcon(engine, [&](std::int64_t) { ++calls; });
    EXPECT_EQ(calls, 1) << "the next call tries again";
}

// ---------------------------------------------------------------------------------------
// Transit chart

// An engine as the start-up leaves it on the default settings: tables loaded, no natal chart.
ChartEngine StartedEngine() {
    // PrepareEngine loads the tables the chart cycle needs. Without it, ComputeChart would run on
    // an engine that start-up never prepared.
    ChartEngine engine;
    app::PrepareEngine(engine, DefaultSettingsSnapshot());
    return engine;
}

// Subtracting floor(x / 360) * 360 maps any value into 0 to 360, negatives included: -10 becomes
// 350.
double Norm360(double x) { return x - std::floor(x / 360.0) * 360.0; }
double Rad(double d) { return d * kPiValue / 180.0; }
double Deg(double r) { return r * 180.0 / kPiValue; }

// Smallest angle between two longitudes, degrees.
double AngleBetween(double a, double b) {
    const double d = std::fabs(Norm360(a) - Norm360(b));
    return d > 180 ? 360 - d : d;
}

// Reference sky, independent of the engine: low-precision solar and lunar theories with the
// sidereal time and obliquity of the present standards (geometric longitudes, mean equinox of
// date; the Sun good to about 0.01 degree, the Moon with 34 terms to about 0.01 degree).
struct ReferenceSky {
    double sun, moon, ascendant, midheaven, siderealHours;
};

// The Julian day is taken from the Unix epoch, whose Julian day is 2440587.5. T counts Julian
// centuries from 2000 January 1.5.
ReferenceSky Reference(sys_seconds utc, double eastLongitude, double latitude) {
    const double jd = 2440587.5 + duration<double>(utc.time_since_epoch()).count() / 86400.0;
    const double T = (jd - 2451545.0) / 36525.0;

    // The Sun is its mean longitude plus the equation of centre, built from the mean anomaly M.
    const double M = Rad(357.52911 + 35999.05029 * T - 0.0001537 * T * T);
    const double L0 = 280.46646 + 36000.76983 * T + 0.0003032 * T * T;
    const double C = (1.914602 - 0.004817 * T - 0.000014 * T * T) * std::sin(M) +
                     (0.019993 - 0.000101 * T) * std::sin(2 * M) + 0.000289 * std::sin(3 * M);
    const double sun = Norm360(L0 + C);

    // The lunar elongation, the solar and lunar anomalies and the argument of latitude drive the
    // 34 periodic terms. Their coefficients are in millionths of a degree.
    const double Lp = 218.3164477 + 481267.88123421 * T - 0.0015786 * T * T;
    const double D = Rad(297.8501921 + 445267.1114034 * T - 0.0018819 * T * T);
    const double Ms = Rad(357.5291092 + 35999.0502909 * T - 0.0001536 * T * T);
    const double Mp = Rad(134.9633964 + 477198.8675055 * T + 0.0087414 * T * T);
    const double F = Rad(93.2720950 + 483202.0175233 * T - 0.0036539 * T * T);
    const double E = 1 - 0.002516 * T - 0.0000074 * T * T;
    struct Term { int d, m, mp, f; double l; };
    static constexpr Term kTerms[] = {
        {0, 0, 1, 0, 6288774}, {2, 0, -1, 0, 1274027}, {2, 0, 0, 0, 658314},
        {0, 0, 2, 0, 213618},  {0, 1, 0, 0, -185116},  {0, 0, 0, 2, -114332},
        {2, 0, -2, 0, 58793},  {2, -1, -1, 0, 57066},  {2, 0, 1, 0, 53322},
        {2, -1, 0, 0, 45758},  {0, 1, -1, 0, -40923},  {1, 0, 0, 0, -34720},
        {0, 1, 1, 0, -30383},  {2, 0, 0, -2, 15327},   {0, 0, 1, 2, -12528},
        {0, 0, 1, -2, 10980},  {4, 0, -1, 0, 10675},   {0, 0, 3, 0, 10034},
        {4, 0, -2, 0, 8548},   {2, 1, -1, 0, -7888},   {2, 1, 0, 0, -6766},
        {1, 0, -1, 0, -5163},  {1, 1, 0, 0, 4987},     {2, -1, 1, 0, 4036},
        {2, 0, 2, 0, 3994},    {4, 0, 0, 0, 3861},     {2, 0, -3, 0, 3665},
        {0, 1, -2, 0, -2689},  {2, 0, -1, 2, -2602},   {2, -1, -2, 0, 2390},
        {1, 0, 1, 0, -2348},   {2, -2, 0, 0, 2236},    {0, 1, 2, 0, -2120},
        {0, 2, 0, 0, -2069},
    };
    double sum = 0;
    for (const auto& t : kTerms) {
        // Terms that hold the solar anomaly once are scaled by E, and terms that hold it twice by
        // E squared.
        const double e = t.m == 0 ? 1.0 : (std::abs(t.m) == 1 ? E : E * E);
        sum += t.l * e * std::sin(t.d * D + t.m * Ms + t.mp * Mp + t.f * F);
    }
    const double A1 = Rad(119.75 + 131.849 * T);
    const double A2 = Rad(53.09 + 479264.290 * T);
    // Three extra terms come from Venus, Jupiter and the lunar latitude argument.
    sum += 3958 * std::sin(A1) + 1962 * std::sin(Rad(Lp) - F) + 318 * std::sin(A2);
    const double moon = Norm360(Lp + sum / 1e6);

    // Greenwich mean sidereal time is in degrees. Adding the east longitude gives the right
    // ascension of the Midheaven.
    const double gmst = 280.46061837 + 360.98564736629 * (jd - 2451545.0) +
                        0.000387933 * T * T - T * T * T / 38710000.0;
    const double ramc = Norm360(gmst + eastLongitude);
    const double eps = Rad(23.4392911 - 0.0130042 * T);
    const double th = Rad(ramc);
    const double phi = Rad(latitude);
    // The Ascendant comes from RAMC, the obliquity and the latitude. atan2 places it in the right
    // quadrant before Norm360 maps it into 0 to 360.
    const double asc = Norm360(Deg(std::atan2(std::cos(th), -(std::sin(th) * std::cos(eps) +
                                                               std::tan(phi) * std::sin(eps)))));
    const double mc = Norm360(Deg(std::atan2(std::sin(th), std::cos(th) * std::cos(eps))));
    // Sidereal time is returned in hours, at 15 degrees an hour.
    return {sun, moon, asc, mc, ramc / 15.0};
}

// The place here is east positive and south negative, matching the default place of the settings.
// Four moments spread over six decades check sidereal time, Sun, Moon, Ascendant and Midheaven
// against the reference.
TEST(ComputeChart, MatchesAnIndependentSky) {
    // Cape Town (the default place: 33 55 S, 18 22 E), Placidus, tropical.
    const double east = 18 + 22 / 60.0;
    const double lat = -(33 + 55 / 60.0);
    const sys_seconds moments[] = {Utc(2024, 6, 21, 12, 30), Utc(2000, 1, 1, 12, 0),
                                   Utc(1987, 11, 3, 3, 41), Utc(2031, 2, 17, 19, 5)};
    for (const auto& utc : moments) {
        ChartEngine engine = StartedEngine();
        ComputeChart(engine, DefaultSettingsSnapshot(), ChartMoment::Present(utc));
        const ReferenceSky ref = Reference(utc, east, lat);
        const auto when = utc.time_since_epoch().count();
        // Tolerances: the two sidereal-time formulas differ by about 0.1 s over this century;
        // the reference Sun lacks aberration (0.006 degree); the two lunar series agree to
        // about 0.025 degree; the angles follow the sidereal time and the obliquity.
        EXPECT_NEAR(engine.LocalSiderealTime, ref.siderealHours, 0.5 / 3600) << when;
        // 0.015 degree allows for the 0.006-degree aberration the reference Sun lacks, plus its
        // own error.
        EXPECT_LT(AngleBetween(engine.TransitPositions[kSun], ref.sun), 0.015) << when;
        EXPECT_LT(AngleBetween(engine.TransitPositions[kMoon], ref.moon), 0.05) << when;
        // The chart reports both angles one arc-minute ahead.
        EXPECT_LT(AngleBetween(engine.TransitPositions[kAscendant], ref.ascendant + 1 / 60.0), 0.005) << when;
        EXPECT_LT(AngleBetween(engine.TransitPositions[kMidheaven], ref.midheaven + 1 / 60.0), 0.005) << when;
        // Under Placidus the Ascendant and Midheaven must equal cusps 1 and 10 exactly.
        EXPECT_DOUBLE_EQ(engine.TransitPositions[kAscendant], engine.TransitCusps[1]) << when;
        EXPECT_DOUBLE_EQ(engine.TransitPositions[kMidheaven], engine.TransitCusps[10]) << when;
    }
}

// Index 0 is preset to 123 to show that ComputeChart writes 0 there. The speeds 361 for the angles
// and 0 for the Part of Fortune are fixed values, not computed motions. IconNumber is the rising
// sign numbered 1 to 12: a first cusp at 95 gives 95 / 30 + 1 = 4.
TEST(ComputeChart, FillsEveryResult) {
    ChartEngine engine = StartedEngine();
    engine.TransitPositions[0] = 123;
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    ComputeChart(engine, settings, ChartMoment::Present(Utc(2024, 6, 21, 12, 30)));

    EXPECT_FALSE(engine.GivenDateMode);
    EXPECT_EQ(engine.TransitPositions[0], 0);
    EXPECT_EQ(engine.ZodiacOffset, 0);
    EXPECT_EQ(engine.TransitSpeeds[kAscendant], 361);
    EXPECT_EQ(engine.TransitSpeeds[kMidheaven], 361);
    EXPECT_EQ(engine.TransitSpeeds[kPartOfFortune], 0);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_GE(engine.TransitPositions[i], 0) << i;
        EXPECT_LT(engine.TransitPositions[i], 360) << i;
        // Each position text must be the one PositionText gives for that longitude and speed, so
        // retrograde bodies carry their mark.
        EXPECT_EQ(engine.TransitPositionTexts[i],
                  PositionText(engine, engine.TransitPositions[i], engine.TransitSpeeds[i])) << i;
    }
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(engine.TransitCuspTexts[i], PositionText(engine, engine.TransitCusps[i], 1)) << i;
    EXPECT_DOUBLE_EQ(engine.TransitPositions[kPartOfFortune],
                     PartOfFortune(engine.TransitPositions[kSun], engine.TransitPositions[kMoon],
                                   engine.TransitPositions[kAscendant], settings));
    EXPECT_EQ(engine.IconNumber, static_cast<std::int64_t>(engine.TransitCusps[1] / 30) + 1);
    // Both lists are complete and agree with the list functions on the same chart.
    PairTexts glyphs, orbs;
    // These are the same orbs as DefaultOrbs in test_aspects.cpp, and the default settings are
    // expected to give them.
    AspectOrbs defaultOrbs{8, 2, 2, 6, 8, 8, 2, 2, 8, 2};
    TransitAspects(engine.TransitPositions, engine.TransitSpeeds, defaultOrbs, 72, settings, glyphs, orbs);
    for (int n = 1; n <= 104; ++n) {
        EXPECT_EQ(engine.TransitAspectGlyphs[n], glyphs[n]) << n;
        EXPECT_EQ(engine.TransitAspectOrbs[n], orbs[n]) << n;
    }
    // Even with no natal chart, every natal entry holds a glyph and a six-character orb text.
    for (int n = 1; n <= 195; ++n) {
        EXPECT_FALSE(engine.NatalAspectGlyphs[n].empty()) << n;
        EXPECT_EQ(engine.NatalAspectOrbs[n].size(), 6u) << n;
    }
}

// 05:00 at +5:30 on 22 June is 23:30 UTC on 21 June. The two charts must be equal to the last bit,
// and only the given one is in given-date mode.
TEST(ComputeChart, NowAndTheSameGivenMomentAgree) {
    ChartEngine now = StartedEngine();
    ChartEngine given = StartedEngine();
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    ComputeChart(now, settings, ChartMoment::Present(Utc(2024, 6, 21, 23, 30)));
    ComputeChart(given, settings, ChartMoment::At({2024, 6, 22, 5, 0, 5.5}));
    EXPECT_TRUE(given.GivenDateMode);
    EXPECT_EQ(now.TransitPositions, given.TransitPositions);
    EXPECT_EQ(now.TransitCusps, given.TransitCusps);
    EXPECT_EQ(now.LocalSiderealTime, given.LocalSiderealTime);
}

// EW 0 and NS 1 mean east and south, as the row names and the signs show. In each row the
// longitude is west positive, so LST = GST - longitude / 15, kept positive by adding 48 before
// taking it modulo 24.
TEST(ComputeChart, PlaceSigns) {
    struct Row { const char* name; int ew, ns; double longitude, latitude; };  // west +, north +
    const Row rows[] = {
        {"east and south", 0, 1, -(18 + 22 / 60.0), -(33 + 55 / 60.0)},
        {"west and north", 1, 0, 18 + 22 / 60.0, 33 + 55 / 60.0},
    };
    const sys_seconds utc = Utc(2024, 6, 21, 12, 30);
    // A reference taken at longitude 0 gives Greenwich sidereal time in hours.
    const double gst = Reference(utc, 0, 0).siderealHours;
    for (const auto& r : rows) {
        SettingsSnapshot settings = DefaultSettingsSnapshot();
        settings.Set("EW", r.ew);
        settings.Set("NS", r.ns);
        ChartEngine engine = StartedEngine();
        ComputeChart(engine, settings, ChartMoment::Present(utc));
        const double lst = std::fmod(gst - r.longitude / 15.0 + 48.0, 24.0);
        EXPECT_NEAR(engine.LocalSiderealTime, lst, 0.5 / 3600) << r.name;
        double asc = 0, mc = 0;
        // The Ascendant is recomputed from the engine's own sidereal time and obliquity. This
        // checks only that the place signs reach the latitude and longitude.
        AscendantAndMidheaven(Radians(engine.LocalSiderealTime * 15), Radians(r.latitude), asc, mc,
                              engine.Obliquity, 0);
        EXPECT_NEAR(engine.TransitPositions[kAscendant], asc, 1e-9) << r.name;
    }
}

// House 5 and House 4 change the cusps but not the Ascendant or Midheaven. Under House 5 cusp 1 no
// longer equals the Ascendant. Under House 4 cusp 1 still equals the Ascendant, but cusp 10 no
// longer equals the Midheaven.
TEST(ComputeChart, HouseSystemsAndTheAngles) {
    const sys_seconds utc = Utc(2024, 6, 21, 12, 30);
    ChartEngine placidus = StartedEngine();
    ComputeChart(placidus, DefaultSettingsSnapshot(), ChartMoment::Present(utc));
    const double asc = placidus.TransitPositions[kAscendant];
    const double mc = placidus.TransitPositions[kMidheaven];

    SettingsSnapshot whole = DefaultSettingsSnapshot();
    whole.Set("House", 5);
    ChartEngine w = StartedEngine();
    ComputeChart(w, whole, ChartMoment::Present(utc));
    EXPECT_DOUBLE_EQ(w.TransitPositions[kAscendant], asc) << "Whole keeps the Ascendant";
    EXPECT_DOUBLE_EQ(w.TransitPositions[kMidheaven], mc);
    EXPECT_NE(w.TransitCusps[1], asc);

    SettingsSnapshot equal = DefaultSettingsSnapshot();
    equal.Set("House", 4);
    ChartEngine e = StartedEngine();
    ComputeChart(e, equal, ChartMoment::Present(utc));
    EXPECT_DOUBLE_EQ(e.TransitPositions[kAscendant], e.TransitCusps[1]);
    EXPECT_DOUBLE_EQ(e.TransitPositions[kMidheaven], mc) << "Equal keeps the Midheaven";
    EXPECT_NE(e.TransitCusps[10], mc);
}

// House 6 sets every cusp to 0 with the text of 0 at speed 1. The Ascendant, Midheaven and Part of
// Fortune still match the Placidus chart, and both angles stay flagged for the wheel. IconNumber
// still follows the rising sign rather than a first cusp of 0, which would give Aries.
TEST(ComputeChart, NoHousesStillHasAnAscendantAndMidheaven) {
    const sys_seconds utc = Utc(2024, 6, 21, 12, 30);
    ChartEngine placidus = StartedEngine();
    ComputeChart(placidus, DefaultSettingsSnapshot(), ChartMoment::Present(utc));

    SettingsSnapshot none = DefaultSettingsSnapshot();
    none.Set("House", 6);
    ChartEngine engine = StartedEngine();
    ComputeChart(engine, none, ChartMoment::Present(utc));
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(engine.TransitCusps[i], 0) << i;
        EXPECT_EQ(engine.TransitCuspTexts[i], PositionText(engine, 0, 1)) << i;
    }
    EXPECT_DOUBLE_EQ(engine.TransitPositions[kAscendant], placidus.TransitPositions[kAscendant]);
    EXPECT_DOUBLE_EQ(engine.TransitPositions[kMidheaven], placidus.TransitPositions[kMidheaven]);
    EXPECT_TRUE(engine.WheelFlags[kAscendant]);
    EXPECT_TRUE(engine.WheelFlags[kMidheaven]);
    EXPECT_DOUBLE_EQ(engine.TransitPositions[kPartOfFortune], placidus.TransitPositions[kPartOfFortune]);
    EXPECT_EQ(engine.IconNumber, placidus.IconNumber) << "rising sign, not Aries";
}

// Zodiac 1 subtracts the ayanamsa from every position, so each sidereal position is the tropical
// one plus ZodiacOffset. The offset must be about -25.1 in 2024.
TEST(ComputeChart, SiderealZodiac) {
    SettingsSnapshot settings = DefaultSettingsSnapshot();
    settings.Set("Zodiac", 1);
    const sys_seconds utc = Utc(2024, 6, 21, 12, 30);
    ChartEngine tropical = StartedEngine();
    ComputeChart(tropical, DefaultSettingsSnapshot(), ChartMoment::Present(utc));
    ChartEngine sidereal = StartedEngine();
    ComputeChart(sidereal, settings, ChartMoment::Present(utc));
    EXPECT_NEAR(sidereal.ZodiacOffset, -25.1, 0.5);  // minus the ayanamsa in 2024
    EXPECT_LT(AngleBetween(sidereal.TransitPositions[kSun],
                           tropical.TransitPositions[kSun] + sidereal.ZodiacOffset), 1e-6);
    EXPECT_LT(AngleBetween(sidereal.TransitPositions[kAscendant],
                           tropical.TransitPositions[kAscendant] + sidereal.ZodiacOffset), 1e-6);
}

// CustDeg is given as the text "72.5" and must be read once per computation, although both lists
// use the angle. Rebuilding the transit list with 72.5 must give the same orb texts.
TEST(ComputeChart, CustomAngleIsReadOncePerComputation) {
    RecordingSettings settings(DefaultSettingsSnapshot());
    settings.Set("CustDeg", "72.5");
    settings.Set("ShowCust", true);
    ChartEngine engine = StartedEngine();
    ComputeChart(engine, settings, ChartMoment::Present(Utc(2024, 6, 21, 12, 30)));
    int reads = 0;
    for (const auto& k : settings.reads()) reads += k == "CustDeg";
    EXPECT_EQ(reads, 1);
    // The lists were built with that one real angle.
    PairTexts glyphs, orbs;
    TransitAspects(engine.TransitPositions, engine.TransitSpeeds,
                   AspectOrbs{8, 2, 2, 6, 8, 8, 2, 2, 8, 2}, 72.5, settings, glyphs, orbs);
    for (int n = 1; n <= 104; ++n) EXPECT_EQ(engine.TransitAspectOrbs[n], orbs[n]) << n;
}

// The loop steps through 96 hours from 1 June 2024 until the Moon is void of course. With VOCIcon
// on, as in the default settings, the icon is 13. With it off, the icon is the rising-sign number.
TEST(ComputeChart, VoidMoonIconNeedsVocIcon) {
    // Find a moment with a void Moon: step through a day by the hour.
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    for (int h = 0; h < 24 * 4; ++h) {
        ChartEngine engine = StartedEngine();
        ComputeChart(engine, settings, ChartMoment::Present(Utc(2024, 6, 1, 0, 0) + hours{h}));
        if (!engine.MoonVoid) continue;
        EXPECT_EQ(engine.IconNumber, 13);
        SettingsSnapshot off = settings;
        off.Set("VOCIcon", false);
        ComputeChart(engine, off, ChartMoment::Present(Utc(2024, 6, 1, 0, 0) + hours{h}));
        EXPECT_EQ(engine.IconNumber, static_cast<std::int64_t>(engine.TransitCusps[1] / 30) + 1);
        return;
    }
    FAIL() << "no void-of-course Moon found in four days";
}

// Only a present moment hands anything to the callbacks. A given-date chart leaves ShownIconNumber
// at 0 and PreviousNoticeList at its start value. The first present chart only records its list of
// notices. The second, eight hours on, posts the aspects that are new since then.
TEST(ComputeChart, OnlyThePresentMomentHandsOver) {
    ChartEngine engine = StartedEngine();
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    std::vector<std::int64_t> icons;
    std::vector<Notice> notices;
    ChartCallbacks callbacks;
    callbacks.updateIcon = [&](std::int64_t n) { icons.push_back(n); };
    callbacks.postNotice = [&](const Notice& n) { notices.push_back(n); };
    // Every aspect of every body gives a notice.
    engine.NotifyAspectFlags.fill(true);
    // The flags for bodies 0 to 13 are all set, so every transiting body can raise a notice.
    for (int b = 0; b < 14; ++b) engine.TransitTransitNotifyFlags[b] = true;

    // A given-date chart (a shifted clock): no icon, no notice, the lists stay.
    ComputeChart(engine, settings, ChartMoment::At({2024, 6, 21, 14, 30, 2.0}), callbacks);
    EXPECT_TRUE(icons.empty());
    EXPECT_EQ(engine.ShownIconNumber, 0);
    EXPECT_EQ(engine.PreviousNoticeList, std::vector<std::string>{"START"});

    // The present moment: the icon once, the first notices only recorded.
    const sys_seconds t0 = Utc(2024, 6, 21, 12, 30);
    ComputeChart(engine, settings, ChartMoment::Present(t0), callbacks);
    // The same moment twice gives the same icon number, so the tray gets only one call.
    ComputeChart(engine, settings, ChartMoment::Present(t0), callbacks);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0], engine.IconNumber);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(engine.PreviousNoticeList.empty());

    // Eight hours on, the rising sign has changed and new aspects have formed.
    ComputeChart(engine, settings, ChartMoment::Present(t0 + hours{8}), callbacks);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_NE(icons[1], icons[0]);
    EXPECT_FALSE(notices.empty());
    for (const auto& n : notices) EXPECT_EQ(n.title, "Transit to Transit");

    // A computation on a copy with no callbacks hands nothing over.
    ChartEngine copy = engine;
    // Without callbacks the copy still computes, but nothing reaches the vectors the earlier
    // callbacks fill.
    ComputeChart(copy, settings, ChartMoment::Present(t0));
    EXPECT_EQ(icons.size(), 2u);
}

// ---------------------------------------------------------------------------------------
// Natal chart

TEST(ComputeNatalChart, SameMomentAndPlaceAsATransitChart) {
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    ChartEngine engine = StartedEngine();
    // 05:41 at +2 at the default place is the moment the natal call below describes. The same
    // moment and place must give the same chart through either path.
    ComputeChart(engine, settings, ChartMoment::At({1987, 11, 3, 5, 41, 2.0}));
    const ChartEngine transit = engine;
    // Arguments: day, month, year, hour, minute, then longitude and latitude in degrees and
    // minutes, then zone, then the two place signs. Here 18 22, 33 55 with -1 and -1 must give the
    // default place.
    ComputeNatalChart(engine, settings, 3, 11, 1987, 5, 41, 18, 22, 33, 55, 2.0, -1, -1);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_DOUBLE_EQ(engine.NatalPositions[i], transit.TransitPositions[i]) << i;
        EXPECT_EQ(engine.NatalPositionTexts[i], transit.TransitPositionTexts[i]) << i;
        // The Part of Fortune's natal speed is checked apart: it must be 0.
        if (i <= 14) {
            EXPECT_EQ(engine.NatalSpeeds[i], transit.TransitSpeeds[i]) << i;
        }
    }
    for (int i = 1; i <= 12; ++i) {
        EXPECT_DOUBLE_EQ(engine.NatalCusps[i], transit.TransitCusps[i]) << i;
        EXPECT_EQ(engine.NatalCuspTexts[i], transit.TransitCuspTexts[i]) << i;
    }
    EXPECT_EQ(engine.NatalPositions[0], 0);
    EXPECT_EQ(engine.NatalSpeeds[kPartOfFortune], 0);
}

// A natal computation may change only natal fields. Sidereal time, centuries, obliquity, transit
// positions, cusps, aspect list, void Moon and icon must equal their values before it.
TEST(ComputeNatalChart, LeavesTheTransitChartAlone) {
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    ChartEngine engine = StartedEngine();
    ComputeChart(engine, settings, ChartMoment::Present(Utc(2024, 6, 21, 12, 30)));
    const ChartEngine before = engine;
    ComputeNatalChart(engine, settings, 15, 6, 1980, 10, 0, 77, 12, 28, 36, 5.5, -1, 1);
    EXPECT_EQ(engine.LocalSiderealTime, before.LocalSiderealTime);
    EXPECT_EQ(engine.JulianCenturies, before.JulianCenturies);
    EXPECT_EQ(engine.Obliquity, before.Obliquity);
    EXPECT_EQ(engine.TransitPositions, before.TransitPositions);
    EXPECT_EQ(engine.TransitCusps, before.TransitCusps);
    EXPECT_EQ(engine.TransitAspectGlyphs, before.TransitAspectGlyphs);
    EXPECT_EQ(engine.MoonVoid, before.MoonVoid);
    EXPECT_EQ(engine.IconNumber, before.IconNumber);
    EXPECT_TRUE(engine.HasNatalChart());
    // The natal list is rebuilt against the natal chart just computed.
    PairTexts glyphs, orbs;
    // The natal list must equal one built from the new natal positions with an orb of 1 and angle
    // 72.
    NatalAspects(engine.TransitPositions, engine.TransitSpeeds, engine.NatalPositions, 1, 72,
                 settings, glyphs, orbs);
    EXPECT_EQ(engine.NatalAspectGlyphs, glyphs);
    EXPECT_EQ(engine.NatalAspectOrbs, orbs);
}

// 10:00 at +5.5 and 09:30 at +5 are both 04:30 UT. Both charts must be equal exactly, because the
// zone is subtracted as hours.
TEST(ComputeNatalChart, ZoneIsAnExactNumberOfHours) {
    // 10:00 at +5:30 in Delhi is 04:30 UT: the same chart as 09:30 at +5.
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    ChartEngine a = StartedEngine();
    ChartEngine b = StartedEngine();
    ComputeNatalChart(a, settings, 15, 6, 1980, 10, 0, 77, 12, 28, 36, 5.5, -1, 1);
    ComputeNatalChart(b, settings, 15, 6, 1980, 9, 30, 77, 12, 28, 36, 5.0, -1, 1);
    EXPECT_EQ(a.NatalPositions, b.NatalPositions);
    EXPECT_EQ(a.NatalCusps, b.NatalCusps);
}

// RecomputeNatalChart returns false when there is no birth record. After a birth has been stored,
// switching to Zodiac 1 recomputes it to the same result as a fresh chart. The Sun moves from
// about 353.28 to 328.88. Transit values stay as the last transit computation left them. Once the
// birth record is reset, the call returns false and leaves the positions as they were.
TEST(ComputeNatalChart, RecomputedInTheNewZodiacAsAFreshChartWithTheTransitsLeftAlone) {
    SettingsSnapshot settings = DefaultSettingsSnapshot();
    ChartEngine engine = StartedEngine();
    EXPECT_FALSE(RecomputeNatalChart(engine, settings)) << "no natal chart";
    ComputeNatalChart(engine, settings, 14, 3, 1975, 12, 0, 0, 7, 51, 30, 0.0, 1, 1);
    const NatalBirthData birth{14, 3, 1975, 12, 0, 0, 7, 51, 30, 0.0, 1, 1};
    ASSERT_EQ(engine.NatalBirth, std::optional(birth));
    ComputeChart(engine, settings, ChartMoment::Present(Utc(2024, 6, 21, 12, 30)));
    const ChartEngine tropical = engine;

    settings.Set("Zodiac", 1);
    ASSERT_TRUE(RecomputeNatalChart(engine, settings));
    ChartEngine fresh = StartedEngine();
    ComputeNatalChart(fresh, settings, birth);
    EXPECT_EQ(engine.NatalPositions, fresh.NatalPositions);
    EXPECT_EQ(engine.NatalCusps, fresh.NatalCusps);
    EXPECT_EQ(engine.NatalPositionTexts, fresh.NatalPositionTexts);
    EXPECT_EQ(engine.NatalSpeeds, fresh.NatalSpeeds);
    EXPECT_NEAR(tropical.NatalPositions[kSun], 353.28, 0.01);
    EXPECT_NEAR(engine.NatalPositions[kSun], 328.88, 0.01);
    EXPECT_FALSE(SameNatalChart(engine, tropical));
    // The transit values of the last transit computation stay.
    EXPECT_EQ(engine.ZodiacOffset, tropical.ZodiacOffset);
    EXPECT_EQ(engine.SiderealTimeText, tropical.SiderealTimeText);
    EXPECT_EQ(engine.JulianCenturiesNextDay, tropical.JulianCenturiesNextDay);
    EXPECT_EQ(engine.WheelFlags, tropical.WheelFlags);
    EXPECT_EQ(engine.TransitPositions, tropical.TransitPositions);

    // A chart whose birth data are unknown stays as it is.
    engine.NatalBirth.reset();
    settings.Set("Zodiac", 0);
    EXPECT_FALSE(RecomputeNatalChart(engine, settings));
    EXPECT_EQ(engine.NatalPositions, fresh.NatalPositions);
}

// The comparison wraps at 0 Aries, so 359.9999999999 and 0.0000000001 count as the same. A cusp
// moved by 1e-6 counts as another chart.
TEST(ComputeNatalChart, SameNatalChartAllowsItsToleranceAcrossZeroAries) {
    ChartEngine a, b;
    a.NatalPositions[kSun] = 359.9999999999;
    b.NatalPositions[kSun] = 0.0000000001;
    EXPECT_TRUE(SameNatalChart(a, b));
    b.NatalCusps[5] = 1e-6;
    EXPECT_FALSE(SameNatalChart(a, b));
}

// Each position and each cusp is moved alone by 1e-6, wrapped by Mod360. Each move must be seen in
// both argument orders, so the comparison covers every value and is not one-sided.
TEST(ComputeNatalChart, SameNatalChartComparesEveryPositionAndEveryCusp) {
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    ChartEngine chart = StartedEngine();
    ComputeNatalChart(chart, settings, 14, 3, 1975, 12, 0, 0, 7, 51, 30, 0.0, 1, 1);
    ASSERT_TRUE(SameNatalChart(chart, chart));
    // Each value moved alone, by more than the tolerance, makes another chart.
    for (int i = 1; i <= kBodyCount; ++i) {
        ChartEngine moved = chart;
        moved.NatalPositions[i] = Mod360(moved.NatalPositions[i] + 1e-6);
        EXPECT_FALSE(SameNatalChart(chart, moved)) << "position " << i;
        EXPECT_FALSE(SameNatalChart(moved, chart)) << "position " << i;
    }
    for (int h = 1; h <= 12; ++h) {
        ChartEngine moved = chart;
        moved.NatalCusps[h] = Mod360(moved.NatalCusps[h] + 1e-6);
        EXPECT_FALSE(SameNatalChart(chart, moved)) << "cusp " << h;
        EXPECT_FALSE(SameNatalChart(moved, chart)) << "cusp " << h;
    }
}

TEST(ComputeNatalChart, KeepsItsOwnCalculationSettingsWhenRecomputedInTheNewZodiac) {
    // 14 March 1975, 11 PM at London: a night birth, so the Part of Fortune's rule counts.
    const NatalBirthData birth{14, 3, 1975, 23, 0, 0, 7, 51, 30, 0.0, 1, 1};
    // The stored settings are house system, ephemeris and PFDay, in that order.
    const NatalChartSettings own = {kKoch, 1, 1};
    SettingsSnapshot computedWith = DefaultSettingsSnapshot();
    computedWith.Set("House", own[0]);
    computedWith.Set("Ephemeris", own[1]);
    computedWith.Set("PFDay", own[2]);
    ChartEngine engine = StartedEngine();
    ComputeNatalChart(engine, computedWith, birth);
    ASSERT_EQ(engine.NatalSettings, std::optional(own));
    ASSERT_EQ(engine.NatalBirth, std::optional(birth));

    // Today's settings differ in every one of them; the zodiac is now sidereal.
    SettingsSnapshot today = DefaultSettingsSnapshot();
    today.Set("Zodiac", 1);
    // Only the zodiac comes from today's settings. The chart must equal one computed with its own
    // house system, ephemeris and PFDay under Zodiac 1, and it must differ from one built with all
    // of today's settings.
    ASSERT_TRUE(RecomputeNatalChart(engine, today));
    ChartEngine want = StartedEngine();
    computedWith.Set("Zodiac", 1);
    ComputeNatalChart(want, computedWith, birth);
    EXPECT_EQ(engine.NatalPositions, want.NatalPositions);
    EXPECT_EQ(engine.NatalCusps, want.NatalCusps);
    EXPECT_EQ(engine.NatalPositionTexts, want.NatalPositionTexts);
    EXPECT_EQ(engine.NatalCuspTexts, want.NatalCuspTexts);
    EXPECT_EQ(engine.NatalSpeeds, want.NatalSpeeds);
    EXPECT_EQ(engine.NatalSettings, std::optional(own));
    ChartEngine withToday = StartedEngine();
    ComputeNatalChart(withToday, today, birth);
    EXPECT_FALSE(SameNatalChart(engine, withToday));
    // NatalChartOf takes the same own settings over the settings given.
    EXPECT_TRUE(SameNatalChart(NatalChartOf(StartedEngine(), today, birth, own), want));
    EXPECT_TRUE(SameNatalChart(NatalChartOf(StartedEngine(), today, birth), withToday));
}

// Clearing the texts and calling BuildNatalTexts must reproduce them exactly. Cusps use
// kCuspDailyMotion, which is not negative, so no cusp gets the retrograde mark.
TEST(ComputeNatalChart, TextsAreTheOnesBuildNatalTextsWrites) {
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    ChartEngine engine = StartedEngine();
    ComputeNatalChart(engine, settings, 8, 9, 2024, 12, 0, 0, 0, 51, 30, 0, 1, 1);
    ChartEngine rebuilt = engine;
    rebuilt.NatalPositionTexts = {};
    rebuilt.NatalCuspTexts = {};
    BuildNatalTexts(rebuilt);
    EXPECT_EQ(rebuilt.NatalPositionTexts, engine.NatalPositionTexts);
    EXPECT_EQ(rebuilt.NatalCuspTexts, engine.NatalCuspTexts);
    // Cusps are never marked, whatever their value.
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(engine.NatalCuspTexts[h], PositionText(engine, engine.NatalCusps[h], kCuspDailyMotion));
    EXPECT_GE(kCuspDailyMotion, 0.0);
}

// Bodies 1 to 12 end with '>' exactly when their natal speed is negative. Bodies 13 to 15 never
// carry it.
TEST(ComputeNatalChart, RetrogradeBodiesAtBirthAreMarked) {
    // Saturn stood opposite the Sun on 8 September 2024, in the middle of its retrograde loop.
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    ChartEngine engine = StartedEngine();
    ComputeNatalChart(engine, settings, 8, 9, 2024, 12, 0, 0, 0, 51, 30, 0, 1, 1);
    EXPECT_LT(engine.NatalSpeeds[kSaturn], 0);
    EXPECT_GT(engine.NatalSpeeds[kSun], 0);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(engine.NatalPositionTexts[i].back() == '>', engine.NatalSpeeds[i] < 0) << i;
    for (int i = 13; i <= 15; ++i) EXPECT_NE(engine.NatalPositionTexts[i].back(), '>') << i;
}

// With House 6 every natal cusp is 0. The Ascendant, Midheaven and Part of Fortune still equal
// those of the same birth computed with houses.
TEST(ComputeNatalChart, NoHousesStillHasAnAscendant) {
    SettingsSnapshot none = DefaultSettingsSnapshot();
    none.Set("House", 6);
    ChartEngine withHouses = StartedEngine();
    ChartEngine engine = StartedEngine();
    ComputeNatalChart(withHouses, DefaultSettingsSnapshot(), 15, 6, 1980, 10, 0, 18, 22, 33, 55, 2, -1, -1);
    ComputeNatalChart(engine, none, 15, 6, 1980, 10, 0, 18, 22, 33, 55, 2, -1, -1);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(engine.NatalCusps[i], 0) << i;
    EXPECT_DOUBLE_EQ(engine.NatalPositions[kAscendant], withHouses.NatalPositions[kAscendant]);
    EXPECT_DOUBLE_EQ(engine.NatalPositions[kMidheaven], withHouses.NatalPositions[kMidheaven]);
    EXPECT_DOUBLE_EQ(engine.NatalPositions[kPartOfFortune], withHouses.NatalPositions[kPartOfFortune]);
}

}  // namespace
}  // namespace kelvaronde::engine
