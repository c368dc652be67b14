/*
 * Gives each window test default preferences in its own data folder, then a freshly reset shared
 * engine prepared from them.
 */
#include "support/window_fixture.h"

#include <QString>

#include "app/app.h"
#include "app/engine_startup.h"
#include "app/preferences.h"
#include "engine/chart_engine.h"

namespace kelvaronde::test {

void WindowFixture::SetUp() {
    ASSERT_TRUE(data_.IsValid());
    app::PreferencesModule::InitPreferences(QString::fromLatin1(app::App::kSettingsName));
    app::PreferencesModule::Preferences().Load();  // no file: every key reads its default

    engine::ChartEngine& e = app::SharedEngine();
    // A new engine replaces whatever an earlier test in the same program left.
    e = engine::ChartEngine{};
    app::PrepareEngine(e, app::PreferencesModule::Preferences());
}

}  // namespace kelvaronde::test
