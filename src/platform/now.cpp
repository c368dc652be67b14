#include "platform/now.h"

namespace kelvaronde::platform {
namespace {

// Read and set on the UI thread only.
std::optional<QDateTime>& Frozen() {
    static std::optional<QDateTime> frozen;
    return frozen;
}

}  // namespace

QDateTime CurrentDateTime() { return Frozen() ? *Frozen() : QDateTime::currentDateTime(); }

QDate CurrentDate() { return CurrentDateTime().date(); }

ScopedFrozenNow::ScopedFrozenNow(const QDateTime& moment) : previous_(Frozen()) { Frozen() = moment; }

ScopedFrozenNow::~ScopedFrozenNow() { Frozen() = previous_; }

}  // namespace kelvaronde::platform
