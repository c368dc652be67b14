// One paint of the zodiac wheel into a 768 x 768 picture: the single wheel and the double
// wheel of a plausible chart. Runs on Qt's offscreen platform unless another is set.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

#include "clock/wheel.h"
#include "engine/chart_engine.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "engine/texts.h"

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

engine::SettingsSnapshot Settings() {
    engine::SettingsSnapshot s;
    s.Set("DegreeType", true);
    s.Set("SHowVOC", true);
    s.Set("VOCColor", "&h00FFCC66");
    s.Set("SignColorType", 0);
    s.Set("NumberColor", "&c00000080");
    s.Set("NNumberColor", "&c00000080");
    s.Set("CuspNumberType", 2);
    s.Set("PlanetSize", 100);
    s.Set("PlanetNumberType", 2);
    s.Set("RetroType", 2);
    s.Set("RetroColor", "&cFF000000");
    s.Set("PlanetColorType", 0);
    s.Set("PlanetColor", "&c00000000");
    s.Set("NPlanetColorType", 0);
    s.Set("NPlanetColor", "&c00000000");
    for (const char* key : {"Asp1Color", "Asp2Color", "Asp4Color", "Asp6Color", "Asp7Color",
                            "Asp8Color", "Asp9Color"}) {
        s.Set(key, "&cFF000000");
    }
    s.Set("Asp3Color", "&h000000FF");
    s.Set("Asp5Color", "&h00008000");
    s.Set("House", 1);
    return s;
}

engine::ChartEngine Chart(bool outer) {
    engine::ChartEngine e;
    engine::FillGlyphAndNameTables(e);
    e.TransitPositions = {0, 45.25, 130.5, 30.2, 75.8, 200.4, 62.1, 340.7, 52.3, 357.9, 301.2, 15.6, 20.1, 160.0, 72.5, 245.3};
    e.TransitSpeeds = {0, 0.98, 13.2, -0.31, 1.2, 0.6, 0.21, 0.05, 0.04, 0.01, -0.01, -0.05, 0.02, 361, 361, 0};
    e.NatalPositions = {0, 280.3, 12.7, 265.1, 300.9, 95.4, 150.2, 220.6, 248.3, 262.0, 205.7, 330.4, 110.0, 5.5, 275.8, 40.2};
    e.TransitCusps = {0, 160, 187, 218, 252.5, 286, 316, 340, 7, 38, 72.5, 106, 136};
    e.NatalCusps = {0, 5.5, 35, 62, 95.8, 128, 158, 185.5, 215, 242, 275.8, 308, 338};
    for (int i = 1; i <= 15; ++i) {
        e.WheelFlags[i] = e.WheelFlags[i + 15] = true;
        e.TransitPositionTexts[i] = engine::PositionText(e, e.TransitPositions[i], e.TransitSpeeds[i]);
        e.NatalPositionTexts[i] = engine::PositionText(e, e.NatalPositions[i], 0);
    }
    for (int i = 1; i <= 12; ++i) {
        e.TransitCuspTexts[i] = engine::PositionText(e, e.TransitCusps[i], 1);
        e.NatalCuspTexts[i] = engine::PositionText(e, e.NatalCusps[i], 1);
    }
    // Every pair in some aspect: the most lines a paint can draw.
    const char* glyphs[] = {"e", "r", "t", "w", "i", "y", "u", "o"};
    for (int n = 1; n <= 104; ++n) e.TransitAspectGlyphs[n] = glyphs[n % 8];
    e.ShowOuter = outer;
    return e;
}

void Paint(benchmark::State& state, bool outer) {
    EnsureApplication();
    engine::ChartEngine e = Chart(outer);
    const engine::SettingsSnapshot s = Settings();
    const clock::WheelFrame frame = clock::WheelFrame::ForMode(768, 768, false);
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

BENCHMARK(BM_SingleWheelPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleWheelPaint)->Unit(benchmark::kMillisecond);

}  // namespace
