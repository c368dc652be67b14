/*
 * Helpers for the wheel drawing: forward arcs between longitudes, a guard that swaps the present
 * and natal arrays in the engine, shown positions spread apart where bodies crowd, body and sign
 * colours chosen from the settings, colour blending and contrast reshading, aspect glyph numbers,
 * UTF-8 substrings and clamped numbers. NatalInsideSwap exchanges in its constructor and again in
 * its destructor, so the arrays stay swapped for exactly its lifetime. The colour functions all go
 * through Over, which lays a colour whose top byte is transparency on its background before any
 * contrast is measured.
 */
#include "clock/wheel_support.h"

#include <QColor>

#include <algorithm>
#include <cmath>

#include "app/default_settings.h"
#include "app/qt_color.h"
#include "platform/focus_ring.h"

namespace kelvaronde::clock {

// Degrees from a forward to b, wrapping past 360: a = 350, b = 10 gives 370 - 350 = 20; equal
// angles give 0.
double ArcForward(double a, double b) {
    const double end = a > b ? b + 360 : b;
    return end - a;
}

// Swaps only when NatalInner is set now; swapped_ keeps that answer for the destructor.
NatalInsideSwap::NatalInsideSwap(engine::ChartEngine& engine, Pair pair)
    : engine_(engine), pair_(pair) {
    if (engine_.NatalInner) {
        Exchange();
        swapped_ = true;
    }
}

NatalInsideSwap::~NatalInsideSwap() {
    // Exchange back exactly what was exchanged, whatever NatalInner says by now.
    if (swapped_) Exchange();
}

// Swapping twice restores both arrays, so the destructor undoes the constructor by calling this
// again.
void NatalInsideSwap::Exchange() {
    if (pair_ == Pair::Cusps) {
        SwapArrays(engine_.TransitCusps, engine_.NatalCusps);
        SwapArrays(engine_.TransitCuspTexts, engine_.NatalCuspTexts);
    } else {
        SwapArrays(engine_.TransitPositions, engine_.NatalPositions);
        SwapArrays(engine_.TransitPositionTexts, engine_.NatalPositionTexts);
    }
}

// flagOffset selects which block of WheelFlags rules the shown bodies; a hidden body gets
// kHiddenPosition, which SpreadPositions skips.
DisplayPositions MakeDisplayPositions(const engine::ChartEngine& engine, int flagOffset,
                                      const engine::BodyDoubles& trueLongitudes) {
    DisplayPositions p{};
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        p[i] = engine.WheelFlags[i + flagOffset] ? trueLongitudes[i] : kHiddenPosition;
    }
    return p;
}

// Two passes over every ordered pair of shown bodies: where two lie within 5 degrees, also across
// 0/360, the larger is pushed 4 degrees on, e.g. 100 and 102 become 100 and 106.
void SpreadPositions(DisplayPositions& p) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= engine::kBodyCount; ++i) {
            for (int j = 1; j <= engine::kBodyCount; ++j) {
                if (i == j || p[i] == kHiddenPosition || p[j] == kHiddenPosition) continue;
                const double d = std::abs(p[i] - p[j]);
                // Written as a negation so that a NaN distance also skips the pair.
                if (!(d < 5 || std::abs(d - 360) < 5)) continue;
                if (p[i] > p[j]) {
                    p[i] = p[i] + 4;
                } else {
                    p[j] = p[j] + 4;
                }
                if (p[i] < 0) p[i] = p[i] + 360;
                if (p[i] >= 360) p[i] = p[i] - 360;
            }
        }
    }
}

namespace {

// Writes the body colours 1..15 from their own keys.
void WriteTransitKeys(engine::ChartEngine& engine, const engine::SettingsSource& settings) {
    for (int b = 1; b <= engine::kBodyCount; ++b) {
        // The key tables start at index 0 for body 1.
        engine.BodyColors[b] = settings.Get(app::kBodyColorKeys[b - 1]).toColor();
    }
}

}  // namespace

// Type 0 gives all 15 present bodies one colour, type 2 each its own key; any other type leaves
// BodyColors as they were.
void SelectTransitColors(engine::ChartEngine& engine, const engine::SettingsSource& settings) {
    const auto type = settings.Get("PlanetColorType").toInt();
    if (type == 0) {
        const Color color = settings.Get("PlanetColor").toColor();
        for (int i = 1; i <= 15; ++i) engine.BodyColors[i] = color;
    } else if (type == 2) {
        WriteTransitKeys(engine, settings);
    }
}

// Natal bodies sit in slots 16..30; type 2 also rewrites the present slots from their keys.
void SelectNatalColors(engine::ChartEngine& engine, const engine::SettingsSource& settings) {
    const auto type = settings.Get("NPlanetColorType").toInt();
    if (type == 0) {
        const Color color = settings.Get("NPlanetColor").toColor();
        for (int i = 16; i <= 30; ++i) engine.BodyColors[i] = color;
    } else if (type == 2) {
        WriteTransitKeys(engine, settings);
        for (int b = 1; b <= engine::kBodyCount; ++b) {
            engine.BodyColors[b + 15] = settings.Get(app::kNatalBodyColorKeys[b - 1]).toColor();
        }
    }
}

Color Over(Color color, Color background) {
    // The top byte is transparency: 0 is opaque, and 128 gives an opacity of 127/255, about 0.5.
    const double opacity = (255 - static_cast<double>((color >> 24) & 0xFF)) / 255;
    auto channel = [&](int shift) {
        const auto over = static_cast<double>((color >> shift) & 0xFF);
        const auto under = static_cast<double>((background >> shift) & 0xFF);
        return static_cast<int>(std::lround(over * opacity + under * (1 - opacity)));
    };
    return Rgb(channel(16), channel(8), channel(0));
}

double RelativeLuminance(Color opaque) { return platform::RelativeLuminance(app::ToQColor(opaque)); }

double ContrastRatio(Color a, Color b) {
    return platform::ContrastRatio(app::ToQColor(a), app::ToQColor(b));
}

// Ties count as light.
bool IsLightColor(Color color, Color background) {
    const Color blend = Over(color, background);
    return ContrastRatio(kBlack, blend) >= ContrastRatio(kWhite, blend);
}

// Ink that already meets kLeastInkContrast comes back unchanged. Otherwise the HSL lightness is
// halved 24 times between the shown lightness and the far end, so the result is within 2^-24 of
// the least change, and the far bound, which always meets kReshadedInkContrast, is returned.
Color ReadableInk(Color ink, Color ground) {
    const Color shown = Over(ink, ground);
    if (ContrastRatio(shown, ground) >= kLeastInkContrast) return ink;
    // Lighter over a ground on which white stands out more, darker otherwise. The luminance
    // grows with the lightness at a fixed hue and saturation, so the least change that reaches
    // the contrast is found by halving the interval.
    const bool lighter = !IsLightColor(ground, ground);
    const QColor hsl = app::ToQColor(shown).toHsl();
    // Achromatic colours report hue -1; their saturation is 0, so hue 0 draws the same grey.
    const double h = std::max(0.0, static_cast<double>(hsl.hslHueF()));  // -1: no hue (grey)
    const double sat = hsl.hslSaturationF();
    auto at = [&](double lightness) {
        return app::FromQColor(QColor::fromHslF(static_cast<float>(h), static_cast<float>(sat),
                                                static_cast<float>(lightness)));
    };
    double near = hsl.lightnessF();       // too little contrast
    double far = lighter ? 1.0 : 0.0;     // black or white: enough (at least 4.58:1)
    for (int step = 0; step < 24; ++step) {
        const double mid = (near + far) / 2;
        if (ContrastRatio(at(mid), ground) >= kReshadedInkContrast) {
            far = mid;
        } else {
            near = mid;
        }
    }
    return at(far);
}

// Black or half black on a dark face and white on a light one are replaced by the frame's
// foreground, so that the numbers still show; every other setting is kept.
Color NumberColor(Color setting, Color foreground, bool dark) {
    if ((setting == kHalfBlack || setting == kBlack) && dark) return foreground;
    if (setting == kWhite && !dark) return foreground;
    return setting;
}

SignColors SignColorsOf(const engine::SettingsSource& settings, Color foreground) {
    constexpr Color kYellow = Rgb(250, 203, 13);
    SignColors colors{};
    const auto type = settings.Get("SignColorType").toInt();
    const Color single = type == 2 ? settings.Get("SignColor").toColor() : 0;
    // Slot 0 stays unused, and an unknown type leaves slots 1..12 at 0.
    for (int n = 1; n <= 12; ++n) {
        switch (type) {
        case 0: {
            constexpr std::array<Color, 4> kByElement = {kBlue, kRed, Rgb(0, 255, 0), kYellow};
            // By n % 4: sign 1 red, 2 green, 3 yellow, 4 blue, then again.
            colors[n] = kByElement[n % 4];
            break;
        }
        case 1: {
            constexpr std::array<Color, 3> kByQuality = {kYellow, kRed, kBlue};
            // By n % 3: sign 1 red, 2 blue, 3 yellow, then again.
            colors[n] = kByQuality[n % 3];
            break;
        }
        case 2: colors[n] = single; break;
        case 3: colors[n] = foreground; break;
        default: break;
        }
    }
    return colors;
}

int AspectLineColorNumber(std::string_view glyph) {
    // Only one-byte glyphs map; anything else gives 0.
    if (glyph.size() != 1) return 0;
    switch (glyph[0]) {
    case 'i': return 1;
    case 'y': return 2;
    case 't': return 3;
    case 'r': return 4;
    case 'e': return 5;
    case 'u': return 6;
    case 'o': return 7;
    case 'w': return 8;
    case '?': return 9;
    default: return 0;
    }
}

namespace {

// Byte offset of code point number `count` (from 0) of a UTF-8 text, or its size.
std::size_t CodePointOffset(std::string_view text, std::size_t count) {
    // Steps over each lead byte and its continuation bytes (10xxxxxx); a count past the end stops
    // at the size.
    std::size_t pos = 0;
    while (count > 0 && pos < text.size()) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
        --count;
    }
    return pos;
}

// Counts each byte that does not continue a code point.
std::size_t CodePointCount(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

// An n past the end returns the whole text.
std::string LeftChars(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, CodePointOffset(text, n)));
}

std::string RightChars(std::string_view text, std::size_t n) {
    const std::size_t count = CodePointCount(text);
    if (count <= n) return std::string(text);
    return std::string(text.substr(CodePointOffset(text, count - n)));
}

// start1 counts from 1, with 0 taken as 1; a start past the end gives an empty text.
std::string MidChars(std::string_view text, std::size_t start1, std::size_t n) {
    if (start1 < 1) start1 = 1;
    const std::size_t from = CodePointOffset(text, start1 - 1);
    const std::string_view rest = text.substr(from);
    return std::string(rest.substr(0, CodePointOffset(rest, n)));
}

// Non-finite values become 0, and the clamp to ±2^40 keeps the cast within the 64-bit range.
std::int64_t TruncatePixel(double v) {
    constexpr double kLimit = 1099511627776.0;  // 2^40
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
}

// NaN or infinity falls back to 100; any other value is held to 30..200, so 250 becomes 200.
double ClampedPlanetSize(const engine::SettingsSource& settings) {
    const double v = settings.Get("PlanetSize").toDouble();
    if (!std::isfinite(v)) return 100;
    return std::clamp(v, 30.0, 200.0);
}

}  // namespace kelvaronde::clock
