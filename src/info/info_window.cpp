#include "info/info_window.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/engine_startup.h"
#include "app/window_place.h"
#include "info/shared_window.h"
#include "platform/focus_ring.h"
#include "platform/glyphs.h"
#include "platform/text_fit.h"

namespace kelvaronde::info {
namespace {

using Kind = ControlDesign::Kind;

// Height of a list row over the font size: twelve house rows fill the houses list exactly.
constexpr int kRowPadding = 3;

QString Text(const char* s) { return QString::fromUtf8(s); }

ListWindowDesign HousesDesign() {
    ListWindowDesign d;
    d.className = "wHInfo";
    d.title = "Houses";
    d.size = QSize(164, 314);
    d.topKey = "HWindowTop";
    d.leftKey = "HWindowLeft";
    d.controls = {
        {Kind::List, "lstHouses", "", QRect(10, 32, 144, 230)},
        {Kind::Label, "Label1", "Longitude", QRect(44, 0, 73, 20), Qt::AlignLeft | Qt::AlignVCenter},
        {Kind::Button, "PushButton1", "Close", QRect(74, 274, 80, 20)},
    };
    d.columnCount = 2;
    // The house number's column ends where the heading "Longitude" begins.
    d.columnWidths = {33};
    d.rows = &HouseRows;
    return d;
}

ListWindowDesign PositionsDesign() {
    ListWindowDesign d;
    d.className = "wInfo";
    d.title = "Positions of the planets";
    d.size = QSize(387, 385);
    d.topKey = "IWindowTop";
    d.leftKey = "IWindowLeft";
    d.controls = {
        {Kind::Button, "PushButton1", "Close", QRect(300, 345, 80, 20)},
        {Kind::List, "lstPlanets", "", QRect(8, 39, 372, 268)},
        {Kind::Label, "Label1", "Longitude", QRect(33, 14, 75, 20), Qt::AlignCenter},
        {Kind::Label, "Label3", "Declination", QRect(168, 14, 75, 20), Qt::AlignCenter},
        {Kind::Label, "Label4", "Speed", QRect(287, 14, 63, 20), Qt::AlignCenter},
    };
    d.columnCount = 4;
    // Glyph, position, declination; the speed takes the rest. Each heading lies within its
    // column: in the list's inner pixels the columns start at 0, 32, 132 and 260, the
    // headings span 24..99, 159..234 and 278..341.
    d.columnWidths = {32, 100, 128};
    d.rows = &PositionRows;
    return d;
}

ListWindowDesign AspectsDesign(bool natal) {
    ListWindowDesign d;
    d.className = natal ? "wAspectsToNatal" : "wAspects";
    d.title = natal ? "Aspects > Natal" : "Aspects > Transits";
    d.size = natal ? QSize(146, 427) : QSize(146, 423);
    d.topKey = natal ? "NWindowTop" : "AWindowTop";
    d.leftKey = natal ? "NWindowLeft" : "AWindowLeft";
    if (natal) {
        d.controls = {
            {Kind::List, "lstAspects", "", QRect(8, 18, 134, 381)},
            {Kind::Button, "PushButton1", "Close", QRect(59, 401, 80, 20)},
            {Kind::Label, "Label1", "Orb", QRect(93, 1, 36, 14)},
        };
    } else {
        d.controls = {
            {Kind::List, "lstAspects", "", QRect(5, 26, 134, 365)},
            {Kind::Button, "PushButton1", "Close", QRect(59, 393, 80, 20)},
            {Kind::Label, "Label1", "Orb", QRect(93, 4, 36, 14), Qt::AlignLeft | Qt::AlignVCenter},
        };
    }
    d.columnCount = 2;
    d.columnWidths = {0};  // two halves
    d.horizontalScrollBar = !natal;
    d.rows = natal ? &NatalAspectRows : &TransitAspectRows;
    return d;
}

QPointer<wHInfo> g_houses;
QPointer<wInfo> g_positions;
QPointer<wAspects> g_aspects;
QPointer<wAspectsToNatal> g_natalAspects;

}  // namespace

InfoListWindow::InfoListWindow(ListWindowDesign design) : QWidget(nullptr), mDesign(std::move(design)) {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // Quitting while the window is open closes it first, so that it stores its place.
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (isVisible()) close();
        });
    }
}

InfoListWindow::~InfoListWindow() = default;

void InfoListWindow::Layout() {
    setObjectName(Text(mDesign.className));
    setWindowTitle(Text(mDesign.title));
    // An ordinary window with a minimise button only; neither resizable nor maximisable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(mDesign.size);
}

void InfoListWindow::CreateControls() {
    for (const ControlDesign& c : mDesign.controls) {
        switch (c.kind) {
        case Kind::List: {
            mList = new QTableWidget(this);
            mList->setObjectName(Text(c.name));
            SetUpList(mList, c);
            break;
        }
        case Kind::Label: {
            auto* label = new QLabel(Text(c.text), this);
            label->setObjectName(Text(c.name));
            label->setGeometry(c.geometry);
            label->setAlignment(c.alignment);
            break;
        }
        case Kind::Button: {
            mButton = new QPushButton(Text(c.text), this);
            mButton->setObjectName(Text(c.name));
            mButton->setGeometry(c.geometry);
            mButton->setAutoDefault(false);
            mButton->setDefault(false);
            connect(mButton, &QPushButton::clicked, this, &InfoListWindow::PushButton1_Action);
            break;
        }
        }
    }
    // The headings and the button show their whole text at the desktop's font, and the
    // frame its whole title.
    platform::FitTextBoxes(this);
    WidenForTitle();
}

void InfoListWindow::WidenForTitle() {
    const int extra = platform::TitleWidthNeeded(this) - width();
    if (extra <= 0 || mList == nullptr) return;
    const QRect list = mList->geometry();
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || control == mList || control->isWindow()) continue;
        // A control over the list's later columns moves with them: by the share of the extra
        // width that lies left of its middle.
        const double along = (control->geometry().center().x() - list.x()) / static_cast<double>(list.width());
        control->move(control->x() + static_cast<int>(std::lround(extra * std::clamp(along, 0.0, 1.0))),
                      control->y());
    }
    mList->setGeometry(list.x(), list.y(), list.width() + extra, list.height());
    setFixedSize(width() + extra, height());
}

void InfoListWindow::SetUpList(QTableWidget* list, const ControlDesign& design) {
    list->setGeometry(design.geometry);
    list->setColumnCount(mDesign.columnCount);
    QFont font = platform::GlyphFont(list->font());
    font.setPixelSize(kListFontSize);
    list->setFont(font);
    list->setShowGrid(true);
    list->setGridStyle(Qt::DotLine);
    list->setWordWrap(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(false);
    // Tab and Shift+Tab move on to the window's next control, not from cell to cell; the list
    // shows that it has the focus by a ring.
    list->setTabKeyNavigation(false);
    platform::ShowFocusRing(list);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(mDesign.horizontalScrollBar ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No heading row or column.
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(kListFontSize + kRowPadding);

    QHeaderView* columns = list->horizontalHeader();
    columns->setSectionsMovable(false);
    columns->setMinimumSectionSize(1);
    for (int c = 0; c < mDesign.columnCount; ++c) {
        const int width = c < static_cast<int>(mDesign.columnWidths.size()) ? mDesign.columnWidths[c] : 0;
        if (width > 0) {
            columns->setSectionResizeMode(c, QHeaderView::Fixed);
            columns->resizeSection(c, width);
        } else {
            columns->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
}

void InfoListWindow::Event_Open() {
    // Held within the screen it opens on, on a screen smaller than the window (the list scrolls).
    const QRect place = app::StoredWindowGeometry(mDesign.topKey, mDesign.leftKey, size());
    if (place.size() != size()) setFixedSize(place.size());
    move(place.topLeft());
    DrawList();
}

void InfoListWindow::DrawList() {
    // Every row goes; every cell of the new rows is centred.
    mList->setRowCount(0);
    const InfoRows rows = mDesign.rows(app::SharedEngine());
    mList->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < mList->rowCount(); ++row) {
        const InfoRow& cells = rows[row];
        for (int c = 0; c < mDesign.columnCount && c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(platform::DisplayText(cells[c]));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            mList->setItem(row, c, item);
        }
    }
    // No row is selected or current: without this the list would make its first row the
    // current one when it first takes the focus, and show it highlighted.
    mList->clearSelection();
    mList->setCurrentIndex(QModelIndex());
}

void InfoListWindow::Event_Close() {
    app::StoreWindowPlace(mDesign.topKey, mDesign.leftKey, pos());
}

void InfoListWindow::PushButton1_Action() { close(); }

void InfoListWindow::closeEvent(QCloseEvent* event) {
    // Close events can come twice (the button, then the end of the program); the place is
    // stored once per opening.
    if (!mClosed) {
        mClosed = true;
        Event_Close();
    }
    event->accept();
}

wHInfo::wHInfo() : InfoListWindow(HousesDesign()) {}
wInfo::wInfo() : InfoListWindow(PositionsDesign()) {}
wAspects::wAspects() : InfoListWindow(AspectsDesign(false)) {}
wAspectsToNatal::wAspectsToNatal() : InfoListWindow(AspectsDesign(true)) {}

wHInfo* wHInfoInstance() { return SharedInstance(g_houses); }
wInfo* wInfoInstance() { return SharedInstance(g_positions); }
wAspects* wAspectsInstance() { return SharedInstance(g_aspects); }
wAspectsToNatal* wAspectsToNatalInstance() { return SharedInstance(g_natalAspects); }

wHInfo* OpenHInfo() { return OpenWindow(g_houses); }
wInfo* OpenInfo() { return OpenWindow(g_positions); }
wAspects* OpenAspects() { return OpenWindow(g_aspects); }
wAspectsToNatal* OpenAspectsToNatal() { return OpenWindow(g_natalAspects); }

}  // namespace kelvaronde::info
