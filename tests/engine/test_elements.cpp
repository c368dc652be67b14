// The orbital-element table: its load, layout and values, and that the compiled table still
// matches the data file it is generated from.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/chart_engine.h"
#include "engine/elements.h"

namespace kelvaronde::engine {
namespace {

// Each call builds and loads a fresh copy, so no test sees another's changes.
EphemerisTableArray LoadedTable() {
    EphemerisTableArray table{};
    table[0] = 42;  // the load must leave entry 0 alone
    table[410] = 7;  // ... and write entry 410 with 0
    LoadEphemerisTable(table);
    return table;
}

TEST(EphemerisTable, LoadFillsEntries1To410Only) {
    const auto table = LoadedTable();
    EXPECT_EQ(table[0], 42);
    EXPECT_EQ(table[410], 0);
    int zeros = 0;
    for (int i = 1; i <= 410; ++i) zeros += table[i] == 0 ? 1 : 0;
    // Entry 410 is one of the 51 zeros, which leaves 50 zeros among the 409 data entries.
    EXPECT_EQ(zeros, 51);
    for (int i = 1; i <= 410; ++i) EXPECT_TRUE(std::isfinite(table[i])) << "entry " << i;
}

TEST(EphemerisTable, EngineStateTableHasTheLoadedShape) {
    ChartEngine engine;
    // Comparing the whole array, entries 0 and 410 included, ties the constant to exactly what a
    // load leaves in the engine's own table.
    EXPECT_EQ(engine.EphemerisTable.size(), 411u);
    LoadEphemerisTable(engine.EphemerisTable);
    EXPECT_EQ(engine.EphemerisTable, kEphemerisTableValues);
}

TEST(EphemerisTable, RowStartsAndSampleValues) {
    const auto t = LoadedTable();
    struct {
        const char* name;
        int index;
        double value;
    } const cases[] = {
        {"Earth M c0", 1, 358.4758},          {"Earth M c1", 2, 35999.05},
        {"Earth a", 7, 1},                    {"Earth node c0", 11, 0},
        {"Mercury M c0", 17, 102.2794},       {"Mercury a", 23, 0.387098},
        {"Venus M c0", 33, 212.6032},         {"Mars M c0", 49, 319.5294},
        {"Mars node c1", 60, 0.77099},        {"Jupiter M c0", 65, 225.4928},
        {"Jupiter e c0", 68, 0.04838144},     {"Jupiter block 1 c0", 81, -0.001},
        {"Jupiter block 1 term 11 phi", 116, -50.8501},
        {"Jupiter block 2 c0", 117, 0.002},   {"Jupiter block 2 term 11 phi", 152, 36.2451},
        {"Saturn M c0", 153, 174.2153},       {"Saturn block 1 c0", 169, -0.0009},
        {"Saturn block 2 c0", 187, -0.0014},  {"Saturn block 3 c0", 205, 0.0006},
        {"Saturn block 3 term 4 phi", 219, 78.2},
        {"Uranus M c0", 220, 74.1757},        {"Uranus block 1 term 4 phi", 250, -4.99},
        {"Uranus block 3 term 3 phi", 277, -88},
        {"Neptune M c0", 278, 30.13294},      {"Neptune block 1 c0", 294, 0.1832},
        {"Neptune block 3 term 3 phi", 335, -25.2},
        {"Pluto M c0", 336, 229.781},         {"Pluto block 2 term 1 f", 371, 273.97},
        {"Pluto block 3 term 3 phi", 393, -46.1},
        {"Chiron M c0", 394, 34.6127752},     {"Chiron a", 400, 13.66975144},
        {"Chiron i c1", 408, 0.011236955},    {"Chiron i c2", 409, 0},
    };
    // The comparison is exact, so a value that differs only in its last bit fails.
    for (const auto& c : cases) EXPECT_EQ(t[c.index], c.value) << c.name << " (entry " << c.index << ")";

    // Each slot holds the first entry of a row, and the gaps give the row lengths: Earth runs from
    // 1 to 17, which is 16 entries, and Jupiter from 65 to 153, which is 88. Slots 2 and 3 share
    // 17, and slots 11 and 12 share 394.
    const std::array<int, 13> starts = {0, 1, 17, 17, 33, 49, 65, 153, 220, 278, 336, 394, 394};
    EXPECT_EQ(kElementRowStart, starts);
}

double Polynomial(const EphemerisTableArray& t, int first, double centuries) {
    // This is quadratic in centuries, c0 + c1 T + c2 T², so at T = 1 it reduces to c0 + c1 + c2.
    return t[first] + t[first + 1] * centuries + t[first + 2] * centuries * centuries;
}

TEST(EphemerisTable, ElementsAtReferenceTimes) {
    const auto t = LoadedTable();
    EXPECT_EQ(Polynomial(t, 17, 0), 102.2794) << "Mercury's mean anomaly at T = 0";
    EXPECT_EQ(t[400], 13.66975144) << "Chiron's semi-major axis";
    const double earthM = Polynomial(t, 1, 1);
    // 358.4758 + 35999.05 = 36357.5258, so the expected 36357.5256 requires entry 3 to be -0.0002.
    EXPECT_NEAR(earthM, 36357.5256, 1e-9) << "Earth's mean anomaly at T = 1";
    // 36357.5256 / 360 floors to 100, which leaves 357.5256.
    EXPECT_NEAR(earthM - 360 * std::floor(earthM / 360), 357.5256, 1e-9) << "reduced";
}

TEST(EphemerisTable, SaturnThirdBlockAtTZero) {
    const auto t = LoadedTable();
    double value = t[205];  // c0; c1 and c2 vanish at T = 0
    for (int term = 0; term < 4; ++term) {
        // Each periodic term takes three entries, with the amplitude first and the phase in
        // degrees third. Four terms from 208 end at 219, the phase checked above.
        const int at = 208 + 3 * term;
        // The factor is pi/180, and only the phase enters the cosine here.
        value += t[at] * std::cos(t[at + 2] * 0.017453292519943295);
    }
    EXPECT_NEAR(value, 0.000842, 5e-7);
}

// The compiled table is generated from tools/data/elements.txt; a stale generated file fails.
TEST(EphemerisTable, MatchesItsDataFile) {
    const std::filesystem::path path = KELVARONDE_ELEMENTS_DATA;
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot open " << path;
    const auto t = LoadedTable();
    std::string line;
    int count = 0;
    // Blank lines and lines starting with # are skipped. Every other line holds an index and then
    // a value as text, and std::stod turns that value into the double the table entry must equal
    // exactly.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int index = 0;
        std::string value;
        fields >> index >> value;
        // Entries 0 and 410 are not listed in the file, and a line naming either stops the test at
        // once.
        ASSERT_GE(index, 1) << line;
        ASSERT_LE(index, 409) << line;
        EXPECT_EQ(t[index], std::stod(value)) << "entry " << index;
        ++count;
    }
    // The count must equal the number of data entries, 1 to 409.
    EXPECT_EQ(count, 409);
}

}  // namespace
}  // namespace kelvaronde::engine
