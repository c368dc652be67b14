// The shared menu bar: its menus and items by name, captions exactly as shown, kinds,
// shortcuts and visibility.

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <string>
#include <vector>

#include "clock/menus.h"

namespace kelvaronde::clock {
namespace {

// One expected entry of a menu, compared position by position with the menu's actions; a menu
// passes only when the rows and the actions match in count and order.
struct ItemRow {
    const char* name;
    const char* caption;
    QAction::MenuRole role;  // NoRole for plain items and separators
    bool separator;
    // Text in QKeySequence's portable form; an empty text builds an empty sequence, so a row with
    // "" asks that the item have no shortcut at all.
    const char* shortcut;
    bool visible;
};

// The count is asserted before the loop so that indexing actions by row stays in range; every
// failure message carries the menu's object name and the item's index.
void ExpectItems(QMenu* menu, const std::vector<ItemRow>& rows) {
    ASSERT_NE(menu, nullptr);
    // Separators must not collapse, so a separator next to a hidden item, or at either end of the
    // menu, still takes its place in the list of actions.
    EXPECT_FALSE(menu->separatorsCollapsible()) << menu->objectName().toStdString();
    const auto actions = menu->actions();
    // A failed ASSERT returns only from this helper, so the calling test goes on to check its next
    // menu.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(rows.size())) << menu->objectName().toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ItemRow& r = rows[i];
        QAction* a = actions[static_cast<qsizetype>(i)];
        const std::string where = menu->objectName().toStdString() + " item " + std::to_string(i);
        EXPECT_EQ(a->objectName().toStdString(), r.name) << where;
        EXPECT_EQ(a->isSeparator(), r.separator) << where;
        // A separator is drawn as a line only; its "-" caption is no text.
        EXPECT_EQ(a->text().toStdString(), r.separator ? "" : r.caption) << where;
        // The role is compared only for plain items; separators and items that open a submenu,
        // such as mnuAspects, are not checked for it.
        if (!r.separator && a->menu() == nullptr) {
            EXPECT_EQ(a->menuRole(), r.role) << where;
        }
        // Both sides are key sequences, so "Ctrl+Z" is compared as a key chord and not as text.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.shortcut))) << where;
        EXPECT_EQ(a->isVisible(), r.visible) << where;
        // Only visible items must be enabled; a hidden item such as FileShow may be in either
        // state.
        if (r.visible) {
            EXPECT_TRUE(a->isEnabled()) << where;
        }
    }
}

TEST(ClockMenus, BarHoldsFourMenusInOrderWithEditHidden) {
    MainMenuBar* bar = MainMenuBarInstance();
    ASSERT_NE(bar, nullptr);
    // A second call returns the same pointer: the bar is one shared object and is not built per
    // call.
    EXPECT_EQ(MainMenuBarInstance(), bar) << "one shared bar";

    // Captions are compared exactly as stored, including the & mnemonic marks and the trailing
    // blank of the View caption.
    const struct {
        const char* name;
        const char* caption;
        bool visible;
    } menus[] = {{"FileMenu", "&Clock", true},
                 {"EditMenu", "&Edit", false},
                 {"ViewMenu", "&View ", true},
                 {"HelpMenu", "Help", true}};
    const auto top = bar->actions();
    // Asserted first so that top[i] stays in range for the four expected menus.
    ASSERT_EQ(top.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(top[i]->objectName().toStdString(), menus[i].name);
        EXPECT_EQ(top[i]->text().toStdString(), menus[i].caption) << menus[i].name;
        EXPECT_EQ(top[i]->isVisible(), menus[i].visible) << menus[i].name;
        ASSERT_NE(top[i]->menu(), nullptr) << menus[i].name;
        // FindMenu looks a menu up by object name and must return the same QMenu that the bar's
        // top-level action opens.
        EXPECT_EQ(bar->FindMenu(menus[i].name), top[i]->menu()) << menus[i].name;
    }
    // The blank must also be kept in the QMenu's own title, not only in the text of the bar's
    // action.
    EXPECT_TRUE(bar->FindMenu("ViewMenu")->title().endsWith(' ')) << "the View caption keeps its blank";
}

TEST(ClockMenus, ItemsByNameCaptionKindShortcutAndVisibility) {
    MainMenuBar* bar = MainMenuBarInstance();
    // A short alias for NoRole that keeps the rows below aligned.
    const auto P = QAction::NoRole;
    ExpectItems(bar->FindMenu("FileMenu"),
                {{"FileShow", "&Show", P, false, "", false},
                 {"UntitledSeparator0", "-", P, true, "", true},
                 {"FileSettings", "Preferences", QAction::PreferencesRole, false, "", true},
                 {"UntitledSeparator", "-", P, true, "", true},
                 {"FileQuit", "E&xit", QAction::QuitRole, false, "", true}});
    // Every item inside the Edit menu is visible and enabled, even though the menu itself is
    // hidden on the bar.
    ExpectItems(bar->FindMenu("EditMenu"),
                {{"EditUndo", "&Undo", P, false, "Ctrl+Z", true},
                 {"UntitledMenu1", "-", P, true, "", true},
                 {"EditCut", "Cu&t", P, false, "Ctrl+X", true},
                 {"EditCopy", "&Copy", P, false, "Ctrl+C", true},
                 {"EditPaste", "&Paste", P, false, "Ctrl+V", true},
                 {"EditClear", "&Delete", P, false, "", true},
                 {"UntitledMenu0", "-", P, true, "", true},
                 {"EditSelectAll", "Select &All", P, false, "Ctrl+A", true}});
    ExpectItems(bar->FindMenu("ViewMenu"),
                {{"ViewPlanets", "Planets Positions", P, false, "", true},
                 {"HouseMenu", "House Positions", P, false, "", true},
                 {"mnuAspects", "Aspects", P, false, "", true},
                 {"ViewDailyTransitScan", "Daily Transit Scan", P, false, "", true}});
    // FindItem reaches into submenus: the Aspects entry sits inside the View menu, not on the bar.
    QAction* aspects = bar->FindItem("mnuAspects");
    ASSERT_NE(aspects, nullptr);
    // The submenu's own actions are checked with the same rules as a top-level menu.
    ExpectItems(aspects->menu(), {{"AspectstoTransits", "to Transits", P, false, "", true},
                                  {"AspectstoNatal", "to Natal", P, false, "", true}});
    ExpectItems(bar->FindMenu("HelpMenu"),
                {{"HelpInstructions", "Instructions", P, false, "", true},
                 {"UntitledItem2", "-", P, true, "", true},
                 {"HelpSubmitFeedback", "Submit Feedback", P, false, "", true},
                 {"UntitledSeparator1", "-", P, true, "", true},
                 {"HelpCheckforupdates", "Check for Updates\u2026", P, false, "", true},
                 {"UntitledItem1", "-", P, true, "", true},
                 {"HelpAbout", "About", P, false, "", true}});
}

// Each name must come back as an action whose object name is exactly that name, whether it sits in
// a top-level menu or in the Aspects submenu.
TEST(ClockMenus, ItemsAreFoundByName) {
    MainMenuBar* bar = MainMenuBarInstance();
    for (const char* name : {"FileQuit", "FileSettings", "ViewPlanets", "HelpAbout", "HelpSubmitFeedback",
                             "FileShow", "HouseMenu", "AspectstoTransits", "AspectstoNatal",
                             "ViewDailyTransitScan", "HelpInstructions", "HelpCheckforupdates"}) {
        QAction* a = bar->FindItem(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->objectName().toStdString(), name);
    }
}

}  // namespace
}  // namespace kelvaronde::clock
