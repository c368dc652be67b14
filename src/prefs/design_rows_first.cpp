// The preferences window's design, first table: the frame ("OK" and the tab panel), the
// General page's location and calculation groups, the natal-positions list, the Planets &&
// Aspects page, the Inner Wheel page and the Transits page's "Transits from" group, in
// creation order (steps 0 to 4 and step 5 up to Label51).

#include "prefs/design_rows.h"

// The rows name only the fields that differ from a control's defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <array>

namespace kelvaronde::prefs {

namespace {

using K = ControlKind;

// Text colour of this table's help and instruction labels: Label31, Label46 and Label47. The
// second table declares its own kHelpBlue in its own unnamed namespace, so the two constants are
// independent. Keeping every page's help text in one colour means changing both files.
constexpr std::uint32_t kHelpBlue = 0x004080;

// Thirteen newline-separated rows, the whole numbers 0 to 12, shared by every OrbMenu row. Each of
// those menus selects row 0, so a new window shows an orb of "0". The second table has an
// identical kOrbRows for the Transits page's orb menu; the two are separate constants and nothing
// keeps them alike.
constexpr std::string_view kOrbRows = "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";
// Three newline-separated rows shared by popPlanetNumber and popCuspNumber on the Inner Wheel
// page. Both menus select row 0, which is "None", so reordering these rows changes the starting
// choice of both menus at once.
constexpr std::string_view kNumberRows = "None\nDegrees only\nDegrees + Minutes";

constexpr std::string_view kNatalListTip =
    "Enter your date, town and time of birth and press Get then check that your location details "
    "are retrieved.\r\n\r\nYou do NOT need to enter Latitude, Longitude, Time Zone or Daylight "
    "time details unless Kelvaronde gives you a warning that it can\u2019t find them.\r\n\r\nIf "
    "your details are correct press the \u201cGet your data\u201d button. \r\n";

// A check box of the "Show" body list (page 3).
constexpr ControlRow ShowBox(int index, std::string_view parent, int top, int height,
                              std::string_view caption, int tab, int step) {
    // Builds one row of the optPlanets control array on page 3; every row sits at left 54 and is
    // 100 wide. Index is the body number and tab is the keyboard position, and the two differ:
    // Chiron is index 11 but tab 2. The parent is passed because Sun, Moon, Chiron and Fortuna sit
    // in GroupBox6, while Mercury to North Node are children of TabPanel1. Height is passed
    // because Sun alone is 18 high. Step is passed because Sun and Moon are created in step 0 and
    // the rest in step 1.
    return {.name = "optPlanets", .index = index, .kind = K::CheckBox, .page = 3, .parent = parent,
            .left = 54, .top = top, .width = 100, .height = height, .text = caption, .tab = tab,
            .step = step};
}

// A check box of the "Transits from" group (page 6).
constexpr ControlRow TransitBox(int index, int top, std::string_view caption, int tab) {
    // Builds one optNPlanets row inside GroupBox7 on page 6. Step is fixed at 3 because the whole
    // group is created in that step. Index is the body number and tab the keyboard position. Here
    // the tabs rise in creation order, so Chiron (index 11, top 327) is reached third, right after
    // Moon, although it is drawn at the bottom of the column.
    return {.name = "optNPlanets", .index = index, .kind = K::CheckBox, .page = 6,
            .parent = "GroupBox7", .left = 54, .top = top, .width = 100, .height = 20,
            .text = caption, .tab = tab, .step = 3};
}

// A swatch of the custom colour row of the Inner Wheel page.
constexpr ControlRow BodySwatch(int index, int left, int width, int tab, int step) {
    // Builds one black rcPlanetCustumColor swatch, 19 high, on the row at top 167 inside
    // GroupBox5; it reacts to key-down and mouse-down. This table uses indices 0 to 14, and the
    // second table's NatalSwatch carries the same control array on with indices 15 to 29 on page
    // 5. Each index from 0 to 29 appears exactly once across the two tables. The lefts step by
    // about 38 (33, 70, 108, 146...). Width is passed because indices 12 and 13 are 29 wide
    // instead of 33.
    return {.name = "rcPlanetCustumColor", .index = index, .kind = K::Swatch, .page = 4,
            .parent = "GroupBox5", .left = left, .top = 167, .width = width, .height = 19,
            .color = 0x000000, .tab = tab, .events = kKeyDown | kMouseDown, .step = step};
}

// A glyph label over a swatch of the custom colour row.
constexpr ControlRow BodyGlyph(std::string_view name, std::string_view glyph, int left, int top = 151,
                                int width = 10, int height = 11) {
    // Builds a transparent glyph-font label over one BodySwatch. Each glyph's left is about 11 to
    // the right of its swatch's left: swatch 0 at 33 carries Label19 at 44, and swatch 1 at 70
    // carries Label20 at 81. The defaults give a 10 by 11 box at top 151, which is 16 above the
    // swatch row at 167. Only Label45 passes its own top, 153. Step is fixed at 2, so Label100 and
    // Label101, which are wider and created in step 3, are written out as full rows instead.
    return {.name = name, .kind = K::Label, .page = 4, .parent = "GroupBox5", .left = left,
            .top = top, .width = width, .height = height, .text = glyph, .fontName = kGlyphFontName,
            .flags = kTransparent, .step = 2};
}

// The aspect check box of row k of "Aspects and Orbs".
constexpr ControlRow AspectBox(int k, std::string_view glyph, int top, int width, int height,
                                int tab, int step) {
    // Builds the optAspects check box of aspect row k in GroupBox8 at left 191. Its caption is a
    // glyph in kGlyphFontName at 20 points, so width and height are passed for each glyph; rows 8
    // and 9 are 26 high, the rest 20. Rows are created out of index order: 0, 1, 8, 7, 6, 5 in
    // step 3, then 4, 3, 2, 9 in step 4. Each row's tab gives its keyboard position independently
    // of that order.
    return {.name = "optAspects", .index = k, .kind = K::CheckBox, .page = 3,
            .parent = "GroupBox8", .left = 191, .top = top, .width = width, .height = height,
            .text = glyph, .fontName = kGlyphFontName, .fontSize = 20, .tab = tab, .step = step};
}

// The orb pop-up of row k.
constexpr ControlRow OrbMenu(int k, int top, int tab) {
    // Builds the orb menu of aspect row k. It is 45 wide at left 234, offers kOrbRows with row 0
    // selected, and is always created in step 4. Its top is within a few units of its AspectBox's
    // top (row 0: box 82, menu 78), so the pair lines up as one row. Tabs 10 to 18 follow k for
    // rows 0 to 8, and row 9 takes tab 29.
    return {.name = "popOrbD", .index = k, .kind = K::PopupMenu, .page = 3, .parent = "GroupBox8",
            .left = 234, .top = top, .width = 45, .height = 20, .rows = kOrbRows,
            .selectedRow = 0, .tab = tab, .step = 4};
}

// The degree mark of row k.
constexpr ControlRow DegreeMark(std::string_view name, int top, int tab) {
    // Builds the 7 by 7 transparent glyph label that follows row k's orb menu. The menu spans left
    // 234 to 279, and the mark starts at 280. It is set at 22 points in the glyph font. The
    // callers give names running downward, from Label41 at top 307 to Label33 at top 78, with tabs
    // rising from 19 to 27; the custom row's Label52 takes tab 30.
    return {.name = name, .kind = K::Label, .page = 3, .parent = "GroupBox8", .left = 280,
            .top = top, .width = 7, .height = 7, .text = ";", .fontName = kGlyphFontName,
            .fontSize = 22, .flags = kTransparent, .tab = tab, .step = 4};
}

// The colour swatch of row k; rows 0 and 9 belong to the group, the others to the page.
constexpr ControlRow AspectSwatch(int k, std::string_view parent, int top, int tab, int step) {
    // Builds the black swatch of aspect row k at left 291, 33 by 19. It reacts to mouse-down only,
    // while the Inner Wheel swatches also take key-down. The parent is passed because rows 0 and 9
    // are children of GroupBox8, while rows 2 to 8 here, and row 1 in the second table, are
    // children of TabPanel1. The left stays 291 either way, because coordinates are window content
    // coordinates and not relative to the parent.
    return {.name = "rcAspColor", .index = k, .kind = K::Swatch, .page = 3, .parent = parent,
            .left = 291, .top = top, .width = 33, .height = 19, .color = 0x000000, .tab = tab,
            .events = kMouseDown, .step = step};
}

// std::to_array deduces the count from the list, so rows can be added or removed without changing
// a size; the second table's Step calls state each count instead. Row order is creation order, and
// it goes on in SecondDesignRows. Designated initializers must name fields in ControlRow's
// declaration order. Any field not named keeps its default, which is why rows such as Label1 leave
// out .kind. Page numbers follow TabPanel1's captions: 1 General, 2 Natal, 3 Planets && Aspects, 4
// Inner Wheel, 6 Transits.
constexpr auto kRows = std::to_array<ControlRow>({
    // Step 0: the frame.
    {.name = "btnOK", .kind = K::PushButton, .left = 469, .top = 388, .width = 80, .height = 20,
     .text = "OK", .flags = kDefault, .tab = 1, .events = kAction, .step = 0},
    {.name = "TabPanel1", .kind = K::TabPanel, .left = 21, .top = 17, .width = 575, .height = 366,
     .text = "General\r\nNatal\r\nPlanets && Aspects\r\nInner Wheel\r\nOuter Wheel\r\nTransits",
     .selectedRow = 0, .tab = 0, .step = 0},

    // General page: "Your Location".
    {.name = "GroupBox1", .kind = K::GroupBox, .page = 1, .parent = "TabPanel1", .left = 40,
     .top = 54, .width = 247, .height = 138, .text = "Your Location        ", .fontSize = 10,
     .tab = 0, .step = 0},
    {.name = "Label1", .page = 1, .parent = "GroupBox1", .left = 51, .top = 123, .width = 54,
     .height = 20, .text = "Latitude", .tab = 13, .step = 0},
    {.name = "Label2", .page = 1, .parent = "GroupBox1", .left = 51, .top = 155, .width = 100,
     .height = 20, .text = "Longitude", .tab = 14, .step = 0},
    {.name = "popLatD", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox1", .left = 119,
     .top = 123, .width = 54, .height = 20, .tab = 15, .events = kOpen, .step = 0},
    {.name = "popLatM", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox1", .left = 176,
     .top = 122, .width = 47, .height = 20, .tab = 16, .events = kOpen, .step = 0},
    {.name = "popLongD", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox1", .left = 119,
     .top = 154, .width = 52, .height = 20, .tab = 17, .events = kOpen, .step = 0},
    {.name = "popLongM", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox1", .left = 176,
     .top = 154, .width = 47, .height = 20, .tab = 18, .events = kOpen, .step = 0},
    {.name = "BevelButton1", .kind = K::BevelButton, .page = 1, .parent = "GroupBox1", .left = 117,
     .top = 93, .width = 49, .height = 22, .text = "Get", .flags = kNoFocus, .tab = 20,
     .events = kAction, .step = 0},
    {.name = "DataProgress", .kind = K::ProgressWheel, .page = 1, .parent = "GroupBox1",
     .left = 264, .top = 98, .width = 16, .height = 16, .flags = kHidden, .tab = 21, .step = 0},
    {.name = "lblProg", .page = 1, .parent = "GroupBox1", .left = 167, .top = 95, .width = 100,
     .height = 20, .text = "Getting coordinates...", .fontSize = 9, .flags = kHidden, .tab = 22,
     .step = 0},
    {.name = "Label17", .page = 1, .parent = "GroupBox1", .left = 44, .top = 71, .width = 67,
     .height = 20, .text = "CIty/Town:", .tab = 23, .step = 0},
    {.name = "popNS", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox1", .left = 226,
     .top = 122, .width = 49, .height = 20, .rows = "N\nS", .selectedRow = 0, .tab = 24, .step = 0},
    {.name = "popEW", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox1", .left = 226,
     .top = 154, .width = 49, .height = 20, .rows = "E\nW", .selectedRow = 0, .tab = 25, .step = 0},
    {.name = "txtPlace", .kind = K::TextField, .page = 1, .parent = "GroupBox1", .left = 117,
     .top = 70, .width = 164, .height = 22, .tab = 19, .step = 0},

    // Natal page: "Your natal positions".
    {.name = "GroupBox3", .kind = K::GroupBox, .page = 2, .parent = "TabPanel1", .left = 303,
     .top = 54, .width = 230, .height = 269, .text = "Your natal positions        ",
     .fontSize = 10, .tab = 2, .step = 0},
    {.name = "lstNatalPos", .kind = K::ListBox, .page = 2, .parent = "GroupBox3", .left = 310,
     .top = 76, .width = 217, .height = 243, .text = " \t \t \t \t \t \t ", .fontName = kGlyphFontName,
     .fontSize = 12, .tooltip = kNatalListTip, .tab = 0, .step = 0},

    // General page: "Calculations".
    {.name = "GroupBox4", .kind = K::GroupBox, .page = 1, .parent = "TabPanel1", .left = 40,
     .top = 201, .width = 244, .height = 161, .text = "Calculations        ", .fontSize = 10,
     .tab = 1, .step = 0},
    {.name = "popHouse", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox4", .left = 141,
     .top = 224, .width = 127, .height = 20,
     .rows = "Koch\nPlacidus\nRegiomontanus\nCampanus\nEqual\nWhole\nNone", .selectedRow = 1,
     .tab = 0, .step = 0},
    {.name = "popZod", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox4", .left = 140,
     .top = 256, .width = 127, .height = 20, .rows = "Tropical\nSidereal", .selectedRow = 0,
     .tab = 1, .events = kChange, .step = 0},
    {.name = "Label3", .page = 1, .parent = "GroupBox4", .left = 48, .top = 225, .width = 88,
     .height = 20, .text = "House System", .tab = 2, .step = 0},
    {.name = "Label4", .page = 1, .parent = "GroupBox4", .left = 48, .top = 257, .width = 55,
     .height = 20, .text = "Zodiac", .tab = 3, .step = 0},
    {.name = "popEph", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox4", .left = 140,
     .top = 287, .width = 127, .height = 20, .rows = "Geocentric\nHeliocentric",
     .selectedRow = 0, .tab = 4, .step = 0},
    {.name = "Ephemeris", .page = 1, .parent = "GroupBox4", .left = 48, .top = 289, .width = 67,
     .height = 20, .text = "Ephemeris", .tab = 5, .step = 0},
    {.name = "Label32", .page = 1, .parent = "GroupBox4", .left = 48, .top = 319, .width = 55,
     .height = 20, .text = "Fortuna", .tab = 6, .step = 0},
    {.name = "cbPF", .kind = K::PopupMenu, .page = 1, .parent = "GroupBox4", .left = 140,
     .top = 319, .width = 128, .height = 20, .rows = "Day/Night\nDay only", .selectedRow = 0,
     .tab = 7, .step = 0},

    // Planets && Aspects page: "Show".
    {.name = "GroupBox6", .kind = K::GroupBox, .page = 3, .parent = "TabPanel1", .left = 41,
     .top = 55, .width = 133, .height = 306, .text = "Show        ", .fontSize = 10, .tab = 0,
     .step = 0},
    ShowBox(0, "GroupBox6", 71, 18, "Sun", 0, 0),
    ShowBox(1, "GroupBox6", 92, 20, "Moon", 1, 0),

    // Step 1.
    ShowBox(11, "GroupBox6", 314, 20, "Chiron", 2, 1),
    ShowBox(14, "GroupBox6", 334, 20, "Fortuna", 3, 1),
    ShowBox(2, "TabPanel1", 115, 20, "Mercury", 1, 1),
    ShowBox(3, "TabPanel1", 138, 20, "Venus", 2, 1),
    ShowBox(4, "TabPanel1", 160, 20, "Mars", 3, 1),
    ShowBox(5, "TabPanel1", 182, 20, "Jupiter", 4, 1),
    ShowBox(6, "TabPanel1", 204, 20, "Saturn", 5, 1),
    ShowBox(7, "TabPanel1", 226, 20, "Uranus", 6, 1),
    ShowBox(8, "TabPanel1", 248, 20, "Neptune", 7, 1),
    ShowBox(9, "TabPanel1", 270, 20, "Pluto", 8, 1),
    ShowBox(10, "TabPanel1", 292, 20, "North Node", 9, 1),

    // Inner Wheel page: "Colours and Symbols". The keyboard order within the group follows the
    // tab numbers; the labels take no input.
    {.name = "GroupBox5", .kind = K::GroupBox, .page = 4, .parent = "TabPanel1", .left = 21,
     .top = 55, .width = 575, .height = 328, .text = "Colours and Symbols        ",
     .fontSize = 10, .tab = 0, .step = 1},
    {.name = "popSignColor", .kind = K::PopupMenu, .page = 4, .parent = "GroupBox5", .left = 118,
     .top = 76, .width = 95, .height = 20, .rows = "Elements\nQualities\nSingle\nBlack",
     .selectedRow = 0, .tab = 0, .step = 1},
    {.name = "popPlanetColor", .kind = K::PopupMenu, .page = 4, .parent = "GroupBox5",
     .left = 118, .top = 108, .width = 95, .height = 20, .rows = "Single\nCustom",
     .selectedRow = 0, .tab = 1, .step = 1},
    {.name = "Label11", .page = 4, .parent = "GroupBox5", .left = 29, .top = 76, .width = 74,
     .height = 20, .text = "Sign colour", .step = 1},
    {.name = "Label12", .page = 4, .parent = "GroupBox5", .left = 29, .top = 108, .width = 83,
     .height = 20, .text = "Planet colour", .step = 1},
    {.name = "cbVOCIcon", .kind = K::CheckBox, .page = 4, .parent = "GroupBox5", .left = 334,
     .top = 284, .width = 125, .height = 20, .text = "VOC Moon icon", .tab = 2, .step = 1},
    {.name = "cbVOCShowColor", .kind = K::CheckBox, .page = 4, .parent = "GroupBox5", .left = 334,
     .top = 339, .width = 136, .height = 20, .text = "VOC Moon colour", .tab = 3, .step = 1},
    {.name = "rcSignColor", .kind = K::Swatch, .page = 4, .parent = "GroupBox5", .left = 224,
     .top = 76, .width = 33, .height = 19, .color = 0x000000, .tab = 4, .events = kMouseDown,
     .step = 1},
    {.name = "rcVocColor", .kind = K::Swatch, .page = 4, .parent = "GroupBox5", .left = 475,
     .top = 338, .width = 33, .height = 19, .color = 0xFFFF66, .tab = 6,
     .events = kKeyDown | kMouseDown, .step = 1},
    {.name = "rcPlanetColor", .kind = K::Swatch, .page = 4, .parent = "GroupBox5", .left = 224,
     .top = 109, .width = 33, .height = 19, .color = 0x000000, .tab = 5,
     .events = kKeyDown | kMouseDown, .step = 1},
    BodySwatch(0, 33, 33, 7, 1),
    BodySwatch(1, 70, 33, 8, 1),
    BodySwatch(2, 108, 33, 9, 1),
    BodySwatch(3, 146, 33, 10, 1),
    BodySwatch(4, 185, 33, 11, 1),
    BodySwatch(5, 223, 33, 12, 1),
    BodySwatch(6, 261, 33, 13, 1),
    BodySwatch(7, 299, 33, 14, 1),
    BodySwatch(8, 337, 33, 15, 1),

    // Step 2.
    BodyGlyph("Label19", "Q", 44),
    BodyGlyph("Label20", "W", 81),
    BodyGlyph("Label21", "E", 119),
    BodyGlyph("Label23", "T", 196),
    BodyGlyph("Label24", "Y", 234),
    BodyGlyph("Label25", "U", 272),
    BodyGlyph("Label26", "I", 310),
    BodyGlyph("Label27", "O", 348),
    BodyGlyph("Label28", "P", 386),
    {.name = "Label31", .page = 4, .parent = "GroupBox5", .left = 51, .top = 131, .width = 229,
     .height = 20, .text = "Select Custom and then select colours:", .fontSize = 12,
     .flags = kItalic | kTransparent, .color = kHelpBlue, .step = 2},
    {.name = "Label13", .page = 4, .parent = "GroupBox5", .left = 30, .top = 243, .width = 104,
     .height = 20, .text = "Planet positions", .step = 2},
    // The colour of numbers has the group's last tab number, so the keyboard reaches it last.
    {.name = "rcNumberColor", .kind = K::Swatch, .page = 4, .parent = "GroupBox5", .left = 225,
     .top = 309, .width = 33, .height = 19, .color = 0x000080, .tab = 28,
     .events = kKeyDown | kMouseDown, .step = 2},
    {.name = "Label18", .page = 4, .parent = "GroupBox5", .left = 288, .top = 76, .width = 103,
     .height = 20, .text = "Retrograde style", .step = 2},
    {.name = "popRetro", .kind = K::PopupMenu, .page = 4, .parent = "GroupBox5", .left = 414,
     .top = 76, .width = 87, .height = 20, .rows = "Symbol\nColour\nBoth", .selectedRow = 0,
     .tab = 16, .step = 2},
    {.name = "rcRetroColor", .kind = K::Swatch, .page = 4, .parent = "GroupBox5", .left = 468,
     .top = 108, .width = 33, .height = 19, .color = 0xFF0000, .tab = 17,
     .events = kKeyDown | kMouseDown, .step = 2},
    {.name = "Label42", .page = 4, .parent = "GroupBox5", .left = 288, .top = 109, .width = 114,
     .height = 20, .text = "Retrograde colour", .step = 2},
    BodySwatch(10, 413, 33, 19, 2),
    BodySwatch(11, 451, 33, 20, 2),
    {.name = "Label48", .page = 4, .parent = "GroupBox5", .left = 140, .top = 213, .width = 15,
     .height = 26, .text = "r", .fontName = kArrowFontName, .fontSize = 18, .flags = kTransparent,
     .step = 2},
    BodySwatch(14, 489, 33, 21, 2),
    BodySwatch(9, 375, 33, 22, 2),
    BodyGlyph("Label44", "M", 462),
    BodyGlyph("Label45", "<", 499, 153),
    BodyGlyph("Label43", "{", 424),
    BodyGlyph("Label22", "R", 157),
    {.name = "Label29", .page = 4, .parent = "GroupBox5", .left = 30, .top = 202, .width = 28,
     .height = 20, .text = "Size", .step = 2},
    {.name = "Label46", .page = 4, .parent = "GroupBox5", .left = 269, .top = 198, .width = 234,
     .height = 31, .text = "Glyph size is also affected by the size of the clock window",
     .fontSize = 10, .flags = kMultiline, .color = kHelpBlue, .step = 2},
    {.name = "Label47", .page = 4, .parent = "GroupBox5", .left = 33, .top = 126, .width = 13,
     .height = 20, .text = "9", .fontName = kArrowFontName, .fontSize = 18, .flags = kTransparent,
     .color = kHelpBlue, .step = 2},
    {.name = "sldPlanetsize", .kind = K::Slider, .page = 4, .parent = "GroupBox5", .left = 69,
     .top = 202, .width = 188, .height = 23, .tab = 18, .events = kValueChanged, .step = 2,
     .minimum = 30, .maximum = 200, .value = 100},
    {.name = "Label49", .page = 4, .parent = "GroupBox5", .left = 30, .top = 274, .width = 100,
     .height = 20, .text = "Cusp positions", .step = 2},

    // Step 3.
    {.name = "popPlanetNumber", .kind = K::PopupMenu, .page = 4, .parent = "GroupBox5",
     .left = 138, .top = 242, .width = 119, .height = 20, .rows = kNumberRows, .selectedRow = 0,
     .tab = 23, .step = 3},
    {.name = "popCuspNumber", .kind = K::PopupMenu, .page = 4, .parent = "GroupBox5",
     .left = 138, .top = 273, .width = 119, .height = 20, .rows = kNumberRows, .selectedRow = 0,
     .tab = 24, .step = 3},
    {.name = "Label50", .page = 4, .parent = "GroupBox5", .left = 30, .top = 307, .width = 117,
     .height = 20, .text = "Colour of numbers", .step = 3},
    {.name = "Label67", .page = 4, .parent = "GroupBox5", .left = 290, .top = 235, .width = 225,
     .height = 43,
     .text = "Selecting this will show a void of course moon icon in the system tray (Windows) or "
             "status bar (Mac) instead of the Ascendant icon when appropriate:",
     .fontSize = 10, .flags = kMultiline, .color = kHelpBlue, .step = 3},
    {.name = "Label69", .page = 4, .parent = "GroupBox5", .left = 299, .top = 306, .width = 209,
     .height = 34,
     .text = "Selecting to colour the clock background when the moon is void of course:",
     .fontSize = 10, .flags = kMultiline, .color = kHelpBlue, .step = 3},
    {.name = "cbDegreeType", .kind = K::CheckBox, .page = 4, .parent = "GroupBox5", .left = 29,
     .top = 339, .width = 227, .height = 20, .text = "Show degree mark every degree", .tab = 25,
     .step = 3},
    BodySwatch(12, 524, 29, 26, 3),
    BodySwatch(13, 556, 29, 27, 3),
    {.name = "Label100", .kind = K::Label, .page = 4, .parent = "GroupBox5", .left = 532,
     .top = 152, .width = 15, .height = 12, .text = "Z", .fontName = kGlyphFontName,
     .flags = kTransparent, .step = 3},
    {.name = "Label101", .kind = K::Label, .page = 4, .parent = "GroupBox5", .left = 565,
     .top = 152, .width = 15, .height = 11, .text = "X", .fontName = kGlyphFontName,
     .flags = kTransparent, .step = 3},

    // Transits page: "Transits from", keyboard order as created.
    {.name = "GroupBox7", .kind = K::GroupBox, .page = 6, .parent = "TabPanel1", .left = 41,
     .top = 55, .width = 133, .height = 299, .text = "Transits from        ", .tab = 0,
     .step = 3},
    TransitBox(0, 81, "Sun", 0),
    TransitBox(1, 104, "Moon", 1),
    TransitBox(11, 327, "Chiron", 2),
    TransitBox(2, 127, "Mercury", 3),
    TransitBox(3, 150, "Venus", 4),
    TransitBox(4, 172, "Mars", 5),
    TransitBox(5, 194, "Jupiter", 6),
    TransitBox(6, 216, "Saturn", 7),
    TransitBox(7, 238, "Uranus", 8),
    TransitBox(8, 260, "Neptune", 9),
    TransitBox(9, 282, "Pluto", 10),
    TransitBox(10, 304, "North Node", 11),

    // Planets && Aspects page: "Aspects and Orbs".
    {.name = "GroupBox8", .kind = K::GroupBox, .page = 3, .parent = "TabPanel1", .left = 184,
     .top = 55, .width = 156, .height = 306, .text = "Aspects and Orbs        ", .fontSize = 10,
     .tab = 10, .step = 3},
    AspectBox(0, "q", 82, 39, 20, 0, 3),
    AspectBox(1, "i", 110, 43, 20, 1, 3),
    AspectBox(8, "w", 301, 45, 26, 3, 3),
    AspectBox(7, "o", 274, 42, 20, 4, 3),
    AspectBox(6, "u", 247, 41, 20, 5, 3),
    AspectBox(5, "e", 220, 39, 20, 6, 3),

    // Step 4.
    AspectBox(4, "r", 193, 40, 20, 7, 4),
    AspectBox(3, "t", 166, 42, 20, 8, 4),
    AspectBox(2, "y", 138, 38, 20, 9, 4),
    OrbMenu(0, 78, 10),
    OrbMenu(1, 107, 11),
    OrbMenu(2, 136, 12),
    OrbMenu(3, 165, 13),
    OrbMenu(4, 193, 14),
    OrbMenu(5, 221, 15),
    OrbMenu(6, 249, 16),
    OrbMenu(7, 277, 17),
    OrbMenu(8, 305, 18),
    DegreeMark("Label41", 307, 19),
    DegreeMark("Label40", 279, 20),
    DegreeMark("Label39", 250, 21),
    DegreeMark("Label38", 222, 22),
    DegreeMark("Label37", 194, 23),
    DegreeMark("Label36", 166, 24),
    DegreeMark("Label35", 137, 25),
    DegreeMark("Label34", 107, 26),
    DegreeMark("Label33", 78, 27),
    AspectBox(9, "?", 331, 39, 26, 28, 4),
    OrbMenu(9, 333, 29),
    DegreeMark("Label52", 334, 30),
    AspectSwatch(0, "GroupBox8", 79, 31, 4),
    AspectSwatch(9, "GroupBox8", 333, 32, 4),
    {.name = "txtCust", .kind = K::TextField, .page = 3, .parent = "TabPanel1", .left = 498,
     .top = 333, .width = 43, .height = 22, .tab = 12, .step = 4},
    AspectSwatch(2, "TabPanel1", 137, 14, 4),
    AspectSwatch(3, "TabPanel1", 165, 15, 4),
    AspectSwatch(4, "TabPanel1", 193, 16, 4),

    // Step 5, up to the custom aspect's label.
    AspectSwatch(5, "TabPanel1", 221, 17, 5),
    AspectSwatch(6, "TabPanel1", 249, 18, 5),
    AspectSwatch(7, "TabPanel1", 277, 19, 5),
    AspectSwatch(8, "TabPanel1", 305, 20, 5),
    {.name = "Label51", .page = 3, .parent = "TabPanel1", .left = 349, .top = 334, .width = 142,
     .height = 20, .text = "Custom aspect degrees", .tab = 21, .step = 5},
});

}  // namespace

// The span views kRows, which has static storage duration, so it stays valid for the whole run and
// callers may keep it. Its elements are const, so no caller can alter the design through it. Its
// length is the count that to_array deduced.
std::span<const ControlRow> FirstDesignRows() { return kRows; }

}  // namespace kelvaronde::prefs
