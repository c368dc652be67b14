/*
 * Holds the element table's values, filled in from an included list, and copies them into an
 * engine's table.
 */
#include "engine/elements.h"

namespace kelvaronde::engine {

const EphemerisTableArray kEphemerisTableValues =
#include "engine/elements_table.inc"
    ;

void LoadEphemerisTable(EphemerisTableArray& table) {
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = kEphemerisTableValues[i];
}

}  // namespace kelvaronde::engine
