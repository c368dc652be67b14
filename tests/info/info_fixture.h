#pragma once
// Fixtures of the information-window tests: an engine state with its tables filled, and a
// window fixture with a settings store in a temporary data folder (never the user's),
// captured message boxes and a fresh shared engine.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "app/app.h"
#include "app/engine_startup.h"
#include "app/preferences.h"
#include "engine/chart_engine.h"
#include "engine/elements.h"
#include "engine/tables.h"
#include "info/about_window.h"
#include "info/info_window.h"
#include "platform/message.h"

namespace kelvaronde::infotest {

// An engine state as the start-up leaves it: glyph, name and element tables filled, no chart
// computed, every switch off.
inline engine::ChartEngine TableEngine() {
    engine::ChartEngine e;
    engine::FillSignGlyphs(e);
    engine::LoadEphemerisTable(e.EphemerisTable);
    engine::FillBodyGlyphsAndNames(e);
    return e;
}

// Closes every information window that is open and lets Qt delete them.
inline void CloseInfoWindows() {
    QWidget* open[] = {info::OpenHInfo(), info::OpenInfo(), info::OpenAspects(),
                       info::OpenAspectsToNatal(), info::OpenAbout()};
    for (QWidget* w : open)
        if (w != nullptr) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class InfoWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataHome_.isValid());
        hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
        app::PreferencesModule::InitPreferences(QStringLiteral("Kelvaronde4"));
        // No file yet: the defaults are written, as at the program's first start.
        if (!app::PreferencesModule::Preferences().Load()) app::AppInstance().WriteDefaults();

        previousHook_ = platform::SetMessageHook([this](const QString& text) { messages_ << text; });

        engine::ChartEngine& e = app::SharedEngine();
        e = TableEngine();
        app::LoadEngineSettings(e, app::PreferencesModule::Preferences());
    }

    void TearDown() override {
        CloseInfoWindows();
        platform::SetMessageHook(previousHook_);
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", oldDataHome_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // The settings file as it stands on disk; empty when there is none.
    QJsonObject SettingsFile() const {
        QFile file(app::PreferencesModule::Preferences().FilePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir dataHome_;
    QByteArray oldDataHome_;
    bool hadDataHome_ = false;
    platform::MessageHook previousHook_;
    QStringList messages_;
};

}  // namespace kelvaronde::infotest
