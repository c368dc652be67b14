#pragma once
// Collects the texts of the message boxes shown while it lives, instead of showing them.

#include "platform/message.h"

#include <QString>
#include <QStringList>

namespace kelvaronde::test {

class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& Texts() const { return mTexts; }
    int Count(const QString& text) const { return static_cast<int>(mTexts.count(text)); }
    void Clear() { mTexts.clear(); }

private:
    QStringList mTexts;
    platform::MessageHook mPrevious;
};

}  // namespace kelvaronde::test
