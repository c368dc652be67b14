#include "engine/tables.h"

#include <cmath>

#include "engine/chart_engine.h"

namespace kelvaronde::engine {

void FillSignGlyphs(ChartEngine& engine) {
    for (int n = 1; n <= 12; ++n) engine.SignGlyphs[n] = std::string(kSignGlyphs[n]);
}

void FillBodyGlyphsAndNames(ChartEngine& engine) {
    for (int i = 1; i <= kBodyCount; ++i) engine.BodyGlyphs[i] = std::string(kBodyGlyphs[i]);
    for (int i = 1; i <= kBodyCount; ++i) engine.BodyNames[i] = std::string(kBodyNames[i]);
    for (int n = 1; n <= 12; ++n) engine.SignNames[n] = std::string(kSignNames[n]);
    for (int n = 1; n <= 9; ++n) engine.AspectNames[n] = std::string(kAspectNames[n]);
}

void FillGlyphAndNameTables(ChartEngine& engine) {
    FillSignGlyphs(engine);
    FillBodyGlyphsAndNames(engine);
}

// Takes a UTF-8 text; returns the bytes of its first code point (empty for an empty text).
// A lead byte whose continuation bytes are missing or malformed is returned alone.
std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) return text;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else if (lead >= 0xE0) length = (lead <= 0xEF) ? 3 : 1;
    else if (lead >= 0xC2) length = 2;
    if (length > text.size()) return text.substr(0, 1);
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return text.substr(0, 1);
    }
    return text.substr(0, length);
}

std::string_view ShownGlyph(std::string_view entry) {
    return entry.empty() ? std::string_view(".") : FirstCharacter(entry);
}

// Takes a longitude in degrees; returns its sign number (0..12) and the degrees within the
// sign in [0, 30). [-30, 0) belongs to sign 0; other values outside [-30, 360) are reduced
// into [0, 360) first; a non-finite value is flagged and gives sign 0.
SignPosition SplitLongitude(double longitude) {
    SignPosition result;
    if (!std::isfinite(longitude)) return result;
    double L = longitude;
    if (L >= 360.0 || L < -30.0) {
        L = std::fmod(L, 360.0);
        if (L < 0) L += 360.0;
        if (L >= 360.0) L = 0.0;  // a hair below 0 that rounds back to 360
    }
    double s = std::floor(L / 30.0);
    double x = L - 30.0 * s;
    // The quotient can round up to the next whole number just below a sign boundary.
    if (x < 0) {
        s -= 1.0;
        x = L - 30.0 * s;
    }
    // The difference can round up to 30 just below a sign boundary: keep it in this sign.
    if (x >= 30.0) x = std::nextafter(30.0, 0.0);
    if (x < 0) x = 0.0;
    int sign = static_cast<int>(s) + 1;
    if (sign < 0) sign = 0;
    if (sign > 12) sign = 12;
    result.sign = sign;
    result.degrees = x;
    result.finite = true;
    return result;
}

int SignIndexOf(double longitude) { return SplitLongitude(longitude).sign; }

}  // namespace kelvaronde::engine
