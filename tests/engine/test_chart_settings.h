#pragma once
// Settings fixtures for the chart-cycle tests: the defaults of every key the chart
// computations read, and a source that records which keys were read.

#include <string>
#include <vector>

#include "engine/settings.h"

namespace kelvaronde::engine::testing {

// The program's default values of the keys that the chart computations read.
inline SettingsSnapshot ChartDefaultSettings() {
    SettingsSnapshot s;
    // Place: Cape Town, 33 55 S, 18 22 E.
    s.Set("LatD", 33);
    s.Set("LatM", 55);
    s.Set("LongD", 18);
    s.Set("LongM", 22);
    s.Set("NS", 1);
    s.Set("EW", 0);
    s.Set("Zodiac", 0);
    s.Set("Ephemeris", 0);
    s.Set("House", 1);
    s.Set("VOCIcon", true);
    s.Set("PFDay", 0);
    s.Set("ShowCon", true);
    s.Set("ShowSsx", false);
    s.Set("ShowSsq", false);
    s.Set("ShowSex", true);
    s.Set("ShowSqu", true);
    s.Set("ShowTri", true);
    s.Set("ShowSqq", false);
    s.Set("ShowQqx", false);
    s.Set("ShowOpp", true);
    s.Set("ShowCust", false);
    s.Set("CustDeg", 72);
    const int orbs[10] = {8, 2, 2, 6, 8, 8, 2, 2, 8, 2};
    for (int i = 0; i < 10; ++i) s.Set("Orb" + std::to_string(i) + "D", orbs[i]);
    s.Set("TrOrb", 1);
    return s;
}

// A settings source over a snapshot that notes every key read, in order.
class RecordingSettings final : public SettingsSource {
public:
    explicit RecordingSettings(SettingsSnapshot values) : values_(std::move(values)) {}
    SettingValue Get(std::string_view key) const override {
        reads_.emplace_back(key);
        return values_.Get(key);
    }
    void Set(std::string key, SettingValue v) { values_.Set(std::move(key), std::move(v)); }
    const std::vector<std::string>& reads() const { return reads_; }
    bool WasRead(std::string_view key) const {
        for (const auto& k : reads_)
            if (k == key) return true;
        return false;
    }
    void ClearReads() { reads_.clear(); }

private:
    SettingsSnapshot values_;
    mutable std::vector<std::string> reads_;
};

}  // namespace kelvaronde::engine::testing
