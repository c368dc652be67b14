#pragma once
// The glyph alphabet of the symbol font and the constant name tables, in one place.
//
// A glyph is one character of the astrological symbol font. All glyphs are ASCII letters or
// marks but two: the North Node (U+2039) and the Earth of the heliocentric mode (U+2030),
// held here as UTF-8. Engine texts are UTF-8, so "the first character" of a text is its
// first code point (see FirstCharacter).
//
// Tables indexed by body (1 Sun .. 15 Part of Fortune) or sign (1 Aries .. 12 Pisces) leave
// entry 0 empty; the aspect glyphs are indexed by aspect number (0 conjunction .. 9 custom);
// the aspect names by the notice aspect number (1 "conjunct" .. 9 "custom aspect").

#include <array>
#include <string>
#include <string_view>

namespace kelvaronde::engine {

class ChartEngine;

namespace glyph {

// Bodies.
inline constexpr std::string_view kSun = "Q";
inline constexpr std::string_view kEarth = "\xE2\x80\xB0";      // U+2030, heliocentric mode
inline constexpr std::string_view kMoon = "W";
inline constexpr std::string_view kMercury = "E";
inline constexpr std::string_view kVenus = "R";
inline constexpr std::string_view kMars = "T";
inline constexpr std::string_view kJupiter = "Y";
inline constexpr std::string_view kSaturn = "U";
inline constexpr std::string_view kUranus = "I";
inline constexpr std::string_view kNeptune = "O";
inline constexpr std::string_view kPluto = "P";
inline constexpr std::string_view kNorthNode = "\xE2\x80\xB9";  // U+2039
inline constexpr std::string_view kChiron = "M";
inline constexpr std::string_view kAscendant = "Z";
inline constexpr std::string_view kMidheaven = "X";
inline constexpr std::string_view kPartOfFortune = "<";
// The preferences window's fixed labels write the North Node with this letter instead.
inline constexpr std::string_view kNorthNodeLabel = "{";

// Signs.
inline constexpr std::string_view kAries = "a";
inline constexpr std::string_view kTaurus = "s";
inline constexpr std::string_view kGemini = "d";
inline constexpr std::string_view kCancer = "f";
inline constexpr std::string_view kLeo = "g";
inline constexpr std::string_view kVirgo = "h";
inline constexpr std::string_view kLibra = "j";
inline constexpr std::string_view kScorpio = "k";
inline constexpr std::string_view kSagittarius = "l";
inline constexpr std::string_view kCapricorn = "z";
inline constexpr std::string_view kAquarius = "x";
inline constexpr std::string_view kPisces = "c";

// Aspects.
inline constexpr std::string_view kConjunction = "q";
inline constexpr std::string_view kSemiSextile = "i";
inline constexpr std::string_view kSemiSquare = "y";
inline constexpr std::string_view kSextile = "t";
inline constexpr std::string_view kSquare = "r";
inline constexpr std::string_view kTrine = "e";
inline constexpr std::string_view kSesquiquadrate = "u";
inline constexpr std::string_view kQuincunx = "o";
inline constexpr std::string_view kOpposition = "w";
inline constexpr std::string_view kCustom = "?";

// Marks.
inline constexpr std::string_view kNoAspect = "_";            // glyph entry of a pair without aspect
inline constexpr std::string_view kNoAspectOrb = "      ";    // orb entry of a pair without aspect
inline constexpr std::string_view kScanNoAspect = " ";        // the daily scan's "no aspect"
inline constexpr std::string_view kDegree = ";";
inline constexpr std::string_view kMinute = "'";
inline constexpr std::string_view kRetrograde = ">";
inline constexpr std::string_view kNorth = "#";
inline constexpr std::string_view kSouth = "%";
inline constexpr std::string_view kPlus = "+";               // positive daily motion; applying
inline constexpr std::string_view kMinus = "-";              // negative daily motion; separating
inline constexpr std::string_view kExact = "=";

}  // namespace glyph

// Sign glyphs by sign number; entry 0 empty.
inline constexpr std::array<std::string_view, 13> kSignGlyphs = {
    "", glyph::kAries, glyph::kTaurus, glyph::kGemini, glyph::kCancer, glyph::kLeo,
    glyph::kVirgo, glyph::kLibra, glyph::kScorpio, glyph::kSagittarius, glyph::kCapricorn,
    glyph::kAquarius, glyph::kPisces};

// Body glyphs by body number (the geocentric Sun at 1); entry 0 empty.
inline constexpr std::array<std::string_view, 16> kBodyGlyphs = {
    "", glyph::kSun, glyph::kMoon, glyph::kMercury, glyph::kVenus, glyph::kMars,
    glyph::kJupiter, glyph::kSaturn, glyph::kUranus, glyph::kNeptune, glyph::kPluto,
    glyph::kNorthNode, glyph::kChiron, glyph::kAscendant, glyph::kMidheaven,
    glyph::kPartOfFortune};

// Aspect glyphs by aspect number 0..9.
inline constexpr std::array<std::string_view, 10> kAspectGlyphs = {
    glyph::kConjunction, glyph::kSemiSextile, glyph::kSemiSquare, glyph::kSextile,
    glyph::kSquare, glyph::kTrine, glyph::kSesquiquadrate, glyph::kQuincunx,
    glyph::kOpposition, glyph::kCustom};

// Body names by body number; entry 0 empty.
inline constexpr std::array<std::string_view, 16> kBodyNames = {
    "", "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
    "Pluto", "North Node", "Chiron", "Ascendant", "Midheaven", "Part of Fortune"};

// Sign names by sign number; entry 0 empty.
inline constexpr std::array<std::string_view, 13> kSignNames = {
    "", "Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio",
    "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// Aspect names by notice aspect number (not the aspect number): 1..9 in use, 0 and 10..12
// empty. There is no quincunx entry.
inline constexpr std::array<std::string_view, 13> kAspectNames = {
    "", "conjunct", "opposition", "trine", "square", "sextile", "sesquare", "semi-sextile",
    "semi-square", "custom aspect", "", "", ""};

// Start-up fill of the sign glyph table: SignGlyphs 1..12.
void FillSignGlyphs(ChartEngine& engine);

// Start-up fill of the other tables, in this order: BodyGlyphs 1..15 (the Sun at 1),
// BodyNames 1..15, SignNames 1..12, AspectNames 1..9.
void FillBodyGlyphsAndNames(ChartEngine& engine);

// Both of the above in start-up order (the element table, loaded between them at start-up,
// does not depend on either).
void FillGlyphAndNameTables(ChartEngine& engine);

// The first character (code point) of a UTF-8 text, as UTF-8; empty for an empty text.
// A malformed lead byte yields that byte alone.
std::string_view FirstCharacter(std::string_view text);

// What a list or the wheel shows for a body or sign glyph entry: its first character, or
// "." when the entry is empty.
std::string_view ShownGlyph(std::string_view entry);

// A longitude split into its sign number and the degrees within that sign.
struct SignPosition {
    int sign = 0;         // 0..12, as SignIndexOf
    double degrees = 0;   // longitude - 30 * (sign - 1), in [0, 30)
    bool finite = false;  // false for a non-finite longitude (then sign 0, degrees 0)
};

// Splits a longitude in degrees into sign number and degrees within the sign, computed as
// longitude - 30 * (sign - 1) (no detour through the fraction of longitude / 30). Range
// handling as SignIndexOf; a degree value that floating point would put at 30 is kept just
// below 30, so the truncated minutes never reach the next sign.
SignPosition SplitLongitude(double longitude);

// Sign number of a longitude in degrees: Floor(L / 30) + 1, so 1..12 for [0, 360) and 0 for
// [-30, 0) (the -1 of a missing natal chart). Other finite values are first reduced into
// [0, 360) (so 360 itself is Aries); a non-finite value gives 0.
int SignIndexOf(double longitude);

}  // namespace kelvaronde::engine
