// The daily transit scan: one whole day, 1,440 minutes, each a full chart computation for the
// given moment and the aspect test of every pair of the 14 scanned bodies, with the program's
// default settings and the window's default orb of 0 degrees 15 minutes.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/chart_cycle.h"
#include "engine/elements.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "scan/day_scan.h"

namespace {

using namespace kelvaronde;
using namespace kelvaronde::engine;

// The program's defaults for every key the chart computation and the scan read.
SettingsSnapshot DefaultSettings() {
    SettingsSnapshot s;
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
    const char* show[] = {"ShowCon", "ShowSsx", "ShowSsq", "ShowSex", "ShowSqu",
                          "ShowTri", "ShowSqq", "ShowQqx", "ShowOpp", "ShowCust"};
    const bool on[] = {true, false, false, true, true, true, false, false, true, false};
    for (int i = 0; i < 10; ++i) s.Set(show[i], on[i]);
    s.Set("CustDeg", 72);
    const int orbs[10] = {8, 2, 2, 6, 8, 8, 2, 2, 8, 2};
    for (int i = 0; i < 10; ++i) s.Set("Orb" + std::to_string(i) + "D", orbs[i]);
    s.Set("TrOrb", 1);
    return s;
}

// The engine as the start-up leaves it, every body of the scan switched on (the defaults).
ChartEngine StartedEngine() {
    ChartEngine engine;
    LoadEphemerisTable(engine.EphemerisTable);
    FillGlyphAndNameTables(engine);
    for (int b = kSun; b <= kMidheaven; ++b) engine.ScanFlags[static_cast<std::size_t>(b)] = true;
    for (int b = kSun; b <= kChiron; ++b) engine.AspectListFlags[static_cast<std::size_t>(b)] = true;
    return engine;
}

std::vector<LocalDateTime> Day(int year, int month, int day, double offset) {
    std::vector<LocalDateTime> minutes;
    for (int m = 0; m < scan::kMinutesPerDay; ++m)
        minutes.push_back({year, month, day, m / 60, m % 60, offset});
    return minutes;
}

void BM_FullDayScan(benchmark::State& state) {
    const SettingsSnapshot settings = DefaultSettings();
    const ChartEngine started = StartedEngine();
    const std::vector<LocalDateTime> minutes = Day(2026, 12, 12, 2.0);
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
