#pragma once
// The orbital-element and perturbation table: mean elements of the Earth's orbit, Mercury to
// Pluto and Chiron as polynomials in T (Julian centuries since JD 2415020.0), and periodic
// correction blocks for Jupiter to Pluto. Entries 1..409 hold the theory; 0 and 410 hold 0.

#include <array>

namespace kelvaronde::engine {

using EphemerisTableArray = std::array<double, 411>;

// First entry of each body's row, by body number 1..12; the Moon and the North Node have no
// row and give the first entry of the next body that has one.
inline constexpr std::array<int, 13> kElementRowStart = {
    0, 1, 17, 17, 33, 49, 65, 153, 220, 278, 336, 394, 394};
inline constexpr int kElementTableLastEntry = 409;

// The table's values, entry n at index n (entries 0 and 410 are 0).
extern const EphemerisTableArray kEphemerisTableValues;

// Fills entries 1..410 of the engine's table (entry 410 with 0); entry 0 is left alone.
void LoadEphemerisTable(EphemerisTableArray& table);

}  // namespace kelvaronde::engine
