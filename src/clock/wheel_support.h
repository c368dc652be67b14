#pragma once
// Small pieces of the wheel drawing: the forward arc, the in-place exchange of the present and
// natal arrays (with a guard that always exchanges them back), the display longitudes of the
// bodies and their spreading, the body colour selection, and the colour rules of the signs, of
// the numbers beside cusps and bodies and of the aspect lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/chart_engine.h"
#include "engine/settings.h"

namespace kelvaronde::clock {

using engine::Color;

// Opaque colour from red, green and blue (0..255 each).
constexpr Color Rgb(int r, int g, int b) {
    return (static_cast<Color>(r) << 16) | (static_cast<Color>(g) << 8) | static_cast<Color>(b);
}
inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kWhite = 0x00FFFFFF;
inline constexpr Color kHalfBlack = 0x80000000;  // black with transparency 128
inline constexpr Color kRed = Rgb(255, 0, 0);
inline constexpr Color kBlue = Rgb(0, 0, 255);

// The arc in degrees from longitude a forward (toward greater longitude) to longitude b:
// b - a, or b + 360 - a when a > b. For longitudes in [0, 360) the result lies in [0, 360);
// it is not reduced further.
double ArcForward(double a, double b);

// Exchanges the entries 0..N-1 of a and b in place; b's entries beyond N keep their values.
template <typename T, std::size_t N, std::size_t M>
void SwapArrays(std::array<T, N>& a, std::array<T, M>& b) {
    static_assert(M >= N, "the second array must be at least as long as the first");
    for (std::size_t i = 0; i < N; ++i) {
        T scratch = std::move(a[i]);
        a[i] = std::move(b[i]);
        b[i] = std::move(scratch);
    }
}

// While the natal chart is drawn inside (NatalInner), exchanges a pair of present and natal
// arrays (numbers and texts) for the length of a scope; the exchange back is made when the
// scope ends, also when the drawing fails with an exception.
class NatalInsideSwap {
public:
    enum class Pair { Cusps, Positions };
    NatalInsideSwap(engine::ChartEngine& engine, Pair pair);
    ~NatalInsideSwap();
    NatalInsideSwap(const NatalInsideSwap&) = delete;
    NatalInsideSwap& operator=(const NatalInsideSwap&) = delete;
    bool Swapped() const { return swapped_; }

private:
    void Exchange();
    engine::ChartEngine& engine_;
    Pair pair_;
    bool swapped_ = false;
};

// Display longitudes of one ring, by body number 1..15: the true longitude of a shown body,
// kHiddenPosition for a hidden one; spread so that close glyphs do not cover each other.
inline constexpr double kHiddenPosition = 999.0;
using DisplayPositions = std::array<double, 16>;

// Takes the flag offset (0: WheelFlags 1..15, 15: WheelFlags 16..30) and the true longitudes
// in degrees; returns the display longitudes before spreading.
DisplayPositions MakeDisplayPositions(const engine::ChartEngine& engine, int flagOffset,
                                      const engine::BodyDoubles& trueLongitudes);

// Two passes over all ordered pairs of shown bodies: of two bodies less than 5 degrees apart
// (also across 0), the greater longitude moves 4 degrees forward; the first entry of the
// pair is then brought into [0, 360). Works in place, degrees.
void SpreadPositions(DisplayPositions& p);

// Writes the body colours 1..15 ("PlanetColorType" 0: "PlanetColor"; 2: the per-body keys;
// other values: nothing).
void SelectTransitColors(engine::ChartEngine& engine, const engine::SettingsSource& settings);
// Writes the body colours 16..30 ("NPlanetColorType" 0: "NPlanetColor"; 2: the per-body keys
// of both sets; other values: nothing).
void SelectNatalColors(engine::ChartEngine& engine, const engine::SettingsSource& settings);

// The opaque colour that a colour (0xTTRRGGBB, transparency 0 opaque) shows when laid over
// the opaque background colour.
Color Over(Color color, Color background);

// Relative luminance (0 black .. 1 white) of an opaque colour, as WCAG 2 defines it
// (platform::RelativeLuminance, which the window lists' focus rings are measured by too).
double RelativeLuminance(Color opaque);

// WCAG 2 contrast ratio of two opaque colours (platform::ContrastRatio): 1 (no contrast) to
// 21 (black and white).
double ContrastRatio(Color a, Color b);

// True when a colour looks light when laid over the opaque background colour: black ink has
// more contrast with the blend than white ink.
bool IsLightColor(Color color, Color background);

// Ink on the wheel keeps its colour while its contrast with what lies under it is at least
// WCAG 2's minimum for large text and graphics (3:1); ink below it is re-shaded to the level
// WCAG asks of ordinary text (4.5:1), so that the small numbers read as well as the glyphs.
inline constexpr double kLeastInkContrast = 3.0;
inline constexpr double kReshadedInkContrast = 4.5;

// Takes an ink colour and the opaque colour under it (the face, or the void-of-course disc over
// it); returns the ink unchanged when its blend over the ground has kLeastInkContrast or more,
// else the blend in the same hue and saturation, made lighter over a dark ground or darker
// over a light one, just as far as kReshadedInkContrast (opaque).
Color ReadableInk(Color ink, Color ground);

// The colour of number texts beside cusps and bodies: black or half-transparent black gives
// way to the foreground colour in dark mode, opaque white to it in light mode.
Color NumberColor(Color setting, Color foreground, bool dark);

// The colours of the sign glyphs by "SignColorType" (and "SignColor"), by sign number 1..12;
// no colour where the rule sets none (entry 0 is never set).
using SignColors = std::array<std::optional<Color>, 13>;
SignColors SignColorsOf(const engine::SettingsSource& settings, Color foreground);

// The aspect lines' colour keys "Asp1Color" .. "Asp9Color" by number (entry 0 is empty), and
// the number of an aspect glyph's line colour, or 0 when the glyph draws no line.
inline constexpr std::array<std::string_view, 10> kAspectLineColorKeys = {
    "",          "Asp1Color", "Asp2Color", "Asp3Color", "Asp4Color",
    "Asp5Color", "Asp6Color", "Asp7Color", "Asp8Color", "Asp9Color"};
int AspectLineColorNumber(std::string_view glyph);

// Text helpers over UTF-8 texts, counting code points.
std::string LeftChars(std::string_view text, std::size_t n);
std::string RightChars(std::string_view text, std::size_t n);
std::string MidChars(std::string_view text, std::size_t start1, std::size_t n);

// A pixel coordinate truncated toward zero; non-finite values give 0 and huge ones are held
// at +-2^40, so that no coordinate overflows the integer.
std::int64_t TruncatePixel(double v);

// "PlanetSize" in percent, held to the preferences range 30..200 (non-finite: 100).
double ClampedPlanetSize(const engine::SettingsSource& settings);

}  // namespace kelvaronde::clock
