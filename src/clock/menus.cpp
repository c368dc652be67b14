/*
 * Builds the program's single menu bar and hands it from one clock window to the next. The
 * constructor fills the bar in order through AddMenu, which makes each top menu, and AddItem,
 * which makes each item or separator. Every menu, menu action and item carries an object name,
 * which is how FindMenu and FindItem, and through them the window, reach it. MainMenuBarInstance
 * makes the bar on first call and tracks it through a QPointer, so a deleted bar is rebuilt on the
 * next call. ReleaseMainMenuBar unparents it, so the bar outlives the window that was showing it.
 */
#include "clock/menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace kelvaronde::clock {
namespace {

// Chooses both whether AddItem makes a separator and which menu role the item gets.
enum class Kind { Plain, Separator, Preferences, Quit };

// Sets an item's attributes in the order the bar is built with: name, caption, visibility,
// then the shortcut (separators carry none).
QAction* AddItem(QMenu* parent, const QString& name, const QString& caption, Kind kind,
                 bool visible = true, const QString& shortcut = {}) {
    QAction* item = nullptr;
    if (kind == Kind::Separator) {
        item = parent->addSeparator();
    } else {
        // The caption is set afterwards by the common code, so both kinds of item go through the
        // same steps.
        item = parent->addAction(QString());
    }
    item->setObjectName(name);
    // A separator's caption is "-"; given as text, Qt would draw it beside the line.
    if (kind != Kind::Separator) item->setText(caption);
    // Only FileShow is built hidden; every other item is visible.
    item->setVisible(visible);
    switch (kind) {
    case Kind::Preferences: item->setMenuRole(QAction::PreferencesRole); break;
    // Qt may move items with the Preferences or Quit role into the platform's application menu, as
    // it does on macOS.
    case Kind::Quit: item->setMenuRole(QAction::QuitRole); break;
    // NoRole stops Qt from guessing a role from the caption, which could otherwise move items such
    // as About or Preferences.
    default: item->setMenuRole(QAction::NoRole); break;
    }
    // An empty shortcut leaves the item with no key sequence.
    if (kind != Kind::Separator && !shortcut.isEmpty()) item->setShortcut(QKeySequence(shortcut));
    return item;
}

// A QPointer becomes null when the bar is deleted, whoever deletes it.
QPointer<MainMenuBar> g_menuBar;

}  // namespace

MainMenuBar::MainMenuBar() {
    setObjectName(QStringLiteral("MainMenuBar"));
    // The call order is the order of the menus on the bar.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
}

QMenu* MainMenuBar::AddMenu(const QString& name, const QString& caption, bool visible) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    // Every separator is shown, a leading one and two in a row included.
    menu->setSeparatorsCollapsible(false);
    // The bar's action carries the same name so FindMenu, which scans only the bar's own actions,
    // finds the menu.
    menu->menuAction()->setObjectName(name);
    addMenu(menu);
    // Set after addMenu, on the action that stands for the menu on the bar; the Edit menu is the
    // only one passed false.
    menu->menuAction()->setVisible(visible);
    return menu;
}

void MainMenuBar::Untitled0() {
    QMenu* m = AddMenu(QStringLiteral("FileMenu"), QStringLiteral("&Clock"), true);
    AddItem(m, QStringLiteral("FileShow"), QStringLiteral("&Show"), Kind::Plain, false);
    AddItem(m, QStringLiteral("UntitledSeparator0"), QStringLiteral("-"), Kind::Separator);
    AddItem(m, QStringLiteral("FileSettings"), QStringLiteral("Preferences"), Kind::Preferences);
    AddItem(m, QStringLiteral("UntitledSeparator"), QStringLiteral("-"), Kind::Separator);
    AddItem(m, QStringLiteral("FileQuit"), QStringLiteral("E&xit"), Kind::Quit);
}

void MainMenuBar::Untitled1() {
    QMenu* m = AddMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"), false);
    AddItem(m, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), Kind::Plain, true, QStringLiteral("Ctrl+Z"));
    AddItem(m, QStringLiteral("UntitledMenu1"), QStringLiteral("-"), Kind::Separator);
    AddItem(m, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), Kind::Plain, true, QStringLiteral("Ctrl+X"));
    AddItem(m, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), Kind::Plain, true, QStringLiteral("Ctrl+C"));
    AddItem(m, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), Kind::Plain, true, QStringLiteral("Ctrl+V"));
    AddItem(m, QStringLiteral("EditClear"), QStringLiteral("&Delete"), Kind::Plain);
    AddItem(m, QStringLiteral("UntitledMenu0"), QStringLiteral("-"), Kind::Separator);
    AddItem(m, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"), Kind::Plain, true,
            QStringLiteral("Ctrl+A"));
}

void MainMenuBar::Untitled2() {
    QMenu* m = AddMenu(QStringLiteral("ViewMenu"), QStringLiteral("&View "), true);
    AddItem(m, QStringLiteral("ViewPlanets"), QStringLiteral("Planets Positions"), Kind::Plain);
    AddItem(m, QStringLiteral("HouseMenu"), QStringLiteral("House Positions"), Kind::Plain);
    // The Aspects submenu stands on the View menu before its two items are added to it.
    auto* aspects = new QMenu(QStringLiteral("Aspects"), m);
    aspects->setObjectName(QStringLiteral("mnuAspects"));
    aspects->setSeparatorsCollapsible(false);
    aspects->menuAction()->setObjectName(QStringLiteral("mnuAspects"));
    // Set explicitly so Qt does not guess a role for the submenu from its caption.
    aspects->menuAction()->setMenuRole(QAction::NoRole);
    m->addMenu(aspects);
    AddItem(aspects, QStringLiteral("AspectstoTransits"), QStringLiteral("to Transits"), Kind::Plain);
    AddItem(aspects, QStringLiteral("AspectstoNatal"), QStringLiteral("to Natal"), Kind::Plain);
    AddItem(m, QStringLiteral("ViewDailyTransitScan"), QStringLiteral("Daily Transit Scan"), Kind::Plain);
}

void MainMenuBar::Untitled3() {
    QMenu* m = AddMenu(QStringLiteral("HelpMenu"), QStringLiteral("Help"), true);
    AddItem(m, QStringLiteral("HelpInstructions"), QStringLiteral("Instructions"), Kind::Plain);
    AddItem(m, QStringLiteral("UntitledItem2"), QStringLiteral("-"), Kind::Separator);
    AddItem(m, QStringLiteral("HelpSubmitFeedback"), QStringLiteral("Submit Feedback"), Kind::Plain);
    AddItem(m, QStringLiteral("UntitledSeparator1"), QStringLiteral("-"), Kind::Separator);
    AddItem(m, QStringLiteral("HelpCheckforupdates"), QStringLiteral("Check for Updates\u2026"), Kind::Plain);
    AddItem(m, QStringLiteral("UntitledItem1"), QStringLiteral("-"), Kind::Separator);
    AddItem(m, QStringLiteral("HelpAbout"), QStringLiteral("About"), Kind::Plain);
}

QMenu* MainMenuBar::FindMenu(const QString& name) const {
    // Only the bar's top-level actions are scanned, so the Aspects submenu is not found here;
    // FindItem reaches it.
    for (QAction* a : actions()) {
        if (a->objectName() == name && a->menu() != nullptr) return a->menu();
    }
    return nullptr;
}

QAction* MainMenuBar::FindItem(const QString& name) const {
    // findChildren searches the whole tree under the bar, so items in menus and in the submenu are
    // found too.
    const auto found = findChildren<QAction*>(name);
    for (QAction* a : found) {
        // A submenu answers with the action that stands for it in its parent menu.
        if (a->menu() == nullptr || a->menu()->menuAction() == a) return a;
    }
    return nullptr;
}

MainMenuBar* MainMenuBarInstance() {
    if (g_menuBar.isNull()) {
        g_menuBar = new MainMenuBar();  // unparented until a clock window takes it
        // With no application object at the time of creation, no deletion at quit is connected.
        if (auto* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
                // The check covers a bar already deleted before the application quits.
                if (!g_menuBar.isNull()) delete g_menuBar.data();
            });
        }
    }
    return g_menuBar.data();
}

void ReleaseMainMenuBar(MainMenuBar* bar) {
    if (bar == nullptr) return;
    // Hidden first, so the bar does not show as a window of its own once it loses its parent.
    bar->hide();
    // Without this, destroying the window would delete the bar as one of its children.
    bar->setParent(nullptr);
}

}  // namespace kelvaronde::clock
