#pragma once
// What the clock window's menu commands do for the information windows: each gets the shared
// window (the open one, or a new one placed and filled), shows it, brings it forward, and
// reports the command as handled.

#include "app/engine_startup.h"

namespace kelvaronde::info {

// Shown by "to Natal" while no natal chart exists; no window opens then.
using app::kNoNatalChartMessage;

// View > "House Positions".
bool ShowHousesWindow();
// View > "Planets Positions".
bool ShowPositionsWindow();
// View > Aspects > "to Transits".
bool ShowTransitAspectsWindow();
// View > Aspects > "to Natal": with no natal chart in the shared engine (natal Sun at -1)
// tells the user so and opens nothing.
bool ShowNatalAspectsWindow();
// Help > "About": shown modelessly.
bool ShowAboutWindow();
// Help > "Instructions" in a build without a web site: the built-in user guide.
bool ShowUserGuideWindow();

}  // namespace kelvaronde::info
