/*
 * Installs a key-state hook that counts each query and answers from the set of held keys; the
 * destructor puts the previous hook back.
 */
#include "support/fake_keys.h"

#include <utility>

namespace kelvaronde::test {

FakeKeys::FakeKeys(std::initializer_list<platform::Key> down)
    : mDown(down), mPrevious(platform::SetKeyStateHook([this](platform::Key key) {
          ++mQueries;
          return mDown.count(key) != 0;
      })) {}

FakeKeys::~FakeKeys() { platform::SetKeyStateHook(std::move(mPrevious)); }

}  // namespace kelvaronde::test
