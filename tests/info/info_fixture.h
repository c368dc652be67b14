#pragma once
// Fixtures of the information-window tests: an engine state with its tables filled, and the
// window-test fixture (settings store in a temporary data folder, captured message boxes, the
// shared engine as the start-up leaves it) with the defaults written to the settings file.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include "app/app.h"
#include "app/engine_startup.h"
#include "app/preferences.h"
#include "engine/chart_engine.h"
#include "engine/elements.h"
#include "engine/tables.h"
#include "info/about_window.h"
#include "info/info_window.h"
#include "info/user_guide_window.h"
#include "support/settle.h"
#include "support/window_fixture.h"

namespace kelvaronde::infotest {

// An engine state with the glyph, name and element tables filled, no chart computed, every
// switch off and no settings read.
inline engine::ChartEngine TableEngine() {
    engine::ChartEngine e;
    engine::FillGlyphAndNameTables(e);
    engine::LoadEphemerisTable(e.EphemerisTable);
    return e;
}

// Closes every information window that is open and lets Qt delete them.
inline void CloseInfoWindows() {
    QWidget* open[] = {info::OpenHInfo(),           info::OpenInfo(),  info::OpenAspects(),
                       info::OpenAspectsToNatal(), info::OpenAbout(), info::OpenUserGuide()};
    for (QWidget* w : open)
        if (w != nullptr) w->close();
    test::Settle();
}

class InfoWindowFixture : public test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // No file yet: the defaults are written, as at the program's first start.
        app::AppInstance().WriteDefaults();
    }

    void TearDown() override { CloseInfoWindows(); }

    // The settings file as it stands on disk; empty when there is none.
    QJsonObject SettingsFile() const {
        QFile file(app::PreferencesModule::Preferences().FilePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
};

}  // namespace kelvaronde::infotest
