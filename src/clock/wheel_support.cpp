#include "clock/wheel_support.h"

#include <algorithm>
#include <cmath>

#include "platform/darkmode.h"

namespace kelvaronde::clock {

double ArcForward(double a, double b) {
    const double end = a > b ? b + 360 : b;
    return end - a;
}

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

void NatalInsideSwap::Exchange() {
    if (pair_ == Pair::Cusps) {
        SwapDoubleArrays(engine_.TransitCusps, engine_.NatalCusps);
        SwapStringArrays(engine_.TransitCuspTexts, engine_.NatalCuspTexts);
    } else {
        SwapDoubleArrays(engine_.TransitPositions, engine_.NatalPositions);
        SwapStringArrays(engine_.TransitPositionTexts, engine_.NatalPositionTexts);
    }
}

DisplayPositions MakeDisplayPositions(const engine::ChartEngine& engine, int flagOffset,
                                      const engine::BodyDoubles& trueLongitudes) {
    DisplayPositions p{};
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        p[i] = engine.WheelFlags[i + flagOffset] ? trueLongitudes[i] : kHiddenPosition;
    }
    return p;
}

void SpreadPositions(DisplayPositions& p) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= engine::kBodyCount; ++i) {
            for (int j = 1; j <= engine::kBodyCount; ++j) {
                if (i == j || p[i] == kHiddenPosition || p[j] == kHiddenPosition) continue;
                const double d = std::abs(p[i] - p[j]);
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

constexpr std::array<std::string_view, 16> kTransitColorKeys = {
    "",           "SunColor",    "MoonColor",   "MercuryColor", "VenusColor", "MarsColor",
    "JupiterColor", "SaturnColor", "UranusColor", "NeptuneColor", "PlutoColor", "NodeColor",
    "ChironColor", "AscColor",    "MCColor",     "PFColor"};
constexpr std::array<std::string_view, 16> kNatalColorKeys = {
    "",            "NSunColor",    "NMoonColor",   "NMercuryColor", "NVenusColor", "NMarsColor",
    "NJupiterColor", "NSaturnColor", "NUranusColor", "NNeptuneColor", "NPlutoColor", "NNodeColor",
    "NChironColor", "NAscColor",    "NMCColor",     "NPFColor"};

void WriteTransitKeys(engine::ChartEngine& engine, const engine::SettingsSource& settings) {
    for (int b = 1; b <= engine::kBodyCount; ++b) {
        engine.BodyColors[b] = settings.Get(kTransitColorKeys[b]).toColor();
    }
}

}  // namespace

void SelectTransitColors(engine::ChartEngine& engine, const engine::SettingsSource& settings) {
    const auto type = settings.Get("PlanetColorType").toInt();
    if (type == 0) {
        for (int i = 1; i <= 15; ++i) engine.BodyColors[i] = settings.Get("PlanetColor").toColor();
    } else if (type == 2) {
        WriteTransitKeys(engine, settings);
    }
}

void SelectNatalColors(engine::ChartEngine& engine, const engine::SettingsSource& settings) {
    const auto type = settings.Get("NPlanetColorType").toInt();
    if (type == 0) {
        for (int i = 16; i <= 30; ++i) engine.BodyColors[i] = settings.Get("NPlanetColor").toColor();
    } else if (type == 2) {
        WriteTransitKeys(engine, settings);
        for (int b = 1; b <= engine::kBodyCount; ++b) {
            engine.BodyColors[b + 15] = settings.Get(kNatalColorKeys[b]).toColor();
        }
    }
}

Color NumberColor(Color setting, Color foreground) {
    if ((setting == kHalfBlack || setting == kBlack) && platform::IsDarkMode()) return foreground;
    if (setting == kWhite && !platform::IsDarkMode()) return foreground;
    return setting;
}

bool SignColor(const engine::SettingsSource& settings, int n, Color foreground, Color& out) {
    constexpr Color kYellow = Rgb(250, 203, 13);
    switch (settings.Get("SignColorType").toInt()) {
    case 0:
        switch (n % 4) {
        case 1: out = kRed; break;
        case 2: out = Rgb(0, 255, 0); break;
        case 3: out = kYellow; break;
        default: out = kBlue; break;
        }
        return true;
    case 1:
        switch (n % 3) {
        case 1: out = kRed; break;
        case 2: out = kBlue; break;
        default: out = kYellow; break;
        }
        return true;
    case 2:
        out = settings.Get("SignColor").toColor();
        return true;
    case 3:
        out = foreground;
        return true;
    default:
        return false;
    }
}

std::string_view AspectColorKey(std::string_view glyph) {
    if (glyph.size() != 1) return {};
    switch (glyph[0]) {
    case 'i': return "Asp1Color";
    case 'y': return "Asp2Color";
    case 't': return "Asp3Color";
    case 'r': return "Asp4Color";
    case 'e': return "Asp5Color";
    case 'u': return "Asp6Color";
    case 'o': return "Asp7Color";
    case 'w': return "Asp8Color";
    case '?': return "Asp9Color";
    default: return {};
    }
}

namespace {

// Byte offset of code point number `count` (from 0) of a UTF-8 text, or its size.
std::size_t CodePointOffset(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    while (count > 0 && pos < text.size()) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
        --count;
    }
    return pos;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

std::string GlyphText(const std::string& entry) {
    if (entry.empty()) return ".";
    return LeftChars(entry, 1);
}

std::string LeftChars(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, CodePointOffset(text, n)));
}

std::string RightChars(std::string_view text, std::size_t n) {
    const std::size_t count = CodePointCount(text);
    if (count <= n) return std::string(text);
    return std::string(text.substr(CodePointOffset(text, count - n)));
}

std::string MidChars(std::string_view text, std::size_t start1, std::size_t n) {
    if (start1 < 1) start1 = 1;
    const std::size_t from = CodePointOffset(text, start1 - 1);
    const std::string_view rest = text.substr(from);
    return std::string(rest.substr(0, CodePointOffset(rest, n)));
}

std::int64_t TruncatePixel(double v) {
    constexpr double kLimit = 1099511627776.0;  // 2^40
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
}

double ClampedPlanetSize(const engine::SettingsSource& settings) {
    const double v = settings.Get("PlanetSize").toDouble();
    if (!std::isfinite(v)) return 100;
    return std::clamp(v, 30.0, 200.0);
}

}  // namespace kelvaronde::clock
