/*
 * Checks the text forms of a position, a daily motion and a declination, against worked examples
 * and against sweeps that read the text back. PositionText takes its sign glyph from the
 * ChartEngine passed in, so the fixture fills the tables in SetUp; SpeedText and DeclinationText
 * need no engine. Each sweep parses the text with a regular expression, checks that no field
 * reaches 60, and compares the value read back with the input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>

#include "engine/chart_engine.h"
#include "engine/tables.h"
#include "engine/texts.h"

namespace kelvaronde::engine {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class PositionTextTest : public ::testing::Test {
protected:
    // Without this fill every sign glyph is empty, and the position texts lose their middle
    // letter.
    void SetUp() override { FillGlyphAndNameTables(engine); }
    ChartEngine engine;
};

// Texts are compared exactly: every field is a whole number, so the tolerance of a row is
// the text itself.
TEST_F(PositionTextTest, WorkedExamplesAndEdges) {
    struct Case {
        const char* name;
        double longitude;
        double motion;
        const char* text;
    };
    // Worked examples: 45.25 gives sign 2 (glyph s) with 15.25 degrees, so 15 degrees and 0.25 *
    // 60 = 15 minutes. For 5.05 the degrees within the sign come out a little under 0.05, so the
    // minutes truncate to 02. A negative motion appends >, and motion 0 or NaN appends nothing.
    // Sign 0 has an empty glyph, which leaves two spaces, and a non-finite longitude shows -- in
    // both fields.
    const Case cases[] = {
        {"zero", 0, 1, "00 a 00"},
        {"Taurus quarter", 45.25, 0.98, "15 s 15"},
        {"Taurus half (degrees within the sign by subtraction)", 45.5, 0.98, "15 s 30"},
        {"minutes truncated", 5.05, -0.2, "05 a 02>"},
        {"Libra retrograde", 195.75, -1, "15 j 45>"},
        {"motion 0 gives no mark", 270.5, 0, "00 z 30"},
        {"last minute of Pisces", 359.999, 1, "29 c 59"},
        {"just below a boundary", 29.99, 1, "29 a 59"},
        {"Pisces begins", 330, 1, "00 c 00"},
        {"small negative motion", 100, -0.02, "10 f 00>"},
        {"missing natal chart", -1, 0, "29  00"},
        {"bottom of sign 0", -30, 0, "00  00"},
        {"360 by rounding is Aries", 360, 1, "00 a 00"},
        {"largest double below 360", std::nextafter(360.0, 0.0), 1, "29 c 59"},
        {"largest double below 60", std::nextafter(60.0, 0.0), 1, "29 s 59"},
        {"beyond 360 is reduced", 405.5, 1, "15 s 30"},
        {"below -30 is reduced", -45, -1, "15 x 00>"},
        {"NaN", kNaN, 1, "--  --"},
        {"infinity retrograde", kInf, -1, "--  -->"},
        {"NaN motion gives no mark", 45.25, kNaN, "15 s 15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionText(engine, c.longitude, c.motion), c.text)
            << c.name << ": longitude " << c.longitude << ", motion " << c.motion;
    }
}

TEST_F(PositionTextTest, NorthNodeAndOtherGlyphsComeFromTheEngineTable) {
    ChartEngine unfilled;
    // An unfilled engine gives an empty glyph and a double space. A replaced table entry shows as
    // it stands, multibyte included.
    EXPECT_EQ(PositionText(unfilled, 45.25, 1), "15  15");
    engine.SignGlyphs[2] = "\u2039";
    EXPECT_EQ(PositionText(engine, 45.25, 1), "15 \u2039 15");
}

// Over the whole circle a position text has two-digit degrees 00..29, one sign glyph and
// two-digit minutes 00..59, and reads back to at most one minute below the longitude.
TEST_F(PositionTextTest, EveryLongitudeReadsBackWithinOneMinute) {
    const std::regex shape(R"((\d\d) ([asdfghjklzxc]) (\d\d))");
    const std::string signs = "asdfghjklzxc";
    // The loop takes 216000 steps of a tenth of a minute, each nudged by up to 6e-7 degree. The
    // text must truncate and never round up, since it may read at most one minute below L and
    // never above it.
    for (int k = 0; k < 360 * 600; ++k) {
        const double L = k / 600.0 + 1e-7 * (k % 7);
        const std::string text = PositionText(engine, L, 1);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, shape)) << L << " -> " << text;
        const int degrees = std::stoi(m[1]);
        const int minutes = std::stoi(m[3]);
        ASSERT_LE(degrees, 29) << L;
        ASSERT_LE(minutes, 59) << L;
        // The sign index comes from the glyph's place in the alphabet string, so the glyph letters
        // must follow the sign order.
        const double shown = 30.0 * static_cast<double>(signs.find(m[2].str()[0])) + degrees +
                             minutes / 60.0;
        ASSERT_LE(shown, L + 1e-9) << L << " -> " << text;
        ASSERT_LT(L - shown, 1.0 / 60.0 + 1e-9) << L << " -> " << text;
    }
}

TEST(SpeedText, WorkedExamplesCarriesAndEdges) {
    struct Case {
        const char* name;
        double motion;
        const char* text;
    };
    // Worked example: 13.176 is 13 degrees; 0.176 * 60 = 10.56 gives 10 minutes, and 0.56 * 60 =
    // 33.6 rounds to 34 seconds. Seconds are rounded, so 0.99999 gives 59 minutes 59.964 seconds,
    // which rounds to 60 and carries through the minutes into the degrees. The sign is always
    // written, negative zero counts as +, and a non-finite motion gives dashes in every field.
    const Case cases[] = {
        {"half a degree", 0.5, "+0;30'00"},
        {"small retrograde", -0.02, "-0;01'12"},
        {"Moon", 13.176, "+13;10'34"},
        {"degree and a quarter", 1.25, "+1;15'00"},
        {"zero", 0, "+0;00'00"},
        {"negative zero", -0.0, "+0;00'00"},
        {"Sun", 0.986, "+0;59'10"},
        {"seconds above half keep the minute", 0.01, "+0;00'36"},
        {"60 seconds carry into the minutes", 1.0 / 60.0 - 1e-6, "+0;01'00"},
        {"60 seconds carry into the degrees", 0.99999, "+1;00'00"},
        {"retrograde carry", -0.99999, "-1;00'00"},
        {"angles' marker value", 361, "+361;00'00"},
        {"NaN", kNaN, "--;--'--"},
        {"infinity", -kInf, "--;--'--"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpeedText(c.motion), c.text) << c.name << ": " << c.motion;
    }
}

// No field ever reads 60, and the text is the motion to within half a second.
TEST(SpeedText, FieldsStayBelowSixtyAndReadBackWithinHalfASecond) {
    const std::regex shape(R"(([+-])(\d+);(\d\d)'(\d\d))");
    // Steps of 7.3e-5 degree cover about -14.6 to +14.6. Read back, the text must lie within half
    // a second of the input, the most that rounding can move it.
    for (int k = -200000; k <= 200000; ++k) {
        const double v = k * 7.3e-5;
        const std::string text = SpeedText(v);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, shape)) << v << " -> " << text;
        ASSERT_LE(std::stoi(m[3]), 59) << v << " -> " << text;
        ASSERT_LE(std::stoi(m[4]), 59) << v << " -> " << text;
        const double read = (std::stoi(m[2]) + std::stoi(m[3]) / 60.0 + std::stoi(m[4]) / 3600.0) *
                            (m[1] == "-" ? -1 : 1);
        ASSERT_NEAR(read, v, 0.5 / 3600.0 + 1e-9) << v << " -> " << text;
    }
}

TEST(DeclinationText, WorkedExamplesCarriesAndEdges) {
    struct Case {
        const char* name;
        double declination;
        const char* text;
    };
    // Worked example: 23.439 has 0.439 * 60 = 26.34 minutes, rounded to 26. 23.995 gives 59.7
    // minutes, which rounds to 60 and carries to 24#00. # marks north and zero, % marks south with
    // the magnitude printed, and a non-finite value gives -- alone.
    const Case cases[] = {
        {"ecliptic pole distance", 23.439, "23#26"},
        {"south", -5.1, "5%06"},
        {"south below one degree", -0.25, "0%15"},
        {"zero is north", 0, "0#00"},
        {"60 minutes carry", 23.995, "24#00"},
        {"60 minutes carry south", -23.9999, "24%00"},
        {"carry below one degree", 0.9999, "1#00"},
        {"NaN", kNaN, "--"},
        {"infinity", kInf, "--"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeclinationText(c.declination), c.text) << c.name << ": " << c.declination;
    }
}

TEST(DeclinationText, MinutesStayBelowSixtyAndReadBackWithinHalfAMinute) {
    const std::regex shape(R"((\d+)([#%])(\d\d))");
    for (int k = -90000; k <= 90000; ++k) {
        const double d = k * 0.0010003;
        const std::string text = DeclinationText(d);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, shape)) << d << " -> " << text;
        ASSERT_LE(std::stoi(m[3]), 59) << d << " -> " << text;
        // % reads as negative. Minutes are rounded, so the bound is half a minute.
        const double read = (std::stoi(m[1]) + std::stoi(m[3]) / 60.0) * (m[2] == "%" ? -1 : 1);
        ASSERT_NEAR(read, d, 0.5 / 60.0 + 1e-9) << d << " -> " << text;
    }
}

}  // namespace
}  // namespace kelvaronde::engine
