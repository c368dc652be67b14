#pragma once
// A settings fixture for the chart-cycle tests: a source that records which keys were read.

#include <string>
#include <vector>

#include "engine/settings.h"

namespace kelvaronde::engine::testing {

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
