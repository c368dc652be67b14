#pragma once
// A clock-window test fixture: the window-test fixture (settings store in a temporary data
// folder, captured message boxes, the shared engine as the start-up leaves it) with the natal
// texts and double-wheel switches the start-up adds once the clock is open, and fake tray
// callbacks that count what reaches the tray.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/engine_startup.h"
#include "app/preferences.h"
#include "engine/chart_engine.h"
#include "engine/notices.h"
#include "support/window_fixture.h"

namespace kelvaronde::clocktest {

class ClockFixture : public test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        engine::ChartEngine& e = app::SharedEngine();
        engine::BuildNatalTexts(e);
        app::LoadDoubleWheelSwitches(e, app::PreferencesModule::Preferences());

        engine::ChartCallbacks fake;
        fake.updateIcon = [this](std::int64_t n) { icons_.push_back(n); };
        fake.postNotice = [this](const engine::Notice& n) { notices_.push_back(n); };
        app::InstallChartCallbacks(fake);
    }

    void TearDown() override { app::InstallChartCallbacks({}); }

    // A natal chart whose first cusp differs from any present one by a quarter turn or so.
    static void GiveNatalChart(engine::ChartEngine& e, double firstCusp = 200.0) {
        for (int i = 1; i <= engine::kBodyCount; ++i) e.NatalPositions[i] = 24.0 * (i - 1) + 3.0;
        for (int i = 1; i <= 12; ++i) {
            double c = firstCusp + 30.0 * (i - 1);
            if (c >= 360.0) c -= 360.0;
            e.NatalCusps[i] = c;
        }
        engine::BuildNatalTexts(e);
    }

    std::vector<std::int64_t> icons_;
    std::vector<engine::Notice> notices_;
};

}  // namespace kelvaronde::clocktest
