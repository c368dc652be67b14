// The chart cycle: one whole transit chart (houses, bodies, angles, Part of Fortune, texts,
// void Moon, both aspect lists, tray number, notices) and one natal chart.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/chart_cycle.h"
#include "engine/elements.h"
#include "engine/settings.h"
#include "engine/tables.h"

namespace {

using namespace kelvaronde::engine;
using namespace std::chrono;

// The program's defaults for every key the chart computations read.
SettingsSnapshot DefaultSettings(int houseSystem) {
    SettingsSnapshot s;
    s.Set("LatD", 33);
    s.Set("LatM", 55);
    s.Set("LongD", 18);
    s.Set("LongM", 22);
    s.Set("NS", 1);
    s.Set("EW", 0);
    s.Set("Zodiac", 0);
    s.Set("Ephemeris", 0);
    s.Set("House", houseSystem);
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

ChartEngine StartedEngine() {
    ChartEngine engine;
    LoadEphemerisTable(engine.EphemerisTable);
    FillGlyphAndNameTables(engine);
    engine.NatalPositions = {0, 280.1, 12.5, 265.3, 301.9, 140.2, 200.7, 95.4, 180.3,
                             241.8, 190.6, 60.2, 130.4, 20.9, 292.1, 74.3};
    for (int b = 1; b <= 12; ++b) engine.AspectListFlags[b] = true;
    engine.TransitTransitNotifyFlags[1] = true;
    engine.NotifyAspectFlags[0] = true;
    engine.DoNotifications = true;
    engine.PreviousNoticeList = {"START"};
    return engine;
}

// A transit chart for the present moment, the moment moving by a minute each time as the
// clock's would; range(0) is the house system.
void BM_ComputeChart(benchmark::State& state) {
    const SettingsSnapshot settings = DefaultSettings(static_cast<int>(state.range(0)));
    ChartEngine engine = StartedEngine();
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
    ChartEngine engine = StartedEngine();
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
    ChartEngine engine = StartedEngine();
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
