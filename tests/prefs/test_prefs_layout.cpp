// The preferences window's layout: the design rows against the window's design (controls per
// page, arrays and their parents, parked controls), every text inside its box at the window's
// font, no grown box over a neighbour, the keyboard order where the design makes a point of it,
// and the 54 handlers with every binding resolved.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/darkmode.h"
#include "prefs/design_rows.h"
#include "prefs/prefs_widgets.h"
#include "prefs_fixture.h"

namespace kelvaronde::prefstest {
namespace {

using prefs::ControlKind;
using prefs::ControlRow;

// Rows of the first table come before those of the second, so each control is visited once in
// design order; when the second table is empty the list holds only the first table's rows.
std::vector<const ControlRow*> AllRows() {
    std::vector<const ControlRow*> out;
    for (const ControlRow& row : prefs::FirstDesignRows()) out.push_back(&row);
    for (const ControlRow& row : prefs::SecondDesignRows()) out.push_back(&row);
    return out;
}

// Array members get their index after a space, so optPlanets 14 reads "optPlanets 14", while a
// plain control (index -1) reads as its bare name; the text only labels failure messages.
std::string RowName(const ControlRow& row) {
    return std::string(row.name) + (row.index >= 0 ? " " + std::to_string(row.index) : "");
}

// Five steps of 30 plus the 5 rows of step 5 give 155 rows, so the first table must end exactly
// where step 5 stops.
TEST(PrefsDesignRows, FirstTableFollowsTheCreationSteps) {
    // Steps 0 to 4 create 30 controls each; step 5 starts with rcAspColor 5 to 8 and Label51.
    std::map<int, int> perStep;
    // The map's operator[] starts a missing step at zero, so a step with no rows fails its count
    // instead of being skipped.
    for (const ControlRow& row : prefs::FirstDesignRows()) ++perStep[row.step];
    for (int step = 0; step <= 4; ++step) EXPECT_EQ(perStep[step], 30) << "step " << step;
    EXPECT_EQ(perStep[5], 5);
    const auto rows = prefs::FirstDesignRows();
    EXPECT_EQ(rows.front().name, "btnOK");
    EXPECT_EQ(rows[1].name, "TabPanel1");
    EXPECT_EQ(rows.back().name, "Label51");
}

// The checked pages add up to 2 + 23 + 2 + 56 + 59 + 13 = 155, the whole first table; page 5 is
// not checked because it has none of this table's rows.
TEST(PrefsDesignRows, ControlsPerPageOfTheFirstTable) {
    std::map<int, int> perPage;
    for (const ControlRow& row : prefs::FirstDesignRows()) ++perPage[row.page];
    EXPECT_EQ(perPage[0], 2);    // OK, the tab panel
    EXPECT_EQ(perPage[1], 23);   // two groups of the General page
    EXPECT_EQ(perPage[2], 2);    // the natal-positions group and its list
    EXPECT_EQ(perPage[3], 56);   // Show, Aspects and Orbs (but rcAspColor 1), the custom angle
    EXPECT_EQ(perPage[4], 59);   // Colours and Symbols
    EXPECT_EQ(perPage[6], 13);   // Transits from
}

// Both totals need both tables, so the test is skipped while the second is empty; there are more
// controls than names because every member of an array shares its array's name.
TEST(PrefsDesignRows, WholeWindowHas346ControlsUnder193Names) {
    if (prefs::SecondDesignRows().empty()) GTEST_SKIP() << "the second table is empty";
    std::set<std::string> names;
    int controls = 0;
    for (const ControlRow* row : AllRows()) {
        names.insert(std::string(row->name));
        ++controls;
    }
    EXPECT_EQ(controls, 346);
    EXPECT_EQ(names.size(), 193u);
}

struct ArrayCase {
    const char* name;
    std::vector<int> indexes;
};

// Needs both tables, since some array members are declared in the second.
TEST(PrefsDesignRows, ArraysKeepTheirIndexes) {
    if (prefs::SecondDesignRows().empty()) GTEST_SKIP() << "the second table is empty";
    const std::vector<ArrayCase> cases = {
        {"optPlanets", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14}},
        {"optNPlanets", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"optAspects", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"popOrbD", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"rcAspColor", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"rcPlanetCustumColor", {}},
    };
    // Only rows with an index of 0 or more are collected, so plain controls never appear under any
    // name here.
    std::map<std::string, std::vector<int>> found;
    for (const ControlRow* row : AllRows()) {
        if (row->index >= 0) found[std::string(row->name)].push_back(row->index);
    }
    for (const ArrayCase& c : cases) {
        // operator[] yields an empty list for a name with no members, which is what the empty
        // expectation compares against.
        std::vector<int> got = found[c.name];
        // The tables need not list members in ascending order, so the found indexes are sorted
        // before comparing.
        std::sort(got.begin(), got.end());
        std::vector<int> want = c.indexes;
        // The 30 custom-colour members 0 to 29 are added in a loop rather than written out in the
        // case table.
        if (std::string(c.name) == "rcPlanetCustumColor") {
            for (int k = 0; k < 30; ++k) want.push_back(k);
        }
        EXPECT_EQ(got, want) << c.name;
    }
}

struct ParentCase {
    const char* name;
    int index;
    const char* parent;
    int page;
};

TEST(PrefsDesignRows, MembersStandInTheirDesignParents) {
    const std::vector<ParentCase> cases = {
        {"optPlanets", 0, "GroupBox6", 3},   {"optPlanets", 1, "GroupBox6", 3},
        {"optPlanets", 11, "GroupBox6", 3},  {"optPlanets", 14, "GroupBox6", 3},
        {"optPlanets", 2, "TabPanel1", 3},   {"optPlanets", 10, "TabPanel1", 3},
        {"rcAspColor", 0, "GroupBox8", 3},   {"rcAspColor", 9, "GroupBox8", 3},
        {"rcAspColor", 2, "TabPanel1", 3},   {"rcAspColor", 8, "TabPanel1", 3},
        {"optNPlanets", 11, "GroupBox7", 6}, {"rcPlanetCustumColor", 14, "GroupBox5", 4},
        {"lstNatalPos", -1, "GroupBox3", 2}, {"btnOK", -1, "", 0},
        {"txtCust", -1, "TabPanel1", 3},     {"Label51", -1, "TabPanel1", 3},
    };
    // An empty parent with page 0 marks a control that stands on the window itself, as btnOK does.
    for (const ParentCase& c : cases) {
        const ControlRow* found = nullptr;
        // The whole list is scanned and the last match kept, so a duplicated name and index would
        // be judged by its later row.
        for (const ControlRow* row : AllRows()) {
            if (row->name == c.name && row->index == c.index) found = row;
        }
        ASSERT_NE(found, nullptr) << c.name << " " << c.index;
        EXPECT_EQ(found->parent, c.parent) << c.name << " " << c.index;
        EXPECT_EQ(found->page, c.page) << c.name << " " << c.index;
    }
}

// ---------------------------------------------------------------------------------------------

class PrefsLayout : public PrefsFixture {};

// Each row must resolve to a control, and the registry may hold no more controls than there are
// rows: 346 when both tables are filled.
TEST_F(PrefsLayout, EveryRowIsRegisteredAndReachable) {
    prefs::wPrefs* w = Window();
    for (const ControlRow* row : AllRows()) {
        EXPECT_NE(w->Control(row->name, row->index), nullptr) << RowName(*row);
    }
    EXPECT_EQ(w->Registry().ControlCount(), static_cast<int>(AllRows().size()));
}

// A parked control is still built and registered, but hidden and left out of the keyboard order.
TEST_F(PrefsLayout, ParkedControlsExistHiddenAndUnfocusable) {
    prefs::wPrefs* w = Window();
    int parked = 0;
    for (const ControlRow* row : AllRows()) {
        if (!prefs::IsParked(*row)) continue;
        ++parked;
        auto* widget = qobject_cast<QWidget*>(w->Control(row->name, row->index));
        ASSERT_NE(widget, nullptr) << RowName(*row);
        EXPECT_TRUE(widget->isHidden()) << RowName(*row);
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << RowName(*row);
    }
    // Parked rows come only with the second table, so these checks wait until it is filled.
    if (!prefs::SecondDesignRows().empty()) {
        EXPECT_GT(parked, 0);
        EXPECT_NE(w->Control("popNYear1"), nullptr);
        EXPECT_NE(w->Control("optTNNNotify", 13), nullptr);
    }
}

// Equal minimum and maximum sizes mean the window cannot be resized. Builder page n sits under tab
// n - 1: tab 0 shows page 1 and tab 3 shows page 4. A doubled ampersand is needed because a single
// one would mark a keyboard mnemonic.
TEST_F(PrefsLayout, OpensOnTheGeneralTabWithTheDesignsFrame) {
    prefs::wPrefs* w = Window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Set Kelvaronde Preferences"));
    EXPECT_EQ(w->size(), QSize(615, 428));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    QTabBar* tabs = w->TabPanel1();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Planets && Aspects"));  // shows one ampersand
    EXPECT_LE(tabs->sizeHint().width(), 575);
    EXPECT_TRUE(w->Builder().Page(1)->isVisibleTo(w));
    for (int page = 2; page <= 6; ++page) EXPECT_FALSE(w->Builder().Page(page)->isVisibleTo(w)) << page;
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(w->Builder().Page(4)->isVisibleTo(w));
    EXPECT_FALSE(w->Builder().Page(1)->isVisibleTo(w));
    // The design's window coordinates are the controls' own on every page.
    EXPECT_EQ(w->Get<QWidget>("popSignColor")->geometry(), QRect(118, 76, 95, 20));
    EXPECT_EQ(w->Get<QWidget>("optPlanets", 14)->mapTo(w, QPoint(0, 0)), QPoint(54, 334));
    auto* ok = w->Get<QPushButton>("btnOK");
    EXPECT_TRUE(ok->isDefault());
}

// The space a control's text needs beside the text itself, and the box the text must fit.
struct Need {
    int width = 0;
    int height = 0;
};

// The window's font metrics and the row's text feed a measure chosen by the control's kind; the
// caller compares the result with the widget's own size.
Need TextNeed(const ControlRow& row, QWidget* widget) {
    const QFontMetrics fm(widget->font());
    const QString text = prefs::RowText(row);
    Need need;
    switch (row.kind) {
    case ControlKind::Label:
        // Wrapped text is laid out at the widget's width inside a 10000-pixel-tall box, so only
        // the wrapped height can exceed the control.
        if ((row.flags & prefs::kMultiline) != 0) {
            const QRect box = fm.boundingRect(QRect(0, 0, widget->width(), 10000), Qt::TextWordWrap, text);
            need = {box.width(), box.height()};
        } else if (!row.fontName.empty()) {
            // Glyphs and marks drawn from the box's top: their ink must lie inside it.
            const QRect ink = fm.tightBoundingRect(text);
            // tightBoundingRect is relative to the baseline, so ink reaching 2 pixels below the
            // baseline under an ascent of 10 needs 10 + 2 + 1 = 13 rows from the top.
            need = {ink.right() + 1, fm.ascent() + ink.bottom() + 1};
        } else {
            need = {fm.horizontalAdvance(text), fm.height()};
        }
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        const QStyle* style = widget->style();
        const bool radio = row.kind == ControlKind::RadioButton;
        const int indicator = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
        const int indicatorHeight =
            style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight);
        const int spacing = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing);
        // With a 13-pixel indicator, 4 pixels of spacing and 60 pixels of text the control needs
        // 77 wide; the line height is capped at the control's height, so only the indicator and
        // symbol ink can fail on height.
        need = {indicator + spacing + fm.horizontalAdvance(text), std::min(fm.height(), widget->height())};
        if (!row.fontName.empty()) {
            const QRect ink = fm.tightBoundingRect(text);
            need.height = ink.height();
        }
        // The box is drawn whole only inside the control.
        need.height = std::max(need.height, indicatorHeight);
        break;
    }
    case ControlKind::PushButton:
    case ControlKind::BevelButton:
        // A button needs its text plus the style's margin on each side.
        need = {fm.horizontalAdvance(text) + 2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin), fm.height()};
        break;
    case ControlKind::PopupMenu: {
        auto* box = static_cast<QComboBox*>(widget);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.rect = QRect(QPoint(0, 0), box->size());
        // The style's edit-field rectangle is the room left for the row text after the arrow and
        // frame.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        int widest = 0;
        for (int k = 0; k < box->count(); ++k) widest = std::max(widest, fm.horizontalAdvance(box->itemText(k)));
        // The field must hold the widest row; the size is compared with the field's width.
        need = {widest + (widget->width() - field.width()), fm.height()};
        break;
    }
    case ControlKind::GroupBox: {
        auto* frame = static_cast<prefs::GroupFrame*>(widget);
        // The caption starts at the frame's own caption offset, and its trimmed width is added to
        // that offset.
        need = {frame->CaptionRect().left() + fm.horizontalAdvance(frame->Caption().trimmed()), fm.height()};
        break;
    }
    default:
        break;
    }
    return need;
}

TEST_F(PrefsLayout, EveryTextFitsItsBox) {
    prefs::wPrefs* w = Window();
    for (const ControlRow* row : AllRows()) {
        auto* widget = qobject_cast<QWidget*>(w->Control(row->name, row->index));
        // Controls that are not widgets have nothing to measure, and the tab panel's text is
        // checked by its size hint instead.
        if (widget == nullptr || row->kind == ControlKind::TabPanel) continue;
        const Need need = TextNeed(*row, widget);
        EXPECT_LE(need.width, widget->width()) << RowName(*row) << ": text needs " << need.width << " wide";
        EXPECT_LE(need.height, widget->height()) << RowName(*row) << ": text needs " << need.height << " high";
    }
}

// A box grown past its design size (or moved) reaches into no control that the design keeps
// apart from it: every pair of controls of one page that overlap on the window overlap in the
// design too.
TEST_F(PrefsLayout, NoBoxOverlapsANeighbourTheDesignKeepsApart) {
    // Each visible control is placed twice: once by the design's numbers and once by where it
    // actually stands in window coordinates.
    prefs::wPrefs* w = Window();
    struct Placed {
        const ControlRow* row;
        QRect design;
        QRect shown;
    };
    std::vector<Placed> placed;
    for (const ControlRow* row : AllRows()) {
        // Tab panels and parked controls are left out because they are not placed among a page's
        // boxes.
        if (row->kind == ControlKind::TabPanel || prefs::IsParked(*row)) continue;
        auto* widget = qobject_cast<QWidget*>(w->Control(row->name, row->index));
        if (widget == nullptr) continue;  // non-visual
        placed.push_back({row, QRect(row->left, row->top, row->width, row->height),
                          QRect(widget->mapTo(w, QPoint(0, 0)), widget->size())});
    }
    int changed = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& a = placed[i];
        if (a.shown != a.design) ++changed;
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& b = placed[j];
            // Page 0 holds the controls shared by every page, so they are paired with all the
            // others.
            const bool samePage = a.row->page == b.row->page || a.row->page == 0 || b.row->page == 0;
            // If neither box moved or grew, their overlap is exactly the design's own and needs no
            // check.
            if (!samePage || (a.shown == a.design && b.shown == b.design)) continue;
            // Boxes that already overlap in the design may keep overlapping.
            if (a.design.intersects(b.design)) continue;
            const QRect common = a.shown.intersected(b.shown);
            EXPECT_TRUE(common.isEmpty()) << RowName(*a.row) << " and " << RowName(*b.row) << " overlap by "
                                          << common.width() << " x " << common.height() << " at "
                                          << common.x() << ", " << common.y();
        }
    }
    // At least one box must differ from the design, or every pair would have been skipped and the
    // test would prove nothing.
    EXPECT_GT(changed, 0);
}

// A group's frame line passes behind a label that stands on it (a heading in place of a
// caption), never through its text.
TEST_F(PrefsLayout, NoFrameLineRunsThroughALabel) {
    // Each frame is rendered alone onto a transparent image, so any pixel with nonzero alpha is
    // the frame's own ink.
    prefs::wPrefs* w = Window();
    int standing = 0;
    for (prefs::GroupFrame* frame : w->findChildren<prefs::GroupFrame*>()) {
        QImage picture(frame->size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        frame->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
        const int line = frame->LineTop();
        for (QLabel* label : w->findChildren<QLabel*>()) {
            // Only sibling labels are compared, because label geometry is in the shared parent's
            // coordinates; translating by the frame's position puts it in the image's coordinates.
            if (label->parentWidget() != frame->parentWidget() || label->text().isEmpty()) continue;
            const QRect box = label->geometry().translated(-frame->pos());
            const int from = std::max(box.left(), 0);
            const int to = std::min(box.right(), frame->width() - 1);
            // A label counts as standing on the frame only if its rows cover the line and part of
            // its width lies within the frame.
            if (box.top() > line || box.bottom() < line || from > to) continue;
            ++standing;
            int inked = 0;
            for (int x = from; x <= to; ++x) {
                // The two pixel rows from LineTop are treated as the line, and none of them may be
                // inked under the label.
                for (int y = line; y <= line + 1; ++y) inked += qAlpha(picture.pixel(x, y)) != 0 ? 1 : 0;
            }
            EXPECT_EQ(inked, 0) << label->objectName().toStdString() << " on the line of "
                                << frame->objectName().toStdString();
        }
    }
    // "1. Enter your birth data:" and the time-zone note head their groups.
    EXPECT_GE(standing, 2);
}

// A group without a caption ("Outer Wheel" page, the natal colours) draws its top line whole,
// with no gap for a caption it does not have.
TEST_F(PrefsLayout, AFrameWithoutCaptionHasAWholeTopLine) {
    // This frame is expected to have a blank caption; the test stops here if it does not.
    prefs::wPrefs* w = Window();
    auto* frame = w->Get<prefs::GroupFrame>("GroupBox17");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->Caption().trimmed().isEmpty());
    QImage picture(frame->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    frame->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    // Between the rounded corners the line is unbroken.
    int gaps = 0;
    // Four columns at each end are skipped for the rounded corners; every column in between must
    // have ink in one of the line's two rows.
    for (int x = 4; x < frame->width() - 4; ++x) {
        const bool inked = qAlpha(picture.pixel(x, frame->LineTop())) != 0 ||
                           qAlpha(picture.pixel(x, frame->LineTop() + 1)) != 0;
        gaps += inked ? 0 : 1;
    }
    EXPECT_EQ(gaps, 0);
}

// Each mode gets a window of its own, because the window is closed at the end of each pass and
// Window() builds the next one under the new mode.
TEST_F(PrefsLayout, HelpTextsTurnLightYellowInDarkMode) {
    for (const bool dark : {false, true}) {
        const platform::ScopedDarkMode mode(dark);
        prefs::wPrefs* w = Window();
        int help = 0;
        for (const ControlRow* row : AllRows()) {
            // Help texts are recognised by their design colour 0x004080 rather than by name; there
            // must be 23 of them.
            if (row->kind != ControlKind::Label || row->color != 0x004080) continue;
            ++help;
            const QColor ink = w->Get<QLabel>(row->name)->palette().color(QPalette::WindowText);
            EXPECT_EQ(ink, dark ? QColor(0xF9, 0xD3, 0x46) : QColor(0x00, 0x40, 0x80)) << RowName(*row) << " dark " << dark;
        }
        EXPECT_EQ(help, 23);
        // Other labels follow the palette.
        EXPECT_EQ(w->Get<QLabel>("Label1")->palette().color(QPalette::WindowText), w->palette().color(QPalette::WindowText));
        CloseWindow();
    }
}

// The window's font is 12 pixels, but single controls carry their own sizes or styles, as the next
// lines show.
TEST_F(PrefsLayout, TheWindowHasOneFontOfTwelvePixels) {
    prefs::wPrefs* w = Window();
    EXPECT_EQ(w->font().pixelSize(), 12);
    EXPECT_EQ(w->Get<QWidget>("Label1")->font().pixelSize(), 12);
    EXPECT_EQ(w->Get<QWidget>("lblProg")->font().pixelSize(), 9);
    EXPECT_EQ(w->Get<QWidget>("optAspects", 3)->font().pixelSize(), 20);
    EXPECT_TRUE(w->Get<QWidget>("Label31")->font().italic());
}

// Tab moves from one box to the next in the design's keyboard order.
QWidget* NextInChain(QWidget* from) {
    // Controls that refuse focus or are hidden inside the window are passed over; the walk stops
    // if it comes back to the starting control, so it cannot loop forever.
    QWidget* next = from->nextInFocusChain();
    while (next != from && (next->focusPolicy() == Qt::NoFocus || !next->isVisibleTo(from->window()))) {
        next = next->nextInFocusChain();
    }
    return next;
}

// Tab index 5 is the Transits page; there Chiron (member 11) must come between the Moon (1) and
// Mercury (2), not in index order.
TEST_F(PrefsLayout, KeyboardOrderTakesChironAfterMoon) {
    prefs::wPrefs* w = Window();
    // Transits page: Sun, Moon, Chiron, Mercury.
    w->TabPanel1()->setCurrentIndex(5);
    EXPECT_EQ(NextInChain(w->Get<QWidget>("optNPlanets", 1)), w->Get<QWidget>("optNPlanets", 11));
    EXPECT_EQ(NextInChain(w->Get<QWidget>("optNPlanets", 11)), w->Get<QWidget>("optNPlanets", 2));
    // Planets && Aspects page: the group's Sun, Moon, Chiron, Fortuna, then the page's Mercury.
    w->TabPanel1()->setCurrentIndex(2);
    EXPECT_EQ(NextInChain(w->Get<QWidget>("optPlanets", 1)), w->Get<QWidget>("optPlanets", 11));
    EXPECT_EQ(NextInChain(w->Get<QWidget>("optPlanets", 11)), w->Get<QWidget>("optPlanets", 14));
    EXPECT_EQ(NextInChain(w->Get<QWidget>("optPlanets", 14)), w->Get<QWidget>("optPlanets", 2));
    // General page: the coordinates, then the place field, then the hemispheres.
    w->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(NextInChain(w->Get<QWidget>("popLongM")), w->Get<QWidget>("txtPlace"));
    EXPECT_EQ(NextInChain(w->Get<QWidget>("txtPlace")), w->Get<QWidget>("popNS"));
}

// Swatches without a key handler are left out of the keyboard order; the others can take focus.
TEST_F(PrefsLayout, OnlySwatchesWithAKeyHandlerTakeFocus) {
    prefs::wPrefs* w = Window();
    EXPECT_EQ(w->Get<QWidget>("rcSignColor")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w->Get<QWidget>("rcAspColor", 4)->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(w->Get<QWidget>("rcPlanetColor")->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(w->Get<QWidget>("rcPlanetCustumColor", 3)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w->Get<QWidget>("BevelButton1")->focusPolicy(), Qt::NoFocus);
}

// A handler's name is the control's name, an underscore and the event's name, so popNDay with the
// Open bit set needs popNDay_Open.
TEST_F(PrefsLayout, EveryBindingReachesAHandlerAndEveryHandlerIsBound) {
    static const std::map<prefs::ControlEvent, std::string> kEvents = {
        {prefs::kOpen, "Open"},     {prefs::kAction, "Action"},       {prefs::kChange, "Change"},
        {prefs::kMouseDown, "MouseDown"}, {prefs::kKeyDown, "KeyDown"}, {prefs::kValueChanged, "ValueChanged"},
        {prefs::kPageReceived, "PageReceived"}, {prefs::kError, "Error"},
        {prefs::kDownloadComplete, "DownloadComplete"}, {prefs::kReceiveProgress, "ReceiveProgress"},
        {prefs::kColorSelected, "ColorSelected"}};
    std::set<std::string> handlers;
    for (std::string_view name : prefs::HandlerNames()) handlers.insert(std::string(name));
    EXPECT_EQ(handlers.size(), 54u);
    std::set<std::string> bound;
    int bindings = 0;
    for (const ControlRow* row : AllRows()) {
        for (const auto& [event, eventName] : kEvents) {
            // Each event bit set in the row's mask is one binding, so a row can yield several
            // handler names.
            if ((row->events & event) == 0) continue;
            const std::string name = std::string(row->name) + "_" + eventName;
            EXPECT_TRUE(handlers.contains(name)) << RowName(*row) << " binds " << name;
            bound.insert(name);
            ++bindings;
        }
    }
    // With both tables filled there are 121 bindings for 54 handlers, because members of an array
    // share one name and so one handler; bound must equal handlers, so no handler is left unbound.
    if (!prefs::SecondDesignRows().empty()) {
        EXPECT_EQ(bindings, 121);
        EXPECT_EQ(bound, handlers);
    }
}

}  // namespace
}  // namespace kelvaronde::prefstest
