#pragma once
// One way for the whole program to tell the user something: a modal message box.
// Tests install a hook that receives the text instead of blocking on a box.

#include <QString>

#include <functional>

namespace kelvaronde::platform {

using MessageHook = std::function<void(const QString& text)>;

// Shows text in a modal message box with an OK button and returns once the user has
// dismissed it. With a hook installed, hands the text to the hook and returns at once. Without
// a widget application, or once the program has been asked to stop (TerminationRequested),
// writes the text to the error output instead and returns at once.
void ShowMessage(const QString& text);

// Installs hook (an empty hook restores the message box); returns the hook it replaced.
MessageHook SetMessageHook(MessageHook hook);

}  // namespace kelvaronde::platform
