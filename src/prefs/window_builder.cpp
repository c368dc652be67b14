// Builds the preferences window's controls from its design rows.

#include "prefs/window_builder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/focus_ring.h"
#include "platform/glyphs.h"
#include "prefs/prefs_nonvisual.h"
#include "prefs/prefs_widgets.h"

namespace kelvaronde::prefs {

namespace {

constexpr int kSystemPixels = 12;
constexpr std::string_view kTabPanel = "TabPanel1";
// How far the page frame reaches up under the tab bar, as QTabWidget draws it.
constexpr int kPaneOverlap = 1;

// The letters of the arrow font that the design uses, as the nearest Unicode arrows.
struct ArrowLetter {
    std::string_view letter;
    const char16_t* arrow;
};
constexpr std::array<ArrowLetter, 2> kArrowLetters{{
    {"9", u"\u25BA"},  // a right-pointing mark before an instruction
    {"r", u"\u25B2"},  // an upward mark under the glyph-size slider
}};

// Boxes too small for their text at the window's font.
constexpr auto kGrown = std::to_array<GrownBox>({
    // The degree marks: a 22-pixel degree glyph sits well below the top of its line, so a
    // 7 by 7 box would show nothing; the box keeps its place, takes the orb row's height and
    // the mark's width.
    {"Label33", -1, 9, 20},
    {"Label34", -1, 9, 20},
    {"Label35", -1, 9, 20},
    {"Label36", -1, 9, 20},
    {"Label37", -1, 9, 20},
    {"Label38", -1, 9, 20},
    {"Label39", -1, 9, 20},
    {"Label40", -1, 9, 20},
    {"Label41", -1, 9, 20},
    {"Label52", -1, 9, 20},
    // The body glyphs over the custom colour row: a 12-pixel symbol is about 12 by 14.
    {"Label19", -1, 13, 15},
    {"Label20", -1, 13, 15},
    {"Label21", -1, 13, 15},
    {"Label22", -1, 13, 15},
    {"Label23", -1, 13, 15},
    {"Label24", -1, 13, 15},
    {"Label25", -1, 13, 15},
    {"Label26", -1, 13, 15},
    {"Label27", -1, 13, 15},
    {"Label28", -1, 13, 15},
    {"Label43", -1, 13, 15},
    {"Label44", -1, 13, 15},
    // Pluto's glyph stands two pixels lower than the others, just over its swatch.
    {"Label45", -1, 13, 14},
    // Ascendant and Midheaven, which the symbol fallback writes as two letters.
    {"Label100", -1, 20, 15},
    {"Label101", -1, 20, 15},
    // The arrow before the custom-colour instruction, and the instruction itself.
    {"Label47", -1, 15, 20},
    {"Label31", -1, 237, 20},
    // "Degrees + Minutes" in the two position-number pop-ups.
    {"popPlanetNumber", -1, 142, 20},
    {"popCuspNumber", -1, 142, 20},
    // Four lines of the tray-icon note.
    {"Label67", -1, 225, 49},
    // Outer Wheel page: the natal body glyphs, Ascendant and Midheaven, the arrow and the
    // instruction, the note on the two start-up switches.
    {"Label81", -1, 13, 15},
    {"Label82", -1, 13, 15},
    {"Label83", -1, 13, 15},
    {"Label84", -1, 13, 15},
    {"Label85", -1, 13, 15},
    {"Label86", -1, 13, 15},
    {"Label87", -1, 13, 15},
    {"Label88", -1, 13, 15},
    {"Label89", -1, 13, 15},
    {"Label93", -1, 13, 15},
    {"Label94", -1, 13, 15},
    {"Label95", -1, 13, 15},
    {"Label96", -1, 13, 15},
    {"Label102", -1, 20, 15},
    {"Label103", -1, 20, 15},
    {"Label98", -1, 15, 22},
    {"Label90", -1, 237, 20},
    // Four lines of the start-up note, wider rather than taller: "Show outer wheel" lies right
    // under it, the "Show" group well to its right.
    {"Label92", -1, 300, 67},
    // Natal page: the numbered steps and the progress text.
    {"Label59", -1, 231, 20},
    {"Label61", -1, 125, 20},
    {"Label64", -1, 240, 20},
    {"lblProg2", -1, 44, 18},
    // Transits page: the transit orb's degree mark (as the aspect rows'), the scan note.
    {"Label56", -1, 9, 20},
    {"Label76", -1, 177, 100},
    // The last scan box, 13 high in the design, cuts its tick box and caption short; it keeps
    // its top, and the parked notice boxes of the same row grow alike.
    {"optSPlanets", 13, 100, 15},
    {"optTTTNotify", 13, 100, 15},
    {"optTNNNotify", 13, 100, 15},
    // The update-check group and the parked slider-hours label.
    {"btnCheckNow", -1, 80, 20},
    {"Label58", -1, 68, 20},
    {"Label78", -1, 190, 20},
});

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool IsNonVisual(ControlKind kind) { return kind == ControlKind::Socket || kind == ControlKind::ColorPicker; }

std::string ContainerKey(const ControlRow& row) {
    if (row.parent.empty()) return {};
    if (row.parent == kTabPanel) return "page:" + std::to_string(row.page);
    return std::string(row.parent);
}

}  // namespace

QFont WindowFont() {
    QFont font = QApplication::font();
    font.setPixelSize(kSystemPixels);
    return font;
}

QFont RowFont(const ControlRow& row) {
    QFont font = WindowFont();
    font.setPixelSize(row.fontSize > 0 ? row.fontSize : kSystemPixels);
    font.setBold((row.flags & kBold) != 0);
    font.setItalic((row.flags & kItalic) != 0);
    font.setUnderline((row.flags & kUnderline) != 0);
    if (row.fontName == kGlyphFontName) font = platform::GlyphFont(font);
    return font;
}

QString RowText(const ControlRow& row) {
    if (row.fontName == kGlyphFontName) return platform::DisplayText(row.text);
    if (row.fontName == kArrowFontName) {
        for (const auto& [letter, arrow] : kArrowLetters) {
            if (row.text == letter) return QString::fromUtf16(arrow);
        }
    }
    return Utf8(row.text);
}

std::vector<QString> TabCaptions(const ControlRow& tabPanel) {
    std::vector<QString> out;
    for (const QString& caption : Utf8(tabPanel.text).split(QStringLiteral("\r\n"))) out.push_back(caption);
    return out;
}

std::span<const GrownBox> GrownBoxes() { return kGrown; }

bool IsParked(const ControlRow& row) {
    if ((row.flags & kParked) != 0) return true;
    if (IsNonVisual(row.kind)) return false;
    const bool outside = row.left >= kWindowWidth || row.top >= kWindowHeight ||
                         row.left + row.width <= 0 || row.top + row.height <= 0;
    return outside;
}

WindowBuilder::WindowBuilder(QWidget* window, ControlRegistry& registry, Binder binder)
    : mWindow(window), mRegistry(registry), mBinder(std::move(binder)) {
    mPages[0] = window;
}

QWidget* WindowBuilder::Page(int page) const {
    if (page < 0 || page >= static_cast<int>(mPages.size())) return nullptr;
    return mPages[static_cast<std::size_t>(page)];
}

void WindowBuilder::ShowTab(int index) {
    for (int page = 1; page < static_cast<int>(mPages.size()); ++page) {
        if (mPages[static_cast<std::size_t>(page)] != nullptr) {
            mPages[static_cast<std::size_t>(page)]->setVisible(page == index + 1);
        }
    }
}

void WindowBuilder::CreateTabPanel(const ControlRow& row) {
    mTabBar = new QTabBar(mWindow);
    mTabBar->setObjectName(Utf8(row.name));
    mTabBar->setDrawBase(false);
    mTabBar->setExpanding(false);
    mTabBar->setUsesScrollButtons(false);
    for (const QString& caption : TabCaptions(row)) mTabBar->addTab(caption);
    const int barHeight = mTabBar->sizeHint().height();
    mTabBar->setGeometry(row.left, row.top, row.width, barHeight);

    // The pane frame from under the tab bar to the panel's bottom edge.
    mPaneFrame = new TabPaneFrame(mWindow);
    mPaneFrame->setObjectName(QStringLiteral("TabPanel1Pane"));
    const int paneTop = row.top + barHeight - kPaneOverlap;
    mPaneFrame->setGeometry(row.left, paneTop, row.width, row.top + row.height - paneTop);

    // Pages cover the whole window with the window's origin; they lie under the window's own
    // controls and the tab bar, above the pane frame.
    for (int page = 1; page < static_cast<int>(mPages.size()); ++page) {
        auto* w = new QWidget(mWindow);
        w->setObjectName(QStringLiteral("TabPanel1Page%1").arg(page));
        w->setGeometry(0, 0, kWindowWidth, kWindowHeight);
        w->setVisible(false);
        w->lower();
        mPages[static_cast<std::size_t>(page)] = w;
    }
    mPaneFrame->lower();
    const int selected = std::max(0, row.selectedRow);
    mTabBar->setCurrentIndex(selected);
    ShowTab(selected);
    QObject::connect(mTabBar, &QTabBar::currentChanged, mWindow, [this](int index) { ShowTab(index); });
    if (!mRegistry.Register(row.name, row.index, mTabBar)) {
        throw std::runtime_error("design row registered twice: " + std::string(row.name));
    }
}

QWidget* WindowBuilder::ParentOf(const ControlRow& row) const {
    if (row.page == 0) return mWindow;
    QWidget* page = Page(row.page);
    if (page == nullptr) {
        throw std::runtime_error("design row on a page that does not exist: " + std::string(row.name));
    }
    return page;
}

QObject* WindowBuilder::Create(const ControlRow& row, QWidget* parent) {
    const QString text = RowText(row);
    QWidget* widget = nullptr;
    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        if ((row.flags & kMultiline) != 0) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else if (row.fontName == kGlyphFontName || row.fontName == kArrowFontName) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else {
            Qt::Alignment horizontal = Qt::AlignLeft;
            if ((row.flags & kAlignCenter) != 0) horizontal = Qt::AlignHCenter;
            if ((row.flags & kAlignRight) != 0) horizontal = Qt::AlignRight;
            label->setAlignment(horizontal | Qt::AlignVCenter);
        }
        label->setFocusPolicy(Qt::NoFocus);
        widget = label;
        break;
    }
    case ControlKind::PushButton:
    case ControlKind::BevelButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        if ((row.flags & kDefault) != 0) {
            button->setAutoDefault(true);
            button->setDefault(true);
        }
        widget = button;
        break;
    }
    case ControlKind::PopupMenu: {
        auto* box = new QComboBox(parent);
        if (!row.rows.empty()) box->addItems(Utf8(row.rows).split(QLatin1Char('\n')));
        if (row.selectedRow >= 0 && row.selectedRow < box->count()) {
            box->setCurrentIndex(row.selectedRow);
        } else if (row.selectedRow >= 0) {
            // A design selection beyond the design rows applies once the Open fill has run.
            box->setProperty("designRow", row.selectedRow);
        }
        widget = box;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        box->setChecked((row.flags & kChecked) != 0);
        widget = box;
        break;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, parent);
        radio->setChecked((row.flags & kChecked) != 0);
        widget = radio;
        break;
    }
    case ControlKind::TextField: {
        auto* field = new QLineEdit(text, parent);
        widget = field;
        break;
    }
    case ControlKind::TextArea: {
        auto* area = new QPlainTextEdit(text, parent);
        widget = area;
        break;
    }
    case ControlKind::ListBox: {
        // The one list box: four columns of 10, 40, 10 and 40 per cent of its width, a blank
        // heading row (not shown), grid lines, one row selectable at a time.
        auto* list = new ShareColumnsList({10, 40, 10, 40}, parent);
        list->horizontalHeader()->setVisible(false);
        list->verticalHeader()->setVisible(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setShowGrid(true);
        list->setGridStyle(Qt::DotLine);
        list->setWordWrap(false);
        list->setTextElideMode(Qt::ElideNone);
        list->setDragEnabled(false);
        // Tab and Shift+Tab move on to the window's next control, not from cell to cell; the
        // list shows that it has the focus by a ring.
        list->setTabKeyNavigation(false);
        platform::ShowFocusRing(list);
        widget = list;
        break;
    }
    case ControlKind::GroupBox:
        widget = new GroupFrame(text, parent);
        break;
    case ControlKind::Swatch: {
        auto* swatch = new ColorSwatch(parent);
        swatch->SetFillColor(QColor::fromRgb(row.color == kDefaultColor ? 0u : row.color));
        // Only a swatch that handles keys takes the keyboard focus.
        swatch->setFocusPolicy((row.events & kKeyDown) != 0 ? Qt::StrongFocus : Qt::NoFocus);
        widget = swatch;
        break;
    }
    case ControlKind::ProgressWheel:
        widget = new BusyIndicator(parent);
        break;
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(row.minimum, row.maximum);
        slider->setSingleStep(1);
        slider->setPageStep(20);
        slider->setTickPosition(QSlider::NoTicks);
        slider->setTracking(false);
        slider->setValue(row.value);
        widget = slider;
        break;
    }
    case ControlKind::Socket:
        return new LookupSocket(mWindow);
    case ControlKind::ColorPicker:
        return new ColorPickerPanel(mWindow);
    case ControlKind::TabPanel:
        return nullptr;  // built by CreateTabPanel
    }

    widget->setFont(RowFont(row));
    if (row.kind == ControlKind::ListBox) {
        // Cells in the symbol font at the row's size.
        auto* list = static_cast<QTableWidget*>(widget);
        // Fifteen rows fill the list's height where the font allows.
        const int fit = (row.height - 2 * list->frameWidth()) / 15;
        list->verticalHeader()->setMinimumSectionSize(1);
        list->verticalHeader()->setDefaultSectionSize(std::max(fit, QFontMetrics(list->font()).height()));
    }
    if (row.color != kDefaultColor && row.kind == ControlKind::Label) {
        QPalette colours = widget->palette();
        colours.setColor(QPalette::WindowText, QColor::fromRgb(row.color));
        widget->setPalette(colours);
    }
    if (!row.tooltip.empty()) widget->setToolTip(Utf8(row.tooltip));
    int width = row.width;
    int height = row.height;
    for (const GrownBox& grown : kGrown) {
        if (grown.name == row.name && grown.index == row.index) {
            width = grown.width;
            height = grown.height;
        }
    }
    widget->setGeometry(row.left, row.top, width, height);
    if ((row.flags & kDisabled) != 0) widget->setEnabled(false);
    if ((row.flags & kNoFocus) != 0) widget->setFocusPolicy(Qt::NoFocus);
    if (IsParked(row)) {
        // Outside the visible area: it exists and holds its value, but nobody reaches it.
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setVisible(false);
        widget->setProperty("parked", true);
    } else {
        widget->setVisible((row.flags & kHidden) == 0);
    }
    return widget;
}

void WindowBuilder::Build(std::span<const ControlRow> rows) {
    for (const ControlRow& row : rows) {
        if (row.kind == ControlKind::TabPanel) {
            CreateTabPanel(row);
            mBuilt.push_back({&row, mTabBar});
            continue;
        }
        if (!row.parent.empty() && row.parent != kTabPanel && mRegistry.Find(row.parent) == nullptr) {
            throw std::runtime_error("design row inside an unknown group: " + std::string(row.name));
        }
        QObject* control = Create(row, IsNonVisual(row.kind) ? mWindow : ParentOf(row));
        control->setObjectName(row.index >= 0 ? QStringLiteral("%1_%2").arg(Utf8(row.name)).arg(row.index)
                                              : Utf8(row.name));
        if (!mRegistry.Register(row.name, row.index, control)) {
            delete control;
            throw std::runtime_error("design row registered twice: " + std::string(row.name) + " " +
                                     std::to_string(row.index));
        }
        mBuilt.push_back({&row, control});
        // A label of a group: its frame's top line passes behind it, never through its text.
        if (row.kind == ControlKind::Label) {
            auto* frame = qobject_cast<GroupFrame*>(mRegistry.Find(row.parent));
            auto* label = qobject_cast<QWidget*>(control);
            if (frame != nullptr && label != nullptr) frame->KeepClearOf(label->geometry().translated(-frame->pos()));
        }
        // Events in binding order: a key event before a mouse event.
        static constexpr std::array<ControlEvent, 11> kOrder{
            kOpen, kAction, kChange, kKeyDown, kMouseDown, kValueChanged,
            kPageReceived, kError, kDownloadComplete, kReceiveProgress, kColorSelected};
        for (ControlEvent event : kOrder) {
            if ((row.events & event) != 0 && mBinder) mBinder(control, row, event);
        }
    }
}

void WindowBuilder::ApplyTabOrder() {
    std::map<std::string, std::vector<const Built*>> children;
    for (const Built& built : mBuilt) {
        if (IsNonVisual(built.row->kind)) continue;
        children[ContainerKey(*built.row)].push_back(&built);
    }
    for (auto& [key, list] : children) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Built* a, const Built* b) { return a->row->tab < b->row->tab; });
    }
    std::vector<QWidget*> chain;  // focusable widgets in keyboard order
    std::function<void(const std::string&)> visit = [&](const std::string& key) {
        const auto it = children.find(key);
        if (it == children.end()) return;
        for (const Built* built : it->second) {
            auto* widget = qobject_cast<QWidget*>(built->control);
            if (built->row->kind == ControlKind::GroupBox) {
                visit(std::string(built->row->name));
            } else if (built->row->kind == ControlKind::TabPanel) {
                chain.push_back(mTabBar);
                for (int page = 1; page < static_cast<int>(mPages.size()); ++page) visit("page:" + std::to_string(page));
            } else if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) {
                chain.push_back(widget);
            }
        }
    };
    visit({});
    for (std::size_t k = 1; k < chain.size(); ++k) QWidget::setTabOrder(chain[k - 1], chain[k]);
}

}  // namespace kelvaronde::prefs
