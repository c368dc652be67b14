#pragma once
// A check of the wheel's ink against what lies under it, for the wheel drawing tests.

#include <gtest/gtest.h>

#include "engine/settings.h"

namespace kelvaronde::clocktest {

// Success when `drawn` is how the wheel shows the chosen colour over the opaque ground: the
// chosen colour itself when it has the least ink contrast (3:1) with the ground; otherwise a
// shade of the same hue (and of no hue for a grey) with the re-shaded contrast (4.5:1).
::testing::AssertionResult IsReadableShadeOf(engine::Color drawn, engine::Color chosen,
                                             engine::Color ground);

}  // namespace kelvaronde::clocktest
