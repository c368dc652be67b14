// The preferences window's settings bindings: every key once, in the opening's and the
// confirmation's orders, bound to a control of the design with a kind that suits it, and the
// conversions of stored values to rows, checks and colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/default_settings.h"
#include "prefs/design_rows.h"
#include "prefs/popup_rows.h"
#include "prefs/settings_bindings.h"

namespace kelvaronde::prefstest {
namespace {

using engine::SettingValue;
using prefs::ControlKind;
using prefs::ControlRow;
using prefs::SettingBinding;
using prefs::ValueKind;

// Returns the keys of the store order whose storeStep equals step, kept in store order. A step
// that no row uses gives an empty vector.
std::vector<std::string> StoreKeys(int step) {
    std::vector<std::string> keys;
    for (const SettingBinding& row : prefs::StoreOrder()) {
        if (row.storeStep == step) keys.emplace_back(row.key);
    }
    return keys;
}

// The load order's counterpart of StoreKeys. LoadOrder holds pointers to bindings rather than the
// bindings themselves, hence the arrow.
std::vector<std::string> LoadKeys(int step) {
    std::vector<std::string> keys;
    for (const SettingBinding* row : prefs::LoadOrder()) {
        if (row->loadStep == step) keys.emplace_back(row->key);
    }
    return keys;
}

// Copies the first design table and then appends the second, so a single search covers both. The
// first table's rows come first, so FindControl returns a first-table row when a name and index
// appear in both tables.
std::vector<ControlRow> DesignRows() {
    std::vector<ControlRow> rows(prefs::FirstDesignRows().begin(), prefs::FirstDesignRows().end());
    rows.insert(rows.end(), prefs::SecondDesignRows().begin(), prefs::SecondDesignRows().end());
    return rows;
}

// Linear search that matches both the name and the element index. It returns nullptr when nothing
// matches. The returned pointer points into rows, so it is valid only while that vector lives
// unchanged.
const ControlRow* FindControl(const std::vector<ControlRow>& rows, std::string_view name, int index) {
    for (const ControlRow& row : rows) {
        if (row.name == name && row.index == index) return &row;
    }
    return nullptr;
}

// The rows a pop-up holds once its Open handler has run.
int RowCount(const ControlRow& control) {
    // The design lists a pop-up's rows as text separated by newlines. An empty string counts as
    // zero rows; otherwise the count is newlines plus one, so "0\n1\n2" gives 3.
    int count = control.rows.empty()
                    ? 0
                    : static_cast<int>(std::count(control.rows.begin(), control.rows.end(), '\n')) + 1;
    // Adds the rows that OpenRows gives for this control's name. The sum is the bound that
    // RowFromStored checks a stored value against.
    return count + static_cast<int>(prefs::OpenRows(control.name).size());
}

TEST(SettingBindings, EveryKeyOnceInBothOrders) {
    std::set<std::string_view> keys;
    int writeOnly = 0;
    for (const SettingBinding& row : prefs::StoreOrder()) {
        // insert().second is false when the key is already in the set, which is how a repeated key
        // is caught.
        EXPECT_TRUE(keys.insert(row.key).second) << row.key << " twice";
        // Compares addresses, so FindBinding must return the row inside StoreOrder itself and not
        // an equal copy.
        EXPECT_EQ(prefs::FindBinding(row.key), &row);
        // Write-only rows are stored but never loaded, so they need neither a load step nor a
        // control.
        if (row.flags & prefs::kWriteOnly) {
            ++writeOnly;
            EXPECT_EQ(row.loadStep, 0) << row.key;
            EXPECT_TRUE(row.control.empty()) << row.key;
        } else {
            EXPECT_GT(row.loadStep, 0) << row.key;
            EXPECT_FALSE(row.control.empty()) << row.key;
        }
    }
    // The confirmation writes 239 keys and the natal chart's 3 calculation settings, the opening
    // reads 212, and both handle the birth place's hemispheres besides.
    EXPECT_EQ(prefs::StoreOrder().size(), 239u + 3u + 2u);
    // The counts agree: 244 stored rows less 30 write-only rows leaves 214, the load order's size.
    // The loop below checks that those 214 rows are unique and none of them is write-only.
    EXPECT_EQ(prefs::LoadOrder().size(), 212u + 2u);
    EXPECT_EQ(writeOnly, 27 + 3);
    std::set<std::string_view> loaded;
    for (const SettingBinding* row : prefs::LoadOrder()) {
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(loaded.insert(row->key).second) << row->key << " loaded twice";
        EXPECT_FALSE(row->flags & prefs::kWriteOnly) << row->key;
    }
    EXPECT_EQ(prefs::FindBinding("NFortune"), nullptr);
    EXPECT_EQ(prefs::FindBinding("SFortune"), nullptr);
    EXPECT_EQ(prefs::FindBinding("HWindowTop"), nullptr);
}

// Both orders must be sorted by step without going backwards; rows within one step may come in any
// order.
TEST(SettingBindings, StepsFollowEachOtherAndHoldTheirKeys) {
    int step = 0;
    for (const SettingBinding& row : prefs::StoreOrder()) {
        EXPECT_GE(row.storeStep, step) << row.key;
        step = row.storeStep;
    }
    step = 0;
    for (const SettingBinding* row : prefs::LoadOrder()) {
        EXPECT_GE(row->loadStep, step) << row->key;
        step = row->loadStep;
    }
    // The listed store steps add up to 52+59+44+52+2+15+18+2 = 244, the whole store order, so no
    // row has a step outside this map.
    const std::map<int, std::size_t> store = {{1, 52}, {2, 59}, {3, 27 + 3 + 12 + 2}, {4, 52},
                                              {5, 2},  {7, 15}, {9, 18},          {12, 2}};
    for (const auto& [s, count] : store) EXPECT_EQ(StoreKeys(s).size(), count) << "store step " << s;
    // Likewise 52+59+16+52+35 = 214, the whole load order.
    const std::map<int, std::size_t> load = {{1, 52}, {2, 59}, {3, 14 + 2}, {5, 52}, {6, 35}};
    for (const auto& [s, count] : load) EXPECT_EQ(LoadKeys(s).size(), count) << "load step " << s;
}

// Load and store step 1 hold the same 52 keys in different orders. Loading puts the colours
// straight after the bodies, while storing puts them after NumberColor and moves PlanetSize ahead
// of the number types.
TEST(SettingBindings, LocationAndWheelOrders) {
    const std::vector<std::string> bodies = {"Sun", "Moon", "Mercury", "Venus", "Mars",
                                             "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto",
                                             "NNode", "Chiron", "Fortune"};
    const std::vector<std::string> colours = {
        "SunColor", "MoonColor", "MercuryColor", "VenusColor", "MarsColor", "JupiterColor",
        "SaturnColor", "UranusColor", "NeptuneColor", "PlutoColor", "NodeColor", "ChironColor",
        "PFColor", "AscColor", "MCColor"};
    // Joins the parts in the order given. This lets each expected order be written as the blocks
    // it is built from.
    const auto concat = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<std::string> place = {"Place", "LatD", "LatM", "LongD", "LongM", "NS", "EW"};
    // The load order is 7 place keys, 13 bodies, 15 colours and 17 more, which makes the 52 keys
    // of step 1.
    EXPECT_EQ(LoadKeys(1),
              concat({place, bodies, colours,
                      {"Zodiac", "Ephemeris", "House", "SignColorType", "SignColor",
                       "PlanetColorType", "PlanetColor", "NumberColor", "RetroType", "RetroColor",
                       "VOCColor", "PlanetNumberType", "CuspNumberType", "SHowVOC", "VOCIcon",
                       "PlanetSize", "PFDay"}}));
    EXPECT_EQ(StoreKeys(1),
              concat({place, bodies,
                      {"Zodiac", "Ephemeris", "House", "SignColorType", "SignColor",
                       "PlanetColorType", "PlanetColor", "NumberColor"},
                      colours,
                      {"RetroType", "RetroColor", "VOCColor", "PlanetSize", "PlanetNumberType",
                       "CuspNumberType", "SHowVOC", "VOCIcon", "PFDay"}}));
    // The aspect family keeps one order both ways.
    EXPECT_EQ(LoadKeys(2), StoreKeys(2));
    // Spot checks only: in the aspect family, index 30 is CustDeg, 32 is LastUpdated and the last
    // key is SMC.
    EXPECT_EQ(StoreKeys(2)[30], "CustDeg");
    EXPECT_EQ(StoreKeys(2)[32], "LastUpdated");
    EXPECT_EQ(StoreKeys(2).back(), "SMC");
}

TEST(SettingBindings, NatalNoticeAndOuterWheelOrders) {
    // Loading reads the natal birth data, including AMPM and DegreeType, in one step of 16 keys.
    EXPECT_EQ(LoadKeys(3), (std::vector<std::string>{
                               "NYear", "NDay", "NMonth", "NPlace", "NLatD", "NLatM", "NLongD",
                               "NLongM", "NNS", "NEW", "NTimeH", "NTimeM", "AMPM", "NTZone", "DST",
                               "DegreeType"}));
    const std::vector<std::string> natal = StoreKeys(3);
    // Store step 3 begins with the body positions: indices 0 to 14 are positions, and 10 to 14 are
    // the last five of them.
    EXPECT_EQ(natal[0], "SunPos");
    EXPECT_EQ(std::vector<std::string>(natal.begin() + 10, natal.begin() + 15),
              (std::vector<std::string>{"NNodePos", "ChironPos", "FortunePos", "AscPos", "MCPos"}));
    // Indices 15 to 26 are the twelve house cusps, followed by the three calculation settings at
    // 27 to 29. The birth data starts at 30.
    EXPECT_EQ(natal[15], "House1");
    EXPECT_EQ(natal[26], "House12");
    // The calculation settings the chart was computed with follow the chart.
    EXPECT_EQ(std::vector<std::string>(natal.begin() + 27, natal.begin() + 30),
              (std::vector<std::string>{"NatalHouse", "NatalEphemeris", "NatalPFDay"}));
    EXPECT_EQ(natal[30], "NDay");
    EXPECT_EQ(natal.back(), "DST");
    // On the store side AMPM and DegreeType sit in step 5, apart from the rest of the birth data.
    EXPECT_EQ(StoreKeys(5), (std::vector<std::string>{"AMPM", "DegreeType"}));

    // Notices: load natal bodies, transit-to-transit, transiting bodies, aspects, then the two
    // switches; store the two switches first, then natal, transiting, transit-to-transit, aspects.
    const std::vector<std::string> load = LoadKeys(5);
    EXPECT_EQ(load[0], "TNNSun");
    EXPECT_EQ(load[14], "TTTSun");
    EXPECT_EQ(load[28], "TTNSun");
    EXPECT_EQ(load[40], "NotifyAspectConj");
    EXPECT_EQ(load[50], "DoNotifications");
    EXPECT_EQ(load[51], "INotify");
    // Store step 4 puts the two switches first, then blocks of 14, 12, 14 and 10 starting at 2,
    // 16, 28 and 42. That is the same 52 keys.
    const std::vector<std::string> store = StoreKeys(4);
    EXPECT_EQ(store[0], "DoNotifications");
    EXPECT_EQ(store[1], "INotify");
    EXPECT_EQ(store[2], "TNNSun");
    EXPECT_EQ(store[16], "TTNSun");
    EXPECT_EQ(store[28], "TTTSun");
    EXPECT_EQ(store[42], "NotifyAspectConj");
    // Comparing sets checks that both steps hold the same members whatever their order.
    EXPECT_EQ(std::set<std::string>(load.begin(), load.end()),
              std::set<std::string>(store.begin(), store.end()));

    // The outer-wheel family is load-only step 6 (35 keys). Only its first two keys come back on
    // the store side, in step 12.
    const std::vector<std::string> outer = LoadKeys(6);
    EXPECT_EQ(outer[0], "NatalInner");
    EXPECT_EQ(outer[1], "ShowOuter");
    EXPECT_EQ(outer[14], "NPFColor");
    EXPECT_EQ(outer[17], "NPlanetColorType");
    EXPECT_EQ(outer.back(), "OWFortune");
    EXPECT_EQ(StoreKeys(12), (std::vector<std::string>{"NatalInner", "ShowOuter"}));
}

TEST(SettingBindings, ElementsAndMarks) {
    // Each case pins a key to its control name, element index and value kind. An index of -1 marks
    // a control without elements, and an empty control name goes with the natal position and cusp
    // kinds.
    const struct {
        const char* key;
        const char* control;
        int index;
        ValueKind kind;
    } cases[] = {
        {"Fortune", "optPlanets", 14, ValueKind::CheckBox},
        {"PFColor", "rcPlanetCustumColor", 14, ValueKind::Colour},
        {"AscColor", "rcPlanetCustumColor", 12, ValueKind::Colour},
        {"NSunColor", "rcPlanetCustumColor", 15, ValueKind::Colour},
        {"NPFColor", "rcPlanetCustumColor", 29, ValueKind::Colour},
        {"NAscColor", "rcPlanetCustumColor", 27, ValueKind::Colour},
        {"NMCColor", "rcPlanetCustumColor", 28, ValueKind::Colour},
        {"OWFortune", "optOWPlanets", 14, ValueKind::CheckBox},
        {"OWMC", "optOWPlanets", 13, ValueKind::CheckBox},
        {"SMC", "optSPlanets", 13, ValueKind::CheckBox},
        {"TNNMidheaven", "optTNNNotify", 13, ValueKind::CheckBox},
        {"TTNChiron", "optTTNNotify", 11, ValueKind::CheckBox},
        {"NotifyAspectCust", "optANotify", 9, ValueKind::CheckBox},
        {"Asp9Color", "rcAspColor", 9, ValueKind::Colour},
        {"DoNotifications", "optNoNotify", -1, ValueKind::InvertedCheckBox},
        {"AMPM", "rDAP", -1, ValueKind::RadioPair},
        {"NDay", "popNDay", -1, ValueKind::DayRow},
        {"NMonth", "popNMonth", -1, ValueKind::DayRow},
        {"NYear", "popNYear", -1, ValueKind::YearRow},
        {"NTZone", "popNTZone", -1, ValueKind::TimeZoneRow},
        {"NTimeH", "popNTimeH", -1, ValueKind::Row},
        {"NNS", "popNS1", -1, ValueKind::Row},
        {"NEW", "popEW1", -1, ValueKind::Row},
        {"PlanetSize", "sldPlanetsize", -1, ValueKind::Slider},
        {"CustDeg", "txtCust", -1, ValueKind::Text},
        {"LastUpdated", "lblUpdates", -1, ValueKind::Text},
        {"PFDay", "cbPF", -1, ValueKind::Row},
        {"FortunePos", "", 15, ValueKind::NatalPosition},
        {"AscPos", "", 13, ValueKind::NatalPosition},
        {"House12", "", 12, ValueKind::NatalCusp},
    };
    for (const auto& c : cases) {
        const SettingBinding* row = prefs::FindBinding(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->control, c.control) << c.key;
        EXPECT_EQ(row->index, c.index) << c.key;
        EXPECT_EQ(row->kind, c.kind) << c.key;
    }
    // The flags are collected over the whole store order and each set is compared whole, so a key
    // that is flagged but not listed here fails as well.
    std::set<std::string_view> readBack, atOnce, hemispheres;
    for (const SettingBinding& row : prefs::StoreOrder()) {
        if (row.flags & prefs::kReadBack) readBack.insert(row.key);
        if (row.flags & prefs::kWrittenAtOnce) atOnce.insert(row.key);
        if (row.flags & prefs::kHemisphereOfBirth) hemispheres.insert(row.key);
    }
    EXPECT_EQ(readBack, (std::set<std::string_view>{"DoNotifications", "INotify", "NatalInner", "ShowOuter"}));
    EXPECT_EQ(atOnce, (std::set<std::string_view>{"Zodiac", "LastUpdated"}));
    EXPECT_EQ(hemispheres, (std::set<std::string_view>{"NNS", "NEW"}));
}

// A stored key without a default fails here, whether or not it is ever loaded.
TEST(SettingBindings, EveryKeyHasADefault) {
    for (const SettingBinding& row : prefs::StoreOrder()) {
        EXPECT_NE(app::FindDefaultSetting(row.key), nullptr) << row.key;
    }
}

TEST(SettingBindings, EveryControlInTheDesignWithAKindThatSuitsIt) {
    const std::vector<ControlRow> design = DesignRows();
    // When the first table is empty, a binding whose control is missing is skipped instead of
    // reported. In that case only the controls found are checked for kind.
    const bool firstTable = !prefs::FirstDesignRows().empty();
    // Maps each value kind to the control kinds that can show it. Any kind without a case returns
    // false. Write-only rows are skipped before this lambda is called, so such a kind fails only
    // on a readable row.
    const auto suits = [](ValueKind value, ControlKind control) {
        switch (value) {
            case ValueKind::Text: return control == ControlKind::TextField || control == ControlKind::Label;
            case ValueKind::Row:
            case ValueKind::DayRow:
            case ValueKind::YearRow:
            case ValueKind::TimeZoneRow: return control == ControlKind::PopupMenu;
            case ValueKind::CheckBox:
            case ValueKind::InvertedCheckBox: return control == ControlKind::CheckBox;
            case ValueKind::RadioPair: return control == ControlKind::RadioButton;
            case ValueKind::Colour: return control == ControlKind::Swatch;
            case ValueKind::Slider: return control == ControlKind::Slider;
            default: return false;
        }
    };
    int checked = 0;
    for (const SettingBinding& row : prefs::StoreOrder()) {
        if (row.flags & prefs::kWriteOnly) continue;
        std::vector<int> elements = {row.index};
        // A radio pair binds a single key to two buttons, elements 0 and 1, so both buttons must
        // exist and be radio buttons. Every other row checks just its own index.
        if (row.kind == ValueKind::RadioPair) elements = {0, 1};
        for (int element : elements) {
            const ControlRow* control = FindControl(design, row.control, element);
            if (!control) {
                if (firstTable) ADD_FAILURE() << row.key << ": no control " << row.control << " " << element;
                continue;
            }
            ++checked;
            EXPECT_TRUE(suits(row.kind, control->kind)) << row.key << " on " << row.control;
        }
    }
    // Guards against a test that passes vacuously because no control was found at all.
    EXPECT_GT(checked, 100);  // the second table alone binds more than a hundred
    // A control shows one key at most.
    std::set<std::pair<std::string_view, int>> controls;
    for (const SettingBinding& row : prefs::StoreOrder()) {
        if (row.flags & prefs::kWriteOnly) continue;
        // The pair (control, index) must be unique among readable rows; emplace returns false on a
        // repeat.
        EXPECT_TRUE(controls.emplace(row.control, row.index).second) << row.control << " " << row.index;
    }
}

TEST(SettingBindings, EveryDefaultLoadsIntoItsControl) {
    const std::vector<ControlRow> design = DesignRows();
    const struct {
        const char* key;
        int row;
    } expectedRows[] = {{"LatD", 33}, {"NS", 1}, {"House", 1}, {"NTZone", 48}, {"NYear", 70},
                        {"NDay", 0},  {"NMonth", 0}, {"AMPM", 0}, {"TrOrb", 1}, {"Orb3D", 6}};
    std::map<std::string_view, int> rowsLoaded;
    for (const SettingBinding* row : prefs::LoadOrder()) {
        const app::DefaultSetting* fallback = app::FindDefaultSetting(row->key);
        // Without a default the key has no value to convert, so the key is skipped.
        if (!fallback) continue;  // a key without a default has nothing to load
        const SettingValue value = fallback->Value();
        switch (row->kind) {
            case ValueKind::CheckBox:
            case ValueKind::InvertedCheckBox:
                EXPECT_TRUE(prefs::CheckedFromStored(row->kind, value).has_value()) << row->key;
                break;
            case ValueKind::Colour:
                EXPECT_TRUE(prefs::ColourFromStored(value).has_value()) << row->key;
                break;
            case ValueKind::RadioPair:
                // A radio pair always has two rows. value_or(-1) turns a failed conversion into
                // -1, which then mismatches the expected row.
                rowsLoaded[row->key] = prefs::RowFromStored(row->kind, value, 2).value_or(-1);
                break;
            case ValueKind::Row:
            case ValueKind::DayRow:
            case ValueKind::YearRow:
            case ValueKind::TimeZoneRow: {
                const ControlRow* control = FindControl(design, row->control, row->index);
                if (!control) break;  // no such control in the design rows
                // The row count is the design's rows plus those added on Open, so a default that
                // lands only on an Open-added row still counts as in range.
                const std::optional<int> selected = prefs::RowFromStored(row->kind, value, RowCount(*control));
                EXPECT_TRUE(selected.has_value()) << row->key;
                rowsLoaded[row->key] = selected.value_or(-1);
                break;
            }
            default: break;
        }
    }
    for (const auto& c : expectedRows) {
        // Keys that were never reached, for lack of a default or a design control, are skipped
        // here. The two checks below make sure the zone and year cases actually ran.
        if (!rowsLoaded.contains(c.key)) continue;
        EXPECT_EQ(rowsLoaded[c.key], c.row) << c.key;
    }
    EXPECT_TRUE(rowsLoaded.contains("NTZone"));
    EXPECT_TRUE(rowsLoaded.contains("NYear"));
}

// Year rows count from 1900, so 1970 maps to row 70 and 2099 to row 199, while 2100 has no row.
// Day and month rows are the value minus one. Zone rows go in quarter hours from -12, so (5.5 +
// 12) × 4 = 70. A plain row needs a whole number within the count, though a whole real such as
// 33.0 is accepted.
TEST(SettingConversions, StoredValueToRow) {
    const struct {
        const char* name;
        ValueKind kind;
        SettingValue stored;
        int rowCount;
        std::optional<int> row;
    } cases[] = {
        {"row", ValueKind::Row, SettingValue(33), 90, 33},
        {"row stored as a whole real", ValueKind::Row, SettingValue(33.0), 90, 33},
        {"row with a fraction", ValueKind::Row, SettingValue(33.5), 90, std::nullopt},
        {"latitude row 95", ValueKind::Row, SettingValue(95), 90, std::nullopt},
        {"negative row", ValueKind::Row, SettingValue(-1), 90, std::nullopt},
        {"hour 13", ValueKind::Row, SettingValue(13), 12, std::nullopt},
        {"text", ValueKind::Row, SettingValue("12"), 90, std::nullopt},
        {"Boolean", ValueKind::Row, SettingValue(true), 90, std::nullopt},
        {"empty", ValueKind::Row, SettingValue(), 90, std::nullopt},
        {"day 31", ValueKind::DayRow, SettingValue(31), 31, 30},
        {"day 1", ValueKind::DayRow, SettingValue(1), 31, 0},
        {"day 0", ValueKind::DayRow, SettingValue(0), 31, std::nullopt},
        {"month 12", ValueKind::DayRow, SettingValue(12), 12, 11},
        {"month 13", ValueKind::DayRow, SettingValue(13), 12, std::nullopt},
        {"year 1970", ValueKind::YearRow, SettingValue(1970), 200, 70},
        {"year 1850", ValueKind::YearRow, SettingValue(1850), 200, 0},
        {"year 2099", ValueKind::YearRow, SettingValue(2099), 200, 199},
        {"year 2100", ValueKind::YearRow, SettingValue(2100), 200, std::nullopt},
        {"zone 5.5", ValueKind::TimeZoneRow, SettingValue(5.5), 97, 70},
        {"zone 0 as a whole number", ValueKind::TimeZoneRow, SettingValue(0), 97, 48},
        {"zone -12", ValueKind::TimeZoneRow, SettingValue(-12.0), 97, 0},
        {"zone 12", ValueKind::TimeZoneRow, SettingValue(12), 97, 96},
        {"zone 5.3", ValueKind::TimeZoneRow, SettingValue(5.3), 97, std::nullopt},
        {"zone 13", ValueKind::TimeZoneRow, SettingValue(13), 97, std::nullopt},
        {"zone as text", ValueKind::TimeZoneRow, SettingValue("5.5"), 97, std::nullopt},
        {"AM", ValueKind::RadioPair, SettingValue(0), 2, 0},
        {"PM", ValueKind::RadioPair, SettingValue(1), 2, 1},
        {"AMPM 5 is PM", ValueKind::RadioPair, SettingValue(5), 2, 1},
        {"AMPM as text", ValueKind::RadioPair, SettingValue("x"), 2, std::nullopt},
        {"not a row kind", ValueKind::Colour, SettingValue(3), 10, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(prefs::RowFromStored(c.kind, c.stored, c.rowCount), c.row) << c.name;
}

// For every row of each list, converting the row to a stored value and back must give the same
// row. Row -1, the "nothing selected" index, has no stored value.
TEST(SettingConversions, RowToStoredValueUndoesTheLoad) {
    const struct {
        ValueKind kind;
        int rowCount;
    } lists[] = {{ValueKind::Row, 180}, {ValueKind::DayRow, 31}, {ValueKind::YearRow, 200},
                 {ValueKind::TimeZoneRow, 97}, {ValueKind::RadioPair, 2}};
    for (const auto& list : lists) {
        for (int row = 0; row < list.rowCount; ++row) {
            const std::optional<SettingValue> stored = prefs::StoredFromRow(list.kind, row);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(prefs::RowFromStored(list.kind, *stored, list.rowCount), row)
                << static_cast<int>(list.kind) << " row " << row;
        }
        EXPECT_EQ(prefs::StoredFromRow(list.kind, -1), std::nullopt);
    }
    // Row 70 gives 70 / 4 − 12 = 5.5. Row 48 gives a real 0.0 and not an integer.
    EXPECT_EQ(prefs::StoredFromRow(ValueKind::TimeZoneRow, 70), SettingValue(5.5));
    EXPECT_EQ(prefs::StoredFromRow(ValueKind::TimeZoneRow, 48), SettingValue(0.0));
    EXPECT_EQ(prefs::StoredFromRow(ValueKind::YearRow, 0), SettingValue(1900));
    EXPECT_EQ(prefs::StoredFromRow(ValueKind::DayRow, 30), SettingValue(31));
    EXPECT_EQ(prefs::StoredFromRow(ValueKind::RadioPair, 1), SettingValue(1));
}

TEST(SettingConversions, StoredSwitchesAndColours) {
    using prefs::CheckedFromStored;
    // Only true, 1 and 0 count as a switch value. The value 2, text and an empty value give no
    // answer rather than a guess.
    EXPECT_EQ(CheckedFromStored(ValueKind::CheckBox, SettingValue(true)), true);
    EXPECT_EQ(CheckedFromStored(ValueKind::CheckBox, SettingValue(1)), true);
    EXPECT_EQ(CheckedFromStored(ValueKind::CheckBox, SettingValue(0)), false);
    EXPECT_EQ(CheckedFromStored(ValueKind::CheckBox, SettingValue(2)), std::nullopt);
    EXPECT_EQ(CheckedFromStored(ValueKind::CheckBox, SettingValue("yes")), std::nullopt);
    EXPECT_EQ(CheckedFromStored(ValueKind::CheckBox, SettingValue()), std::nullopt);
    // "Disable All" is checked when notices are off.
    EXPECT_EQ(CheckedFromStored(ValueKind::InvertedCheckBox, SettingValue(true)), false);
    EXPECT_EQ(CheckedFromStored(ValueKind::InvertedCheckBox, SettingValue(false)), true);
    // A row kind is not a switch kind, so it is rejected even when the value is a Boolean.
    EXPECT_EQ(CheckedFromStored(ValueKind::Row, SettingValue(true)), std::nullopt);

    using prefs::ColourFromStored;
    // Both prefixes take eight hex digits. "&h" digits are taken as written, while "&c" digits are
    // rearranged, so FF000000 becomes 0x00FF0000.
    EXPECT_EQ(ColourFromStored(SettingValue("&c00000000")), 0x00000000u);
    EXPECT_EQ(ColourFromStored(SettingValue("&h00000000")), 0x00000000u);
    EXPECT_EQ(ColourFromStored(SettingValue("&cFF000000")), 0x00FF0000u);
    EXPECT_EQ(ColourFromStored(SettingValue("&h00FFCC66")), 0x00FFCC66u);
    // The "&c" reading must agree with SettingValue's own toColor, and colorText's output must
    // read back to the same number.
    EXPECT_EQ(ColourFromStored(SettingValue("&c00000080")), SettingValue("&c00000080").toColor());
    EXPECT_EQ(ColourFromStored(SettingValue(SettingValue::colorText(0x00123456u))), 0x00123456u);
    // An unknown prefix, seven digits, a plain word and a bare integer all give no colour.
    EXPECT_EQ(ColourFromStored(SettingValue("&x00000000")), std::nullopt);
    EXPECT_EQ(ColourFromStored(SettingValue("&c0000000")), std::nullopt);
    EXPECT_EQ(ColourFromStored(SettingValue("red")), std::nullopt);
    EXPECT_EQ(ColourFromStored(SettingValue(255)), std::nullopt);
}

}  // namespace
}  // namespace kelvaronde::prefstest
