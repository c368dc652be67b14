// Opening web pages: only http and https, the user told (with the address) when the page
// cannot be shown.

#include <gtest/gtest.h>

#include <QUrl>

#include "platform/web_page.h"
#include "support/browser_capture.h"
#include "support/message_capture.h"

namespace kelvaronde::platform {
namespace {

TEST(WebPage, OnlyHttpAndHttpsAddressesReachTheBrowser) {
    struct Case {
        const char* address;
        WebPageResult result;
    };
    const Case cases[] = {
        {"https://www.example.org/instructions.html", WebPageResult::Opened},
        {"http://www.example.org/", WebPageResult::Opened},
        {"HTTPS://WWW.EXAMPLE.ORG/", WebPageResult::Opened},
        {"file:///etc/passwd", WebPageResult::NotAWebAddress},
        {"ftp://www.example.org/", WebPageResult::NotAWebAddress},
        {"javascript:alert(1)", WebPageResult::NotAWebAddress},
        {"mailto:someone@example.org", WebPageResult::NotAWebAddress},
        {"https:///no-host", WebPageResult::NotAWebAddress},
        {"", WebPageResult::NotAWebAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        test::BrowserCapture browser;
        test::MessageCapture messages;
        const QUrl url(QString::fromLatin1(c.address));
        EXPECT_EQ(OpenWebPage(url), c.result);
        if (c.result == WebPageResult::Opened) {
            ASSERT_EQ(browser.Urls().size(), 1);
            EXPECT_EQ(browser.Urls()[0], url);
            EXPECT_TRUE(messages.Texts().isEmpty());
        } else {
            EXPECT_TRUE(browser.Urls().isEmpty()) << "refused before any browser is asked";
            EXPECT_EQ(messages.Texts(), QStringList{NotAWebAddressMessage(url)});
        }
    }
}

TEST(WebPage, AFailingBrowserTellsTheUserTheAddressWithoutItsPassword) {
    test::BrowserCapture browser(false);
    test::MessageCapture messages;
    const QUrl url(QStringLiteral("https://user:secret@www.example.org/betafeedback.php"));
    EXPECT_EQ(OpenWebPage(url), WebPageResult::NoBrowser);
    EXPECT_EQ(browser.Urls().size(), 1);
    ASSERT_EQ(messages.Texts().size(), 1);
    const QString text = messages.Texts()[0];
    EXPECT_TRUE(text.contains(QStringLiteral("https://user@www.example.org/betafeedback.php"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("No web browser could be opened.")));
}

}  // namespace
}  // namespace kelvaronde::platform
