// One paint of the zodiac wheel into a 768 x 768 picture: the single wheel and the double
// wheel of a plausible chart. Runs on Qt's offscreen platform unless another is set.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "app/default_settings.h"
#include "clock/wheel.h"
#include "clock/wheel_fixture.h"
#include "engine/chart_engine.h"
#include "engine/settings.h"

namespace {

using namespace kelvaronde;

void EnsureApplication() {
    static std::unique_ptr<QGuiApplication> app;
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_wheel";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

// The default settings, with both numbers of every body and its retrograde mark drawn.
engine::SettingsSnapshot Settings() {
    engine::SettingsSnapshot s = app::DefaultSettingsSnapshot();
    s.Set("CuspNumberType", 2);
    s.Set("RetroType", 2);
    return s;
}

// The wheel tests' plausible chart with every body shown and every pair in some aspect: the
// most lines a paint can draw.
engine::ChartEngine Chart(bool outer) {
    engine::ChartEngine e = clocktest::PlausibleChart();
    for (int i = 1; i <= 30; ++i) e.WheelFlags[i] = true;
    const char* glyphs[] = {"e", "r", "t", "w", "i", "y", "u", "o"};
    for (int n = 1; n <= 104; ++n) e.TransitAspectGlyphs[n] = glyphs[n % 8];
    e.ShowOuter = outer;
    return e;
}

void Paint(benchmark::State& state, bool outer, bool voidMoon = false) {
    EnsureApplication();
    engine::ChartEngine e = Chart(outer);
    engine::SettingsSnapshot s = Settings();
    // The void-of-course disc in the dark palette at the largest planet size: every text is
    // measured against the disc's edge, and the disc's faint inks are shaded to read.
    if (voidMoon) {
        e.MoonVoid = true;
        s.Set("PlanetSize", 200);
    }
    const clock::WheelFrame frame = clock::WheelFrame::ForMode(768, 768, voidMoon);
    QImage image(768, 768, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        clock::PaintWheel(painter, e, s, frame);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_SingleWheelPaint(benchmark::State& state) { Paint(state, false); }
void BM_DoubleWheelPaint(benchmark::State& state) { Paint(state, true); }
void BM_DoubleWheelVoidMoonPaint(benchmark::State& state) { Paint(state, true, true); }

BENCHMARK(BM_SingleWheelPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleWheelPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleWheelVoidMoonPaint)->Unit(benchmark::kMillisecond);

}  // namespace
