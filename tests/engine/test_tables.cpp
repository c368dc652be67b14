/*
 * Checks the glyph and name tables of the chart engine and the helpers that read them. The glyph
 * tests fix the exact strings of the glyph alphabet and require every sign, body, aspect and mark
 * glyph to differ. The fill tests run FillGlyphAndNameTables, or its separate steps, on a fresh
 * ChartEngine and check each 1-based table, with entry 0 left empty. FirstCharacter and ShownGlyph
 * are checked on UTF-8 input, and SplitLongitude and SignIndexOf on longitudes inside, below,
 * above and outside the circle, including NaN and infinities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/chart_engine.h"
#include "engine/tables.h"

namespace kelvaronde::engine {
namespace {

// The two non-ASCII glyphs are compared as UTF-8 byte strings. A code point from U+0800 to U+FFFF
// takes three bytes, which the size checks confirm.
TEST(GlyphAlphabet, TwoGlyphsOutsideAsciiAreUtf8OfTheirCodePoints) {
    EXPECT_EQ(glyph::kEarth, "\u2030");
    EXPECT_EQ(glyph::kNorthNode, "\u2039");
    EXPECT_EQ(glyph::kEarth.size(), 3u);
    EXPECT_EQ(glyph::kNorthNode.size(), 3u);
    // kBodyGlyphs is indexed by the body constants, so kNorthNode and kSun each pick their own
    // entry.
    EXPECT_EQ(kBodyGlyphs[kNorthNode], glyph::kNorthNode);
    EXPECT_EQ(kBodyGlyphs[kSun], "Q");
}

// One letter must mean one thing: the display layer maps every glyph letter through a
// single table, and the wheel tells aspect lines apart by their glyph.
TEST(GlyphAlphabet, SignBodyAspectAndMarkGlyphsAreDistinct) {
    std::set<std::string_view> seen;
    // Every glyph must be non-empty and new to the set. A repeat makes insert return false, and
    // the message names the kind of glyph that clashed.
    auto add = [&](std::string_view g, const char* what) {
        EXPECT_FALSE(g.empty()) << what;
        EXPECT_TRUE(seen.insert(g).second) << what << " glyph \"" << g << "\" used twice";
    };
    // Sign and body tables are 1-based, so the loops start at 1 and entry 0 never enters the set.
    for (int n = 1; n <= 12; ++n) add(kSignGlyphs[n], "sign");
    for (int i = 1; i <= 15; ++i) add(kBodyGlyphs[i], "body");
    add(glyph::kEarth, "Earth");
    add(glyph::kNorthNodeLabel, "North Node label");
    for (auto g : kAspectGlyphs) add(g, "aspect");
    for (auto g : {glyph::kNoAspect, glyph::kDegree, glyph::kMinute, glyph::kRetrograde,
                   glyph::kNorth, glyph::kSouth, glyph::kPlus, glyph::kMinus, glyph::kExact})
        add(g, "mark");
    // The no-aspect orb is six spaces rather than a glyph, so it is checked for its exact width
    // and not added to the set.
    EXPECT_EQ(glyph::kNoAspectOrb, "      ");
}

TEST(GlyphAlphabet, AspectGlyphsByAspectNumber) {
    // Aspects 0 to 9 each have a one-letter glyph. The last one, used for kCustomAspect, is a
    // question mark.
    const char* expected[] = {"q", "i", "y", "t", "r", "e", "u", "o", "w", "?"};
    for (int a = 0; a <= 9; ++a) EXPECT_EQ(kAspectGlyphs[a], expected[a]) << "aspect " << a;
    EXPECT_EQ(kAspectGlyphs[kOpposition], "w");
    EXPECT_EQ(kAspectGlyphs[kCustomAspect], "?");
}

TEST(TableFill, FillsEveryTableWithEntryZeroLeftEmpty) {
    ChartEngine engine;
    // The expected arrays below are 0-based, hence the index n - 1 against the engine's 1-based
    // tables.
    FillGlyphAndNameTables(engine);

    const char* signGlyphs = "asdfghjklzxc";
    const char* signNames[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                               "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius",
                               "Pisces"};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(engine.SignGlyphs[n], std::string(1, signGlyphs[n - 1])) << "sign " << n;
        EXPECT_EQ(engine.SignNames[n], signNames[n - 1]) << "sign " << n;
    }
    const char* bodyGlyphs[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",
                                "\u2039", "M", "Z", "X", "<"};
    const char* bodyNames[] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter",
                               "Saturn", "Uranus", "Neptune", "Pluto", "North Node", "Chiron",
                               "Ascendant", "Midheaven", "Part of Fortune"};
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(engine.BodyGlyphs[i], bodyGlyphs[i - 1]) << "body " << i;
        EXPECT_EQ(engine.BodyNames[i], bodyNames[i - 1]) << "body " << i;
    }
    const char* aspectNames[] = {"conjunct", "opposition", "trine", "square", "sextile",
                                 "sesquare", "semi-sextile", "semi-square", "custom aspect"};
    // Aspect names fill only entries 1 to 9 of a table at least 13 long, and entries 0 and 10 to
    // 12 must stay empty.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(engine.AspectNames[n], aspectNames[n - 1]) << n;

    EXPECT_EQ(engine.SignGlyphs[0], "");
    EXPECT_EQ(engine.SignNames[0], "");
    EXPECT_EQ(engine.BodyGlyphs[0], "");
    EXPECT_EQ(engine.BodyNames[0], "");
    for (int n : {0, 10, 11, 12}) EXPECT_EQ(engine.AspectNames[n], "") << "aspect name " << n;
}

TEST(TableFill, StartUpStepsFillTheirOwnTablesOnly) {
    ChartEngine engine;
    // FillSignGlyphs leaves the body tables and sign names empty. FillBodyGlyphsAndNames then sets
    // the sign names as well as the body tables.
    FillSignGlyphs(engine);
    EXPECT_EQ(engine.SignGlyphs[12], "c");
    EXPECT_EQ(engine.BodyGlyphs[1], "");
    EXPECT_EQ(engine.SignNames[1], "");
    FillBodyGlyphsAndNames(engine);
    EXPECT_EQ(engine.BodyGlyphs[1], "Q");
    EXPECT_EQ(engine.SignNames[1], "Aries");
}

TEST(FirstCharacter, TakesWholeCodePointAndDotForEmpty) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view first;
        std::string_view shown;
    };
    // FirstCharacter returns the whole first UTF-8 sequence, as its lead byte announces it. When
    // the sequence is cut short or starts with a continuation byte, it returns the single byte.
    // ShownGlyph is the same, except that an empty entry shows as a dot.
    const Case cases[] = {
        {"North Node", glyph::kNorthNode, "\u2039", "\u2039"},
        {"Earth then more", "\u2030abc", "\u2030", "\u2030"},
        {"ASCII glyph", "Qx", "Q", "Q"},
        {"empty entry", "", "", "."},
        {"four-byte code point", "\U0001F700z", "\U0001F700", "\U0001F700"},
        {"truncated sequence", "\xE2\x80", "\xE2", "\xE2"},
        {"stray continuation byte", "\x80z", "\x80", "\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstCharacter(c.text), c.first) << c.name;
        EXPECT_EQ(ShownGlyph(c.text), c.shown) << c.name;
    }
}

TEST(SignIndex, FloorOfLongitudeOverThirtyPlusOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double longitude;
        int sign;
        double degrees;  // within the sign, to 1e-9 (0 for a non-finite longitude)
    };
    // Worked examples: 45.5 / 30 = 1.5 floors to 1, plus 1 gives sign 2 with 15.5 degrees. For -1,
    // floor(-1/30) = -1, so sign 0 with 29 degrees. -45 and 1000015 are first reduced, to 315 and
    // 295, giving signs 11 and 10. A longitude from -30 up to 0 keeps sign 0, and a non-finite one
    // gives sign 0, 0 degrees and finite false.
    const Case cases[] = {
        {0, 1, 0},       {29.99, 1, 29.99}, {30, 2, 0},        {45.5, 2, 15.5},
        {195.75, 7, 15.75}, {330, 12, 0},   {359.999, 12, 29.999},
        {-1, 0, 29},      {-30, 0, 0},      {-0.0, 1, 0},
        {360, 1, 0},      {720.5, 1, 0.5},  {-45, 11, 15},      {1000015, 10, 25},
        {nan, 0, 0},      {inf, 0, 0},      {-inf, 0, 0},
    };
    for (const auto& c : cases) {
        const SignPosition p = SplitLongitude(c.longitude);
        EXPECT_EQ(SignIndexOf(c.longitude), c.sign) << "longitude " << c.longitude;
        EXPECT_EQ(p.finite, std::isfinite(c.longitude)) << "longitude " << c.longitude;
        // Whatever the input, the sign stays within 0..12 and the degrees within [0, 30).
        EXPECT_GE(p.sign, 0);
        EXPECT_LE(p.sign, 12);
        EXPECT_NEAR(p.degrees, c.degrees, 1e-9) << "longitude " << c.longitude;
        EXPECT_GE(p.degrees, 0.0) << "longitude " << c.longitude;
        EXPECT_LT(p.degrees, 30.0) << "longitude " << c.longitude;
    }
}

// Just below every sign boundary the quotient longitude / 30 rounds up to the next whole
// number; the split must still name the lower sign with degrees below 30.
TEST(SignIndex, LargestValueBelowEachBoundaryStaysInTheLowerSign) {
    for (int k = 0; k <= 12; ++k) {
        const double boundary = 30.0 * k;
        // nextafter toward -1000 gives the largest double below each boundary for k from 0 to 12,
        // so the boundaries 0 and 360 are covered too; just below 0 lands in sign 0.
        const double below = std::nextafter(boundary, -1000.0);
        const SignPosition p = SplitLongitude(below);
        EXPECT_EQ(p.sign, k) << "just below " << boundary;
        EXPECT_GE(p.degrees, 29.9999) << "just below " << boundary;
        EXPECT_LT(p.degrees, 30.0) << "just below " << boundary;
    }
}

}  // namespace
}  // namespace kelvaronde::engine
