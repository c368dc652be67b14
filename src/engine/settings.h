#pragma once
// Settings as the engine sees them: a typed value and a read-only source of values by key.
// The application's settings store implements SettingsSource on the UI thread; a frozen
// snapshot implements it for the scan thread. Standard library only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace kelvaronde::engine {

// A colour as the program holds it: 0xTTRRGGBB, transparency byte 0 meaning opaque.
using Color = std::uint32_t;

// One stored setting: empty, a 64-bit integer, a Boolean, a real or a text.
// Every reader converts to the type it needs; the conversions accept each stored form
// (switches as 1/0 or true/false, positions as integers or reals, CustDeg as 72 or "72").
class SettingValue {
public:
    enum class Kind { Empty, Int, Bool, Double, Text };

    SettingValue() = default;
    SettingValue(std::int64_t v) : v_(v) {}
    SettingValue(int v) : v_(static_cast<std::int64_t>(v)) {}
    SettingValue(bool v) : v_(v) {}
    SettingValue(double v) : v_(v) {}
    SettingValue(std::string v) : v_(std::move(v)) {}
    SettingValue(const char* v) : v_(std::string(v)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }

    std::int64_t toInt() const;     // text: the number it spells; empty: 0
    bool toBool() const;            // integer: non-zero; empty: false
    double toDouble() const;        // integer, real, or the number a text spells; empty: 0
    float toSingle() const { return static_cast<float>(toDouble()); }
    std::string toText() const;     // integer: its decimal digits; empty: ""
    Color toColor() const;          // "&cRRGGBBTT" or "&hTTRRGGBB"; anything else: 0 (opaque black)

    bool operator==(const SettingValue&) const = default;

    // Colour texts in the form the defaults use ("&c" + RR GG BB TT).
    static std::string colorText(Color c);

private:
    std::variant<std::monostate, std::int64_t, bool, double, std::string> v_;
};

// Read-only access to settings by key. Get of a key the source lacks returns the empty value.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    virtual SettingValue Get(std::string_view key) const = 0;
};

// A frozen copy of settings, safe to hand to another thread.
class SettingsSnapshot final : public SettingsSource {
public:
    SettingsSnapshot() = default;
    explicit SettingsSnapshot(std::map<std::string, SettingValue, std::less<>> values)
        : values_(std::move(values)) {}
    void Set(std::string key, SettingValue v) { values_[std::move(key)] = std::move(v); }
    SettingValue Get(std::string_view key) const override;

private:
    std::map<std::string, SettingValue, std::less<>> values_;
};

// Settings that answer some keys with values of their own and pass every other key to a base
// source, which must outlive them.
class OverlaidSettings final : public SettingsSource {
public:
    explicit OverlaidSettings(const SettingsSource& base) : base_(base) {}
    OverlaidSettings& Set(std::string key, SettingValue v) {
        values_[std::move(key)] = std::move(v);
        return *this;
    }
    SettingValue Get(std::string_view key) const override;

private:
    const SettingsSource& base_;
    std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace kelvaronde::engine
