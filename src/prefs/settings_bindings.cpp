/*
 * Describes each stored setting once, as a binding of key, control name, control index, value
 * kind, load step, store step and flags, and converts between stored values and what the controls
 * show. The bindings are built once into a static vector in the confirmation's order. The
 * opening's order is a second list of pointers into that same vector, looked up by key, so both
 * orders share one set of rows. RowFromStored, CheckedFromStored and ColourFromStored turn a
 * stored value into a pop-up row, a tick or a colour, and give nullopt whenever the value's type
 * or range does not fit. StoredFromRow turns a pop-up row back into a stored value.
 */
#include "prefs/settings_bindings.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "app/default_settings.h"
#include "prefs/popup_rows.h"

namespace kelvaronde::prefs {
namespace {

using V = ValueKind;
using engine::SettingValue;

// Keys of the aspect families, element i standing for aspect i. The body families' keys are
// the ones the engine's start-up reads too (app/default_settings.h).
constexpr std::array<std::string_view, 10> kShowAspectKeys = {
    "ShowCon", "ShowSsx", "ShowSsq", "ShowSex", "ShowSqu",
    "ShowTri", "ShowSqq", "ShowQqx", "ShowOpp", "ShowCust"};
constexpr std::array<std::string_view, 10> kOrbKeys = {
    "Orb0D", "Orb1D", "Orb2D", "Orb3D", "Orb4D", "Orb5D", "Orb6D", "Orb7D", "Orb8D", "Orb9D"};
constexpr std::array<std::string_view, 10> kAspectColourKeys = {
    "Asp0Color", "Asp1Color", "Asp2Color", "Asp3Color", "Asp4Color",
    "Asp5Color", "Asp6Color", "Asp7Color", "Asp8Color", "Asp9Color"};

// Colour swatch elements of the body colours in the order their keys are handled: Sun to
// Chiron, then the Part of Fortune, the Ascendant and the Midheaven.
constexpr std::array<int, 15> kColourOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 12, 13};

// The rows in the confirmation's order. The load step of each row is set here too.
std::vector<SettingBinding> BuildStoreOrder() {
    std::vector<SettingBinding> rows;
    // The lambdas capture step by reference, so each add takes the store step from the latest
    // assignment below. The loadStep argument is separate: the notice rows, for example, are
    // stored in step 4 but loaded in step 5.
    int step = 0;
    const auto add = [&](std::string_view key, std::string_view control, int index, V kind,
                         int loadStep, std::uint32_t flags = kBindNone) {
        rows.push_back({key, control, index, kind, loadStep, step, flags});
    };
    // A control array whose element i shows keys[i].
    const auto family = [&](const auto& keys, std::string_view control, V kind, int loadStep) {
        // Element i of the control array gets keys[i], so the number of rows follows the size of
        // the key array.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            add(keys[i], control, static_cast<int>(i), kind, loadStep);
        }
    };

    // Location, transit wheel, colours and display.
    step = 1;
    add("Place", "txtPlace", -1, V::Text, 1);
    add("LatD", "popLatD", -1, V::Row, 1);
    add("LatM", "popLatM", -1, V::Row, 1);
    add("LongD", "popLongD", -1, V::Row, 1);
    add("LongM", "popLongM", -1, V::Row, 1);
    add("NS", "popNS", -1, V::Row, 1);
    add("EW", "popEW", -1, V::Row, 1);
    // Wheel keys 0 to 11 go to optPlanets elements 0 to 11, and key 12 goes to element 14, so
    // optPlanets elements 12 and 13 get no row here.
    for (int i = 0; i < 13; ++i) {
        add(app::kWheelKeys[static_cast<std::size_t>(i)], "optPlanets", i == 12 ? 14 : i,
            V::CheckBox, 1);
    }
    add("Zodiac", "popZod", -1, V::Row, 1, kWrittenAtOnce);
    add("Ephemeris", "popEph", -1, V::Row, 1);
    add("House", "popHouse", -1, V::Row, 1);
    add("SignColorType", "popSignColor", -1, V::Row, 1);
    add("SignColor", "rcSignColor", -1, V::Colour, 1);
    add("PlanetColorType", "popPlanetColor", -1, V::Row, 1);
    add("PlanetColor", "rcPlanetColor", -1, V::Colour, 1);
    add("NumberColor", "rcNumberColor", -1, V::Colour, 1);
    // The swatch index is the colour element itself, taken in kColourOrder: the thirteenth colour
    // row written is element 14, then elements 12 and 13.
    for (int element : kColourOrder) {
        add(app::kBodyColorKeys[static_cast<std::size_t>(element)], "rcPlanetCustumColor", element,
            V::Colour, 1);
    }
    add("RetroType", "popRetro", -1, V::Row, 1);
    add("RetroColor", "rcRetroColor", -1, V::Colour, 1);
    add("VOCColor", "rcVocColor", -1, V::Colour, 1);
    add("PlanetSize", "sldPlanetsize", -1, V::Slider, 1);
    add("PlanetNumberType", "popPlanetNumber", -1, V::Row, 1);
    add("CuspNumberType", "popCuspNumber", -1, V::Row, 1);
    add("SHowVOC", "cbVOCShowColor", -1, V::CheckBox, 1);
    add("VOCIcon", "cbVOCIcon", -1, V::CheckBox, 1);
    add("PFDay", "cbPF", -1, V::Row, 1);

    // Aspects, orbs, aspect lists, scan, last update check.
    step = 2;
    family(kShowAspectKeys, "optAspects", V::CheckBox, 2);
    family(kOrbKeys, "popOrbD", V::Row, 2);
    family(kAspectColourKeys, "rcAspColor", V::Colour, 2);
    add("CustDeg", "txtCust", -1, V::Text, 2);
    add("TrOrb", "popOrbTr", -1, V::Row, 2);
    add("LastUpdated", "lblUpdates", -1, V::Text, 2, kWrittenAtOnce);
    family(app::kAspectListKeys, "optNPlanets", V::CheckBox, 2);
    family(app::kScanKeys, "optSPlanets", V::CheckBox, 2);

    // The natal chart from the engine, then the birth data.
    step = 3;
    // Bodies run 1 to 12, then 15, 13, 14, and the key is kNatalPositionKeys[body - 1], so body 15
    // uses key index 14. These rows name no control and have load step 0, and LoadKeys lists none
    // of their keys, so the opening never loads them.
    for (int body : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 13, 14}) {
        add(app::kNatalPositionKeys[static_cast<std::size_t>(body - 1)], "", body, V::NatalPosition, 0,
            kWriteOnly);
    }
    for (int house = 1; house <= 12; ++house) {
        add(app::kHouseKeys[static_cast<std::size_t>(house - 1)], "", house, V::NatalCusp, 0,
            kWriteOnly);
    }
    // The k-th natal chart setting key gets index k, which is its position among
    // kNatalChartSettingStoreKeys.
    for (std::size_t k = 0; k < app::kNatalChartSettingStoreKeys.size(); ++k) {
        add(app::kNatalChartSettingStoreKeys[k], "", static_cast<int>(k), V::NatalChartSetting, 0, kWriteOnly);
    }
    add("NDay", "popNDay", -1, V::DayRow, 3);
    add("NMonth", "popNMonth", -1, V::DayRow, 3);
    add("NYear", "popNYear", -1, V::YearRow, 3);
    add("NPlace", "txtNPlace", -1, V::Text, 3);
    add("NLatD", "popNLatD", -1, V::Row, 3);
    add("NLatM", "popNLatM", -1, V::Row, 3);
    add("NLongD", "popNLongD", -1, V::Row, 3);
    add("NLongM", "popNLongM", -1, V::Row, 3);
    add("NNS", "popNS1", -1, V::Row, 3, kHemisphereOfBirth);
    add("NEW", "popEW1", -1, V::Row, 3, kHemisphereOfBirth);
    add("NTimeH", "popNTimeH", -1, V::Row, 3);
    add("NTimeM", "popNTimeM", -1, V::Row, 3);
    add("NTZone", "popNTZone", -1, V::TimeZoneRow, 3);
    add("DST", "cbNDST", -1, V::CheckBox, 3);

    // Transit notices.
    step = 4;
    // Notice rows are written in store step 4 but loaded in step 5.
    add("DoNotifications", "optNoNotify", -1, V::InvertedCheckBox, 5, kReadBack);
    add("INotify", "optINotify", -1, V::CheckBox, 5, kReadBack);
    family(app::kTnnKeys, "optTNNNotify", V::CheckBox, 5);
    family(app::kTtnKeys, "optTTNNotify", V::CheckBox, 5);
    family(app::kTttKeys, "optTTTNotify", V::CheckBox, 5);
    family(app::kNotifyAspectKeys, "optANotify", V::CheckBox, 5);

    // Birth time of day and the degree marks.
    step = 5;
    // AMPM and DegreeType are written in store step 5 but loaded with the birth data in step 3.
    add("AMPM", "rDAP", -1, V::RadioPair, 3);
    add("DegreeType", "cbDegreeType", -1, V::CheckBox, 3);

    // The natal ring.
    step = 7;
    // The natal body colours use the same swatch array shifted by 15: element 0 goes to index 15
    // and element 14 to index 29.
    for (int element : kColourOrder) {
        add(app::kNatalBodyColorKeys[static_cast<std::size_t>(element)], "rcPlanetCustumColor",
            element + 15, V::Colour, 6);
    }
    step = 9;
    add("NPlanetColorType", "popNPlanetColor", -1, V::Row, 6);
    add("NPlanetColor", "rcNPlanetColor", -1, V::Colour, 6);
    add("NNumberColor", "rcNNumberColor", -1, V::Colour, 6);
    family(app::kOuterWheelKeys, "optOWPlanets", V::CheckBox, 6);
    step = 12;
    add("NatalInner", "cbNatalInner", -1, V::CheckBox, 6, kReadBack);
    add("ShowOuter", "cbShowOuter", -1, V::CheckBox, 6, kReadBack);
    return rows;
}

const std::vector<SettingBinding>& Rows() {
    // The vector is built on the first call; a function-local static is initialised once even when
    // callers race. It is never changed afterwards, so the pointers and spans handed out by
    // FindBinding, LoadRows and StoreOrder stay valid for the program's life.
    static const std::vector<SettingBinding> rows = BuildStoreOrder();
    return rows;
}

// The keys in the opening's order.
std::vector<std::string_view> LoadKeys() {
    // This order differs from the store order. The body colours come straight after the wheel
    // keys, before Zodiac, where the confirmation writes them after NumberColor. PlanetSize
    // follows VOCIcon, and the TTT keys come before the TTN keys.
    std::vector<std::string_view> keys = {"Place", "LatD", "LatM", "LongD", "LongM", "NS", "EW"};
    keys.insert(keys.end(), app::kWheelKeys.begin(), app::kWheelKeys.end());
    for (int element : kColourOrder) {
        keys.push_back(app::kBodyColorKeys[static_cast<std::size_t>(element)]);
    }
    for (std::string_view key :
         {"Zodiac", "Ephemeris", "House", "SignColorType", "SignColor", "PlanetColorType",
          "PlanetColor", "NumberColor", "RetroType", "RetroColor", "VOCColor",
          "PlanetNumberType", "CuspNumberType", "SHowVOC", "VOCIcon", "PlanetSize", "PFDay"}) {
        keys.push_back(key);
    }
    keys.insert(keys.end(), kShowAspectKeys.begin(), kShowAspectKeys.end());
    keys.insert(keys.end(), kOrbKeys.begin(), kOrbKeys.end());
    keys.insert(keys.end(), kAspectColourKeys.begin(), kAspectColourKeys.end());
    for (std::string_view key : {"CustDeg", "TrOrb", "LastUpdated"}) keys.push_back(key);
    keys.insert(keys.end(), app::kAspectListKeys.begin(), app::kAspectListKeys.end());
    keys.insert(keys.end(), app::kScanKeys.begin(), app::kScanKeys.end());
    // The year is read first; its row is selected after the day's and the month's.
    for (std::string_view key : {"NYear", "NDay", "NMonth", "NPlace", "NLatD", "NLatM", "NLongD",
                                 "NLongM", "NNS", "NEW", "NTimeH", "NTimeM", "AMPM", "NTZone",
                                 "DST", "DegreeType"}) {
        keys.push_back(key);
    }
    keys.insert(keys.end(), app::kTnnKeys.begin(), app::kTnnKeys.end());
    keys.insert(keys.end(), app::kTttKeys.begin(), app::kTttKeys.end());
    keys.insert(keys.end(), app::kTtnKeys.begin(), app::kTtnKeys.end());
    keys.insert(keys.end(), app::kNotifyAspectKeys.begin(), app::kNotifyAspectKeys.end());
    for (std::string_view key : {"DoNotifications", "INotify", "NatalInner", "ShowOuter"}) {
        keys.push_back(key);
    }
    for (int element : kColourOrder) {
        keys.push_back(app::kNatalBodyColorKeys[static_cast<std::size_t>(element)]);
    }
    for (std::string_view key : {"NPlanetColorType", "NPlanetColor", "NNumberColor"}) {
        keys.push_back(key);
    }
    keys.insert(keys.end(), app::kOuterWheelKeys.begin(), app::kOuterWheelKeys.end());
    return keys;
}

const std::vector<const SettingBinding*>& LoadRows() {
    static const std::vector<const SettingBinding*> rows = [] {
        std::vector<const SettingBinding*> ordered;
        // Each key is resolved by FindBinding's linear search; a key that no row carries would put
        // a null pointer into the list.
        for (std::string_view key : LoadKeys()) ordered.push_back(FindBinding(key));
        return ordered;
    }();
    return rows;
}

// A whole number held by a stored value of a numeric type; nullopt for another type or a real
// with a fraction.
std::optional<std::int64_t> WholeNumber(const SettingValue& stored) {
    switch (stored.kind()) {
        case SettingValue::Kind::Int: return stored.toInt();
        case SettingValue::Kind::Double: {
            const double v = stored.toDouble();
            // Rejects NaN, infinities, values with a fraction and magnitudes above 1e15, which
            // keeps the cast well inside the int64 range. For example, 7.0 gives 7, 7.5 gives
            // nullopt and 2e15 gives nullopt.
            if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) > 1e15) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(v);
        }
        default: return std::nullopt;
    }
}

std::optional<int> WithinRows(std::int64_t row, int rowCount) {
    // Accepts 0 <= row < rowCount. A rowCount of 0 or less rejects every row.
    if (row < 0 || row >= rowCount) return std::nullopt;
    return static_cast<int>(row);
}

}  // namespace

std::span<const SettingBinding> StoreOrder() { return Rows(); }

std::span<const SettingBinding* const> LoadOrder() { return LoadRows(); }

const SettingBinding* FindBinding(std::string_view key) {
    // Searches in store order; the first row with the key wins, and the result is null when no row
    // has it.
    for (const SettingBinding& row : Rows()) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

std::optional<int> RowFromStored(ValueKind kind, const SettingValue& stored, int rowCount) {
    if (kind == V::TimeZoneRow) {
        const SettingValue::Kind type = stored.kind();
        if (type != SettingValue::Kind::Int && type != SettingValue::Kind::Double) {
            return std::nullopt;
        }
        const std::optional<int> row = TimeZoneRowOf(stored.toDouble());
        if (!row) return std::nullopt;
        return WithinRows(*row, rowCount);
    }
    const std::optional<std::int64_t> value = WholeNumber(stored);
    if (!value) return std::nullopt;
    // Every other kind needs a whole number. Row 3 is row 3 when rowCount exceeds 3. DayRow holds
    // the day itself, so 1 gives row 0, while 0 gives -1 and so nullopt.
    switch (kind) {
        case V::Row: return WithinRows(*value, rowCount);
        case V::DayRow: return WithinRows(*value - 1, rowCount);
        case V::YearRow: {
            const std::optional<int> row = YearRowOf(*value);
            if (!row) return std::nullopt;
            return WithinRows(*row, rowCount);
        }
        // RadioPair maps 0 to row 0 and any other whole number, negatives included, to row 1, and
        // does not check rowCount.
        case V::RadioPair: return *value == 0 ? 0 : 1;
        // CheckBox, Colour, Text, Slider and the natal kinds have no pop-up row.
        default: return std::nullopt;
    }
}

std::optional<bool> CheckedFromStored(ValueKind kind, const SettingValue& stored) {
    std::optional<bool> on;
    // Accepts a Bool, or a whole number equal to 0 or 1 (a Double 1.0 counts). A 2 or a text value
    // gives nullopt.
    if (stored.kind() == SettingValue::Kind::Bool) {
        on = stored.toBool();
    } else if (const std::optional<std::int64_t> value = WholeNumber(stored);
               value && (*value == 0 || *value == 1)) {
        on = *value == 1;
    }
    if (!on) return std::nullopt;
    // An inverted box shows the opposite of the stored value: with DoNotifications stored true,
    // optNoNotify is unticked.
    if (kind == V::InvertedCheckBox) return !*on;
    if (kind == V::CheckBox) return on;
    return std::nullopt;
}

std::optional<engine::Color> ColourFromStored(const SettingValue& stored) {
    // Only a text value can hold a colour.
    if (stored.kind() != SettingValue::Kind::Text) return std::nullopt;
    const engine::Color colour = stored.toColor();
    if (colour != 0) return colour;
    // toColor gives 0 for opaque black and for a text it cannot read: tell them apart.
    const std::string text = stored.toText();
    // A zero from toColor is accepted only when the text is '&', then 'c' or 'h' in either case,
    // then eight zeros. "&H00000000" gives 0, while "&H0" or "black" gives nullopt.
    if (text.size() != 10 || text[0] != '&') return std::nullopt;
    const char form = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
    if (form != 'c' && form != 'h') return std::nullopt;
    for (std::size_t i = 2; i < text.size(); ++i) {
        if (text[i] != '0') return std::nullopt;
    }
    return colour;
}

std::optional<SettingValue> StoredFromRow(ValueKind kind, int row) {
    // A negative row, such as -1, gives nothing to store.
    if (row < 0) return std::nullopt;
    switch (kind) {
        case V::Row: return SettingValue(row);
        // The inverse of RowFromStored: row 0 stores day 1.
        case V::DayRow: return SettingValue(row + 1);
        case V::YearRow: return SettingValue(YearOfRow(row));
        case V::TimeZoneRow: return SettingValue(TimeZoneOfRow(row));
        // RadioPair collapses the row to 0 or 1, matching how RowFromStored reads it back.
        case V::RadioPair: return SettingValue(row == 0 ? 0 : 1);
        // CheckBox, Colour, Text, Slider and the natal kinds are not stored from a row.
        default: return std::nullopt;
    }
}

}  // namespace kelvaronde::prefs
