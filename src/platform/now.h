#pragma once
// The present moment as the program reads it: the system clock, unless a test has frozen it.
// Every reader of "now" in the windows (clock face, titles, the scan's date pop-ups) asks here,
// so that a test can hold the present still and compare two readings of it.

#include <QDate>
#include <QDateTime>

#include <optional>

namespace kelvaronde::platform {

// The present local moment: QDateTime::currentDateTime(), or the frozen moment while one is set.
QDateTime CurrentDateTime();

// The present local date: the date of CurrentDateTime().
QDate CurrentDate();

// Holds a frozen present for the length of a scope (tests) and restores the previous one.
class ScopedFrozenNow {
public:
    explicit ScopedFrozenNow(const QDateTime& moment);
    ~ScopedFrozenNow();
    ScopedFrozenNow(const ScopedFrozenNow&) = delete;
    ScopedFrozenNow& operator=(const ScopedFrozenNow&) = delete;

private:
    std::optional<QDateTime> previous_;
};

}  // namespace kelvaronde::platform
