// The engine start-up: settings copied into the engine by their reading rules, stored natal
// values treated as outside input, the natal texts, the font check and the order of the
// start-up around the opening of the clock window.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/default_settings.h"
#include "clock/clock_window.h"
#include "engine/chart_cycle.h"
#include "engine/tables.h"
#include "engine/texts.h"
#include "platform/glyphs.h"
#include "test_clock_fixture.h"

namespace kelvaronde::clocktest {
namespace {

using app::DefaultSettingsSnapshot;
using app::PreferencesModule::Preferences;

// Reuses ClockFixture as it is; the tests below read the messages it records through messages_.
class EngineStartupTest : public ClockFixture {};

// A switch is on only for a value equal to 1 or true: 1.0 counts as on, while 2, -1, false and an
// empty value all read as off.
TEST_F(EngineStartupTest, SwitchesAreOnOnlyForOneOrTrue) {
    const struct {
        const char* name;
        engine::SettingValue value;
        bool on;
    } cases[] = {{"1", 1, true},         {"0", 0, false},        {"2", 2, false},
                 {"-1", -1, false},      {"true", true, true},   {"false", false, false},
                 {"1.0", 1.0, true},     {"empty", {}, false}};
    for (const auto& c : cases) {
        engine::SettingsSnapshot s = DefaultSettingsSnapshot();
        s.Set("Moon", c.value);       // a body on the wheel
        s.Set("NMars", c.value);      // a body in the aspect lists
        s.Set("SMC", c.value);        // a body in the daily scan, entry 14
        s.Set("OWFortune", c.value);  // a body of the outer wheel, entry 30
        engine::ChartEngine e;
        // Entries 13 and 14 are set to true before loading, so the checks below show that
        // LoadEngineSettings clears them whatever value the switches were given.
        e.WheelFlags[13] = e.WheelFlags[14] = true;
        app::LoadEngineSettings(e, s);
        EXPECT_EQ(e.WheelFlags[engine::kMoon], c.on) << c.name;
        EXPECT_EQ(e.AspectListFlags[engine::kMars], c.on) << c.name;
        EXPECT_EQ(e.ScanFlags[14], c.on) << c.name;
        EXPECT_EQ(e.WheelFlags[30], c.on) << c.name;
        EXPECT_FALSE(e.WheelFlags[13]) << c.name << ": the house systems decide the Ascendant";
        EXPECT_FALSE(e.WheelFlags[14]) << c.name << ": and the Midheaven";
    }
}

// Each group of keys lands at its own array entry: positions by body number counted from 1, cusps
// by house number, the TTT and aspect-notify flags counted from 0, and colours by body number.
TEST_F(EngineStartupTest, GroupsLandAtTheirEntries) {
    engine::SettingsSnapshot s = DefaultSettingsSnapshot();
    s.Set("SunPos", 10.5);
    s.Set("FortunePos", 15.0);
    s.Set("AscPos", 13.0);
    s.Set("MCPos", 14.0);
    s.Set("House1", 100.25);
    // An integer 70 is read as the double 70.0 in the cusp array.
    s.Set("House12", 70);
    s.Set("TTTSun", true);
    s.Set("TTTMoon", false);
    s.Set("TTTMidheaven", 1);
    s.Set("NotifyAspectConj", 1);
    s.Set("NotifyAspectCust", true);
    // As the checks below show, "&c11223300" is stored as 0x00112233: the eight digits end up
    // shifted down by one byte.
    s.Set("SunColor", "&c11223300");
    s.Set("NPFColor", "&c44556600");
    // The value 0 turns notifications off, following the same switch rule as above.
    s.Set("DoNotifications", 0);
    s.Set("UpdateFrequency", 7);
    engine::ChartEngine e;
    app::LoadEngineSettings(e, s);
    EXPECT_DOUBLE_EQ(e.NatalPositions[1], 10.5);
    EXPECT_DOUBLE_EQ(e.NatalPositions[15], 15.0) << "FortunePos goes to the Part of Fortune";
    EXPECT_DOUBLE_EQ(e.NatalPositions[13], 13.0);
    EXPECT_DOUBLE_EQ(e.NatalPositions[14], 14.0);
    EXPECT_DOUBLE_EQ(e.NatalCusps[1], 100.25);
    EXPECT_DOUBLE_EQ(e.NatalCusps[12], 70.0);
    EXPECT_TRUE(e.TransitTransitNotifyFlags[0]) << "zero-based: the Sun at 0";
    EXPECT_FALSE(e.TransitTransitNotifyFlags[1]);
    EXPECT_TRUE(e.TransitTransitNotifyFlags[13]);
    EXPECT_TRUE(e.NotifyAspectFlags[0]);
    EXPECT_TRUE(e.NotifyAspectFlags[9]);
    EXPECT_EQ(e.BodyColors[1], 0x00112233u);
    EXPECT_EQ(e.BodyColors[30], 0x00445566u);
    EXPECT_FALSE(e.DoNotifications);
    EXPECT_EQ(e.UpdateFrequency, 7);
}

// A stored value of -1 marks a missing entry and keeps the chart usable; any other value outside
// [0, 360), including NaN and both infinities, means the engine holds no natal chart.
TEST_F(EngineStartupTest, StoredNatalValuesOutsideTheWheelMeanNoNatalChart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double value;
        bool usable;
    } values[] = {
        {"missing mark", -1.0, true}, {"zero", 0.0, true},       {"inside", 359.99, true},
        {"360", 360.0, false},        {"negative", -0.5, false}, {"below -1", -2.0, false},
        {"huge", 1e300, false},       {"nan", nan, false},       {"infinity", inf, false},
        {"minus infinity", -inf, false},
    };
    for (const auto& v : values) {
        // Each bad value is tried in an ordinary body, in the Midheaven and in a house cusp.
        for (const char* key : {"VenusPos", "MCPos", "House7"}) {
            engine::SettingsSnapshot s = DefaultSettingsSnapshot();
            // With the Sun at 280 the chart counts as present whenever the value under test is
            // harmless.
            s.Set("SunPos", 280.0);
            s.Set(key, v.value);
            engine::ChartEngine e;
            // The sign glyphs are filled before the texts are built further on.
            engine::FillSignGlyphs(e);
            app::LoadEngineSettings(e, s);
            EXPECT_EQ(e.HasNatalChart(), v.usable) << key << " " << v.name;
            // After loading, every position and cusp is either -1 or in [0, 360), so a bad value
            // never remains in the arrays, whichever key held it.
            for (int i = 1; i <= 15; ++i) {
                const double p = e.NatalPositions[i];
                EXPECT_TRUE(p == -1.0 || (p >= 0.0 && p < 360.0)) << key << " " << v.name << " body " << i;
            }
            for (int i = 1; i <= 12; ++i) {
                const double c = e.NatalCusps[i];
                EXPECT_TRUE(c == -1.0 || (c >= 0.0 && c < 360.0)) << key << " " << v.name << " cusp " << i;
            }
            engine::BuildNatalTexts(e);  // never indexes past the sign table
            // The Moon's text still matches a position of 1.0 with no motion, so dropping one bad
            // value leaves the other entries as they were.
            EXPECT_EQ(e.NatalPositionTexts[2], engine::PositionText(e, 1.0, 0)) << "usable entries stay";
        }
    }
}

// The '>' mark goes only on a body whose natal speed is negative; cusps have no speed and never
// get the mark.
TEST_F(EngineStartupTest, NatalTextsAreMarkedRetrogradeByTheNatalMotions) {
    engine::ChartEngine& e = app::SharedEngine();
    GiveNatalChart(e, 123.5);
    // All speeds are zeroed first, so body 3 is the only retrograde body.
    e.NatalSpeeds = {};
    e.NatalSpeeds[3] = -1.0;
    engine::BuildNatalTexts(e);
    // Cusp texts are built with a speed of 0, which is why no cusp gets the mark.
    EXPECT_EQ(e.NatalCuspTexts[1], engine::PositionText(e, 123.5, 0));
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(e.NatalPositionTexts[i].find('>') != std::string::npos, i == 3) << "body " << i;
        EXPECT_EQ(e.NatalPositionTexts[i], engine::PositionText(e, e.NatalPositions[i], e.NatalSpeeds[i])) << "body " << i;
    }
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(e.NatalCuspTexts[h].find('>'), std::string::npos) << "cusp " << h;
}

// A birth in London: 14 March 1975, 12:00 noon UT, 51°30' N 0°07' W.
engine::NatalBirthData LondonBirth() { return {14, 3, 1975, 12, 0, 0, 7, 51, 30, 0.0, +1, +1}; }

// The same birth data as the preferences window stores them.
void StoreLondonBirthData() {
    // With AMPM at 1, hour row 11 reads as 12:00; the "12 AM" case further on turns the same row
    // into 0:00.
    auto& p = Preferences();
    p.Set("NDay", 14);
    p.Set("NMonth", 3);
    p.Set("NYear", 1975);
    p.Set("NTimeH", 11);  // the row of 12 o'clock
    p.Set("AMPM", 1);
    p.Set("NTimeM", 0);
    p.Set("NLatD", 51);
    p.Set("NLatM", 30);
    // NNS 0 and NEW 1 both give a sign of +1, while the "south and east" case (NNS 1, NEW 0) turns
    // both into -1.
    p.Set("NNS", 0);
    p.Set("NLongD", 0);
    p.Set("NLongM", 7);
    p.Set("NEW", 1);
    p.Set("NTZone", 0.0);
    // With DST true, an hour is added to the zone: 5.5 becomes 6.5 in the birth data.
    p.Set("DST", false);
}

// Writes the natal chart of e into the settings as the window's "OK" does.
void StoreNatalChart(const engine::ChartEngine& e) {
    // Key i pairs with entry i + 1, since the engine's arrays start at body 1 and at house 1.
    for (std::size_t i = 0; i < app::kNatalPositionKeys.size(); ++i) {
        Preferences().Set(app::kNatalPositionKeys[i], e.NatalPositions[i + 1]);
    }
    for (std::size_t h = 0; h < app::kHouseKeys.size(); ++h) Preferences().Set(app::kHouseKeys[h], e.NatalCusps[h + 1]);
}

// True when any body's text carries the retrograde mark '>'.
bool AnyRetrogradeMark(const engine::BodyTexts& texts) {
    for (const std::string& t : texts) {
        if (t.find('>') != std::string::npos) return true;
    }
    return false;
}

TEST_F(EngineStartupTest, StoredNatalChartComesBackWithItsMarksInTheZodiacOfTheSettings) {
    const struct {
        const char* name;
        int computedIn;      // the zodiac the stored chart was computed in
        int settingsZodiac;  // "Zodiac" at the start
        bool birthDataChanged;
    } cases[] = {
        {"tropical chart, tropical clock", 0, 0, false},
        {"sidereal chart, sidereal clock", 1, 1, false},
        {"tropical chart, sidereal clock", 0, 1, false},
        {"sidereal chart, tropical clock", 1, 0, false},
        {"birth data changed after the chart", 0, 0, true},
        {"birth data changed, other zodiac", 0, 1, true},
    };
    // EngineStartup fills this shared engine, and each case then reads its result from it.
    engine::ChartEngine& e = app::SharedEngine();
    for (const auto& c : cases) {
        StoreLondonBirthData();
        Preferences().Set("Zodiac", c.computedIn);
        // The chart is computed into a separate engine value, in the zodiac set just above, so it
        // can be compared after start-up.
        const engine::ChartEngine computed = engine::NatalChartOf(e, Preferences(), LondonBirth());
        // The birth must have at least one retrograde body, otherwise the checks on marks further
        // down would prove nothing.
        ASSERT_TRUE(AnyRetrogradeMark(computed.NatalPositionTexts)) << c.name;
        StoreNatalChart(computed);
        Preferences().Set("Zodiac", c.settingsZodiac);
        if (c.birthDataChanged) Preferences().Set("NDay", 15);
        // Speeds and the birth record are cleared, so anything found after start-up must come from
        // EngineStartup itself.
        e.NatalSpeeds = {};
        e.NatalBirth.reset();

        // An empty callback: start-up runs without opening any window.
        app::EngineStartup({});

        if (c.birthDataChanged) {
            // Stored birth data that do not give the chart cannot move it: it stays as stored.
            EXPECT_EQ(e.NatalPositions, computed.NatalPositions) << c.name;
            EXPECT_EQ(e.NatalCusps, computed.NatalCusps) << c.name;
            // Speeds stay zero, so no text gets a retrograde mark.
            EXPECT_EQ(e.NatalSpeeds, engine::BodyDoubles{}) << c.name;
            EXPECT_FALSE(e.NatalBirth.has_value()) << c.name;
            EXPECT_FALSE(AnyRetrogradeMark(e.NatalPositionTexts)) << c.name;
            continue;
        }
        // What "Get your data" gives for the same birth data in the zodiac of the settings.
        const engine::ChartEngine fresh = engine::NatalChartOf(e, Preferences(), LondonBirth());
        EXPECT_EQ(e.NatalPositions, fresh.NatalPositions) << c.name;
        EXPECT_EQ(e.NatalCusps, fresh.NatalCusps) << c.name;
        EXPECT_EQ(e.NatalPositionTexts, fresh.NatalPositionTexts) << c.name;
        EXPECT_EQ(e.NatalCuspTexts, fresh.NatalCuspTexts) << c.name;
        EXPECT_EQ(e.NatalSpeeds, fresh.NatalSpeeds) << c.name;
        // The birth record read from the settings is kept on the engine.
        EXPECT_EQ(e.NatalBirth, std::optional(LondonBirth())) << c.name;
        if (c.computedIn == c.settingsZodiac) {
            EXPECT_EQ(e.NatalPositionTexts, computed.NatalPositionTexts) << c.name << ": the same marks";
        } else {
            // A Sun more than 20 degrees away from the stored one shows that the chart was
            // computed again in the other zodiac and not copied.
            EXPECT_GT(std::fabs(e.NatalPositions[engine::kSun] - computed.NatalPositions[engine::kSun]), 20.0) << c.name;
        }
    }
}

// When the chart's calculation settings were stored with it, start-up uses them; when they are
// stored as -1, it must find settings that give the stored chart again.
TEST_F(EngineStartupTest, StoredNatalChartIsMatchedWithTheSettingsItWasComputedWith) {
    // 14 March 1975, 11 PM at London: a night birth, so the Part of Fortune's rule counts.
    const engine::NatalBirthData night{14, 3, 1975, 23, 0, 0, 7, 51, 30, 0.0, +1, +1};
    const struct {
        const char* name;
        engine::NatalChartSettings computedWith;  // House, Ephemeris, PFDay
        bool storedWithTheChart;                  // "NatalHouse" and the rest written (else -1)
        engine::NatalChartSettings today;
        int zodiacToday;                          // the chart was computed in the tropical zodiac
    } cases[] = {
        {"stored settings, all changed since", {engine::kKoch, 1, 1}, true, {engine::kPlacidus, 0, 0}, 0},
        {"stored settings, all changed, sidereal clock", {engine::kEqual, 0, 1}, true, {engine::kPlacidus, 1, 0}, 1},
        {"earlier file, settings unchanged", {engine::kCampanus, 0, 0}, false, {engine::kCampanus, 0, 0}, 0},
        {"earlier file, house changed since", {engine::kKoch, 0, 0}, false, {engine::kPlacidus, 0, 0}, 0},
        {"earlier file, ephemeris changed since", {engine::kPlacidus, 1, 0}, false, {engine::kPlacidus, 0, 0}, 0},
        {"earlier file, rule changed since", {engine::kPlacidus, 0, 1}, false, {engine::kPlacidus, 0, 0}, 0},
        {"earlier file, all changed, sidereal clock", {engine::kWhole, 1, 1}, false, {engine::kNoHouses, 0, 0}, 1},
        {"earlier file, no houses", {engine::kNoHouses, 0, 1}, false, {engine::kRegiomontanus, 1, 0}, 0},
    };
    engine::ChartEngine& e = app::SharedEngine();
    // Writes the three calculation settings (house, ephemeris and Part of Fortune rule) under
    // their keys in Preferences.
    const auto setCalculation = [](const engine::NatalChartSettings& own) {
        for (std::size_t k = 0; k < own.size(); ++k) Preferences().Set(engine::kNatalChartSettingKeys[k], own[k]);
    };
    for (const auto& c : cases) {
        StoreLondonBirthData();
        // Row 10 with AMPM still at 1 gives 23:00, the hour of the night birth.
        Preferences().Set("NTimeH", 10);  // 11 PM
        Preferences().Set("Zodiac", 0);
        setCalculation(c.computedWith);
        const engine::ChartEngine computed = engine::NatalChartOf(e, Preferences(), night);
        ASSERT_TRUE(AnyRetrogradeMark(computed.NatalPositionTexts)) << c.name;
        StoreNatalChart(computed);
        for (std::size_t k = 0; k < app::kNatalChartSettingStoreKeys.size(); ++k) {
            // Either the settings the chart was computed with, or -1 in every key for a file
            // without them.
            Preferences().Set(app::kNatalChartSettingStoreKeys[k], c.storedWithTheChart ? c.computedWith[k] : -1);
        }
        setCalculation(c.today);
        Preferences().Set("Zodiac", c.zodiacToday);

        app::EngineStartup({});

        // What "Get your data" gives for the birth data with the chart's own settings, in the
        // zodiac of the settings.
        const engine::ChartEngine fresh = engine::NatalChartOf(e, Preferences(), night, c.computedWith);
        EXPECT_EQ(e.NatalPositions, fresh.NatalPositions) << c.name;
        EXPECT_EQ(e.NatalCusps, fresh.NatalCusps) << c.name;
        EXPECT_EQ(e.NatalPositionTexts, fresh.NatalPositionTexts) << c.name;
        EXPECT_EQ(e.NatalSpeeds, fresh.NatalSpeeds) << c.name;
        EXPECT_EQ(e.NatalBirth, std::optional(night)) << c.name;
        if (c.storedWithTheChart) {
            // Stored settings come back unchanged, even when today's settings differ in every
            // field.
            EXPECT_EQ(e.NatalSettings, std::optional(c.computedWith)) << c.name;
        } else {
            // Settings found by trying may differ where they cannot change the chart (the rule
            // of a chart the rule does not decide): they give it in either zodiac.
            ASSERT_TRUE(e.NatalSettings.has_value()) << c.name;
            // The found settings and the original ones are compared in the other zodiac as well,
            // so a match cannot rest on one zodiac alone.
            engine::OverlaidSettings otherZodiac(Preferences());
            otherZodiac.Set("Zodiac", 1 - c.zodiacToday);
            EXPECT_TRUE(engine::SameNatalChart(engine::NatalChartOf(e, otherZodiac, night, *e.NatalSettings),
                                               engine::NatalChartOf(e, otherZodiac, night, c.computedWith)))
                << c.name;
        }
        // The stored chart was computed in the tropical zodiac, so a tropical clock shows the same
        // texts, marks included.
        if (c.zodiacToday == 0) {
            EXPECT_EQ(e.NatalPositionTexts, computed.NatalPositionTexts) << c.name;
        }
    }
    // Stored settings that are no choice at all count as unknown.
    Preferences().Set("NatalHouse", 7);
    // 7 is no house choice, so the whole set reads as unknown, while 2 passes once every field
    // holds a whole-number choice.
    EXPECT_EQ(app::StoredNatalChartSettings(Preferences()), std::nullopt);
    Preferences().Set("NatalHouse", 2);
    Preferences().Set("NatalEphemeris", 1.5);
    // 1.5 is no whole choice for the ephemeris, so the set is again unknown.
    EXPECT_EQ(app::StoredNatalChartSettings(Preferences()), std::nullopt);
    Preferences().Set("NatalEphemeris", 1);
    Preferences().Set("NatalPFDay", 0);
    EXPECT_EQ(app::StoredNatalChartSettings(Preferences()), std::optional(engine::NatalChartSettings{2, 1, 0}));
}

// BirthDataFromSettings turns the tab's fields into birth data, or gives nullopt when any field
// has no valid reading.
TEST_F(EngineStartupTest, BirthDataAsTheNatalTabHoldsThem) {
    using Change = std::pair<const char*, engine::SettingValue>;
    const struct {
        const char* name;
        std::vector<Change> changes;
        std::optional<engine::NatalBirthData> birth;
    } cases[] = {
        {"as stored", {}, LondonBirth()},
        {"zone with daylight saving", {{"NTZone", 5.5}, {"DST", true}}, engine::NatalBirthData{14, 3, 1975, 12, 0, 0, 7, 51, 30, 6.5, +1, +1}},
        {"12 AM", {{"AMPM", 0}}, engine::NatalBirthData{14, 3, 1975, 0, 0, 0, 7, 51, 30, 0.0, +1, +1}},
        {"south and east", {{"NNS", 1}, {"NEW", 0}}, engine::NatalBirthData{14, 3, 1975, 12, 0, 0, 7, 51, 30, 0.0, -1, -1}},
        {"a zone off the grid", {{"NTZone", 3700 / 3600.0}}, engine::NatalBirthData{14, 3, 1975, 12, 0, 0, 7, 51, 30, 3700 / 3600.0, +1, +1}},
        {"no day 0", {{"NDay", 0}}, std::nullopt},
        {"no hour row 12", {{"NTimeH", 12}}, std::nullopt},
        {"a zone beyond any on Earth", {{"NTZone", 30}}, std::nullopt},
    };
    // Each case starts from the stored London data and applies only its own changes.
    for (const auto& c : cases) {
        StoreLondonBirthData();
        for (const auto& [key, value] : c.changes) Preferences().Set(key, value);
        // Day 0, hour row 12 and a zone of 30 hours each give nullopt, while an offset that is not
        // on a whole or half hour, such as 3700/3600, is kept as it is.
        EXPECT_EQ(app::BirthDataFromSettings(Preferences()), c.birth) << c.name;
    }
}

// Stored switches for the double wheel and the inner natal chart are cleared when no usable chart
// exists; a Sun at 400 lies off the wheel, so that chart is dropped.
TEST_F(EngineStartupTest, NoDoubleWheelWithoutANatalChart) {
    const struct {
        const char* name;
        double sun;
        bool on;
    } cases[] = {{"no natal chart", -1.0, false}, {"a natal chart", 42.0, true}, {"a chart dropped as unusable", 400.0, false}};
    engine::ChartEngine& e = app::SharedEngine();
    for (const auto& c : cases) {
        Preferences().Set("SunPos", c.sun);
        Preferences().Set("ShowOuter", true);
        Preferences().Set("NatalInner", true);
        // Each case sets the Sun again before start-up, so no earlier case's chart decides the
        // result.
        app::EngineStartup({});
        EXPECT_EQ(e.ShowOuter, c.on) << c.name;
        EXPECT_EQ(e.NatalInner, c.on) << c.name;
    }
}

TEST_F(EngineStartupTest, FontMessageOnlyWithoutAnySymbolFont) {
    // The argument says whether a symbol font is present; the message is posted only when it is
    // false, and only once.
    app::CheckSymbolFont(true);
    EXPECT_TRUE(messages_.Texts().isEmpty());
    app::CheckSymbolFont(false);
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_EQ(messages_.Texts()[0], app::kSymbolFontMissingMessage);
}

TEST_F(EngineStartupTest, StartUpFillsTheEngineAndOpensARunningClock) {
    Preferences().Set("NatalInner", true);
    Preferences().Set("ShowOuter", true);
    Preferences().Set("SunPos", 42.0);
    engine::ChartEngine& e = app::SharedEngine();
    // The engine is reset so the checks below see start-up's own work; MoonVoid is set to true to
    // show that start-up clears it.
    e = engine::ChartEngine{};
    e.MoonVoid = true;

    bool opened = false;
    // The callback runs in the middle of start-up, so the checks inside it show what has been done
    // before the window opens.
    app::EngineStartup([&] {
        opened = true;
        // The window opens after the settings and the natal chart, before the switches.
        EXPECT_DOUBLE_EQ(e.NatalPositions[1], 42.0);
        EXPECT_EQ(e.NatalPositionTexts[1], engine::PositionText(e, 42.0, 0));
        // The stored ShowOuter is still false here; it is applied only after the window opens.
        EXPECT_FALSE(e.ShowOuter);
        clock::OpenClockAtStartup();
    });
    ASSERT_TRUE(opened);
    EXPECT_FALSE(e.MoonVoid);
    // Start-up seeds the notice list with the single entry "START".
    ASSERT_EQ(e.PreviousNoticeList.size(), 1u);
    EXPECT_EQ(e.PreviousNoticeList[0], "START");
    EXPECT_FALSE(e.SignGlyphs[1].empty());
    EXPECT_FALSE(e.BodyGlyphs[15].empty());
    EXPECT_EQ(e.BodyNames[15], "Part of Fortune");
    EXPECT_NE(e.EphemerisTable[1], 0.0);
    EXPECT_EQ(e.NatalPositionTexts[1], engine::PositionText(e, 42.0, 0));
    EXPECT_TRUE(e.NatalInner);
    EXPECT_TRUE(e.ShowOuter);
    // Both chart callbacks are installed by start-up.
    EXPECT_TRUE(static_cast<bool>(app::InstalledChartCallbacks().updateIcon));
    EXPECT_TRUE(static_cast<bool>(app::InstalledChartCallbacks().postNotice));
    // Checked only on a machine with a symbol font, since without one start-up posts the font
    // message.
    if (platform::HasSymbolFont()) {
        EXPECT_TRUE(messages_.Texts().isEmpty());
    }

    // Returns the window that the callback opened.
    QPointer<clock::wClock> w = clock::OpenClockWindow();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 100);
    app::InstallChartCallbacks({});  // the tray callbacks need the application object
    w->close();
    // Delivers the deferred deletions now, so that a window deleted on close is gone before the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace kelvaronde::clocktest
