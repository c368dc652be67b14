// The wheel's small pieces: forward arc, array exchange, body spreading, colour rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/default_settings.h"
#include "clock/wheel_fixture.h"
#include "clock/wheel_support.h"

namespace kelvaronde::clock {
namespace {

using engine::ChartEngine;
using engine::SettingsSnapshot;
using engine::SettingValue;

// ArcForward gives b - a, adding 360 only when that is negative: 350 to 10 is -340 + 360 = 20, and
// 359.5 to 0.25 is -359.25 + 360 = 0.75, but 10 to 400 stays 390, because results above 360 are
// not reduced.
TEST(ArcForward, WorkedExamples) {
    struct Case {
        double a, b, expected;
    };
    const Case cases[] = {
        {350, 10, 20}, {10, 350, 340}, {30, 30, 0}, {359.5, 0.25, 0.75},
        {5, -10, 345},  // not brought back into 0..360
        {10, 400, 390},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ArcForward(c.a, c.b), c.expected, 1e-12) << "from " << c.a << " to " << c.b;
    }
}

// Entry 0 is filled and checked as well, so the swap covers the whole array and not only the
// twelve cusps.
TEST(SwapArrays, ExchangesEveryEntryAndASecondSwapRestores) {
    engine::CuspDoubles a{}, b{};
    for (int i = 0; i <= 12; ++i) {
        a[i] = i;
        b[i] = 100 + i;
    }
    const auto a0 = a, b0 = b;
    SwapArrays(a, b);
    EXPECT_EQ(a, b0);  // index 0 included
    EXPECT_EQ(b, a0);
    SwapArrays(a, b);
    EXPECT_EQ(a, a0);
    EXPECT_EQ(b, b0);

    // With arrays of different lengths only the common leading entries are exchanged (three here),
    // and the longer array's tail ("keep3", "keep4") is left as it was.
    std::array<std::string, 3> s{"", "x", "15 g 30"};
    std::array<std::string, 5> t{"p", "", "q", "keep3", "keep4"};
    SwapArrays(s, t);
    EXPECT_EQ(s, (std::array<std::string, 3>{"p", "", "q"}));
    EXPECT_EQ(t, (std::array<std::string, 5>{"", "x", "15 g 30", "keep3", "keep4"}));
}

// Bodies as number: true longitude; every other body hidden.
struct SpreadCase {
    // Label used in failure messages.
    const char* name;
    // Pairs of body index and longitude that are shown; every other entry from 1 to 15 is set to
    // kHiddenPosition.
    std::vector<std::pair<int, double>> bodies;
    // Longitudes expected after SpreadPositions, keyed by body index.
    std::vector<std::pair<int, double>> expected;
};

// The expectations match moving the greater of two bodies less than 5 degrees apart forward by 4
// and repeating until no such pair is left. For example, 100 and 103 give 107, while 100 and 100
// give 104 first and then 108 against the unmoved 100. A moved value is not wrapped, so 358
// becomes 362.
TEST(SpreadPositions, WorkedExamples) {
    const SpreadCase cases[] = {
        {"single body", {{1, 100}}, {{1, 100}}},
        {"exactly 5 apart", {{1, 100}, {2, 105}}, {{1, 100}, {2, 105}}},
        {"4.5 apart", {{1, 100}, {2, 104.5}}, {{1, 100}, {2, 108.5}}},
        {"greater moves", {{1, 100}, {2, 103}}, {{1, 100}, {2, 107}}},
        {"greater moves whatever its index", {{1, 103}, {2, 100}}, {{1, 107}, {2, 100}}},
        {"equal pair", {{1, 100}, {2, 100}}, {{1, 100}, {2, 108}}},
        {"three in a row", {{1, 100}, {2, 102}, {3, 104}}, {{1, 100}, {2, 106}, {3, 112}}},
        {"three equal", {{1, 100}, {2, 100}, {3, 100}}, {{1, 100}, {2, 116}, {3, 108}}},
        {"second pass", {{1, 358}, {2, 359}, {3, 0.5}}, {{1, 6}, {2, 11}, {3, 0.5}}},
        {"across 0, first below", {{1, 359}, {2, 1}}, {{1, 7}, {2, 1}}},
        {"across 0, second below", {{1, 1}, {2, 359}}, {{1, 1}, {2, 7}}},
        {"moved entry left past 360", {{1, 357}, {2, 358}}, {{1, 357}, {2, 362}}},
        {"far apart", {{4, 10}, {9, 200}}, {{4, 10}, {9, 200}}},
    };
    for (const SpreadCase& c : cases) {
        DisplayPositions p{};
        // Entry 0 is never set; bodies run from 1 to 15.
        for (int i = 1; i <= 15; ++i) p[i] = kHiddenPosition;
        for (const auto& [i, v] : c.bodies) p[i] = v;
        SpreadPositions(p);
        for (const auto& [i, v] : c.expected) {
            EXPECT_NEAR(p[i], v, 1e-9) << c.name << ": body " << i;
        }
        // Hidden entries must stay kHiddenPosition exactly, so spreading never treats them as
        // longitudes.
        for (int i = 1; i <= 15; ++i) {
            bool listed = false;
            for (const auto& b : c.bodies) listed = listed || b.first == i;
            if (!listed) {
                EXPECT_EQ(p[i], kHiddenPosition) << c.name << ": hidden body " << i;
            }
        }
    }
}

TEST(MakeDisplayPositions, HiddenBodiesNeverPushShownOnes) {
    ChartEngine e = clocktest::EmptyChart();
    e.TransitPositions[1] = 100;
    e.TransitPositions[2] = 101;  // hidden, very close
    e.WheelFlags[1] = true;
    // The second argument is the offset into WheelFlags; offset 0 reads the switches at 1 to 15,
    // and an entry whose switch is off comes back as kHiddenPosition before spreading.
    DisplayPositions p = MakeDisplayPositions(e, 0, e.TransitPositions);
    SpreadPositions(p);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], kHiddenPosition);

    // The outer ring takes its switches at 16..30.
    e.WheelFlags[1] = false;
    e.WheelFlags[17] = true;
    e.NatalPositions[2] = 55;
    // Offset 15 maps switch 17 to body 2, so body 2 is shown at its natal longitude while body 1,
    // whose switches 1 and 16 are off, is hidden.
    const DisplayPositions outer = MakeDisplayPositions(e, 15, e.NatalPositions);
    EXPECT_EQ(outer[1], kHiddenPosition);
    EXPECT_EQ(outer[2], 55);
}

TEST(NatalInsideSwap, ExchangesOnlyWhileNatalInsideAndAlwaysBack) {
    ChartEngine e = clocktest::PlausibleChart();
    const ChartEngine before = e;
    {
        // With NatalInner false the guard exchanges nothing and reports Swapped() false.
        NatalInsideSwap swap(e, NatalInsideSwap::Pair::Cusps);
        EXPECT_FALSE(swap.Swapped());
        EXPECT_EQ(e.TransitCusps, before.TransitCusps);
    }
    e.NatalInner = true;
    try {
        NatalInsideSwap swap(e, NatalInsideSwap::Pair::Positions);
        EXPECT_EQ(e.TransitPositions, before.NatalPositions);
        EXPECT_EQ(e.NatalPositionTexts, before.TransitPositionTexts);
        EXPECT_EQ(e.TransitCusps, before.TransitCusps);  // the other pair stays
        // The exception leaves the scope early; the guard's destructor must still swap back, which
        // the checks after the catch confirm.
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    // After the scope every swapped array, texts included, is back to its value before.
    EXPECT_EQ(e.TransitPositions, before.TransitPositions);
    EXPECT_EQ(e.NatalPositions, before.NatalPositions);
    EXPECT_EQ(e.TransitPositionTexts, before.TransitPositionTexts);
    EXPECT_EQ(e.NatalPositionTexts, before.NatalPositionTexts);
}

TEST(SelectColors, EachCombinationOfTheTwoSelectionSettings) {
    constexpr Color kOld = 0x00123456;        // what the array held before the paint
    constexpr Color kPlanet = 0x00AA0000;     // "PlanetColor"
    constexpr Color kNPlanet = 0x0000AA00;    // "NPlanetColor"
    constexpr Color kSunKey = 0x00000011;     // "SunColor"
    constexpr Color kNSunKey = 0x00000022;    // "NSunColor"
    struct Case {
        int type, ntype;
        Color inner, outer;  // entries 1 (Sun) and 16 (natal Sun) afterwards
    };
    // Type 0 writes the ring's plain colour and type 1 leaves the entry untouched. When either
    // type is 2, entry 1 ends as SunColor, and entry 16 ends as NSunColor only when
    // NPlanetColorType is 2. Any type outside 0 to 2 leaves both entries as they were.
    const Case cases[] = {
        {0, 0, kPlanet, kNPlanet}, {0, 2, kSunKey, kNSunKey}, {0, 1, kPlanet, kOld},
        {2, 0, kSunKey, kNPlanet}, {2, 2, kSunKey, kNSunKey}, {2, 1, kSunKey, kOld},
        {1, 0, kOld, kNPlanet},    {1, 2, kSunKey, kNSunKey}, {1, 1, kOld, kOld},
        {3, 3, kOld, kOld},        {-1, 7, kOld, kOld},
    };
    for (const Case& c : cases) {
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("PlanetColorType", c.type);
        s.Set("NPlanetColorType", c.ntype);
        s.Set("PlanetColor", SettingValue::colorText(kPlanet));
        s.Set("NPlanetColor", SettingValue::colorText(kNPlanet));
        s.Set("SunColor", SettingValue::colorText(kSunKey));
        s.Set("NSunColor", SettingValue::colorText(kNSunKey));
        ChartEngine e = clocktest::EmptyChart();
        e.BodyColors.fill(kOld);
        // The transit selection runs first, so a natal selection with type 2 can still change
        // entry 1 afterwards.
        SelectTransitColors(e, s);
        SelectNatalColors(e, s);
        EXPECT_EQ(e.BodyColors[1], c.inner) << "PlanetColorType " << c.type << ", NPlanetColorType " << c.ntype;
        EXPECT_EQ(e.BodyColors[16], c.outer) << "PlanetColorType " << c.type << ", NPlanetColorType " << c.ntype;
        EXPECT_EQ(e.BodyColors[0], kOld) << "entry 0 is never written";
    }

    // "Single" writes all fifteen entries, hidden bodies included; the single wheel's
    // selection never touches the natal set.
    SettingsSnapshot s = app::DefaultSettingsSnapshot();
    // Only PlanetColor is set, so PlanetColorType keeps its default from the snapshot.
    s.Set("PlanetColor", SettingValue::colorText(kPlanet));
    ChartEngine e = clocktest::EmptyChart();
    e.BodyColors.fill(kOld);
    SelectTransitColors(e, s);
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(e.BodyColors[i], kPlanet) << "entry " << i;
    for (int i = 16; i <= 30; ++i) EXPECT_EQ(e.BodyColors[i], kOld) << "entry " << i;
}

// The third argument is the dark-mode flag and the second is the foreground colour of that mode.
TEST(NumberColor, BlackGivesWayInDarkModeWhiteInLightMode) {
    constexpr Color kFcDark = 0x00FFFFFF, kFcLight = 0x00000000;
    struct Case {
        Color setting;
        bool dark;
        Color expected;
    };
    // In dark mode both 0x80000000 and black become the foreground. In light mode white becomes
    // the foreground. Every other setting, including other high bytes, is returned as given.
    const Case cases[] = {
        {0x80000000, true, kFcDark},    {0x00000000, true, kFcDark},
        {0x80000000, false, 0x80000000}, {0x00000000, false, 0x00000000},
        {0x00FFFFFF, false, kFcLight},  {0x00FFFFFF, true, 0x00FFFFFF},
        {0x01000000, true, 0x01000000},  // another transparency is used unchanged
        {0x00FF0000, true, 0x00FF0000},  {0x00FF0000, false, 0x00FF0000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberColor(c.setting, c.dark ? kFcDark : kFcLight, c.dark), c.expected)
            << std::hex << "setting 0x" << c.setting << (c.dark ? " dark" : " light");
    }
}

// Type 0 cycles over four colours (sign 9 repeats sign 1, and 12 repeats 4). Type 1 cycles over
// three (1 and 4 are red, 3 and 12 are yellow). Type 2 uses the SignColor setting, type 3 uses the
// foreground, and any other type gives no colour.
TEST(SignColor, ByElementQualitySingleAndForeground) {
    constexpr Color kRed = 0x00FF0000, kGreen = 0x0000FF00, kYellow = 0x00FACB0D, kBlueC = 0x000000FF;
    constexpr Color kFc = 0x00FFFFFF;
    struct Case {
        int type, sign;
        bool set;
        Color expected;
    };
    // Sign 2 is green by element but blue by quality, which separates the two cycles.
    const Case cases[] = {
        {0, 1, true, kRed},    {0, 2, true, kGreen},  {0, 3, true, kYellow}, {0, 4, true, kBlueC},
        {0, 9, true, kRed},    {0, 12, true, kBlueC}, {1, 1, true, kRed},    {1, 2, true, kBlueC},
        {1, 3, true, kYellow}, {1, 4, true, kRed},    {1, 12, true, kYellow}, {2, 5, true, 0x00ABCDEF},
        {3, 7, true, kFc},     {7, 1, false, 0},      {-1, 1, false, 0},
    };
    for (const Case& c : cases) {
        SettingsSnapshot s = app::DefaultSettingsSnapshot();
        s.Set("SignColorType", c.type);
        s.Set("SignColor", SettingValue::colorText(0x00ABCDEF));
        const std::optional<Color> out = SignColorsOf(s, kFc)[c.sign];
        EXPECT_EQ(out.has_value(), c.set) << "type " << c.type << " sign " << c.sign;
        if (c.set) {
            EXPECT_EQ(*out, c.expected) << "type " << c.type << " sign " << c.sign;
        }
    }
}

TEST(TextHelpers, CountCodePointsNotBytes) {
    EXPECT_EQ(LeftChars("15 g 30>", 2), "15");
    // The start is counted from 1, so position 6 of "15 g 30>" is the '3'.
    EXPECT_EQ(MidChars("15 g 30>", 6, 2), "30");
    EXPECT_EQ(RightChars("05 a 07", 2), "07");
    EXPECT_EQ(RightChars("7", 2), "7");
    EXPECT_EQ(LeftChars("7", 2), "7");
}

// Names ending in "Chars" count characters rather than bytes, and asking for more than there are
// returns the whole string.
TEST(Guards, NonFiniteAndHugeValuesNeverBecomeIntegersOrSizes) {
    EXPECT_EQ(TruncatePixel(382.9), 382);
    // Truncation is toward zero, so -0.5 gives 0. NaN and infinity give 0, and finite values
    // beyond 2^40 are clamped to plus or minus 2^40.
    EXPECT_EQ(TruncatePixel(-0.5), 0);
    EXPECT_EQ(TruncatePixel(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(TruncatePixel(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(TruncatePixel(1e300), std::int64_t{1} << 40);
    EXPECT_EQ(TruncatePixel(-1e300), -(std::int64_t{1} << 40));

    struct Case {
        SettingValue value;
        double expected;
    };
    // PlanetSize is clamped to 30..200. NaN and infinity fall back to 100, while zero, negative
    // values and an empty SettingValue give 30.
    const Case cases[] = {{100, 100}, {30, 30}, {200, 200}, {1000000000, 200}, {-5, 30},
                          {0, 30}, {std::numeric_limits<double>::quiet_NaN(), 100},
                          {std::numeric_limits<double>::infinity(), 100}, {SettingValue(), 30}};
    for (const Case& c : cases) {
        SettingsSnapshot s;
        s.Set("PlanetSize", c.value);
        EXPECT_EQ(ClampedPlanetSize(s), c.expected) << "PlanetSize " << c.value.toDouble();
    }
}

}  // namespace
}  // namespace kelvaronde::clock
