#pragma once
// Lets a window test's queued work run: the deletions of closed windows (deferred deletes,
// which an event loop would carry out), then every other posted event.

#include <QCoreApplication>
#include <QEvent>

namespace kelvaronde::test {

inline void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace kelvaronde::test
