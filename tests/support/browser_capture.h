#pragma once
// Stands in for the desktop's browser while it lives: collects the addresses handed to it and
// answers as told (a failing browser answers false).

#include <QList>
#include <QUrl>

#include "platform/web_page.h"

namespace kelvaronde::test {

class BrowserCapture {
public:
    explicit BrowserCapture(bool browserWorks = true) : mWorks(browserWorks) {
        mPrevious = platform::SetBrowserHook([this](const QUrl& url) {
            mUrls << url;
            return mWorks;
        });
    }
    ~BrowserCapture() { platform::SetBrowserHook(std::move(mPrevious)); }
    BrowserCapture(const BrowserCapture&) = delete;
    BrowserCapture& operator=(const BrowserCapture&) = delete;

    const QList<QUrl>& Urls() const { return mUrls; }

private:
    bool mWorks;
    QList<QUrl> mUrls;
    platform::BrowserHook mPrevious;
};

}  // namespace kelvaronde::test
