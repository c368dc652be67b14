#pragma once
// Whether a key is held down at this moment, asked of the platform directly (no key
// events are needed, so it works before any window exists). Tests can fake the answer.

#include <functional>

namespace kelvaronde::platform {

enum class Key {
    R,  // the reset key at start-up
};

// True when key is held down now; false where the platform cannot tell (no display,
// a platform plug-in without keyboard access such as offscreen).
bool IsKeyDown(Key key);

using KeyStateHook = std::function<bool(Key key)>;

// Replaces the platform's answer by hook (an empty hook restores it); returns the hook
// it replaced.
KeyStateHook SetKeyStateHook(KeyStateHook hook);

}  // namespace kelvaronde::platform
