// The preferences window's design, first table: the frame and the first creation steps.

#include "prefs/design_rows.h"

namespace kelvaronde::prefs {

std::span<const ControlSpec> FirstDesignRows() { return {}; }

}  // namespace kelvaronde::prefs
