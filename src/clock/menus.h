#pragma once
// The program's one menu bar: Clock, Edit (built but hidden), View and Help. Menus and items
// carry their names as object names; the clock window binds its commands to those names.

#include <QMenuBar>
#include <QString>

class QAction;
class QMenu;

namespace kelvaronde::clock {

class MainMenuBar final : public QMenuBar {
    Q_OBJECT
public:
    // Builds the four menus in bar order (Untitled0 .. Untitled3).
    MainMenuBar();

    // The menu of that name on the bar (FileMenu, EditMenu, ViewMenu, HelpMenu), or null.
    QMenu* FindMenu(const QString& name) const;
    // The item of that name anywhere on the bar (submenus included), or null.
    QAction* FindItem(const QString& name) const;

private:
    void Untitled0();  // Clock menu
    void Untitled1();  // Edit menu
    void Untitled2();  // View menu
    void Untitled3();  // Help menu

    QMenu* AddMenu(const QString& name, const QString& caption, bool visible);
};

// The shared menu bar, built on first use. While a clock window shows it, the window is its
// parent; when that window goes away the bar is kept for the next one. It is deleted when the
// application is about to quit.
MainMenuBar* MainMenuBarInstance();

// Hands the shared bar back (unparented, hidden) before its window is destroyed.
void ReleaseMainMenuBar(MainMenuBar* bar);

}  // namespace kelvaronde::clock
