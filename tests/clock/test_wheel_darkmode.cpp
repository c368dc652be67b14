// The dark-mode layer the wheel asks: the palette's lightness, and the tests' override.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/darkmode.h"

namespace kelvaronde::platform {
namespace {

TEST(DarkMode, FollowsThePaletteUnlessOverridden) {
    // Kept so the end of the test can restore the application palette, leaving later tests
    // unaffected by the dark and light palettes set here.
    const QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QPalette light = saved;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));

    // Clears any override left behind, so the first checks follow the palette alone.
    SetDarkModeOverride(std::nullopt);
    QGuiApplication::setPalette(dark);
    EXPECT_TRUE(IsDarkMode());
    QGuiApplication::setPalette(light);
    EXPECT_FALSE(IsDarkMode());
    {
        ScopedDarkMode forced(true);
        EXPECT_TRUE(IsDarkMode());
        {
            // The inner scope wins while it lives; once it ends, the outer forced value returns,
            // so each scope restores the override before it rather than clearing it.
            ScopedDarkMode inner(false);
            EXPECT_FALSE(IsDarkMode());
        }
        EXPECT_TRUE(IsDarkMode());
    }
    EXPECT_FALSE(IsDarkMode());  // the palette's answer again
    QGuiApplication::setPalette(saved);
}

}  // namespace
}  // namespace kelvaronde::platform
