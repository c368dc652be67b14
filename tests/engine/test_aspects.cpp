// Aspect pair lists, orb texts and the applying mark.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/default_settings.h"
#include "engine/aspects.h"
#include "test_chart_settings.h"

namespace kelvaronde::engine {
namespace {

using app::DefaultSettingsSnapshot;
using testing::RecordingSettings;

// Each row gives a fraction of a degree and the whole arc-minutes expected. 0.999 is 59.94 minutes
// and rounds to 60. It stays 60 rather than carrying into a degree. The last two rows straddle the
// half-minute: 0.25 minute rounds down to 0 and 0.75 minute rounds up to 1.
TEST(ArcMinutes, RoundsToNearestMinuteWithoutCarry) {
    struct Row { double fraction; std::int64_t minutes; };
    const Row rows[] = {{0.0, 0}, {0.5, 30}, {0.75, 45}, {0.999, 60}, {1.0, 60}, {0.25 / 60, 0},
                        {0.75 / 60, 1}};
    for (const auto& r : rows) EXPECT_EQ(ArcMinutes(r.fraction), r.minutes) << "fraction " << r.fraction;
}

TEST(ApplyingMark, ComparesDistanceNowWithOneMinuteLater) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row { const char* name; double lon1, speed1, lon2, speed2, angle; const char* mark; };
    const Row rows[] = {
        {"fast body closing on a slow one", 100, 13, 102, 1, 0, "+"},
        {"fast body past a slow one", 104, 13, 102, 1, 0, "-"},
        {"neither moves", 10, 0, 350, 0, 0, "="},
        {"across the Aries point, closing", 359.5, 1, 0.2, 0, 0, "+"},
        {"across the Aries point, parting", 0.2, 1, 359.5, 0, 0, "-"},
        {"exact opposition starting to part", 180, 0, 0, 1, 180, "-"},
        {"trine from behind, closing", 10, 1, 130, 0, 120, "-"},
        {"trine from ahead, closing", 251, 0, 130, 1, 120, "+"},
        {"retrograde body backing into a natal point", 101.5, -1, 100, 0, 0, "+"},
        {"Ascendant moving 361 a day", 200, 361, 199, 0, 0, "-"},
        {"not a number", nan, 1, 10, 0, 0, "-"},
    };
    // Each row names itself in the failure message, so a broken case shows which motion it covers.
    for (const auto& r : rows) {
        EXPECT_EQ(ApplyingMark(r.lon1, r.speed1, r.lon2, r.speed2, r.angle), r.mark) << r.name;
    }
}

// The degrees are padded to two digits and may take three. The minutes are rounded, and 60 minutes
// carries into the next degree. So 2.999 (59.94 minutes) becomes "03;00", while 2 + 59.4/60 stays
// "02;59". The mark passed in is appended unchanged.
TEST(OrbText, TwoDigitDegreesAndMinutesCarried) {
    struct Row { double deviation; const char* mark; const char* text; };
    const Row rows[] = {
        {2.75, "+", "02;45+"},
        {0.0, "=", "00;00="},
        {1.5, "-", "01;30-"},
        {28.0, "+", "28;00+"},
        {2.999, "+", "03;00+"},            // 59.94 minutes round to 60 and carry
        {2.0 + 59.7 / 60, "-", "03;00-"},
        {2.0 + 59.4 / 60, "-", "02;59-"},
        {9.999, "+", "10;00+"},
        {105.0, "=", "105;00="},
    };
    for (const auto& r : rows) EXPECT_EQ(OrbText(r.deviation, r.mark), r.text) << "deviation " << r.deviation;
}

// Transit entries run row by row with the higher body index first-free. Row 1 holds pairs 1-2 to
// 1-15 as entries 1-14, and row 2 starts at 15 with 13 pairs. The last row, 13, holds 13-14 and
// 13-15 as entries 103 and 104. Natal entries are (i - 1) * 15 + j, so pair 13-15 is 195.
TEST(PairEntries, NumberPairsInRowOrder) {
    // First entry of each transit row.
    const int rowStarts[14] = {0, 1, 15, 28, 40, 51, 61, 70, 78, 85, 91, 96, 100, 103};
    // The first pair of each row is (i, i + 1), so its entry must equal that row's start.
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(TransitPairEntry(i, i + 1), rowStarts[i]) << "row " << i;
    EXPECT_EQ(TransitPairEntry(1, 15), 14);
    EXPECT_EQ(TransitPairEntry(13, 15), 104);
    EXPECT_EQ(NatalPairEntry(1, 15), 15);
    EXPECT_EQ(NatalPairEntry(2, 1), 16);
    EXPECT_EQ(NatalPairEntry(3, 1), 31);
    EXPECT_EQ(NatalPairEntry(13, 15), 195);
}

// Longitudes with no exact aspect among them.
BodyDoubles GenericLongitudes() {
    // Index 0 is left at zero, because only bodies 1 to 15 are filled.
    BodyDoubles lon{};
    // The quadratic term keeps the differences between bodies uneven, so no two bodies sit at a
    // standard angle apart.
    for (int k = 1; k <= 15; ++k) lon[k] = std::fmod(k * 23.713 + k * k * 0.377, 360.0);
    return lon;
}

// A value-initialized AspectOrbs has every orb at 0, so only an exact angle counts.
AspectOrbs ZeroOrbs() { return AspectOrbs{}; }

// These ten orbs, in kind order, are the ones ComputeChart is checked against in
// test_chart_cycle.cpp.
AspectOrbs DefaultOrbs() { return AspectOrbs{8, 2, 2, 6, 8, 8, 2, 2, 8, 2}; }

// Fills the two lists with a marker so that untouched entries show.
void Mark(PairTexts& glyphs, PairTexts& orbs) {
    // Filling every slot lets a test see which entries the list functions wrote and which they
    // left alone.
    glyphs.fill("untouched");
    orbs.fill("untouched");
}

// With zero orbs, only the one pair made to coincide forms an aspect. It must land at its own
// entry as a conjunction with "00;00=", because zero speeds give "=". Every other entry from 1 to
// 104 must get "_" and six blanks. Entry 0 and entries 105-200 must stay untouched.
TEST(TransitAspects, EachPairLandsAtItsEntry) {
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    const int pairs[][2] = {{1, 2}, {1, 15}, {2, 3}, {5, 9}, {12, 15}, {13, 14}, {13, 15}};
    for (const auto& p : pairs) {
        BodyDoubles lon = GenericLongitudes();
        // Copying the first body's longitude onto the second makes that pair an exact conjunction.
        lon[p[1]] = lon[p[0]];
        BodyDoubles speeds{};
        PairTexts glyphs, orbs;
        Mark(glyphs, orbs);
        // The custom angle 72 is passed in, but no separation matches it and its switch is off by
        // default.
        TransitAspects(lon, speeds, ZeroOrbs(), 72, settings, glyphs, orbs);
        const int entry = TransitPairEntry(p[0], p[1]);
        for (int n = 1; n <= 104; ++n) {
            if (n == entry) {
                EXPECT_EQ(glyphs[n], "q") << "pair " << p[0] << "-" << p[1];
                EXPECT_EQ(orbs[n], "00;00=") << "pair " << p[0] << "-" << p[1];
            } else {
                EXPECT_EQ(glyphs[n], "_") << "pair " << p[0] << "-" << p[1] << " entry " << n;
                EXPECT_EQ(orbs[n], "      ") << "pair " << p[0] << "-" << p[1] << " entry " << n;
            }
        }
        EXPECT_EQ(glyphs[0], "untouched");
        for (int n = 105; n <= 200; ++n) ASSERT_EQ(glyphs[n], "untouched") << n;
        for (int n = 105; n <= 200; ++n) ASSERT_EQ(orbs[n], "untouched") << n;
    }
}

// One transit pair (Sun, Moon) at the given separation; returns glyph and orb text.
struct PairResult { std::string glyph, orb; };
// Sun and Moon form the first pair of row 1, so their results are read from entry 1. The other
// thirteen bodies keep the generic longitudes and zero speeds. The default speeds of 1 and 13 move
// the Moon forward faster than the Sun.
PairResult SunMoon(double sunLon, double moonLon, const AspectOrbs& orbs,
                   const SettingsSource& settings, double custom = 72, double sunSpeed = 1,
                   double moonSpeed = 13) {
    BodyDoubles lon = GenericLongitudes();
    lon[kSun] = sunLon;
    lon[kMoon] = moonLon;
    BodyDoubles speeds{};
    speeds[kSun] = sunSpeed;
    speeds[kMoon] = moonSpeed;
    PairTexts glyphs, texts;
    TransitAspects(lon, speeds, orbs, custom, settings, glyphs, texts);
    return {glyphs[1], texts[1]};
}

// An orb text without its applying mark (six blanks stay as they are).
std::string WithoutMark(const std::string& orb) {
    // Six blanks or an empty text have no mark, so they come back whole. Any other text loses its
    // last character.
    return orb == kNoAspectOrbText || orb.empty() ? orb : orb.substr(0, orb.size() - 1);
}

// Each row sets the two longitudes, the orbs, some switch overrides and the custom angle. It gives
// the glyph and orb text expected with the mark stripped. In "first kind in test order wins", 155
// is 25 off the opposition but only 5 off the quincunx. The opposition still wins because it is
// tested first. With a custom angle of 60 the sextile still wins, and the custom kind only takes
// over once ShowSex is off.
TEST(TransitAspects, KindOrbAndSwitchRows) {
    struct Row {
        const char* name;
        double sun, moon;
        AspectOrbs orbs;
        std::vector<std::pair<const char*, SettingValue>> changes;
        double custom;
        const char* glyph;
        const char* orb;  // without the mark
    };
    // A wide opposition orb together with a wider quincunx orb lets both kinds cover the same
    // separation.
    AspectOrbs wideOpp = DefaultOrbs();
    wideOpp[kOpposition] = 30;
    wideOpp[kQuincunx] = 10;
    // A quincunx orb of 30 lets it catch 178 once the opposition is switched off.
    AspectOrbs wideQcx = DefaultOrbs();
    wideQcx[kQuincunx] = 30;
    const Row rows[] = {
        {"across the Aries point", 359, 1, DefaultOrbs(), {}, 72, "q", "02;00"},
        {"separation at the orb limit", 10, 138, DefaultOrbs(), {}, 72, "e", "08;00"},
        {"orb 0, exact", 10, 100, ZeroOrbs(), {}, 72, "r", "00;00"},
        {"orb 0, a hair off", 10, 100.001, ZeroOrbs(), {}, 72, "_", "      "},
        {"first kind in test order wins", 0, 155, wideOpp, {}, 72, "w", "25;00"},
        {"switched-off kind gives way", 0, 178, wideQcx, {{"ShowOpp", false}, {"ShowQqx", true}}, 72, "o", "28;00"},
        {"only a switched-off kind in orb", 0, 150, DefaultOrbs(), {}, 72, "_", "      "},
        {"custom aspect", 0, 70.5, DefaultOrbs(), {{"ShowCust", true}}, 72, "?", "01;30"},
        {"custom aspect switched off", 0, 70.5, DefaultOrbs(), {}, 72, "_", "      "},
        {"fractional custom angle serves degrees and minutes", 0, 70.5, DefaultOrbs(), {{"ShowCust", true}}, 72.25, "?", "01;45"},
        {"custom angle equal to a standard one", 0, 61, DefaultOrbs(), {{"ShowCust", true}}, 60, "t", "01;00"},
        {"standard off, custom on at that angle", 0, 61, DefaultOrbs(), {{"ShowCust", true}, {"ShowSex", false}}, 60, "?", "01;00"},
        {"2.999 degrees carries", 0, 122.999, DefaultOrbs(), {}, 72, "e", "03;00"},
    };
    for (const auto& r : rows) {
        SettingsSnapshot settings = DefaultSettingsSnapshot();
        // Overrides are applied on top of a fresh copy of the defaults, so one row's switches
        // never reach the next.
        for (const auto& [k, v] : r.changes) settings.Set(k, v);
        const PairResult got = SunMoon(r.sun, r.moon, r.orbs, settings, r.custom);
        EXPECT_EQ(got.glyph, r.glyph) << r.name;
        EXPECT_EQ(WithoutMark(got.orb), r.orb) << r.name << ": " << got.orb;
    }
}

// The mark is measured against the angle of the aspect found, not against conjunction. A Moon 118
// past the Sun moving forward comes nearer to 120, giving "+". The same Moon moving back goes
// farther from it, giving "-". The custom angle 72.5 enters the mark too: 71 moving forward closes
// in on it, while 74 moving forward leaves it.
TEST(TransitAspects, MarkUsesTheAspectAngleAndBothMotions) {
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    // Moon 118 degrees past the Sun: moving on it closes the trine, moving back it parts.
    EXPECT_EQ(SunMoon(10, 128, DefaultOrbs(), settings, 72, 1, 13).orb, "02;00+");
    EXPECT_EQ(SunMoon(10, 128, DefaultOrbs(), settings, 72, 1, -13).orb, "02;00-");
    // Custom angle 72.5 in the mark: Moon at 71 closing on 72.5 past the Sun.
    SettingsSnapshot custom = DefaultSettingsSnapshot();
    custom.Set("ShowCust", true);
    // Sun speed 0 so that only the Moon's motion decides the mark.
    EXPECT_EQ(SunMoon(0, 71, DefaultOrbs(), custom, 72.5, 0, 13).orb, "01;30+");
    EXPECT_EQ(SunMoon(0, 74, DefaultOrbs(), custom, 72.5, 0, 13).orb, "01;30-");
}

// Ascendant and Midheaven are bodies 13 and 14, which make entry 103.
TEST(TransitAspects, AngleAndPointsWithoutHouses) {
    // With no houses the Ascendant and Midheaven both sit at 0 and move 361 a day.
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    BodyDoubles lon = GenericLongitudes();
    lon[kAscendant] = 0;
    lon[kMidheaven] = 0;
    BodyDoubles speeds{};
    speeds[kAscendant] = 361;
    speeds[kMidheaven] = 361;
    PairTexts glyphs, texts;
    // Both move at the same 361, so their gap never changes and the mark is "=".
    TransitAspects(lon, speeds, DefaultOrbs(), 72, settings, glyphs, texts);
    EXPECT_EQ(glyphs[103], "q");
    EXPECT_EQ(texts[103], "00;00=");
}

// The Part of Fortune keeps speed 0 while the Sun at 100 moves forward toward it at 101, closing
// the gap of 1 degree.
TEST(TransitAspects, PartOfFortuneDoesNotMove) {
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    BodyDoubles lon = GenericLongitudes();
    lon[kSun] = 100;
    lon[kPartOfFortune] = 101;
    BodyDoubles speeds{};
    speeds[kSun] = 1;
    PairTexts glyphs, texts;
    TransitAspects(lon, speeds, DefaultOrbs(), 72, settings, glyphs, texts);
    EXPECT_EQ(glyphs[TransitPairEntry(1, 15)], "q");
    EXPECT_EQ(texts[TransitPairEntry(1, 15)], "01;00+");
}

// RecordingSettings notes every key read. ShowCon is read because every pair is a conjunction
// within the orb of 8. ShowOpp and ShowCust must stay unread because no pair is within their orbs.
TEST(TransitAspects, ReadsASwitchOnlyWhenAPairIsWithinThatKindsOrb) {
    RecordingSettings settings(DefaultSettingsSnapshot());
    BodyDoubles lon = GenericLongitudes();
    // Longitudes 0.5 to 7.5 put every pair at most 7 degrees apart, inside the conjunction orb of
    // 8.
    for (int k = 1; k <= 15; ++k) lon[k] = k * 0.5;  // every pair within 7 degrees: conjunctions
    BodyDoubles speeds{};
    PairTexts glyphs, texts;
    TransitAspects(lon, speeds, DefaultOrbs(), 72, settings, glyphs, texts);
    EXPECT_TRUE(settings.WasRead("ShowCon"));
    EXPECT_FALSE(settings.WasRead("ShowOpp"));
    EXPECT_FALSE(settings.WasRead("ShowCust"));
    EXPECT_FALSE(settings.WasRead("CustDeg"));  // the caller hands the angle in
}

// Natal list: one transiting body against one natal body.
PairResult Natal(int i, double transitLon, double transitSpeed, int j, double natalLon, float orb,
                 const SettingsSource& settings, double custom = 72) {
    // The natal points sit 3.3 degrees from the transiting ones, so no pair forms an exact aspect
    // by accident.
    BodyDoubles transit = GenericLongitudes();
    BodyDoubles natal{};
    // fmod keeps each natal point below 360.
    for (int k = 1; k <= 15; ++k) natal[k] = std::fmod(transit[k] + 3.3, 360.0);
    BodyDoubles speeds{};
    transit[i] = transitLon;
    speeds[i] = transitSpeed;
    natal[j] = natalLon;
    PairTexts glyphs, texts;
    // One orb serves every kind in the natal list, unlike the per-kind orbs of the transit list.
    NatalAspects(transit, speeds, natal, orb, custom, settings, glyphs, texts);
    const int n = NatalPairEntry(i, j);
    return {glyphs[n], texts[n]};
}

// Natal rows give the transiting body, its longitude and speed, the natal body and its longitude,
// and the single orb. "180.5 folds to 179.5" shows that a separation over 180 is taken as 360
// minus it, while exactly 180 stays. Natal -1 against 359.5 gives |360.5| - 360 = 0.5. In the
// semi-sextile row, 40 is 10 from 30 and only 5 from 45, yet the earlier kind wins at its orb
// edge.
TEST(NatalAspects, Rows) {
    struct Row {
        const char* name;
        int i;
        double lon, speed;
        int j;
        double natal;
        float orbDegrees;
        std::vector<std::pair<const char*, SettingValue>> changes;
        const char* glyph;
        const char* orb;
    };
    const Row rows[] = {
        {"Mercury closing on the natal Sun", kMercury, 100, 1.2, kSun, 101.5, 2, {}, "q", "01;30+"},
        {"Mercury retrograde, parting", kMercury, 100, -1.2, kSun, 101.5, 2, {}, "q", "01;30-"},
        {"exact 180 is not folded", kSun, 200, 1, kMoon, 20, 1, {}, "w", "00;00-"},
        {"180.5 folds to 179.5", kSun, 200.5, 1, kMoon, 20, 1, {}, "w", "00;30-"},
        {"359 and 1", kSun, 359, 1, kMoon, 1, 2, {}, "q", "02;00+"},
        {"semi-sextile before semi-square", kSun, 40, 1, kMoon, 0, 10, {{"ShowSsx", true}, {"ShowSsq", true}}, "i", "10;00-"},
        {"semi-square when semi-sextile is off", kSun, 40, 1, kMoon, 0, 10, {{"ShowSsq", true}}, "y", "05;00+"},
        {"conjunction switched off", kSun, 10, 1, kMoon, 10.5, 1, {{"ShowCon", false}}, "_", "      "},
        {"natal -1 acts as 359", kSun, 359.5, 1, kMoon, -1, 1, {}, "q", "00;30-"},
        {"three-digit degrees", kSun, 105, 1, kMoon, 0, 110, {}, "q", "105;00-"},
        {"transiting Ascendant moves 361 a day", kAscendant, 10, 361, kSun, 10.5, 1, {}, "q", "00;30+"},
        {"last entry", kAscendant, 10, 361, kPartOfFortune, 190, 1, {}, "w", "00;00-"},
        {"orb 0 needs an exact difference", kSun, 10, 1, kMoon, 10.01, 0, {}, "_", "      "},
    };
    // Each row starts again from the default settings with only its own switch changes.
    for (const auto& r : rows) {
        SettingsSnapshot settings = DefaultSettingsSnapshot();
        for (const auto& [k, v] : r.changes) settings.Set(k, v);
        const PairResult got = Natal(r.i, r.lon, r.speed, r.j, r.natal, r.orbDegrees, settings);
        EXPECT_EQ(got.glyph, r.glyph) << r.name;
        EXPECT_EQ(got.orb, r.orb) << r.name;
    }
}

// With natal equal to transit and orb 0, pair (k, k) is the only exact one. Every transiting body
// 1 to 13 is checked against every natal body 1 to 15. The marker shows that entry 0 and entries
// 196-200 are never written.
TEST(NatalAspects, FillsAll195EntriesAndNothingElse) {
    const SettingsSnapshot settings = DefaultSettingsSnapshot();
    BodyDoubles transit = GenericLongitudes();
    BodyDoubles natal = GenericLongitudes();  // every pair (k, k) is an exact conjunction
    BodyDoubles speeds{};
    PairTexts glyphs, texts;
    Mark(glyphs, texts);
    NatalAspects(transit, speeds, natal, 0, 72, settings, glyphs, texts);
    for (int i = 1; i <= 13; ++i) {
        for (int j = 1; j <= 15; ++j) {
            const int n = NatalPairEntry(i, j);
            EXPECT_EQ(glyphs[n], i == j ? "q" : "_") << i << "-" << j;
            EXPECT_EQ(texts[n], i == j ? "00;00=" : "      ") << i << "-" << j;
        }
    }
    EXPECT_EQ(glyphs[0], "untouched");
    for (int n = 196; n <= 200; ++n) EXPECT_EQ(glyphs[n], "untouched") << n;
}

// The aspect of one pair by the plain rule: the first kind in test order within its orb and
// switched on (all switched on here), the custom kind last.
std::string PlainGlyph(double lon1, double lon2, float orb, double custom) {
    // The separation is computed in float, so the comparison sees the same rounding as a
    // float-based rule.
    float sep = static_cast<float>(std::fabs(lon1 - lon2));
    // Folding a separation above 180 into 360 minus it keeps the separation within 0 to 180.
    if (sep > 180.0f) sep = static_cast<float>(std::fabs(static_cast<double>(sep) - 360.0));
    for (const auto& kind : kAspectKinds) {
        // Standard kinds are compared in double after widening the float separation.
        if (std::fabs(static_cast<double>(sep) - kind.angle) <= static_cast<double>(orb)) {
            return std::string(kind.glyph);
        }
    }
    // The custom angle is compared in float, after every standard kind has been tested.
    if (std::fabs(sep - static_cast<float>(custom)) <= orb) return "?";
    return "_";
}

TEST(NatalAspects, AgreesWithThePlainRuleAtOrbEdges) {
    SettingsSnapshot settings = DefaultSettingsSnapshot();
    // Every switch is turned on so that the plain rule, which has no switches, can be compared one
    // to one.
    for (const char* key : {"ShowCon", "ShowSsx", "ShowSsq", "ShowSex", "ShowSqu", "ShowTri",
                            "ShowSqq", "ShowQqx", "ShowOpp", "ShowCust"}) {
        settings.Set(key, true);
    }
    // The orbs cover zero, small values and values around 7.5, so separations land at and just
    // past the limits.
    const float orbs[] = {0.0f, 0.5f, 1.0f, 7.4f, 7.5f, 7.6f};
    // The nudges of 1e-9 and 1e-5 put separations a hair inside or outside the orb. This tests
    // that NatalAspects rounds the same way as PlainGlyph.
    const double nudges[] = {0.0, 1e-9, -1e-9, 1e-5, -1e-5, 0.25};
    BodyDoubles transit = GenericLongitudes();
    BodyDoubles speeds{};
    int mismatches = 0;
    for (float orb : orbs) {
        for (double nudge : nudges) {
            for (int trial = 0; trial < 12; ++trial) {
                // Natal points at an exact angle plus or minus the orb, nudged.
                BodyDoubles natal{};
                for (int j = 1; j <= 15; ++j) {
                    // (j + trial) % 9 picks one of the first nine kinds in kAspectKinds. The
                    // transiting body is picked by the same sum modulo 13.
                    const double angle = kAspectKinds[static_cast<std::size_t>((j + trial) % 9)].angle;
                    // Alternating the side puts half of the points before the transiting body and
                    // half after it.
                    const double side = (j % 2 == 0) ? 1.0 : -1.0;
                    // The angle plus the orb puts the point exactly on the orb edge before the
                    // nudge. Adding 720 keeps the fmod argument positive, so the result stays in 0
                    // to 360.
                    natal[j] = std::fmod(transit[1 + (j + trial) % 13] + side * (angle + orb) + nudge + 720.0, 360.0);
                }
                PairTexts glyphs, texts;
                NatalAspects(transit, speeds, natal, orb, 72, settings, glyphs, texts);
                for (int i = 1; i <= 13; ++i) {
                    for (int j = 1; j <= 15; ++j) {
                        const std::string expected = PlainGlyph(transit[i], natal[j], orb, 72);
                        // Each mismatch is also reported with its orb, nudge and pair, so one
                        // failing edge can be found among all the trials.
                        if (glyphs[NatalPairEntry(i, j)] != expected) {
                            ++mismatches;
                            ADD_FAILURE() << "orb " << orb << " nudge " << nudge << " pair " << i << "-" << j
                                          << ": " << glyphs[NatalPairEntry(i, j)] << " vs " << expected;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kelvaronde::engine
