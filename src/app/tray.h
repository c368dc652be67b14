#pragma once
// The program's notification-area icon: the rising sign, or the Moon void of course.

#include <QSystemTrayIcon>

#include <cstdint>

namespace kelvaronde::app {

class AppTrayItem : public QSystemTrayIcon {
    Q_OBJECT
public:
    // The cause that Event_Action receives for the activating gesture (a single click).
    static constexpr std::int64_t kActivateCause = 100;

    // Tooltip "Kelvaronde", no picture. Not yet in the notification area.
    explicit AppTrayItem(QObject* parent = nullptr);

    // Brings the clock window up when cause is kActivateCause; ignores every other cause.
    void Event_Action(std::int64_t cause);

    // Shows picture n: 1..12 the rising sign (Aries..Pisces), 13 the Moon void of course;
    // any other number leaves the icon without a picture. Draws its picture afresh each call.
    void UpdateIcon(std::int64_t n);

    // Adds the icon to the notification area, where one exists; an icon without a picture
    // appears there once it gets one.
    void AddToNotificationArea();
    void RemoveFromNotificationArea();

private:
    void ShowIfWanted();

    bool mWanted = false;
};

}  // namespace kelvaronde::app
