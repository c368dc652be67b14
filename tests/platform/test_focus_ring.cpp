// The focus ring's colour: the palette's highlight where it stands out from both the window
// and the list's ground, else a colour of the palette (or black or white) that does.

#include <gtest/gtest.h>

#include <QPalette>

#include "platform/focus_ring.h"

namespace kelvaronde::platform {
namespace {

TEST(FocusRing, ColourStandsOutFromTheWindowAndTheGround) {
    struct Case {
        const char* name;
        QColor window, base, highlight, text;
        QColor expected;  // invalid: any colour with the contrast
    };
    const Case cases[] = {
        {"light, dark blue highlight", QColor(0xEF, 0xEF, 0xEF), Qt::white, QColor(0x30, 0x8C, 0xC6), Qt::black,
         QColor(0x30, 0x8C, 0xC6)},
        {"light, pale highlight", QColor(0xEF, 0xEF, 0xEF), Qt::white, QColor(0xCC, 0xE8, 0xFF), Qt::black, Qt::black},
        {"dark, blue highlight too dim", QColor(0x35, 0x35, 0x35), QColor(0x3D, 0x3D, 0x3D), QColor(0x2A, 0x82, 0xDA),
         Qt::white, Qt::white},
        {"dark, light blue highlight", QColor(0x20, 0x20, 0x20), QColor(0x18, 0x18, 0x18), QColor(0x5E, 0xB5, 0xF7),
         Qt::white, QColor(0x5E, 0xB5, 0xF7)},
        {"mid grey, text as grey", QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77), QColor(0x80, 0x80, 0x80),
         QColor(0x70, 0x70, 0x70), QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPalette p(c.window);
        p.setColor(QPalette::Window, c.window);
        p.setColor(QPalette::Base, c.base);
        p.setColor(QPalette::Highlight, c.highlight);
        p.setColor(QPalette::WindowText, c.text);
        p.setColor(QPalette::Text, c.text);
        const QColor ring = FocusRingColor(p);
        if (c.expected.isValid()) {
            EXPECT_EQ(ring, c.expected) << ring.name().toStdString();
        }
        if (ContrastRatio(Qt::black, c.window) >= kFocusRingContrast ||
            ContrastRatio(Qt::white, c.window) >= kFocusRingContrast) {
            EXPECT_GE(ContrastRatio(ring, c.window), kFocusRingContrast);
            EXPECT_GE(ContrastRatio(ring, c.base), kFocusRingContrast);
        }
    }
    // WCAG 2 values.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, QColor(0x77, 0x77, 0x77)), 4.48, 0.01);
}

}  // namespace
}  // namespace kelvaronde::platform
