#pragma once
// The desktop's dark-mode state. Qt 6.4 has no direct query, so the application palette's
// lightness decides there; from Qt 6.5 on the style hints' colour scheme is asked first.

#include <optional>

namespace kelvaronde::platform {

// True when the desktop shows dark mode (light text on a dark window). False when no
// application object exists yet.
bool IsDarkMode();

// Forces the answer of IsDarkMode for tests; std::nullopt gives the platform's answer back.
void SetDarkModeOverride(std::optional<bool> dark);

// Holds a dark-mode override for the length of a scope and restores the previous one.
class ScopedDarkMode {
public:
    explicit ScopedDarkMode(bool dark);
    ~ScopedDarkMode();
    ScopedDarkMode(const ScopedDarkMode&) = delete;
    ScopedDarkMode& operator=(const ScopedDarkMode&) = delete;

private:
    std::optional<bool> previous_;
};

}  // namespace kelvaronde::platform
