/*
 * Checks a drawn ink colour against the colour chosen for it over an opaque ground, comparing
 * contrast ratios after compositing each colour over the ground. If the chosen colour already
 * reaches kLeastInkContrast, only that exact colour passes. Otherwise the drawn colour must reach
 * kReshadedInkContrast, within a 0.01 margin, and keep the chosen colour's hue to within 3 degrees
 * around the circle. A grey, for which Qt reports hue -1, must stay without hue.
 */
#include "clock/wheel_ink_check.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>

#include "app/qt_color.h"
#include "clock/wheel_support.h"

namespace kelvaronde::clocktest {

::testing::AssertionResult IsReadableShadeOf(engine::Color drawn, engine::Color chosen,
                                             engine::Color ground) {
    // The chosen colour is composited over the ground before its hue is compared, so a translucent
    // choice is judged as it appears.
    const engine::Color chosenShown = clock::Over(chosen, ground);
    const double chosenContrast = clock::ContrastRatio(chosenShown, ground);
    const double contrast = clock::ContrastRatio(clock::Over(drawn, ground), ground);
    auto describe = [&] {
        return ::testing::AssertionFailure()
               << std::hex << "drawn " << drawn << " for " << chosen << " over " << ground
               << std::dec << ": contrast " << contrast << " (chosen " << chosenContrast << ")";
    };
    if (chosenContrast >= clock::kLeastInkContrast) {
        return drawn == chosen ? ::testing::AssertionSuccess() : describe() << ", not kept";
    }
    if (contrast < clock::kReshadedInkContrast - 0.01) return describe() << ", too faint";
    const QColor a = app::ToQColor(drawn).toHsl();
    const QColor b = app::ToQColor(chosenShown).toHsl();
    if ((a.hslHue() < 0) != (b.hslHue() < 0)) return describe() << ", hue lost or gained";
    if (b.hslHue() >= 0) {
        int d = std::abs(a.hslHue() - b.hslHue());
        // The hue gap is measured around the circle, so 358 and 2 differ by 4 and fail the
        // 3-degree limit.
        d = std::min(d, 360 - d);
        if (d > 3) return describe() << ", another hue";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kelvaronde::clocktest
