// The scan's aspect test of one pair and its orb text, as tables of cases.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "scan/scan_aspect.h"

namespace kelvaronde::scan {
namespace {

// Builds a switch set with every entry off except the listed aspect indexes. For example,
// Switches({kQuincunx}) turns on only the quincunx slot.
ScanAspectSwitches Switches(std::initializer_list<int> on) {
    ScanAspectSwitches s{};
    for (int k : on) s[static_cast<std::size_t>(k)] = true;
    return s;
}

// Gives slots 0 to 11 the same orb and leaves any further slot value-initialized, so every aspect
// in a case shares one orb.
ScanOrbs Orbs(float orb) {
    ScanOrbs o{};
    for (std::size_t k = 0; k < 12; ++k) o[k] = orb;
    return o;
}

using engine::kConjunction, engine::kSemiSextile, engine::kSemiSquare, engine::kSextile,
    engine::kSquare, engine::kTrine, engine::kSesquiquadrate, engine::kQuincunx,
    engine::kOpposition, engine::kCustomAspect;

// The program's default aspect switches: conjunction, sextile, square, trine, opposition.
const ScanAspectSwitches kDefaultSwitches =
    Switches({kConjunction, kSextile, kSquare, kTrine, kOpposition});
// Every aspect is switched on, custom included, so the cases using it show which aspect wins when
// several could hold. For example, at 66 degrees with a 6 degree orb the sextile is reported, not
// the custom 72.
const ScanAspectSwitches kAllSwitches =
    Switches({kConjunction, kSemiSextile, kSemiSquare, kSextile, kSquare, kTrine, kSesquiquadrate,
              kQuincunx, kOpposition, kCustomAspect});

// The orb text starts as this value, so a miss shows up as the text left unchanged.
constexpr const char* kUntouched = "untouched";

// One row: the two longitudes and speeds, one orb for every slot, the custom angle, the switches,
// and the expected glyph and orb text.
struct AspectCase {
    const char* name;
    double a, b, speedA, speedB;
    float orb;
    double customAngle;
    ScanAspectSwitches switches;
    const char* glyph;
    const char* orbText;  // kUntouched: the orb text keeps what it held
};

// The orb bound is inclusive. For example, 10 against 10.25 is 0.25 off, equal to the 0.25 orb,
// and gives "00;15=" because 0.25 degrees is 15 minutes. The "=" mark appears when both speeds are
// zero. The smallest orb, 0.0083334 degrees, is half a minute: 120.004 is 0.24 minutes off, so it
// holds and rounds to "00;00".
TEST(ScanAspect, FindsTheFirstSwitchedOnAspectWithinTheOrb) {
    const AspectCase cases[] = {
        {"separation across 0 Aries is 0.2", 359.9, 0.1, 0, 0, 0.25f, 72, kDefaultSwitches, "q", "00;12="},
        {"separation equal to the orb holds", 10, 10.25, 0, 0, 0.25f, 72, kDefaultSwitches, "q", "00;15="},
        {"separation just above the orb", 10, 10.26, 0, 0, 0.25f, 72, kDefaultSwitches, " ", kUntouched},
        {"opposition at 179.75, conjunction tried first", 10, 189.75, 0, 0, 0.25f, 72, kDefaultSwitches, "w", "00;15="},
        {"every switch off", 10, 10, 0, 0, 0.25f, 72, ScanAspectSwitches{}, " ", kUntouched},
        {"smallest orb holds within half a minute", 0, 120.004, 0, 0, 0.0083334f, 72, kDefaultSwitches, "e", "00;00="},
        {"smallest orb misses beyond it", 0, 120.009, 0, 0, 0.0083334f, 72, kDefaultSwitches, " ", kUntouched},
        {"negative orb holds nothing", 10, 10, 0, 0, -1.0f, 72, kDefaultSwitches, " ", kUntouched},
        {"custom angle above 180 never holds", 0, 180, 0, 0, 8.0f, 200, Switches({kCustomAspect}), " ", kUntouched},
        {"only quincunx on: quincunx", 0, 150, 0, 0, 1.0f, 72, Switches({kQuincunx}), "o", "00;00="},
        {"only quincunx on: sesquiquadrate", 0, 135, 0, 0, 1.0f, 72, Switches({kQuincunx}), " ", kUntouched},
        {"only custom on: custom", 0, 72, 0, 0, 1.0f, 72, Switches({kCustomAspect}), "?", "00;00="},
        {"only custom on: sextile", 0, 60, 0, 0, 1.0f, 72, Switches({kCustomAspect}), " ", kUntouched},
        {"sextile before custom 72 at 66", 0, 66, 0, 0, 6.0f, 72, kAllSwitches, "t", "06;00="},
        {"semi-sextile before semi-square at 37.5", 0, 37.5, 0, 0, 7.5f, 72, kAllSwitches, "i", "07;30="},
        {"square, first body behind", 100, 10.5, 0, 0, 1.0f, 72, kDefaultSwitches, "r", "00;30="},
        {"sesquiquadrate", 200, 335.25, 0, 0, 0.5f, 72, kAllSwitches, "u", "00;15="},
        {"semi-square", 45, 0, 0, 0, 0.5f, 72, kAllSwitches, "y", "00;00="},
        {"applying: the faster body closes in", 10, 10.2, 1, 0, 0.25f, 72, kDefaultSwitches, "q", "00;12+"},
        {"separating: the faster body draws away", 10.2, 10, 1, 0, 0.25f, 72, kDefaultSwitches, "q", "00;12-"},
    };
    // The glyph starts as "x", so each miss must actively write " ", while the orb text is only
    // written on a hit.
    for (const AspectCase& c : cases) {
        std::string glyph = "x";
        std::string orbText = kUntouched;
        ScanAspect(c.a, c.b, c.speedA, c.speedB, Orbs(c.orb), glyph, orbText, c.customAngle,
                   c.switches);
        EXPECT_EQ(glyph, c.glyph) << c.name;
        EXPECT_EQ(orbText, c.orbText) << c.name;
    }
}

TEST(ScanAspect, ReadsTheOrbOfEachAspectsOwnSlot) {
    // Every slot 0 but the trine's: only a trine can hold.
    ScanOrbs orbs{};
    // Only the trine's slot is nonzero, so a hit on any other aspect can come only from an exact
    // zero separation.
    orbs[kTrine] = 1.0f;
    std::string glyph, orbText;
    // 0.5 degrees off the trine, inside its own 1.0 orb.
    ScanAspect(0, 120.5, 0, 0, orbs, glyph, orbText, 72, kAllSwitches);
    EXPECT_EQ(glyph, "e");
    // A separation of 0 passes a 0 orb, because the bound is inclusive.
    ScanAspect(0, 0, 0, 0, orbs, glyph, orbText, 72, kAllSwitches);
    EXPECT_EQ(glyph, "q") << "a zero orb still holds an exact conjunction";
    // 0.1 degrees off the conjunction with a 0 orb misses, and the glyph from the previous call is
    // cleared to " ".
    ScanAspect(0, 0.1, 0, 0, orbs, glyph, orbText, 72, kAllSwitches);
    EXPECT_EQ(glyph, " ");
}

// The text uses the absolute distance and rounds to whole minutes, carrying 60 minutes into the
// degree. For example, 0.9995 becomes 59.97 minutes, which rounds to 60 and gives "01;00". Degrees
// take more than two digits when needed, as in "123;15". NaN, infinity and magnitudes no integer
// holds all give "00;00".
TEST(ScanOrbText, DegreesAndRoundedMinutesInTwoDigitsEach) {
    const struct {
        double distance;
        const char* text;
    } cases[] = {
        {2.25, "02;15"},     {-2.25, "02;15"},   {0.0, "00;00"},     {0.0083334, "00;01"},
        {0.99, "00;59"},     {0.9995, "01;00"},  {2.999, "03;00"},   {9.9999, "10;00"},
        {12.5, "12;30"},     {1.0083333, "01;00"}, {0.5, "00;30"},   {123.25, "123;15"},
        // A custom angle far out of range gives distances no whole number of degrees holds.
        {std::numeric_limits<double>::quiet_NaN(), "00;00"},
        {std::numeric_limits<double>::infinity(), "00;00"},
        {1e20, "00;00"},     {-9.3e18, "00;00"},
    };
    for (const auto& c : cases) {
        // Starting from "old" shows that each call overwrites the text and adds no mark.
        std::string text = "old";
        ScanOrbText(c.distance, text);
        EXPECT_EQ(text, c.text) << "distance " << c.distance;
    }
}

}  // namespace
}  // namespace kelvaronde::scan
