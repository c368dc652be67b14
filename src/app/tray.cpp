#include "app/tray.h"

#include "app/app.h"
#include "app/tray_pictures.h"
#include "platform/window_front.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace kelvaronde::app {

AppTrayItem::AppTrayItem(QObject* parent) : QSystemTrayIcon(parent) {
    setToolTip(QStringLiteral("Kelvaronde"));
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        Event_Action(reason == QSystemTrayIcon::Trigger ? kActivateCause
                                                        : static_cast<std::int64_t>(reason));
    });
}

void AppTrayItem::Event_Action(std::int64_t cause) {
    if (cause != kActivateCause) return;
    platform::BringToFront(AppInstance().ClockWindow());
}

void AppTrayItem::UpdateIcon(std::int64_t n) {
    if (n >= 1 && n <= kVoidOfCourseIcon) {
        setIcon(QIcon(QPixmap::fromImage(DrawTrayPicture(static_cast<int>(n)))));
        ShowIfWanted();
    } else {
        setIcon(QIcon());
    }
}

void AppTrayItem::AddToNotificationArea() {
    mWanted = true;
    ShowIfWanted();
}

void AppTrayItem::RemoveFromNotificationArea() {
    mWanted = false;
    hide();
}

// An item without a picture would show as an empty slot (and Qt warns about it), so the
// icon enters the notification area with its first picture.
void AppTrayItem::ShowIfWanted() {
    if (mWanted && !isVisible() && !icon().isNull() && QSystemTrayIcon::isSystemTrayAvailable())
        show();
}

}  // namespace kelvaronde::app
