#pragma once
// Which control of the preferences window shows which settings key, and how the value is
// converted each way. The opening loads the keys in one order and the confirmation writes them
// in another; both are loops over the same rows.
//
// The opening's steps:      1 location, transit wheel, colours and display; 2 aspects, orbs,
//                           aspect lists, scan and the last update check; 3 birth data and the
//                           degree-mark switch (then the natal texts and list, and the help
//                           labels' dark-mode colour); 5 transit notices; 6 outer wheel.
// The confirmation's steps: 1 and 2 as above; 3 the natal chart from the engine (positions,
//                           cusps and the calculation settings it was computed with), then the
//                           birth data; 4 transit notices; 5 "AMPM" and "DegreeType"; (6 engine
//                           copies of the transit wheel, aspect lists and scan); 7 natal
//                           colours; (8 their engine copies); 9 the natal ring's colour mode,
//                           single and number colours and bodies; (10 engine copies); 12 the two
//                           double-wheel switches; then the save, and the engine's double-wheel
//                           switches read back. "NatalInner" and "ShowOuter" are written before
//                           the save so that the file holds what the user confirmed.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/settings.h"

namespace kelvaronde::prefs {

// How a key's value travels between the settings store and its control.
enum class ValueKind : std::uint8_t {
    Text,              // text field or label text <-> text; a stored number shows its digits
    Row,               // pop-up row r <-> the whole number r
    DayRow,            // pop-up row r <-> r + 1 (day and month of birth)
    YearRow,           // pop-up row r <-> 1900 + r; a year before 1900 selects row 0
    TimeZoneRow,       // pop-up row k <-> -12 + 0.25 k hours, stored as a real; loaded by search;
                       // a zone off the grid has a row of its own (SelectTimeZone)
    CheckBox,          // checked <-> Boolean (a stored 1 or 0 reads as true or false)
    InvertedCheckBox,  // checked <-> not the Boolean ("DoNotifications" and "Disable All")
    RadioPair,         // element 0 on <-> 0, element 1 on <-> 1; any stored number but 0 is 1
    Colour,            // swatch fill <-> colour text
    Slider,            // slider value <-> whole number
    NatalPosition,     // written only: the engine's natal longitude of BodyIndex `index`, a real
    NatalCusp,         // written only: the engine's natal cusp of house `index`, a real
    NatalChartSetting, // written only: the calculation setting `index` (engine::
                       // kNatalChartSettingKeys) the engine's natal chart was computed with, a
                       // whole number; the key's default (-1, unknown) when it is not known
};

enum BindingFlag : std::uint32_t {
    kBindNone = 0,
    kWriteOnly = 1u << 0,      // written on confirmation from the engine; never loaded
    kReadBack = 1u << 1,       // the engine's copy is read back from the store after the write
    kWrittenAtOnce = 1u << 2,  // also written by a handler while the window is open ("Zodiac"
                               // when the user picks a row, "LastUpdated" by "Check Now")
    kHemisphereOfBirth = 1u << 3,  // "NNS" and "NEW": kept like "NS" and "EW" for the birth place
};

struct SettingBinding {
    std::string_view key;
    std::string_view control;  // "" for the natal chart rows, which come from the engine
    int index = -1;            // element of a control array; -1 a single control; the BodyIndex
                               // or house number for NatalPosition and NatalCusp
    ValueKind kind = ValueKind::Text;
    int loadStep = 0;          // step of the opening (0: never loaded)
    int storeStep = 0;         // step of the confirmation
    std::uint32_t flags = kBindNone;
};

// Every binding, one per key, in the confirmation's order (storeStep never decreases).
std::span<const SettingBinding> StoreOrder();

// The bindings that the opening loads, in its order (loadStep never decreases).
std::span<const SettingBinding* const> LoadOrder();

// The binding of key (exact spelling), or nullptr.
const SettingBinding* FindBinding(std::string_view key);

// Load conversions. Each takes a stored value and returns what the control shows, or nullopt
// when the value has no place in the control (wrong type, a row outside the list, a colour text
// in neither form): the caller then shows the key's default.

// Row kinds (Row, DayRow, YearRow, TimeZoneRow, RadioPair): the row or element to select
// among rowCount rows (RadioPair: two elements).
std::optional<int> RowFromStored(ValueKind kind, const engine::SettingValue& stored, int rowCount);
// CheckBox and InvertedCheckBox: whether the box is checked.
std::optional<bool> CheckedFromStored(ValueKind kind, const engine::SettingValue& stored);
// Colour: the swatch's fill.
std::optional<engine::Color> ColourFromStored(const engine::SettingValue& stored);

// Store conversion of the row kinds: the value that selected row (or element) writes; nullopt
// when no row is selected.
std::optional<engine::SettingValue> StoredFromRow(ValueKind kind, int row);

}  // namespace kelvaronde::prefs
