#include "prefs_fixture.h"

namespace kelvaronde::prefstest {

void PrefsFixture::SetUp() {
    test::WindowFixture::SetUp();
    clock_ = new FakeClock;
    prefs::SetClockHooks({[this]() -> QWidget* { return clock_.data(); },
                          [this] {
                              if (clock_) ++clock_->repaints;
                          }});
    prefs::SetColorChooser([this](QWidget*, const QString& prompt, const QColor& start) {
        ++colorDialogs_;
        lastPrompt_ = prompt;
        lastStartColor_ = start;
        return chosenColor_;
    });
}

void PrefsFixture::TearDown() {
    CloseWindow();
    prefs::SetColorChooser({});
    prefs::SetClockHooks({});
    delete clock_.data();
    test::Settle();
    test::WindowFixture::TearDown();
}

prefs::wPrefs* PrefsFixture::Window() { return prefs::wPrefsInstance(); }

void PrefsFixture::CloseWindow() {
    if (auto* window = prefs::OpenPrefsWindow()) {
        window->done(QDialog::Rejected);
        delete window;
    }
    test::Settle();
}

}  // namespace kelvaronde::prefstest
