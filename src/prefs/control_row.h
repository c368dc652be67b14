#pragma once
// One row of the preferences window's design: a control with its name, array index, kind,
// page, parent, place, texts, font, colour, state, tooltip, keyboard order and the events the
// window handles for it. The window is built from tables of these rows, in creation order; a
// builder creates, places and registers each control by name and index.

#include <cstdint>
#include <string_view>

#include "platform/glyphs.h"

namespace kelvaronde::prefs {

enum class ControlKind : std::uint8_t {
    Label,
    PushButton,
    BevelButton,
    PopupMenu,
    CheckBox,
    RadioButton,
    TextField,
    TextArea,
    ListBox,
    GroupBox,
    TabPanel,
    Swatch,         // colour swatch: a rounded rectangle with a fill colour
    ProgressWheel,  // indeterminate busy indicator
    Slider,
    Socket,         // non-visual: a web request
    ColorPicker,    // non-visual: the non-modal colour picker
};

// State and style flags of a row.
enum ControlFlag : std::uint32_t {
    kNone = 0,
    kBold = 1u << 0,
    kItalic = 1u << 1,
    kUnderline = 1u << 2,
    kMultiline = 1u << 3,
    kHidden = 1u << 4,       // not visible at creation
    kDisabled = 1u << 5,     // not enabled at creation
    kNoFocus = 1u << 6,      // never takes the keyboard focus
    kChecked = 1u << 7,      // check box checked / radio button selected at creation
    kDefault = 1u << 8,      // push button with the default (Return) role
    kCancel = 1u << 9,       // push button with the cancel (Escape) role
    kParked = 1u << 10,      // placed outside the window's visible area: exists, hidden, no focus
    kAlignCenter = 1u << 11, // label text centred
    kAlignRight = 1u << 12,  // label text right-aligned
    kTransparent = 1u << 13, // label drawn on a transparent background
};

// Events of a control that the window handles; the handler is named after the control and the
// event, joined by an underscore (popNDay_Open, btnOK_Action, rcAspColor_MouseDown).
enum ControlEvent : std::uint32_t {
    kNoEvent = 0,
    kOpen = 1u << 0,
    kAction = 1u << 1,
    kChange = 1u << 2,
    kMouseDown = 1u << 3,
    kKeyDown = 1u << 4,
    kValueChanged = 1u << 5,
    kPageReceived = 1u << 6,
    kError = 1u << 7,
    kDownloadComplete = 1u << 8,
    kReceiveProgress = 1u << 9,
    kColorSelected = 1u << 10,
};

// The two special font names of the design rows: glyph texts in the symbol font (shown through
// the glyph layer), and arrows in the arrow font (shown as Unicode arrows).
inline constexpr std::string_view kGlyphFontName = platform::kHamburgSymbolsFamily;
inline constexpr std::string_view kArrowFontName = "Wingdings 3";

// A colour as 0xRRGGBB; kDefaultColor: the palette's own (text colour for "black" text).
inline constexpr std::uint32_t kDefaultColor = 0xFF000000u;

struct ControlRow {
    std::string_view name;           // control name; array elements share one name
    int index = -1;                  // array index; -1 for a single control
    ControlKind kind = ControlKind::Label;
    int page = 0;                    // 0 the window itself, 1..6 the tab pages
    std::string_view parent;         // "" for the window, "TabPanel1" for a page, else a group box
    int left = 0, top = 0, width = 0, height = 0;  // window content coordinates
    std::string_view text;           // caption, label text, field text
    std::string_view rows;           // design rows separated by '\n'; "" for none
    int selectedRow = -1;            // row selected at creation; -1 none
    std::string_view fontName;       // "" the system font, kGlyphFontName or kArrowFontName
    int fontSize = 0;                // 0 the default size
    std::uint32_t flags = kNone;     // ControlFlag bits
    std::uint32_t color = kDefaultColor;  // label text colour, or a swatch's fill colour
    std::string_view tooltip;
    int tab = 0;                     // keyboard order among the controls of the same parent
    std::uint32_t events = kNoEvent; // ControlEvent bits handled by the window
    int step = 0;                    // creation step 0..11
    int minimum = 0, maximum = 0, value = 0;  // slider range and value
};

}  // namespace kelvaronde::prefs
