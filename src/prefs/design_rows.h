#pragma once
// The preferences window's design: every control in creation order, as two tables that follow
// each other. Together they are the whole window.

#include <span>

#include "prefs/control_row.h"

namespace kelvaronde::prefs {

// Creation steps 0 to 4, and step 5 up to and including Label51 (the frame, the General page,
// the natal-positions list, the Planets && Aspects page, the Inner Wheel page, the Transits
// page's body switches).
std::span<const ControlRow> FirstDesignRows();

// Step 5 from the birth-data group GroupBox2 on, to the end of step 11 (the Natal page's
// birth-data and time-zone groups, the rest of the Transits page, the help labels, rcAspColor 1,
// the Outer Wheel page, the sockets, "Cancel", the colour picker and the parked controls).
std::span<const ControlRow> SecondDesignRows();

}  // namespace kelvaronde::prefs
