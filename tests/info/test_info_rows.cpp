// Rows of the four information lists, built from hand-made and computed engine states.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "app/default_settings.h"
#include "engine/aspects.h"
#include "engine/chart_cycle.h"
#include "engine/texts.h"
#include "engine/tables.h"
#include "info/info_rows.h"
#include "info_fixture.h"

namespace kelvaronde::info {
namespace {

using engine::ChartEngine;
using engine::NatalPairEntry;
using engine::TransitPairEntry;
using infotest::TableEngine;

// A transit chart of the defaults (Cape Town, Placidus) at a fixed moment, with the given
// house system.
ChartEngine ComputedEngine(int houseSystem) {
    ChartEngine e = TableEngine();
    engine::SettingsSnapshot settings = app::DefaultSettingsSnapshot();
    settings.Set("House", houseSystem);
    engine::ComputeChart(e, settings, engine::ChartMoment::At({2024, 3, 20, 12, 0, 2.0}));
    return e;
}

std::string Glyph(int body) { return std::string(engine::kBodyGlyphs[body]); }

// ---------------------------------------------------------------------------------------------
// Houses

TEST(HouseRowsTest, TwelveRowsNumberedInHouseOrderWithTheirCuspTexts) {
    ChartEngine e = TableEngine();
    // Entry 0 is filled on purpose, so that a row built from it would show up; the house list must
    // start at house 1.
    e.TransitCuspTexts[0] = "never shown";
    for (int h = 1; h <= 12; ++h) e.TransitCuspTexts[h] = "cusp " + std::to_string(h);
    // Each row has two cells, the house number as text and that house's cusp text; for example,
    // house 3 gives {"3", "cusp 3"}.
    const InfoRows rows = HouseRows(e);
    ASSERT_EQ(rows.size(), 12u);
    for (int h = 1; h <= 12; ++h) {
        SCOPED_TRACE("house " + std::to_string(h));
        EXPECT_EQ(rows[h - 1], (InfoRow{std::to_string(h), "cusp " + std::to_string(h)}));
    }
}

TEST(HouseRowsTest, BeforeAnyChartTheCuspCellsAreEmpty) {
    // The table-only engine has no chart computed, so every cusp text is still empty and each of
    // the twelve rows keeps an empty second cell.
    const InfoRows rows = HouseRows(TableEngine());
    ASSERT_EQ(rows.size(), 12u);
    for (const InfoRow& row : rows) EXPECT_EQ(row[1], "") << "house " << row[0];
}

TEST(HouseRowsTest, WithoutHousesEveryCuspShowsZeroAries) {
    // With no house system, every cusp shows zero Aries, which is the text 00 a 00 compared below.
    const InfoRows rows = HouseRows(ComputedEngine(engine::kNoHouses));
    ASSERT_EQ(rows.size(), 12u);
    for (const InfoRow& row : rows) EXPECT_EQ(row[1], "00 a 00") << "house " << row[0];
}

TEST(HouseRowsTest, ComputedCuspsNeverCarryTheRetrogradeMark) {
    const ChartEngine e = ComputedEngine(engine::kPlacidus);
    const InfoRows rows = HouseRows(e);
    for (int h = 1; h <= 12; ++h) {
        // The cusp cell is the engine's own cusp text, unchanged.
        EXPECT_EQ(rows[h - 1][1], e.TransitCuspTexts[h]) << "house " << h;
        // A cusp text is seven characters, as in 00 a 00, and an appended mark would make it
        // eight, so the size check alone shows that no mark was added.
        EXPECT_EQ(rows[h - 1][1].size(), 7u) << "house " << h << ": " << rows[h - 1][1];
    }
}

// ---------------------------------------------------------------------------------------------
// Positions

// Every body switched on, each with a position text naming it and the motion given.
ChartEngine PositionEngine() {
    // Declination and speed grow with the body number (body 4 gets 2.0 and 1.0), so each motion
    // cell shows which body it was read from.
    ChartEngine e = TableEngine();
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        e.WheelFlags[i] = true;
        e.TransitPositionTexts[i] = "pos " + std::to_string(i);
        e.TransitDeclinations[i] = 0.5 * i;
        e.TransitSpeeds[i] = 0.25 * i;
    }
    // Bodies 13 and 14 get a speed unlike any other body's, so a motion cell on their rows would
    // give itself away.
    e.TransitSpeeds[13] = e.TransitSpeeds[14] = 361;
    return e;
}

TEST(PositionRowsTest, OneRowPerSwitchedOnBodyInBodyOrder) {
    ChartEngine e = PositionEngine();
    e.WheelFlags[3] = false;   // Mercury
    e.WheelFlags[12] = false;  // Chiron
    e.WheelFlags[16] = false;  // outer-wheel switches are not read
    const InfoRows rows = PositionRows(e);
    // Bodies 3 and 12 are left out, while 13, 14 and 15 still show, so thirteen rows remain in
    // body-number order.
    const int expected[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int i = expected[r];
        SCOPED_TRACE("row " + std::to_string(r) + ", body " + std::to_string(i));
        // A position row has four cells: glyph, position text, declination and daily motion.
        ASSERT_EQ(rows[r].size(), 4u);
        EXPECT_EQ(rows[r][0], Glyph(i));
        EXPECT_EQ(rows[r][1], "pos " + std::to_string(i));
        // Only bodies 1 to 12 get motion cells; the Ascendant and the bodies after it keep those
        // cells empty.
        if (i <= 12) {
            // Declination and daily motion stand on the body's own row.
            EXPECT_EQ(rows[r][2], engine::DeclinationText(0.5 * i));
            EXPECT_EQ(rows[r][3], engine::SpeedText(0.25 * i));
        } else {
            EXPECT_EQ(rows[r][2], "");
            EXPECT_EQ(rows[r][3], "");
        }
    }
}

// Every body on, Chiron too: the last body with motion keeps its declination and speed cells,
// the first body without motion has none. Expected texts are written out, not built.
TEST(PositionRowsTest, ChironsRowCarriesItsDeclinationAndMotion) {
    ChartEngine e = PositionEngine();
    // Pluto's values: -21.5 is 21 degrees 30 minutes south, and -0.01 a day is 36 seconds of arc
    // backward (0.01 × 3600 = 36).
    e.TransitDeclinations[engine::kPluto] = -21.5;
    e.TransitSpeeds[engine::kPluto] = -0.01;
    // Chiron's values: 7.5 is 7 degrees 30 minutes north, and 0.05 a day is 3 minutes of arc (0.05
    // × 60 = 3).
    e.TransitDeclinations[engine::kChiron] = 7.5;
    e.TransitSpeeds[engine::kChiron] = 0.05;
    e.TransitDeclinations[engine::kAscendant] = 3.0;  // never shown
    const InfoRows rows = PositionRows(e);
    ASSERT_EQ(rows.size(), 15u);
    const struct {
        int body;
        const char* declination;
        const char* speed;
    } cases[] = {
        {engine::kPluto, "21%30", "-0;00'36"},
        {engine::kChiron, "7#30", "+0;03'00"},
        {engine::kAscendant, "", ""},
        {engine::kAscendant + 1, "", ""},
        {engine::kBodyCount, "", ""},
    };
    for (const auto& c : cases) {
        // The index body - 1 holds only because every switch is on; with any switch off, the rows
        // after it would shift up.
        const InfoRow& row = rows[static_cast<std::size_t>(c.body - 1)];
        EXPECT_EQ(row[0], Glyph(c.body)) << "body " << c.body;
        EXPECT_EQ(row[2], c.declination) << "body " << c.body;
        EXPECT_EQ(row[3], c.speed) << "body " << c.body;
    }
}

TEST(PositionRowsTest, AllSwitchesOffGiveNoRows) {
    ChartEngine e = PositionEngine();
    for (int i = 1; i <= engine::kBodyCount; ++i) e.WheelFlags[i] = false;
    EXPECT_TRUE(PositionRows(e).empty());
}

TEST(PositionRowsTest, DeclinationAndMotionTextsOfSampleValues) {
    struct Case {
        const char* name;
        double declination;
        double speed;
        const char* declinationText;
        const char* speedText;
    };
    // Each case is traced to degrees and minutes: 23.44 is 23°26.4', shown with the minutes cut to
    // 26, and 1.125 a day is 1°07'30" (0.125 × 60 = 7.5 minutes). North and south use different
    // marks, and the speed carries its sign even at zero.
    const Case cases[] = {
        {"north, direct", 23.44, 1.125, "23#26", "+1;07'30"},
        {"south, retrograde", -5.05, -1.125, "5%03", "-1;07'30"},
        {"half a degree a day", 0.0, 0.5, "0#00", "+0;30'00"},
        {"standing still", 1.0, 0.0, "1#00", "+0;00'00"},
    };
    for (const Case& c : cases) {
        ChartEngine e = PositionEngine();
        // Only the Sun stays switched on, so the single row is the Sun's row.
        for (int i = 2; i <= engine::kBodyCount; ++i) e.WheelFlags[i] = false;
        e.TransitDeclinations[1] = c.declination;
        e.TransitSpeeds[1] = c.speed;
        const InfoRows rows = PositionRows(e);
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0][2], c.declinationText) << c.name;
        EXPECT_EQ(rows[0][3], c.speedText) << c.name;
    }
}

TEST(PositionRowsTest, GlyphCellIsTheFirstCharacterOrADot) {
    // The glyph cell comes from the engine's own BodyGlyphs entry, which can be replaced at run
    // time. The first character is taken whole even when it spans several bytes, and an empty
    // entry shows a dot.
    ChartEngine e = PositionEngine();
    e.BodyGlyphs[1] = std::string(engine::glyph::kEarth);          // heliocentric mode
    e.BodyGlyphs[2] = "";                                           // empty entry
    e.BodyGlyphs[3] = "WX";                                         // several characters
    e.BodyGlyphs[4] = std::string(engine::glyph::kNorthNode) + "Q"; // a two-byte-plus first letter
    const InfoRows rows = PositionRows(e);
    EXPECT_EQ(rows[0][0], engine::glyph::kEarth);
    EXPECT_EQ(rows[1][0], ".");
    EXPECT_EQ(rows[2][0], "W");
    EXPECT_EQ(rows[3][0], engine::glyph::kNorthNode);
}

TEST(PositionRowsTest, HouseSystemDecidesTheRowsOfAscendantAndMidheaven) {
    struct Case {
        int house;
        bool ascendant;
        bool midheaven;
    };
    const Case cases[] = {{engine::kPlacidus, false, false}, {engine::kEqual, false, true},
                          {engine::kWhole, true, true}};
    for (const Case& c : cases) {
        // Switches 13 and 14 are left as the computed chart leaves them, so the house system of
        // each case decides their rows: none for Placidus, only the Midheaven for Equal, and both
        // for Whole-sign.
        ChartEngine e = ComputedEngine(c.house);
        for (int i = 1; i <= 12; ++i) e.WheelFlags[i] = true;
        e.WheelFlags[15] = true;
        const InfoRows rows = PositionRows(e);
        // Rows are found by glyph text because the row positions shift with the house system.
        std::map<std::string, const InfoRow*> byGlyph;
        for (const InfoRow& row : rows) byGlyph[row[0]] = &row;
        SCOPED_TRACE("house system " + std::to_string(c.house));
        EXPECT_EQ(byGlyph.count(Glyph(13)), c.ascendant ? 1u : 0u);
        EXPECT_EQ(byGlyph.count(Glyph(14)), c.midheaven ? 1u : 0u);
        ASSERT_EQ(byGlyph.count(Glyph(15)), 1u);
        EXPECT_EQ((*byGlyph[Glyph(15)])[1], e.TransitPositionTexts[15]);
        // Body 15 shows its position but, being past body 12, no declination.
        EXPECT_EQ((*byGlyph[Glyph(15)])[2], "");
        // A computed row of the Sun: its texts as the engine writes them.
        EXPECT_EQ(rows[0][1], e.TransitPositionTexts[1]);
        EXPECT_EQ(rows[0][2], engine::DeclinationText(e.TransitDeclinations[1]));
        EXPECT_EQ(rows[0][3], engine::SpeedText(e.TransitSpeeds[1]));
    }
}

// ---------------------------------------------------------------------------------------------
// Aspect lists

// Every pair carries an aspect, and every orb entry names its own entry number, so a row
// shows which entry it was read from.
ChartEngine AspectEngine() {
    // The twelve switches the program sets are turned on. Entries 1 to 200 all get the aspect
    // glyph e and the orbs T<n> and N<n>, so every pair has an aspect and its orb cell names the
    // entry it was read from.
    ChartEngine e = TableEngine();
    for (int i = 1; i <= 12; ++i) e.AspectListFlags[i] = true;
    for (int n = 1; n <= 200; ++n) {
        e.TransitAspectGlyphs[n] = e.NatalAspectGlyphs[n] = "e";
        e.TransitAspectOrbs[n] = "T" + std::to_string(n);
        e.NatalAspectOrbs[n] = "N" + std::to_string(n);
    }
    return e;
}

// A pair's first cell joins the first body's glyph, the aspect glyph and the second body's glyph,
// taken from the built-in table.
std::string PairText(int k, const std::string& aspect, int l) { return Glyph(k) + aspect + Glyph(l); }

TEST(AspectRowsTest, TransitRowsReadTheEntryOfTheirPair) {
    const InfoRows rows = TransitAspectRows(AspectEngine());
    // The Ascendant (13) has no switch: its pairs never show.
    std::size_t r = 0;
    // Each body k is paired with every higher body up to 15, and k stops at 12: 14 + 13 + … + 3 =
    // 102 rows.
    for (int k = 1; k <= 12; ++k) {
        for (int l = k + 1; l <= 15; ++l, ++r) {
            SCOPED_TRACE("pair " + std::to_string(k) + "-" + std::to_string(l));
            ASSERT_LT(r, rows.size());
            // The orb cell proves the row read TransitPairEntry(k, l) and no other entry.
            EXPECT_EQ(rows[r], (InfoRow{PairText(k, "e", l), "T" + std::to_string(TransitPairEntry(k, l))}));
        }
    }
    EXPECT_EQ(rows.size(), r);
    // Pair 12-15 sits two entries short of the pair count; the two entries after it are the
    // Ascendant's pairs with bodies 14 and 15.
    EXPECT_EQ(TransitPairEntry(12, 15) + 2, engine::kTransitPairCount)
        << "the Ascendant's two pairs end the list";
}

TEST(AspectRowsTest, NatalRowsReadTheEntryOfTheirPair) {
    const InfoRows rows = NatalAspectRows(AspectEngine());
    std::size_t r = 0;
    for (int k = 1; k <= 12; ++k) {
        // Each transiting body from 1 to 12 is paired with every natal body from 1 to 15, its own
        // natal place included: 12 × 15 = 180 rows.
        for (int l = 1; l <= 15; ++l, ++r) {
            SCOPED_TRACE("pair " + std::to_string(k) + "-natal " + std::to_string(l));
            ASSERT_LT(r, rows.size());
            EXPECT_EQ(rows[r], (InfoRow{PairText(k, "e", l), "N" + std::to_string(NatalPairEntry(k, l))}));
        }
    }
    EXPECT_EQ(rows.size(), r);
}

TEST(AspectRowsTest, OnlyTheFirstBodysSwitchIsRead) {
    ChartEngine e = AspectEngine();
    e.AspectListFlags[1] = false;   // Sun
    e.AspectListFlags[10] = false;  // Pluto
    e.AspectListFlags[13] = true;   // not a switch the program ever sets, but it is read as one
    // A row is matched by its pair text alone.
    auto has = [](const InfoRows& rows, const std::string& pair) {
        for (const InfoRow& row : rows)
            if (row[0] == pair) return true;
        return false;
    };
    // With the Sun off, no transit pair that starts with the Sun remains, while Pluto off still
    // lets pairs where Pluto comes second show.
    const InfoRows transit = TransitAspectRows(e);
    for (int l = 2; l <= 15; ++l) EXPECT_FALSE(has(transit, PairText(1, "e", l))) << "Sun-" << l;
    EXPECT_TRUE(has(transit, PairText(2, "e", 10))) << "Moon-Pluto: Pluto is second";
    EXPECT_FALSE(has(transit, PairText(10, "e", 12))) << "Pluto-Chiron: Pluto is first";
    EXPECT_TRUE(has(transit, PairText(13, "e", 14))) << "Ascendant-Midheaven with its switch on";

    // The natal list keeps the same rule, so only the transiting body's switch counts.
    const InfoRows natal = NatalAspectRows(e);
    for (int l = 1; l <= 15; ++l) EXPECT_FALSE(has(natal, PairText(1, "e", l))) << "Sun-natal " << l;
    EXPECT_TRUE(has(natal, PairText(2, "e", 1))) << "Moon to the natal Sun";
    EXPECT_TRUE(has(natal, PairText(3, "e", 3))) << "Mercury to its own natal place";
}

TEST(AspectRowsTest, PairsWithoutAspectAreSkippedAndOtherEntriesShownUnchanged) {
    ChartEngine e = AspectEngine();
    // With the no-aspect glyph and orb in every entry, no pair gives a row.
    for (int n = 1; n <= 200; ++n) {
        e.TransitAspectGlyphs[n] = std::string(engine::glyph::kNoAspect);
        e.TransitAspectOrbs[n] = std::string(engine::glyph::kNoAspectOrb);
    }
    EXPECT_TRUE(TransitAspectRows(e).empty());

    // The Sun trine Jupiter is entry 5; an empty glyph entry still gives a row.
    e.TransitAspectGlyphs[5] = "e";
    e.TransitAspectOrbs[5] = "03;15+";
    // Pair 2-4 gets an empty aspect glyph; only the no-aspect glyph skips a pair, so this entry
    // still gives a row, with nothing between the two body glyphs.
    e.TransitAspectGlyphs[TransitPairEntry(2, 4)] = "";
    e.TransitAspectOrbs[TransitPairEntry(2, 4)] = "00;01-";
    // Rows follow entry order, so entry 5 comes before the entry of pair 2-4, and both orb texts
    // are shown as written.
    const InfoRows rows = TransitAspectRows(e);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (InfoRow{"QeY", "03;15+"}));
    EXPECT_EQ(rows[1], (InfoRow{"WR", "00;01-"}));
}

TEST(AspectRowsTest, EmptyBodyGlyphShowsADotForFirstAndSecondBody) {
    ChartEngine e = AspectEngine();
    // The Earth glyph replaces body 1's entry and body 2's entry is emptied, so a dot appears
    // wherever body 2 stands in a pair.
    e.BodyGlyphs[1] = std::string(engine::glyph::kEarth);
    e.BodyGlyphs[2] = "";
    const InfoRows natal = NatalAspectRows(e);
    EXPECT_EQ(natal[0][0], std::string(engine::glyph::kEarth) + "e" + std::string(engine::glyph::kEarth));
    EXPECT_EQ(natal[1][0], std::string(engine::glyph::kEarth) + "e.");
    // Rows run fifteen to each transiting body, so row (2 - 1) × 15 + (1 - 1) = 15 is the Moon to
    // the natal Sun.
    EXPECT_EQ(natal[15][0], ".e" + std::string(engine::glyph::kEarth));
}

TEST(AspectRowsTest, ComputedChartListsItsAspects) {
    ChartEngine e = ComputedEngine(engine::kPlacidus);
    for (int i = 1; i <= 12; ++i) e.AspectListFlags[i] = true;
    const InfoRows rows = TransitAspectRows(e);
    int aspects = 0;
    for (int n = 1; n <= engine::kTransitPairCount; ++n)
        if (e.TransitAspectGlyphs[n] != engine::glyph::kNoAspect) ++aspects;
    EXPECT_GT(rows.size(), 0u);
    // The rows can be fewer than the entries that hold an aspect, because the Ascendant's pairs
    // have no switch on.
    EXPECT_LE(static_cast<int>(rows.size()), aspects);
    // Each computed orb text is six characters, in the form 03;15+.
    for (const InfoRow& row : rows) EXPECT_EQ(row[1].size(), 6u) << row[0] << " " << row[1];
}

}  // namespace
}  // namespace kelvaronde::info
