#include "engine/texts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/chart_engine.h"
#include "engine/tables.h"

namespace kelvaronde::engine {

namespace {

// Appends the decimal digits of a whole number held in a double: no sign, no fraction, no
// leading zeros.
void AppendWholeText(std::string& text, double whole) {
    const double v = std::fabs(whole);
    if (v < 1e15) {  // exact as an integer: the usual case, without the cost of printf
        char buffer[24];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(v));
        text.append(buffer, r.ptr);
        return;
    }
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    text += buffer;
}

}  // namespace

void AppendTwoDigitField(std::string& text, double whole) {
    if (whole < 10) text += '0';
    AppendWholeText(text, whole);
}

// Degrees within the sign come from longitude - 30 * sign (SplitLongitude), not from the
// fraction of longitude / 30, so 45.5 shows 15 degrees 30 minutes; minutes are truncated.
std::string PositionText(const ChartEngine& engine, double longitude, double dailyMotion) {
    const SignPosition split = SplitLongitude(longitude);
    std::string text;
    if (!split.finite) {
        text = "--  --";
    } else {
        const double x = split.degrees;
        const double D = std::floor(x);
        const double m = (x - D) * 60.0;
        AppendTwoDigitField(text, D);
        text += ' ';
        text += engine.SignGlyphs[static_cast<std::size_t>(split.sign)];
        text += ' ';
        AppendTwoDigitField(text, std::floor(m));
    }
    if (dailyMotion < 0) text += glyph::kRetrograde;
    return text;
}

std::string SpeedText(double dailyMotion) {
    if (!std::isfinite(dailyMotion)) return "--;--'--";
    const std::string_view sign = dailyMotion < 0 ? glyph::kMinus : glyph::kPlus;
    const double v = std::fabs(dailyMotion);
    double D = std::floor(v);
    const double m = (v - D) * 60.0;
    double M = std::floor(m);
    double S = std::round((m - M) * 60.0);
    // A rounded 60 seconds is one more minute, 60 minutes one more degree.
    if (S >= 60) {
        S = 0;
        M += 1;
    }
    if (M >= 60) {
        M = 0;
        D += 1;
    }
    std::string text(sign);
    AppendWholeText(text, D);
    text += glyph::kDegree;
    AppendTwoDigitField(text, M);
    text += glyph::kMinute;
    AppendTwoDigitField(text, S);
    return text;
}

std::string DeclinationText(double declination) {
    if (!std::isfinite(declination)) return "--";
    const std::string_view mark = declination < 0 ? glyph::kSouth : glyph::kNorth;
    const double v = std::fabs(declination);
    double D = std::floor(v);
    double M = std::round((v - D) * 60.0);
    // A rounded 60 minutes is one more degree.
    if (M >= 60) {
        M = 0;
        D += 1;
    }
    std::string text;
    AppendWholeText(text, D);
    text += mark;
    AppendTwoDigitField(text, M);
    return text;
}

}  // namespace kelvaronde::engine
