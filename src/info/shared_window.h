#pragma once
// The one shared window of a class: kept in a guarded pointer, built on demand, forgotten once
// it has closed. Window needs a default constructor, Event_Open() and IsClosed(); it is
// top-level and deletes itself when closed.

#include <QPointer>

namespace kelvaronde::info {

// Returns the open window held in slot, or builds one and runs its Open event.
template <class Window>
Window* SharedInstance(QPointer<Window>& slot) {
    if (slot.isNull() || slot->IsClosed()) {
        auto* window = new Window();  // top-level; deletes itself when closed
        slot = window;
        window->Event_Open();
    }
    return slot.data();
}

// Returns the open window held in slot, or null; builds nothing.
template <class Window>
Window* OpenWindow(const QPointer<Window>& slot) {
    return slot.isNull() || slot->IsClosed() ? nullptr : slot.data();
}

}  // namespace kelvaronde::info
