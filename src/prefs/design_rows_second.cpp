// The preferences window's design, second table: from the birth-data group to the end.

#include "prefs/design_rows.h"

namespace kelvaronde::prefs {

std::span<const ControlSpec> SecondDesignRows() { return {}; }

}  // namespace kelvaronde::prefs
