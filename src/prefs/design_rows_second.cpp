// The preferences window's design, second table: from the birth-data group to the end.
// Rows follow the creation order; coordinates are the window's content coordinates whatever
// the parent. Controls parked outside the visible area keep their coordinates and carry
// kParked.

#include <algorithm>
#include <array>
#include <cstddef>

#include "prefs/design_rows.h"

// Rows name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kelvaronde::prefs {
namespace {

using K = ControlKind;

// Holds the same value as the first table's kHelpBlue but is a separate constant in this file's
// unnamed namespace. Keeping the help labels of every page in one colour means changing both.
constexpr std::uint32_t kHelpBlue = 0x004080;  // help and instruction labels
// Starting fill of every black swatch in this table: each NatalSwatch, rcNPlanetColor and
// rcAspColor 1.
constexpr std::uint32_t kBlack = 0x000000;     // swatch fill
// Used only by rcNNumberColor. It equals the literal fill of the Inner Wheel page's rcNumberColor
// in the first table, so both number colours start out the same.
constexpr std::uint32_t kNavy = 0x000080;      // swatch fill of the natal number colour


// Twelve newline-separated rows shared by popNMonth and the parked popNMonth1. Both select row 0,
// so both open on "Jan", and a change here changes both menus.
constexpr std::string_view kMonthRows =
    "Jan\nFeb\nMar\nApr\nMay\nJun\nJul\nAug\nSep\nOct\nNov\nDec";
// Identical to the first table's kOrbRows (rows 0 to 12) but kept separately. Only popOrbTr on the
// Transits page uses it here, with row 0 selected.
constexpr std::string_view kOrbRows = "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";

// The birth-data tooltips: date and place; coordinates and zone; the "Get your data" button;
// and the group's, which holds all three as paragraphs.
constexpr std::string_view kTipDate =
    "Enter your date, town and time of birth and press Get then check that your location "
    "details are retrieved.";
// Tooltip of the coordinate and zone controls: popNLatD, popNLatM, popNLongD, popNLongM, popNS1,
// popEW1, cbNDST and popNTZone.
constexpr std::string_view kTipPlace =
    "You do NOT need to enter Latitude, Longitude, Time Zone or Daylight time details unless "
    "Kelvaronde gives you a warning that it can\u2019t find them.";
// Shown only by btnGetData. Its trailing space matches the third paragraph of kTipGroup, so this
// text and that paragraph stay alike.
constexpr std::string_view kTipGetData =
    "If your details are correct press the \u201CGet your data\u201D button. ";
// Tooltip of GroupBox2: the three paragraphs above, joined by \r\n\r\n and ended by \r\n. It is
// written out as adjacent literals, not built from kTipDate, kTipPlace and kTipGetData. So a
// change of wording must be copied here, into the matching constant above, and into the first
// table's kNatalListTip, which holds the same text.
constexpr std::string_view kTipGroup =
    "Enter your date, town and time of birth and press Get then check that your location "
    "details are retrieved.\r\n\r\n"
    "You do NOT need to enter Latitude, Longitude, Time Zone or Daylight time details unless "
    "Kelvaronde gives you a warning that it can\u2019t find them.\r\n\r\n"
    "If your details are correct press the \u201CGet your data\u201D button. \r\n";

// Shared by DataSocket, DataSocket1 and HTTPSSocket1, whose rows set no page, parent or geometry.
// The four event bits are OR-ed into one mask, so all three sockets report the same events.
constexpr std::uint32_t kSocketEvents =
    kPageReceived | kError | kDownloadComplete | kReceiveProgress;
// Key-down plus mouse-down, given to NatalSwatch, rcNPlanetColor and rcNNumberColor. rcAspColor 1
// takes mouse-down alone, like the first table's aspect swatches.
constexpr std::uint32_t kSwatchEvents = kKeyDown | kMouseDown;

// A natal-ring custom colour swatch (members 15 to 29).
constexpr ControlRow NatalSwatch(int index, int left, int top, int tab) {
    // Builds one rcPlanetCustumColor swatch on page 5 inside GroupBox17, carrying the first
    // table's array on with indices 15 to 29. It sets no step, because Step stamps one onto it.
    // Indices 15 to 22 sit on the row at top 289, and 23 to 29 on the row at top 336.
    return {.name = "rcPlanetCustumColor", .index = index, .kind = K::Swatch, .page = 5,
            .parent = "GroupBox17", .left = left, .top = top, .width = 33, .height = 19,
            .color = kBlack, .tab = tab, .events = kSwatchEvents};
}

// A glyph label above a natal-ring swatch.
constexpr ControlRow NatalGlyph(std::string_view name, std::string_view glyph, int left, int top,
                                 int tab, int width = 10, int height = 11) {
    // Builds a glyph label over a NatalSwatch. Tops 273 and 320 sit 16 above the swatch rows at
    // 289 and 336. Unlike the first table's BodyGlyph, it takes a tab and no kTransparent flag.
    // Label102 and Label103 pass wider 15-unit boxes.
    return {.name = name, .kind = K::Label, .page = 5, .parent = "GroupBox17", .left = left,
            .top = top, .width = width, .height = height, .text = glyph, .fontName = kGlyphFontName,
            .tab = tab};
}

// A check box of the outer wheel's body column.
constexpr ControlRow OuterBody(int index, std::string_view caption, int top, int tab,
                                int width = 100, int height = 20) {
    // Builds one optOWPlanets box at left 359 inside GroupBox16. Sun is 18 high and Ascendant 93
    // wide; the rest are 100 by 20. Tabs follow creation order except Saturn, which is created
    // last with tab 8, so the keyboard reaches it between Uranus (7) and Jupiter (9). Midheaven,
    // index 13, is a separate row under TabPanel1 at left 360.
    return {.name = "optOWPlanets", .index = index, .kind = K::CheckBox, .page = 5,
            .parent = "GroupBox16", .left = 359, .top = top, .width = width, .height = height,
            .text = caption, .tab = tab};
}

// A check box of the transit scan's body column.
constexpr ControlRow ScanBody(int index, std::string_view caption, int top, int tab) {
    // Builds one optSPlanets box at left 217 inside GroupBox11. The calls run from Chiron (top
    // 315, tab 0) up to Sun (top 73, tab 11), so the keyboard moves up the column. Ascendant then
    // takes tab 12, and Midheaven is a separate row below the group.
    return {.name = "optSPlanets", .index = index, .kind = K::CheckBox, .page = 6,
            .parent = "GroupBox11", .left = 217, .top = top, .width = 100, .height = 20,
            .text = caption, .tab = tab};
}

// Captions by body number, from 0 Sun to 13 Midheaven. This is the same numbering the index fields
// use elsewhere, for example Chiron 11 and Ascendant 12. Fortuna, index 14 in other rows, has no
// entry here.
constexpr std::array<std::string_view, 14> kBodyCaptions = {
    "Sun",    "Moon",   "Mercury", "Venus", "Mars",       "Jupiter", "Saturn",
    "Uranus", "Neptune", "Pluto",  "North Node", "Chiron", "Ascendant", "Midheaven"};

// A parked notice switch of a body: in its group, 100 wide.
constexpr ControlRow NoticeBody(std::string_view name, std::string_view parent, int index,
                                 int left, int top, int height, int tab) {
    // Every notice switch is on page 0, carries kParked and takes its caption from kBodyCaptions
    // by index. Because of the cast to size_t, index must lie between 0 and 13 to name an entry.
    return {.name = name, .index = index, .kind = K::CheckBox, .page = 0, .parent = parent,
            .left = left, .top = top, .width = 100, .height = height,
            .text = kBodyCaptions[static_cast<std::size_t>(index)], .flags = kParked, .tab = tab};
}
// Transit-to-transit and natal bodies: tops 73 + 22 i, then 335 and 357; tabs 11 - i, then 12, 13.
constexpr ControlRow TransitTransitBody(int i) {
    // Bodies 0 to 11 stack 22 apart from 73; the two angles below take fixed tops. Worked values:
    // i = 3 gives 73 + 66 = 139, i = 11 gives 315, i = 12 gives 335 and i = 13 gives 357.
    const int top = i < 12 ? 73 + 22 * i : (i == 12 ? 335 : 357);
    // Midheaven (i = 13) is the only switch 13 high. The tab expression sends Chiron (i = 11) to
    // tab 0 and Sun (i = 0) to tab 11, and lets Ascendant and Midheaven keep 12 and 13. This
    // matches the creation order from 11 down to 0, then 12 and 13.
    return NoticeBody("optTTTNotify", "GroupBox14", i, 923, top, i == 13 ? 13 : 20,
                      i < 12 ? 11 - i : i);
}
// Uses the same column rule as TransitTransitBody, at left 794 inside GroupBox13. Any i of 12 or
// more gets top 335 and tab 12, so only 0 to 12 are built through it; Midheaven is a literal row
// at top 379.
constexpr ControlRow NatalNoticeBody(int i) {
    // Worked values: i = 5 gives top 73 + 110 = 183 and tab 6; i = 12 gives top 335 and tab 12.
    return NoticeBody("optTNNNotify", "GroupBox13", i, 794, i < 12 ? 73 + 22 * i : 335, 20,
                      i < 12 ? 11 - i : 12);
}
// Transiting bodies of transit-to-natal notices: the column of the "Transits from" group.
constexpr std::array<int, 12> kTransitNatalTops = {81,  104, 127, 150, 172, 194,
                                                   216, 238, 260, 282, 304, 327};
// Builds one optTTNNotify box at left 657 inside GroupBox12. i must lie between 0 and 11, the
// range of kTransitNatalTops. Each top equals the first table's TransitBox top for the same body
// (Sun 81, Chiron 327).
constexpr ControlRow TransitNatalBody(int i) {
    // The tab follows the creation order 0, 1, 11, 2, 3 and so on: i = 0 gives 0, i = 1 gives 1
    // and i = 11 gives 2. Any other i gives i + 1, so i = 2 gives 3 and i = 10 gives 11.
    const int tab = i == 0 ? 0 : (i == 1 ? 1 : (i == 11 ? 2 : i + 1));
    // Left 657 is 13 inside the group's left of 644, the same inset the group's other switches
    // use.
    return NoticeBody("optTTNNotify", "GroupBox12", i, 657,
                      kTransitNatalTops[static_cast<std::size_t>(i)], 20, tab);
}

// A parked aspect notice switch: the aspect's glyph at 20 points.
constexpr ControlRow AspectNotice(int index, std::string_view glyph, int left, int top, int width,
                                   int height, int tab) {
    // Mirrors the first table's AspectBox glyphs and sizes (rows 8 and 9 are 26 high), but is
    // parked in GroupBox15 on page 0. The switches stand in two columns, at left 1047 and 1098.
    return {.name = "optANotify", .index = index, .kind = K::CheckBox, .page = 0,
            .parent = "GroupBox15", .left = left, .top = top, .width = width, .height = height,
            .text = glyph, .fontName = kGlyphFontName, .fontSize = 20, .flags = kParked, .tab = tab};
}

// Gives every row of a step its step number.
template <std::size_t N>
constexpr std::array<ControlRow, N> Step(int step, std::array<ControlRow, N> rows) {
    // Runs during constant evaluation and overwrites .step on every element, including any default
    // rows that pad the array when N is larger than the list. The rows and helpers of this file
    // set no .step, so this is where each one gets its step.
    for (ControlRow& row : rows) row.step = step;
    // Returned by value, so each kStep constant holds its own rows. N is stated at each call:
    // listing more than N rows fails to compile, while listing fewer pads the step with default
    // rows.
    return rows;
}

// Step 5 from the birth-data group on: the Natal page's group GroupBox2.
constexpr auto kStep5 = Step<25>(5, {{
    {.name = "GroupBox2", .kind = K::GroupBox, .page = 2, .parent = "TabPanel1", .left = 41,
     .top = 55, .width = 255, .height = 271, .fontSize = 10, .tooltip = kTipGroup, .tab = 7},
    {.name = "popNMonth", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 146,
     .top = 76, .width = 63, .height = 20, .rows = kMonthRows, .selectedRow = 0,
     .tooltip = kTipDate, .tab = 11},
    {.name = "rDAP", .index = 0, .kind = K::RadioButton, .page = 2, .parent = "GroupBox2",
     .left = 221, .top = 123, .width = 42, .height = 20, .text = "AM", .flags = kChecked,
     .tab = 19},
    {.name = "Label5", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46, .top = 214,
     .width = 100, .height = 20, .text = "Latitude", .tab = 23},
    {.name = "Label6", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46, .top = 234,
     .width = 100, .height = 20, .text = "Longitude", .tab = 24},
    {.name = "Label7", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46, .top = 77,
     .width = 29, .height = 21, .text = "Date", .tab = 29},
    {.name = "Label8", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46, .top = 129,
     .width = 51, .height = 20, .text = "Time", .tab = 30},
    {.name = "popNDay", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 80,
     .top = 76, .width = 58, .height = 20, .tooltip = kTipDate, .tab = 32, .events = kOpen},
    {.name = "popNLatD", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 111,
     .top = 211, .width = 55, .height = 20, .tooltip = kTipPlace, .tab = 33, .events = kOpen},
    {.name = "popNLatM", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 172,
     .top = 211, .width = 47, .height = 20, .tooltip = kTipPlace, .tab = 34, .events = kOpen},
    {.name = "popNLongD", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 111,
     .top = 234, .width = 56, .height = 20, .tooltip = kTipPlace, .tab = 35, .events = kOpen},
    {.name = "popNLongM", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 172,
     .top = 234, .width = 47, .height = 20, .tooltip = kTipPlace, .tab = 36, .events = kOpen},
    {.name = "popNTimeH", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 102,
     .top = 128, .width = 51, .height = 20, .tab = 37, .events = kOpen},
    {.name = "popNTimeM", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 158,
     .top = 128, .width = 58, .height = 20, .tab = 38, .events = kOpen},
    {.name = "popNYear", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 215,
     .top = 76, .width = 65, .height = 20, .tooltip = kTipDate, .tab = 40, .events = kOpen},
    {.name = "btnNGet", .kind = K::BevelButton, .page = 2, .parent = "GroupBox2", .left = 172,
     .top = 161, .width = 49, .height = 22, .text = "Get", .flags = kNoFocus,
     .tooltip = kTipDate, .tab = 41, .events = kAction},
    {.name = "txtNPlace", .kind = K::TextField, .page = 2, .parent = "GroupBox2", .left = 114,
     .top = 101, .width = 164, .height = 22, .tooltip = kTipDate, .tab = 42},
    {.name = "Label53", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46,
     .top = 102, .width = 67, .height = 20, .text = "CIty/Town", .tab = 43},
    {.name = "DataProgress1", .kind = K::ProgressWheel, .page = 2, .parent = "GroupBox2",
     .left = 81, .top = 286, .width = 16, .height = 16, .flags = kHidden, .tab = 44},
    {.name = "popNS1", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 226,
     .top = 211, .width = 49, .height = 20, .rows = "N\nS", .selectedRow = 0,
     .tooltip = kTipPlace, .tab = 46},
    {.name = "popEW1", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox2", .left = 226,
     .top = 234, .width = 49, .height = 20, .rows = "E\nW", .selectedRow = 0,
     .tooltip = kTipPlace, .tab = 47},
    // "OK" alone has the Return role; this button is a plain push button.
    {.name = "btnGetData", .kind = K::PushButton, .page = 2, .parent = "GroupBox2", .left = 109,
     .top = 284, .width = 116, .height = 20, .text = "Get your data", .tooltip = kTipGetData,
     .tab = 48, .events = kAction},
    {.name = "rDAP", .index = 1, .kind = K::RadioButton, .page = 2, .parent = "GroupBox2",
     .left = 222, .top = 140, .width = 48, .height = 20, .text = "PM", .tab = 49},
    {.name = "Label59", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46,
     .top = 188, .width = 228, .height = 20, .text = "3. These are calculated automatically:",
     .color = kHelpBlue, .tab = 50},
    {.name = "Label60", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46,
     .top = 261, .width = 217, .height = 20, .text = "4. Once they are calculated press :",
     .color = kHelpBlue, .tab = 51},
}});

// Step 6: the end of GroupBox2, the transit orb, the time-zone group, the scan group and two
// help labels.
constexpr auto kStep6 = Step<30>(6, {{
    {.name = "lblProg2", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 231,
     .top = 162, .width = 34, .height = 18, .text = "Getting...", .fontSize = 9,
     .flags = kHidden, .tab = 52},
    {.name = "Label61", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46,
     .top = 159, .width = 122, .height = 20, .text = "2. Press to continue:",
     .color = kHelpBlue, .tab = 53},
    {.name = "Label62", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46, .top = 55,
     .width = 146, .height = 20, .text = "1. Enter your birth data:", .color = kHelpBlue,
     .tab = 54},
    {.name = "Label64", .kind = K::Label, .page = 2, .parent = "GroupBox2", .left = 46,
     .top = 306, .width = 236, .height = 20, .text = "(Time Zone will then display automatically)",
     .fontSize = 11, .flags = kItalic, .color = kHelpBlue, .tab = 55},
    {.name = "Label56", .kind = K::Label, .page = 6, .parent = "TabPanel1", .left = 184,
     .top = 355, .width = 7, .height = 7, .text = ";", .fontName = kGlyphFontName, .fontSize = 22,
     .tab = 1},
    {.name = "popOrbTr", .kind = K::PopupMenu, .page = 6, .parent = "TabPanel1", .left = 130,
     .top = 356, .width = 45, .height = 20, .rows = kOrbRows, .selectedRow = 0, .tab = 2},
    {.name = "Label57", .kind = K::Label, .page = 6, .parent = "TabPanel1", .left = 28,
     .top = 356, .width = 95, .height = 20, .text = "Orb for transits:", .tab = 3},
    {.name = "GroupBox10", .kind = K::GroupBox, .page = 2, .parent = "TabPanel1", .left = 41,
     .top = 328, .width = 490, .height = 48, .tab = 8},
    {.name = "Label65", .kind = K::Label, .page = 2, .parent = "GroupBox10", .left = 47,
     .top = 332, .width = 181, .height = 40,
     .text = "If your time zone is wrong, set it here, choose \u2018Override\u2019 and press "
             "\u2018Get Your Data\u2019 again:",
     .fontSize = 10, .flags = kMultiline, .color = kHelpBlue, .tab = 0},
    {.name = "cbNDST", .kind = K::CheckBox, .page = 2, .parent = "GroupBox10", .left = 484,
     .top = 343, .width = 46, .height = 20, .text = "DST", .fontSize = 10, .tooltip = kTipPlace,
     .tab = 1},
    {.name = "popNTZone", .kind = K::PopupMenu, .page = 2, .parent = "GroupBox10", .left = 393,
     .top = 343, .width = 89, .height = 20, .tooltip = kTipPlace, .tab = 2, .events = kOpen},
    {.name = "Label9", .kind = K::Label, .page = 2, .parent = "GroupBox10", .left = 322,
     .top = 342, .width = 66, .height = 20, .text = "Time Zone", .tab = 3},
    {.name = "cbOverride", .kind = K::CheckBox, .page = 2, .parent = "GroupBox10", .left = 242,
     .top = 343, .width = 74, .height = 20, .text = "Override", .tab = 4},
    {.name = "GroupBox11", .kind = K::GroupBox, .page = 6, .parent = "TabPanel1", .left = 198,
     .top = 55, .width = 155, .height = 321, .text = "Transit scan        ", .tab = 17},
    ScanBody(11, "Chiron", 315, 0),
    ScanBody(10, "North Node", 293, 1),
    ScanBody(9, "Pluto", 271, 2),
    ScanBody(8, "Neptune", 249, 3),
    ScanBody(7, "Uranus", 227, 4),
    ScanBody(6, "Saturn", 205, 5),
    ScanBody(5, "Jupiter", 183, 6),
    ScanBody(4, "Mars", 161, 7),
    ScanBody(3, "Venus", 139, 8),
    ScanBody(2, "Mercury", 117, 9),
    ScanBody(1, "Moon", 95, 10),
    ScanBody(0, "Sun", 73, 11),
    ScanBody(12, "Ascendant", 335, 12),
    // Below the group, on the page itself.
    {.name = "optSPlanets", .index = 13, .kind = K::CheckBox, .page = 6, .parent = "TabPanel1",
     .left = 217, .top = 358, .width = 100, .height = 13, .text = "Midheaven", .tab = 18},
    {.name = "Label68", .kind = K::Label, .page = 1, .parent = "TabPanel1", .left = 341,
     .top = 73, .width = 177, .height = 262,
     .text = "For your current location, type the name of the town followed by the state or "
             "country, then press GET. You can also try more specific locations such as "
             "suburbs or addresses.\r\n\r\n"
             "These settings also affect the natal chart. If you change these settings after "
             "calculating the natal chart, it will continue to show the settings you used when "
             "calculating it. The clock is dynamic, and will show the new settings immediately.",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 3},
    {.name = "Label71", .kind = K::Label, .page = 3, .parent = "TabPanel1", .left = 352,
     .top = 84, .width = 177, .height = 74,
     .text = "On this page, the settings for the planets affect only whether the planets are "
             "shown in the inner wheel.",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 22},
}});

// Step 7: help labels, rcAspColor 1, the Outer Wheel page's natal-inner switch, body column
// and the start of the natal colour group.
constexpr auto kStep7 = Step<30>(7, {{
    {.name = "Label72", .kind = K::Label, .page = 3, .parent = "TabPanel1", .left = 352,
     .top = 178, .width = 177, .height = 64,
     .text = "Aspects and Orbs affects everywhere aspects are shown, both in the wheel and in "
             "lists.",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 23},
    {.name = "Label73", .kind = K::Label, .page = 3, .parent = "TabPanel1", .left = 352,
     .top = 276, .width = 177, .height = 49,
     .text = "The ? symbol allows you to set a custom aspect which you can type into the box",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 24},
    {.name = "Label74", .kind = K::Label, .page = 6, .parent = "TabPanel1", .left = 365,
     .top = 68, .width = 177, .height = 74,
     .text = "The settings on this page are for transits on the View menu and Transit scan. ",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 19},
    {.name = "Label75", .kind = K::Label, .page = 6, .parent = "TabPanel1", .left = 365,
     .top = 140, .width = 177, .height = 94,
     .text = "'Transits from' affects which planets are used when calculating transits between "
             "transiting planets or to the natal chart.",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 20},
    {.name = "Label76", .kind = K::Label, .page = 6, .parent = "TabPanel1", .left = 365,
     .top = 246, .width = 177, .height = 95,
     .text = "'Transit scan' is usually used to see when planets aspect the angles. This option "
             "allows you to set which planets and angles have interaspects in the daily scan.",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 21},
    {.name = "rcAspColor", .index = 1, .kind = K::Swatch, .page = 3, .parent = "TabPanel1",
     .left = 291, .top = 108, .width = 33, .height = 19, .color = kBlack, .tab = 13,
     .events = kMouseDown},
    {.name = "cbNatalInner", .kind = K::CheckBox, .page = 5, .parent = "TabPanel1", .left = 41,
     .top = 145, .width = 254, .height = 20, .text = "Clock on outer wheel, natal on inner",
     .tab = 0},
    {.name = "GroupBox16", .kind = K::GroupBox, .page = 5, .parent = "TabPanel1", .left = 347,
     .top = 50, .width = 109, .height = 330, .text = "Show        ", .fontSize = 10, .tab = 3},
    OuterBody(0, "Sun", 66, 0, 100, 18),
    OuterBody(1, "Moon", 86, 1),
    OuterBody(11, "Chiron", 297, 2),
    OuterBody(14, "Fortuna", 318, 3),
    OuterBody(10, "North Node", 276, 4),
    OuterBody(9, "Pluto", 255, 5),
    OuterBody(8, "Neptune", 234, 6),
    OuterBody(7, "Uranus", 213, 7),
    OuterBody(5, "Jupiter", 171, 9),
    OuterBody(4, "Mars", 150, 10),
    OuterBody(3, "Venus", 129, 11),
    OuterBody(2, "Mercury", 108, 12),
    OuterBody(12, "Ascendant", 339, 13, 93, 20),
    OuterBody(6, "Saturn", 192, 8),
    {.name = "GroupBox17", .kind = K::GroupBox, .page = 5, .parent = "TabPanel1", .left = 29,
     .top = 177, .width = 316, .height = 197, .fontSize = 10, .tab = 4},
    {.name = "popNPlanetColor", .kind = K::PopupMenu, .page = 5, .parent = "GroupBox17",
     .left = 126, .top = 230, .width = 95, .height = 20, .rows = "Single\nCustom",
     .selectedRow = 0, .tab = 1},
    {.name = "Label80", .kind = K::Label, .page = 5, .parent = "GroupBox17", .left = 37,
     .top = 230, .width = 83, .height = 20, .text = "Planet colour", .tab = 3},
    {.name = "rcNPlanetColor", .kind = K::Swatch, .page = 5, .parent = "GroupBox17", .left = 232,
     .top = 231, .width = 33, .height = 19, .color = kBlack, .tab = 8, .events = kSwatchEvents},
    NatalSwatch(15, 32, 289, 9),
    NatalSwatch(16, 70, 289, 10),
    NatalSwatch(17, 108, 289, 11),
    NatalSwatch(18, 146, 289, 12),
}});

// Step 8: the rest of the natal colour group.
constexpr auto kStep8 = Step<30>(8, {{
    NatalSwatch(19, 184, 289, 13),
    NatalSwatch(20, 222, 289, 14),
    NatalSwatch(21, 260, 289, 15),
    NatalSwatch(22, 299, 289, 16),
    NatalSwatch(23, 45, 336, 17),
    NatalGlyph("Label81", "Q", 43, 273, 18),
    NatalGlyph("Label82", "W", 81, 273, 19),
    NatalGlyph("Label83", "E", 119, 273, 20),
    NatalGlyph("Label84", "T", 195, 273, 21),
    NatalGlyph("Label85", "Y", 233, 273, 22),
    NatalGlyph("Label86", "U", 271, 273, 23),
    NatalGlyph("Label87", "I", 310, 273, 24),
    NatalGlyph("Label88", "O", 56, 320, 25),
    NatalGlyph("Label89", "P", 94, 320, 26),
    {.name = "Label90", .kind = K::Label, .page = 5, .parent = "GroupBox17", .left = 59,
     .top = 253, .width = 229, .height = 20, .text = "Select Custom and then select colours:",
     .fontSize = 12, .flags = kItalic, .color = kHelpBlue, .tab = 27},
    {.name = "rcNNumberColor", .kind = K::Swatch, .page = 5, .parent = "GroupBox17", .left = 233,
     .top = 201, .width = 33, .height = 19, .color = kNavy, .tab = 29, .events = kSwatchEvents},
    NatalSwatch(25, 121, 336, 34),
    NatalSwatch(26, 159, 336, 35),
    NatalSwatch(29, 196, 336, 37),
    NatalSwatch(24, 83, 336, 38),
    NatalGlyph("Label93", "M", 170, 320, 39),
    NatalGlyph("Label94", "<", 207, 320, 40),
    NatalGlyph("Label95", "{", 132, 320, 41),
    NatalGlyph("Label96", "R", 157, 273, 42),
    // The mark in front of the instruction, a letter of the arrow font that the builder shows
    // as the nearest Unicode arrow, as it does for the Inner Wheel page's mark.
    {.name = "Label98", .kind = K::Label, .page = 5, .parent = "GroupBox17", .left = 41,
     .top = 248, .width = 13, .height = 20, .text = "9", .fontName = kArrowFontName, .fontSize = 18,
     .color = kHelpBlue, .tab = 45},
    {.name = "Label99", .kind = K::Label, .page = 5, .parent = "GroupBox17", .left = 35,
     .top = 201, .width = 117, .height = 20, .text = "Colour of numbers", .tab = 50},
    NatalSwatch(27, 234, 336, 51),
    NatalSwatch(28, 271, 336, 52),
    NatalGlyph("Label102", "Z", 245, 319, 53, 15, 12),
    NatalGlyph("Label103", "X", 281, 319, 54, 15, 11),
}});

// Step 9: the Outer Wheel page's last controls, the sockets, "Cancel", and the first parked
// controls: the date row copy and the notice groups.
constexpr auto kStep9 = Step<30>(9, {{
    {.name = "cbShowOuter", .kind = K::CheckBox, .page = 5, .parent = "TabPanel1", .left = 41,
     .top = 124, .width = 152, .height = 20, .text = "Show outer wheel", .tab = 5,
     .events = kMouseDown},
    // Below the group, on the page itself.
    {.name = "optOWPlanets", .index = 13, .kind = K::CheckBox, .page = 5, .parent = "TabPanel1",
     .left = 360, .top = 360, .width = 100, .height = 20, .text = "Midheaven", .tab = 7},
    {.name = "Label91", .kind = K::Label, .page = 5, .parent = "TabPanel1", .left = 466,
     .top = 82, .width = 126, .height = 173,
     .text = "Different colour and visibility dettings for the inner and outer wheels allow you "
             "to isolate particular planets or patterns so that you can track them more easily "
             "with the clock.",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 8},
    {.name = "Label92", .kind = K::Label, .page = 5, .parent = "TabPanel1", .left = 41,
     .top = 55, .width = 281, .height = 67,
     .text = "These two options set the default for when the clock starts up or when the "
             "settings are opened. The buttons on the clock allow for a temporary quick change "
             "but don't affect these options:",
     .fontSize = 12, .flags = kMultiline, .color = kHelpBlue, .tab = 9},
    {.name = "DataSocket", .kind = K::Socket, .events = kSocketEvents},
    {.name = "btnCancel", .kind = K::PushButton, .page = 0, .parent = "", .left = 385,
     .top = 388, .width = 80, .height = 20, .text = "Cancel", .flags = kCancel, .tab = 3,
     .events = kAction},
    {.name = "DataSocket1", .kind = K::Socket, .events = kSocketEvents},
    {.name = "HTTPSSocket1", .kind = K::Socket, .events = kSocketEvents},
    {.name = "popNYear1", .kind = K::PopupMenu, .left = 45, .top = -224, .width = 65,
     .height = 20, .flags = kParked, .tooltip = kTipDate, .tab = 4, .events = kOpen},
    {.name = "popNDay1", .kind = K::PopupMenu, .left = -90, .top = -224, .width = 58,
     .height = 20, .flags = kParked, .tooltip = kTipDate, .tab = 5, .events = kOpen},
    {.name = "Label66", .kind = K::Label, .left = -124, .top = -223, .width = 29, .height = 21,
     .text = "Date", .flags = kParked, .tab = 6},
    {.name = "popNMonth1", .kind = K::PopupMenu, .left = -24, .top = -224, .width = 63,
     .height = 20, .rows = kMonthRows, .selectedRow = 0, .flags = kParked, .tooltip = kTipDate,
     .tab = 7},
    {.name = "GroupBox15", .kind = K::GroupBox, .left = 1040, .top = 55, .width = 112,
     .height = 167, .text = "Aspects     ", .flags = kParked, .tab = 8},
    AspectNotice(0, "q", 1047, 82, 39, 20, 0),
    AspectNotice(1, "i", 1047, 110, 43, 20, 1),
    AspectNotice(8, "w", 1098, 163, 45, 26, 2),
    AspectNotice(7, "o", 1098, 138, 42, 20, 3),
    AspectNotice(6, "u", 1098, 110, 41, 20, 4),
    AspectNotice(5, "e", 1098, 82, 39, 20, 5),
    AspectNotice(4, "r", 1047, 193, 40, 20, 6),
    AspectNotice(3, "t", 1047, 166, 42, 20, 7),
    AspectNotice(2, "y", 1047, 138, 38, 20, 8),
    AspectNotice(9, "?", 1098, 190, 39, 26, 27),
    {.name = "optINotify", .kind = K::CheckBox, .left = 1040, .top = 243, .width = 113,
     .height = 20, .text = "Sign Ingresses", .flags = kParked, .tab = 9},
    {.name = "optNoNotify", .kind = K::CheckBox, .left = 1040, .top = 275, .width = 100,
     .height = 20, .text = "Disable All", .flags = kParked | kBold, .tab = 10},
    {.name = "Label77", .kind = K::Label, .left = 1040, .top = 300, .width = 133, .height = 83,
     .text = "Settings here are a subset of planets and aspects chosen on 'Planets' and "
             "'Transits' pages.",
     .fontSize = 12, .flags = kParked | kMultiline, .color = kHelpBlue, .tab = 11},
    {.name = "GroupBox14", .kind = K::GroupBox, .left = 904, .top = 55, .width = 124,
     .height = 321, .text = "to Transit  ", .flags = kParked, .tab = 12},
    TransitTransitBody(11),
    TransitTransitBody(10),
    TransitTransitBody(9),
}});

// Step 10: parked notice switches.
constexpr auto kStep10 = Step<30>(10, {{
    TransitTransitBody(8),
    TransitTransitBody(7),
    TransitTransitBody(6),
    TransitTransitBody(5),
    TransitTransitBody(4),
    TransitTransitBody(3),
    TransitTransitBody(2),
    TransitTransitBody(1),
    TransitTransitBody(0),
    TransitTransitBody(12),
    TransitTransitBody(13),
    {.name = "GroupBox13", .kind = K::GroupBox, .left = 775, .top = 55, .width = 117,
     .height = 321, .text = "to Natal    ", .flags = kParked, .tab = 13},
    NatalNoticeBody(11),
    NatalNoticeBody(10),
    NatalNoticeBody(9),
    NatalNoticeBody(8),
    NatalNoticeBody(7),
    NatalNoticeBody(6),
    NatalNoticeBody(5),
    NatalNoticeBody(4),
    NatalNoticeBody(3),
    NatalNoticeBody(2),
    NatalNoticeBody(1),
    NatalNoticeBody(0),
    NatalNoticeBody(12),
    {.name = "GroupBox12", .kind = K::GroupBox, .left = 644, .top = 55, .width = 112,
     .height = 299, .text = "Transit from", .flags = kParked, .tab = 14},
    TransitNatalBody(0),
    TransitNatalBody(1),
    TransitNatalBody(11),
    TransitNatalBody(2),
}});

// Step 11: the last parked controls, the colour picker and the update-check group, which
// stands on the General page below the help label.
constexpr auto kStep11 = Step<16>(11, {{
    TransitNatalBody(3),
    TransitNatalBody(4),
    TransitNatalBody(5),
    TransitNatalBody(6),
    TransitNatalBody(7),
    TransitNatalBody(8),
    TransitNatalBody(9),
    TransitNatalBody(10),
    // On the window itself, below its group.
    {.name = "optTNNNotify", .index = 13, .kind = K::CheckBox, .left = 811, .top = 379,
     .width = 100, .height = 13, .text = "Midheaven", .flags = kParked, .tab = 15},
    {.name = "ColorPicker1", .kind = K::ColorPicker, .events = kColorSelected},
    // One design row "2" with the design selection 2: after its Open handler appends "1" to
    // "24", row 2 is "2" again.
    {.name = "popMaxHours", .kind = K::PopupMenu, .left = 507, .top = -108, .width = 55,
     .height = 20, .rows = "2", .selectedRow = 2, .flags = kParked, .tab = 16, .events = kOpen},
    {.name = "Label78", .kind = K::Label, .left = 296, .top = -110, .width = 187, .height = 20,
     .text = "Maximum hours for time slider:", .flags = kParked, .tab = 17},
    {.name = "GroupBox9", .kind = K::GroupBox, .page = 1, .parent = "TabPanel1", .left = 292,
     .top = 338, .width = 298, .height = 42, .text = "Check for Updates        ", .fontSize = 10,
     .tab = 18},
    {.name = "btnCheckNow", .kind = K::PushButton, .page = 1, .parent = "GroupBox9", .left = 502,
     .top = 355, .width = 84, .height = 20, .text = "Check Now", .tab = 2, .events = kAction},
    {.name = "lblUpdates", .kind = K::Label, .page = 1, .parent = "GroupBox9", .left = 370,
     .top = 355, .width = 128, .height = 20, .text = "Not yet.", .flags = kAlignCenter, .tab = 3},
    {.name = "Label58", .kind = K::Label, .page = 1, .parent = "GroupBox9", .left = 298,
     .top = 355, .width = 70, .height = 20, .text = "Last check:", .flags = kAlignCenter,
     .tab = 4},
}});

// Concatenates the step arrays into one in argument order, so the joined table keeps the creation
// order across steps.
template <std::size_t... N>
constexpr auto Join(const std::array<ControlRow, N>&... parts) {
    // The size is the sum of the parts; for kRows that is 25 + 30 + 30 + 30 + 30 + 30 + 16 = 191.
    // The {} value-initializes every element, so the array is fully set before the copies in
    // constant evaluation.
    std::array<ControlRow, (N + ...)> all{};
    // Write offset. The comma fold runs left to right, copying each part to all.begin() + at and
    // then advancing at by that part's N. So kStep6 starts at 25 and kStep7 at 55. The cast gives
    // the iterator arithmetic the signed difference type.
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(at)),
      at += N),
     ...);
    // Returned by value into the constexpr kRows, so the parts are only needed while compiling.
    return all;
}

// The argument order is the creation order. Putting a step out of place would reorder the controls
// with no compile error.
constexpr auto kRows = Join(kStep5, kStep6, kStep7, kStep8, kStep9, kStep10, kStep11);

}  // namespace

// Views the static 191-row kRows, so the span stays valid for the whole run and is read-only.
std::span<const ControlRow> SecondDesignRows() { return kRows; }

}  // namespace kelvaronde::prefs
