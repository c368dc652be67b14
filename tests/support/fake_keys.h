#pragma once
// Fakes the keyboard's answer to "is this key held down?" while it lives.

#include "platform/keystate.h"

#include <initializer_list>
#include <set>

namespace kelvaronde::test {

class FakeKeys {
public:
    // The keys listed are held down; every other key is up.
    explicit FakeKeys(std::initializer_list<platform::Key> down);
    ~FakeKeys();
    FakeKeys(const FakeKeys&) = delete;
    FakeKeys& operator=(const FakeKeys&) = delete;

    // How often the program asked.
    int Queries() const { return mQueries; }

private:
    std::set<platform::Key> mDown;
    int mQueries = 0;
    platform::KeyStateHook mPrevious;
};

}  // namespace kelvaronde::test
