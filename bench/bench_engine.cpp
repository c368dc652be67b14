// Ephemeris timings: run by hand (build/bench/bench_engine), never by CI.

#include <benchmark/benchmark.h>

#include "engine/angles.h"
#include "engine/chart_engine.h"
#include "engine/elements.h"
#include "engine/moon.h"
#include "engine/planets.h"
#include "engine/timescales.h"

namespace {

using namespace kelvaronde::engine;

// All twelve bodies, geocentric, with declinations and daily motions (two lunar series).
void BM_PlanetPositionsGeocentric(benchmark::State& state) {
    ChartEngine engine;
    LoadEphemerisTable(engine.EphemerisTable);
    double t = 1.24;
    for (auto _ : state) {
        engine.JulianCenturiesNextDay = t + 1.0 / 36525.0;
        PlanetPositions(engine, 1, 12, 0, 0, t, engine.TransitPositions,
                        engine.TransitDeclinations, engine.TransitSpeeds);
        benchmark::DoNotOptimize(engine.TransitPositions);
        benchmark::ClobberMemory();
        t += 1.0 / 52596000.0;  // one minute
    }
}
BENCHMARK(BM_PlanetPositionsGeocentric);

// One evaluation of the lunar series (Moon, node and latitude).
void BM_MoonPosition(benchmark::State& state) {
    double t = 1.24;
    for (auto _ : state) {
        double longitude = 0, node = 0, latitude = 0;
        MoonPosition(0, t, longitude, node, latitude);
        benchmark::DoNotOptimize(longitude);
        benchmark::DoNotOptimize(node);
        benchmark::DoNotOptimize(latitude);
        t += 1.0 / 52596000.0;
    }
}
BENCHMARK(BM_MoonPosition);

// Time scales and the two angles of one chart moment.
void BM_SiderealTimeAndAngles(benchmark::State& state) {
    ChartEngine engine;
    double hours = 0;
    for (auto _ : state) {
        engine.ZodiacOffset = 1;
        const auto jdn = JulianDayNumber(6, 21, 2024);
        SiderealTimeAndObliquity(engine, jdn, hours, engine.LocalSiderealTime,
                                 engine.JulianCenturies, engine.Obliquity, -2.35,
                                 engine.SiderealTimeText);
        double asc = 0, mc = 0;
        AscendantAndMidheaven(engine.LocalSiderealTime * 15 * kRadiansPerDegree,
                              Radians(48.85), asc, mc, engine.Obliquity, engine.ZodiacOffset);
        benchmark::DoNotOptimize(asc);
        benchmark::DoNotOptimize(mc);
        hours += 1.0 / 60.0;
        if (hours >= 24) hours = 0;
    }
}
BENCHMARK(BM_SiderealTimeAndAngles);

}  // namespace
