/*
 * Swaps in a message hook that records each text, and restores the previous hook on destruction.
 */
#include "support/message_capture.h"

#include <utility>

namespace kelvaronde::test {

MessageCapture::MessageCapture()
    : mPrevious(platform::SetMessageHook([this](const QString& text) { mTexts.append(text); })) {}

MessageCapture::~MessageCapture() { platform::SetMessageHook(std::move(mPrevious)); }

}  // namespace kelvaronde::test
