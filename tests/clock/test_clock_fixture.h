#pragma once
// A clock-window test fixture: a settings store in a temporary data folder (never the user's),
// captured message boxes, a fresh shared engine with its tables and settings loaded, and fake
// tray callbacks that count what reaches the tray.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/engine_startup.h"
#include "app/preferences.h"
#include "engine/chart_engine.h"
#include "engine/elements.h"
#include "engine/notices.h"
#include "engine/tables.h"
#include "platform/message.h"

namespace kelvaronde::clocktest {

class ClockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataHome_.isValid());
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
        app::PreferencesModule::InitPreferences(QStringLiteral("Kelvaronde4"));
        app::PreferencesModule::Preferences().Load();  // no file: every key reads its default

        previousHook_ = platform::SetMessageHook([this](const QString& text) { messages_ << text; });

        ResetEngine();

        engine::ChartCallbacks fake;
        fake.updateIcon = [this](std::int64_t n) { icons_.push_back(n); };
        fake.postNotice = [this](const engine::Notice& n) { notices_.push_back(n); };
        app::InstallChartCallbacks(fake);
    }

    void TearDown() override {
        app::InstallChartCallbacks({});
        platform::SetMessageHook(previousHook_);
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", oldDataHome_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // The shared engine as the start-up leaves it, before any chart computation.
    static void ResetEngine() {
        engine::ChartEngine& e = app::SharedEngine();
        e = engine::ChartEngine{};
        e.PreviousNoticeList.emplace_back(engine::kNoticeStartMarker);
        engine::FillSignGlyphs(e);
        engine::LoadEphemerisTable(e.EphemerisTable);
        engine::FillBodyGlyphsAndNames(e);
        app::LoadEngineSettings(e, app::PreferencesModule::Preferences());
        app::BuildNatalTexts(e);
        app::LoadDoubleWheelSwitches(e, app::PreferencesModule::Preferences());
    }

    // A natal chart whose first cusp differs from any present one by a quarter turn or so.
    static void GiveNatalChart(engine::ChartEngine& e, double firstCusp = 200.0) {
        for (int i = 1; i <= engine::kBodyCount; ++i) e.NatalPositions[i] = 24.0 * (i - 1) + 3.0;
        for (int i = 1; i <= 12; ++i) {
            double c = firstCusp + 30.0 * (i - 1);
            if (c >= 360.0) c -= 360.0;
            e.NatalCusps[i] = c;
        }
        app::BuildNatalTexts(e);
    }

    QTemporaryDir dataHome_;
    QByteArray oldDataHome_;
    bool hadDataHome_ = false;
    platform::MessageHook previousHook_;
    QStringList messages_;
    std::vector<std::int64_t> icons_;
    std::vector<engine::Notice> notices_;
};

}  // namespace kelvaronde::clocktest
