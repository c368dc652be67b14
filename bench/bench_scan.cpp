// The daily transit scan: one whole day, 1,440 minutes, each a full chart computation for the
// given moment and the aspect test of every pair of the 14 scanned bodies, with the program's
// default settings and the window's default orb of 0 degrees 15 minutes.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/default_settings.h"
#include "app/engine_startup.h"
#include "engine/chart_cycle.h"
#include "engine/settings.h"
#include "scan/day_scan.h"

namespace {

using namespace kelvaronde;
using namespace kelvaronde::engine;

void BM_FullDayScan(benchmark::State& state) {
    const SettingsSnapshot settings = app::DefaultSettingsSnapshot();
    // The engine as the start-up leaves it: every body of the scan switched on (the defaults).
    ChartEngine started;
    app::PrepareEngine(started, settings);
    const std::vector<LocalDateTime> minutes = scan::FixedOffsetDay(2026, 12, 12, 2.0);
    const scan::ScanSetup setup = scan::ScanSetupFrom(settings, scan::ScanOrb(0, 15));
    std::size_t reportSize = 0;
    for (auto _ : state) {
        // What "Scan" hands the worker: a copy of the engine state and of the settings.
        scan::EngineChartSource source(started, settings);
        scan::DayScan day(minutes, "12/12/26", setup, source);
        std::string report;
        while (!day.Done()) report += day.Step();
        reportSize = report.size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["report_bytes"] = static_cast<double>(reportSize);
}
BENCHMARK(BM_FullDayScan)->Unit(benchmark::kMillisecond);

}  // namespace
