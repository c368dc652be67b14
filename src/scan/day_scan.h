#pragma once
// One daily transit scan: the minutes of one chosen day, stepped one at a time. Each step
// takes that minute's transit chart from a chart source, tests every pair of scanned bodies
// and returns the report lines of the aspects that the day has not shown before.
//
// Standard library and engine only, defined here in full, so that tests and the benchmark
// drive it without a window or a thread. Not thread-safe: one thread steps a scan.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/aspects.h"
#include "engine/chart_cycle.h"
#include "engine/chart_engine.h"
#include "engine/settings.h"
#include "scan/scan_aspect.h"

namespace kelvaronde::scan {

inline constexpr int kMinutesPerDay = 1440;

// The orb that stands in for an orb of exactly 0: half an arc-minute in degrees.
inline constexpr float kSmallestScanOrb = 0.0083334f;

// Takes the numbers of the two orb boxes (degrees and arc-minutes); returns the scan orb in
// degrees, degrees + minutes / 60 in single precision, with kSmallestScanOrb in place of 0.
// A negative result is kept (then no aspect holds).
inline float ScanOrb(double degrees, double minutes) {
    const float orb = static_cast<float>(degrees + minutes / 60.0);
    return orb == 0.0f ? kSmallestScanOrb : orb;
}

// Takes a clock hour and minute; returns the report's time: the hour without a leading
// zero, "." and the minute in two digits ("0.00", "7.05", "23.59").
inline std::string MinuteTimeText(int hour, int minute) {
    std::string text = std::to_string(hour);
    text += '.';
    if (minute < 10) text += '0';
    text += std::to_string(minute);
    return text;
}

// The report's line layout, the one place that writes it. ReportLead takes the day's short
// date and a time of MinuteTimeText; returns the lead of a minute's first line: the date, "-"
// and the time. ReportLine takes a lead (empty on the minute's later lines), the pair with
// its aspect glyph (first body, aspect, second body) and the orb text; returns the line: the
// lead, "  ", the pair, "  ", the orb text, "  " and a carriage return.
inline std::string ReportLead(std::string_view dateText, std::string_view timeText) {
    std::string lead(dateText);
    lead += '-';
    lead += timeText;
    return lead;
}

inline std::string ReportLine(std::string_view lead, std::string_view pair, std::string_view orbText) {
    std::string line(lead);
    line += "  ";
    line += pair;
    line += "  ";
    line += orbText;
    line += "  \r";
    return line;
}

// What a scan reads besides the charts.
struct ScanSetup {
    ScanOrbs Orbs{};                     // degrees, by aspect number
    ScanAspectSwitches AspectSwitches{};  // by aspect number
    double CustomAngle = 0;              // degrees
};

// Takes the settings and the scan orb (degrees); returns the setup of a scan: the orb in
// entries 0..11 of the orbs, each aspect's display switch ("ShowCon" .. "ShowCust") by aspect
// number and the custom angle "CustDeg".
inline ScanSetup ScanSetupFrom(const engine::SettingsSource& settings, float orb) {
    ScanSetup setup;
    for (std::size_t k = 0; k < 12; ++k) setup.Orbs[k] = orb;
    auto readSwitch = [&](const engine::AspectKind& kind) {
        setup.AspectSwitches[static_cast<std::size_t>(kind.index)] =
            settings.Get(kind.showKey).toBool();
    };
    for (const engine::AspectKind& kind : engine::kAspectKinds) readSwitch(kind);
    readSwitch(engine::kCustomAspectKind);
    setup.CustomAngle = settings.Get("CustDeg").toDouble();
    return setup;
}

// Takes a calendar day and an offset from UT in hours; returns the day's 1,440 minutes 0.00 ..
// 23.59 in order, all at that offset.
inline std::vector<engine::LocalDateTime> FixedOffsetDay(int year, int month, int day,
                                                         double offset) {
    std::vector<engine::LocalDateTime> minutes;
    minutes.reserve(kMinutesPerDay);
    for (int m = 0; m < kMinutesPerDay; ++m)
        minutes.push_back({year, month, day, m / 60, m % 60, offset});
    return minutes;
}

// Where a scan gets the chart of each minute.
class MinuteChartSource {
public:
    virtual ~MinuteChartSource() = default;
    // Takes one minute of the scanned day in local clock terms with the offset from UT in
    // force then; returns the engine state holding that minute's transit chart, with the scan
    // switches and glyph table. The reference stays valid until the next call.
    virtual const engine::ChartEngine& ChartAt(const engine::LocalDateTime& minute) = 0;
};

// The program's source: the full chart computation for the given moment on an engine state
// and settings of its own, so a scan on another thread shares nothing with the clock.
class EngineChartSource final : public MinuteChartSource {
public:
    EngineChartSource(engine::ChartEngine engine, engine::SettingsSnapshot settings)
        : engine_(std::move(engine)), settings_(std::move(settings)) {}

    const engine::ChartEngine& ChartAt(const engine::LocalDateTime& minute) override {
        engine::ComputeChart(engine_, settings_, engine::ChartMoment::At(minute));
        return engine_;
    }

private:
    engine::ChartEngine engine_;
    engine::SettingsSnapshot settings_;
};

class DayScan {
public:
    // The highest body number that can take part: the Midheaven (the Part of Fortune never).
    static constexpr int kLastScannedBody = engine::kMidheaven;

    // minutes: the day's minutes in the order they are stepped (normally the 1,440 wall-clock
    // minutes 0.00 .. 23.59); dateText: the day's short date, the lead of every block; source
    // is used by Step and must outlive the scan.
    DayScan(std::vector<engine::LocalDateTime> minutes, std::string dateText, ScanSetup setup,
            MinuteChartSource& source)
        : minutes_(std::move(minutes)),
          dateText_(std::move(dateText)),
          setup_(setup),
          source_(source) {}

    // The number of minutes stepped so far.
    std::int64_t Progress() const { return static_cast<std::int64_t>(next_); }
    bool Done() const { return next_ >= minutes_.size(); }
    // Pair and aspect of every hit reported so far: first body glyph, aspect glyph, second
    // body glyph.
    const std::vector<std::string>& ReportedKeys() const { return reported_; }

    // Steps the next minute: computes its chart and tests, in pair order (first body 1..14,
    // then second body above it, both switched on in ScanFlags), every pair. Returns the
    // block of this minute's new hits, one ReportLine each, the first with the ReportLead of
    // the date and the minute. Empty when the minute brings nothing new or the scan is done.
    std::string Step() {
        if (Done()) return {};
        const engine::LocalDateTime& minute = minutes_[next_];
        ++next_;
        const engine::ChartEngine& chart = source_.ChartAt(minute);

        std::string block;
        for (int i = engine::kSun; i <= kLastScannedBody; ++i) {
            if (!chart.ScanFlags[static_cast<std::size_t>(i)]) continue;
            const auto bi = static_cast<std::size_t>(i);
            for (int j = i + 1; j <= kLastScannedBody; ++j) {
                const auto bj = static_cast<std::size_t>(j);
                if (!chart.ScanFlags[bj]) continue;
                ScanAspect(chart.TransitPositions[bi], chart.TransitPositions[bj],
                           chart.TransitSpeeds[bi], chart.TransitSpeeds[bj], setup_.Orbs,
                           aspectGlyph_, orbText_, setup_.CustomAngle, setup_.AspectSwitches);
                if (aspectGlyph_ == engine::glyph::kScanNoAspect) continue;
                std::string key = chart.BodyGlyphs[bi] + aspectGlyph_ + chart.BodyGlyphs[bj];
                if (std::find(reported_.begin(), reported_.end(), key) != reported_.end())
                    continue;
                const std::string lead =
                    block.empty() ? ReportLead(dateText_, MinuteTimeText(minute.hour, minute.minute)) : std::string();
                block += ReportLine(lead, key, orbText_);
                reported_.push_back(std::move(key));
            }
        }
        return block;
    }

private:
    std::vector<engine::LocalDateTime> minutes_;
    std::string dateText_;
    ScanSetup setup_;
    MinuteChartSource& source_;
    std::size_t next_ = 0;
    std::vector<std::string> reported_;
    std::string aspectGlyph_{engine::glyph::kScanNoAspect};
    std::string orbText_;
};

}  // namespace kelvaronde::scan
