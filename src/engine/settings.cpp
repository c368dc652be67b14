/*
 * Converts a stored setting to whatever type a reader asks for, and answers lookups by key. Each
 * SettingValue reader switches on the kind held in the variant. Texts become numbers through
 * ParseNumber, reals become integers through ToInt64, and colours are read and written as
 * eight-digit hex texts. SettingsSnapshot answers from its own map; OverlaidSettings tries its own
 * map first and falls back to its base source.
 */
#include "engine/settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kelvaronde::engine {
namespace {

// The number a text spells: leading blanks skipped, then a decimal number; 0 when none.
double ParseNumber(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // When nothing parses, strtod leaves end at p, so "abc" gives 0; texts strtod reads as
    // infinity or NaN also give 0.
    if (end == p || !std::isfinite(v)) return 0.0;
    return v;
}

// Truncates toward zero and saturates, so 3.9 gives 3, -3.9 gives -3 and 1e30 gives the int64
// maximum. The range checks come before the cast because casting an out-of-range double is
// undefined; hi rounds up to 2^63, which >= catches.
std::int64_t ToInt64(double v) {
    if (!std::isfinite(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (v <= lo) return std::numeric_limits<std::int64_t>::min();
    if (v >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::trunc(v));
}

bool ParseHex8(std::string_view digits, std::uint32_t& out) {
    if (digits.size() != 8) return false;
    // r.ptr must reach the end, so any non-hex character fails the parse.
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), out, 16);
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
}

}  // namespace

std::int64_t SettingValue::toInt() const {
    switch (kind()) {
        case Kind::Empty: return 0;
        case Kind::Int: return std::get<std::int64_t>(v_);
        case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Kind::Double: return ToInt64(std::get<double>(v_));
        case Kind::Text: return ToInt64(ParseNumber(std::get<std::string>(v_)));
    }
    return 0;
}

bool SettingValue::toBool() const {
    switch (kind()) {
        case Kind::Empty: return false;
        case Kind::Int: return std::get<std::int64_t>(v_) != 0;
        case Kind::Bool: return std::get<bool>(v_);
        case Kind::Double: return std::get<double>(v_) != 0.0;
        case Kind::Text: {
            const auto& s = std::get<std::string>(v_);
            // Only these two spellings count as words: "TRUE" or "yes" parse as 0 and give false,
            // while "2.5" gives true.
            return s == "true" || s == "True" || ParseNumber(s) != 0.0;
        }
    }
    return false;
}

double SettingValue::toDouble() const {
    switch (kind()) {
        case Kind::Empty: return 0.0;
        case Kind::Int: return static_cast<double>(std::get<std::int64_t>(v_));
        case Kind::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Kind::Double: return std::get<double>(v_);
        case Kind::Text: return ParseNumber(std::get<std::string>(v_));
    }
    return 0.0;
}

std::string SettingValue::toText() const {
    switch (kind()) {
        case Kind::Empty: return {};
        case Kind::Int: return std::to_string(std::get<std::int64_t>(v_));
        case Kind::Bool: return std::get<bool>(v_) ? "True" : "False";
        case Kind::Double: {
            char buf[64];
            // Without a format, to_chars writes the shortest text that reads back to the same
            // double, so 0.1 becomes "0.1".
            auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(v_));
            return std::string(buf, r.ptr);
        }
        case Kind::Text: return std::get<std::string>(v_);
    }
    return {};
}

Color SettingValue::toColor() const {
    if (kind() != Kind::Text) return 0;
    const auto& s = std::get<std::string>(v_);
    if (s.size() != 10 || s[0] != '&') return 0;
    std::uint32_t v = 0;
    if (!ParseHex8(std::string_view(s).substr(2), v)) return 0;
    if (s[1] == 'h' || s[1] == 'H') return v;                    // TT RR GG BB
    // "&cFF000080" gives v = 0xFF000080, and (v >> 8) | (v << 24) = 0x80FF0000.
    if (s[1] == 'c' || s[1] == 'C') return (v >> 8) | (v << 24); // RR GG BB TT -> TT RR GG BB
    return 0;
}

std::string SettingValue::colorText(Color c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const std::uint32_t rgbt = (c << 8) | (c >> 24);
    std::string s = "&c";
    for (int shift = 28; shift >= 0; shift -= 4) s += hex[(rgbt >> shift) & 0xF];
    return s;
}

SettingValue SettingsSnapshot::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? SettingValue{} : it->second;
}

SettingValue OverlaidSettings::Get(std::string_view key) const {
    auto it = values_.find(key);
    // An empty value set on the overlay is returned as it is and hides the base's value.
    return it == values_.end() ? base_.Get(key) : it->second;
}

}  // namespace kelvaronde::engine
