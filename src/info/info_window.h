#pragma once
// The frame of the four information lists (houses, positions, transit aspects, natal
// aspects): a fixed-size top-level window with a symbol-font list, heading labels above it
// and a "Close" button. The window opens at the place stored under its two settings keys,
// fills its list once from the shared engine state, and stores its place when it closes.
// Each list is a snapshot: nothing refreshes it while the window stays open. The geometry of
// ListWindowDesign is the minimum: headings and the button grow to show their whole text at
// the desktop's font, and a window too narrow for its title grows with its list.
//
// The windows have no parent, so an open list keeps the program running after the clock
// window has closed. Each deletes itself when closed; its getter builds a new one next time.

#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

#include "engine/chart_engine.h"
#include "info/info_rows.h"

class QCloseEvent;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvaronde::info {

// Size of the symbol-font lists, in the same units as the window geometry (logical pixels):
// 16, at which twelve house rows fill the houses list.
inline constexpr int kListFontSize = 16;

// One control of a list window, in design order (creation and tab order).
struct ControlDesign {
    enum class Kind { List, Label, Button };
    Kind kind = Kind::Label;
    const char* name = "";
    const char* text = "";  // label text or button caption; unused for the list
    QRect geometry;         // left, top, width, height in the window's content area
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;  // labels only
};

// Everything that tells one list window from another.
struct ListWindowDesign {
    const char* className = "";  // the window's object name
    const char* title = "";
    QSize size;
    const char* topKey = "";
    const char* leftKey = "";
    std::vector<ControlDesign> controls;
    int columnCount = 2;
    // Width in pixels of each column but the last; the last takes what is left. An entry of
    // 0 shares what is left evenly with the last column.
    std::vector<int> columnWidths;
    bool horizontalScrollBar = false;  // shown when the rows need it; the vertical one always is
    InfoRows (*rows)(const engine::ChartEngine&) = nullptr;
};

class InfoListWindow : public QWidget {
    Q_OBJECT
public:
    explicit InfoListWindow(ListWindowDesign design);
    ~InfoListWindow() override;

    // Places the window from its two keys (top first), then fills its list.
    void Event_Open();
    // Stores the window's top, then its left edge, and saves the settings file; tells the
    // user when the save fails. The window closes in either case.
    void Event_Close();
    // Refills the list from the shared engine state.
    void DrawList();
    // The "Close" button: closes this window.
    void PushButton1_Action();

    QTableWidget* List() const { return mList; }
    QPushButton* PushButton1() const { return mButton; }
    // True once the window has closed (it is then about to be deleted).
    bool IsClosed() const { return mClosed; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void SetUpList(QTableWidget* list, const ControlDesign& design);
    // Widens a window too narrow for its frame to show its whole title: the list takes the
    // extra width, the other controls keep their places relative to its columns.
    void WidenForTitle();

    ListWindowDesign mDesign;
    QTableWidget* mList = nullptr;
    QPushButton* mButton = nullptr;
    bool mClosed = false;
};

// The houses list: "Houses", keys HWindowTop and HWindowLeft.
class wHInfo final : public InfoListWindow {
    Q_OBJECT
public:
    wHInfo();
    QTableWidget* lstHouses() const { return List(); }
};

// The positions list: "Positions of the planets", keys IWindowTop and IWindowLeft.
class wInfo final : public InfoListWindow {
    Q_OBJECT
public:
    wInfo();
};

// The transit-to-transit aspect list: "Aspects > Transits", keys AWindowTop and AWindowLeft.
class wAspects final : public InfoListWindow {
    Q_OBJECT
public:
    wAspects();
};

// The transit-to-natal aspect list: "Aspects > Natal", keys NWindowTop and NWindowLeft.
class wAspectsToNatal final : public InfoListWindow {
    Q_OBJECT
public:
    wAspectsToNatal();
};

// Shared instances: the open window of the class, or a new one, placed and filled (its Open
// event has run) but not yet shown.
wHInfo* wHInfoInstance();
wInfo* wInfoInstance();
wAspects* wAspectsInstance();
wAspectsToNatal* wAspectsToNatalInstance();

// The open window of the class, or null; builds nothing.
wHInfo* OpenHInfo();
wInfo* OpenInfo();
wAspects* OpenAspects();
wAspectsToNatal* OpenAspectsToNatal();

}  // namespace kelvaronde::info
