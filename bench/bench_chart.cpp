// The chart cycle: one whole transit chart (houses, bodies, angles, Part of Fortune, texts,
// void Moon, both aspect lists, tray number, notices) and one natal chart.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/default_settings.h"
#include "app/engine_startup.h"
#include "engine/chart_cycle.h"
#include "engine/settings.h"

namespace {

using namespace kelvaronde::engine;
using namespace std::chrono;

// The program's default settings in the given house system.
SettingsSnapshot DefaultSettings(int houseSystem) {
    SettingsSnapshot s = kelvaronde::app::DefaultSettingsSnapshot();
    s.Set("House", houseSystem);
    return s;
}

// The engine as the start-up leaves it on the default settings, with a natal chart beside it.
ChartEngine StartedEngine(const SettingsSource& settings) {
    ChartEngine engine;
    kelvaronde::app::PrepareEngine(engine, settings);
    engine.NatalPositions = {0, 280.1, 12.5, 265.3, 301.9, 140.2, 200.7, 95.4, 180.3,
                             241.8, 190.6, 60.2, 130.4, 20.9, 292.1, 74.3};
    return engine;
}

// A transit chart for the present moment, the moment moving by a minute each time as the
// clock's would; range(0) is the house system.
void BM_ComputeChart(benchmark::State& state) {
    const SettingsSnapshot settings = DefaultSettings(static_cast<int>(state.range(0)));
    ChartEngine engine = StartedEngine(settings);
    ChartCallbacks callbacks;
    std::int64_t shown = 0;
    callbacks.updateIcon = [&](std::int64_t n) { shown = n; };
    callbacks.postNotice = [](const Notice&) {};
    sys_seconds moment = sys_days{year{2024} / 6 / 21} + hours{12};
    for (auto _ : state) {
        ComputeChart(engine, settings, ChartMoment::Present(moment), callbacks);
        benchmark::DoNotOptimize(engine.TransitPositions);
        moment += minutes{1};
    }
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_ComputeChart)->Arg(kPlacidus)->Arg(kKoch)->Arg(kRegiomontanus)->Arg(kCampanus)
    ->Arg(kEqual)->Arg(kWhole)->Arg(kNoHouses);

// A transit chart for a given local moment, as the daily scan computes one minute.
void BM_ComputeChartGivenDate(benchmark::State& state) {
    const SettingsSnapshot settings = DefaultSettings(kPlacidus);
    ChartEngine engine = StartedEngine(settings);
    int minute = 0;
    for (auto _ : state) {
        const LocalDateTime local{2024, 6, 21, minute / 60 % 24, minute % 60, 2.0};
        ComputeChart(engine, settings, ChartMoment::At(local));
        benchmark::DoNotOptimize(engine.TransitPositions);
        ++minute;
    }
}
BENCHMARK(BM_ComputeChartGivenDate);

void BM_ComputeNatalChart(benchmark::State& state) {
    const SettingsSnapshot settings = DefaultSettings(kPlacidus);
    ChartEngine engine = StartedEngine(settings);
    ComputeChart(engine, settings, ChartMoment::Present(sys_days{year{2024} / 6 / 21}));
    int minute = 0;
    for (auto _ : state) {
        ComputeNatalChart(engine, settings, 15, 6, 1980, minute / 60 % 24, minute % 60, 18, 22,
                          33, 55, 2.0, -1, -1);
        benchmark::DoNotOptimize(engine.NatalPositions);
        ++minute;
    }
}
BENCHMARK(BM_ComputeNatalChart);

}  // namespace
