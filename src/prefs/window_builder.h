#pragma once
// Builds the preferences window's controls from its design rows: creates each control, places
// it in window coordinates on its page, applies its texts, rows, font, colour and state,
// registers it by name and index and hands each of its events to a binder. The tab panel is a
// tab bar over six page widgets that all cover the whole window, so a window coordinate is a
// page coordinate on every style; group boxes are frames drawn behind their controls, which
// are the page's own children.

#include <QFont>
#include <QString>

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "prefs/control_registry.h"
#include "prefs/control_row.h"

class QTabBar;
class QWidget;

namespace kelvaronde::prefs {

// The window's one font: the system's interface family at 12 pixels ("System" size 0).
QFont WindowFont();
// The font of a row: the window font at the row's size in pixels, its style, and the symbol
// font's family for glyph texts.
QFont RowFont(const ControlRow& row);
// The text a row shows: glyph letters through the glyph layer, the arrow font's letters as the
// nearest Unicode arrows, other texts as they are.
QString RowText(const ControlRow& row);
// The six tab captions of the tab panel's text.
std::vector<QString> TabCaptions(const ControlRow& tabPanel);

// A box that the design makes too small for its text at the window's font: the size it is
// given instead (its left and top stay).
struct GrownBox {
    std::string_view name;
    int index;
    int width;
    int height;
};
std::span<const GrownBox> GrownBoxes();

// The visible content area; a control wholly outside it is parked (hidden, no focus).
inline constexpr int kWindowWidth = 615;
inline constexpr int kWindowHeight = 428;
bool IsParked(const ControlRow& row);

class WindowBuilder {
public:
    // Receives each event that a row's control raises to the window, once per event kind, in
    // binding order (a swatch's key event before its mouse event).
    using Binder = std::function<void(QObject* control, const ControlRow& row, ControlEvent event)>;

    WindowBuilder(QWidget* window, ControlRegistry& registry, Binder binder);

    // Creates the controls of rows in order. A row that cannot be built (an unknown parent, a
    // name registered twice) throws std::runtime_error naming the row.
    void Build(std::span<const ControlRow> rows);
    // Sets the keyboard order of everything built: the window's controls by their tab numbers,
    // each page's after the tab bar, each group's inside the group's place.
    void ApplyTabOrder();

    // Page 1..6 of the tab panel; 0 the window itself.
    QWidget* Page(int page) const;
    // Shows the page of the tab at index (0 = page 1) and hides the others.
    void ShowTab(int index);

    struct Built {
        const ControlRow* row;
        QObject* control;
    };
    const std::vector<Built>& Controls() const { return mBuilt; }

private:
    QObject* Create(const ControlRow& row, QWidget* parent);
    QWidget* ParentOf(const ControlRow& row) const;
    void CreateTabPanel(const ControlRow& row);

    QWidget* mWindow;
    ControlRegistry& mRegistry;
    Binder mBinder;
    QTabBar* mTabBar = nullptr;
    QWidget* mPaneFrame = nullptr;
    std::array<QWidget*, 7> mPages{};
    std::vector<Built> mBuilt;
};

}  // namespace kelvaronde::prefs
