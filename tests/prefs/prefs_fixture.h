#pragma once
// A preferences-window test: the window test fixture's fresh settings and engine, the colour
// dialog replaced by a scripted answer, a stand-in clock window whose repaints are counted, and
// one preferences window built through wPrefsInstance (deleted after the test).

#include <QPointer>
#include <QWidget>

#include <optional>

#include "prefs/prefs_window.h"
#include "support/settle.h"
#include "support/window_fixture.h"

namespace kelvaronde::prefstest {

// Stands in for the clock window; counts the repaint requests it receives.
class FakeClock final : public QWidget {
public:
    int repaints = 0;
};

class PrefsFixture : public test::WindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The open window, built on first use.
    prefs::wPrefs* Window();
    // Closes the open window (if any) and lets its deletion run.
    void CloseWindow();

    QPointer<FakeClock> clock_;
    // The colour the scripted colour dialog answers with; nothing = the user cancels.
    std::optional<QColor> chosenColor_;
    int colorDialogs_ = 0;
    QColor lastStartColor_;
    QString lastPrompt_;
};

}  // namespace kelvaronde::prefstest
