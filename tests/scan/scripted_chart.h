#pragma once
// A chart source for scan tests whose charts follow a script: every body starts 7 degrees
// from the next (3, 10, 17, ... so no pair lies near any aspect at small orbs), every body of
// the scan switched on, all standing still; the script then moves bodies minute by minute.

#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/chart_engine.h"
#include "engine/tables.h"
#include "scan/day_scan.h"

namespace kelvaronde::scantest {

class ScriptedChart final : public scan::MinuteChartSource {
public:
    // Takes the index of the minute (0 for the first) and the chart to change.
    using Script = std::function<void(int minuteIndex, engine::ChartEngine& chart)>;

    explicit ScriptedChart(Script script = {}) : script_(std::move(script)) {
        engine::FillGlyphAndNameTables(base_);
        for (int i = 1; i <= engine::kBodyCount; ++i) {
            base_.TransitPositions[static_cast<std::size_t>(i)] = 3.0 + 7.0 * (i - 1);
            base_.ScanFlags[static_cast<std::size_t>(i)] = true;
        }
    }

    engine::ChartEngine& Base() { return base_; }
    const std::vector<engine::LocalDateTime>& Seen() const { return seen_; }
    // Also notes every minute into sink, which outlives this source.
    void RecordInto(std::vector<engine::LocalDateTime>* sink) { sink_ = sink; }

    const engine::ChartEngine& ChartAt(const engine::LocalDateTime& minute) override {
        seen_.push_back(minute);
        if (sink_ != nullptr) sink_->push_back(minute);
        chart_ = base_;
        if (script_) script_(static_cast<int>(seen_.size()) - 1, chart_);
        return chart_;
    }

private:
    Script script_;
    engine::ChartEngine base_;
    engine::ChartEngine chart_;
    std::vector<engine::LocalDateTime> seen_;
    std::vector<engine::LocalDateTime>* sink_ = nullptr;
};

// Puts body b at the longitude of body a plus angle.
inline void Place(engine::ChartEngine& chart, int b, int a, double angle) {
    chart.TransitPositions[static_cast<std::size_t>(b)] =
        chart.TransitPositions[static_cast<std::size_t>(a)] + angle;
}

// A source that holds its first minute until the thread running it is asked to stop, so that
// a scan is certainly under way while a test acts; it gives up after a minute in any case.
class HeldChart final : public scan::MinuteChartSource {
public:
    explicit HeldChart(std::atomic<bool>& entered, std::atomic<bool>& stopSeen)
        : entered_(entered), stopSeen_(stopSeen) {
        engine::FillGlyphAndNameTables(chart_);
    }
    const engine::ChartEngine& ChartAt(const engine::LocalDateTime&) override {
        entered_ = true;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < limit) {
            if (QThread::currentThread()->isInterruptionRequested()) {
                stopSeen_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return chart_;
    }

private:
    std::atomic<bool>& entered_;
    std::atomic<bool>& stopSeen_;
    engine::ChartEngine chart_;
};

}  // namespace kelvaronde::scantest
