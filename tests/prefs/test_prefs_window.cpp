// The preferences window as the user meets it: opened from the clock's "Preferences" command
// as a modal child of the clock window, closed by OK, Cancel, Escape and the close box with the
// clock repainted each time; one window at a time; the pop-ups filled before the window's Open;
// the swatches' colour dialog and the keys a focused swatch takes; Tab out of the natal list;
// the natal list's columns within its width and its focus ring; the birth-data group's tip;
// Return in a place field.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "clock/clock_canvas.h"
#include "clock/clock_window.h"
#include "clock/menus.h"
#include "prefs/prefs_widgets.h"
#include "prefs_fixture.h"
#include "support/focus_mark_check.h"
#include "support/text_fit_check.h"

namespace kelvaronde::prefstest {
namespace {

using prefs::wPrefs;

class PrefsWindow : public PrefsFixture {
protected:
    // Shows the window, active, on its Natal page; returns the natal list (nullptr when the
    // window did not become active or has none).
    QTableWidget* ShowNatalList() {
        wPrefs* w = Window();
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w)) return nullptr;
        w->TabPanel1()->setCurrentIndex(1);
        auto* list = w->Get<QTableWidget>("lstNatalPos");
        if (list == nullptr || !QTest::qWaitFor([list] { return list->isVisible(); })) return nullptr;
        QApplication::processEvents();
        return list;
    }
};

// Runs `inside` once the modal window is up, from inside its own event loop.
void WhenOpen(std::function<void(wPrefs*)> inside) {
    QTimer::singleShot(0, [inside] {
        wPrefs* w = prefs::OpenPrefsWindow();
        ASSERT_NE(w, nullptr);
        inside(w);
    });
}

struct CloseCase {
    const char* way;
    std::function<void(wPrefs*)> close;
    int result;
};

TEST_F(PrefsWindow, OpensFromTheClockMenuModallyAndEveryCloseRepaintsTheClock) {
    clock::wClock* clock = clock::wClockInstance();
    ASSERT_NE(clock, nullptr);
    int repaints = 0;
    prefs::SetClockHooks({[]() -> QWidget* { return clock::OpenClockWindow(); },
                          [&repaints] {
                              ++repaints;
                              if (auto* c = clock::OpenClockWindow()) c->gClock1()->update();
                          }});
    clock::SetWindowCommand(clock::WindowCommand::Preferences, &prefs::ShowPreferencesWindow);
    QAction* command = clock::MainMenuBarInstance()->FindItem(QStringLiteral("FileSettings"));
    ASSERT_NE(command, nullptr);

    const std::vector<CloseCase> cases = {
        {"OK", [](wPrefs* w) { w->Get<QPushButton>("btnOK")->click(); }, QDialog::Accepted},
        {"Cancel", [](wPrefs* w) { w->Get<QPushButton>("btnCancel")->click(); }, QDialog::Rejected},
        {"Escape", [](wPrefs* w) { QTest::keyClick(w, Qt::Key_Escape); }, QDialog::Rejected},
        {"Return", [](wPrefs* w) { QTest::keyClick(w->Get<QWidget>("optPlanets", 0), Qt::Key_Return); },
         QDialog::Accepted},
        {"close box", [](wPrefs* w) { w->close(); }, QDialog::Rejected},
    };
    for (const CloseCase& c : cases) {
        repaints = 0;
        bool sawWindow = false;
        int result = -1;
        WhenOpen([&](wPrefs* w) {
            sawWindow = true;
            EXPECT_TRUE(w->isModal()) << c.way;
            EXPECT_EQ(w->parentWidget(), clock) << c.way;
            EXPECT_EQ(w->TabPanel1()->currentIndex(), 0) << c.way;
            w->TabPanel1()->setCurrentIndex(3);  // the next opening starts on "General" again
            QObject::connect(w, &QDialog::finished, [&result](int r) { result = r; });
            c.close(w);
        });
        command->trigger();
        test::Settle();
        EXPECT_TRUE(sawWindow) << c.way;
        EXPECT_EQ(result, c.result) << c.way;
        EXPECT_EQ(repaints, 1) << c.way;
        EXPECT_EQ(prefs::OpenPrefsWindow(), nullptr) << c.way << ": a closed window is gone";
    }
    clock::SetWindowCommand(clock::WindowCommand::Preferences, {});
    clock->close();
    test::Settle();
}

TEST_F(PrefsWindow, OneWindowAtATime) {
    wPrefs* first = prefs::wPrefsInstance();
    first->Get<QLineEdit>("txtPlace")->setText(QStringLiteral("Elsewhere"));
    EXPECT_EQ(prefs::wPrefsInstance(), first);
    EXPECT_EQ(first->Get<QLineEdit>("txtPlace")->text(), QStringLiteral("Elsewhere"));
    EXPECT_TRUE(first->Ready);
    EXPECT_TRUE(first->Lat.isEmpty());
    CloseWindow();
    EXPECT_EQ(prefs::OpenPrefsWindow(), nullptr);
    wPrefs* second = prefs::wPrefsInstance();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->TabPanel1()->currentIndex(), 0);
}

struct FillCase {
    const char* name;
    int rows;
    const char* first;
    const char* last;
};

TEST_F(PrefsWindow, PopupsAreFilledBeforeTheWindowOpens) {
    const std::vector<FillCase> cases = {
        {"popLatD", 90, "0", "89"},        {"popLatM", 60, "0", "59"},     {"popLongD", 180, "0", "179"},
        {"popLongM", 60, "0", "59"},       {"popNLatD", 90, "0", "89"},    {"popNLongD", 180, "0", "179"},
        {"popNDay", 31, "1", "31"},        {"popNDay1", 31, "1", "31"},    {"popNTimeH", 12, "1", "12"},
        {"popNTimeM", 60, "0", "59"},      {"popNYear", 200, "1900", "2099"},
        {"popNYear1", 200, "1900", "2099"}, {"popNTZone", 105, "-12", "14"}, {"popMaxHours", 25, "2", "24"},
    };
    wPrefs* w = Window();
    for (const FillCase& c : cases) {
        auto* box = w->Get<QComboBox>(c.name);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->count(), c.rows) << c.name;
        EXPECT_EQ(box->itemText(0), QString::fromLatin1(c.first)) << c.name;
        EXPECT_EQ(box->itemText(box->count() - 1), QString::fromLatin1(c.last)) << c.name;
        EXPECT_GE(box->currentIndex(), 0) << c.name << " shows a row";
    }
    // The design selection beyond the one design row applies once the rows are there.
    EXPECT_EQ(w->Get<QComboBox>("popMaxHours")->currentIndex(), 2);
}

TEST_F(PrefsWindow, SwatchDialogColoursOnlyThePressedSwatch) {
    wPrefs* w = Window();
    w->show();
    w->TabPanel1()->setCurrentIndex(2);
    auto* pressed = w->Get<prefs::ColorSwatch>("rcAspColor", 4);
    auto* other = w->Get<prefs::ColorSwatch>("rcAspColor", 5);
    const QColor before = other->FillColor();

    chosenColor_ = QColor(10, 200, 30);
    QTest::mouseClick(pressed, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(colorDialogs_, 1);
    EXPECT_EQ(lastPrompt_, QStringLiteral("Select a Color"));
    EXPECT_EQ(lastStartColor_, prefs::ColorDialogStart());
    EXPECT_EQ(pressed->FillColor(), QColor(10, 200, 30));
    EXPECT_EQ(other->FillColor(), before);

    chosenColor_.reset();  // the user cancels
    QTest::mouseClick(pressed, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(colorDialogs_, 2);
    EXPECT_EQ(lastStartColor_, prefs::ColorDialogStart()) << "the dialog starts on one colour, never the swatch's";
    EXPECT_EQ(pressed->FillColor(), QColor(10, 200, 30));
}

TEST_F(PrefsWindow, KeysOnSwatches) {
    wPrefs* w = Window();
    w->show();
    w->TabPanel1()->setCurrentIndex(3);
    chosenColor_ = QColor(1, 2, 3);
    // The sign colour swatch has no key handler.
    QTest::keyClick(w->Get<QWidget>("rcSignColor"), Qt::Key_A);
    EXPECT_EQ(colorDialogs_, 0);
    QTest::keyClick(w->Get<QWidget>("rcPlanetColor"), Qt::Key_A);
    EXPECT_EQ(colorDialogs_, 1);
    EXPECT_EQ(w->Get<prefs::ColorSwatch>("rcPlanetColor")->FillColor(), QColor(1, 2, 3));
    // A key on the custom row opens the non-modal picker instead; its choice goes to the swatch.
    QTest::keyClick(w->Get<QWidget>("rcPlanetCustumColor", 2), Qt::Key_A);
    EXPECT_EQ(colorDialogs_, 1);
}

// The keys a user presses on a swatch that has the focus, after picking its colour with the
// mouse: Space and the keys that type a character open the dialog (the picker on the custom
// row); Escape and Return act for the window; Tab and Shift+Tab move on; a modifier alone and a
// shortcut do nothing.
struct SwatchKeyCase {
    const char* what;
    const char* swatch;
    int index;
    int tab;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;       // the dialog, or the picker on the custom row
    int finished;     // how the window finished; -1 it stays open
    bool focusStays;  // the swatch keeps the focus (unless a picker opened)
};

TEST_F(PrefsWindow, AFocusedSwatchTakesOnlyItsOwnKeys) {
    constexpr int kOpen = -1;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const std::vector<SwatchKeyCase> cases = {
        {"Space", "rcPlanetColor", -1, 3, Qt::Key_Space, none, true, kOpen, true},
        {"a letter", "rcPlanetColor", -1, 3, Qt::Key_A, none, true, kOpen, true},
        {"Shift alone", "rcPlanetColor", -1, 3, Qt::Key_Shift, Qt::ShiftModifier, false, kOpen, true},
        {"Control alone", "rcPlanetColor", -1, 3, Qt::Key_Control, Qt::ControlModifier, false, kOpen, true},
        {"Alt alone", "rcPlanetColor", -1, 3, Qt::Key_Alt, Qt::AltModifier, false, kOpen, true},
        {"a shortcut", "rcPlanetColor", -1, 3, Qt::Key_C, Qt::ControlModifier, false, kOpen, true},
        {"an arrow", "rcPlanetColor", -1, 3, Qt::Key_Down, none, false, kOpen, true},
        {"Escape", "rcPlanetColor", -1, 3, Qt::Key_Escape, none, false, QDialog::Rejected, false},
        {"Return", "rcPlanetColor", -1, 3, Qt::Key_Return, none, false, QDialog::Accepted, false},
        {"Enter", "rcPlanetColor", -1, 3, Qt::Key_Enter, Qt::KeypadModifier, false, QDialog::Accepted, false},
        {"Tab", "rcPlanetColor", -1, 3, Qt::Key_Tab, none, false, kOpen, false},
        {"Shift+Tab", "rcPlanetColor", -1, 3, Qt::Key_Backtab, Qt::ShiftModifier, false, kOpen, false},
        {"Space", "rcPlanetCustumColor", 4, 3, Qt::Key_Space, none, true, kOpen, true},
        {"Shift alone", "rcPlanetCustumColor", 4, 3, Qt::Key_Shift, Qt::ShiftModifier, false, kOpen, true},
        {"Return", "rcPlanetCustumColor", 4, 3, Qt::Key_Return, none, false, QDialog::Accepted, false},
        {"Escape", "rcPlanetCustumColor", 4, 3, Qt::Key_Escape, none, false, QDialog::Rejected, false},
        {"Shift+Tab", "rcPlanetCustumColor", 4, 3, Qt::Key_Backtab, Qt::ShiftModifier, false, kOpen, false},
        {"Return", "rcNPlanetColor", -1, 4, Qt::Key_Return, none, false, QDialog::Accepted, false},
        {"Escape", "rcNNumberColor", -1, 4, Qt::Key_Escape, none, false, QDialog::Rejected, false},
        {"Tab", "rcPlanetCustumColor", 20, 4, Qt::Key_Tab, none, false, kOpen, false},
    };
    for (const SwatchKeyCase& c : cases) {
        const std::string name = std::string(c.what) + " on " + c.swatch + " " + std::to_string(c.index);
        colorDialogs_ = 0;
        chosenColor_ = QColor(40, 50, 60);
        wPrefs* w = Window();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << name;
        w->TabPanel1()->setCurrentIndex(c.tab);
        auto* swatch = w->Get<prefs::ColorSwatch>(c.swatch, c.index);
        ASSERT_NE(swatch, nullptr) << name;
        // The colour picked with the mouse; the swatch keeps the focus.
        QTest::mouseClick(swatch, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(colorDialogs_, 1) << name;
        ASSERT_EQ(QApplication::focusWidget(), swatch) << name;
        int finished = kOpen;
        QObject::connect(w, &QDialog::finished, [&finished](int r) { finished = r; });
        auto* picker = w->Get<prefs::ColorPickerPanel>("ColorPicker1");

        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        test::Settle();

        const bool pickerOpen = !prefs::OpenPrefsWindow() ? false
                                : picker->Panel() != nullptr && picker->Panel()->isVisible();
        EXPECT_EQ(colorDialogs_ - 1 + (pickerOpen ? 1 : 0), c.opens ? 1 : 0) << name;
        EXPECT_EQ(finished, c.finished) << name;
        if (finished == kOpen && !pickerOpen) {  // the picker is a window of its own
            QWidget* focus = QApplication::focusWidget();
            EXPECT_EQ(focus == swatch, c.focusStays) << name;
            EXPECT_NE(focus, nullptr) << name;
        }
        CloseWindow();
    }
}

// Tab leaves the natal list for the next control of the window's order, and Shift+Tab for the
// one before it: from the list the keyboard alone reaches the birth data, "Override", OK and
// Cancel, and comes back round to the list, which never scrolls sideways on the way.
TEST_F(PrefsWindow, TabWalksOutOfTheNatalListToEveryControl) {
    QTableWidget* list = ShowNatalList();
    ASSERT_NE(list, nullptr);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), list);

    std::set<QString> reached;
    for (int k = 0; k < 200; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (focus == list) break;
        reached.insert(focus->objectName());
    }
    EXPECT_EQ(QApplication::focusWidget(), list) << "Tab comes back round to the list";
    for (const char* name : {"popNDay", "popNMonth", "popNYear", "txtNPlace", "popNTimeH", "popNTimeM",
                             "btnGetData", "popNLatD", "cbOverride", "popNTZone", "cbNDST", "btnOK", "btnCancel"}) {
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name << " is reached by Tab";
    }
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);

    QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    EXPECT_NE(before, list) << "Shift+Tab leaves the list";
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list);
}

// The natal list's four columns share the inside of the list (10, 40, 10 and 40 per cent,
// less the vertical scroll bar when it shows) at every desktop font: nothing lies beyond the
// viewport, so Right, End and a click on the cusp column never shift the view sideways.
TEST_F(PrefsWindow, NatalListColumnsFillItsInsideAtEveryDesktopFont) {
    for (int points : {9, 11, 14}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        test::ScopedDesktopFont font(points);
        QTableWidget* list = ShowNatalList();
        ASSERT_NE(list, nullptr);
        auto expectShared = [list](const char* when) {
            const int inside = list->viewport()->width();
            int sum = 0;
            for (int c = 0; c < 4; ++c) sum += list->columnWidth(c);
            EXPECT_LE(sum, inside) << when << ": columns " << list->columnWidth(0) << " " << list->columnWidth(1)
                                   << " " << list->columnWidth(2) << " " << list->columnWidth(3);
            EXPECT_GE(sum, inside - 3) << when << ": the columns fill the list";
            const double shares[] = {0.1, 0.4, 0.1, 0.4};
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(list->columnWidth(c), shares[c] * inside, 2.0) << when << ": column " << c;
            }
        };
        expectShared("as filled");

        list->setFocus(Qt::TabFocusReason);
        const QRect cusp = list->visualRect(list->model()->index(3, 3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cusp.center());
        EXPECT_EQ(list->columnViewportPosition(0), 0) << "after a click on the cusp column";
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_End}) {
            QTest::keyClick(list, key);
            EXPECT_EQ(list->columnViewportPosition(0), 0) << "after key " << key;
            EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
        }

        // Rows taller than the list bring the vertical scroll bar: the columns share what it
        // leaves.
        for (int k = 0; k < 10; ++k) list->insertRow(list->rowCount());
        static_cast<prefs::ShareColumnsList*>(list)->FitColumns();
        QApplication::processEvents();
        ASSERT_TRUE(list->verticalScrollBar()->isVisible());
        expectShared("with a scroll bar");
        CloseWindow();
    }
}

// The natal list with the keyboard focus shows a ring that stands out from the page and from
// the list's ground, in the light and the dark palette, and only while it has the focus.
TEST_F(PrefsWindow, TheFocusedNatalListShowsAMarkInLightAndDarkPalettes) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        test::ScopedPalette palette(dark);
        QTableWidget* list = ShowNatalList();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(test::ShowsFocusMark(list, Window()->Get<QPushButton>("btnGetData")));
        CloseWindow();
    }
}

// The tip a user sees resting the pointer at a point of a page: the tip event goes where Qt
// sends it, to the control under the point (a group's frame lets the pointer through) or to
// the page, and on up from a control that has no tip. Empty when no tip shows.
QString TipAt(QWidget* page, QPoint at) {
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "the last tip goes";
    QWidget* under = page->childAt(at);
    QWidget* receiver = under != nullptr ? under : page;
    const QPoint local = receiver->mapFrom(page, at);
    QHelpEvent event(QEvent::ToolTip, local, receiver->mapToGlobal(local));
    QApplication::sendEvent(receiver, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A point of the page inside rect (or outside every group frame when rect is empty) where no
// control stands.
std::optional<QPoint> BarePoint(wPrefs* w, QWidget* page, const QRect& rect) {
    const QRect area = rect.isEmpty() ? QRect(30, 60, 560, 310) : rect.adjusted(4, 12, -4, -4);
    for (int y = area.top(); y <= area.bottom(); y += 3) {
        for (int x = area.left(); x <= area.right(); x += 3) {
            const QPoint at(x, y);
            if (page->childAt(at) != nullptr) continue;
            bool inGroup = false;
            for (prefs::GroupFrame* frame : w->findChildren<prefs::GroupFrame*>()) {
                inGroup = inGroup || (frame->parentWidget() == page && frame->geometry().contains(at));
            }
            if (rect.isEmpty() == !inGroup) return at;
        }
    }
    return std::nullopt;
}

// The birth-data group's tip shows wherever the pointer rests inside the group and no control
// shows a tip of its own: on the bare group, on a label, on a menu without a tip.
TEST_F(PrefsWindow, TheBirthDataGroupsTipShowsInsideTheGroup) {
    wPrefs* w = Window();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->TabPanel1()->setCurrentIndex(1);
    QWidget* page = w->Builder().Page(2);
    auto* group = w->Get<prefs::GroupFrame>("GroupBox2");
    ASSERT_NE(group, nullptr);
    const QString groupTip = group->toolTip();
    ASSERT_EQ(groupTip.count(QStringLiteral("\r\n\r\n")), 2) << "three paragraphs";
    // Shown as three paragraphs of rich text, which the tip wraps.
    const QString shownGroupTip = group->ShownTip();
    EXPECT_EQ(shownGroupTip.count(QStringLiteral("<p>")), 3) << shownGroupTip.toStdString();
    const QString monthTip = w->Get<QWidget>("popNMonth")->toolTip();
    ASSERT_FALSE(monthTip.isEmpty());

    const auto bare = BarePoint(w, page, group->geometry());
    ASSERT_TRUE(bare.has_value());
    const auto outside = BarePoint(w, page, QRect());
    ASSERT_TRUE(outside.has_value());
    const auto centre = [w](const char* name) { return w->Get<QWidget>(name)->geometry().center(); };
    struct TipCase {
        const char* where;
        QPoint at;
        QString tip;
    };
    const std::vector<TipCase> cases = {
        {"the bare group", *bare, shownGroupTip},
        {"the label \"Date\"", centre("Label7"), shownGroupTip},
        {"the step \"1. Enter your birth data:\"", centre("Label62"), shownGroupTip},
        {"the hour menu, which has no tip", centre("popNTimeH"), shownGroupTip},
        {"the month menu, which has its own tip", centre("popNMonth"), monthTip},
        {"the page outside every group", *outside, QString()},
    };
    for (const TipCase& c : cases) {
        EXPECT_EQ(TipAt(page, c.at).toStdString(), c.tip.toStdString()) << c.where << " at " << c.at.x() << ", " << c.at.y();
    }
    QToolTip::hideText();
}

TEST_F(PrefsWindow, ReturnInThePlaceFieldRunsGetNotOk) {
    wPrefs* w = Window();
    w->show();
    int gets = 0;
    QObject::connect(w->Get<QPushButton>("BevelButton1"), &QPushButton::clicked, [&gets] { ++gets; });
    QTest::keyClick(w->Get<QLineEdit>("txtPlace"), Qt::Key_Return);
    EXPECT_EQ(gets, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->result(), 0);
}

}  // namespace
}  // namespace kelvaronde::prefstest
